#!/usr/bin/env bash
# Builds fuzz/ with clang and libFuzzer and runs each target for the given number of seconds (default 60).
# scripts/fuzz.sh [seconds] [target-name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-60}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLURIX_FUZZ=ON -DTELLURIX_TESTS=OFF -DTELLURIX_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target tlx_fuzz
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Only the programs: the folder also holds CMake's own files and folders.
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)
fi
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  corpus=$build/corpus/$t
  mkdir -p "$corpus" "$build/crashes"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  # A crashing input is saved as $build/crashes/<target>-crash-<hash>; replay it with the program and that file.
  "$build/fuzz/$t" -max_total_time="$seconds" -artifact_prefix="$build/crashes/$t-" "$corpus" "${seeds[@]}"
done
