#!/usr/bin/env bash
# Installs and packages the game, checks the install tree, the validators and lintian, then
# starts the packaged game from a read-only unpacked copy under Xvfb as an ordinary user: it
# must open its window, keep its record in the user's data folder and quit on Escape.
#   scripts/ci-package.sh [BUILD_DIR]     (default: build, configured and built already)
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.."
BUILD=${1:-build}

# The tools of this step.
need_packages lintian desktop-file-utils appstream dpkg-dev xvfb xdotool file

WORK=$(mktemp -d /tmp/fangorama-package.XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# ---- install tree ---------------------------------------------------------------------------
cmake --build "$BUILD" --target fangorama fangorama_icons fangorama_manpage fangorama_changelog
cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
(cd "$WORK/prefix" && find . -type f | sort) >"$WORK/installed.txt"
echo "ci-package: install tree:"
sed 's/^/  /' "$WORK/installed.txt"
expected=(
    ./games/fangorama
    ./share/applications/org.fangorama.Fangorama.desktop
    ./share/metainfo/org.fangorama.Fangorama.metainfo.xml
    ./share/man/man6/fangorama.6.gz
    ./share/doc/fangorama/copyright
    ./share/doc/fangorama/changelog.gz
)
for size in 32 48 64 128 256; do
    expected+=("./share/icons/hicolor/${size}x${size}/apps/fangorama.png")
done
for f in "${expected[@]}"; do
    grep -qxF "$f" "$WORK/installed.txt" || die "the install tree lacks $f"
done
grep -q fangorama-sim "$WORK/installed.txt" && die "the developer tool fangorama-sim was installed"
for size in 32 48 64 128 256; do
    file "$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/fangorama.png" |
        grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || die "icon $size is not a ${size}px RGBA PNG"
done
desktop-file-validate "$WORK/prefix/share/applications/org.fangorama.Fangorama.desktop" ||
    die "desktop-file-validate"
appstreamcli validate --no-net "$WORK/prefix/share/metainfo/org.fangorama.Fangorama.metainfo.xml" ||
    die "appstreamcli validate"
zcat "$WORK/prefix/share/man/man6/fangorama.6.gz" | man -l --warnings=all - 2>&1 >/dev/null |
    grep . && die "the man page has warnings"

# ---- package --------------------------------------------------------------------------------
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(find "$BUILD" -maxdepth 1 -name 'fangorama_*_amd64.deb' | head -n1)
[ -n "$DEB" ] || die "cpack made no fangorama_*_amd64.deb"
echo "ci-package: $DEB"
dpkg-deb --info "$DEB" | sed -n 's/^ \(Package\|Version\|Architecture\|Depends\|Section\):/  &/p'
dpkg-deb --field "$DEB" Depends | grep -q libsdl2 || die "Depends does not name the SDL library"
dpkg-deb --contents "$DEB" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$WORK/package.txt"
echo "ci-package: package contents:"
grep -v '/$' "$WORK/package.txt" | sed 's/^/  /'
for f in "${expected[@]}"; do
    grep -qxF "/usr/${f#./}" "$WORK/package.txt" || die "the package lacks /usr/${f#./}"
done
grep -q fangorama-sim "$WORK/package.txt" && die "the package holds fangorama-sim"
# lintian runs unprivileged when it can; errors fail the step, warnings are shown.
lintian --fail-on error --allow-root --tag-display-limit 0 "$DEB" | tee "$WORK/lintian.txt" || die "lintian reports errors"

# ---- the packaged game, read-only, as an ordinary user --------------------------------------
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
chmod -R a-w "$ROOT"
PLAYER_HOME="$WORK/home"
mkdir -p "$PLAYER_HOME/.local/share/fangorama"
# A legacy record in the player's folder is carried over into settings at the first start.
printf '4321\r\n' >"$PLAYER_HOME/.local/share/fangorama/hiscore.txt"
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
    # root writes anywhere; an ordinary user sees the read-only prefix as players do.
    chown -R nobody:nogroup "$PLAYER_HOME"
    chmod 755 "$WORK"
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

start_xvfb "$WORK/xvfb.log"

env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$PLAYER_HOME" SDL_AUDIODRIVER=dummy \
    "${RUN_AS[@]}" "$ROOT/usr/games/fangorama" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
status=0
wait_for_window "$GAME_PID" 20 || status=$?
[ $status -ne 1 ] || die "the game ended before its window appeared: $(cat "$WORK/game.log")"
[ $status -eq 0 ] || die "no window titled '$GAME_TITLE'"
DATA="$PLAYER_HOME/.local/share/fangorama"
# The record is carried over at start-up, right after the window opens.
for _ in $(seq 80); do
    [ -f "$DATA/settings" ] && break
    sleep 0.25
done
[ -f "$DATA/settings" ] || die "no settings file in $DATA: $(
    ls -la "$DATA"
    cat "$WORK/game.log"
)"
record=$(/usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" record "$DATA/settings") || die "bad settings file"
[ "$record" -eq 4321 ] || die "the settings file holds $record, not the carried-over record 4321"
[ -f "$DATA/resources_debug.txt" ] || die "no resources report in $DATA"
hold_key Escape 0.5
status=0
wait_for_exit "$GAME_PID" 20 || status=$?
[ $status -ne 124 ] || die "the game did not quit on Escape: $(cat "$WORK/game.log")"
GAME_PID=""
[ $status -eq 0 ] || die "the game exited with an error: $(cat "$WORK/game.log")"
[ -z "$(find "$ROOT" -newer "$DEB" -type f)" ] || die "the game wrote into its own folder"
echo "ci-package: the packaged game kept its files in the player's folder:"
stat -c '  %10s  %n' "$DATA"/*
echo "ci-package: PASS"
