#!/usr/bin/env bash
# Runs one test executable on a private session bus with an unlocked, throw-away keyring,
# so the credential store is the real one but nothing touches the user's own.
set -euo pipefail
if [[ -z "${ZELQA_IN_TEST_SESSION:-}" ]]; then
    export ZELQA_IN_TEST_SESSION=1
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    exec dbus-run-session -- "$0" "$@"
fi
# Inside the session: start the secret service with an empty password, which unlocks it.
eval "$(printf '' | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
export GNOME_KEYRING_CONTROL
exec "$@"
