#!/usr/bin/env bash
# Desktop smoke test: runs the real game on a private X server, waits for its window, checks
# that it shows something other than black, presses Escape and expects a clean exit.
#   scripts/desktop-smoke.sh path/to/fangorama
# Needs Xvfb, xdotool, xwd and python3 (scripts/install-deps.sh installs them).
set -u
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"

WINDOW_WAIT=20  # seconds for the window to appear
PICTURE_WAIT=10 # seconds for a non-black frame
EXIT_WAIT=5     # seconds for the exit after Escape

[ $# -eq 1 ] || {
    echo "usage: $0 BINARY" >&2
    exit 2
}
BINARY=$1
[ -x "$BINARY" ] || die "'$BINARY' is not an executable file"
for tool in Xvfb xdotool xwd python3; do
    command -v "$tool" >/dev/null || die "'$tool' is missing (run scripts/install-deps.sh)"
done

WORK=$(mktemp -d /tmp/fangorama-smoke.XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb "$WORK/xvfb.log"
note "X server on $DISPLAY"

# The game writes its files beside the executable, so it runs from a copy.
cp "$BINARY" "$WORK/fangorama"

# A start that could not reach the X server (it happens now and then while other clients connect
# at the same moment, even after the game's own retries) is tried again; any other early end
# fails the test.
START_TRIES=3
for try in $(seq "$START_TRIES"); do
    SDL_AUDIODRIVER=dummy "$WORK/fangorama" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    status=0
    wait_for_window "$GAME_PID" "$WINDOW_WAIT" || status=$?
    [ $status -eq 0 ] && break
    [ $status -eq 2 ] && die "no window titled '$GAME_TITLE' within ${WINDOW_WAIT} s"
    GAME_PID=""
    if ! grep -q "cannot open a display" "$WORK/game.log" || [ "$try" -eq "$START_TRIES" ]; then
        die "the game ended (status $GAME_STATUS) before its window appeared: $(cat "$WORK/game.log")"
    fi
    note "start $try could not open a display, trying again: $(cat "$WORK/game.log")"
done
note "window $WINDOW is up"

# A screenshot with at least 1% of its pixels not black counts as a drawn frame.
deadline=$((SECONDS + PICTURE_WAIT))
until screenshot "$WORK/shot.png"; do
    [ $SECONDS -lt $deadline ] || die "the window stayed black for ${PICTURE_WAIT} s"
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended while its window was black"
    sleep 0.5
done

# Escape is read as held, so keep it down for a moment.
hold_key Escape 0.5
status=0
wait_for_exit "$GAME_PID" "$EXIT_WAIT" || status=$?
[ $status -ne 124 ] || die "the game did not exit within ${EXIT_WAIT} s of Escape"
GAME_PID=""
[ $status -eq 0 ] || die "the game exited with status $status: $(cat "$WORK/game.log")"
note "PASS"
