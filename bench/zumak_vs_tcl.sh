#!/bin/bash
# Interpreter pace: the same loops in zumak, in Tcl (top level and in a proc),
# Lua 5.4 and Python (in a function), run in alternating rounds in one run.
# Every figure is the median CPU time of its rounds, less the median of the
# same program running an empty script, so that no program's start-up counts.
# Prints zumak's lines per second and every program's speed relative to
# zumak's on each loop. A second zumak (an older build) may be named to
# compare the two. bench/setup_anchors.sh installs the other languages.
# Not run in CI.
# Usage: bench/zumak_vs_tcl.sh [BUILD_DIR] [ROUNDS] [OTHER_ZUMAK]
set -euo pipefail
build=${1:-build-rel}
rounds=${2:-7}
other=${3:-}
zumak=$(realpath "$build/src/zumak")
[ -n "$other" ] && other=$(realpath "$other")
for tool in tclsh lua5.4 python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: bench/setup_anchors.sh installs it" >&2
    exit 1
  fi
done
n=${KORVAN_LOOP_COUNT:-500000}
scan=${KORVAN_SCAN_LINES:-2000000}
# The fast anchors run more turns, so that their loops stand well above
# the noise of their start-up; every speed is compared per turn.
fast=$((10 * n))
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

crlf() { sed 's/$/\r/' >"$1"; }
# zumak: the loops, and the lines each runs (a jump reads its label's line
# itself; a label reached by falling through is a line of its own).
crlf "$dir/count.zmk" <<Z
DEFLONG I N
N = $n
LABEL BOUCLE
INC(I)
IF LESS(I, N) GOTO BOUCLE
Z
crlf "$dir/sliding.zmk" <<Z
DEFLONG I N
DEFSTR S
N = $n
S = 'abcdefghij'
LABEL BOUCLE
S = CONCAT(COPY(S, 2, 9), 'x')
INC(I)
IF LESS(I, N) GOTO BOUCLE
Z
crlf "$dir/append.zmk" <<Z
DEFLONG I N
DEFSTR S
N = $n
LABEL BOUCLE
S = CONCAT(S, 'x')
IF LESS(LENGTH(S), 200) GOTO SANS_VIDER
S = ''
LABEL SANS_VIDER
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
declare -A lines=(
  [count]=$((2 * n))
  [sliding]=$((3 * n))
  [append]=$((4 * n + 2 * (n / 200)))
  [add]=$((3 * n))
)
{
  echo "DEFLONG I"
  echo "GOTO FIN"
  awk -v n="$scan" 'BEGIN { for (k = 0; k < n; ++k) print "I = ADD(I, " k ")" }'
  echo "LABEL FIN"
} | crlf "$dir/scan.zmk"
printf 'PRINT(%s)\r\n' "'x'" >"$dir/empty.zmk"

# Tcl: the same loop body at the top level and in a proc.
tcl_body() {
  case $1 in
    count) echo 'while {$i < $n} {incr i}' ;;
    sliding) echo 'set s abcdefghij; while {$i < $n} {set s "[string range $s 1 9]x"; incr i}' ;;
    append) echo 'set s ""; while {$i < $n} {append s x; if {[string length $s] >= 200} {set s ""}; incr i}' ;;
    add) echo 'set x 0.0; while {$i < $n} {set x [expr {$x + 1.5}]; incr i}' ;;
  esac
}
lua_body() {
  case $1 in
    count) echo 'while i < n do i = i + 1 end' ;;
    sliding) echo 'local s = "abcdefghij"; while i < n do s = string.sub(s, 2, 10) .. "x"; i = i + 1 end' ;;
    append) echo 'local s = ""; while i < n do s = s .. "x"; if #s >= 200 then s = "" end; i = i + 1 end' ;;
    add) echo 'local x = 0.0; while i < n do x = x + 1.5; i = i + 1 end' ;;
  esac
}
python_body() {
  case $1 in
    count) printf '    while i < n:\n        i += 1\n' ;;
    sliding) printf '    s = "abcdefghij"\n    while i < n:\n        s = s[1:10] + "x"\n        i += 1\n' ;;
    append) printf '    s = ""\n    while i < n:\n        s += "x"\n        if len(s) >= 200:\n            s = ""\n        i += 1\n' ;;
    add) printf '    x = 0.0\n    while i < n:\n        x += 1.5\n        i += 1\n' ;;
  esac
}
loops="count sliding append add"
for w in $loops; do
  printf 'set i 0; set n %s\n%s\n' "$n" "$(tcl_body $w)" >"$dir/$w.tcl"
  printf 'proc run {n} {\nset i 0\n%s\n}\nrun %s\n' "$(tcl_body $w)" "$fast" >"$dir/$w.proc.tcl"
  printf 'local n = %s\nlocal i = 0\n%s\n' "$fast" "$(lua_body $w)" >"$dir/$w.lua"
  printf 'def run(n):\n    i = 0\n%s\nrun(%s)\n' "$(python_body $w)" "$fast" >"$dir/$w.py"
done
: >"$dir/empty.tcl"
: >"$dir/empty.lua"
: >"$dir/empty.py"

# CPU seconds (user + system) of one run, to the microsecond.
cpu() {
  python3 - "$@" <<'P'
import resource, subprocess, sys
def spent():  # what the children waited for so far took, whoever waited
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
before = spent()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print("%.6f" % (spent() - before))
P
}

declare -A samples
keep() { samples[$1]="${samples[$1]:-} $2"; }
median() {
  tr ' ' '\n' <<<"${samples[$1]}" | awk 'NF' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

cd "$dir"
# A loop that fails would be timed as a fast one: each runs once first.
for w in $loops; do
  for run in "$zumak $w.zmk" "tclsh $w.tcl" "tclsh $w.proc.tcl" "lua5.4 $w.lua" "python3 $w.py"; do
    $run >/dev/null 2>&1 || { echo "failed: $run" >&2; exit 1; }
  done
done
for ((r = 0; r < rounds; ++r)); do
  for w in $loops; do
    keep "zumak $w" "$(cpu "$zumak" "$w.zmk")"
    keep "tcl $w" "$(cpu tclsh "$w.tcl")"
    keep "proc $w" "$(cpu tclsh "$w.proc.tcl")"
    keep "lua $w" "$(cpu lua5.4 "$w.lua")"
    keep "python $w" "$(cpu python3 "$w.py")"
    [ -n "$other" ] && keep "other $w" "$(cpu "$other" "$w.zmk")"
  done
  keep "zumak scan" "$(cpu "$zumak" scan.zmk)"
  keep "zumak empty" "$(cpu "$zumak" empty.zmk)"
  keep "tcl empty" "$(cpu tclsh empty.tcl)"
  keep "proc empty" "${samples[tcl empty]##* }"
  keep "lua empty" "$(cpu lua5.4 empty.lua)"
  keep "python empty" "$(cpu python3 empty.py)"
  if [ -n "$other" ]; then
    keep "other scan" "$(cpu "$other" scan.zmk)"
    keep "other empty" "$(cpu "$other" empty.zmk)"
  fi
done

# Seconds per unit (a turn or a line) of a program's loop, its start-up taken off.
per() {  # program loop units
  awk -v s="$(median "$1 $2")" -v z="$(median "$1 empty")" -v u="$3" \
    'BEGIN { d = s - z; if (d <= 0) d = 1e-6; printf "%.6e", d / u }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mrate() { awk -v t="$1" 'BEGIN { printf "%.2f", 1 / t / 1e6 }'; }

echo "zumak: $zumak; median CPU time of $rounds rounds, start-up taken off every program"
echo "zumak and Tcl top level: $n turns; Tcl proc, Lua, Python: $fast turns"
echo "speeds relative to zumak (per loop turn):"
printf '%-8s %14s %8s %8s %8s %8s' loop "zumak Mlines/s" "tcl" "tclproc" "lua5.4" "python"
[ -n "$other" ] && printf ' %8s' other
echo
for w in $loops; do
  zl=$(per zumak $w "${lines[$w]}")
  zt=$(per zumak $w "$n")
  printf '%-8s %14s %8s %8s %8s %8s' "$w" "$(mrate "$zl")" \
    "$(ratio "$zt" "$(per tcl $w "$n")")" "$(ratio "$zt" "$(per proc $w "$fast")")" \
    "$(ratio "$zt" "$(per lua $w "$fast")")" "$(ratio "$zt" "$(per python $w "$fast")")"
  [ -n "$other" ] && printf ' %8s' "$(ratio "$zt" "$(per other $w "$n")")"
  echo
done
line=$(printf '%-8s %14s' scan "$(mrate "$(per zumak scan "$scan")")")
[ -n "$other" ] && line+=$(printf '   other %s M lines/s' "$(mrate "$(per other scan "$scan")")")
echo "$line"
printf 'start-up (ms): zumak %s  tcl %s  lua5.4 %s  python %s\n' \
  "$(awk -v s="$(median 'zumak empty')" 'BEGIN { printf "%.2f", s * 1000 }')" \
  "$(awk -v s="$(median 'tcl empty')" 'BEGIN { printf "%.2f", s * 1000 }')" \
  "$(awk -v s="$(median 'lua empty')" 'BEGIN { printf "%.2f", s * 1000 }')" \
  "$(awk -v s="$(median 'python empty')" 'BEGIN { printf "%.2f", s * 1000 }')"
[ -n "$other" ] && printf 'start-up (ms): other %s\n' "$(awk -v s="$(median 'other empty')" 'BEGIN { printf "%.2f", s * 1000 }')"
exit 0
