#!/usr/bin/env bash
# Checks the layer rules the compiler does not: above the platform (src/ but src/platform/, and the
# programs in apps/) no third-party or system header, no file or clock calls of the standard
# library and no SDL names; those belong to src/platform/. (An include pointing up the layer
# order is stopped by the build itself: see fangorama_layer in CMakeLists.txt.)
# The logic step (src/logic/, src/run/, src/hazards/) takes the keys and the clock from its
# StepInput only: no platform key, pad or clock call there. Its sounds and rumbles go through
# src/audio/ (playSound, rumble), which keeps a planner's play-ahead silent.
# No platform/*internal.h outside src/platform/. (scripts/check-symbols.sh checks the same layers
# where the linker sees them.) Lists each offending line and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lines still allowed, as "file:pattern" (an extended regular expression matched on the line).
allowed=(
    "src/base/maths.cpp:<emmintrin\.h>"                                   # the compiler's SSE2 intrinsics, no system call
    "apps/fangorama_sim.cpp:std::filesystem|<filesystem>|SDL_VIDEODRIVER" # paths and a scratch folder; help text
    "apps/fangorama.cpp:<emscripten\.h>"                                  # the browser runs the game's loop itself
    "apps/fangorama.cpp:std::filesystem|<filesystem>"                     # a scratch folder for a watched replay
)

rules=(
    '#include <[^>]*[./][^>]*>'                       # third-party or system header
    '\bf?open\(|std::filesystem|<filesystem>|fstream' # files go through platform/files
    'std::chrono|<chrono>|\btime\(|clock\(\)|<ctime>' # time goes through the platform's clock
    '\bSDL\b|\b(SDL|Mix|png|FT|ov)_[A-Za-z]|<SDL'     # the libraries under the platform
)

allowed_on() { # FILE LINE: the line is allowed in that file
    local entry
    for entry in "${allowed[@]}"; do
        [ "${entry%%:*}" = "$1" ] && grep -qE "${entry#*:}" <<<"$2" && return 0
    done
    return 1
}

# The leaderboard server (src/server/, apps/fangorama_server.cpp) is a network service above the
# game: it may use system and third-party headers, files and clocks, but still no SDL names.
server_file() { [[ "$1" == src/server/* || "$1" == apps/fangorama_server.cpp ]]; }

status=0
while IFS= read -r file; do
    for rule in "${rules[@]}"; do
        server_file "$file" && [ "$rule" != "${rules[3]}" ] && continue
        while IFS= read -r hit; do
            [ -n "$hit" ] || continue
            allowed_on "$file" "${hit#*:}" && continue
            echo "above the platform: $file:$hit"
            status=1
        done < <(grep -nE "$rule" "$file" || true)
    done
done < <(find src apps -path src/platform -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)

step_rule='\b(keyDown|keyHit|flushKeys|appTerminate|milliSecs|systemClockMillis|headlessSetTime|headlessKey|platformPaused|playerPaused)\('
while IFS= read -r hit; do
    echo "in the logic step (use StepInput): $hit"
    status=1
done < <(grep -rnE "$step_rule" src/logic src/run src/hazards || true)
effect_rule='\b(startSound|stopChannel|setChannelVolume|rumblePads)\('
while IFS= read -r hit; do
    echo "in the logic step (use src/audio/): $hit"
    status=1
done < <(grep -rnE "$effect_rule" src/logic src/run src/hazards || true)

# Nothing of the game knows the server: no include of server/ outside it, its program and its
# tests and benchmarks.
while IFS= read -r hit; do
    echo "the game includes the server: $hit"
    status=1
done < <(grep -rnE '#include "server/' src apps --include='*.cpp' --include='*.h' |
    grep -vE '^(src/server/|apps/fangorama_server\.cpp:)' || true)

# A platform room's internal header is the platform's own business.
while IFS= read -r hit; do
    echo "a platform internal header outside the platform: $hit"
    status=1
done < <(grep -rnE '#include "platform/([a-z]+/)?[a-z_]*internal\.h"' src apps --include='*.cpp' --include='*.h' |
    grep -v '^src/platform/' || true)
exit $status
