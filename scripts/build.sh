#!/usr/bin/env bash
# Configures and builds into build/ (Debug, two parallel jobs). BUILD_TYPE and BUILD_DIR choose
# another build; arguments name the targets to build (default: everything).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache shares objects between checkouts of the same tree
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
dir="${BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" "${launcher[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j2 "${targets[@]}"
