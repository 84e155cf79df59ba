#!/bin/bash
# Interpreter pace: the same loops in zumak and in tclsh (top level), run in
# alternating rounds in one run; prints lines per second and the ratios. A
# second zumak (an older build) may be named to compare the two. Not run in CI.
# Usage: bench/zumak_vs_tcl.sh [BUILD_DIR] [ROUNDS] [OTHER_ZUMAK]
set -euo pipefail
build=${1:-build-rel}
rounds=${2:-5}
other=${3:-}
zumak=$(realpath "$build/src/zumak")
[ -n "$other" ] && other=$(realpath "$other")
if ! command -v tclsh >/dev/null; then
  echo "tclsh is missing: sudo apt-get install tcl" >&2
  exit 1
fi
n=${KORVAN_LOOP_COUNT:-500000}
scan=${KORVAN_SCAN_LINES:-2000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Every loop turn is two lines (the body and its test) in both languages;
# the scan counts the lines it passes.
crlf() { sed 's/$/\r/' >"$1"; }
crlf "$dir/count.zmk" <<Z
DEFLONG I N
N = $n
LABEL BOUCLE
INC(I)
IF LESS(I, N) GOTO BOUCLE
Z
crlf "$dir/add.zmk" <<Z
DEFLONG I N
DEFREAL X
N = $n
LABEL BOUCLE
X = ADD(X, 1.5)
INC(I)
IF LESS(I, N) GOTO BOUCLE
Z
crlf "$dir/string.zmk" <<Z
DEFLONG I N
DEFSTR S
N = $n
S = 'abcdefghij'
LABEL BOUCLE
S = CONCAT(COPY(S, 2, 9), 'x')
INC(I)
IF LESS(I, N) GOTO BOUCLE
Z
{
  echo "DEFLONG I"
  echo "GOTO FIN"
  awk -v n="$scan" 'BEGIN { for (k = 0; k < n; ++k) print "I = ADD(I, " k ")" }'
  echo "LABEL FIN"
} | crlf "$dir/scan.zmk"
printf 'PRINT(%s)\r\n' "'x'" >"$dir/empty.zmk"
cat >"$dir/count.tcl" <<T
set i 0; set n $n
while {\$i < \$n} {incr i}
T
cat >"$dir/add.tcl" <<T
set i 0; set n $n; set x 0.0
while {\$i < \$n} {set x [expr {\$x + 1.5}]; incr i}
T
cat >"$dir/string.tcl" <<T
set i 0; set n $n; set s abcdefghij
while {\$i < \$n} {set s "[string range \$s 1 9]x"; incr i}
T

# CPU seconds (user + system) of one run.
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is missing: sudo apt-get install time" >&2; exit 1; }
cpu() {
  /usr/bin/time -o "$dir/time" -f '%U %S' "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.3f", $1 + $2 }' "$dir/time"
}

declare -A best
keep() {  # keep the fastest round of each
  local key=$1 v=$2
  if [ -z "${best[$key]:-}" ] || awk -v a="$v" -v b="${best[$key]}" 'BEGIN { exit !(a < b) }'; then
    best[$key]=$v
  fi
}
cd "$dir"
for ((r = 0; r < rounds; ++r)); do
  for w in count add string; do
    keep "zumak $w" "$(cpu "$zumak" "$w.zmk")"
    keep "tcl $w" "$(cpu tclsh "$w.tcl")"
    [ -n "$other" ] && keep "other $w" "$(cpu "$other" "$w.zmk")"
  done
  keep "zumak scan" "$(cpu "$zumak" scan.zmk)"
  keep "zumak empty" "$(cpu "$zumak" empty.zmk)"
  if [ -n "$other" ]; then
    keep "other scan" "$(cpu "$other" scan.zmk)"
    keep "other empty" "$(cpu "$other" empty.zmk)"
  fi
done

rate() {  # lines per second, the start-up of an empty script taken off for zumak
  local seconds=$1 lines=$2 startup=${3:-0}
  awk -v s="$seconds" -v l="$lines" -v z="$startup" 'BEGIN { d = s - z; if (d <= 0) d = 0.001; printf "%.2f", l / d / 1e6 }'
}
echo "zumak: $zumak, $rounds rounds, $n turns, best CPU time of each"
for w in count add string; do
  z=$(rate "${best[zumak $w]}" $((2 * n)) "${best[zumak empty]}")
  t=$(rate "${best[tcl $w]}" $((2 * n)))
  line=$(printf '%-7s zumak %6s M lines/s  tcl %6s M lines/s  zumak/tcl %s' "$w" "$z" "$t" \
    "$(awk -v a="$z" -v b="$t" 'BEGIN { printf "%.2f", a / b }')")
  if [ -n "$other" ]; then
    o=$(rate "${best[other $w]}" $((2 * n)) "${best[other empty]}")
    line+=$(printf '  other %6s  zumak/other %s' "$o" "$(awk -v a="$z" -v b="$o" 'BEGIN { printf "%.2f", a / b }')")
  fi
  echo "$line"
done
z=$(rate "${best[zumak scan]}" "$scan" "${best[zumak empty]}")
line=$(printf '%-7s zumak %6s M lines/s' scan "$z")
if [ -n "$other" ]; then
  o=$(rate "${best[other scan]}" "$scan" "${best[other empty]}")
  line+=$(printf '  other %6s  zumak/other %s' "$o" "$(awk -v a="$z" -v b="$o" 'BEGIN { printf "%.2f", a / b }')")
fi
echo "$line"
