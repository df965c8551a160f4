#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then every test again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the window's tests drawn offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_BENCH=ON \
  -DQUILLMARK_TESTS=ON -DQUILLMARK_GUI=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMARK_SANITIZE=ON -DQUILLMARK_GUI=ON
cmake --build build/asan -j "$jobs"
# Leaks that Qt and fontconfig keep for the process's life on purpose are suppressed.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/leak_suppressions.txt:print_suppressions=0 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
