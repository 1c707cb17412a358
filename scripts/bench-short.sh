#!/usr/bin/env bash
# A short run of the two speed benchmarks, as CI runs it: the build they measure, each frame's
# cost as a ratio to the empty frame, and how many times real time a replay plays, drawn and not.
# A report, never a test: a loaded machine changes the figures, not the exit status.
#   bash scripts/bench-short.sh [BUILD]      (BUILD defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for b in bench_frame_cost bench_replay_speed; do
    if [ ! -x "$build/bench/$b" ]; then
        echo "bench-short: $build/bench/$b is missing: build with -DFANGORAMA_BENCH=ON first" >&2
        exit 2
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/bench/bench_frame_cost" --benchmark_repetitions=3 --benchmark_min_time=0.1 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/frame.json" 2>/dev/null
"$build/bench/bench_replay_speed" --benchmark_format=json >"$work/replay.json" 2>/dev/null
python3 - "$work/frame.json" "$work/replay.json" <<'PY'
import json, sys
frame = json.load(open(sys.argv[1]))
replay = json.load(open(sys.argv[2]))
print("bench: build " + frame["context"].get("build", "(not reported)"))
least = {b["run_name"].split("/")[0]: b["cpu_time"] for b in frame["benchmarks"] if b.get("aggregate_name") == "min"}
empty = least.get("BM_Empty")
for name, cpu in least.items():
    ratio = f"{cpu / empty:7.1f}x the empty frame" if empty else ""
    print(f"bench: {name[3:]:<10} {cpu / 1000:8.3f} ms CPU (least of 3)  {ratio}")
for b in replay["benchmarks"]:
    print(f"bench: {b['name'].split('/')[0][3:]:<14} {b.get('x_realtime', 0):8.1f}x real time")
PY
