#!/usr/bin/env bash
# The link-level layer check on the build as it is (it must pass), and on copies of its layer
# libraries with one object added to run that calls up into render and asks the system for the
# environment and a thread (each must be named).
#   tests/layers/symbols_test.sh SOURCE_DIR BUILD_DIR CXX
set -euo pipefail
source_dir=$1 build=$2 cxx=$3
check=$source_dir/scripts/check-symbols.sh
bash "$check" "$build"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$build"/libfangorama_*.a "$scratch/"
cat >"$scratch/up.cpp" <<'CODE'
#include <cstdlib>
#include <thread>
void drawFrame();
int callsUp() {
    drawFrame();
    std::thread worker([] {});
    worker.join();
    return std::getenv("HOME") != nullptr;
}
CODE
"$cxx" -std=c++20 -c "$scratch/up.cpp" -o "$scratch/up.o"
ar r "$scratch/libfangorama_run.a" "$scratch/up.o" 2>/dev/null
if bash "$check" "$scratch" >"$scratch/out"; then
    echo "the check passed a run layer that calls up into render"
    exit 1
fi
for expected in "run uses render's drawFrame()" "run calls getenv from the system" "run calls std::thread::join() from the system"; do
    grep -qF "$expected" "$scratch/out" || {
        echo "missing: $expected"
        cat "$scratch/out"
        exit 1
    }
done
