#!/usr/bin/env python3
"""The program as a user starts it: a headless run on a fresh root that quits by itself while the
first start asks which devices to keep, leaves the configuration and a PNG of its last screen, and
clear refusals of bad options and files."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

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
    not_a_folder = os.path.join(temp, 'file')
    open(not_a_folder, 'w').close()
    result = run('--root', not_a_folder, '--headless', '--quit-after', '0.2')
    check(result.returncode == 1 and 'device root' in result.stderr,
          'an unusable root is not refused clearly: ' + result.stderr)
    # A start-up that cannot open its current device says so instead of ending silently.
    with open(foreign_configuration, 'rb') as source, open(config, 'wb') as target:
        target.write(source.read())
    result = run('--root', root, '--headless', '--quit-after', '0.5')
    check(result.returncode == 1 and 'start-up failed' in result.stderr,
          'a failed start-up is not reported: %d %s' % (result.returncode, result.stderr))

for failure in failures:
    print('FAILED:', failure)
sys.exit(1 if failures else 0)
