"""What the tests of the desktop program as a process share: an Xvfb display of their own, and
the strings of the handheld's archives (the configuration file)."""
import os
import struct
import subprocess


def archive_string(text):
    data = text.encode('utf-16-le')
    return struct.pack('<H', len(data)) + data


def start_xvfb():
    """An Xvfb server on a free display: (the server's process, the display's name)."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '800x800x24',
                             '-nolisten', 'tcp'], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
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
