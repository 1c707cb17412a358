#!/usr/bin/env bash
# Proves the project from scratch, on minimal Debian 12 roots made with mmdebstrap (essential
# packages and apt only, from the archive this machine's apt is configured with):
#  1. In one root, on a fresh clone of HEAD: the README's test command, read from README.md
#     and run as it is written there; then its play command, with the game on a private X
#     server until its title is on screen (readme-title.png), quit with Escape. The game's .deb
#     is then made there with CPack (or taken from --deb FILE).
#  2. In a copy of the pristine root that never saw a -dev package, `apt-get install` of the .deb
#     (as a player would: with the packages it recommends) must bring every library the game
#     needs. An ordinary user starts /usr/games/fangorama:
#     the title must match the headless runner's frame of the same seed (package-title.png),
#     a short game played with keys leaves its record in ~/.local/share/fangorama, Escape
#     quits with status 0, and `apt-get remove fangorama` leaves the record alone.
#   scripts/clean-root.sh [--deb FILE [--package-only]] [--out DIR]
# (as root; default DIR build-clean-root). --package-only skips the first root and takes the
# runner's title frames from build/fangorama-sim.
# The X server runs here and its socket is shared with the roots, so the package root holds
# nothing but the game and what its package pulls in. Every mount and process in the roots is
# ended on every way out. The time of each step goes to DIR/times.txt.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
repo=$(cd "$SCRIPTS_DIR/.." && pwd)

deb="" out=$repo/build-clean-root package_only=""
while [ $# -gt 0 ]; do
    case $1 in
        --deb)
            deb=$(realpath "$2")
            shift 2
            ;;
        --out)
            out=$(realpath -m "$2")
            shift 2
            ;;
        --package-only)
            package_only=1
            shift
            ;;
        *)
            echo "usage: $0 [--deb FILE [--package-only]] [--out DIR]" >&2
            exit 2
            ;;
    esac
done
[ "$(id -u)" -eq 0 ] || die "run as root (it makes roots, mounts and chroots)"
[ -z "$deb" ] || [ -f "$deb" ] || die "no such package: $deb"
[ -z "$package_only" ] || [ -n "$deb" ] || die "--package-only needs --deb FILE"
[ -z "$package_only" ] || [ -x "$repo/build/fangorama-sim" ] || die "--package-only needs build/fangorama-sim"

readme_root=$out/readme-root
package_root=$out/package-root
player_uid=1000

# ---- cleaning up on every way out ----------------------------------------------------------
# Processes whose root lies under DIR, then every mount under DIR, deepest first.
end_processes_in() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$pid" != $$ ] || continue
        case $(readlink "$link" 2>/dev/null) in
            "$1"/*) kill -KILL "$pid" 2>/dev/null || true ;;
        esac
    done
}
unmount_under() {
    local target
    findmnt -rn -o TARGET | { grep -F "$1/" || true; } | sort -r | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done
}
cleanup() {
    local status=$?
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
    end_processes_in "$out"
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    unmount_under "$out"
    if findmnt -rn -o TARGET | grep -qF "$out/"; then
        echo "$SCRIPT: could not unmount everything under $out" >&2
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# A run killed before it could clean up leaves mounts: end them before anything is removed,
# and never cross into another file system while removing.
end_processes_in "$out"
unmount_under "$out"
if [ -d "$out" ]; then
    rm -rf --one-file-system "$readme_root" "$package_root" "$out/pristine.tar"
fi
mkdir -p "$out"
: >"$out/times.txt"
timed() { # timed LABEL SECONDS: one line of times.txt, also shown
    printf '%-34s %5d s\n' "$1" "$2" | tee -a "$out/times.txt"
}

need_packages mmdebstrap xvfb xdotool x11-apps python3-pil

# ---- the README's commands -----------------------------------------------------------------
# The indented command under the heading "## NAME" of README.md.
readme_command() {
    awk -v head="## $1" '
    $0 == head { inside = 1; next }
    inside && /^## / { exit }
    inside && /^    [^ ]/ { sub(/^    /, ""); print; exit }' "$repo/README.md"
}
test_command=$(readme_command Test)
play_command=$(readme_command Play)
[ -n "$test_command" ] || die "no command under '## Test' in README.md"
[ -n "$play_command" ] || die "no command under '## Play' in README.md"
note "README test command: $test_command"
note "README play command: $play_command"

# ---- the pristine root ---------------------------------------------------------------------
# The machine's own apt sources (one-line or deb822, wherever they are) become the root's.
mirrors=() list="" parts=""
eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
for f in "$list" "${parts%/}"/*.list "${parts%/}"/*.sources; do
    [ -f "$f" ] && grep -qiE '^[[:space:]]*(deb[[:space:]]|types:(.*[[:space:]])?deb([[:space:]]|$))' "$f" && mirrors+=("$f")
done
[ ${#mirrors[@]} -gt 0 ] || die "this machine's apt has no deb sources"
t=$SECONDS
mmdebstrap --quiet --variant=apt --format=tar bookworm "$out/pristine.tar" "${mirrors[@]}" ||
    die "mmdebstrap failed"
timed "root made (mmdebstrap)" $((SECONDS - t))

# make_root DIR: the pristine root unpacked, /proc, /sys, /dev bound, the X socket shared.
make_root() {
    mkdir -p "$1"
    tar -C "$1" -xf "$out/pristine.tar"
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    local d
    for d in proc sys dev dev/pts dev/shm tmp/.X11-unix; do
        mkdir -p "$1/$d" "/$d"
        mount --bind "/$d" "$1/$d"
        mount --make-private "$1/$d" # nothing mounted or unmounted here reaches the machine's own
    done
}

# in_root DIR [--user] COMMAND...: COMMAND in the root with a clean environment.
in_root() {
    local root=$1 spec=() home=/root
    shift
    if [ "$1" = --user ]; then
        spec=("--userspec=$player_uid:$player_uid")
        home=/home/player
        shift
    fi
    chroot "${spec[@]}" "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME="$home" LANG=C.UTF-8 TERM=dumb ${DISPLAY:+DISPLAY=$DISPLAY} "$@"
}

start_xvfb "$out/xvfb.log"
note "X server on $DISPLAY"

# ---- 1. the README on a fresh clone ------------------------------------------------------------
# The runner's title frames of one seed: the blinking prompt shown (pass 6) and hidden (30).
seed=20240
title_frames=(--seed "$seed" --frames 32 --no-quit --snapshot 6:native-title-on.png --snapshot 30:native-title-off.png)
if [ -n "$package_only" ]; then
    "$repo/build/fangorama-sim" "${title_frames[@]/:/:$out/}" >/dev/null || die "the runner could not draw the title"
else
    make_root "$readme_root"
    head=$(git -C "$repo" rev-parse HEAD)
    git clone -q --no-checkout "$repo" "$readme_root/src/fangorama"
    git -C "$readme_root/src/fangorama" checkout -q --detach "$head"
    note "fresh clone of $(git -C "$repo" rev-parse --short HEAD) in /src/fangorama"

    # The command runs traced, each of its steps stamped with the clock, for the time split.
    t=$SECONDS
    in_root "$readme_root" bash -c 'cd /src/fangorama && PS4="+ \${EPOCHREALTIME} " && set -x && eval "$1"' \
        test "$test_command" >"$out/readme-test.log" 2>"$out/readme-test.trace" ||
        {
            tail -n 40 "$out/readme-test.log" "$out/readme-test.trace" >&2
            die "the README's test command failed"
        }
    total=$((SECONDS - t))
    tail -n 3 "$out/readme-test.log"
    # One line per traced step of the eval (traced one level down: "++"): its start time and its
    # words; each ends when the next starts.
    grep '^++ [0-9]' "$out/readme-test.trace" | awk -v end="$(date +%s.%N)" '
    { start[NR] = $2; $1 = ""; $2 = ""; sub(/^  /, ""); what[NR] = $0 }
    END { for (i = 1; i <= NR; i++) printf "%s\t%d\n", what[i], (i < NR ? start[i + 1] : end) - start[i] }' |
        while IFS=$'\t' read -r what secs; do
            case $what in
                *install-deps*) label="packages installed (install-deps)" ;;
                cmake\ -S*) label="configured (cmake)" ;;
                cmake\ --build*) label="build (2 cores, no ccache)" ;;
                ctest*) label="tests (ctest)" ;;
                *) label=$what ;;
            esac
            timed "$label" "$secs"
        done
    timed "README test command, in all" $total

    # The play command, as written: its build steps find nothing to do, then the game starts.
    t=$SECONDS
    in_root "$readme_root" bash -c 'cd /src/fangorama && eval "$1"' play "$play_command" >"$out/readme-play.log" 2>&1 &
    GAME_PID=$!
    wait_for_window "$GAME_PID" 120 || die "no game window from the play command: $(tail -n 20 "$out/readme-play.log")"
    deadline=$((SECONDS + 20))
    until screenshot "$out/readme-title.png"; do
        [ $SECONDS -lt $deadline ] || die "the title stayed black"
        sleep 0.5
    done
    note "README play command: title on screen after $((SECONDS - t)) s ($out/readme-title.png)"
    hold_key Escape 0.5
    status=0
    wait_for_exit "$GAME_PID" 10 || status=$?
    GAME_PID=""
    [ $status -eq 0 ] || die "the game did not quit with 0 on Escape (status $status): $(tail -n 20 "$out/readme-play.log")"
    note "Escape quit the game with status 0"

    # The runner's title frames (the blinking prompt shown and hidden) for the package's title.
    in_root "$readme_root" /src/fangorama/build/fangorama-sim "${title_frames[@]/:/:/tmp/}" >/dev/null ||
        die "the runner could not draw the title"
    cp "$readme_root"/tmp/native-title-{on,off}.png "$out/"

    if [ -z "$deb" ]; then
        t=$SECONDS
        in_root "$readme_root" bash -c 'cd /src/fangorama/build && cpack -G DEB' >"$out/cpack.log" 2>&1 || die "cpack failed: $(tail -n 20 "$out/cpack.log")"
        deb=$(ls "$readme_root"/src/fangorama/build/fangorama_*_amd64.deb)
        cp "$deb" "$out/"
        deb=$out/$(basename "$deb")
        timed "package made (cpack)" $((SECONDS - t))
    fi
    # The first root is done with: its mounts go before the second root is made.
    end_processes_in "$readme_root"
    unmount_under "$readme_root"
fi

# ---- 2. the package on a root that never saw a -dev package ----------------------------------
make_root "$package_root"
echo "player:x:$player_uid:$player_uid::/home/player:/bin/bash" >>"$package_root/etc/passwd"
echo "player:x:$player_uid:" >>"$package_root/etc/group"
mkdir -p "$package_root/home/player"
chown $player_uid:$player_uid "$package_root/home/player"
cp "$deb" "$package_root/tmp/"
before=$(in_root "$package_root" dpkg-query -W -f='${Package}\n' | LC_ALL=C sort)
t=$SECONDS
in_root "$package_root" bash -c 'export DEBIAN_FRONTEND=noninteractive && apt-get update -qq &&
  apt-get install -y -qq /tmp/'"$(basename "$deb")" >"$out/package-install.log" 2>&1 ||
    die "apt-get install of the package failed: $(tail -n 20 "$out/package-install.log")"
timed "package installed (apt-get)" $((SECONDS - t))
after=$(in_root "$package_root" dpkg-query -W -f='${Package} ${Version}\n' | LC_ALL=C sort)
{
    echo "Depends: $(dpkg-deb --field "$deb" Depends)"
    echo "Recommends: $(dpkg-deb --field "$deb" Recommends)"
    echo "Installed with it:"
    LC_ALL=C join -v1 <(echo "$after") <(echo "$before") | sed 's/^/  /'
} >"$out/package-depends.txt"
note "$(head -n1 "$out/package-depends.txt")"
note "apt installed $(($(wc -l <"$out/package-depends.txt") - 3)) packages with it (package-depends.txt)"
in_root "$package_root" ldd /usr/games/fangorama | grep 'not found' && die "libraries missing after the install"

data=$package_root/home/player/.local/share/fangorama
in_root "$package_root" --user bash -c 'cd && exec /usr/games/fangorama --seed "$1"' \
    game $seed >"$out/package-game.log" 2>&1 &
GAME_PID=$!
wait_for_window "$GAME_PID" 60 || die "the installed game opened no window: $(tail -n 20 "$out/package-game.log")"
sleep 1 # the first frames
screenshot "$out/package-title.png" || die "the installed game's title is black"
# The game's title carries the board's note at the top right, which the runner does not draw.
/usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" compare "$out/package-title.png" --mask 860,48,506,72 \
    "$out/native-title-on.png" "$out/native-title-off.png" | sed "s|$out/||g; s/^/$SCRIPT: title: /" ||
    die "the installed game's title is not the runner's"
# A short game: Enter starts it, pushing right scores a point every few steps, Escape quits
# (the record is saved).
hold_key Return 0.3
hold_key Right 3
screenshot "$out/package-play.png" || die "the game screen is black"
hold_key Escape 0.5
status=0
wait_for_exit "$GAME_PID" 10 || status=$?
GAME_PID=""
[ $status -eq 0 ] || die "the installed game did not quit with 0 on Escape (status $status)"
record=$(/usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" record "$data/settings") ||
    die "no readable record in ~/.local/share/fangorama: $(ls -la "$data" 2>&1)"
[ "$record" -gt 0 ] || die "the short game left the record at $record"
[ "$(stat -c %u "$data/settings")" = $player_uid ] || die "the record file is not the player's"
note "installed game: title, a short game (record $record in ~/.local/share/fangorama), Escape quit with 0"

in_root "$package_root" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq fangorama >/dev/null ||
    die "apt-get remove failed"
[ ! -e "$package_root/usr/games/fangorama" ] || die "the game is still there after apt-get remove"
[ "$(/usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" record "$data/settings")" = "$record" ] ||
    die "apt-get remove touched the player's record"
note "apt-get remove fangorama left the record $record alone"
note "PASS"
