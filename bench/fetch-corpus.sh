#!/usr/bin/env bash
# Downloads real manuals for the benchmarks from Debian's package archive and lists them.
#
#   bench/fetch-corpus.sh [cache-folder]    (default: ~/.cache/pressvane-bench-corpus)
#
# Each package is fetched with `apt-get download` (nothing is installed) and unpacked with
# `dpkg-deb -x` into the cache folder, which lies outside the repository: none of it is ever
# committed. The manuals named below are linked into <cache>/pdfs, the folder the benchmark
# programs take. A package already unpacked is not fetched again.
set -euo pipefail

cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/pressvane-bench-corpus}

# A package, then the manuals taken from it: 8 files, 80 MiB, 221 to 2,415 pages, all with
# object streams, from three producers (LuaTeX, pdfTeX, Ghostscript) and two page-tree layouts
# (branches of a few kids, one flat list).
manuals=(
  "texlive-pictures-doc pgfmanual.pdf pgfplots.pdf genealogytree.pdf"
  "lilypond-doc-pdf notation.pdf learning.pdf"
  "r-doc-pdf refman.pdf"
  "octave-doc octave.pdf"
  "gnuplot-doc gnuplot.pdf"
)

mkdir -p "$cache/debs" "$cache/unpacked" "$cache/pdfs"
for entry in "${manuals[@]}"; do
  read -r package names <<<"$entry"
  target="$cache/unpacked/$package"
  if [ ! -d "$target" ]; then
    echo "fetching $package" >&2
    (cd "$cache/debs" && apt-get download -q "$package" >&2)
    debs=("$cache/debs/${package}_"*.deb)
    rm -rf "$target.partial"
    mkdir -p "$target.partial"
    dpkg-deb -x "${debs[-1]}" "$target.partial"
    mv "$target.partial" "$target"
  fi
  for name in $names; do
    path=$(find "$target" -type f \( -name "$name" -o -name "$name.gz" \) -print -quit)
    if [ -z "$path" ]; then
      echo "$package has no $name" >&2
      exit 1
    fi
    case "$path" in
      *.gz) gunzip -c "$path" >"$cache/pdfs/$name" ;;
      *) ln -f "$path" "$cache/pdfs/$name" ;;
    esac
  done
done

echo "$cache/pdfs:"
ls -l "$cache/pdfs"
