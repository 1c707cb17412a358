#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian with MinGW-w64 and writes
#   dist/fangorama-<version>-win64.zip        the portable copy: fangorama.exe (the game, no
#                                            console window), fangorama-sim.exe (the headless
#                                            runner, for bug reports), README.txt and the
#                                            licences of the libraries linked in
#   dist/fangorama-<version>-win64-setup.exe  the installer (cpack -G NSIS): the game, README.txt
#                                            and the licences, a Start menu shortcut, an uninstaller
# Both executables carry their icon, version information and manifest. Installs what it
# needs with apt-get; the libraries are built from Debian's source packages once and cached
# (scripts/deps/win64-libs.sh), so later builds only compile the game.
# The same commit gives the same bytes: SOURCE_DATE_EPOCH (by default the commit's time) dates
# the executables' headers (strip writes it), the zip's entries (written in sorted order) and
# the installer's files (which keep no dates of their own).
# Environment: FANGORAMA_DEPS_CACHE (the cache root), FANGORAMA_JOBS (parallel jobs),
# FANGORAMA_WERROR=ON (warnings are errors, as in CI), FANGORAMA_CLEAN=1 (the game is built in
# a fresh build folder), SOURCE_DATE_EPOCH.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps/debian-source.sh

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build pkg-config
    dpkg-dev libsdl2-dev libsdl2-mixer-dev libpng-dev libfreetype-dev libvorbis-dev
    nsis python3 python3-cairo python3-numpy python3-fonttools # the installer; the icon is drawn from the game's art
)
deps_install_packages "${packages[@]}"

prefix=$(bash scripts/deps/win64-libs.sh "$root/build-windows/deps" | tail -n1)

# The commit's time; from a source tarball, the newest changelog entry's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/linux/changelog -STimestamp)
fi
export SOURCE_DATE_EPOCH
[ "${FANGORAMA_CLEAN:-}" = 1 ] && rm -rf build-windows/game

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The same optimisation as the Linux build, so both compile the game's arithmetic alike.
cmake -S . -B build-windows/game -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DFANGORAMA_WIN_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFANGORAMA_TESTS=OFF -DFANGORAMA_BENCH=OFF \
    -DFANGORAMA_WERROR="${FANGORAMA_WERROR:-OFF}" \
    "${launcher[@]}" >build-windows/configure.log ||
    {
        cat build-windows/configure.log >&2
        exit 1
    }
cmake --build build-windows/game -j "${FANGORAMA_JOBS:-$(nproc)}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/game/CMakeCache.txt)
name=fangorama-$version-win64
stage=build-windows/$name
rm -rf "$stage" && mkdir -p "$stage/licenses" dist
for exe in fangorama fangorama-sim; do
    x86_64-w64-mingw32-strip -o "$stage/$exe.exe" "build-windows/game/$exe.exe"
done
cp "$prefix"/licenses/* "$stage/licenses/"
# The threads library of the MinGW-w64 runtime is linked in too.
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-runtime-debian-copyright.txt"
# With CR LF line ends, for Windows' Notepad (made by the build).
cp build-windows/game/README.txt "$stage/README.txt"
python3 scripts/lib/zipdir.py "dist/$name.zip" "$stage" "$name"
echo "build-windows: dist/$name.zip ($(du -k "dist/$name.zip" | cut -f1) KiB)"

setup=$name-setup.exe
rm -rf build-windows/installer "dist/$setup"
(cd build-windows/game && cpack -G NSIS -B "$root/build-windows/installer" >"$root/build-windows/cpack.log") ||
    {
        cat build-windows/cpack.log >&2
        exit 1
    }
mv "build-windows/installer/$setup" dist/
echo "build-windows: dist/$setup ($(du -k "dist/$setup" | cut -f1) KiB)"
