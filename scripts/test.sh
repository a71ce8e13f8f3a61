#!/usr/bin/env bash
# The whole test suite, stage by stage; stops at the first failure.
#   1. release build, QtTest suites and CLI tests
#   2. the same under AddressSanitizer + UndefinedBehaviorSanitizer, with
#      LeakSanitizer (only process-lifetime singletons may remain, and those
#      are freed at exit)
#   3. concurrency stress tests under ThreadSanitizer
#   4. every fuzz target for a bounded time under ASan + UBSan (clang)
#   5. cross build for 32-bit ARM (armhf), whole suite under qemu-arm
# Set TARSIN_FUZZ_SECONDS to change the time per fuzz target (default 120; the
# targets run side by side, so the stage takes about that long).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS

stage() { printf '\n=== %s (%ds so far) ===\n' "$*" $((SECONDS - started)); }

stage "release build and tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

stage "AddressSanitizer + UndefinedBehaviorSanitizer + LeakSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

stage "ThreadSanitizer stress tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" -L stress

stage "fuzz targets, ${TARSIN_FUZZ_SECONDS:-120}s each"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/run-fuzzers.sh build/fuzz "${TARSIN_FUZZ_SECONDS:-120}"

stage "armhf cross build, tests under qemu-arm"
cmake --preset armhf >/dev/null
cmake --build --preset armhf -j "$jobs"
ctest --preset armhf -j "$jobs"
# The CLI tests, built for the host, drive the ARM tool in the emulator.
TARSIN_CLI_TOOL=$PWD/build/armhf/tests/cli/tarsin-emulated ctest --preset default -j "$jobs" -L cli

stage "all stages passed"
