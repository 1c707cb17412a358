#!/usr/bin/env bash
# Makes the title's demos again: a minute of the planner player from the title for each seed,
# recorded by the headless runner into data/demos/, and the score and level each one gives into
# data/demos/scores.txt (the demos test checks them). Run it when a change to the game's rules
# moves a demo.
#   tools/demos/make-demos.sh build/fangorama-sim
set -euo pipefail
[ $# -eq 1 ] || {
    echo "usage: $0 path/to/fangorama-sim" >&2
    exit 2
}
sim=$1
cd "$(dirname "$0")/../.."
seeds="3 8"
frames=3600
: >data/demos/scores.txt
for seed in $seeds; do
    file=demo$seed.replay
    json=$("$sim" --seed "$seed" --player planner --skip-title --frames "$frames" --no-draw --no-quit \
        --record "data/demos/$file")
    score=$(sed -n 's/.*"score":\([0-9]*\).*/\1/p' <<<"$json")
    level=$(sed -n 's/.*"level":\([0-9]*\).*/\1/p' <<<"$json")
    echo "$file $score $level" >>data/demos/scores.txt
done
cat data/demos/scores.txt
