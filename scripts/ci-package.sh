#!/usr/bin/env bash
# Installs and packages the game, checks the install tree, the validators and lintian, then
# starts the packaged game from a read-only unpacked copy under Xvfb as an ordinary user: it
# must open its window, keep its record in the user's data folder and quit on Escape.
#   scripts/ci-package.sh [BUILD_DIR]     (default: build, configured and built already)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
TITLE="Fangorama - RAD243"

fail() {
    echo "ci-package: FAIL: $*" >&2
    exit 1
}

# The tools of this step.
need=(lintian desktop-file-utils appstream dpkg-dev xvfb xdotool file)
missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "ci-package: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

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
    grep -qxF "$f" "$WORK/installed.txt" || fail "the install tree lacks $f"
done
grep -q fangorama-sim "$WORK/installed.txt" && fail "the developer tool fangorama-sim was installed"
for size in 32 48 64 128 256; do
    file "$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/fangorama.png" |
        grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "icon $size is not a ${size}px RGBA PNG"
done
desktop-file-validate "$WORK/prefix/share/applications/org.fangorama.Fangorama.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$WORK/prefix/share/metainfo/org.fangorama.Fangorama.metainfo.xml" ||
    fail "appstreamcli validate"
zcat "$WORK/prefix/share/man/man6/fangorama.6.gz" | man -l --warnings=all - 2>&1 >/dev/null |
    grep . && fail "the man page has warnings"

# ---- package --------------------------------------------------------------------------------
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/fangorama_*_amd64.deb 2>/dev/null | head -n1)
[ -n "$DEB" ] || fail "cpack made no fangorama_*_amd64.deb"
echo "ci-package: $DEB"
dpkg-deb --info "$DEB" | sed -n 's/^ \(Package\|Version\|Architecture\|Depends\|Section\):/  &/p'
dpkg-deb --field "$DEB" Depends | grep -q libsdl2 || fail "Depends does not name the SDL library"
dpkg-deb --contents "$DEB" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$WORK/package.txt"
echo "ci-package: package contents:"
grep -v '/$' "$WORK/package.txt" | sed 's/^/  /'
for f in "${expected[@]}"; do
    grep -qxF "/usr/${f#./}" "$WORK/package.txt" || fail "the package lacks /usr/${f#./}"
done
grep -q fangorama-sim "$WORK/package.txt" && fail "the package holds fangorama-sim"
# lintian runs unprivileged when it can; errors fail the step, warnings are shown.
lintian --fail-on error --allow-root --tag-display-limit 0 "$DEB" | tee "$WORK/lintian.txt" || fail "lintian reports errors"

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

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -n1 "$WORK/display")"

env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$PLAYER_HOME" SDL_AUDIODRIVER=dummy \
    "${RUN_AS[@]}" "$ROOT/usr/games/fangorama" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
WINDOW=""
for _ in $(seq 80); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$WORK/game.log")"
    WINDOW=$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.25
done
[ -n "$WINDOW" ] || fail "no window titled '$TITLE'"
DATA="$PLAYER_HOME/.local/share/fangorama"
# The record is carried over at start-up, right after the window opens.
for _ in $(seq 80); do
    [ -f "$DATA/settings" ] && break
    sleep 0.25
done
[ -f "$DATA/settings" ] || fail "no settings file in $DATA: $(ls -la "$DATA"; cat "$WORK/game.log")"
[ "$(od -An -tx1 "$DATA/settings" | tr -d ' \n' | wc -c)" -eq 16 ] || fail "settings is not 8 bytes"
[ -f "$DATA/resources_debug.txt" ] || fail "no resources report in $DATA"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape
for _ in $(seq 200); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit on Escape: $(cat "$WORK/game.log")"
wait "$GAME_PID" || fail "the game exited with an error: $(cat "$WORK/game.log")"
GAME_PID=""
[ -z "$(find "$ROOT" -newer "$DEB" -type f)" ] || fail "the game wrote into its own folder"
echo "ci-package: the packaged game kept its files in the player's folder:"
ls -l "$DATA" | sed 's/^/  /'
echo "ci-package: PASS"
