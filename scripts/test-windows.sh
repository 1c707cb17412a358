#!/usr/bin/env bash
# Tests the Windows build (dist/fangorama-*-win64.zip and dist/fangorama-*-win64-setup.exe, from
# scripts/build-windows.sh) under Wine on a private X server:
#  0. both executables carry the icon (16 to 256 px), the version information and the manifest
#     that declares per-monitor DPI awareness (read back with wrestool);
#  1. the game starts from the unpacked zip, shows the title (screenshot), takes Enter, plays,
#     keeps its record in the settings file and quits on Escape with exit status 0;
#  1a. README.txt's bug-report command (fangorama.exe --record bug.replay) records a replay that
#     the runner plays back; a bad argument and no usable video driver each show a message
#     box titled "Fangorama" (read with xdotool) and still write the line on stderr;
#  1b. the installer, silent in the fresh prefix: the files, the Start menu shortcut and the
#     entry in Apps & features; the game started from the shortcut's target keeps its record
#     in %APPDATA%\Fangorama, not in its program folder; a silent uninstall removes the files,
#     the shortcut and the entry and leaves the record, which a reinstalled game finds; on a
#     display scaled to 150 % the window still fits the screen (screenshot);
#  2. the headless runner keeps a record across runs (the settings file replaced in place, a
#     killed copy's temporary file removed), keeps none outside its --appdir when the settings
#     file cannot be read (the player's %APPDATA%\Fangorama untouched), and two copies saving in one folder at once keep the higher record;
#  2b. --record and --replay under every form of a Windows path (a bare name, .\, a drive with
#     \ or /, both mixed, the \\?\ prefix, a drive with no separator), from a folder named with
#     spaces and letters beyond ASCII;
#  3. replays recorded by the Linux runner, played by fangorama-sim.exe, give the same run
#     values and the same snapshot PNGs, byte for byte.
#   scripts/test-windows.sh [LINUX-FANGORAMA-SIM]     (default build/fangorama-sim)
# Screenshots and logs are left in build-windows/test/. Environment: FANGORAMA_REPLAY_FRAMES
# (length of each compared replay, default 21600 = 6 minutes), FANGORAMA_REPLAY_SEEDS.
set -uo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.." || exit 1
root=$PWD
linux_sim=${1:-build/fangorama-sim}
frames=${FANGORAMA_REPLAY_FRAMES:-21600}
seeds=${FANGORAMA_REPLAY_SEEDS:-"11 22 33"}

need_packages wine wine64 xvfb xdotool x11-apps unzip python3 icoutils || die "could not install the tools"

zip=$(find "$root/dist" -maxdepth 1 -name "fangorama-*-win64.zip" -printf "%T@ %p\n" 2>/dev/null | sort -rn | head -n1 | cut -d" " -f2-)
[ -n "$zip" ] || die "no dist/fangorama-*-win64.zip (run scripts/build-windows.sh first)"
setup=${zip%.zip}-setup.exe
[ -f "$setup" ] || die "no ${setup#"$root"/} beside the zip (run scripts/build-windows.sh first)"
version=$(basename "$zip" | sed 's/^fangorama-\(.*\)-win64\.zip$/\1/')
[ -x "$linux_sim" ] || die "'$linux_sim' is not the Linux fangorama-sim (build it first)"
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

unzip -q "$zip" -d "$work" || die "cannot unpack $zip"
game=$(ls -d "$work"/fangorama-*-win64)
for f in fangorama.exe fangorama-sim.exe README.txt; do
    [ -f "$game/$f" ] || die "$f is missing from $zip"
done
note "${zip#"$root"/}: $(du -k "$zip" | cut -f1) KiB"
# Licence texts a double-click opens, and the Debian version of every library built in.
odd=$(find "$game/licenses" -type f ! -iname '*.txt' -printf '%f ')
[ -z "$odd" ] || die "licence files with no .txt name: $odd"
for lib in zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-mixer mingw-w64; do
    grep -q "^$lib  *[0-9]" "$game/licenses/versions.txt" 2>/dev/null || die "licenses/versions.txt lists no version of $lib"
done
note "licences: $(find "$game/licenses" -type f | wc -l) .txt files; versions.txt: $(tail -n +2 "$game/licenses/versions.txt" | tr -d '\r' | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')"
unzip -l "$zip" | sed 's/^/  /'

# ---- 0. the executables' resources ----------------------------------------------------------
for exe in fangorama fangorama-sim; do
    file=$game/$exe.exe
    { wrestool -x -t14 "$file" >"$work/$exe.ico" 2>/dev/null && [ -s "$work/$exe.ico" ]; } || die "$exe.exe has no icon"
    sizes=$(icotool -l "$work/$exe.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16 24 32 48 64 128 256 " ] || die "$exe.exe: icon sizes '$sizes', not 16 to 256"
    wrestool -x --raw -t16 "$file" >"$work/$exe.version" 2>/dev/null || die "$exe.exe has no version information"
    python3 scripts/windows/readback.py version "$work/$exe.version" >"$out/$exe-version.txt" ||
        die "$exe.exe: unreadable version information"
    for want in "ProductName=Fangorama" "ProductVersion=$version" "FileVersion=$version" \
        "FixedFileVersion=$version.0" "OriginalFilename=$exe.exe"; do
        grep -qxF "$want" "$out/$exe-version.txt" || die "$exe.exe: no $want in $(tr '\n' ' ' <"$out/$exe-version.txt")"
    done
    grep -q '^LegalCopyright=Copyright' "$out/$exe-version.txt" || die "$exe.exe: no copyright"
    wrestool -x --raw -t24 "$file" >"$out/$exe.manifest" 2>/dev/null || die "$exe.exe has no manifest"
    { grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$out/$exe.manifest" && grep -q '<dpiAware[^>]*>true/pm<' "$out/$exe.manifest"; } ||
        die "$exe.exe: the manifest declares no per-monitor DPI awareness"
    grep -q 'requestedExecutionLevel level="asInvoker"' "$out/$exe.manifest" || die "$exe.exe: the manifest asks for more rights"
done
note "resources: icons of $sizes px, version $version, per-monitor DPI awareness in both executables"

# A fresh Wine prefix for this run; no prompts for Mono or Gecko, no debug chatter.
# No menu entries or file associations of Wine's written into the user's desktop either.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
export SDL_AUDIODRIVER=dummy
export FANGORAMA_STARTUP_TIMES=1 # the game prints its start-up steps' times
t0=$SECONDS
wineboot --init >"$out/wineboot.log" 2>&1 || die "wineboot failed: $(tail -n 5 "$out/wineboot.log")"
wineserver -w
note "Wine prefix made in $((SECONDS - t0)) s"

# ---- 1. the game on a private X server ------------------------------------------------------
start_xvfb "$out/xvfb.log"

shot() { # shot NAME: the whole screen as build-windows/test/NAME.png; fails while it is black
    screenshot "$out/$1.png" root
}

# start_game DIR EXE NAME [ARGS...]: starts DIR/EXE (a Unix path) from DIR, waits for its
# drawn window (window, build-windows/test/NAME.png) and focuses it.
start_game() {
    local start_ms
    start_ms=$(date +%s%3N)
    (cd "$1" && exec wine "$2" "${@:4}") >"$out/$3.log" 2>&1 &
    GAME_PID=$!
    local status=0 deadline=$((SECONDS + 60))
    wait_for_window "$GAME_PID" 60 || status=$?
    [ $status -ne 1 ] || die "the game ended before its window appeared: $(cat "$out/$3.log")"
    [ $status -eq 0 ] || die "no window titled '$GAME_TITLE' within 60 s"
    window=$WINDOW
    until shot "$3"; do
        [ $SECONDS -lt $deadline ] || die "the window stayed black"
        sleep 0.1
    done
    local shown=$(($(date +%s%3N) - start_ms))
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 1
    note "first frame $shown ms after start (build-windows/test/$3.png); inside the game: $(tr -d '\r' <"$out/$3.log" | sed -n 's/^fangorama: start-up steps (ms): //p')"
    shot "$3" || die "the title screen is black"
}
quit_game() { # Escape; the game must end within 10 s with status 0
    kill -0 "$GAME_PID" 2>/dev/null || die "the game ended early: $(cat "$out"/*.log)"
    hold_key Escape 0.5
    local status=0
    wait_for_exit "$GAME_PID" 10 || status=$?
    [ $status -ne 124 ] || die "the game did not quit within 10 s of Escape"
    GAME_PID=""
    [ "$status" -eq 0 ] || die "the game exited with status $status"
}
# The settings file: the record it holds, and one written as the game writes it.
record() { /usr/bin/python3 scripts/lib/fangtest.py record "$1"; }
write_record() { /usr/bin/python3 scripts/lib/fangtest.py record "$1" --set "$2" >/dev/null; } # FILE VALUE

# Wine's own start and the loading of the executable, without the game's start-up.
t=$(date +%s%3N)
wine "$game/fangorama.exe" --version >"$out/version.txt" 2>&1 || die "fangorama.exe --version failed: $(cat "$out/version.txt")"
note "Wine starts fangorama.exe --version and ends it in $(($(date +%s%3N) - t)) ms"

# An old plain-text record is carried over into the settings file at start.
printf '1234\r\n' >"$game/hiscore.txt"
start_game "$game" fangorama.exe title
hold_key Return 0.3
for _ in 1 2 3 4 5 6; do
    xdotool keydown space
    hold_key Up 0.3
    sleep 1
    xdotool keyup space
done
shot play || die "the game screen is black"
quit_game
cmp -s "$out/title.png" "$out/play.png" && die "Enter did not start a game (the screen did not change)"
[ -f "$game/settings" ] || die "the game wrote no settings file"
saved=$(record "$game/settings") || die "bad settings file"
[ "$saved" -ge 1234 ] || die "the settings file holds $saved, not the record 1234"
for report in resources_debug.txt audio_debug.txt; do
    [ -s "$game/$report" ] || die "the game wrote no $report"
done
note "game: title, play and quit passed; record $saved kept in the settings file"

# The bug-report command of README.txt, typed in the game's folder: the replay is written there
# and the runner plays it back.
command="fangorama.exe --record bug.replay"
grep -qF "    $command" "$game/README.txt" || die "README.txt no longer gives the command '$command'"
# shellcheck disable=SC2086  # the command's words
start_game "$game" fangorama.exe bug-report ${command#fangorama.exe }
hold_key Return 0.3
hold_key Up 0.3
sleep 1
quit_game
[ -s "$game/bug.replay" ] || die "'$command' wrote no bug.replay: $(cat "$out/bug-report.log")"
compgen -G "$game/.bug.replay-*" >/dev/null && die "'$command' left its temporary file behind"
(cd "$game" && wine fangorama-sim.exe --replay bug.replay) >"$out/bug-replay.json" 2>"$out/bug-replay.log" ||
    die "fangorama-sim.exe --replay bug.replay failed: $(cat "$out/bug-replay.log")"
note "README.txt's '$command': $(stat -c %s "$game/bug.replay") bytes, played back: $(tr -d '\r' <"$out/bug-replay.json" | cut -c1-100)..."
rm -f "$game/bug.replay"

# A failure that ends the game is shown in a message box titled "Fangorama", and still written
# on stderr. failure_box NAME STATUS TEXT COMMAND...: COMMAND, run in the game's folder, shows
# the box (build-windows/test/NAME.png), writes TEXT on stderr and ends with STATUS once Enter
# closes the box.
failure_box() {
    local name=$1 status=$2 text=$3 box="" deadline=$((SECONDS + 60)) got=0
    shift 3
    (cd "$game" && exec "$@") >"$out/$name.log" 2>&1 &
    GAME_PID=$!
    until [ -n "$box" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || die "$name: the game ended with no message box: $(cat "$out/$name.log")"
        [ $SECONDS -lt $deadline ] || die "$name: no window titled 'Fangorama' within 60 s"
        sleep 0.2
        box=$(xdotool search --name '^Fangorama$' 2>/dev/null | head -n1 || true)
    done
    sleep 1
    screenshot "$out/$name.png" root || true
    xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
    wait_for_exit "$GAME_PID" 10 || got=$?
    [ "$got" -ne 124 ] || die "$name: the game did not end within 10 s of Enter on its message box"
    GAME_PID=""
    [ "$got" -eq "$status" ] || die "$name: exit status $got, not $status: $(cat "$out/$name.log")"
    grep -qF "$text" "$out/$name.log" || die "$name: stderr says not '$text': $(cat "$out/$name.log")"
    note "$name: message box 'Fangorama' shown (build-windows/test/$name.png), status $got, stderr: $(tr -d '\r' <"$out/$name.log" | grep -F "$text")"
}
failure_box failure-argument 2 "fangorama: unknown option '--bogus' (try --help)" wine fangorama.exe --bogus
failure_box failure-video 1 "fangorama: cannot open a display" env SDL_VIDEODRIVER=nothing wine fangorama.exe

# ---- 1b. the installer ----------------------------------------------------------------------
unix_path() { # C:\x\y -> the same file under the prefix
    local p=${1//\\//}
    echo "$WINEPREFIX/drive_c/${p#[Cc]:/}"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fangorama'
reg_value() { # reg_value NAME: the value in the game's uninstall entry, empty when missing
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 \{1,\}REG_[A-Z_]* \{1,\}//p"
}
install_game() {
    timeout 120 wine "$setup" /S >"$out/setup.log" 2>&1 || die "the silent install failed: $(cat "$out/setup.log")"
}
install_game
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
appdata=$profile/AppData/Roaming/Fangorama
lnk="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Fangorama.lnk"
[ -f "$lnk" ] || die "no Start menu shortcut (Programs/Fangorama.lnk): $(find "$profile" -name '*.lnk')"
python3 scripts/windows/readback.py shortcut "$lnk" >"$out/shortcut.txt" || die "unreadable shortcut"
target=$(sed -n 's/^Target=//p' "$out/shortcut.txt")
installed=$(dirname "$(unix_path "$target")")
[ "$installed" = "$profile/AppData/Local/Programs/Fangorama" ] ||
    die "the shortcut starts '$target', not fangorama.exe in %LOCALAPPDATA%\\Programs\\Fangorama"
grep -qi '^Icon=.*fangorama\.exe$' "$out/shortcut.txt" || die "the shortcut has not the game's icon: $(cat "$out/shortcut.txt")"
grep -q '^Name=Side-scrolling action game' "$out/shortcut.txt" || die "the shortcut has no description: $(cat "$out/shortcut.txt")"
for f in fangorama.exe README.txt installed.txt Uninstall.exe licenses/libsdl2-LICENSE.txt licenses/versions.txt; do
    [ -f "$installed/$f" ] || die "$f was not installed: $(ls -R "$installed")"
done
: >"$out/registry.txt"
for name in DisplayName DisplayVersion Publisher DisplayIcon InstallLocation UninstallString QuietUninstallString EstimatedSize; do
    value=$(reg_value "$name")
    [ -n "$value" ] || die "the uninstall entry has no $name: $(wine reg query "$uninstall_key" 2>&1 | tr -d '\r')"
    echo "$name = $value" >>"$out/registry.txt"
done
[ "$(reg_value DisplayVersion)" = "$version" ] || die "the uninstall entry says version $(reg_value DisplayVersion)"
note "installer: $(du -k "$setup" | cut -f1) KiB; files, shortcut and uninstall entry in place:"
sed 's/^/  /' "$out/registry.txt"

# The installed game keeps its files in %APPDATA%\Fangorama, where a record is waiting.
mkdir -p "$appdata"
write_record "$appdata/settings" 4321
start_game "$(unix_path "$(sed -n 's/^WorkingDir=//p' "$out/shortcut.txt")")" "$target" installed-title
quit_game
[ "$(record "$appdata/settings")" = 4321 ] || die "the installed game did not keep the record 4321 in %APPDATA%\\Fangorama"
[ -s "$appdata/resources_debug.txt" ] || die "the installed game wrote no reports into %APPDATA%\\Fangorama"
leftovers=$(find "$installed" -maxdepth 1 \( -name settings -o -name hiscore.txt -o -name '*_debug.txt' \) -printf '%f ')
[ -z "$leftovers" ] || die "the installed game wrote $leftovers into its program folder"

# The silent uninstall (the entry's own command) removes the program, the shortcut and the entry.
uninstall=$(reg_value QuietUninstallString) # "C:\...\Uninstall.exe" /S
uninstaller=${uninstall#\"}
uninstaller=${uninstaller%%\"*}
# shellcheck disable=SC2086  # the arguments are words
timeout 60 wine "$uninstaller" ${uninstall##*\"} >"$out/uninstall.log" 2>&1 || die "the silent uninstall failed: $(cat "$out/uninstall.log")"
timeout 60 wineserver -w || die "the uninstaller did not end within 60 s" # it goes on in a copy of itself
[ -e "$installed" ] && die "the uninstall left the program folder: $(ls -R "$installed")"
[ -e "$lnk" ] && die "the uninstall left the Start menu shortcut"
wine reg query "$uninstall_key" >/dev/null 2>&1 && die "the uninstall left the entry in Apps & features"
[ "$(record "$appdata/settings")" = 4321 ] || die "the uninstall did not leave the record in %APPDATA%\\Fangorama"
temp=$(unix_path "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
[ -d "$temp" ] || die "no %TEMP% folder at $temp"
nsu=$(find "$temp" -maxdepth 1 -name '~nsu*' -printf '%f ')
[ -z "$nsu" ] || die "the uninstaller left its copy in %TEMP%: $nsu"
note "uninstaller: program, shortcut and entry removed, nothing left in %TEMP%, the record 4321 left in %APPDATA%\\Fangorama"

# Reinstalled, on a display scaled to 150 %: the game finds the record and its window fits.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    die "cannot set the display scaling"
install_game
rm -f "$appdata/resources_debug.txt"
start_game "$installed" fangorama.exe installed-title-150
eval "$(xdotool getwindowgeometry --shell "$window")"
note "window at 150 %: ${WIDTH}x${HEIGHT} on the 1600x900 screen"
{ [ "$WIDTH" -le 1600 ] && [ "$HEIGHT" -le 900 ]; } || die "at 150 % the window (${WIDTH}x${HEIGHT}) does not fit the screen"
quit_game
[ -s "$appdata/resources_debug.txt" ] || die "the reinstalled game did not use %APPDATA%\\Fangorama"
[ "$(record "$appdata/settings")" = 4321 ] || die "the reinstalled game lost the record 4321"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
timeout 60 wine "$installed/Uninstall.exe" /S >/dev/null 2>&1
timeout 60 wineserver -w
rm -rf "$appdata"
note "reinstall: the record found in %APPDATA%\\Fangorama"

# ---- 2. a record replaced in place by the headless runner ----------------------------------
winpath() { echo "Z:$1"; }
mkdir -p "$work/appdir"
write_record "$work/appdir/settings" 0
echo left >"$work/appdir/.settings-Ab12Cd" # the temporary file of a copy killed mid-save
wine "$game/fangorama-sim.exe" --seed 22 --autoplay --frames 7200 --no-draw --appdir "$(winpath "$work/appdir")" \
    >"$out/record.json" 2>"$out/record.log" || die "fangorama-sim.exe failed: $(cat "$out/record.log")"
best=$(tr -d '\r' <"$out/record.json" | sed -n 's/.*"hiScore":\([0-9]*\).*/\1/p')
saved=$(record "$work/appdir/settings") || die "bad settings file after the runner"
{ [ -n "$best" ] && [ "$best" -gt 0 ]; } || die "the automated player scored nothing: $(cat "$out/record.json")"
[ "$saved" = "$best" ] || die "the settings file holds $saved, the run's record is $best"
compgen -G "$work/appdir/.settings-*" >/dev/null && die "a temporary record file was left behind"
note "runner: record $best replaced the old settings file"

# A settings "file" that cannot be read (a folder) is left alone, and the runner, a tool, keeps
# no record anywhere else: the player's %APPDATA%\Fangorama is never touched.
player_record() {
    { find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Fangorama/settings' -exec cat {} + 2>/dev/null || true; } | md5sum
}
mkdir -p "$work/odd/settings"
before=$(player_record)
wine "$game/fangorama-sim.exe" --seed 22 --autoplay --frames 3600 --no-draw --appdir "$(winpath "$work/odd")" \
    >"$out/odd.json" 2>"$out/odd.log" || die "fangorama-sim.exe failed on an unreadable settings file: $(cat "$out/odd.log")"
[ "$(player_record)" = "$before" ] || die "the runner wrote the player's record in %APPDATA%\\Fangorama: $(cat "$out/odd.log")"
[ -d "$work/odd/settings" ] || die "the unreadable settings folder was not left alone"
grep -q 'no new record can be kept' "$out/odd.log" || die "no word that no record is kept: $(cat "$out/odd.log")"
note "unreadable settings left alone, %APPDATA%\\Fangorama untouched: $(tr -d '\r' <"$out/odd.log" | head -n1)"

# Two copies saving in one folder at once: the folder lock keeps them apart and the higher
# record stays.
rm -f "$work/appdir/settings"
pids=()
for seed in 44 55; do
    wine "$game/fangorama-sim.exe" --seed $seed --autoplay --frames 7200 --no-draw --appdir "$(winpath "$work/appdir")" \
        >"$out/both-$seed.json" 2>"$out/both-$seed.log" &
    pids+=($!)
done
{ wait "${pids[0]}" && wait "${pids[1]}"; } || die "fangorama-sim.exe failed beside another copy: $(cat "$out"/both-*.log)"
grep -q 'cannot save' "$out"/both-*.log && die "a copy could not save: $(cat "$out"/both-*.log)"
best=$(cat "$out/both-44.json" "$out/both-55.json" | tr -d '\r' | sed -n 's/.*"hiScore":\([0-9]*\).*/\1/p' | sort -n | tail -n1)
saved=$(record "$work/appdir/settings") || die "bad settings file after two copies"
[ "$saved" = "$best" ] || die "two copies: the settings file holds $saved, the higher record is $best"
compgen -G "$work/appdir/.settings-*" >/dev/null && die "two copies left a temporary record file behind"
note "two copies at once: the higher record $best kept"

# ---- 2b. --record under every form of a Windows path -----------------------------------------
# Started in a folder whose name has spaces and letters beyond ASCII; each form of the path is
# recorded, left with no temporary file, and played back to the same run values.
forms_dir="$work/Spiel Ordner ÄÖü ñ"
mkdir -p "$forms_dir"
slashes=$(winpath "$forms_dir") # Z:/tmp/.../Spiel Ordner ÄÖü ñ
backslashes=${slashes//\//\\}   # Z:\tmp\...\Spiel Ordner ÄÖü ñ
forms=(
    "bare name|form1.replay"
    "dot and backslash|.\\form2.replay"
    "drive and backslashes|$backslashes\\form3.replay"
    "drive and slashes|$slashes/form4.replay"
    "slashes, then a backslash|$slashes\\form5.replay"
    "backslashes, then a slash|$backslashes/form6.replay"
    "the \\\\?\\ prefix|\\\\?\\$backslashes\\form7.replay"
    "drive and no separator|Z:form8.replay"
)
i=0
for form in "${forms[@]}"; do
    i=$((i + 1))
    what=${form%%|*} path=${form#*|}
    # The words of the command line in UTF-8, as a Windows console would pass them on.
    (cd "$forms_dir" && LC_ALL=C.UTF-8 wine "$game/fangorama-sim.exe" --seed 7 --autoplay --frames 600 --no-draw \
        --record "$path") >"$out/form$i.raw" 2>"$out/form$i.log" ||
        die "--record '$path' ($what) failed: $(cat "$out/form$i.log")"
    [ -s "$forms_dir/form$i.replay" ] || die "--record '$path' ($what) wrote no $forms_dir/form$i.replay: $(ls -a "$forms_dir")"
    (cd "$forms_dir" && LC_ALL=C.UTF-8 wine "$game/fangorama-sim.exe" --replay "$path") >"$out/form$i-replay.raw" \
        2>"$out/form$i-replay.log" || die "--replay '$path' ($what) failed: $(cat "$out/form$i-replay.log")"
    cmp -s "$out/form$i.raw" "$out/form$i-replay.raw" || die "--replay '$path' ($what) gave other run values"
done
leftovers=$(find "$forms_dir" -name '.*' -printf '%f ')
[ -z "$leftovers" ] || die "--record left temporary files: $leftovers"
note "--record and --replay under ${#forms[@]} forms of a path: $(printf '%s; ' "${forms[@]%%|*}")"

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
        >"$out/linux-$seed.json" 2>"$out/linux-$seed.log" || die "Linux runner failed: $(cat "$out/linux-$seed.log")"
    linux_s=$((linux_s + SECONDS - t))
    t=$SECONDS
    args=()
    for f in $snaps; do args+=(--snapshot "$f:$(winpath "$work/windows-$seed-$f.png")"); done
    wine "$game/fangorama-sim.exe" --replay "$(winpath "$rec")" "${args[@]}" >"$out/windows-$seed.raw" \
        2>"$out/windows-$seed.log" || die "fangorama-sim.exe --replay failed: $(cat "$out/windows-$seed.log")"
    wine_s=$((wine_s + SECONDS - t))
    tr -d '\r' <"$out/windows-$seed.raw" >"$out/windows-$seed.json"
    cmp -s "$out/linux-$seed.json" "$out/windows-$seed.json" ||
        die "seed $seed: the run values differ:
  Linux:   $(cat "$out/linux-$seed.json")
  Windows: $(cat "$out/windows-$seed.json")"
    for f in $snaps; do
        cmp -s "$work/linux-$seed-$f.png" "$work/windows-$seed-$f.png" || {
            cp "$work/linux-$seed-$f.png" "$work/windows-$seed-$f.png" "$out/"
            die "seed $seed: the snapshots of frame $f differ (both kept in build-windows/test/)"
        }
    done
    note "seed $seed: $frames frames, the same run values and $(wc -w <<<"$snaps") identical snapshots: $(cut -c1-120 "$out/linux-$seed.json")..."
done
note "replays: Linux ${linux_s} s, Wine ${wine_s} s in all"
note "PASS"
