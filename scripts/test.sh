#!/usr/bin/env bash
# Sets KORVAN up and runs the whole test suite (warnings are errors here),
# then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for a few seconds on its stored seeds (clang).
# KORVAN_TEST_SANITIZE=0 leaves the sanitizer stage out (a quicker run).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build-test -DKORVAN_WERROR=ON
ctest --test-dir build-test --output-on-failure -j"$jobs" "$@"

if [ "${KORVAN_TEST_SANITIZE:-1}" = 1 ]; then
  # Any report of a sanitizer fails the test that triggered it.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  scripts/setup.sh build-asan -DKORVAN_WERROR=ON -DKORVAN_SANITIZE=ON -DKORVAN_BENCH=OFF
  ctest --test-dir build-asan --output-on-failure -j"$jobs" "$@"
fi

bash scripts/fuzz_smoke.sh build-fuzz 5
