#!/usr/bin/env python3
"""The desktop program outlives what it was started from, under an Xvfb display of its own; the
first argument names the case.

nohup: typed as `nohup PROGRAM ... &` at an interactive shell's prompt on a real pseudo-terminal,
which is then closed. The program still runs: the user steps to the "Receiver" with the arrow
and opens the menu. A SIGTERM then ends it with status 0, and the configuration keeps the
Receiver.

stderr_gone_at_start, stderr_gone_at_learn: its standard error is a pipe whose reader has gone
(a tee that went with its terminal), and it has something to say: at start, a registry file it
cannot read; at a learn, a line before the recording's first pulse. It goes on; the user steps to
the Receiver and, at the learn, its "1" learns a code; the window's close ends it with status 0,
and the next start keeps the Receiver and sends the learned code."""
import os
import signal
import subprocess
import sys

from desktop_display import write_configuration
from desktop_session import (KEY_ONE, LEARNING_MODE, NORMAL_MODE, PREVIOUS_DEVICE, Desktop,
                             configuration, current_device, first_start, nec_lines,
                             run_cases_on_copies, sent_by_key_one)
from terminal import start_in_terminal

case, program, closer = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []
LEARNED = 0x5B


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def recording(temp):
    return os.path.join(temp, 'remote.txt')


def make_fixture(temp, display, env):
    """A handheld started once, showing the "Player" of two devices, and a recording that starts
    with the line mode2 writes before its pulses."""
    root = os.path.join(temp, 'fixture')
    status, stderr = first_start(program, root, env)
    if not check(status == 0, 'the first start ends with %d: %s' % (status, stderr)):
        return None
    write_configuration(configuration(root), ['Receiver', 'Player'], 'Player')
    with open(recording(temp), 'w') as f:
        f.write('Using driver default on device /dev/lirc0\n' + nec_lines(0x20, LEARNED))
    return root


def step_to_the_receiver(desktop):
    """The user's change: the arrow to the Receiver; the menu opened and closed after it shows
    that the program took it."""
    desktop.click(PREVIOUS_DEVICE)
    return check(desktop.choose_from_menu(NORMAL_MODE), 'the menu did not open')


def keeps_the_receiver(root):
    check(current_device(configuration(root)) == 'Receiver',
          'the configuration keeps %r as the current device, not the Receiver' %
          current_device(configuration(root)))


def nohup(root, temp, display, env):
    start = start_in_terminal(os.path.join(temp, 'stderr.txt'), background=True)
    desktop = Desktop(program, display, env, ['--root', root, '--quit-after', '300'], start)
    terminal = desktop.app.terminal
    if not check(desktop.window, 'no window appeared'):
        terminal.close()
        desktop.app.kill()
        return
    terminal.close()
    check(desktop.app.poll() is None,
          'the program ended with %s as its terminal closed' % desktop.app.poll())
    if step_to_the_receiver(desktop):
        check(desktop.app.poll() is None,
              'the program ended with %s after its terminal closed' % desktop.app.poll())
    desktop.app.send_signal(signal.SIGTERM)
    status, stderr = desktop.finish()
    check(status == 0, 'SIGTERM ended it with %s: %s' % (status, stderr[-3000:]))
    keeps_the_receiver(root)


def reader_gone():
    """A pipe whose reader has gone, for the program's standard error."""
    reader, writer = os.pipe()
    os.close(reader)
    return writer


def stderr_gone(at_learn, root, temp, display, env):
    if not at_learn:
        # Left unreadable: the start says so and begins afresh.
        with open(os.path.join(root, '.handheld', 'registry.txt'), 'w') as f:
            f.write('not a registry\n')
    writer = reader_gone()
    desktop = Desktop(program, display, env,
                      ['--root', root, '--ir-input', recording(temp), '--quit-after', '300'],
                      stderr=writer)
    os.close(writer)
    if not check(desktop.window, 'no window appeared (status %s)' % desktop.app.poll()):
        desktop.app.kill()
        desktop.finish()
        return
    reached = step_to_the_receiver(desktop)
    if reached and at_learn:
        reached = check(desktop.choose_from_menu(LEARNING_MODE), 'the menu did not open')
        desktop.click(KEY_ONE)
        # The menu opens once the learn is over.
        reached = reached and check(desktop.choose_from_menu(NORMAL_MODE),
                                    'the menu did not open after the learn')
    if reached:
        subprocess.run([closer, 'ZirkRemote'], env=env, timeout=20)
    else:
        desktop.app.kill()
    status, _ = desktop.finish()
    check(status == 0, 'the program ended with %s' % status)
    keeps_the_receiver(root)
    if at_learn:
        commands, shown, status, stderr = sent_by_key_one(program, closer, root, display, env,
                                                          os.path.join(temp, 'sent.txt'))
        check(shown and set(commands) == {LEARNED},
              'the next start\'s "1" sends %r, not the learned code' % commands)


CASES = {
    'nohup': nohup,
    'stderr_gone_at_start': lambda *a: stderr_gone(False, *a),
    'stderr_gone_at_learn': lambda *a: stderr_gone(True, *a),
}

run_cases_on_copies(failures, make_fixture, [(case, CASES[case])],
                    lambda run, root, temp, display, env: run(root, temp, display, env))
