#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted as .clang-format
# says (tables keep their layout between "// clang-format off" and "on").
# Lists the files that are not and exits 1; run clang-format -i on them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tool=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$tool" ]; then
  echo "clang-format is not installed (debian-packages.txt lists it)" >&2
  exit 1
fi
bad=0
while IFS= read -r -d '' f; do
  if ! "$tool" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=1
  fi
done < <(find apps bench brain bridges engine fuzz match persistence platform referee shell \
           tests tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
exit $bad
