#!/usr/bin/env bash
# Installs the Debian packages that building, testing and regenerating the assets need.
# Idempotent and quiet when everything is already there. Run as root (or with sudo).
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-mixer-dev libpng-dev libfreetype-dev libvorbis-dev
    libgtest-dev libbenchmark-dev
    xvfb xdotool x11-apps
    dpkg-dev file                                         # the README's package command: CPack looks up the libraries' packages with them
    python3 python3-cairo python3-numpy python3-fonttools # the build draws the desktop icons with the game's art and font
    libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev  # the leaderboard server (and the Linux game's client): HTTP, JSON, SQLite,
    libpqxx-dev libssl-dev zlib1g-dev                     # PostgreSQL's client, SHA-256, gzip
    postgresql util-linux                                 # its tests start a PostgreSQL of their own (setpriv)
    clang libclang-rt-14-dev                              # the fuzz targets: clang and its libFuzzer (scripts/fuzz-short.sh)
)
if [ "${1:-}" = "--assets" ]; then
    packages+=(vorbis-tools)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
