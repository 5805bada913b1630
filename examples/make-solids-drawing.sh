#!/usr/bin/env bash
# make-solids-drawing.sh [BUILD_DIR]: rebuilds solids.dxf, a drawing whose
# 3D solids are stored as ACIS data (SAT text in groups 1 and 3, as DXF R2000
# to R2010 keep them). The host makes each solid with its own commands and
# writes it with _ACISOUT; solids_dxf.py wraps the SAT files in the drawing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
solids=(
  "_BOX|0,0,0|40,30,12"
  "_CYLINDER|60,15,0|10|25"
  "_CONE|95,15,0|12|T|4|20"
  "_SPHERE|130,15,12|12"
  "_TORUS|170,15,8|14|4"
)
i=0
for spec in "${solids[@]}"; do
  IFS='|' read -r -a answers <<< "$spec"
  printf '%s\n' "${answers[@]}" > "$work/make.scr"
  printf '_ACISOUT\nALL\n\n%s\n' "$work/part$i.sat" >> "$work/make.scr"
  "$build/bin/arxhost" -s "$work/make.scr" > "$work/make$i.log"
  test -s "$work/part$i.sat"
  i=$((i + 1))
done
python3 "$here/solids_dxf.py" "$here/solids.dxf" "$work"/part*.sat
echo "Written: $here/solids.dxf"
