#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it.
#
#   ./scripts/run.sh [cmake options]
#       Starts the demo platform (tools/dev_server) on 127.0.0.1:8765, builds a client for it
#       in build-demo, prints the demo accounts and runs the client; the demo platform stops
#       when the client exits.
#   ./scripts/run.sh --origin https://host [cmake options]
#       Builds a client for that platform in build and runs it; no demo platform.
set -euo pipefail
cd "$(dirname "$0")/.."

demo_port=8765
origin=""
if [[ "${1:-}" == --origin=* ]]; then
    origin=${1#--origin=}
    shift
elif [[ "${1:-}" == --origin ]]; then
    origin=${2:?"--origin needs an address, such as https://platform.example"}
    shift 2
fi
for arg in "$@"; do
    if [[ "$arg" == -DZELQA_WEB_ORIGIN=* ]]; then
        echo "run.sh: give the platform's address as --origin https://host" >&2
        exit 2
    fi
done

./scripts/setup.sh

if [[ -n "$origin" ]]; then
    cmake -S . -B build -G Ninja -DZELQA_BUILD_TESTS=OFF -DZELQA_WEB_ORIGIN="$origin" "$@"
    cmake --build build --target zelqa
    exec ./build/src/zelqa
fi

# The address is compiled into the client, so the demo platform always takes the same port.
port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$demo_port") 2>/dev/null; }
if port_answers; then
    echo "run.sh: port $demo_port is taken (is another demo platform running?);" \
        "stop what listens there and try again." >&2
    exit 1
fi

mkdir -p build-demo
log=build-demo/dev_server.log
python3 tools/dev_server/dev_server.py --port "$demo_port" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
for _ in $(seq 100); do
    if ! kill -0 "$server" 2>/dev/null || port_answers; then
        break
    fi
    sleep 0.1
done
if ! kill -0 "$server" 2>/dev/null || ! port_answers; then
    echo "run.sh: the demo platform did not start:" >&2
    cat "$log" >&2
    exit 1
fi

cmake -S . -B build-demo -G Ninja -DZELQA_BUILD_TESTS=OFF \
    -DZELQA_WEB_ORIGIN="http://127.0.0.1:$demo_port" "$@"
cmake --build build-demo --target zelqa

echo
echo "Demo platform on http://127.0.0.1:$demo_port (log: $log). Sign in with:"
python3 tools/dev_server/dev_server.py --accounts
echo
./build-demo/src/zelqa
