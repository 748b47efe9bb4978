#!/usr/bin/env bash
# Builds the program and starts it in a desktop window.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$(nproc)"
program="$top/build/bin/ZirkRemote"
if [ ! -x "$program" ]; then
    echo "The program is not built yet: only its libraries and tests exist so far." >&2
    exit 1
fi
exec "$program" "$@"
