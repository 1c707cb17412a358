#!/usr/bin/env bash
# Checks that the committed data/ is exactly what tools/assetgen makes: the images and the font
# through make_art.py --check, the sounds by building them afresh into a scratch folder and
# comparing bytes. Prints what differs and exits non-zero when anything does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --assets
py=/usr/bin/python3 # Debian's own interpreter: it sees python3-cairo and python3-numpy

status=0
start=$SECONDS
if ! "$py" tools/assetgen/make_art.py --check; then
    echo "check-assets: images or font in data/ differ from tools/assetgen/make_art.py" >&2
    status=1
fi
echo "check-assets: images and font checked in $((SECONDS - start)) s"

start=$SECONDS
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$py" tools/assetgen/audio/make_sounds.py --out "$scratch" >/dev/null
made=0
for file in "$scratch"/*; do
    name=$(basename "$file")
    made=$((made + 1))
    if ! cmp -s "$file" "data/$name"; then
        echo "stale: $name"
        status=1
    fi
done
# A sound in data/ the generator no longer makes is stale too.
for file in data/*.wav data/*.ogg; do
    [ -e "$scratch/$(basename "$file")" ] || {
        echo "not generated: $(basename "$file")"
        status=1
    }
done
echo "check-assets: $made sounds rebuilt and compared in $((SECONDS - start)) s"
[ $status = 0 ] || echo "check-assets: data/ is not what tools/assetgen makes; run the generators and commit" >&2
exit $status
