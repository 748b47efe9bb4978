"""Starts Xvfb on a free display, runs the desktop demo, checks its screenshot and closes its
window the way a window manager does; the demo must then end with status 0. The demo first sends
an event to a window that has gone, as SDL's wake-up can at a program's end: the error that comes
back must not end the process."""
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

demo, closer, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x800x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = os.read(read_fd, 64).decode().strip()
# Leaks inside the system's display and bus libraries are not this program's to mend.
env = dict(os.environ, DISPLAY=":" + display,
           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
shot = os.path.join(tempfile.mkdtemp(dir=workdir), "desktop.bmp")
try:
    app = subprocess.Popen([demo, "--scale", "2", "--screenshot", shot,
                            "--event-to-a-gone-window"], env=env)
    deadline = time.time() + 20
    image = None
    while time.time() < deadline:
        if os.path.exists(shot):
            image = Image.open(shot).convert("RGB")
            # The screen scaled by 2: red above, blue below, the green square at 100..140, 140..180.
            if image.getpixel((20, 20)) == (255, 0, 0) and image.getpixel((240, 320)) == (0, 255, 0):
                break
        time.sleep(0.1)
    assert image is not None, "no screenshot"
    assert image.size == (480, 640), image.size
    assert image.getpixel((20, 20)) == (255, 0, 0), image.getpixel((20, 20))
    assert image.getpixel((20, 600)) == (0, 0, 255), image.getpixel((20, 600))
    assert image.getpixel((240, 320)) == (0, 255, 0), image.getpixel((240, 320))
    assert subprocess.call([closer, "ZirkRemote"], env=env) == 0, "window not found"
    assert app.wait(timeout=20) == 0, "demo did not end cleanly"
    print("desktop front end: window shown, screenshot checked, closed cleanly")
finally:
    if 'app' in locals() and app.poll() is None:
        app.kill()
    xvfb.terminate()
    xvfb.wait()
