#!/usr/bin/env bash
# Decoding a 10,000-row order reply (about 5 MB) into records: the client against V8 (node),
# the same bytes, the two taking turns.
#
#   bench/decode_vs_v8.sh [rounds]      (5 rounds by default)
#
# Each round runs the client's decode benchmark (5 repetitions) and bench/decode_v8.js (15
# decodes in one process, so V8 has compiled its code); prints the medians and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
build=${BENCH_BUILD:-build-bench}

./scripts/setup.sh >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELQA_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target zelqa_bench
bench=$build/bench/zelqa_bench

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$bench" --write-orders-reply "$scratch/orders.json"

client_ms() {
    "$bench" --benchmark_filter='^decodeOrdersReply$' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null \
        | python3 -c 'import json, sys
runs = json.load(sys.stdin)["benchmarks"]
print(next(r["real_time"] for r in runs if r.get("aggregate_name") == "median"))'
}
for ((i = 0; i < rounds; i++)); do
    if ((i % 2)); then
        echo "v8 $(node bench/decode_v8.js "$scratch/orders.json" 15)"
        echo "client $(client_ms)"
    else
        echo "client $(client_ms)"
        echo "v8 $(node bench/decode_v8.js "$scratch/orders.json" 15)"
    fi
done >"$scratch/times"

median() {
    awk -v who="$1" '$1 == who { print $2 }' "$scratch/times" | sort -g \
        | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
client=$(median client) v8=$(median v8)
echo
echo "Order reply of $(stat -c %s "$scratch/orders.json") bytes, medians of $rounds rounds" \
    "($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '  client (bytes to records) %7.1f ms\n' "$client"
printf '  V8 (JSON.parse and map)   %7.1f ms\n' "$v8"
awk -v a="$client" -v b="$v8" 'BEGIN { printf "  ratio client / V8        %7.2fx (target below 1.0x)\n", a / b }'
