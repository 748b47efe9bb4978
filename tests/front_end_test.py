#!/usr/bin/env python3
"""The desktop program as a process, one case per run (the case is the first argument):
ir_output_refused     --ir-output where no file can be written is refused before anything starts,
                      leaving no folder behind;
no_display            without a display and without --headless the program says so and ends;
windowless_driver     with a display, a video driver that shows no window is named (skipped
                      without Xvfb), whichever it is;
help_page_installed   the first start of a fresh root installs the English help page;
help_from_the_menu    under an Xvfb display of its own, Help chosen with the mouse starts the
                      host's viewer (a stand-in xdg-open on PATH) on that page (skipped without
                      Xvfb or xdotool)."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop_display import (SKIPPED, skip_without_screen_tools, start_xvfb, stop_xvfb,
                             write_configuration)

case, program, help_source = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(*arguments, env=None, timeout=60):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=timeout,
                          env=env)


def without_display():
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env.pop('WAYLAND_DISPLAY', None)
    return env


def help_page(root):
    return os.path.join(root, 'Windows', 'ZirkRemote.htm')


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def ir_output_refused(temp):
    root = os.path.join(temp, 'handheld')
    plain_file = os.path.join(temp, 'plain-file')
    open(plain_file, 'w').close()
    folder = os.path.join(temp, 'a-folder')
    os.mkdir(folder)
    targets = [('a folder', folder), ('a path under a file', os.path.join(plain_file, 'out.txt'))]
    if os.geteuid() != 0:  # root writes into a read-only folder all the same
        read_only = os.path.join(temp, 'read-only')
        os.mkdir(read_only, 0o555)
        targets.append(('a read-only folder', os.path.join(read_only, 'out.txt')))
    for what, target in targets:
        result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-output', target)
        check(result.returncode == 2, '--ir-output into %s ends with %d, not 2' %
              (what, result.returncode))
        check('cannot write the infrared output ' + target in result.stderr,
              '--ir-output into %s is not refused clearly: %r' % (what, result.stderr))
        check(not os.path.exists(root), '--ir-output into %s starts the handheld' % what)
    # A path written as a folder that does not exist yet is refused, and nothing is left behind.
    for missing in (os.path.join(temp, 'missing') + os.sep,
                    os.path.join(temp, 'missing-too', 'deeper') + os.sep):
        result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-output', missing)
        check(result.returncode == 2 and 'cannot write the infrared output ' + missing in
              result.stderr, '--ir-output %s is not refused clearly: %d %r' %
              (missing, result.returncode, result.stderr))
        check(not os.path.exists(os.path.join(temp, 'missing')) and
              not os.path.exists(os.path.join(temp, 'missing-too')),
              '--ir-output %s leaves a folder behind' % missing)
        check(not os.path.exists(root), '--ir-output %s starts the handheld' % missing)
    # A folder that is still missing is made, as before.
    made = os.path.join(temp, 'new', 'out.txt')
    result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-output', made)
    check(result.returncode == 0 and os.path.isfile(made),
          'an --ir-output in a missing folder fails: %d %r' % (result.returncode, result.stderr))


def no_display(temp):
    root = os.path.join(temp, 'handheld')
    # The program would otherwise run on invisibly: the time to quit is a last resort.
    for what, extra, said in (
            ('no display', {}, 'no display to open'),
            ('an off-screen video driver', {'SDL_VIDEODRIVER': 'offscreen'},
             'the video driver "offscreen" chosen by SDL_VIDEODRIVER=offscreen shows no window'),
            ('a console video driver', {'SDL_VIDEODRIVER': 'kmsdrm'},
             'the video driver "kmsdrm" chosen by SDL_VIDEODRIVER=kmsdrm shows no window')):
        env = dict(without_display(), **extra)
        started = time.monotonic()
        result = run('--root', root, '--quit-after', '20', env=env, timeout=60)
        check(result.returncode == 1,
              'with %s the program ends with %d' % (what, result.returncode))
        check(said in result.stderr and '--headless' in result.stderr,
              'with %s the program does not say so: %r' % (what, result.stderr))
        # SDL falls back on its off-screen driver by itself: a driver nobody chose is not named.
        check(extra or 'video driver' not in result.stderr,
              'with %s the program names a driver nobody chose: %r' % (what, result.stderr))
        check(time.monotonic() - started < 15, 'with %s the program ran on' % what)
    result = run('--root', root, '--headless', '--quit-after', '0.2', env=without_display())
    check(result.returncode == 0, 'headless without a display ends with %d: %r' %
          (result.returncode, result.stderr))


def windowless_driver(temp):
    """With a display, a video driver that shows no window is named, not taken for no display."""
    if not shutil.which('Xvfb'):
        print('Xvfb is missing: skipped')
        sys.exit(SKIPPED)
    root = os.path.join(temp, 'handheld')
    xvfb, display = start_xvfb()
    try:
        # Every driver but those known to show a window is refused, whatever its name: one that
        # draws into memory, one for a console that SDL cannot start here, a name with a blank,
        # a list of such drivers that SDL would try in turn.
        for chosen, driver, shown in (('dummy', 'dummy', 'dummy'),
                                      ('offscreen', 'offscreen', 'offscreen'),
                                      ('evdev', 'evdev', 'evdev'),
                                      ('kmsdrm', 'kmsdrm', 'kmsdrm'),
                                      ('directfb', 'directfb', 'directfb'),
                                      ('vivante', 'vivante', 'vivante'),
                                      ('x11 ', 'x11 ', '"x11 "'),
                                      ('my driver', 'my driver', '"my driver"'),
                                      ('kmsdrm,directfb', 'kmsdrm', 'kmsdrm,directfb')):
            env = dict(without_display(), DISPLAY=display, SDL_VIDEODRIVER=chosen)
            started = time.monotonic()
            result = run('--root', root, '--quit-after', '20', env=env, timeout=60)
            check(result.returncode == 1, 'with %r the program ends with %d' %
                  (chosen, result.returncode))
            check('the video driver "%s" chosen by SDL_VIDEODRIVER=%s shows no window' %
                  (driver, shown) in result.stderr and '--headless' in result.stderr and
                  'no display' not in result.stderr,
                  'with %r the program does not name the driver: %r' % (chosen, result.stderr))
            check(time.monotonic() - started < 15, 'with %r the program ran on' % chosen)
        # The drivers that show a window are taken in any case, alone or in a list, also one
        # that names others after them.
        for chosen in ('X11', 'wayland,x11', 'x11,kmsdrm'):
            env = dict(without_display(), DISPLAY=display, SDL_VIDEODRIVER=chosen)
            result = run('--root', root, '--quit-after', '1', env=env, timeout=60)
            check(result.returncode == 0 and 'video driver' not in result.stderr,
                  'with %r the program does not run: %d %r' % (chosen, result.returncode,
                                                             result.stderr))
    finally:
        stop_xvfb(xvfb)


def help_page_installed(temp):
    root = os.path.join(temp, 'handheld')
    result = run('--root', root, '--headless', '--quit-after', '0.3', env=without_display())
    check(result.returncode == 0, 'the first start ends with %d: %r' % (result.returncode,
                                                                      result.stderr))
    page = help_page(root)
    check(os.path.isfile(page) and read(page) == read(help_source),
          'the first start does not install the help page as \\Windows\\ZirkRemote.htm')
    # A help page in another language, put there at set-up, is kept; one that went missing
    # comes back on the next start.
    with open(page, 'wb') as f:
        f.write(b'<html>Hilfe</html>')
    run('--root', root, '--headless', '--quit-after', '0.2', env=without_display())
    check(read(page) == b'<html>Hilfe</html>', 'a help page already there is replaced')
    os.remove(page)
    run('--root', root, '--headless', '--quit-after', '0.2', env=without_display())
    check(os.path.isfile(page) and read(page) == read(help_source),
          'a missing help page is not installed again')


def xdotool(env, *arguments):
    return subprocess.run(['xdotool', *arguments], env=env, capture_output=True, text=True,
                          timeout=20)


def click(env, window, at):
    xdotool(env, 'mousemove', '--window', window, str(2 * at[0]), str(2 * at[1]))
    xdotool(env, 'click', '1')


def menu_shown(display, window, env, item):
    """Whether the menu's white lies under the item (the remote there is grey)."""
    from PIL import ImageGrab
    geometry = xdotool(env, 'getwindowgeometry', '--shell', window).stdout
    place = dict(line.split('=', 1) for line in geometry.split())
    x, y = int(place['X']) + 2 * item[0], int(place['Y']) + 2 * item[1]
    return ImageGrab.grab(xdisplay=display).getpixel((x, y))[:3] == (255, 255, 255)


def help_from_the_menu(temp):
    skip_without_screen_tools()
    root = os.path.join(temp, 'handheld')
    result = run('--root', root, '--headless', '--quit-after', '0.3', env=without_display())
    check(result.returncode == 0, 'the first start ends with %d' % result.returncode)
    write_configuration(os.path.join(root, 'Program Files', 'ZirkRemote', 'ZirkRemote.cfg'),
                        ['Receiver'], 'Receiver')
    tools = os.path.join(temp, 'tools')
    os.mkdir(tools)
    record = os.path.join(temp, 'viewer-argument.txt')
    viewer = os.path.join(tools, 'xdg-open')
    with open(viewer, 'w') as f:
        f.write('#!/bin/sh\nprintf "%%s" "$1" > "%s.part" && mv "%s.part" "%s"\n' %
                (record, record, record))
    os.chmod(viewer, 0o755)

    xvfb, display = start_xvfb()
    env = dict(without_display(), DISPLAY=display, PATH=tools + os.pathsep + '/usr/bin:/bin',
               ASAN_OPTIONS=os.environ.get('ASAN_OPTIONS', '') + ':detect_leaks=0')
    started = time.monotonic()
    app = subprocess.Popen([program, '--root', root, '--quit-after', '60'], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        window = ''
        deadline = time.monotonic() + 45  # a loaded machine under the sanitizers is slow to map it
        while not window and time.monotonic() < deadline:
            found = xdotool(env, 'search', '--onlyvisible', '--name', 'ZirkRemote')
            window = found.stdout.split()[0] if found.stdout.split() else ''
            time.sleep(0.2)
        check(window, 'no window appeared')
        if window:
            # The window shows the screen twice its size. The menu button lies at (226, 306);
            # its menu opens above it, and "Help" is the third item from the bottom, 22 pixels
            # each, in a menu whose bottom edge is the button's top (295). A loaded machine may
            # take a while to draw: the menu is clicked until it shows.
            help_item = (200, 295 - 1 - 22 * 2 - 11)
            shown = False
            for _ in range(4):
                click(env, window, (226, 306))
                deadline = time.monotonic() + 8
                while not shown and time.monotonic() < deadline:
                    time.sleep(0.2)
                    shown = menu_shown(display, window, env, help_item)
                if shown:
                    break
            check(shown, 'the menu did not open')
            click(env, window, help_item)
            deadline = time.monotonic() + 20
            while not os.path.exists(record) and time.monotonic() < deadline:
                time.sleep(0.1)
            check(os.path.exists(record) and read(record).decode() == help_page(root),
                  'Help did not start the viewer on the help page')
            check(app.poll() is None, 'the program ended after Help')
            # The exit button at the top right ends it cleanly.
            click(env, window, (228, 12))
            try:
                check(app.wait(timeout=20) == 0, 'the exit button ends the program with %d' %
                      app.returncode)
            except subprocess.TimeoutExpired:
                check(False, 'the exit button does not end the program')
    finally:
        if app.poll() is None:
            app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        stop_xvfb(xvfb)
    stderr = app.stderr.read()
    if failures:
        print('the program said:', stderr, 'after %.1f seconds' % (time.monotonic() - started))
    check('viewer' not in stderr and 'xdg-open' not in stderr,
          'the viewer was reported as failing: %r' % stderr)


cases = {
    'ir_output_refused': ir_output_refused,
    'no_display': no_display,
    'windowless_driver': windowless_driver,
    'help_page_installed': help_page_installed,
    'help_from_the_menu': help_from_the_menu,
}
with tempfile.TemporaryDirectory() as temp:
    cases[case](temp)
for failure in failures:
    print('FAILED:', failure)
sys.exit(1 if failures else 0)
