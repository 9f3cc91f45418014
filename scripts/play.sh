#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go to the
# game, e.g. --fullscreen or --data-dir DIR.
#
#   --sample   play a sample save with a stocked tank, kept in its own data folder
#              ($XDG_DATA_HOME/nerilune-sample) and made on first use
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${NERILUNE_BUILD_DIR:-$root/build}/src/app/nerilune
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [[ "${1:-}" == "--sample" ]]; then
  shift
  sample=${XDG_DATA_HOME:-$HOME/.local/share}/nerilune-sample
  if [[ ! -f "$sample/nerilune.db" ]]; then
    mkdir -p "$sample"
    "$game" --script "$root/docs/sample_aquarium.script" --data-dir "$sample" >/dev/null
  fi
  set -- --data-dir "$sample" "$@"
fi
exec "$game" "$@"
