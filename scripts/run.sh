#!/usr/bin/env bash
# Set-up, build an optimised program into build-release/ (the tests keep their Debug build in
# build/) and start it. Creates a starting database when the data folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_TYPE=Release BUILD_DIR=build-release scripts/build.sh lili_finance mxq-init update update-sign
dir="${LILI_DIR:-$PWD/build-release/bin}"
mkdir -p "$dir"
[ -f "$dir/mxq.dll" ] || build-release/bin/mxq-init "$dir/mxq.dll"
exec build-release/bin/栎栎理财软件 --dir "$dir" "$@"
