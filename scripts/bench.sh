#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks without sanitizers (Release)
# into build-bench/ and runs them, then measures the peak memory of a long list
# of starts. Extra arguments go to the benchmark program, for example
# --benchmark_filter=LoadSave.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BENCH_PACKAGES[@]}"

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIMVESK_BENCHMARKS=ON \
      -DPIMVESK_TESTS=OFF -DPIMVESK_UI=OFF
cmake --build build-bench --target pimvesk_bench pimvesk_starts_memory

json=build-bench/bench.json
# The repetitions of all sizes interleaved, so that a ratio of two sizes
# compares runs made under the same load of a shared machine.
build-bench/bench/pimvesk_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json "$@"

# Linear growth means about 10 for ten times the starts (medians of the runs).
awk '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    /"real_time":/ { time = $2; gsub(/,/, "", time); median[name] = time + 0 }
    END {
        split("BM_LoadSaveStarts BM_LoadChangeSaveStarts", names, " ")
        for (i in names) {
            small = median[names[i] "/10000_median"]
            large = median[names[i] "/100000_median"]
            if (small > 0) printf "%s: 100,000 / 10,000 starts = %.1f\n", names[i], large / small
        }
    }' "$json"

# Peak memory of one load and save of 100,000 starts, as a whole process: the
# growth over the process's own base, as a multiple of the file's size.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build-bench/bench/pimvesk_starts_memory make "$scratch/PIMVESK.ini" 100000
build-bench/bench/pimvesk_starts_memory load "$scratch/PIMVESK.ini"
