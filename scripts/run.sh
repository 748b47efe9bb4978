#!/usr/bin/env bash
# Builds the program and starts it in a desktop window. Options go to the program (see
# `bash scripts/run.sh --help`); without a display, run it with --headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target ZirkRemote -j"$(nproc)"
program="$top/build/bin/ZirkRemote"
headless=0
for argument in "$@"; do
    case "$argument" in
        --headless | --help | -h) headless=1 ;;
    esac
done
if [ "$headless" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to open the program's window on." >&2
    echo "Run it without a window instead:  bash scripts/run.sh --headless --quit-after 3 --screenshot screen.png" >&2
    exit 1
fi
exec "$program" "$@"
