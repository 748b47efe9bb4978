#!/usr/bin/env python3
"""The desktop program ended at any moment keeps what the user did. Under an Xvfb display of its
own, the program shows the "Player"; the user steps to the "Receiver" with the arrow, learns a
code into its "1" in "Learning mode", goes back to "Normal mode" and taps the voice button. While
"Listening ..." records, the program is ended, 0, 50, 100 and 300 ms after the dialog shows, in
one of the ways of the first argument: the window manager's close (close), SIGTERM (sigterm),
SIGINT (sigint), SIGHUP (sighup), the terminal it was typed in closed (terminal: the program runs
in the foreground of an interactive shell on a real pseudo-terminal, which is closed: the shell's
SIGHUP and the kernel's follow each other), a log-out's SIGTERM and SIGHUP together (logout), or
the connection to the display lost (lost: the window's client killed, as a log-out or a stopped
server does). It
must end by itself with status 0 and no sanitizer report; the next start shows the Receiver, and
its "1" sends the learned code.

The handheld's files are set up once; each moment starts from a copy of them. The microphone is
SDL's file-backed one reading silence, whatever the machine has, and slower than real time, as a
microphone that is slow to deliver: "Listening ..." then stays its longest (some 6 seconds) unless
something ends it."""
import os
import sys
import time

from desktop_display import write_configuration
from desktop_session import (KEY_ONE, LEARNING_MODE, NORMAL_MODE, PREVIOUS_DEVICE, VOICE_BUTTON,
                             Desktop, configuration, current_device, first_start, nec_lines,
                             end_and_check, run_cases_on_copies, sent_by_key_one)
from terminal import start_in_terminal

road, program, closer = sys.argv[1], sys.argv[2], sys.argv[3]
MOMENTS_MS = (0, 50, 100, 300)
failures = []

# "Listening ..." lies at (60, 130), 120 by 60, with a black border.
LISTENING_BORDER = [(60, y) for y in (134, 150, 166, 182)]
LISTENING_INSIDE = (64, 160)


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def listening_shown(desktop):
    return (all(desktop.pixel(p) == (0, 0, 0) for p in LISTENING_BORDER) and
            desktop.pixel(LISTENING_INSIDE) == (255, 255, 255))


def make_fixture(temp, display, env):
    """A handheld started once, showing the "Player" of two devices, and the code to learn."""
    root = os.path.join(temp, 'fixture')
    status, stderr = first_start(program, root, env)
    if not check(status == 0, 'the first start ends with %d: %s' % (status, stderr)):
        return None
    write_configuration(configuration(root), ['Receiver', 'Player'], 'Player')
    with open(recording(temp), 'w') as f:
        f.write(nec_lines(0x20, 0x5B))
    return root


def end_while_listening(root, code, display, env, moment_ms):
    """The user's session, ended `moment_ms` after "Listening ..." shows; True when it got so
    far."""
    start = None
    if road == 'terminal':
        start = start_in_terminal(os.path.join(os.path.dirname(root), 'stderr-%d.txt' % moment_ms))
    desktop = Desktop(program, display, env,
                      ['--root', root, '--ir-input', code, '--quit-after', '300'], start)
    if not check(desktop.window, 'no window appeared'):
        desktop.app.kill()
        print(desktop.finish()[1])
        return False
    desktop.click(PREVIOUS_DEVICE)
    reached = (desktop.choose_from_menu(LEARNING_MODE) and (desktop.click(KEY_ONE) or True) and
               desktop.choose_from_menu(NORMAL_MODE))
    if check(reached, 'the menu did not open'):
        desktop.click(VOICE_BUTTON)
        reached = check(desktop.wait_for(lambda: listening_shown(desktop)),
                        '"Listening ..." did not show')
    if reached:
        time.sleep(moment_ms / 1000)
    end_and_check(desktop, road, closer, reached, check)
    if road == 'terminal':
        desktop.app.terminal.close()
    return reached


def next_start_sends_the_learned_code(root, display, env, temp):
    check(current_device(configuration(root)) == 'Receiver',
          'the configuration keeps %r as the current device, not the Receiver' %
          current_device(configuration(root)))
    commands, shown, status, stderr = sent_by_key_one(program, closer, root, display, env,
                                                      os.path.join(temp, 'sent.txt'))
    check(shown, 'no window appeared at the next start')
    check(commands and set(commands) == {0x5B},
          'the next start\'s "1" sends %r, not the learned code' % commands)
    check(status == 0, 'the next start ended with %s: %s' % (status, stderr[-3000:]))


def recording(temp):
    return os.path.join(temp, 'remote.txt')


def end_at(moment_ms, root, temp, display, env):
    if end_while_listening(root, recording(temp), display, env, moment_ms):
        next_start_sends_the_learned_code(root, display, env, temp)


run_cases_on_copies(failures, make_fixture,
                    [('%s %d ms after "Listening ..." showed' % (road, moment), moment)
                     for moment in MOMENTS_MS], end_at)
