#!/usr/bin/env bash
# Fails when the media library needs a symbol that neither a system library (a versioned glibc,
# libstdc++ or libgcc symbol) nor our Node API stubs give, or lacks one of its entry points.
#
#   check_media_symbols.sh <media library> <stubs library>
set -euo pipefail
library=${1:?"usage: check_media_symbols.sh <media library> <stubs library>"}
stubs=${2:?"usage: check_media_symbols.sh <media library> <stubs library>"}

stubbed=$(nm -D --defined-only "$stubs" | awk '{print $3}')
unresolved=()
while read -r kind name; do
    # Weak references may stay unresolved by design.
    [[ $kind == U ]] || continue
    if [[ $name == *@* ]]; then
        case ${name##*@} in
            GLIBC_* | GLIBCXX_* | CXXABI_* | GCC_*) continue ;;
        esac
    elif grep -qxF "$name" <<<"$stubbed"; then
        continue
    fi
    unresolved+=("$name")
done < <(nm -D --undefined-only "$library" | awk '{print $(NF-1), $NF}')

defined=$(nm -D --defined-only "$library" | awk '{print $3}')
for entry in livekit_ffi_initialize livekit_ffi_request livekit_ffi_drop_handle livekit_ffi_dispose; do
    grep -qxF "$entry" <<<"$defined" || unresolved+=("missing entry point $entry")
done

if ((${#unresolved[@]})); then
    echo "check_media_symbols.sh: $library needs what nothing here provides:" >&2
    printf '  %s\n' "${unresolved[@]}" >&2
    exit 1
fi
