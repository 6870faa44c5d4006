#!/usr/bin/env bash
# Runs one test executable on a private session bus with an unlocked, throw-away keyring,
# so the credential store is the real one but nothing touches the user's own.
set -euo pipefail
if [[ -z "${ZELQA_IN_TEST_SESSION:-}" ]]; then
    export ZELQA_IN_TEST_SESSION=1
    home=$(mktemp -d)
    trap 'rm -rf "$home" || true' EXIT
    export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    # Not exec: the trap above must still remove the throw-away home afterwards.
    status=0
    dbus-run-session -- "$0" "$@" || status=$?
    exit "$status"
fi

secrets() {
    dbus-send --session --print-reply --dest=org.freedesktop.secrets "$@" 2>/dev/null
}

# Inside the session: start the secret service and unlock its "login" collection. The password
# must not be empty: with an empty one no default collection is made, and a client then waits
# for a creation prompt that nobody can answer.
unlocked_login() {
    secrets /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias string:default \
        | grep -q 'collection/login' \
        && secrets /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \
            string:org.freedesktop.Secret.Collection string:Locked | grep -q 'boolean false'
}

# Start the service and go on only once the default collection exists and is unlocked. On a
# starved machine the first daemon has been seen to come up without it (its control socket
# refused the unlock); a second one replaces it.
ready=0
for replace in "" --replace; do
    # shellcheck disable=SC2086 # empty, or the one option
    eval "$(printf 'zelqa-throwaway' | gnome-keyring-daemon $replace --unlock --components=secrets)" >/dev/null
    export GNOME_KEYRING_CONTROL="${GNOME_KEYRING_CONTROL:-}"
    for _ in $(seq 100); do
        if unlocked_login; then
            ready=1
            break 2
        fi
        sleep 0.1
    done
done
if [[ "$ready" != 1 ]]; then
    echo "run_with_keyring: no unlocked default collection in the secret service" >&2
    exit 1
fi
exec "$@"
