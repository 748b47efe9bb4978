#!/usr/bin/env python3
"""The program as a process told to end at once: a fresh root, where the first start shows
"Select device" with its hint, run headless with --quit-after 0 while the hint's thread is held
before its layout until the end has begun. The process must end by itself with code 0 and a clean
standard error: a hint thread still running while the process destroys its objects is reported by
the sanitizers, and a thread left waiting would keep the process from ending."""
import os
import subprocess
import sys
import tempfile

program = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
failures = []

for run in range(runs):
    with tempfile.TemporaryDirectory() as root:
        environment = dict(os.environ, ZIRK_TEST_HOLD_HINT_MS='150')
        try:
            result = subprocess.run([program, '--headless', '--quit-after', '0', '--root', root],
                                    capture_output=True, text=True, timeout=60, env=environment)
        except subprocess.TimeoutExpired:
            failures.append(f'run {run}: the program did not end')
            continue
        if result.returncode != 0 or result.stderr.strip():
            failures.append(f'run {run}: exit code {result.returncode}, standard error:\n'
                            f'{result.stderr[-4000:]}')

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
