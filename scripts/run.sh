#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DZELQA_BUILD_TESTS=OFF "$@"
cmake --build build --target zelqa
exec ./build/src/zelqa
