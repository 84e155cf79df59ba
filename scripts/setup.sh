#!/usr/bin/env bash
# Installs the Debian packages KORVAN needs (only those missing) and builds it.
# Usage: scripts/setup.sh [--programs] [build-dir] [extra cmake arguments...]
#   --programs  only what building and running the four programs needs, and
#               only the programs are built (no tests, no benchmarks)
#   otherwise   also what the whole test suite needs, and everything is built
set -euo pipefail
cd "$(dirname "$0")/.."

programs_only=false
if [ "${1:-}" = --programs ]; then
  programs_only=true
  shift
fi

# Building and running korvan, zumak, korvan-vdt and minitel-sim (zlib
# deflates korvan-vdt's pictures of the page, linked in from its archive;
# libpng reads them back in the tests).
packages=(cmake ninja-build g++ pkg-config libncurses-dev libc-ares-dev libwslay-dev libssl-dev zlib1g-dev libpng-dev)
if ! $programs_only; then
  # The tests and benchmarks: GoogleTest, Google Benchmark, tmux for the
  # end-to-end tests, python3-websockets for a WebSocket service, mandoc and
  # pandoc for the manual pages, dpkg-dev and file for the Debian package's
  # dependencies (CPack finds the ELF files with file), lintian to check that
  # package as Debian checks its own, bash-completion for
  # the completion's test, ncurses-term for the terminfo entries (putty...)
  # whose keys the tests read. clang and its
  # run-time libraries build the fuzz targets (libFuzzer) that CI runs; g++
  # builds everything else, also under the sanitizers.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux locales python3 python3-websockets
             mandoc pandoc dpkg-dev file lintian bash-completion clang libclang-rt-14-dev ncurses-term)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build=${1:-build}
shift || true
if $programs_only; then
  set -- -DKORVAN_TESTS=OFF -DKORVAN_BENCH=OFF "$@"
fi
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
