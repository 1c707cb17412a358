#!/usr/bin/env bash
# CI: no moment of play clips. Mixes the sounds of data/ as the game plays them (random moments of
# two and three events over the music and hums, and a modelled session) through the whole output
# chain, the game's own master limiter included, and fails if any sample is cut.
# The limiter runs from the build: FANGORAMA_BUILD (default build/) must hold a configured build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --assets
build=${FANGORAMA_BUILD:-build}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    echo "check-mix: no build in $build: configure one first (see README.md), or set FANGORAMA_BUILD" >&2
    exit 2
fi
cmake --build "$build" --target fangorama-mixlimit >/dev/null
/usr/bin/python3 tools/assetgen/audio/mix_check.py --limiter "$build/fangorama-mixlimit"
