#!/usr/bin/env bash
# Runs the tests of a build twice with the infrared run record on, the second time only those
# that sent infrared, and fails unless both runs wrote the same infrared, byte for byte.
# Usage: check_ir_determinism.sh BUILD_DIR JOBS
set -euo pipefail
build=$1
jobs=$2
records=$(cd "$build" && pwd)/ir-record
rm -rf "$records"
mkdir -p "$records/first" "$records/second"

ZIRK_IR_RECORD_DIR="$records/first" \
    ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE fuzz

# A record is "<executable>.<test>.mode2" with '/' in the test's name written as '_'.
pattern=$(
    cd "$records/first"
    for record in *.*.mode2; do
        [ -e "$record" ] || continue
        test=${record#*.}
        test=${test%.mode2}
        printf '%s\n' "$test"
    done | sed -e 's/[][\\^$.*+?(){}|]/\\&/g' -e 's/_/./g' | paste -sd'|'
)
if [ -z "$pattern" ]; then
    echo "No test sent infrared: nothing to compare." >&2
    exit 1
fi
ZIRK_IR_RECORD_DIR="$records/second" \
    ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE fuzz -R "^($pattern)\$"

# The second run may also have run a few tests whose names only look alike; compare what the
# second run wrote against the first.
status=0
for record in "$records/first"/*.*.mode2; do
    name=$(basename "$record")
    if ! cmp -s "$record" "$records/second/$name"; then
        echo "Infrared differs between two runs: $name" >&2
        diff "$record" "$records/second/$name" | head -20 >&2 || true
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "Both runs sent the same infrared ($(ls "$records/first" | wc -l) records)."
exit "$status"
