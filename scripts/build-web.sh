#!/usr/bin/env bash
# Builds the browser version of the game into dist/web/ (index.html, fangorama.js, fangorama.wasm
# with what the title needs inside, data/ with the sounds fetched after it, the web app manifest,
# its icons and the service worker, each file also as .gz and .br): a folder any static file
# server can serve.
#
# Everything comes from Debian: emscripten, and the libraries the game links (SDL2, SDL2_mixer,
# libpng, zlib, FreeType, libogg, libvorbis) built for the web from Debian's own source packages,
# the versions the Linux build uses. Each library is built once and kept in the user's cache,
# keyed by its package version, its build configuration and the emscripten version, so later
# builds only build the game. The libraries are built without the parts the game never uses
# (other font formats, other character sets, YUV): the page loads all of their code before its
# first frame, and scripts/web_test.py fails a first load over its budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/deps/debian-source.sh

# ---- tools ------------------------------------------------------------------------------------
bash scripts/install-deps.sh # the Linux -dev packages name the versions to build
packages=(emscripten binaryen node-acorn dpkg-dev brotli)
deps_install_packages "${packages[@]}"
deps_enable_sources

# emscripten's JavaScript tools need Debian's node modules (acorn), wherever node came from.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emversion=$(tr -d '"' </usr/share/emscripten/emscripten-version.txt)
# Debian ships emscripten's system libraries prebuilt in a frozen cache. A user who cannot write
# there (its lock file) gets a copy in the user's cache.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache/cache.lock ]; then
    export EM_CACHE="$DEPS_CACHE_ROOT/web/emcache-$emversion"
    if [ ! -f "$EM_CACHE/.copied" ]; then
        rm -rf "$EM_CACHE" && mkdir -p "$EM_CACHE"
        cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
        touch "$EM_CACHE/.copied"
    fi
fi

# ---- libraries ----------------------------------------------------------------------------------
webroot="$DEPS_CACHE_ROOT/web/emscripten-$emversion"
mkdir -p "$webroot"
prefixes=() # install folders of the libraries built so far, for the ones that need them

# config_key TEXT...: a short name for a library's build configuration (its options, or its
# builder's text) and its optimisation flags (lib_cflags): a changed configuration is built
# afresh, never taken from an older build in the cache.
config_key() {
    printf '%s\n' "$@" "$lib_cflags" | sha256sum | cut -c1-8
}

# build_lib DEV-PACKAGE CMAKE-OPTIONS...: configures, builds and installs the source of the
# installed DEV-PACKAGE with emscripten into its own prefix, once. With "configure" in place
# of the options the package's own configure script is used instead of CMake.
build_lib() {
    local dev=$1
    shift
    local tree key prefix
    tree=$(deps_unpack_installed "$dev")
    deps_say_fallback "$dev" "$tree"
    key=$(basename "$(dirname "$tree")")-$(config_key "$@")
    prefix="$webroot/$key"
    if [ ! -f "$prefix/.built" ]; then
        echo "web: building $key"
        local build="$webroot/build-$key"
        local IFS=';'
        local prefix_path="${prefixes[*]:-}"
        unset IFS
        rm -rf "$build" "$prefix"
        local pc=""
        for p in "${prefixes[@]}"; do pc="$pc${pc:+:}$p/lib/pkgconfig"; done
        if [ "${1:-}" = configure ]; then
            cp -a "$tree" "$build"
            (cd "$build" && CFLAGS="$lib_cflags" emconfigure ./configure --static --prefix="$prefix" &&
                emmake make -j"${FANGORAMA_JOBS:-2}" install) >"$build.log" 2>&1
        else
            EM_PKG_CONFIG_PATH="$pc" emcmake cmake -S "$tree" -B "$build" -G Ninja \
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$lib_cflags -DNDEBUG" \
                -DCMAKE_INSTALL_PREFIX="$prefix" \
                -DCMAKE_PREFIX_PATH="$prefix_path" \
                -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
                -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
                -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >"$build.log" 2>&1 &&
                ninja -C "$build" -j"${FANGORAMA_JOBS:-2}" install >>"$build.log" 2>&1
        fi || {
            echo "web: building $key failed; the log is $build.log" >&2
            tail -n 30 "$build.log" >&2
            return 1
        }
        touch "$prefix/.built"
        rm -rf "$build" "$build.log"
    fi
    prefixes+=("$prefix")
}

# compile_files OBJDIR CFLAGS FILE...: compiles the files with emcc, one emcc start per folder of
# files (its start costs more than most files do), FANGORAMA_JOBS folders at a time.
compile_files() {
    local objdir=$1 cflags=$2 f dir out running=0
    shift 2
    declare -A groups=()
    for f in "$@"; do groups[$(dirname "$f")]+=" $f"; done
    for dir in "${!groups[@]}"; do
        out="$objdir/$(echo "${dir#/}" | tr / _)"
        mkdir -p "$out"
        # shellcheck disable=SC2086 # flags and files are lists
        (cd "$out" && exec emcc $cflags -c ${groups[$dir]}) &
        running=$((running + 1))
        if [ "$running" -ge "${FANGORAMA_JOBS:-2}" ]; then
            wait -n || return 1
            running=$((running - 1))
        fi
    done
    while [ "$running" -gt 0 ]; do
        wait -n || return 1
        running=$((running - 1))
    done
}

# write_pc PREFIX NAME VERSION LIBS REQUIRES CFLAGS: a pkg-config file for a library built here.
write_pc() {
    mkdir -p "$1/lib/pkgconfig"
    cat >"$1/lib/pkgconfig/$2.pc" <<PC
prefix=$1
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $2
Description: $2 for the browser build
Version: $3
Requires: $5
Libs: -L\${libdir} $4
Cflags: -I\${includedir} $6
PC
}

# build_direct DEV-PACKAGE BUILDER: like build_lib, for the libraries whose own build systems
# spend most of their time in checks that emscripten answers slowly; BUILDER compiles the tree
# (its first argument) into the prefix (its second), as emscripten's own recipes do.
build_direct() {
    local dev=$1 builder=$2
    local tree key prefix
    tree=$(deps_unpack_installed "$dev")
    deps_say_fallback "$dev" "$tree"
    key=$(basename "$(dirname "$tree")")-$(config_key "$(declare -f "$builder")")
    prefix="$webroot/$key"
    if [ ! -f "$prefix/.built" ]; then
        echo "web: building $key"
        rm -rf "$prefix"
        mkdir -p "$prefix/lib" "$prefix/include"
        "$builder" "$tree" "$prefix" "$key" >"$prefix.log" 2>&1 || {
            echo "web: building $key failed; the log is $prefix.log" >&2
            tail -n 30 "$prefix.log" >&2
            return 1
        }
        rm -rf "$prefix/obj" "$prefix.log"
        touch "$prefix/.built"
    fi
    prefixes+=("$prefix")
}

version_of() {
    local v=${1#*_}
    v=${v#*:}
    echo "${v%%[-+]*}"
}

# SDL2 with its own configuration for emscripten (no threads: the browser build has none).
sdl2_builder() {
    local tree=$1 prefix=$2 s=$1/src
    local files=("$s"/*.c)
    local d
    for d in atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file \
        filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm \
        loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
        render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer \
        timer/unix video video/emscripten video/dummy video/yuv2rgb; do
        files+=("$s/$d"/*.c)
    done
    # SDL's own text conversions (UTF-8, UTF-16, UTF-32: all it needs) in place of the C
    # library's iconv, whose tables for other character sets are a fifth of the page's download.
    mkdir -p "$prefix/obj/include"
    cp "$tree"/include/*.h "$prefix/obj/include/"
    sed -i '/#define HAVE_ICONV/d' "$prefix/obj/include/SDL_config_emscripten.h"
    # Without the YUV formats and run-length encoded surfaces, which the game never uses.
    compile_files "$prefix/obj" "$lib_cflags -w -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -I$prefix/obj/include" \
        "${files[@]}"
    local objects
    mapfile -t objects < <(find "$prefix/obj" -name '*.o' | sort)
    emar rcs "$prefix/lib/libSDL2.a" "${objects[@]}"
    mkdir -p "$prefix/include/SDL2"
    cp "$prefix"/obj/include/*.h "$prefix/include/SDL2/"
    write_pc "$prefix" sdl2 "$(version_of "$3")" "-lSDL2" "" "-I\${includedir}/SDL2"
}

# SDL2_mixer with WAV and Ogg Vorbis (through vorbisfile) only.
mixer_builder() {
    local tree=$1 prefix=$2
    local sdl ogg vorbis p
    for p in "${prefixes[@]}"; do
        case $(basename "$p") in
            libsdl2_*) sdl=$p ;;
            libogg_*) ogg=$p ;;
            libvorbis_*) vorbis=$p ;;
        esac
    done
    compile_files "$prefix/obj" "$lib_cflags -w -DMUSIC_WAV -DMUSIC_OGG -I$tree/include -I$tree/src \
        -I$tree/src/codecs -I$sdl/include/SDL2 -I$ogg/include -I$vorbis/include" \
        "$tree"/src/*.c "$tree"/src/codecs/*.c
    local objects
    mapfile -t objects < <(find "$prefix/obj" -name '*.o' | sort)
    emar rcs "$prefix/lib/libSDL2_mixer.a" "${objects[@]}"
    mkdir -p "$prefix/include/SDL2"
    cp "$tree"/include/SDL_mixer.h "$prefix/include/SDL2/"
    write_pc "$prefix" SDL2_mixer "$(version_of "$3")" "-lSDL2_mixer" "sdl2 vorbisfile" \
        "-I\${includedir}/SDL2"
}

# The libraries used only while loading are built for size (the page downloads all of their
# code before its first frame), those that decode and draw during play for speed.
lib_cflags="-Os"
build_lib zlib1g-dev configure # Debian's zlib source leaves out files its CMake build lists
build_lib libpng-dev -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON
# FreeType with the modules a TrueType font needs, hinted as the desktop's is (the bytecode
# interpreter, or the auto-hinter for a font without hints) and drawn anti-aliased: the other
# font formats' drivers and the glyph names' tables are a fifth of the page's code.
ft_modules='FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )'
# The list's folder is named by its contents, so another list is another build of FreeType.
ft_config="$webroot/freetype-modules-$(echo "$ft_modules" | sha256sum | cut -c1-8)"
mkdir -p "$ft_config"
echo "$ft_modules" >"$ft_config/fangorama-ftmodule.h"
build_lib libfreetype-dev "-DCMAKE_C_FLAGS=-I$ft_config -DFT_CONFIG_MODULES_H=\\\"fangorama-ftmodule.h\\\"" \
    -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# CMake's type-size checks cannot read a WebAssembly build's answer: the sizes are given here.
sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%:*}_SIZE=TRUE" "-D${t%:*}_SIZE=${t#*:}")
done
lib_cflags="-O2"
build_lib libogg-dev -DINSTALL_DOCS=OFF "${sizes[@]}"
build_lib libvorbis-dev
build_direct libsdl2-dev sdl2_builder
build_direct libsdl2-mixer-dev mixer_builder

# ---- the game -----------------------------------------------------------------------------------
pc=""
for p in "${prefixes[@]}"; do pc="$pc${pc:+:}$p/lib/pkgconfig"; done
IFS=';'
prefix_path="${prefixes[*]}"
unset IFS
# CMake keeps what pkg-config found: libraries built afresh (another configuration) need a new
# configure, or the game would link the old ones.
if [ "$(cat build-web/web-libs.txt 2>/dev/null)" != "$prefix_path" ]; then
    rm -f build-web/CMakeCache.txt
    mkdir -p build-web
    echo "$prefix_path" >build-web/web-libs.txt
fi
EM_PKG_CONFIG_PATH="$pc" emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix_path" -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
    -DFANGORAMA_TESTS=OFF -DFANGORAMA_BENCH=OFF >/dev/null 2>&1
# The game for the page, and the headless runner for Node (the replays of scripts/test-web.sh).
ninja -C build-web -j"${FANGORAMA_JOBS:-2}" fangorama fangorama-sim

rm -rf dist/web
mkdir -p dist/web/icons dist/web/data
# The release's big files are named by their contents (name.HASH.ext): a name once served never
# changes, so the browser and the service worker keep such a file as it is, never fetching it
# twice. content_name FILE DEST-FOLDER copies FILE there so named and prints the new name.
content_name() {
    local base hash
    base=$(basename "$1")
    hash=$(sha256sum "$1" | cut -c1-16)
    cp "$1" "$2/${base%.*}.$hash.${base##*.}"
    echo "${base%.*}.$hash.${base##*.}"
}
js=$(content_name build-web/fangorama.js dist/web)
wasm=$(content_name build-web/fangorama.wasm dist/web)
cp web/manifest.webmanifest dist/web/
# The sounds the page fetches once the title is up (the game carries the rest), smallest first
# but the first level's music early: the game's name for each, and its file.
mapfile -t late <build-web/late_files.txt
order=$(for f in "${late[@]}"; do
    size=$(stat -c %s "$f")
    [ "$(basename "$f")" = musica.ogg ] && size=65536
    echo "$size $(basename "$f") data/$(content_name "$f" dist/web/data)"
done | sort -n | awk '{ printf "%s[\"%s\", \"%s\"]", (NR > 1 ? ", " : ""), $2, $3 }')
sed -e "s/@WASM_SIZE@/$(stat -c %s "dist/web/$wasm")/" -e "s|@LATE_FILES@|$order|" \
    -e "s/@JS_FILE@/$js/" -e "s/@WASM_FILE@/$wasm/" web/index.html >dist/web/index.html
# The installed web app's icons, drawn from the game's art as the desktop's are.
/usr/bin/python3 tools/assetgen/make_icons.py --out build-web/icons >/dev/null
cp build-web/icons/fangorama-48.png build-web/icons/fangorama-192.png build-web/icons/fangorama-512.png \
    dist/web/icons/
# The service worker keeps the release for offline play: what the title needs at its install,
# the sounds as the page fetches them. Its version is made from every file's contents: any change
# makes a new release, which replaces the old one on a later visit.
mapfile -t release_files < <(cd dist/web && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd dist/web && cat "${release_files[@]}" | sha256sum | cut -c1-16)
quoted() { for f in "$@"; do printf "'%s', " "$f"; done; }
all=$(quoted "${release_files[@]}")
title=$(cd dist/web && quoted ./ index.html manifest.webmanifest "$js" "$wasm" icons/*)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${all%, }|" -e "s|@TITLE_FILES@|${title%, }|" web/sw.js >dist/web/sw.js
# Each file also compressed beside itself, for servers that send them as they are.
for f in "${release_files[@]}" sw.js; do
    gzip -9 -n -k "dist/web/$f"
    brotli -q 11 -k "dist/web/$f"
done
echo "web: dist/web is ready, release $version ($(du -sh dist/web | cut -f1))"
