#!/usr/bin/env bash
# Installs what is missing, builds everything (client, tests, benchmarks), gives the fuzz targets
# a few seconds each (scripts/fuzz.sh) and runs every test.
# Tests build unoptimised with line tables only: the fastest build that still gives stack lines.
#
#   scripts/test.sh              the build in build/ and the whole suite
#   scripts/test.sh --sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                in build-sanitize/: any report fails its test
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=false
case "${1:-}" in
"") ;;
--sanitize) sanitize=true ;;
*)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac

./scripts/setup.sh
./scripts/check_sources.sh
# No include runs from a layer up to one above it.
./scripts/check_layers.py

if ! $sanitize; then
    cmake -S . -B build -G Ninja -DZELQA_BUILD_TESTS=ON -DZELQA_WERROR=ON \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
    cmake --build build
    # A smoke run of the fuzz targets: they build, and their seeds pass.
    ./scripts/fuzz.sh 5
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    exit 0
fi

# -O1 keeps the instrumented suite quick and the build folder small (a full -g is tens of GB).
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B build-sanitize -G Ninja -DZELQA_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1 -fno-omit-frame-pointer $sanitizers" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$sanitizers"
cmake --build build-sanitize
# Leaks are checked at each test's exit; tests/support/lsan.supp lists only other libraries'
# allocations that live as long as the process.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
