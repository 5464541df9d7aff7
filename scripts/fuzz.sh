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
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(cd "$build/fuzz" && ls fuzz_*))
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  seeds=fuzz/corpus/$t
  [ -d "$seeds" ] || seeds=
  "$build/fuzz/$t" -max_total_time="$seconds" "$corpus" $seeds
done
