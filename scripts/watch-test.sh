#!/usr/bin/env bash
# Watching a replay in the window: the game's --replay shows the runner's run. A replay made by
# the runner is watched on a private X server; the frame it stops at (--pause-at) must be the
# runner's snapshot of that frame (the viewer's note at the top right left out), and once it has
# played through at 4x, its run values (score, level, steps) must be the runner's.
#   scripts/watch-test.sh path/to/fangorama path/to/fangorama-sim
# Needs Xvfb, xdotool, xwd and python3 with PIL (scripts/install-deps.sh installs them); exits 77
# (skipped) when Xvfb is missing.
set -u
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"

FRAMES=900   # the replay's length
PAUSE_AT=600 # the frame compared
NOTE_BOX=860,48,506,72

[ $# -eq 2 ] || {
    echo "usage: $0 GAME SIM" >&2
    exit 2
}
GAME=$1
SIM=$2
command -v Xvfb >/dev/null || {
    note "SKIP: no Xvfb"
    exit 77
}
for tool in xdotool xwd python3; do
    command -v "$tool" >/dev/null || die "'$tool' is missing (run scripts/install-deps.sh)"
done

# Under the sanitizers the desktop game on an X server loads the system's D-Bus, ICU and OpenGL
# driver, whose own allocations still held at exit the leak checker reports; the game's code is
# leak-checked by the runner's tests. Every other sanitizer check stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

WORK=$(mktemp -d /tmp/fangorama-watch.XXXXXX)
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

field() { sed -n "s/.*\"$1\":\([-0-9.e]*\).*/\1/p" "$2" | tail -n1; }

"$SIM" --seed 7 --autoplay --noise 20 --frames "$FRAMES" --no-draw --record "$WORK/run.replay" \
    >"$WORK/record.json" || die "the runner could not record a replay"
"$SIM" --replay "$WORK/run.replay" --snapshot "$PAUSE_AT:$WORK/runner.png" >"$WORK/runner.json" ||
    die "the runner could not replay it"

start_xvfb "$WORK/xvfb.log"
SDL_AUDIODRIVER=dummy "$GAME" --replay "$WORK/run.replay" --pause-at "$PAUSE_AT" >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
wait_for_window "$GAME_PID" 30 || die "no window for the replay: $(cat "$WORK/game.err")"
deadline=$((SECONDS + 60))
until grep -q "paused at pass $PAUSE_AT" "$WORK/game.out"; do
    [ $SECONDS -lt $deadline ] || die "the replay never reached frame $PAUSE_AT"
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended early: $(cat "$WORK/game.err")"
    sleep 0.2
done
sleep 0.5 # a few redraws of the paused frame
screenshot "$WORK/watch.png" || die "the paused replay shows a black window"
/usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" compare "$WORK/watch.png" "$WORK/runner.png" --mask "$NOTE_BOX" |
    sed "s|$WORK/||g; s/^/$SCRIPT: frame $PAUSE_AT: /" ||
    die "frame $PAUSE_AT of the watched replay is not the runner's"

# On at 4x to the end: the run values come out as the runner's.
hold_key 4 0.1
hold_key space 0.1
deadline=$((SECONDS + 60))
until grep -q '"score"' "$WORK/game.out"; do
    [ $SECONDS -lt $deadline ] || die "the replay did not play through"
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended early: $(cat "$WORK/game.err")"
    sleep 0.2
done
for name in score level steps lives; do
    want=$(field "$name" "$WORK/runner.json")
    got=$(field "$name" "$WORK/game.out")
    [ "$want" = "$got" ] || die "$name: the runner says $want, the watched replay $got"
done
note "run values as the runner's: score $(field score "$WORK/game.out"), level $(field level "$WORK/game.out")"
hold_key Escape 0.2
status=0
wait_for_exit "$GAME_PID" 10 || status=$?
GAME_PID=""
[ $status -eq 0 ] || die "the game exited with status $status after Escape: $(cat "$WORK/game.err")"
note "PASS"
