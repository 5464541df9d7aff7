#!/usr/bin/env bash
# Builds fuzz/ with clang and libFuzzer and runs each target for the given number of seconds (default 60).
# scripts/fuzz.sh [seconds] [target-name ...]; FUZZ_TIMEOUT (seconds, default 10) is the longest one input may run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${1:-60}
shift || true
build=build-fuzz
# _GLIBCXX_ASSERTIONS makes the standard library check its indexes and preconditions (operator[], front(),
# back() on an empty container), so the fuzzer sees those faults as crashes too, in every library it reaches.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -DTELLURIX_FUZZ=ON -DTELLURIX_TESTS=OFF -DTELLURIX_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target tlx_fuzz
# Stop at the first fault of any kind, leaks included; an input that runs longer than $timeout seconds is a
# hang and is saved like a crash.
timeout=${FUZZ_TIMEOUT:-10}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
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
  # A target names the input length it needs in a line "// fuzz-max-len: 65536": its inputs may then grow to
  # that length from the start, far past its seeds (libFuzzer otherwise keeps them near the largest seed).
  length=()
  max_len=$(sed -n 's|^// fuzz-max-len: *\([0-9][0-9]*\).*|\1|p' "fuzz/$t.cpp" 2>/dev/null | head -n 1)
  [ -n "$max_len" ] && length=(-max_len="$max_len" -len_control=0)
  # A crashing input is saved as $build/crashes/<target>-crash-<hash>; replay it with the program and that file.
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 "${length[@]}" \
    -artifact_prefix="$build/crashes/$t-" "$corpus" "${seeds[@]}"
done
