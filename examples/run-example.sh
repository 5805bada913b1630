#!/usr/bin/env bash
# run-example.sh [BUILD_DIR]: the host loads the module and the example
# drawing, and the script exports it to out/parts.stl.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out="$here/../out"
mkdir -p "$out"
rm -f "$out/parts.stl"
cd "$out"
"$build/bin/arxhost" -s "$here/export.scr" "$here/parts.dxf"
if [ -f "$out/parts.stl" ]; then
  echo
  echo "STL file written: $(cd "$out" && pwd)/parts.stl ($(stat -c %s "$out/parts.stl") bytes)"
else
  echo "No STL file was written." >&2
  exit 1
fi
