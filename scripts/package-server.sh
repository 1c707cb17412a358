#!/usr/bin/env bash
# Makes the leaderboard server's own Debian package beside the game's:
#   scripts/package-server.sh [BUILD_DIR]   (default build, with fangorama-server built)
# -> BUILD_DIR/fangorama-server_<version>_amd64.deb: the program, its systemd unit, its system
# user (sysusers.d) and data folder (tmpfiles.d); Depends found by dpkg-shlibdeps.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.."
BUILD=${1:-build}
need_packages dpkg-dev

version=$(sed -n 's/^project(fangorama VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
cmake --build "$BUILD" --target fangorama-server
stage=$(mktemp -d /tmp/fangorama-server-deb.XXXXXX)
trap 'rm -rf "$stage"' EXIT
cmake --install "$BUILD" --component server --prefix "$stage/root/usr" --strip >/dev/null
gzip -9n -c packaging/linux/changelog >"$stage/root/usr/share/doc/fangorama-server/changelog.gz"

mkdir -p "$stage/root/DEBIAN" "$stage/debian"
# dpkg-shlibdeps wants a debian/control to stand in.
printf 'Source: fangorama\n\nPackage: fangorama-server\nArchitecture: any\n' >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O "root/usr/bin/fangorama-server" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || die "dpkg-shlibdeps found no dependencies"
size=$(du -sk "$stage/root/usr" | cut -f1)
cat >"$stage/root/DEBIAN/control" <<CONTROL
Package: fangorama-server
Version: $version
Architecture: amd64
Maintainer: Fangorama team <team@fangorama.org>
Installed-Size: $size
Depends: $depends, systemd | systemd-standalone-sysusers
Suggests: postgresql
Section: games
Priority: optional
Homepage: https://fangorama.org/
Description: leaderboard server for the Fangorama game
 Takes runs of the game as replays, plays each through the game's own code
 and ranks the scores it saw, so that no score can be faked. HTTP and JSON,
 runs kept in SQLite or PostgreSQL.
CONTROL
cat >"$stage/root/DEBIAN/postinst" <<'POSTINST'
#!/bin/sh
set -e
if [ "$1" = configure ]; then
    systemd-sysusers fangorama-server.conf
    systemd-tmpfiles --create fangorama-server.conf || true
    if [ -d /run/systemd/system ]; then
        systemctl daemon-reload || true
    fi
fi
POSTINST
cat >"$stage/root/DEBIAN/prerm" <<'PRERM'
#!/bin/sh
set -e
if [ -d /run/systemd/system ] && [ "$1" = remove ]; then
    systemctl stop fangorama-server.service || true
fi
PRERM
chmod 755 "$stage/root/DEBIAN/postinst" "$stage/root/DEBIAN/prerm"
out="$BUILD/fangorama-server_${version}_amd64.deb"
dpkg-deb --root-owner-group --build "$stage/root" "$out" >/dev/null
echo "package-server: $out"
dpkg-deb --contents "$out" | awk '{print "  " $6}'
