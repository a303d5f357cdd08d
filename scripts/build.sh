#!/usr/bin/env bash
# Configures and builds everything into build/ (two parallel jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache shares objects between checkouts of the same tree
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" "${launcher[@]}" >/dev/null
cmake --build build -j2
