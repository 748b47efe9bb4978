"""The desktop program in a window on a test's display, as a user drives it: where things lie on
its screen, the clicks that reach them, the ways it is ended, and the infrared it learns and
sends as NEC frames in pulse/space text."""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from desktop_display import skip_without_screen_tools, start_xvfb, stop_xvfb

# Places on the handheld's screen (portrait); the window shows it twice its size.
PREVIOUS_DEVICE = (5, 307)
VOICE_BUTTON = (153, 307)
MENU_BUTTON = (226, 306)
KEY_ONE = (24, 45)
# The menu opens above its button, whose top (295) is the menu's bottom edge: from the bottom,
# "Exit", "About...", "Help" (22 pixels each), a separator (7), "Design mode", "Learning mode",
# "Normal mode".
LEARNING_MODE = (200, 295 - 3 * 22 - 7 - 22 - 11)
NORMAL_MODE = (200, 295 - 3 * 22 - 7 - 2 * 22 - 11)
MENU_LEFT_EDGE = 95
# The mode's banner at the top left, green in "Normal mode": the program has drawn its screen and
# takes the mouse (a click before that finds no window to take it).
BANNER = (20, 12)
NORMAL_BANNER = (40, 150, 70)

# A loaded machine under the sanitizers is slow to start the program and to map its window.
START_LIMIT = 60
END_LIMIT = 40


def desktop_environment(display):
    """The environment of the program on the test's display. The microphone is SDL's file-backed
    one reading silence, whatever the machine has, and slower than real time."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER='disk',
               SDL_DISKAUDIOFILEIN='/dev/zero', SDL_DISKAUDIOFILE='/dev/null',
               SDL_DISKAUDIODELAY='150')
    env.pop('WAYLAND_DISPLAY', None)
    # On the real clock how many copies a tap sends depends on the host's speed: these sends
    # stay out of the record that compares two runs of the suite byte for byte.
    env.pop('ZIRK_IR_RECORD_DIR', None)
    return env


def configuration(root):
    return os.path.join(root, 'Program Files', 'ZirkRemote', 'ZirkRemote.cfg')


def current_device(path):
    """The current device's name in a configuration file (None without a readable one)."""
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError:
        return None
    if data[:4] != b'QvC\x01' or len(data) < 10:
        return None
    length = struct.unpack('<H', data[8:10])[0]
    return data[10:10 + length].decode('utf-16-le', 'replace')


def nec_lines(address, command):
    """One NEC frame as pulse/space lines (microseconds), as a receiver records it."""
    durations = [9000, 4500]
    for byte in (address, address ^ 0xFF, command, command ^ 0xFF):
        for bit in range(8):
            durations += [560, 1690 if byte >> bit & 1 else 560]
    durations.append(560)
    return ''.join('%s %d\n' % ('pulse' if i % 2 == 0 else 'space', d)
                   for i, d in enumerate(durations))


def nec_commands(path):
    """The commands of the NEC frames in a pulse/space file (a repeat code counts for none)."""
    try:
        with open(path) as f:
            entries = [(kind, int(value)) for kind, value in
                       (line.split() for line in f if line.split()[:1] in (['pulse'], ['space']))]
    except OSError:
        return []
    commands = []
    i = 0
    while i + 67 <= len(entries):
        (k0, lead), (k1, gap) = entries[i], entries[i + 1]
        if k0 == 'pulse' and 8000 < lead < 10000 and k1 == 'space' and 4000 < gap < 5000:
            bits = [entries[i + 3 + 2 * b][1] > 1100 for b in range(32)]
            value = sum(1 << b for b, on in enumerate(bits) if on)
            if (value >> 16 & 0xFF) ^ (value >> 24) == 0xFF:
                commands.append(value >> 16 & 0xFF)
            i += 67
        else:
            i += 1
    return commands


def sanitizer_report(stderr):
    return any(mark in stderr for mark in ('Sanitizer', 'runtime error:'))


class Desktop:
    """The program in a window on the test's display."""

    def __init__(self, program, display, env, arguments, start=None, stderr=subprocess.PIPE):
        """The program started by the test, or by start(program, arguments, env) (a terminal's
        shell); its standard error to `stderr`."""
        self.display = display
        self.env = env
        if start:
            self.app = start(program, arguments, env)
        else:
            self.app = subprocess.Popen([program, *arguments], env=env, stdout=subprocess.PIPE,
                                        stderr=stderr, text=True)
        self.window = ''
        self.place = None
        deadline = time.monotonic() + START_LIMIT
        while not self.window and time.monotonic() < deadline and self.app.poll() is None:
            found = self.xdotool('search', '--onlyvisible', '--name', '^ZirkRemote$').stdout
            self.window = found.split()[0] if found.split() else ''
            if not self.window:
                time.sleep(0.1)
        while self.window and not self.place and time.monotonic() < deadline:
            geometry = self.xdotool('getwindowgeometry', '--shell', self.window).stdout
            place = dict(line.split('=', 1) for line in geometry.split() if '=' in line)
            if 'X' in place and 'Y' in place:
                self.place = (int(place['X']), int(place['Y']))
            else:
                time.sleep(0.1)
        if not self.place or not self.wait_for(lambda: self.pixel(BANNER) == NORMAL_BANNER,
                                               START_LIMIT):
            self.window = ''

    def xdotool(self, *arguments):
        return subprocess.run(['xdotool', *arguments], env=self.env, capture_output=True,
                              text=True, timeout=20)

    def click(self, at):
        self.xdotool('mousemove', '--window', self.window, str(2 * at[0] + 1), str(2 * at[1] + 1))
        self.xdotool('click', '1')

    def screen(self):
        """What the window shows now; pixel() reads it."""
        from PIL import ImageGrab
        x, y = self.place
        self.shot = ImageGrab.grab(bbox=(x, y, x + 480, y + 640), xdisplay=self.display)

    def pixel(self, at):
        return self.shot.getpixel((2 * at[0], 2 * at[1]))[:3]

    def wait_for(self, shown, limit=30):
        """Looks at the window until it shows what is asked (a few milliseconds a look, so that
        a dialog is seen as it opens)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline and self.app.poll() is None:
            self.screen()
            if shown():
                return True
            time.sleep(0.002)
        return False

    def menu_item_shown(self, item):
        # The menu's white lies under its items, its black left edge beside them.
        return (self.pixel(item) == (255, 255, 255) and
                self.pixel((MENU_LEFT_EDGE, item[1])) == (0, 0, 0))

    def choose_from_menu(self, item):
        for _ in range(4):
            self.click(MENU_BUTTON)
            if self.wait_for(lambda: self.menu_item_shown(item), 8):
                self.click(item)
                return self.wait_for(lambda: not self.menu_item_shown(item), 8)
        return False

    def end(self, how, closer):
        """Ends the program as a user or their system does: the window manager's close (close),
        a signal (sigterm, sigint, sighup), its terminal closed (terminal: a program started in
        one), a log-out's SIGTERM and SIGHUP together (logout), or the connection to the display
        lost (lost: the window's client killed, as a log-out or a stopped server does)."""
        if how == 'close':
            subprocess.run([closer, 'ZirkRemote'], env=self.env, timeout=20)
        elif how == 'sigterm':
            self.app.send_signal(signal.SIGTERM)
        elif how == 'sigint':
            self.app.send_signal(signal.SIGINT)
        elif how == 'sighup':
            self.app.send_signal(signal.SIGHUP)
        elif how == 'terminal':
            self.app.hang_up()
        elif how == 'logout':
            self.app.send_signal(signal.SIGTERM)
            self.app.send_signal(signal.SIGHUP)
        elif how == 'lost':
            self.xdotool('windowkill', self.window)

    def finish(self, limit=END_LIMIT):
        """Waits for the program to end; its status and standard error (None: it did not end)."""
        try:
            self.app.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            self.app.kill()
            self.app.wait()
            return None, self.standard_error()
        return self.app.returncode, self.standard_error()

    def standard_error(self):
        return self.app.stderr.read() if self.app.stderr else ''


def first_start(program, root, env):
    """The handheld's first start, headless: (its status, its standard error)."""
    result = subprocess.run([program, '--root', root, '--headless', '--quit-after', '0.3'],
                            env=env, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stderr


def sent_by_key_one(program, closer, root, display, env, sent):
    """A start of the program whose "1" is tapped once: (the NEC commands it sent, whether its
    window appeared, its status, its standard error)."""
    if os.path.exists(sent):
        os.remove(sent)
    desktop = Desktop(program, display, env,
                      ['--root', root, '--ir-output', sent, '--quit-after', '300'])
    if desktop.window:
        desktop.click(KEY_ONE)
        deadline = time.monotonic() + 30
        while not nec_commands(sent) and time.monotonic() < deadline:
            time.sleep(0.1)
        subprocess.run([closer, 'ZirkRemote'], env=env, timeout=20)
    status, stderr = desktop.finish()
    return nec_commands(sent), bool(desktop.window), status, stderr


def run_cases_on_copies(failures, make_fixture, cases, run_case):
    """Under an Xvfb display of its own: the handheld's files are made once by
    make_fixture(temp, display, env) (None when they could not be), then each case of `cases`
    (name, value) runs as run_case(value, root, temp, display, env) on a copy of them. The
    failures a case adds to `failures` are printed after its name. Exits with 1 when any case
    failed (77 without the screen tools)."""
    skip_without_screen_tools()
    with tempfile.TemporaryDirectory() as temp:
        xvfb, display = start_xvfb()
        env = desktop_environment(display)
        try:
            fixture = make_fixture(temp, display, env)
            for index, (name, value) in enumerate(cases if fixture else ()):
                before = len(failures)
                root = os.path.join(temp, 'case-%d' % index)
                shutil.copytree(fixture, root, symlinks=True)
                run_case(value, root, temp, display, env)
                for failure in failures[before:]:
                    print('%s: %s' % (name, failure))
        finally:
            stop_xvfb(xvfb)
    sys.exit(1 if failures else 0)


def end_and_check(desktop, road, closer, reached, check):
    """Ends the program in the way `road` names when the session got so far (else kills it), then
    checks through `check` that it ended by itself with status 0 and no sanitizer report."""
    if reached:
        desktop.end(road, closer)
    else:
        desktop.app.kill()
    started = time.monotonic()
    status, stderr = desktop.finish()
    if reached:
        check(status == 0, 'the program ended with %s after %.1f s: %s' %
              (status, time.monotonic() - started, stderr[-3000:]))
        check(not sanitizer_report(stderr), 'the sanitizers reported: %s' % stderr[-6000:])
