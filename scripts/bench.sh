#!/usr/bin/env bash
# Builds and runs the benchmarks; each prints its figures as ratios against a baseline that it
# measures in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NERILUNE_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
for b in "$build"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    bench_window*) xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" "$b" ;;
    *) "$b" ;;
  esac
done
