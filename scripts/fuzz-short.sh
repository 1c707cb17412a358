#!/usr/bin/env bash
# A short run of every fuzz target, as CI runs it: builds them with clang in BUILD (default
# build-fuzz), then runs each for SECONDS (default 15) on a fresh corpus, so that they keep
# building and finding nothing. A crash, a sanitizer report or a target that fails to build
# fails the script.
#   bash scripts/fuzz-short.sh [BUILD [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-15}
targets=(settings hiscore_txt options replay replay_stream)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DFANGORAMA_FUZZ=ON \
    -DFANGORAMA_TESTS=OFF -DFANGORAMA_BENCH=OFF -DFANGORAMA_SERVER=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
    mkdir -p "$work/$t"
    # The fuzzer changes no folder of its own: the corpus is found where it was named.
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/" "$work/$t" 2>"$work/$t.log" || {
        tail -n 40 "$work/$t.log" >&2
        echo "fuzz-short: fuzz_$t failed" >&2
        exit 1
    }
    echo "fuzz-short: fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
done
