#!/usr/bin/env bash
# Runs the same headless scenarios with two builds of fangorama-sim and compares everything they
# produce byte for byte: the JSON line, the recorded replays, the snapshots and the replayed runs.
# Use it to show that a change leaves the game's behaviour alone:
#   bash scripts/compare-runs.sh /path/to/old/fangorama-sim build/fangorama-sim
# SEEDS (default "1 2 3 7 11") and FRAMES (default 36000) shorten or widen the autoplay runs.
set -uo pipefail
seeds=${SEEDS:-1 2 3 7 11}
frames=${FRAMES:-36000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild while this runs does not change the program under test.
cp "$1" "$work/old-sim" && cp "$2" "$work/new-sim" || exit 2
old=$work/old-sim
new=$work/new-sim

# run NAME ARGS...: runs both builds in their own folders with an empty app folder each.
run() {
    local name=$1
    shift
    for side in old new; do
        local dir="$work/$side/$name"
        mkdir -p "$dir"
        rm -rf "$work/app" && mkdir "$work/app" # the same empty app folder for both
        local sim=$old
        [ "$side" = new ] && sim=$new
        # File names are given whole ('@' stands for this side's folder): older builds wrote
        # relative ones into the app folder.
        local args=("${@//@/$dir}")
        (
            cd "$dir" && "$sim" --appdir "$work/app" "${args[@]}" >out.json 2>err.txt
            echo "exit $?" >>out.json
        )
    done
}

skip4=(--key 60:press:i --key 62:press:i --key 64:press:i --key 66:press:i)
for seed in $seeds; do
    run "auto$seed" --seed "$seed" --autoplay --noise 30 --frames "$frames" --no-draw --record @/run.replay \
        --snapshot 1200:@/a.png --snapshot 9000:@/b.png
    run "replay$seed" --replay "$work/old/auto$seed/run.replay" --snapshot 1200:@/a.png --snapshot 5000:@/c.png
done
run title --seed 5 --frames 120 --snapshot 0:@/title.png --snapshot 100:@/title2.png
run idle --seed 4 --skip-title --frames 1500 --no-draw --snapshot 300:@/l1.png --snapshot 700:@/l1b.png \
    --snapshot 1000:@/d1.png --snapshot 1400:@/d2.png
# Level skips: four presses of I each end a level; autoplay plays on from levels 3 and 5.
run level3 --seed 9 --skip-title --autoplay "${skip4[@]}" --key 600:press:i --key 602:press:i \
    --key 604:press:i --key 606:press:i --frames 2400 --no-draw --snapshot 1000:@/l3a.png --snapshot 2000:@/l3b.png
run level5 --seed 10 --skip-title --autoplay "${skip4[@]}" --key 600:press:i --key 602:press:i \
    --key 604:press:i --key 606:press:i --key 1100:press:i --key 1102:press:i --key 1104:press:i \
    --key 1106:press:i --key 1600:press:i --key 1602:press:i --key 1604:press:i --key 1606:press:i \
    --frames 4000 --no-draw --snapshot 1800:@/l5a.png --snapshot 2300:@/l5b.png --snapshot 2480:@/l5d.png --snapshot 3900:@/l5c.png
run pattern --seed 12 --autoplay --noise 60 --ms-pattern 16,17,50,2000,3 --frames 8000 --no-draw \
    --snapshot 7000:@/p.png

status=0
for dir in "$work"/old/*/; do
    name=$(basename "$dir")
    for f in "$dir"*; do
        [ -f "$f" ] || continue
        g="$work/new/$name/$(basename "$f")"
        if ! cmp -s "$f" "$g"; then
            echo "DIFFERS: $name/$(basename "$f")"
            status=1
        fi
    done
    [ "$(find "$dir" -mindepth 1 | wc -l)" = "$(find "$work/new/$name" -mindepth 1 | wc -l)" ] || {
        echo "DIFFERS: $name file list"
        status=1
    }
done
n=$(find "$work/old" -type f | wc -l)
[ $status = 0 ] && echo "identical: $n files from $(find "$work/old" -mindepth 1 -maxdepth 1 | wc -l) scenarios"
exit $status
