#!/usr/bin/env bash
# Writes the manual pages from their Markdown sources with pandoc:
# docs/NAME.SECTION.md becomes OUTDIR/NAME.SECTION. The pages are kept in
# man/ beside their sources, so that neither building nor installing needs
# pandoc; `ninja man` (or this script) writes them again after an edit.
# Usage: docs/make_man.sh VERSION DATE OUTDIR
set -euo pipefail
version=$1
date=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
for source in "$here"/*.[1-8].md; do
  page=$(basename "$source" .md)        # zumak.7
  name=${page%.*}
  section=${page##*.}
  title=$(tr '[:lower:]' '[:upper:]' <<<"$name")
  # pandoc 2.17 names inline code with a font of its own (V, mapped by .ftr)
  # that mandoc does not know: literal words are bold, as man pages write
  # them, and code blocks plain. A paragraph mark right after a heading is
  # dropped, as mandoc asks. Table columns get their widths from the
  # terminal rather than from pandoc's idea of 72 columns: each as wide as
  # its words, the last one taking the rest of the line. Code is never cut
  # by a hyphen, and lines are not stretched to the margin. A table starts
  # on a new page when it would straddle one (groff, paginating, otherwise
  # warns that a row's text block will not fit).
  pandoc --standalone --from markdown-smart --to man \
      -M title="$title" -M section="$section" -M date="$date" \
      -M footer="korvan $version" -M header="KORVAN Manual" "$source" |
    sed -e '/^\.\\" Define V font/,/^\.\\}$/d' \
        -e '/^\.el \\{\\$/,/^\.\\}$/d' \
        -e 's/\\f\[V\]/\\f[B]/g; s/\\f\[C\]/\\f[R]/g' \
        -e 's/^\.hy$/.nh\n.ad l/' \
        -e 's/^\.TS$/.ne 16v\n.TS/' |
    awk '/^\.(SH|SS) / { print; heading = 1; next }
         heading && /^\.PP$/ { heading = 0; next }
         /^([lrc]w\([0-9.]+n\) )*[lrc]w\([0-9.]+n\)\.$/ {
           gsub(/w\([0-9.]+n\)/, ""); sub(/\.$/, "x."); heading = 0; print; next }
         { heading = 0; print }' >"$out/$page"
done
