#!/usr/bin/env bash
# Tests the Windows build (dist/fangorama-*-win64.zip, from scripts/build-windows.sh) under Wine
# on a private X server:
#  1. the game starts from the unpacked zip, shows the title (screenshot), takes Enter, plays,
#     keeps its record in the settings file and quits on Escape with exit status 0;
#  2. the headless runner keeps a record across runs (the settings file replaced in place, a
#     killed copy's temporary file removed), keeps it in %APPDATA%\Fangorama when the settings
#     file cannot be read, and two copies saving in one folder at once keep the higher record;
#  3. replays recorded by the Linux runner, played by fangorama-sim.exe, give the same run
#     values and the same snapshot PNGs, byte for byte.
#   scripts/test-windows.sh [LINUX-FANGORAMA-SIM]     (default build/fangorama-sim)
# Screenshots and logs are left in build-windows/test/. Environment: FANGORAMA_REPLAY_FRAMES
# (length of each compared replay, default 21600 = 6 minutes), FANGORAMA_REPLAY_SEEDS.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps/debian-source.sh
linux_sim=${1:-build/fangorama-sim}
frames=${FANGORAMA_REPLAY_FRAMES:-21600}
seeds=${FANGORAMA_REPLAY_SEEDS:-"11 22 33"}
TITLE="Fangorama - RAD243"

fail() {
  echo "test-windows: FAIL: $*" >&2
  exit 1
}
note() { echo "test-windows: $*"; }

packages=(wine wine64 xvfb xdotool x11-apps unzip python3)
deps_install_packages "${packages[@]}" || fail "could not install ${packages[*]}"

zip=$(ls -t "$root"/dist/fangorama-*-win64.zip 2>/dev/null | head -n1)
[ -n "$zip" ] || fail "no dist/fangorama-*-win64.zip (run scripts/build-windows.sh first)"
[ -x "$linux_sim" ] || fail "'$linux_sim' is not the Linux fangorama-sim (build it first)"
linux_sim=$(cd "$(dirname "$linux_sim")" && pwd)/$(basename "$linux_sim")

out=$root/build-windows/test
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d /tmp/fangorama-wine.XXXXXX)
XVFB_PID="" GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

unzip -q "$zip" -d "$work" || fail "cannot unpack $zip"
game=$(ls -d "$work"/fangorama-*-win64)
for f in fangorama.exe fangorama-sim.exe README.txt; do
  [ -f "$game/$f" ] || fail "$f is missing from $zip"
done
note "${zip#$root/}: $(du -k "$zip" | cut -f1) KiB"
unzip -l "$zip" | sed 's/^/  /'

# A fresh Wine prefix for this run; no prompts for Mono or Gecko, no debug chatter.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export SDL_AUDIODRIVER=dummy
t0=$SECONDS
wineboot --init >"$out/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$out/wineboot.log")"
wineserver -w
note "Wine prefix made in $((SECONDS - t0)) s"

# ---- 1. the game on a private X server ------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$out/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$out/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

shot() {  # shot NAME: the whole screen as build-windows/test/NAME.png; fails while it is black
  xwd -silent -root >"$work/shot.xwd" 2>/dev/null && python3 scripts/windows/screenshot.py "$work/shot.xwd" "$out/$1.png" >/dev/null
}
key() {  # key NAME SECONDS: holds a key, as the game reads most keys as held
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# An old plain-text record is carried over into the settings file at start.
printf '1234\r\n' >"$game/hiscore.txt"
start_ms=$(date +%s%3N)
(cd "$game" && exec wine fangorama.exe) >"$out/game.log" 2>&1 &
GAME_PID=$!
window=""
for _ in $(seq 600); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$out/game.log")"
  window=$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n1)
  [ -n "$window" ] && shot title && break
  sleep 0.1
done
[ -n "$window" ] || fail "no drawn window titled '$TITLE' within 60 s"
note "first frame $(($(date +%s%3N) - start_ms)) ms after start (build-windows/test/title.png)"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 1
shot title || fail "the title screen is black"
key Return 0.3
for i in 1 2 3 4 5 6; do
  xdotool keydown space
  key Up 0.3
  sleep 1
  xdotool keyup space
done
shot play || fail "the game screen is black"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing: $(cat "$out/game.log")"
key Escape 0.5
for _ in $(seq 100); do
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not quit within 10 s of Escape"
wait "$GAME_PID"
status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game exited with status $status: $(cat "$out/game.log")"
cmp -s "$out/title.png" "$out/play.png" && fail "Enter did not start a game (the screen did not change)"

# The settings file: two words that decode to the same record.
record() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
if len(data) != 8: sys.exit("settings has %d bytes, not 8" % len(data))
w0, w1 = struct.unpack("<ii", data)
v = w0 ^ 0x3A5C96E1
if v < 0 or (w0 ^ 0x3A5C96E1 ^ 0x6D1B47F2) != w1: sys.exit("settings does not decode")
print(v)
PY
}
[ -f "$game/settings" ] || fail "the game wrote no settings file"
saved=$(record "$game/settings") || fail "bad settings file"
[ "$saved" -ge 1234 ] || fail "the settings file holds $saved, not the record 1234"
for report in resources_debug.txt audio_debug.txt; do
  [ -s "$game/$report" ] || fail "the game wrote no $report"
done
note "game: title, play and quit passed; record $saved kept in the settings file"

# ---- 2. a record replaced in place by the headless runner ----------------------------------
winpath() { echo "Z:$1"; }
mkdir -p "$work/appdir"
python3 -c 'import struct; open("'"$work/appdir/settings"'","wb").write(struct.pack("<ii", 0x3A5C96E1, 0x6D1B47F2))'
echo left >"$work/appdir/.settings-Ab12Cd"  # the temporary file of a copy killed mid-save
wine "$game/fangorama-sim.exe" --seed 22 --autoplay --frames 7200 --no-draw --appdir "$(winpath "$work/appdir")" \
  >"$out/record.json" 2>"$out/record.log" || fail "fangorama-sim.exe failed: $(cat "$out/record.log")"
best=$(tr -d '\r' <"$out/record.json" | sed -n 's/.*"hiScore":\([0-9]*\).*/\1/p')
saved=$(record "$work/appdir/settings") || fail "bad settings file after the runner"
[ -n "$best" ] && [ "$best" -gt 0 ] || fail "the automated player scored nothing: $(cat "$out/record.json")"
[ "$saved" = "$best" ] || fail "the settings file holds $saved, the run's record is $best"
ls -A "$work/appdir" | grep -q '^\.settings-' && fail "a temporary record file was left behind"
note "runner: record $best replaced the old settings file"

# A settings "file" that cannot be read (a folder) is left alone; the record goes to
# %APPDATA%\Fangorama.
mkdir -p "$work/odd/settings"
wine "$game/fangorama-sim.exe" --seed 22 --autoplay --frames 3600 --no-draw --appdir "$(winpath "$work/odd")" \
  >"$out/odd.json" 2>"$out/odd.log" || fail "fangorama-sim.exe failed on an unreadable settings file: $(cat "$out/odd.log")"
appdata=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Fangorama/settings' | head -n1)
[ -n "$appdata" ] || fail "no record in %APPDATA%\\Fangorama: $(cat "$out/odd.log")"
[ -d "$work/odd/settings" ] || fail "the unreadable settings folder was not left alone"
grep -q 'AppData/Roaming/Fangorama' "$out/odd.log" || fail "no word of the record's new folder: $(cat "$out/odd.log")"
note "unreadable settings left alone, record $(record "$appdata") kept in %APPDATA%\\Fangorama: $(tr -d '\r' <"$out/odd.log" | head -n1)"

# Two copies saving in one folder at once: the folder lock keeps them apart and the higher
# record stays.
rm -f "$work/appdir/settings"
pids=()
for seed in 44 55; do
  wine "$game/fangorama-sim.exe" --seed $seed --autoplay --frames 7200 --no-draw --appdir "$(winpath "$work/appdir")" \
    >"$out/both-$seed.json" 2>"$out/both-$seed.log" &
  pids+=($!)
done
wait "${pids[0]}" && wait "${pids[1]}" || fail "fangorama-sim.exe failed beside another copy: $(cat "$out"/both-*.log)"
grep -q 'cannot save' "$out"/both-*.log && fail "a copy could not save: $(cat "$out"/both-*.log)"
best=$(cat "$out/both-44.json" "$out/both-55.json" | tr -d '\r' | sed -n 's/.*"hiScore":\([0-9]*\).*/\1/p' | sort -n | tail -n1)
saved=$(record "$work/appdir/settings") || fail "bad settings file after two copies"
[ "$saved" = "$best" ] || fail "two copies: the settings file holds $saved, the higher record is $best"
ls -A "$work/appdir" | grep -q '^\.settings-' && fail "two copies left a temporary record file behind"
note "two copies at once: the higher record $best kept"

# ---- 3. the same replays on both systems ----------------------------------------------------
wine_s=0 linux_s=0
for seed in $seeds; do
  snaps=""
  for f in $((frames / 3)) $((frames * 2 / 3)) $((frames - 60)); do snaps+=" $f"; done
  rec=$work/run$seed.replay
  t=$SECONDS
  args=()
  for f in $snaps; do args+=(--snapshot "$f:$work/linux-$seed-$f.png"); done
  "$linux_sim" --seed "$seed" --autoplay --noise 30 --frames "$frames" --no-draw --record "$rec" "${args[@]}" \
    >"$out/linux-$seed.json" 2>"$out/linux-$seed.log" || fail "Linux runner failed: $(cat "$out/linux-$seed.log")"
  linux_s=$((linux_s + SECONDS - t))
  t=$SECONDS
  args=()
  for f in $snaps; do args+=(--snapshot "$f:$(winpath "$work/windows-$seed-$f.png")"); done
  wine "$game/fangorama-sim.exe" --replay "$(winpath "$rec")" "${args[@]}" >"$out/windows-$seed.raw" \
    2>"$out/windows-$seed.log" || fail "fangorama-sim.exe --replay failed: $(cat "$out/windows-$seed.log")"
  wine_s=$((wine_s + SECONDS - t))
  tr -d '\r' <"$out/windows-$seed.raw" >"$out/windows-$seed.json"
  cmp -s "$out/linux-$seed.json" "$out/windows-$seed.json" ||
    fail "seed $seed: the run values differ:
  Linux:   $(cat "$out/linux-$seed.json")
  Windows: $(cat "$out/windows-$seed.json")"
  for f in $snaps; do
    cmp -s "$work/linux-$seed-$f.png" "$work/windows-$seed-$f.png" || {
      cp "$work/linux-$seed-$f.png" "$work/windows-$seed-$f.png" "$out/"
      fail "seed $seed: the snapshots of frame $f differ (both kept in build-windows/test/)"
    }
  done
  note "seed $seed: $frames frames, the same run values and $(echo $snaps | wc -w) identical snapshots: $(cat "$out/linux-$seed.json" | cut -c1-120)..."
done
note "replays: Linux ${linux_s} s, Wine ${wine_s} s in all"
echo "test-windows: PASS"
