#!/usr/bin/env bash
# CI: no moment of play clips. Mixes the sounds of data/ as the game plays them (random moments of
# two and three events over the music and hums, a modelled session, and ten minutes of the game
# itself played by the headless runner's automated player, every sound it started) through the
# whole output chain, the game's own master limiter included, and fails if any sample is cut or
# the wave between the samples passes -1 dBTP. On the game's own run it also fails when an
# important event stands less than 3 LU out of the mix, a death rises less than 6 LU over the
# 2 s before it, or the title and play are more than 2 LU apart; and on a run left standing in
# its first level past the end of its track (the player lost a life and nobody presses on), and
# in each track's own end-to-start join, when the music falls silent for more than 5 ms.
# Then the player's volumes: the same run at each step 0 to 10 (see volume_steps.py).
# The limiter and the runner come from the build: FANGORAMA_BUILD (default build/) must hold a
# configured build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --assets
build=${FANGORAMA_BUILD:-build}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    echo "check-mix: no build in $build: configure one first (see README.md), or set FANGORAMA_BUILD" >&2
    exit 2
fi
cmake --build "$build" --target fangorama-mixlimit fangorama-sim >/dev/null
log=$(mktemp)
idle=$(mktemp)
trap 'rm -f "$log" "$idle"' EXIT
"$build/fangorama-sim" --seed 7 --frames 36000 --autoplay --noise 120 --skip-title --no-draw --sound-log "$log" >/dev/null
"$build/fangorama-sim" --seed 7 --frames 8000 --skip-title --no-draw --sound-log "$idle" >/dev/null
/usr/bin/python3 tools/assetgen/audio/mix_check.py --limiter "$build/fangorama-mixlimit" --session "$log" \
    --loop-session "$idle"
# The player's volumes: a minute of the same run at each step 0 to 10 of both volumes (the options
# file), against the run with no options file: 10 plays exactly as it, 0 is silent, each step
# louder than the one below, nothing cut (tools/assetgen/audio/volume_steps.py).
steps=$(mktemp -d)
trap 'rm -f "$log" "$idle"; rm -rf "$steps"' EXIT
run=(--seed 7 --frames 3600 --autoplay --noise 120 --skip-title --no-draw)
mkdir "$steps/none"
"$build/fangorama-sim" --appdir "$steps/none" "${run[@]}" --sound-log "$steps/none.log" >/dev/null
logs=()
for step in 0 1 2 3 4 5 6 7 8 9 10; do
    mkdir "$steps/$step"
    printf 'fullscreen=0\nmute=0\nmusic=%d\neffects=%d\n' "$step" "$step" >"$steps/$step/options"
    "$build/fangorama-sim" --appdir "$steps/$step" "${run[@]}" --sound-log "$steps/$step.log" >/dev/null
    logs+=("$steps/$step.log")
done
/usr/bin/python3 tools/assetgen/audio/volume_steps.py --limiter "$build/fangorama-mixlimit" \
    --default "$steps/none.log" "${logs[@]}"
