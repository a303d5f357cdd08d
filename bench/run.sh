#!/usr/bin/env bash
# Builds the program and the benchmark in Release into build-release/ (the build scripts/run.sh
# starts), generates the family and stress households (reusing databases already generated), and
# prints the timing tables of each size, each size measured in its own processes: the operations
# through the functions the screens call, then the whole program from its start to its home page.
# Usage: bench/run.sh [DATA_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE=Release BUILD_DIR=build-release scripts/build.sh bench-gen bench-run bench-program bench-exchange
data="${1:-build-release/bench-data}"
mkdir -p "$data"
for size in family stress; do
    [ -f "$data/$size/mxq.dll" ] || { mkdir -p "$data/$size" && build-release/bin/bench-gen "$size" "$data/$size/mxq.dll"; }
done
build-release/bin/bench-run family "$data/family/mxq.dll" "${FAMILY_RUNS:-7}"
build-release/bin/bench-run stress "$data/stress/mxq.dll" "${STRESS_RUNS:-5}"
# the whole program, started anew for each run, through its login window to the filled home page
build-release/bin/bench-program family "$data/family" "${PROGRAM_RUNS:-7}"
build-release/bin/bench-program stress "$data/stress" "${PROGRAM_RUNS:-7}"
build-release/bin/bench-exchange "$data/stress/mxq.dll" "${EXCHANGE_RUNS:-3}"
