# Sourced by the scripts that run sanitized binaries: leaks are errors except the system
# libraries' (tests/proofs/lsan.supp), and undefined behaviour stops the run.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/proofs/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/proofs/ubsan.supp
