#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and plays it in headless Chromium
# (scripts/web_test.py): the title against the native runner's frame, a few seconds of play, the
# high score kept across a reload, no error in the browser console. Screenshots, the console
# and the measurements (download sizes, load time, frame rate) go to build-web/test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/deps/debian-source.sh

packages=(chromium python3-websocket python3-pil brotli)
deps_install_packages "${packages[@]}"

bash scripts/build-web.sh

# The native title frame comes from the headless runner of the Linux build.
sim=${FANGORAMA_SIM:-build/fangorama-sim}
if [ ! -x "$sim" ]; then
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target fangorama-sim
fi

out=build-web/test
rm -rf "$out"
mkdir -p "$out"
# What a visitor downloads, raw and as a server would compress it.
for f in dist/web/index.html dist/web/fangorama.js dist/web/fangorama.wasm; do
    printf 'web size: %-26s raw %9d  gzip %9d  brotli %9d\n' "${f#dist/web/}" "$(stat -c %s "$f")" \
        "$(gzip -9 -c "$f" | wc -c)" "$(brotli -c -q 11 "$f" | wc -c)"
done | tee "$out/sizes.txt"

# Debian's own python3, the one its python3-* packages install into.
/usr/bin/python3 scripts/web_test.py --dist dist/web --sim "$sim" --out "$out"
