#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user installs it, and checks that the
# Ghostscript helper, the licence and the list of third-party libraries come beside the program,
# as they are in the sources, and that the list names every library the installed program, its
# helper and libServiceLink link directly.
#   check-install.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pressvane-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

program=$(find "$prefix" -name Pressvane -type f)
if [ ! -x "$program" ]; then
  echo "the program is not installed" >&2
  exit 1
fi
status=0
helper="$(dirname "$program")/pressvane-ghostscript"
if [ ! -x "$helper" ]; then
  echo "the Ghostscript helper is not installed beside the program" >&2
  status=1
fi
for file in LICENSE THIRD-PARTY.md; do
  if ! cmp -s "$source/$file" "$(dirname "$program")/$file"; then
    echo "$file is not installed beside the program" >&2
    status=1
  fi
done

# The libraries the install brings itself are ours; the sanitizer runtimes belong to the
# sanitizer build alone.
binaries=("$program" $(find "$prefix" \( -name 'libServiceLink.so.*' -o -name pressvane-ghostscript \) -type f))
for library in $(readelf -d "${binaries[@]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort -u); do
  case $library in
    lib*san.so*) continue ;;
  esac
  if [ -n "$(find "$prefix" -name "$library")" ]; then
    continue
  fi
  if ! grep -qF "\`$library\`" "$source/THIRD-PARTY.md"; then
    echo "THIRD-PARTY.md does not name $library, which the program links" >&2
    status=1
  fi
done
exit $status
