#!/usr/bin/env bash
# Display switches of the desktop game as a player makes them: F11 pressed again and again on a
# private X server (Xvfb), each switch timed by the game itself from the key going down to the
# first frame presented in the new mode (FANGORAMA_SWITCH_TIMES). Prints the times to full
# screen and back to the window, their medians and maxima, and leaves a screenshot of the
# screen after each switch in OUT (default a temporary folder, removed).
#   bench/display-switch.sh [-n SWITCHES] [-o OUT] [-w] GAME
# -w runs a window manager (openbox) on the X server, as a desktop has: without one nothing
# answers a window's request for full screen, and SDL waits 100 ms for an answer at each switch.
# GAME is a Linux fangorama or a fangorama.exe, run under Wine in a fresh prefix. The game runs
# from a copy of its folder, where it writes its files.
set -uo pipefail
SCRIPT=display-switch
# shellcheck source=../scripts/lib/common.sh
. "$(dirname "$0")/../scripts/lib/common.sh"

switches=10
out=""
manager=""
while getopts n:o:w opt; do
    case $opt in
        n) switches=$OPTARG ;;
        o) out=$OPTARG ;;
        w) manager=openbox ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || die "usage: $0 [-n SWITCHES] [-o OUT] [-w] GAME"
if [ -n "$manager" ]; then need_packages openbox || die "could not install openbox"; fi
game=$(realpath "$1")
[ -f "$game" ] || die "'$1' is not a file"

work=$(mktemp -d /tmp/fangorama-switch.XXXXXX)
XVFB_PID="" GAME_PID="" WM_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
[ -n "$out" ] || out=$work/shots
mkdir -p "$out"

mkdir "$work/game"
copy=$work/game/$(basename "$game")
run=("$copy")
if [[ $game != *.exe ]]; then
    cp "$game" "$copy"
else
    cp -r "$(dirname "$game")"/. "$work/game"
    export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
    wineboot --init >/dev/null 2>&1 || die "wineboot failed"
    wineserver -w
    run=(wine "$copy")
fi

start_xvfb "$work/xvfb.log"
if [ -n "$manager" ]; then
    openbox >"$work/wm.log" 2>&1 &
    WM_PID=$!
    sleep 1
fi
(cd "$work/game" && SDL_AUDIODRIVER=dummy FANGORAMA_SWITCH_TIMES=1 exec "${run[@]}") >"$work/game.log" 2>&1 &
GAME_PID=$!
status=0
wait_for_window "$GAME_PID" 60 || status=$?
[ $status -eq 0 ] || die "no window: $(cat "$work/game.log")"
sleep 3 # the title is up and the game settled
screenshot "$out/start.png" root || die "the screen is black at start"

for i in $(seq "$switches"); do
    before=$(grep -c "display switch" "$work/game.log")
    # The window may be a new one after a switch.
    WINDOW=$(xdotool search --name "^${GAME_TITLE}\$" 2>/dev/null | tail -n1)
    hold_key F11 0.1
    deadline=$((SECONDS + 30))
    until [ "$(grep -c "display switch" "$work/game.log")" -gt "$before" ]; do
        [ $SECONDS -lt $deadline ] || die "switch $i: no frame within 30 s: $(tail -n 3 "$work/game.log")"
        kill -0 "$GAME_PID" 2>/dev/null || die "the game ended: $(cat "$work/game.log")"
        sleep 0.1
    done
    sleep 1
    screenshot "$out/switch-$i.png" root || die "switch $i: the screen is black"
done
hold_key Escape 0.5
wait_for_exit "$GAME_PID" 20 || die "the game did not quit cleanly"
GAME_PID=""

tr -d '\r' <"$work/game.log" | sed -n 's/.*display switch: first frame \([0-9]*\) ms.*/\1/p' >"$work/times"
/usr/bin/python3 - "$work/times" <<'EOF'
import statistics, sys
times = [int(line) for line in open(sys.argv[1])]
for name, part in (("to full screen", times[0::2]), ("to the window", times[1::2])):
    if part:
        print("%-15s ms: %s  (median %.0f, max %d)" % (name, " ".join(map(str, part)), statistics.median(part), max(part)))
EOF
note "screenshots in $out"
