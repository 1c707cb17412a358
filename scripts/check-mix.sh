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
