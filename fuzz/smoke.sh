#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each for a short while: a smoke test, not a fuzzing campaign.
#   fuzz/smoke.sh [SECONDS_PER_TARGET]   (default 30)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQORBB_FUZZ=ON -DQORBB_SANITIZE=ON \
  -DQORBB_BUILD_TESTS=OFF -DQORBB_BUILD_CLI=OFF -DQORBB_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target fuzz_job fuzz_settings fuzz_zone fuzz_geometry fuzz_material fuzz_result fuzz_gbxml
"$root/fuzz/run.sh" "${1:-30}" "$build"
