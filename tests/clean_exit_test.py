#!/usr/bin/env python3
"""The program as a process told to end at once: a fresh root, where the first start shows
"Select device" with its hint, run headless with --quit-after 0 while the hint's thread is held
before its layout until the end has begun. The process must end by itself with code 0 and a clean
standard error: a hint thread still running while the process destroys its objects is reported by
the sanitizers, and a thread left waiting would keep the process from ending.

The hold is a hook of the tests' build of the program (the first argument); a hold that is no
whole number of milliseconds is refused there before anything starts. The program a user starts
(the second argument, when given) reads no such variable: set to anything, it ends as always,
with code 0 and the configuration written."""
import os
import subprocess
import sys
import tempfile

program = sys.argv[1]
shipped = sys.argv[2] if len(sys.argv) > 2 else None
runs = 3
failures = []
configuration = os.path.join('Program Files', 'ZirkRemote', 'ZirkRemote.cfg')


def run_at_once(executable, root, hold):
    environment = dict(os.environ, ZIRK_TEST_HOLD_HINT_MS=hold)
    return subprocess.run([executable, '--headless', '--quit-after', '0', '--root', root],
                          capture_output=True, text=True, timeout=60, env=environment)


for hold in ['-1', 'soon', '99999999999', '']:
    with tempfile.TemporaryDirectory() as root:
        result = run_at_once(program, root, hold)
        if result.returncode != 2 or 'ZIRK_TEST_HOLD_HINT_MS' not in result.stderr:
            failures.append(f'hold {hold!r}: exit code {result.returncode}, standard error:\n'
                            f'{result.stderr[-2000:]}')
        if os.listdir(root):
            failures.append(f'hold {hold!r}: the refused start left {os.listdir(root)} behind')

if shipped:
    for hold in ['-1', 'soon', '150']:
        with tempfile.TemporaryDirectory() as root:
            result = run_at_once(shipped, root, hold)
            if result.returncode != 0 or not os.path.isfile(os.path.join(root, configuration)):
                failures.append(f'the program with hold {hold!r}: exit code {result.returncode}, '
                                f'configuration written: '
                                f'{os.path.isfile(os.path.join(root, configuration))}, '
                                f'standard error:\n{result.stderr[-2000:]}')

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
