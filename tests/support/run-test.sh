#!/usr/bin/env bash
# Runs one test executable with a home folder and a temporary folder of its own, both removed
# afterwards: whatever the test or the libraries it drives leave behind (Ghostscript's scratch
# files, Qt's runtime folder) goes with them, and the suite leaves TMPDIR as it found it.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/pressvane-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tmp"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       XDG_CACHE_HOME="$work/home/.cache" TMPDIR="$work/tmp"
"$@"
