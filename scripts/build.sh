#!/usr/bin/env bash
# build.sh BUILD_DIR [cmake options...]
set -euo pipefail
dir=${1:-build}; shift || true
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@"
cmake --build "$dir" -j"$(nproc)"
