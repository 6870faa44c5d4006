#!/usr/bin/env bash
# Prints the PSS (kB) of process $1 once it stops moving: two readings half a second apart
# within 1% of each other, after at least two seconds; at most 20 s.
set -euo pipefail
pss() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
sleep 2
last=$(pss "$1")
for _ in $(seq 36); do
    sleep 0.5
    now=$(pss "$1")
    if awk -v a="$last" -v b="$now" 'BEGIN { d = a - b; exit !((d < 0 ? -d : d) <= b / 100) }'; then
        break
    fi
    last=$now
done
echo "$now"
