#!/usr/bin/env bash
# Installs what is missing, builds the program without sanitizers (Release)
# into build-bench-exchange/ and times export and import of ten years (130
# starts, 3,650 memos in 120 month files) as whole processes. Prints the
# median of each against its goal (export <= 100 ms, import <= 300 ms).
# RUNS sets how many runs of each (default 21).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" libbenchmark-dev

cmake -S . -B build-bench-exchange -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMVESK_BENCHMARKS=ON \
      -DPIMVESK_TESTS=OFF -DPIMVESK_UI=ON
cmake --build build-bench-exchange --target pimvesk pimvesk_exchange_runs

build-bench-exchange/bench/exchange/pimvesk_exchange_runs \
    build-bench-exchange/src/app/pimvesk "${RUNS:-21}"
