#!/usr/bin/env bash
# Checks every shell script of the project: shellcheck finds nothing (see .shellcheckrc) and
# shfmt finds them in the one layout they share (4 spaces, case bodies indented). Lists what
# differs and exits non-zero. `shfmt -i 4 -ci -w FILE` lays one out.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "$0")/lib/common.sh"
cd "$SCRIPTS_DIR/.."
need_packages shellcheck shfmt
mapfile -t files < <(git ls-files '*.sh' .ci/run)
status=0
shellcheck -x "${files[@]}" || status=1
shfmt -i 4 -ci -d "${files[@]}" || status=1
[ $status -eq 0 ] && note "${#files[@]} scripts checked"
exit $status
