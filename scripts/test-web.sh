#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and plays it in headless Chromium
# (scripts/web_test.py): the title against the native runner's frame, a few seconds of play, the
# high score kept across a reload, no error in the browser console. Screenshots, the console
# and the measurements (download sizes, load time, frame rate) go to build-web/test/. Then replays
# recorded by the Linux runner are played by the browser build's runner under Node and compared
# byte for byte (FANGORAMA_REPLAY_FRAMES, default 21600 = 6 minutes; FANGORAMA_REPLAY_SEEDS).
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
for f in dist/web/index.html dist/web/fangorama.*.js dist/web/fangorama.*.wasm; do
    printf 'web size: %-26s raw %9d  gzip %9d  brotli %9d\n' "${f#dist/web/}" "$(stat -c %s "$f")" \
        "$(gzip -9 -c "$f" | wc -c)" "$(brotli -c -q 11 "$f" | wc -c)"
done | tee "$out/sizes.txt"
# The wasm's share that is the title's files, by kind; the rest of it is code and its tables.
mapfile -t title <build-web/title_files.txt
for kind in png ttf ogg; do
    files=() && for f in "${title[@]}"; do [ "${f##*.}" = "$kind" ] && files+=("$f"); done
    printf 'web size: title %-20s raw %9d  brotli %9d  in the wasm: %d files\n' "*.$kind" \
        "$(cat "${files[@]}" | wc -c)" "$(cat "${files[@]}" | brotli -c -q 11 | wc -c)" "${#files[@]}"
done | tee -a "$out/sizes.txt"

# Debian's own python3, the one its python3-* packages install into.
/usr/bin/python3 scripts/web_test.py --dist dist/web --sim "$sim" --out "$out"

# The same game bit for bit: replays recorded by the Linux runner, played by the browser build's
# runner under Node, give the same run values and the same snapshot PNGs.
frames=${FANGORAMA_REPLAY_FRAMES:-21600}
native_s=0 node_s=0
for seed in ${FANGORAMA_REPLAY_SEEDS:-11 22 33}; do
    snaps="$((frames / 3)) $((frames * 2 / 3)) $((frames - 60))"
    rec=$out/replay-$seed.replay
    args=() && for f in $snaps; do args+=(--snapshot "$f:$out/linux-$seed-$f.png"); done
    t=$SECONDS
    "$sim" --seed "$seed" --autoplay --noise 30 --frames "$frames" --no-draw --record "$rec" "${args[@]}" \
        >"$out/linux-$seed.json"
    native_s=$((native_s + SECONDS - t))
    args=() && for f in $snaps; do args+=(--snapshot "$f:$out/node-$seed-$f.png"); done
    t=$SECONDS
    node build-web/fangorama-sim.js --replay "$rec" "${args[@]}" >"$out/node-$seed.json"
    node_s=$((node_s + SECONDS - t))
    if ! cmp -s "$out/linux-$seed.json" "$out/node-$seed.json"; then
        echo "web test FAILED: seed $seed: the run values differ under Node:" >&2
        diff "$out/linux-$seed.json" "$out/node-$seed.json" >&2
        exit 1
    fi
    for f in $snaps; do
        cmp -s "$out/linux-$seed-$f.png" "$out/node-$seed-$f.png" || {
            echo "web test FAILED: seed $seed: the snapshots of frame $f differ under Node ($out)" >&2
            exit 1
        }
    done
    echo "web replay: seed $seed, $frames frames: the same run values and 3 identical snapshots under Node"
done
echo "web replay: Linux ${native_s} s, Node ${node_s} s in all"
