"""What the tests of the program as a process share: an Xvfb display of their own, and the
configuration file as its tables lay it out."""
import os
import shutil
import struct
import subprocess
import sys

SKIPPED = 77


def archive_string(text):
    data = text.encode('utf-16-le')
    return struct.pack('<H', len(data)) + data


def write_configuration(path, names, current):
    """Hints off (a hint window would lie where the mouse clicks), the devices, automatic port."""
    data = b'QvC\x01' + struct.pack('<HH', 0, len(names)) + archive_string(current)
    for name in names:
        data += struct.pack('<H', 0) + archive_string(name) + archive_string('') * 2
        data += struct.pack('<I', 0x00C8C8C8)
    data += archive_string('') + struct.pack('<I', 0)
    with open(path, 'wb') as f:
        f.write(data)


def start_xvfb():
    """An Xvfb server on a free display: (the server's process, the display's name)."""
    read_fd, write_fd = os.pipe()
    # Left to itself, the server starts afresh each time its last client leaves, and refuses the
    # connections that come meanwhile: a program started as the one before it ended would then
    # find no display. A user's desktop, with its other clients, never does that.
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '800x800x24',
                             '-nolisten', 'tcp', '-noreset'], pass_fds=[write_fd],
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    # The server writes the number and its line end apart, and dies when the second write finds
    # the pipe closed: read the whole line and keep the pipe open while the server runs.
    display = b''
    while not display.endswith(b'\n'):
        chunk = os.read(read_fd, 64)
        if not chunk:
            break
        display += chunk
    xvfb.display_pipe = read_fd
    return xvfb, ':' + display.decode().strip()


def stop_xvfb(xvfb):
    xvfb.terminate()
    xvfb.wait()
    os.close(xvfb.display_pipe)


def skip_without_screen_tools():
    """Ends the test as skipped where Xvfb, xdotool or Pillow (to read the screen) is missing."""
    try:
        from PIL import ImageGrab  # noqa: F401
    except ImportError:
        ImageGrab = None
    if not shutil.which('Xvfb') or not shutil.which('xdotool') or not ImageGrab:
        print('Xvfb, xdotool or Pillow is missing: skipped')
        sys.exit(SKIPPED)
