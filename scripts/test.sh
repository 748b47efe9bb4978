#!/usr/bin/env bash
# Builds everything and runs every test: once with g++ (and the tests that send infrared twice,
# comparing what they sent), once with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, where the fuzz targets also run for a bounded time each; then
# the tests of the modules whose threads meet once more under ThreadSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)
# Python's own packages come from Debian (Pillow for picture checks), not from a user install.
export PATH=/usr/bin:$PATH

cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$jobs"
# Every test, then those that sent infrared once more: both runs must send the same, byte for byte.
"$top/scripts/check_ir_determinism.sh" "$top/build" "$jobs"

CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-sanitize" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRK_SANITIZE=ON -DZIRK_FUZZ=ON -DZIRK_BENCHMARKS=OFF
cmake --build "$top/build-sanitize" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$top/scripts/leak_suppressions.txt"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs"

# ThreadSanitizer over the tests of the modules whose threads meet (label "threads").
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-tsan" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRK_TSAN=ON -DZIRK_BENCHMARKS=OFF
cmake --build "$top/build-tsan" -j"$jobs" --target thread_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# Half as many at once: the instrumented program runs many times slower, and its end-to-end
# tests wait on real threads.
ctest --test-dir "$top/build-tsan" --output-on-failure -j"$(( (jobs + 1) / 2 ))" -L threads
echo "All tests passed."
