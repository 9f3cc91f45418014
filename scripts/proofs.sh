#!/usr/bin/env bash
# The long proofs that saves survive, on the sanitized build (built first when needed):
#   scripts/proofs.sh kills [N]      the kill -9 campaign, N kills (default 200)
#   scripts/proofs.sh fuzz [SECONDS] the fuzz target on stored values and scripts (default 3600)
#   scripts/proofs.sh soak [HOURS]   the soak, HOURS simulated hours of play (default 24)
#   scripts/proofs.sh all            the three, one after the other
# Each prints its counts at the end and exits non-zero on the first fault it finds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NERILUNE_SANITIZE_DIR:-$root/build-sanitize}
"$root/scripts/sanitize.sh" --build-only
source "$root/scripts/sanitizer_env.sh"
proofs=$build/tests/proofs
seed=${NERILUNE_PROOF_SEED:-$RANDOM}
kills() { "$proofs/nerilune_kill_campaign" --kills "${1:-200}" --seed "$seed"; }
fuzz() {
  mkdir -p "$proofs/corpus"
  "$proofs/nerilune_fuzz" -max_total_time="${1:-3600}" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 "$proofs/corpus" "$root/tests/proofs/fuzz_seeds"
}
soak() { "$proofs/nerilune_soak" --hours "${1:-24}" --seed "$seed"; }
echo "proofs: seed $seed"
case "${1:-all}" in
  kills) kills "${2:-}" ;;
  fuzz) fuzz "${2:-}" ;;
  soak) soak "${2:-}" ;;
  all) kills; fuzz; soak ;;
  *) echo "usage: scripts/proofs.sh kills [N] | fuzz [SECONDS] | soak [HOURS] | all" >&2; exit 2 ;;
esac
