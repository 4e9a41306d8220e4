#!/usr/bin/env bash
# Runs one test executable with a temporary home folder of its own, removed afterwards.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/pressvane-test.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
"$@"
