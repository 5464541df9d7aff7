#!/usr/bin/env bash
# Release build of bench/ and every benchmark run once. Extra arguments go to each benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTELLURIX_TESTS=OFF -DTELLURIX_BENCH=ON
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Only the programs: the folder also holds CMake's own files and folders.
for b in $(find "$build/bench" -maxdepth 1 -type f -executable -name 'bench_*' | sort); do
  echo "== $(basename "$b")"
  "$b" "$@"
done
