#!/usr/bin/env python3
"""The program as a user starts it: a headless run on a fresh root that quits by itself while the
first start asks which devices to keep, leaves the configuration and a PNG of its last screen;
runs whose current device was cut in its save, is missing, damaged or named "." end cleanly; and
clear refusals of bad options and files."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from desktop_display import write_configuration

program = sys.argv[1]
# A configuration naming the devices "TV" and "DVD", which no fresh root has.
foreign_configuration = sys.argv[2]
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(*arguments):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=60)


def png_size(path):
    with open(path, 'rb') as f:
        data = f.read()
    check(data[:8] == b'\x89PNG\r\n\x1a\n', 'the screenshot is no PNG')
    width, height = struct.unpack('>II', data[16:24])
    # Every chunk's check sum is right.
    at = 8
    while at < len(data):
        length = struct.unpack('>I', data[at:at + 4])[0]
        body = data[at + 4:at + 8 + length]
        check(struct.unpack('>I', data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(body),
              'a PNG chunk has a wrong check sum')
        at += 12 + length
    return width, height


def device_names(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'QvC\x01':
        return None
    count = struct.unpack('<H', data[6:8])[0]
    at = 8

    def string():
        nonlocal at
        length = struct.unpack('<H', data[at:at + 2])[0]
        text = data[at + 2:at + 2 + length].decode('utf-16-le')
        at += 2 + length
        return text

    string()  # the current name
    names = []
    for _ in range(count):
        at += 2
        names.append(string())
        string()
        string()
        at += 4
    return names


with tempfile.TemporaryDirectory() as temp:
    root = os.path.join(temp, 'handheld')
    shot = os.path.join(temp, 'screen.png')
    ir_out = os.path.join(temp, 'ir', 'out.txt')
    result = run('--root', root, '--headless', '--quit-after', '1', '--screenshot', shot,
                 '--ir-output', ir_out)
    check(result.returncode == 0, 'a headless run ends with %d: %s' % (result.returncode, result.stderr))
    folder = os.path.join(root, 'Program Files', 'ZirkRemote')
    config = os.path.join(folder, 'ZirkRemote.cfg')
    check(os.path.exists(config), 'no configuration after a clean quit')
    if os.path.exists(config):
        with open(config, 'rb') as f:
            check(f.read(4) == b'QvC\x01', 'the configuration does not start with QvC 1')
    for name in ('ZirkRemote.lng', 'RoZurOdo.dll', os.path.join('Devices', 'Receiver.qdv'),
                 os.path.join('Devices', 'Player.qdv')):
        check(os.path.exists(os.path.join(folder, name)), name + ' is not installed')
    language = os.path.join(folder, 'ZirkRemote.lng')
    if os.path.exists(language):
        with open(language, 'rb') as f:
            text = f.read()
        check(text[:2] == b'\xff\xfe', 'the language file has no byte order mark')
        check('MNU_ITEM_1' in text[2:].decode('utf-16-le'), 'the language file lacks the menu texts')
    check(os.path.exists(shot) and png_size(shot) == (240, 320), 'no 240 x 320 screenshot')
    check(os.path.exists(ir_out), 'the infrared output file is not made')

    # A second run installs nothing again and asks again, since no device was chosen.
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 0, 'a second run ends with %d' % result.returncode)

    result = run('--root', root, '--frobnicate')
    check(result.returncode == 2 and 'unknown option --frobnicate' in result.stderr,
          'an unknown option is not refused clearly: ' + result.stderr)
    result = run('--root', root, '--headless', '--quit-after', 'soon')
    check(result.returncode == 2 and 'seconds' in result.stderr, 'a bad time is not refused')
    bad_input = os.path.join(temp, 'bad.txt')
    with open(bad_input, 'w') as f:
        f.write('pulse 9000\nthis is not infrared\n')
    result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-input', bad_input)
    check(result.returncode == 1 and 'pulse/space' in result.stderr,
          'a bad infrared input is not refused clearly: ' + result.stderr)
    # The receiver reads the file at each learn: one still to be recorded, or one with a capture
    # tool's header, is taken at start.
    with open(bad_input, 'w') as f:
        f.write('Using driver default on device /dev/lirc0\npulse 9000\nspace 4500\npulse 560\n')
    for what, path in (('a recording with a header', bad_input),
                       ('a recording still to be made', os.path.join(temp, 'later.txt'))):
        result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-input', path)
        check(result.returncode == 0 and result.stderr == '',
              '%s is refused at start: %d %r' % (what, result.returncode, result.stderr))
    # A recording whose writing stopped inside a line is refused, not taken in part.
    with open(bad_input, 'w') as f:
        f.write('pulse 9000\nspace 4500\npulse 56')
    result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-input', bad_input)
    check(result.returncode == 1 and 'is cut short: its last line (line 3, "pulse 56") has no '
          'end of line (end the last line with a line break)' in result.stderr,
          'a cut recording is not refused clearly: ' + result.stderr)
    # A binary file's bytes reach the terminal as text: what is not UTF-8 is shown as U+FFFD.
    with open(bad_input, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\xff\xfe\x9b[31m')
    raw = subprocess.run([program, '--root', root, '--headless', '--quit-after', '0.2',
                          '--ir-input', bad_input], capture_output=True, timeout=60)
    try:
        said = raw.stderr.decode('utf-8')
    except UnicodeDecodeError:
        said = None
    check(raw.returncode == 1 and said is not None and
          'it holds no pulse (its first line reads "\ufffdPNG")' in said,
          'a binary infrared input is not said as text: %d %r' % (raw.returncode, raw.stderr))
    # Controls of bidirectional text would show the line, and the message, in another order.
    with open(bad_input, 'w', encoding='utf-8') as f:
        f.write('pulse 9000\nspace \u202e0654\u202c \u2067x\u2069\u200f\n')
    result = run('--root', root, '--headless', '--quit-after', '0.2', '--ir-input', bad_input)
    check(result.returncode == 1 and '"space ?0654? ?x??"' in result.stderr,
          'bidirectional controls reach the terminal: %d %r' % (result.returncode, result.stderr))
    not_a_folder = os.path.join(temp, 'file')
    open(not_a_folder, 'w').close()
    result = run('--root', not_a_folder, '--headless', '--quit-after', '0.2')
    check(result.returncode == 1 and 'device root' in result.stderr,
          'an unusable root is not refused clearly: ' + result.stderr)
    # A start-up that cannot open its current device asks for another in "Select device"; a
    # headless run that ends by its time there is a clean quit, and the set is kept.
    with open(foreign_configuration, 'rb') as source, open(config, 'wb') as target:
        target.write(source.read())
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 0 and result.stderr == '',
          'a start without its device files ends with %d: %s' % (result.returncode, result.stderr))
    check(device_names(config) == ['TV', 'DVD'], 'the devices without files are not kept')

    devices = os.path.join(folder, 'Devices')
    player = os.path.join(devices, 'Player.qdv')
    with open(player, 'rb') as f:
        player_bytes = f.read()

    # A save of the current device cut between its two renames: the device is shown.
    write_configuration(config, ['Receiver', 'Player'], 'Player')
    os.rename(player, player + '.old')
    with open(player + '.new', 'wb') as f:
        f.write(player_bytes)
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 0 and result.stderr == '',
          'a start after an interrupted save ends with %d: %s' % (result.returncode, result.stderr))
    check(os.path.exists(player), 'the interrupted save is not put back')

    # A damaged current device, and one named "." as an older "Create device" wrote it.
    with open(player, 'wb') as f:
        f.write(b'not a remote device')
    write_configuration(config, ['Player'], 'Player')
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 0 and result.stderr == '',
          'a start with a damaged device ends with %d: %s' % (result.returncode, result.stderr))
    with open(player, 'wb') as f:
        f.write(player_bytes)
    with open(os.path.join(devices, '..qdv'), 'wb') as f:
        f.write(player_bytes)
    write_configuration(config, ['.'], '.')
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 0 and result.stderr == '',
          'a start with the device "." ends with %d: %s' % (result.returncode, result.stderr))
    check(device_names(config) == ['.'], 'the device "." is not kept')

for failure in failures:
    print('FAILED:', failure)
sys.exit(1 if failures else 0)
