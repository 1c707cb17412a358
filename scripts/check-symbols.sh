#!/usr/bin/env bash
# Checks the layers where the linker sees them: every symbol a layer library leaves undefined must
# be defined in that layer or in one it depends on (the DEPENDS of fangorama_layer in
# CMakeLists.txt, followed through), or, above the platform, be a call of the C or C++ runtime
# that touches no file, clock, environment or thread. This catches what the include check cannot:
# a function declared by hand and called up the layer order, or a system call written without
# its header. The server sits on top with its own network and database code: only its layer
# symbols are checked.
#   scripts/check-symbols.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C
build=${1:?usage: check-symbols.sh BUILD_DIR}
cd "$(dirname "$0")/.."
nm=${NM:-nm}

# layer -> the layers it names in DEPENDS
declare -A depends=()
layers=()
while IFS= read -r line; do
    name=$(sed -E 's/^ *fangorama_layer\(([a-z_]+).*/\1/' <<<"$line")
    # A layer this build left out (the server without its libraries) is not checked.
    [ "$name" = base ] || [ -f "$build/libfangorama_$name.a" ] || continue
    layers+=("$name")
    depends[$name]=$(grep -oE 'DEPENDS( [^)]*)' <<<"$line" | grep -oE 'fangorama_[a-z_]+' | sed 's/^fangorama_//' | tr '\n' ' ' || true)
done < <(grep -E '^ *fangorama_layer\(' CMakeLists.txt)

below() { # LAYER: the layer and every layer under it, one per line
    local seen=" $1 " queue=("$1") next
    while [ ${#queue[@]} -gt 0 ]; do
        for next in ${depends[${queue[0]}]:-}; do
            case $seen in *" $next "*) continue ;; esac
            seen+="$next "
            queue+=("$next")
        done
        queue=("${queue[@]:1}")
    done
    tr ' ' '\n' <<<"$seen" | grep .
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for layer in "${layers[@]}"; do
    lib=$build/libfangorama_$layer.a
    [ -f "$lib" ] || {
        echo "check-symbols: no $lib (build first)" >&2
        exit 2
    }
    "$nm" -g --defined-only "$lib" | awk 'NF == 3 { print $3 }' | sort -u >"$scratch/defined.$layer"
    "$nm" -u "$lib" | awk 'NF >= 2 { print $NF }' | sort -u | comm -23 - "$scratch/defined.$layer" >"$scratch/undefined.$layer"
done
cat "$scratch"/defined.* | sort -u >"$scratch/defined.all"

# Above the platform: what the runtime may give (memory, strings, numbers, text to the console,
# the C++ runtime's own machinery, a sanitizer's hooks) and, within that, what it may not.
runtime='^(mem(cpy|move|set|chr|cmp)|str(len|n?cmp|chr|rchr|tol|toll|toul|toull|tod|tof)|to(upper|lower)|abs|(sin|cos|tan|atan2?|sqrt|pow|exp|log|floor|ceil|round|l?lround|nearbyint|fmod|hypot|nextafter)f?|(v?sn?|f)?printf|puts|fputs|fputc|putchar|fwrite|fflush|stdout|stderr|__errno_location|abort|qsort|__dso_handle|_GLOBAL_OFFSET_TABLE_|__stack_chk_fail|__assert_fail|__cxa_[a-z_]+|__gxx_personality_v0|_Unwind_Resume|__(a|ub|t|l|)san_.*|__sanitizer_.*|_Z.*)$'
# Mangled names: operator new and delete, std:: (St), the ABI's (__cxxabiv1), and not the
# file system, threads, the clocks, random devices or file streams.
forbidden='^_Z.*(St10filesystem|NSt6thread|St11this_thread|NSt6chrono.*(system|steady)_clock|St13random_device|basic_[io]?fstream|basic_filebuf)'

# symbol -> the layer that defines it (the first, in the file's order)
for layer in "${layers[@]}"; do sed "s/\$/ $layer/" "$scratch/defined.$layer"; done |
    awk '!seen[$1]++' | sort >"$scratch/owners"

status=0
for layer in "${layers[@]}"; do
    mapfile -t allowed < <(below "$layer")
    cat "${allowed[@]/#/$scratch/defined.}" | sort -u >"$scratch/reach"
    comm -23 "$scratch/undefined.$layer" "$scratch/reach" >"$scratch/outside"
    # Defined by a layer this one may not reach: a call up (or across) the layer order.
    while read -r symbol owner; do
        echo "$layer uses $owner's $(c++filt -- "$symbol"), above it in the layer order"
        status=1
    done < <(join "$scratch/outside" "$scratch/owners")
    [ "$layer" = platform ] || [ "$layer" = server ] && continue
    # Defined by no layer: the system's, which only the platform calls.
    while read -r symbol; do
        echo "$layer calls $(c++filt -- "$symbol") from the system; that belongs to src/platform/"
        status=1
    done < <(
        join -v1 "$scratch/outside" "$scratch/owners" | { grep -vE "$runtime" || true; }
        join -v1 "$scratch/outside" "$scratch/owners" | { grep -E "$forbidden" || true; }
    )
done
exit $status
