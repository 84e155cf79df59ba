#!/usr/bin/env bash
# Sets KORVAN up and starts it on the built-in simulated Minitel (COM1).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/src/korvan /COM1 "$@"
