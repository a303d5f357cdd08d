#!/usr/bin/env bash
# Set-up, build and start the program. Creates a starting database when the data folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
dir="${LILI_DIR:-$PWD/build/bin}"
mkdir -p "$dir"
[ -f "$dir/mxq.dll" ] || build/bin/mxq-init "$dir/mxq.dll"
exec build/bin/栎栎理财软件 --dir "$dir" "$@"
