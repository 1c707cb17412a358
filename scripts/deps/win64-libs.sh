#!/usr/bin/env bash
# Builds the libraries the game links (zlib, libpng, FreeType, libogg, libvorbis, SDL2,
# SDL2_mixer) for 64-bit Windows from Debian's own source packages, at the versions the Linux
# build uses, as static libraries. Each one is built once into
#   $DEPS_CACHE_ROOT/win64/<toolchain>/<source>_<version>-r<recipe>/
# and every run merges them into one prefix, whose path is printed on the last line:
#   prefix=$(bash scripts/deps/win64-libs.sh PREFIX-DIR)
# Only what the game uses is built: no tools, tests or docs; FreeType without its optional
# codecs; SDL2_mixer with WAV and Ogg Vorbis (libvorbisfile) and no other format.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/debian-source.sh"

[ $# -eq 1 ] || {
    echo "usage: $0 PREFIX-DIR" >&2
    exit 2
}
prefix=$1

# Bump a library's recipe when the way it is built changes, so its cached build is made again.
# shellcheck disable=SC2034  # read as ${!recipe}
RECIPE_freetype=2
TRIPLE=x86_64-w64-mingw32
TOOLCHAIN_FILE=$root/cmake/mingw-w64-x86_64.cmake
toolchain_tag="mingw-$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix | tr ':~+' '___')"
lib_root="$DEPS_CACHE_ROOT/win64/$toolchain_tag"
jobs=${FANGORAMA_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)

log() { echo "win64-libs: $*" >&2; }

rm -rf "$prefix"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/licenses"

# cmake_lib NAME SRC-DIR DEST [cmake options...]: configure, build and install one library.
cmake_lib() {
    local name=$1 src=$2 dest=$3
    shift 3
    local bld="$dest.build"
    rm -rf "$bld"
    cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" -DFANGORAMA_WIN_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dest" \
        -DBUILD_SHARED_LIBS=OFF "${launcher[@]}" "$@" >"$bld.log" 2>&1 ||
        {
            tail -n 30 "$bld.log" >&2
            log "configuring $name failed (log: $bld.log)"
            return 1
        }
    { cmake --build "$bld" -j "$jobs" && cmake --install "$bld"; } >>"$bld.log" 2>&1 ||
        {
            tail -n 30 "$bld.log" >&2
            log "building $name failed (log: $bld.log)"
            return 1
        }
    rm -rf "$bld"
}

# The .pc files are written here, with everything a static link needs on Libs.
pc() {
    local file=$1 name=$2 version=$3 cflags=$4 libs=$5 requires=${6:-}
    cat >"$prefix/lib/pkgconfig/$file.pc" <<EOF
prefix=$prefix
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: $name
Description: $name, built for Windows from Debian's source package
Version: $version
Requires: $requires
Cflags: $cflags
Libs: -L\${libdir} $libs
EOF
}

build_zlib() {
    local src=$1 dest=$2 f objs=()
    mkdir -p "$dest/include" "$dest/lib" "$dest.build"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
        $TRIPLE-gcc-posix -O2 -c "$src/$f.c" -o "$dest.build/$f.o" || return 1
        objs+=("$dest.build/$f.o")
    done
    $TRIPLE-ar rcs "$dest/lib/libz.a" "${objs[@]}" && rm -rf "$dest.build"
    cp "$src/zlib.h" "$src/zconf.h" "$dest/include/"
}

build_libpng() {
    cmake_lib libpng "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

# FreeType's gzip module uses the zlib above (its own copy would clash with it at link time).
build_freetype() {
    cmake_lib freetype "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libogg() {
    cmake_lib libogg "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_libvorbis() {
    cmake_lib libvorbis "$1" "$2" -DOGG_ROOT="$prefix" -DOGG_INCLUDE_DIR="$prefix/include" \
        -DOGG_LIBRARY="$prefix/lib/libogg.a" -DBUILD_TESTING=OFF
}

build_libsdl2() {
    cmake_lib SDL2 "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_VULKAN=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
}

build_libsdl2_mixer() {
    cmake_lib SDL2_mixer "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_WAVPACK=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DOgg_DIR="$prefix/lib/cmake/Ogg" \
        -DVorbis_DIR="$prefix/lib/cmake/Vorbis"
}

# library NAME SOURCE-PACKAGE LINUX-DEV-PACKAGE LICENCE-FILE...: builds (or reuses) one
# library with build_NAME, merges it into the prefix and keeps its licence texts; prints the
# Debian version built. That is the Linux build's version when its source can be had, else
# the nearest one that can (see deps_source_versions), said aloud: the cache is keyed by the
# version really built, and versions.txt lists it.
library() {
    local name=$1 source=$2 devpkg=$3
    shift 3
    local wanted built="" candidate dest src found
    wanted=$(deps_version "$devpkg")
    wanted=${wanted#*:}
    local recipe="RECIPE_$name"
    key() { echo "$lib_root/${source}_$1-r${!recipe:-1}"; }
    # A build of VERSION in the cache: .built names the version built; an older build's is
    # empty, and is taken when that version's own source was had (else it was filed under a
    # version whose source was missing, and holds another).
    cached() {
        local mark
        mark="$(key "$1")/.built"
        [ -f "$mark" ] && { [ "$(cat "$mark")" = "$1" ] || [ -f "$DEPS_CACHE_ROOT/src/${source}_$1/.unpacked" ]; }
    }
    # A build of the Linux build's version first, else one of a version that stands for it.
    if cached "$wanted"; then
        built=$wanted
    else
        for candidate in $(deps_source_versions "$devpkg"); do
            candidate=${candidate#*:}
            cached "$candidate" && {
                built=$candidate
                break
            }
        done
    fi
    if [ -n "$built" ]; then
        dest=$(key "$built")
        log "reusing $source $built"
    else
        src=$(deps_unpack_installed "$devpkg") || return 1
        found=$(basename "$(dirname "$src")")
        built=${found#"${source}_"}
        dest=$(key "$built")
        log "building $source $built for Windows"
        rm -rf "$dest" && mkdir -p "$dest/licenses"
        "build_$name" "$src" "$dest" || {
            rm -rf "$dest"
            return 1
        }
        local f
        for f in "$@"; do cp "$src/$f" "$dest/licenses/$source-$(basename "$f")"; done
        cp "$src/debian/copyright" "$dest/licenses/$source-debian-copyright"
        echo "$built" >"$dest/.built"
    fi
    [ "$built" = "$wanted" ] ||
        log "WARNING: no source of $source $wanted (the Linux build's) could be had: built $built instead"
    cp -a "$dest/." "$prefix/"
    rm -f "$prefix/.built"
    printf '%-16s %s\n' "$source" "$built" >>"$prefix/licenses/versions.txt"
    echo "$built"
}

deps_enable_sources
if ! command -v dpkg-source >/dev/null; then
    deps_sudo apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
fi

echo "The libraries built into fangorama.exe and fangorama-sim.exe, from Debian's source packages:" \
    >"$prefix/licenses/versions.txt"
v=$(library zlib zlib zlib1g-dev README)
pc zlib zlib "$v" "-I\${includedir}" "-lz"
v=$(library libpng libpng1.6 libpng-dev LICENSE)
pc libpng libpng "$v" "-I\${includedir}/libpng16" "-lpng16 -lz"
v=$(library freetype freetype libfreetype-dev LICENSE.TXT docs/FTL.TXT)
pc freetype2 FreeType "$v" "-I\${includedir}/freetype2" "-lfreetype -lz"
v=$(library libogg libogg libogg-dev COPYING)
pc ogg ogg "$v" "-I\${includedir}" "-logg"
v=$(library libvorbis libvorbis libvorbis-dev COPYING)
pc vorbis vorbis "$v" "-I\${includedir}" "-lvorbis -logg"
pc vorbisfile vorbisfile "$v" "-I\${includedir}" "-lvorbisfile -lvorbis -logg"
v=$(library libsdl2 libsdl2 libsdl2-dev LICENSE.txt)
# Static SDL2 and what it needs of Windows; no SDL2main: the game has a plain main().
sdl_libs="-lSDL2 -lm -lkernel32 -luser32 -lgdi32 -lwinmm -limm32 -lole32 -loleaut32 -lversion"
sdl_libs+=" -luuid -ladvapi32 -lsetupapi -lshell32 -ldinput8"
pc sdl2 SDL2 "${v%%+*}" "-I\${includedir} -I\${includedir}/SDL2" "$sdl_libs"
v=$(library libsdl2_mixer libsdl2-mixer libsdl2-mixer-dev LICENSE.txt)
pc SDL2_mixer SDL2_mixer "${v%%+*}" "-I\${includedir}/SDL2" "-lSDL2_mixer" "sdl2 vorbisfile"
printf "%-16s %s (the threads library of its runtime)\n" mingw-w64 "$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)" >>"$prefix/licenses/versions.txt"
# Licence texts a double-click opens: every name ends in .txt.
for f in "$prefix"/licenses/*; do
    case $f in *.txt | *.TXT) ;; *) mv "$f" "$f.txt" ;; esac
done
log "libraries ready in $prefix: $(tail -n +2 "$prefix/licenses/versions.txt" | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')"
sed -i 's/$/\r/' "$prefix/licenses/versions.txt" # CR LF, as README.txt
echo "$prefix"
