#!/usr/bin/env bash
# Brings the media library's npm packages into a build folder, never into the repository:
#
#   scripts/fetch_media_packages.sh <folder>
#
# Installs the versions pinned in src/core/media/engine/npm/package.json without running any
# package script, then checks every package's digest against the pinned one. Does nothing when
# the folder already holds exactly those packages.
set -euo pipefail
dest=${1:?"usage: fetch_media_packages.sh <folder>"}
root=$(cd "$(dirname "$0")/.." && pwd)
pins="$root/src/core/media/engine/npm/package.json"

mkdir -p "$dest"
if [[ -f "$dest/.verified" ]] && cmp -s "$pins" "$dest/package.json"; then
    exit 0
fi
rm -f "$dest/.verified"
cp "$pins" "$dest/package.json"
if ! command -v npm >/dev/null; then
    echo "fetch_media_packages.sh: npm is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
(cd "$dest" && npm install --ignore-scripts --no-audit --no-fund --loglevel=error)

# npm checked each download against the registry's digest; this holds the registry to ours.
node - "$dest" <<'JS'
const fs = require('fs');
const path = require('path');
const dest = process.argv[2];
const pins = JSON.parse(fs.readFileSync(path.join(dest, 'package.json'), 'utf8'));
const lock = JSON.parse(fs.readFileSync(path.join(dest, 'node_modules', '.package-lock.json'), 'utf8'));
let bad = 0;
for (const [name, integrity] of Object.entries(pins.zelqaIntegrity)) {
    const entry = lock.packages[`node_modules/${name}`];
    const version = pins.dependencies[name];
    if (!entry || entry.version !== version || entry.integrity !== integrity) {
        console.error(`fetch_media_packages.sh: ${name}@${version} does not match its pinned digest`);
        bad = 1;
    }
}
process.exit(bad);
JS
touch "$dest/.verified"
