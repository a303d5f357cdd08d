#!/usr/bin/env bash
# Builds the benchmark in Release into build-bench/, generates the family and stress households
# (reusing databases already generated), and prints the timing table of each size, each size
# measured in its own process. Usage: bench/run.sh [DATA_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-bench -j2 --target bench-gen bench-run bench-exchange
data="${1:-build-bench/data}"
mkdir -p "$data"
for size in family stress; do
    [ -f "$data/$size/mxq.dll" ] || { mkdir -p "$data/$size" && build-bench/bin/bench-gen "$size" "$data/$size/mxq.dll"; }
done
build-bench/bin/bench-run family "$data/family/mxq.dll" "${FAMILY_RUNS:-7}"
build-bench/bin/bench-run stress "$data/stress/mxq.dll" "${STRESS_RUNS:-5}"
build-bench/bin/bench-exchange "$data/stress/mxq.dll" "${EXCHANGE_RUNS:-3}"
