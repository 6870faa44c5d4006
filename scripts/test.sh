#!/usr/bin/env bash
# Installs what is missing, builds everything (client, tests, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DZELQA_BUILD_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure
