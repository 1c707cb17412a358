#!/usr/bin/env bash
# CI: the sound mix keeps its headroom. Mixes the worst moment of play from data/ (music, both
# hums, a death and a saucer shot) as SDL_mixer does and fails if the sum reaches full scale.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --assets
/usr/bin/python3 tools/assetgen/audio/mix_check.py
