#!/usr/bin/env bash
# Releases rebuilt bit for bit: scripts/release.sh from what the steps before built, then
# scripts/release.sh --rebuild, which builds the .deb, the Windows zip and installer and the
# browser build again from fresh build folders (libraries from their caches). The two
# SHA256SUMS must be the same; the files that differ are named and both copies are kept in
# build-release-check/.
#   scripts/check-release.sh
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.."

t0=$SECONDS
bash scripts/release.sh
first=$(mktemp -d /tmp/fangorama-release.XXXXXX)
trap 'rm -rf "$first"' EXIT
mapfile -t files < <(awk '{ print $2 }' dist/SHA256SUMS)
cp dist/SHA256SUMS "${files[@]/#/dist/}" "$first/"
t1=$SECONDS
bash scripts/release.sh --rebuild
t2=$SECONDS
if cmp -s "$first/SHA256SUMS" dist/SHA256SUMS; then
    note "the release made again from fresh build folders is the same, byte for byte (first $((t1 - t0)) s, again $((t2 - t1)) s):"
    sed 's/^/  /' dist/SHA256SUMS
    exit 0
fi
rm -rf build-release-check && mkdir -p build-release-check/first build-release-check/again
differ=()
for f in "${files[@]}"; do
    cmp -s "$first/$f" "dist/$f" && continue
    differ+=("$f")
    cp "$first/$f" build-release-check/first/
    cp "dist/$f" build-release-check/again/
done
die "the release made again differs in ${differ[*]} (both copies in build-release-check/)"
