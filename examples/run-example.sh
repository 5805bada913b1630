#!/usr/bin/env bash
# run-example.sh [BUILD_DIR]: the host loads the module and the example
# drawing, and the script exports it to out/parts.stl; then the drawing of
# solids stored as ACIS data is read, exported to out/solids.stl and its
# solids written back out to out/solids.sat.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
out="$here/../out"
mkdir -p "$out"
rm -f "$out/parts.stl" "$out/solids.stl" "$out/solids.sat"
cd "$out"
"$build/bin/arxhost" -s "$here/export.scr" "$here/parts.dxf"
if [ -f "$out/parts.stl" ]; then
  echo
  echo "STL file written: $(cd "$out" && pwd)/parts.stl ($(stat -c %s "$out/parts.stl") bytes)"
else
  echo "No STL file was written." >&2
  exit 1
fi

echo
"$build/bin/arxhost" -s "$here/export-solids.scr" "$here/solids.dxf"
for f in solids.stl solids.sat; do
  if [ ! -f "$out/$f" ]; then
    echo "No $f was written." >&2
    exit 1
  fi
  echo "Written: $(cd "$out" && pwd)/$f ($(stat -c %s "$out/$f") bytes)"
done
