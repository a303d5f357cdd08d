#!/usr/bin/env bash
# Builds a release into build-package/ and wraps what `cmake --install` puts in place into a
# Debian package there (lili-finance_VERSION_ARCH.deb); extra arguments go to cpack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build build-package -j2
cd build-package
cpack -G DEB "$@"
ls -1 "$PWD"/*.deb
