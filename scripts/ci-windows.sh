#!/usr/bin/env bash
# CI's Windows steps, after the Linux ones (which leave build/fangorama-sim for the replay
# comparison): build the Windows zip (libraries from the cache when it has them) and test it
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
FANGORAMA_WERROR=ON bash scripts/build-windows.sh
built=$SECONDS
bash scripts/test-windows.sh build/fangorama-sim
echo "ci-windows: build $((built - start)) s, Wine tests $((SECONDS - built)) s"
