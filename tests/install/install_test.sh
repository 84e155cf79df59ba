#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as `cmake --install` does for a
# user, and tries what was installed: each program's --version and --help,
# zumak on an installed example, the manual pages where man looks for them,
# and the bash completion as bash-completion finds it.
# Usage: install_test.sh BUILD_DIR SCRATCH_DIR VERSION SOURCE_DIR
set -uo pipefail
build=$1 scratch=$2 version=$3 source=$4
prefix=/usr/local
rm -rf "$scratch"
mkdir -p "$scratch"
if ! DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log"
  exit 1
fi
root=$scratch/root$prefix
faults=0
fault() { echo "FAIL: $*"; faults=$((faults + 1)); }

for program in korvan zumak korvan-vdt minitel-sim korvan-modem; do
  bin=$root/bin/$program
  [ -x "$bin" ] || { fault "$program is not installed in bin/"; continue; }
  out=$("$bin" --version 2>&1)
  status=$?
  [ $status -eq 0 ] || fault "$program --version ended with status $status"
  [ "$out" = "$program $version" ] || fault "$program --version printed '$out', not '$program $version'"
  out=$("$bin" --help 2>&1)
  status=$?
  [ $status -eq 0 ] || fault "$program --help ended with status $status"
  [ -n "$out" ] || fault "$program --help printed nothing"
  [ -f "$root/share/man/man1/$program.1.gz" ] || fault "no manual page $program(1) (compressed)"
  [ -f "$root/share/bash-completion/completions/$program" ] || fault "no completion for $program"
done
[ -f "$root/share/man/man7/zumak.7.gz" ] || fault "no manual page zumak(7) (compressed)"
[ -f "$root/lib/systemd/system/korvan-modem@.service" ] || fault "no systemd unit korvan-modem@.service"
[ -f "$root/share/doc/korvan/README.md" ] || fault "no README in share/doc/korvan"
# Every link of the installed README to a file leads to an installed one.
for link in $(grep -o '](\([^)#]*\)' "$root/share/doc/korvan/README.md" | sed 's/^](//' | grep -v '^[a-z]*://'); do
  [ -e "$root/share/doc/korvan/$link" ] || fault "the installed README links $link, which is not installed"
done

# An installed example, run by the installed zumak, away from the sources.
mkdir -p "$scratch/work"
if (cd "$scratch/work" && LC_ALL=C.UTF-8 "$root/bin/zumak" "$root/share/doc/korvan/examples/demo.zmk" \
      >"$scratch/demo.out" 2>&1); then
  diff <(tr -d '\r' <"$source/examples/demo.expected") <(tr -d '\r' <"$scratch/demo.out") ||
    fault "the installed demo.zmk printed something else than examples/demo.expected"
else
  fault "zumak could not run the installed demo.zmk: $(cat "$scratch/demo.out")"
fi

# man finds the pages under the prefix.
if command -v man >/dev/null; then
  MANPATH=$root/share/man man -w zumak.7 >/dev/null 2>&1 || fault "man does not find zumak(7) in share/man"
fi

# bash-completion loads each program's completion from the installed files.
if [ -r /usr/share/bash-completion/bash_completion ]; then
  for program in korvan zumak korvan-vdt minitel-sim korvan-modem; do
    XDG_DATA_DIRS=$root/share bash -c '
      source /usr/share/bash-completion/bash_completion
      __load_completion "$1" && complete -p "$1"' _ "$program" >/dev/null 2>&1 ||
      fault "bash-completion does not load the installed completion of $program"
  done
fi

echo "$faults faults"
[ $faults -eq 0 ]
