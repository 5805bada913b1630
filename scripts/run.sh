#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example: the host loads the
# module and the example drawing and exports it to STL from a script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVANE_BENCH=OFF
exec bash examples/run-example.sh build
