#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, scenario scripts and the
# window smoke test (under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NERILUNE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
