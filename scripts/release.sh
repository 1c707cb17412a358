#!/usr/bin/env bash
# Puts every file a player downloads into dist/, with their checksums:
#   fangorama_<version>_amd64.deb           the Debian package
#   fangorama-<version>-win64.zip           the Windows build (scripts/build-windows.sh)
#   fangorama-<version>-win64-setup.exe     the Windows installer, when the build makes one
#   fangorama-<version>-web.zip             dist/web/ for a static host, index.html at its root
#   fangorama-<version>-source.tar.gz       the sources of HEAD (git archive)
#   fangorama-<version>-release-notes.txt   the newest entry of packaging/linux/changelog
#   SHA256SUMS                              sha256sum -c SHA256SUMS checks them all
#   scripts/release.sh [--deb FILE] [--rebuild]
# What earlier steps built is reused (the game in build/, the Windows zip and installer and
# dist/web/ as they are); what is missing is built. --rebuild builds everything again from
# fresh build folders (build/ without the tests, build-windows/game, build-web). --deb FILE
# takes that package as it is.
# The same commit gives the same files, byte for byte: SOURCE_DATE_EPOCH (by default the
# commit's time) dates every entry of the .deb and the zips, and the executables' headers;
# the zips list their entries in sorted order; the source tarball is git archive's.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.."

deb="" rebuild=""
while [ $# -gt 0 ]; do
    case $1 in
        --deb)
            deb=$(realpath "$2")
            shift 2
            ;;
        --rebuild)
            rebuild=1
            shift
            ;;
        *)
            echo "usage: $0 [--deb FILE] [--rebuild]" >&2
            exit 2
            ;;
    esac
done

version=$(sed -n 's/^project(fangorama VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
noted=$(sed -n '1s/^fangorama (\([^)]*\)).*/\1/p' packaging/linux/changelog)
[ "$noted" = "$version" ] || die "the newest changelog entry is $noted, the build says $version"
git diff --quiet HEAD || note "the work tree has changes the source tarball (HEAD) leaves out"
need_packages python3
mkdir -p dist
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}
export SOURCE_DATE_EPOCH

# ---- the Debian package ---------------------------------------------------------------------
# Packed here even when build/ holds one already: cpack dates the entries by SOURCE_DATE_EPOCH.
name=fangorama_${version}_amd64.deb
if [ -z "$deb" ]; then
    if [ -n "$rebuild" ] || [ ! -f build/CMakeCache.txt ]; then
        bash scripts/install-deps.sh
        need_packages dpkg-dev
        [ -n "$rebuild" ] && rm -rf build
        # As CI configures it (the same flags, so the same code), without the tests.
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFANGORAMA_WERROR=ON \
            -DFANGORAMA_TESTS=OFF -DFANGORAMA_BENCH=OFF >/dev/null
    fi
    cmake --build build --target fangorama fangorama_icons fangorama_manpage fangorama_changelog >/dev/null
    (cd build && cpack -G DEB >/dev/null)
    deb=build/$name
fi
[ -f "$deb" ] || die "no package $deb"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || die "$deb is not version $version"
[ "$deb" -ef "dist/$name" ] || cp "$deb" "dist/$name"

# ---- Windows and the browser ----------------------------------------------------------------
win=fangorama-$version-win64
if [ -n "$rebuild" ] || [ ! -f "dist/$win.zip" ]; then
    FANGORAMA_CLEAN=${rebuild:-0} bash scripts/build-windows.sh
fi
[ -f "dist/$win.zip" ] || die "the Windows build made no dist/$win.zip"
if [ -n "$rebuild" ] || [ ! -f dist/web/index.html ]; then
    [ -n "$rebuild" ] && rm -rf build-web
    bash scripts/build-web.sh
fi
[ -f dist/web/index.html ] || die "the browser build made no dist/web/index.html"
web=fangorama-$version-web.zip
python3 scripts/lib/zipdir.py "dist/$web" dist/web

# ---- sources and notes ----------------------------------------------------------------------
source=fangorama-$version-source.tar.gz
git archive --format=tar.gz --prefix="fangorama-$version/" -o "dist/$source" HEAD
notes=fangorama-$version-release-notes.txt
awk -v version="$version" '
  NR == 1 { next }
  /^ -- / { split($0, by, "  "); date = by[2]; exit }
  /^  \* / || /^    / { items = items substr($0, 3) "\n" }
  END { printf "Fangorama %s (%s)\n\n%s", version, date, items }' packaging/linux/changelog >"dist/$notes"

files=("$name" "$win.zip" "$web" "$source" "$notes")
[ -f "dist/$win-setup.exe" ] && files+=("$win-setup.exe")
(cd dist && sha256sum "${files[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)
note "dist/ for version $version:"
(cd dist && stat -c '  %10s  %n' "${files[@]}" SHA256SUMS)
[ -f "dist/$win-setup.exe" ] || note "no Windows installer (dist/$win-setup.exe) to add"
