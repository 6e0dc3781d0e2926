#!/usr/bin/env bash
# ThreadSanitizer run of the host bridge, save writer and log tests (tests/tsan): builds build/tsan with
# clang (only the libraries and that one test binary) and runs it; any race report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${1:-$(nproc)}
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNIGHTFIELD_TSAN=ON -DNIGHTFIELD_TESTS=OFF \
  -DNIGHTFIELD_BENCH=OFF -DNIGHTFIELD_WERROR=OFF >/dev/null
cmake --build build/tsan -j "$JOBS" --target nightfield_tsan_tests
mkdir -p build/tsan/test-tmp/xdg
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME=$PWD/build/tsan/test-tmp/xdg \
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  build/tsan/tests/tsan/nightfield_tsan_tests --gtest_filter='-*KilledMidWrite*'
