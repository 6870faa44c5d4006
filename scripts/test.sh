#!/usr/bin/env bash
# Installs what is missing, builds everything (client, tests, benchmarks) and runs every test.
# Tests build unoptimised with line tables only: the fastest build that still gives stack lines.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DZELQA_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)"
