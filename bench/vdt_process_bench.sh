#!/bin/bash
# korvan-vdt over whole processes: pages a second with one process a page
# (start-up included) for the text and for a picture, and pictures a second
# with one process for them all (--pages --format png). Not run in CI.
# Usage:
#   [CORPUS=DIR] [PAGES=N] [OTHER=korvan-vdt] [VDT2BMP=vdt2bmp] \
#     bench/vdt_process_bench.sh [BUILD_DIR]
# CORPUS defaults to ../shared/corpus/vdt (read at run time, never copied);
# OTHER names another korvan-vdt (an older build) to time the same way;
# VDT2BMP names a build of vdt2bmp, run as "$VDT2BMP $VDT2BMP_ARGS FILE" in a
# scratch folder, one process a page.
set -euo pipefail
build=${1:-build}
tool=$(realpath "$build/src/korvan-vdt")
corpus=${CORPUS:-$(dirname "$0")/../../shared/corpus/vdt}
pages=${PAGES:-200}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mapfile -t files < <(find "$corpus" -type f -name '*.vdt*' | sort | head -n "$pages")
count=${#files[@]}
[ "$count" -gt 0 ] || { echo "no .vdt files under $corpus" >&2; exit 1; }

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%8.1f /s\n", n / (b - a) }'; }

run() {  # name, then the command for one page ({} the file)
  local name=$1 start end
  shift
  start=$(now)
  for f in "${files[@]}"; do "${@/\{\}/$f}" >/dev/null 2>&1 || true; done
  end=$(now)
  printf "%-44s" "$name"
  rate "$count" "$start" "$end"
}

time_tool() {  # label, korvan-vdt
  local label=$1 vdt=$2 start end made
  run "$label: text, a process a page" "$vdt" {}
  run "$label: picture, a process a page" "$vdt" --png "$dir/page.png" {}
  rm -rf "$dir/pages"
  start=$(now)
  "$vdt" --pages "$dir/pages" --format png "${files[@]}" >/dev/null 2>&1 || true
  end=$(now)
  made=$(find "$dir/pages" -name 'page-*.png' | wc -l)
  printf "%-44s" "$label: pictures, one process ($made)"
  rate "$made" "$start" "$end"
}

echo "$count files from $corpus"
run "baseline: /bin/true, a process a page" /bin/true {}
time_tool "korvan-vdt" "$tool"
if [ -n "${OTHER:-}" ]; then time_tool "other" "$(realpath "$OTHER")"; fi
if [ -n "${VDT2BMP:-}" ]; then
  (cd "$dir" && run "vdt2bmp: picture, a process a page" "$(realpath "$VDT2BMP")" ${VDT2BMP_ARGS:--bmp} {})
fi
