#!/usr/bin/env bash
# Installs every Debian package the build, the client and the tests need, and the packages named
# on the command line (scripts/fuzz.sh adds its compiler). Idempotent: only what is missing is
# installed.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config ccache mold clang-format
    # the client's own link: its functions in the order they first run (src/CMakeLists.txt)
    lld-16
    # toolkit and libraries
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6
    qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev qtkeychain-qt6-dev libgl-dev libfontconfig-dev
    # run time: fonts, media back end, picture formats beyond Qt's own (payment proofs in
    # WebP), secure store
    fonts-roboto fonts-material-design-icons-iconfont qt6-image-formats-plugins
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    # the live-class media engine: protobuf for the media library's messages, xcb-ewmh for
    # the list of windows to share (the library itself comes from npm, below)
    protobuf-compiler libprotobuf-dev libxcb-ewmh-dev
    # the demo platform server (tools/dev_server)
    python3
    # tests and benchmarks
    libcpp-httplib-dev libbenchmark-dev dbus dbus-x11 gnome-keyring
    xvfb xauth
    # the start and memory benchmark (bench/start_memory.sh) signs in through the keyboard
    xdotool
)

packages+=("$@")

# Node and npm from any source will do (they only fetch the media library and read its schema).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The media library's npm packages, into the build folder of scripts/test.sh; another build
# folder fetches its own when CMake first configures it.
if [[ $(uname -s) == Linux && $(uname -m) == x86_64 ]]; then
    "$(dirname "$0")/fetch_media_packages.sh" "$(dirname "$0")/../build/media-npm"
fi
