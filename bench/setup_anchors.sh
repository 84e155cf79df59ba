#!/bin/bash
# Installs what bench/zumak_vs_tcl.sh compares zumak with (Tcl, Lua 5.4,
# Python 3) and the CPU-time reader it runs them under. Debian packages only;
# not part of scripts/setup.sh, since neither the build nor the tests need them.
set -euo pipefail
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends tcl lua5.4 python3
