# Fetches Debian's own source packages for the libraries the game links, for builds that
# target other systems (Windows, the browser). Sourced by the build scripts:
#   . scripts/deps/debian-source.sh
#   deps_install_packages NAME...       # installs those that are missing
#   deps_enable_sources                 # adds deb-src entries once, as root
#   v=$(deps_version libsdl2-dev)       # the version the Linux build uses
#   dir=$(deps_unpack_installed libpng-dev)  # the same, for the version installed (or a
#                                       # later revision of it when the archive lacks its source)
#   dir=$(deps_unpack libsdl2 "$v")     # unpacked, Debian's patches applied; cached
# Everything lives under the cache root, keyed by package version, so a second build reuses it.

DEPS_CACHE_ROOT="${FANGORAMA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fangorama-deps}"

deps_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named Debian packages that are missing (one apt-get run for all).
deps_install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    deps_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        deps_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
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

# The source versions that can stand for an installed binary package, best first: its own,
# then the other Debian revisions of the same upstream version that the archive offers, newest
# first (a security update can replace the source of the installed revision, and a mirror's
# index can name a revision its pool does not hold yet).
deps_source_versions() {
    local version src upstream
    version=$(deps_version "$1") || return 1
    src=$(dpkg-query -W -f='${source:Package}' "$1")
    upstream=${version%-*}
    echo "$version"
    apt-cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | while read -r v; do
        if [ "${v%-*}" = "$upstream" ] && [ "$v" != "$version" ]; then echo "$v"; fi
    done | sort -rV
}

# Unpacks the source of an installed binary package (see deps_source_versions); prints the
# unpacked folder, whose parent is named SOURCE_VERSION.
deps_unpack_installed() {
    local src v
    src=$(dpkg-query -W -f='${source:Package}' "$1") || return 1
    local versions
    versions=$(deps_source_versions "$1") || return 1
    for v in $versions; do  # one already unpacked first: no download at all
        if [ -f "$DEPS_CACHE_ROOT/src/${src}_${v#*:}/.unpacked" ]; then
            echo "$DEPS_CACHE_ROOT/src/${src}_${v#*:}/tree"
            return 0
        fi
    done
    for v in $versions; do
        deps_unpack "$src" "$v" 2>/dev/null && return 0
    done
    echo "deps: no source of $src could be fetched for $(deps_version "$1")" >&2
    return 1
}

# Downloads and unpacks SOURCE=VERSION once; prints the unpacked folder.
deps_unpack() {
    local pkg=$1 version=$2
    local key="${pkg}_${version#*:}"
    local dir="$DEPS_CACHE_ROOT/src/$key"
    mkdir -p "$DEPS_CACHE_ROOT/src"
    # Two builds (Windows, browser) may unpack the same package at once: one waits for the other.
    (
        flock 9
        if [ ! -f "$dir/.unpacked" ]; then
            rm -rf "$dir" && mkdir -p "$dir/dl"
            (cd "$dir/dl" && apt-get source -qq --download-only "$pkg=$version" >/dev/null 2>&1) || {
                echo "deps: apt-get source $pkg=$version failed" >&2
                exit 1
            }
            dsc=$(ls "$dir"/dl/*.dsc | head -n1)
            dpkg-source --no-check -x "$dsc" "$dir/tree" >/dev/null || {
                echo "deps: could not unpack $dsc" >&2
                exit 1
            }
            touch "$dir/.unpacked"
        fi
    ) 9>"$dir.lock" || return 1
    echo "$dir/tree"
}
