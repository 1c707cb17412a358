# shellcheck shell=bash
# Fetches Debian's own source packages for the libraries the game links, for builds that
# target other systems (Windows, the browser). Sourced by the build scripts:
#   . scripts/deps/debian-source.sh
#   deps_install_packages NAME...       # installs those that are missing
#   deps_enable_sources                 # source indexes in a private apt folder (any user)
#   v=$(deps_version libsdl2-dev)       # the version the Linux build uses
#   dir=$(deps_unpack_installed libpng-dev)  # the same, for the version installed (or a
#                                       # later revision of it when the archive lacks its source)
#   dir=$(deps_unpack libsdl2 "$v")     # unpacked, Debian's patches applied; cached
# Everything lives under the cache root, keyed by package version, so a second build reuses it.

DEPS_CACHE_ROOT="${FANGORAMA_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fangorama-deps}"

deps_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# shellcheck source=../lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

# Installs those of the named Debian packages that are missing (one apt-get run for all).
deps_install_packages() { need_packages "$@"; }

# Source downloads use a private apt configuration under the cache: the system's deb entries
# (wherever and however they are written: sources.list in one-line format, *.list, deb822
# *.sources) turned into deb-src, with their own lists folder. Nothing under /etc/apt or
# /var/lib/apt is written, and the system's own apt-get update never sees these entries.
DEPS_APT_DIR="$DEPS_CACHE_ROOT/apt"
DEPS_APT_OPTS=(
    -o "Dir::Etc::SourceList=$DEPS_APT_DIR/sources.list"
    -o "Dir::Etc::SourceParts=$DEPS_APT_DIR/sources.list.d"
    -o "Dir::State::Lists=$DEPS_APT_DIR/lists"
    -o "Dir::Cache=$DEPS_APT_DIR/cache"
    -o "Dir::Cache::Archives=$DEPS_APT_DIR/cache/archives"
    -o "Acquire::Languages=none"
)
deps_apt_get() { apt-get "${DEPS_APT_OPTS[@]}" "$@"; }
deps_apt_cache() { apt-cache "${DEPS_APT_OPTS[@]}" "$@"; }

# Prints the system's deb entries as deb-src: one-line entries first, then deb822 paragraphs.
# deb-src entries the system has already are left out (the deb ones stand for them), and so
# are files apt itself ignores (other extensions than .list and .sources).
deps_source_entries() {
    local list parts f
    eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
    for f in "$list" "${parts%/}"/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f"
    done
    for f in "${parts%/}"/*.sources; do
        [ -f "$f" ] || continue
        # A paragraph whose Types name deb keeps only deb-src; one without deb is dropped.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             {
                 n = split($0, line, "\n"); keep = 0; out = ""
                 for (i = 1; i <= n; i++) {
                     if (tolower(line[i]) ~ /^types:/) {
                         t = " " substr(line[i], 7) " "
                         if (t ~ /[ \t]deb[ \t]/) { keep = 1; line[i] = "Types: deb-src" }
                     }
                     if (line[i] !~ /^#/) out = out line[i] "\n"
                 }
                 if (keep) printf "%s\n", out
             }' "$f"
    done
}

# Writes the private configuration from the system's entries and fetches its source indexes:
# again when the system's entries change, or when the indexes are a day old.
deps_enable_sources() {
    [ -n "${DEPS_SOURCES_READY:-}" ] && return 0
    mkdir -p "$DEPS_APT_DIR/sources.list.d" "$DEPS_APT_DIR/lists/partial" "$DEPS_APT_DIR/cache/archives/partial"
    (
        flock 9
        local onelines deb822
        onelines=$(deps_source_entries | grep '^deb-src' || true)
        deb822=$(deps_source_entries | grep -v '^deb-src' || true)
        [ -n "$onelines$deb822" ] || {
            echo "deps: no deb entries in the system's apt sources" >&2
            exit 1
        }
        local want="$onelines"$'\n--\n'"$deb822"
        if [ "$want" != "$(cat "$DEPS_APT_DIR/entries" 2>/dev/null)" ] ||
            ! ls "$DEPS_APT_DIR"/lists/*Sources* >/dev/null 2>&1 ||
            [ -n "$(find "$DEPS_APT_DIR/lists" -maxdepth 0 -mmin +1440)" ]; then
            printf '%s\n' "$onelines" >"$DEPS_APT_DIR/sources.list"
            printf '%s\n' "$deb822" >"$DEPS_APT_DIR/sources.list.d/deb-src.sources"
            rm -f "$DEPS_APT_DIR/entries"
            deps_apt_get update -qq >"$DEPS_APT_DIR/update.log" 2>&1 || {
                cat "$DEPS_APT_DIR/update.log" >&2
                echo "deps: apt-get update of the source indexes failed" >&2
                exit 1
            }
            touch "$DEPS_APT_DIR/lists"
            printf '%s' "$want" >"$DEPS_APT_DIR/entries"
        fi
    ) 9>"$DEPS_APT_DIR.lock" || return 1
    DEPS_SOURCES_READY=1
}

# The source version of an installed binary package (the version the Linux build links).
# FANGORAMA_DEPS_PRETEND="PACKAGE=VERSION ..." makes a package seem installed at another
# version (one whose source is missing, to try the fallback).
deps_version() {
    local pretend
    for pretend in ${FANGORAMA_DEPS_PRETEND:-}; do
        [ "${pretend%%=*}" = "$1" ] && {
            echo "${pretend#*=}"
            return 0
        }
    done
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
    deps_enable_sources || return 1
    deps_apt_cache showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | while read -r v; do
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
    for v in $versions; do # one already unpacked first: no download at all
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

# deps_say_fallback DEV-PACKAGE TREE: one line on stderr when TREE (from deps_unpack_installed)
# is not the source of the installed package's own version, but one that stands for it.
deps_say_fallback() {
    local want got
    want=$(deps_version "$1") || return 1
    got=$(basename "$(dirname "$2")")
    got=${got#*_}
    [ "$got" = "${want#*:}" ] ||
        echo "deps: WARNING: no source of $1 $want (the Linux build's) could be had: built $got instead" >&2
}

# Downloads and unpacks SOURCE=VERSION once; prints the unpacked folder.
deps_unpack() {
    local pkg=$1 version=$2
    local key="${pkg}_${version#*:}"
    local dir="$DEPS_CACHE_ROOT/src/$key"
    deps_enable_sources || return 1
    mkdir -p "$DEPS_CACHE_ROOT/src"
    # Two builds (Windows, browser) may unpack the same package at once: one waits for the other.
    (
        flock 9
        if [ ! -f "$dir/.unpacked" ]; then
            rm -rf "$dir" && mkdir -p "$dir/dl"
            (cd "$dir/dl" && deps_apt_get source -qq --download-only "$pkg=$version" >/dev/null 2>&1) || {
                echo "deps: apt-get source $pkg=$version failed" >&2
                exit 1
            }
            dsc=$(find "$dir/dl" -maxdepth 1 -name '*.dsc' | head -n1)
            dpkg-source --no-check -x "$dsc" "$dir/tree" >/dev/null || {
                echo "deps: could not unpack $dsc" >&2
                exit 1
            }
            touch "$dir/.unpacked"
        fi
    ) 9>"$dir.lock" || return 1
    echo "$dir/tree"
}
