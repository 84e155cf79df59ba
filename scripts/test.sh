#!/usr/bin/env bash
# Sets KORVAN up and runs the whole test suite (warnings are errors here).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build-test -DKORVAN_WERROR=ON
ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"
