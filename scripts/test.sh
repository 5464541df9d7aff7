#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
# Extra arguments go to ctest (e.g. scripts/test.sh -L comm_link).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# The code format (.clang-format) of the C++ files this branch changes against main, committed or not; every file
# where there is no main to compare with.
if git rev-parse --git-dir >/dev/null 2>&1; then
  if base=$(git merge-base HEAD main 2>/dev/null); then
    changed=$(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
              git ls-files --others --exclude-standard -- '*.cpp' '*.h')
  else
    changed=$(git ls-files -- '*.cpp' '*.h')
  fi
  if [ -n "$changed" ]; then
    # shellcheck disable=SC2086
    clang-format --dry-run -Werror $changed
  fi
fi

build=build-test
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTELLURIX_SANITIZE=ON -DTELLURIX_BENCH=OFF
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
