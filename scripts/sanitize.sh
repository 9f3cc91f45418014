#!/usr/bin/env bash
# Builds the game, its tests and the proofs with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, with the libFuzzer target) into build-sanitize/ (or $NERILUNE_SANITIZE_DIR), then runs
# every test there: the unit tests, the scenarios, a soak of one simulated hour, 20 kills and a
# short fuzz run (NERILUNE_FUZZ_SECONDS, default 60). No window: the window tests run in the
# plain build. With --build-only it only builds (scripts/proofs.sh runs the long proofs on it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NERILUNE_SANITIZE_DIR:-$root/build-sanitize}
fuzz_seconds=${NERILUNE_FUZZ_SECONDS:-60}
"$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNERILUNE_WINDOW=OFF -DNERILUNE_BENCH=OFF -DNERILUNE_FUZZ=ON \
  -DNERILUNE_FUZZ_SECONDS="$fuzz_seconds" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs"
[[ "${1:-}" == "--build-only" ]] && exit 0
source "$root/scripts/sanitizer_env.sh"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 1200
