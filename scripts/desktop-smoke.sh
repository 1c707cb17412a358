#!/usr/bin/env bash
# Desktop smoke test: runs the real game on a private X server, waits for its window, checks
# that it shows something other than black, presses Escape and expects a clean exit.
#   scripts/desktop-smoke.sh path/to/fangorama
# Needs Xvfb, xdotool, xwd and python3 (scripts/install-deps.sh installs them).
set -u

TITLE="Fangorama - RAD243"
WINDOW_WAIT=20   # seconds for the window to appear
PICTURE_WAIT=10  # seconds for a non-black frame
EXIT_WAIT=5      # seconds for the exit after Escape

fail() {
    echo "desktop-smoke: FAIL: $*" >&2
    exit 1
}

[ $# -eq 1 ] || { echo "usage: $0 BINARY" >&2; exit 2; }
BINARY=$1
[ -x "$BINARY" ] || fail "'$BINARY' is not an executable file"
for tool in Xvfb xdotool xwd python3; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing (run scripts/install-deps.sh)"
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

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not report a display"
export DISPLAY=":$(head -n1 "$WORK/display")"
echo "desktop-smoke: X server on $DISPLAY"

# The game writes its files beside the executable, so it runs from a copy.
cp "$BINARY" "$WORK/fangorama"

# Starts the game and waits for its window. A start that could not reach the X server (it
# happens now and then while other clients connect at the same moment, even after the game's
# own retries) is tried again; any other early end fails the test.
START_TRIES=3
start_game() {
    SDL_AUDIODRIVER=dummy "$WORK/fangorama" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WINDOW=""
    local deadline=$((SECONDS + WINDOW_WAIT))
    while [ $SECONDS -lt $deadline ]; do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            wait "$GAME_PID"
            GAME_STATUS=$?
            GAME_PID=""
            return 1
        fi
        WINDOW=$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n1)
        [ -n "$WINDOW" ] && return 0
        sleep 0.25
    done
    fail "no window titled '$TITLE' within ${WINDOW_WAIT} s"
}
for try in $(seq "$START_TRIES"); do
    start_game && break
    grep -q "cannot open a display" "$WORK/game.log" && [ "$try" -lt "$START_TRIES" ] ||
        fail "the game ended (status $GAME_STATUS) before its window appeared: $(cat "$WORK/game.log")"
    echo "desktop-smoke: start $try could not open a display, trying again: $(cat "$WORK/game.log")"
done
echo "desktop-smoke: window $WINDOW is up"

# A screenshot with at least 1% of its pixels not black counts as a drawn frame.
check_picture() {
    xwd -silent -id "$WINDOW" >"$WORK/shot.xwd" 2>/dev/null || return 1
    python3 - "$WORK/shot.xwd" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
byte_order, bpp, stride = fields[7], fields[11], fields[12]
masks = fields[14] | fields[15] | fields[16]
ncolors = fields[19]
if bpp != 32:
    sys.exit("unexpected %d bits per pixel" % bpp)
pixels = data[header_size + ncolors * 12:]
fmt = "<I" if byte_order == 0 else ">I"
lit = 0
for y in range(height):
    row = pixels[y * stride:y * stride + width * 4]
    lit += sum(1 for (p,) in struct.iter_unpack(fmt, row) if p & masks)
share = lit / float(width * height)
print("desktop-smoke: %dx%d window, %.1f%% of its pixels lit" % (width, height, share * 100))
sys.exit(0 if share >= 0.01 else 1)
PY
}
deadline=$((SECONDS + PICTURE_WAIT))
until check_picture; do
    [ $SECONDS -lt $deadline ] || fail "the window stayed black for ${PICTURE_WAIT} s"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while its window was black"
    sleep 0.5
done

# Escape is read as held, so keep it down for a moment; XTEST events need the focus first.
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
xdotool keydown Escape
sleep 0.5
xdotool keyup Escape

deadline=$((SECONDS + EXIT_WAIT))
while kill -0 "$GAME_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the game did not exit within ${EXIT_WAIT} s of Escape"
    sleep 0.1
done
wait "$GAME_PID"
status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game exited with status $status: $(cat "$WORK/game.log")"
echo "desktop-smoke: PASS"
