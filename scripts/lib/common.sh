# The pieces the scripts share. Sourced by a script in scripts/:
#   . "$(dirname "$0")/lib/common.sh"
# Messages start with SCRIPT, by default the script's name without .sh.
# die MESSAGE, note MESSAGE, need_packages NAME..., start_xvfb (sets DISPLAY, XVFB_PID),
# wait_for_window PID SECONDS (sets WINDOW), hold_key KEY SECONDS, and GAME_TITLE, the title of
# the game's window.
# shellcheck shell=bash

GAME_TITLE="Fangorama - RAD243"
SCRIPTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${SCRIPT:=$(basename "$0" .sh)}"

die() {
    echo "$SCRIPT: FAIL: $*" >&2
    exit 1
}

note() { echo "$SCRIPT: $*"; }

# Installs those of the named Debian packages that are missing, in one apt-get run.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    note "installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
}

# Starts a private X server (Xvfb picks a free display and writes its number to a descriptor);
# sets DISPLAY and XVFB_PID. The caller's trap ends it. Its log goes to ${1:-/dev/null}.
start_xvfb() {
    local log=${1:-/dev/null} numfile
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
    XVFB_PID=$!
    local _
    for _ in $(seq 100); do
        [ -s "$numfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$numfile" ] || {
        rm -f "$numfile"
        die "Xvfb did not start: $(cat "$log" 2>/dev/null)"
    }
    DISPLAY=":$(head -n1 "$numfile")"
    export DISPLAY
    rm -f "$numfile"
}

# Waits up to SECONDS for the game's window while process PID runs; sets WINDOW. Returns 1
# when PID ends first (its status in GAME_STATUS), 2 when no window came in time.
# shellcheck disable=SC2034  # GAME_STATUS is for the caller
wait_for_window() {
    local pid=$1 deadline=$((SECONDS + $2))
    WINDOW=""
    while [ $SECONDS -lt $deadline ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            GAME_STATUS=0
            wait "$pid" || GAME_STATUS=$?
            return 1
        fi
        WINDOW=$(xdotool search --name "^${GAME_TITLE}\$" 2>/dev/null | head -n1 || true)
        [ -n "$WINDOW" ] && return 0
        sleep 0.2
    done
    return 2
}

# Holds KEY for SECONDS (the game reads most keys as held); the window gets the focus first.
hold_key() {
    if [ -n "${WINDOW:-}" ]; then
        xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW" 2>/dev/null || true
    fi
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Waits up to SECONDS for process PID to end; returns its status, or 124 when it still runs.
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 124
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    return $status
}

# screenshot PNG [WINDOW-ID|root]: the window (by default WINDOW, or the whole screen without
# one) as a PNG; fails while it is black.
screenshot() {
    local xwd target=${2:-${WINDOW:-root}}
    xwd=$(mktemp)
    if [ "$target" = root ]; then xwd -silent -root >"$xwd"; else xwd -silent -id "$target" >"$xwd"; fi &&
        /usr/bin/python3 "$SCRIPTS_DIR/lib/fangtest.py" png "$xwd" "$1" >/dev/null
    local status=$?
    rm -f "$xwd"
    return $status
}
