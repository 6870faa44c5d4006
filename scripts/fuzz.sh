#!/usr/bin/env bash
# Fuzzes every record reader: builds the targets of fuzz/ with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then runs all of them at once
# (one per core) for the given seconds each, from the seed replies and the key dictionary.
#
#   scripts/fuzz.sh [seconds-per-target]      (default 60)
#
# Findings (crash-*, timeout-*, oom-*, leak-*), each target's log and the grown corpora go to
# ZELQA_FUZZ_OUT (default /tmp/zelqa-fuzz), never into the checkout. Exits non-zero when a
# target finds anything; a finding replays with build-fuzz/fuzz_<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [seconds-per-target]" >&2
    exit 2
fi
out="${ZELQA_FUZZ_OUT:-/tmp/zelqa-fuzz}"

# clang with libFuzzer and the sanitizer run times, and the symbolizer for readable reports.
./scripts/setup.sh clang-14 libclang-rt-14-dev llvm-14

CC=clang-14 CXX=clang++-14 cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=None
cmake --build build-fuzz

targets=()
for source in fuzz/targets/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
rm -rf "$out/findings" "$out/logs"
mkdir -p "$out/findings" "$out/logs"
for target in "${targets[@]}"; do
    mkdir -p "$out/corpus/$target"
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export seconds out
# Inputs up to 64 KB; ten seconds on one input is a hang (a seed takes milliseconds); 2 GB is
# far beyond what a reply of that size may grow to.
run_target() {
    local target="$1"
    "build-fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -dict=fuzz/dict/records.dict \
        -artifact_prefix="$out/findings/$target-" \
        "$out/corpus/$target" "fuzz/seeds/$target" >"$out/logs/$target.log" 2>&1
}
export -f run_target
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_target {}' || status=$?

printf '%-18s %12s %10s\n' target executions "per second"
for target in "${targets[@]}"; do
    log="$out/logs/$target.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-18s %12s %10s\n' "$target" "${runs:-?}" "${rate:-?}"
done

findings=$(find "$out/findings" -type f | wc -l)
if ((status != 0 || findings > 0)); then
    echo "fuzz: $findings finding(s) in $out/findings; logs in $out/logs" >&2
    exit 1
fi
echo "fuzz: no finding in ${#targets[@]} targets, ${seconds} s each"
