# Sourced by the benchmarks, from the checkout's root: a scratch folder, removed at exit
# together with every process recorded in `started`; a virtual display; the demo platform.

scratch=$(mktemp -d)
started=()
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Starts Xvfb and exports its DISPLAY.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    started+=($!)
    for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
    export DISPLAY=":$(head -1 "$scratch/display")"
}

# Starts the demo platform on port $1 and waits until it listens.
start_demo_platform() {
    python3 tools/dev_server/dev_server.py --port "$1" >"$scratch/server.log" 2>&1 &
    started+=($!)
    for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && break; sleep 0.1; done
}
