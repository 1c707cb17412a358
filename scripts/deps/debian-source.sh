# Fetches Debian's own source packages for the libraries the game links, for builds that
# target other systems (Windows, the browser). Sourced by the build scripts:
#   . scripts/deps/debian-source.sh
#   deps_enable_sources                 # adds deb-src entries once, as root
#   v=$(deps_version libsdl2-dev)       # the version the Linux build uses
#   dir=$(deps_unpack libsdl2 "$v")     # unpacked, Debian's patches applied; cached
# Everything lives under the cache root, keyed by package version, so a second build reuses it.

DEPS_CACHE_ROOT="${FANGORAMA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fangorama-deps}"

deps_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Adds deb-src entries for the suites already configured, so apt-get source works.
deps_enable_sources() {
    local list=/etc/apt/sources.list.d/fangorama-deb-src.sources
    if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then
        return 0
    fi
    if [ ! -f "$list" ]; then
        local src=/etc/apt/sources.list.d/debian.sources
        [ -f "$src" ] || { echo "deps: $src is missing; cannot add source entries" >&2; return 1; }
        sed 's/^Types: deb$/Types: deb-src/' "$src" | deps_sudo tee "$list" >/dev/null
    fi
    deps_sudo apt-get update -qq
}

# The source version of an installed binary package (the version the Linux build links).
deps_version() {
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || {
        echo "deps: package $1 is not installed" >&2
        return 1
    }
}

# Downloads and unpacks SOURCE=VERSION once; prints the unpacked folder.
deps_unpack() {
    local pkg=$1 version=$2
    local key="${pkg}_${version#*:}"
    local dir="$DEPS_CACHE_ROOT/src/$key"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir/dl"
        (cd "$dir/dl" && apt-get source -qq --download-only "$pkg=$version" >/dev/null 2>&1) || {
            echo "deps: apt-get source $pkg=$version failed" >&2
            return 1
        }
        local dsc
        dsc=$(ls "$dir"/dl/*.dsc | head -n1)
        dpkg-source --no-check -x "$dsc" "$dir/tree" >/dev/null || {
            echo "deps: could not unpack $dsc" >&2
            return 1
        }
        touch "$dir/.unpacked"
    fi
    echo "$dir/tree"
}
