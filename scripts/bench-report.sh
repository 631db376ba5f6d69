#!/usr/bin/env bash
# Installs what is missing, builds the program without sanitizers (Release)
# into build-bench-ui/ and times `pimvesk report FILE.pdf --months 12` as a
# whole process over a data home of years of use (median of the runs).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" libbenchmark-dev

cmake -S . -B build-bench-ui -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMVESK_BENCHMARKS=ON \
      -DPIMVESK_TESTS=OFF -DPIMVESK_UI=ON
cmake --build build-bench-ui --target pimvesk_report_runs

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
build-bench-ui/bench/report/pimvesk_report_runs "${REPORT_RUNS:-21}" 300
