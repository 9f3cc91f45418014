#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game, e.g. --fullscreen or --data-dir DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${NERILUNE_BUILD_DIR:-$root/build}/src/app/nerilune" "$@"
