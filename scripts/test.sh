#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the plain
# build, then a clang build with AddressSanitizer and UndefinedBehaviorSanitizer,
# which also builds the fuzz targets and gives each a short run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
jobs=$(nproc)

bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
CC=clang CXX=clang++ bash scripts/build.sh build-asan \
  -DCMAKE_BUILD_TYPE=Debug -DTRIVANE_SANITIZE=ON -DTRIVANE_BENCH=OFF -DTRIVANE_FUZZ=ON

# Short fuzz runs: each target of fuzz/AREA starts from fuzz/AREA/seeds and
# stops by itself.
for area in fuzz/*/; do
  for name in $(sed -n 's/^add_executable(\([A-Za-z0-9_]*_fuzz\).*/\1/p' "$area/CMakeLists.txt"); do
    fuzzer="build-asan/bin/$name"
    [ -x "$fuzzer" ] || { echo "missing fuzz target $name" >&2; exit 1; }
    work=$(mktemp -d)
    corpora=("$work")
    [ -d "$area/seeds" ] && corpora+=("$area/seeds")
    # An area may hold its target to less memory (fuzz/AREA/rss_limit_mb).
    rss=2048
    [ -f "$area/rss_limit_mb" ] && rss=$(cat "$area/rss_limit_mb")
    # ... and add sanitizer options of its own (fuzz/AREA/asan_options).
    asan=$ASAN_OPTIONS
    [ -f "$area/asan_options" ] && asan="$asan:$(cat "$area/asan_options")"
    echo "== $name (rss limit $rss MB)"
    if ! ASAN_OPTIONS="$asan" "$fuzzer" -max_total_time=60 -rss_limit_mb="$rss" -print_final_stats=1 "${corpora[@]}" \
        > "$work.log" 2>&1; then
      tail -n 60 "$work.log"
      exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$work.log" || true
    rm -rf "$work" "$work.log"
  done
done

# Last, so that the run closes on the test summary.
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
