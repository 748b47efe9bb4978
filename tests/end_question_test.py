#!/usr/bin/env python3
"""The end of the desktop program answers no question for the user. Under an Xvfb display of its
own, the "Receiver"'s "1" has learned a code; in "Learning mode" the user taps it again and
"Reset existed command?" opens. While it is open, the recording the program would learn from is
removed (gone), or another remote's code is written in its place (other, as when a remote is
learned in one sitting), and the program is ended in one of the ways of end_any_moment_test.py
(the first argument). It must end by itself with status 0 and no sanitizer report, and the next
start's "1" sends the code it had learned: the end answered neither Yes nor anything that learns.
"""
import os
import sys

from desktop_display import write_configuration
from desktop_session import (KEY_ONE, LEARNING_MODE, NORMAL_MODE, Desktop, configuration,
                             end_and_check, first_start, nec_lines, run_cases_on_copies,
                             sent_by_key_one)

road, program, closer = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []

LEARNED = 0x5B
OTHER = 0x5C
# "Reset existed command?" lies across the screen's middle: its caption bar, its white face and
# its black left edge.
QUESTION_CAPTION = [(50, 127), (200, 127)]
QUESTION_FACE = [(20, 160), (120, 150)]
QUESTION_EDGE = (8, 160)
CAPTION_BLUE = (0, 0, 128)


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def question_shown(desktop):
    return (all(desktop.pixel(p) == CAPTION_BLUE for p in QUESTION_CAPTION) and
            all(desktop.pixel(p) == (255, 255, 255) for p in QUESTION_FACE) and
            desktop.pixel(QUESTION_EDGE) == (0, 0, 0))


def write_recording(path, command):
    with open(path, 'w') as f:
        f.write(nec_lines(0x20, command))


def recording_in(temp):
    return os.path.join(temp, 'remote.txt')


def make_fixture(temp, display, env):
    """A handheld whose "Receiver" is shown and whose "1" has learned LEARNED."""
    recording = recording_in(temp)
    root = os.path.join(temp, 'fixture')
    status, stderr = first_start(program, root, env)
    if not check(status == 0, 'the first start ends with %s: %s' % (status, stderr)):
        return None
    write_configuration(configuration(root), ['Receiver'], 'Receiver')
    write_recording(recording, LEARNED)
    desktop = Desktop(program, display, env,
                      ['--root', root, '--ir-input', recording, '--quit-after', '300'])
    if check(desktop.window, 'no window appeared to learn in'):
        learned = desktop.choose_from_menu(LEARNING_MODE)
        desktop.click(KEY_ONE)
        # The menu opens once the learn is over.
        learned = learned and desktop.choose_from_menu(NORMAL_MODE)
        check(learned, 'the menu did not open around the first learn')
        desktop.end('close', closer)
    status, stderr = desktop.finish()
    check(status == 0, 'the first learn ended with %s: %s' % (status, stderr[-3000:]))
    commands, _, status, stderr = sent_by_key_one(program, closer, root, display, env,
                                                  os.path.join(temp, 'sent.txt'))
    if not check(set(commands) == {LEARNED}, 'the "1" learned %r, not the code' % commands):
        return None
    return root


def end_while_asked(root, recording, display, env, change):
    """The user's session, ended while "Reset existed command?" is open after `change` was made
    to the recording; True when it got so far."""
    write_recording(recording, LEARNED)
    desktop = Desktop(program, display, env,
                      ['--root', root, '--ir-input', recording, '--quit-after', '300'])
    if not check(desktop.window, 'no window appeared'):
        desktop.app.kill()
        desktop.finish()
        return False
    reached = check(desktop.choose_from_menu(LEARNING_MODE), 'the menu did not open')
    if reached:
        desktop.click(KEY_ONE)
        reached = check(desktop.wait_for(lambda: question_shown(desktop)),
                        '"Reset existed command?" did not show')
    if reached:
        change(recording)
    end_and_check(desktop, road, closer, reached, check)
    return reached


CHANGES = {
    'gone': os.remove,
    'other': lambda path: write_recording(path, OTHER),
}


def end_and_start_again(change, root, temp, display, env):
    if end_while_asked(root, recording_in(temp), display, env, change):
        commands, shown, status, stderr = sent_by_key_one(program, closer, root, display, env,
                                                          os.path.join(temp, 'sent.txt'))
        check(shown, 'no window appeared at the next start')
        check(commands and set(commands) == {LEARNED},
              'the next start\'s "1" sends %r, not the code it had learned' % commands)
        check(status == 0, 'the next start ended with %s: %s' % (status, stderr[-3000:]))


run_cases_on_copies(failures, make_fixture,
                    [('%s, the recording %s' % (road, name), change)
                     for name, change in CHANGES.items()], end_and_start_again)
