#!/usr/bin/env bash
# Start and memory of the client beside a bare Qt window with a two-field form, under Xvfb.
#
#   bench/start_memory.sh [runs]        (8 runs of each by default)
#
# Builds, optimised and in build-bench/ (BENCH_BUILD), the client for a demo platform on
# 127.0.0.1:8790 (BENCH_PORT), the bare window and the watcher that times the first window.
# Runs the two programs alternately (which goes first alternates too), timing the start to
# the first mapped window and reading the memory (PSS) once the window has settled; reads the
# client's memory again at the sign-in window once the update check has made its request; signs
# in as the demo member and as the demo admin, each in a fresh home and keyring, and reads the
# client's memory again. Prints medians and the ratios to the bare window: absolute figures vary
# with the machine and its load, the ratios of side-by-side runs much less.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
here=$PWD

if [[ "${1:-}" == --one-sign-in ]]; then
    # Inside a fresh keyring session (tests/support/run_with_keyring.sh): start the client, sign
    # in as $2 and print the client's memory once it has settled.
    client=$3 email=$2
    # shellcheck disable=SC2086 # BENCH_ENV is a list of assignments
    read -r _ pid < <("$BENCH_WATCH" env $BENCH_ENV "$client")
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    sleep "$BENCH_SETTLE"
    window=$(xdotool search --pid "$pid" --onlyvisible --name Zelqa | head -1)
    xdotool windowfocus "$window"
    sleep 0.2
    xdotool type --delay 5 "$email"
    xdotool key Tab
    xdotool type --delay 5 demo1234
    xdotool key Return
    "$BENCH_PSS_SETTLED" "$pid"
    exit 0
fi

runs=${1:-8}
port=${BENCH_PORT:-8790}
build=${BENCH_BUILD:-build-bench}
export BENCH_SETTLE=${BENCH_SETTLE:-2}

./scripts/setup.sh >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELQA_BUILD_TESTS=ON \
    -DZELQA_WEB_ORIGIN="http://127.0.0.1:$port" >/dev/null
cmake --build "$build" --target zelqa zelqa_bare_window zelqa_map_watch
client=$here/$build/src/zelqa
bare=$here/$build/bench/zelqa_bare_window
export BENCH_WATCH=$here/$build/bench/zelqa_map_watch
export BENCH_PSS_SETTLED=$here/bench/start/pss_settled.sh

# shellcheck source=start/desktop_session.sh
source "$here/bench/start/desktop_session.sh"

# Both programs run on private copies of the shared libraries they load (all but the C and C++
# run-times, which every process maps) and of Qt's plugins. On a shared machine other Qt programs
# map the system's copies too, which shrinks both programs' PSS by a share that changes from run
# to run and skews the ratio; on the copies the figures are those of a desktop where no other Qt
# program runs.
mkdir "$scratch/lib"
cp -r "$(qtpaths6 --query QT_INSTALL_PLUGINS)" "$scratch/plugins"
# What Qt and its plugins open by name at run time (the secret store, the pointer shapes).
opened=$(ldconfig -p | awk '$1 == "libsecret-1.so.0" || $1 == "libXcursor.so.1" { print $NF }')
{
    # shellcheck disable=SC2086 # one path a word
    # The network module: what it links loads at the first request.
    ldd "$client" "$bare" "$(dirname "$client")/libzelqa_network_module.so" $opened
    # Not the media players' plugins: nothing here plays media.
    find "$scratch/plugins" -name '*.so' -not -path '*/multimedia/*' -exec ldd {} +
    for lib in $opened; do echo "$lib => $lib"; done
} | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u \
    | grep -vE '/(libc|libm|libstdc\+\+|libgcc_s)\.so' | xargs cp -L -t "$scratch/lib"
export BENCH_ENV="LD_LIBRARY_PATH=$scratch/lib QT_PLUGIN_PATH=$scratch/plugins"

start_display

start_demo_platform "$port"

pss() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
# One start: "<ms> <PSS kB> <shared libraries mapped>" of the program's first window.
one_start() {
    local ms pid kb libraries
    # shellcheck disable=SC2086 # BENCH_ENV is a list of assignments
    read -r ms pid < <("$BENCH_WATCH" env $BENCH_ENV "$@")
    sleep "$BENCH_SETTLE"
    kb=$(pss "$pid")
    libraries=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l)
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    echo "$ms $kb $libraries"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Every start in one keyring session, as a user's desktop has one; nobody signs in here, so
# each client start shows the sign-in window.
export -f one_start pss
tests/support/run_with_keyring.sh bash -c '
    for ((i = 0; i < '"$runs"'; i++)); do
        if ((i % 2)); then order=("bare" "client"); else order=("client" "bare"); fi
        for which in "${order[@]}"; do
            if [[ $which == bare ]]; then echo "bare $(one_start "'"$bare"'")";
            else echo "client $(one_start "'"$client"'")"; fi
        done
    done' >"$scratch/starts"

signed_in() {
    for ((i = 0; i < (runs + 1) / 2; i++)); do
        tests/support/run_with_keyring.sh "$self" --one-sign-in "$1" "$client"
    done | median
}
# The update check, 4 s after start, is the first request even when nobody signs in: it loads
# the network module (Qt Network with Kerberos and the proxy and resolver libraries).
export -f pss
checked_kb=$(tests/support/run_with_keyring.sh bash -c '
    for ((i = 0; i < ('"$runs"' + 1) / 2; i++)); do
        # shellcheck disable=SC2086 # BENCH_ENV is a list of assignments
        read -r _ pid < <("$BENCH_WATCH" env $BENCH_ENV "'"$client"'")
        for _ in $(seq 200); do
            grep -q libzelqa_network_module "/proc/$pid/maps" && break
            sleep 0.1
        done
        "$BENCH_PSS_SETTLED" "$pid"
        kill "$pid"
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done' | median)
member_kb=$(signed_in amina@example.com)
admin_kb=$(signed_in admin@example.com)

column() { awk -v who="$1" -v n="$2" '$1 == who { print $n }' "$scratch/starts" | median; }
bare_ms=$(column bare 2) client_ms=$(column client 2)
bare_kb=$(column bare 3) client_kb=$(column client 3)
bare_libraries=$(column bare 4) client_libraries=$(column client 4)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }

echo
echo "Medians of $runs alternating runs each ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '  %-34s %9s %9s  %s\n' "" bare client ratio
printf '  %-34s %6.0f ms %6.0f ms  %s (target 1.15x)\n' "start to the sign-in window" \
    "$bare_ms" "$client_ms" "$(ratio "$client_ms" "$bare_ms")"
printf '  %-34s %9s %9s  %s (target 1.3x)\n' "memory (PSS) at the sign-in window" \
    "$(mb "$bare_kb")" "$(mb "$client_kb")" "$(ratio "$client_kb" "$bare_kb")"
printf '  %-34s %9s %9s\n' "shared libraries mapped" "$bare_libraries" "$client_libraries"
printf '  %-34s %9s %9s  %s\n' "... after the update check (4 s)" \
    "" "$(mb "$checked_kb")" "$(ratio "$checked_kb" "$bare_kb")"
printf '  %-34s %9s %9s  %s (target 1.5x)\n' "memory after a member's sign-in" \
    "" "$(mb "$member_kb")" "$(ratio "$member_kb" "$bare_kb")"
printf '  %-34s %9s %9s  %s (target 1.5x)\n' "memory after an admin's sign-in" \
    "" "$(mb "$admin_kb")" "$(ratio "$admin_kb" "$bare_kb")"
