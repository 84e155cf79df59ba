#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on
# its stored seeds (fuzz/seeds/<family>/), on a scratch copy of the corpus so
# that the stored seeds stay as they are.
# Usage: scripts/fuzz_smoke.sh [build-dir] [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-5}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVAN_FUZZ=ON -DKORVAN_TESTS=OFF -DKORVAN_BENCH=OFF \
  -DKORVAN_WERROR=ON >/dev/null
cmake --build "$build"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$scratch/$name"
  mkdir -p "$corpus"
  extra=()
  case "$name" in
    script_step_fuzz|library_script_fuzz)
      cp fuzz/seeds/script/* "$corpus"/
      extra=(-dict=fuzz/script.dict) ;;
  esac
  if [ -d "fuzz/seeds/${name%_fuzz}" ]; then cp "fuzz/seeds/${name%_fuzz}"/* "$corpus"/; fi
  echo "fuzz: $name for ${seconds}s"
  "$target" "${extra[@]}" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$scratch/$name.log" 2>&1 || {
    tail -50 "$scratch/$name.log"
    echo "fuzz: $name found a fault"
    exit 1
  }
done
