#!/usr/bin/env bash
# Records which of the client's functions run from start to the sign-in window and on to the
# first screens after a member's and an admin's sign-in, into src/hot_functions.order, which
# the release link uses to put them next to each other (see src/CMakeLists.txt).
#
#   bench/order/record_hot_functions.sh
#
# Runs the client optimised (build-bench/, BENCH_BUILD) under callgrind against the demo
# platform under Xvfb. Rerun it when start-up or the first screens change much: functions
# missing from the list still link and run, only their pages are touched apart.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD
port=${BENCH_PORT:-8790}
build=${BENCH_BUILD:-build-bench}

./scripts/setup.sh valgrind xdotool >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELQA_BUILD_TESTS=ON \
    -DZELQA_WEB_ORIGIN="http://127.0.0.1:$port" >/dev/null
cmake --build "$build" --target zelqa
client=$(realpath "$build/src/zelqa")

# shellcheck source=../start/desktop_session.sh
source "$here/bench/start/desktop_session.sh"

start_display
start_demo_platform "$port"

# One run: start the client under callgrind, dump once its sign-in form shows ("<out>.1"), sign
# in as $2 and dump again once the first screen has settled ("<out>.2").
cat >"$scratch/one_run.sh" <<'EOS'
set -euo pipefail
client=$1 email=$2 out=$3
valgrind --tool=callgrind --demangle=no --dump-instr=no --collect-atstart=yes \
    --callgrind-out-file="$out" "$client" >"$out.log" 2>&1 &
vg=$!
trap 'kill -9 "$vg" 2>/dev/null || true' EXIT
window=
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Zelqa$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.5
done
[[ -n $window ]] || { echo "no window" >&2; exit 1; }
# The sign-in form follows the credential store's answer; give the slow run time to show it.
sleep 20
callgrind_control -d "$vg" >/dev/null
xdotool windowfocus --sync "$window"
xdotool type --delay 40 "$email"
xdotool key Tab
xdotool type --delay 40 demo1234
xdotool key Return
# Under callgrind the first screen's requests and painting take tens of seconds.
sleep 60
callgrind_control -d "$vg" >/dev/null
EOS
for who in amina@example.com admin@example.com; do
    tests/support/run_with_keyring.sh bash "$scratch/one_run.sh" "$client" "$who" \
        "$scratch/${who%%@*}.out"
done

# The functions of the executable that ran, by phase: start, then the member's first screen,
# then the admin's; each name once.
python3 - "$client" "$scratch"/amina.out.1 "$scratch"/admin.out.1 "$scratch"/amina.out.2 \
    "$scratch"/admin.out.2 >"$here/src/hot_functions.order" <<'EOP'
import re, sys
client, files = sys.argv[1], sys.argv[2:]
seen, order = set(), []
for path in files:
    objects, functions, current = {}, {}, None
    for line in open(path, errors="replace"):
        m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        kind, key, name = m.groups()
        table = objects if kind.endswith("ob") else functions
        if name is not None:
            table[key] = name
        if kind == "ob":
            current = objects[key]
        elif kind == "fn" and current == client:
            fn = re.sub(r"'\d+$", "", functions[key])  # callgrind's recursion depth
            if fn not in seen and not fn.startswith("0x"):
                seen.add(fn)
                order.append(fn)
print("\n".join(order))
EOP
wc -l "$here/src/hot_functions.order"
