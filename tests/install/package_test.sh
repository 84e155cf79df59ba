#!/usr/bin/env bash
# Makes the Debian package of the build with CPack and reads it back: its
# file list (dpkg-deb -c), and its dependencies, which must name the package
# of every library an ELF file in it needs (dpkg-shlibdeps's work); and, where
# lintian is installed, lintian's verdict: no error and no warning.
# Exit 77 (skipped) without dpkg-deb and dpkg-shlibdeps (package dpkg-dev),
# file or objdump.
# Usage: package_test.sh BUILD_DIR SCRATCH_DIR VERSION
set -uo pipefail
build=$1 scratch=$2 version=$3
for tool in cpack dpkg-deb dpkg-shlibdeps file objdump; do
  command -v $tool >/dev/null || { echo "$tool is missing"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$(ls "$scratch"/korvan_"$version"-*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no korvan_$version-*.deb"; cat "$scratch/cpack.log"; exit 1; }
faults=0
fault() { echo "FAIL: $*"; faults=$((faults + 1)); }

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's:^\./::' >"$scratch/files"
for file in usr/bin/korvan usr/bin/zumak usr/bin/korvan-vdt usr/bin/minitel-sim \
    usr/share/man/man1/korvan.1.gz usr/share/man/man1/zumak.1.gz usr/share/man/man1/korvan-vdt.1.gz \
    usr/share/man/man1/minitel-sim.1.gz usr/share/man/man7/zumak.7.gz \
    usr/share/doc/korvan/changelog.Debian.gz usr/share/doc/korvan/copyright \
    usr/share/doc/korvan/docs/zumak.7.md \
    usr/share/bash-completion/completions/korvan usr/share/bash-completion/completions/zumak \
    usr/share/bash-completion/completions/korvan-vdt usr/share/bash-completion/completions/minitel-sim \
    usr/bin/korvan-modem usr/share/man/man1/korvan-modem.1.gz usr/share/bash-completion/completions/korvan-modem usr/lib/systemd/system/korvan-modem@.service \
    usr/share/doc/korvan/README.md usr/share/doc/korvan/examples/annuaire.zmk; do
  grep -qx "$file" "$scratch/files" || fault "the package lacks /$file"
done
grep -v '^usr/' "$scratch/files" | grep -qv '^$' && fault "files outside /usr: $(grep -v '^usr/' "$scratch/files" | tr '\n' ' ')"

# Every library that a program or a module of the package needs comes from a
# package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fault "the package declares no dependencies"
# The package names alone, one a line: "libc6 (>= 2.34), a | b" gives libc6, a, b.
sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | awk 'NF { print $1 }' >"$scratch/depends"
dpkg-deb -x "$deb" "$scratch/root"
while IFS= read -r elf; do
  for soname in $(objdump -p "$elf" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
    [ -n "$path" ] || continue  # a library of the package's own
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || continue
    grep -qxF "$owner" "$scratch/depends" || fault "${elf#"$scratch"/root} needs $soname from $owner, which Depends does not name"
  done
done < <(find "$scratch/root" -type f -exec sh -c 'head -c 4 "$1" | grep -q "ELF"' _ {} \; -print)

# Debian's own check of a package, on everything it carries (programs, module,
# pages, units). Skipped where lintian is not installed (setup.sh installs it).
if command -v lintian >/dev/null; then
  lintian --allow-root --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1
  if grep -qE '^[EW]: ' "$scratch/lintian"; then
    fault "lintian finds errors or warnings:"
    grep -E '^[EW]: ' "$scratch/lintian"
  fi
else
  echo "lintian is not installed: the package is not checked by it"
fi

echo "$faults faults"
[ $faults -eq 0 ]
