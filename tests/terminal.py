"""A real pseudo-terminal with an interactive shell on it, at whose prompt a program is typed as a
user types it, and which is closed as a user closes their terminal: the kernel hangs the terminal
up, the shell passes a SIGHUP on to its jobs and goes, and the kernel sends its own to the
foreground job as the shell goes.

The test becomes a subreaper, so that the program, left by its shell, becomes its child: its end
and its status can then be waited for as those of a program the test started itself."""
import ctypes
import os
import pty
import select
import shlex
import signal
import subprocess
import time

PR_SET_CHILD_SUBREAPER = 36
PROMPT = b'zirk-prompt$ '


def become_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), 'cannot become a subreaper')


def parent_of(pid):
    try:
        with open('/proc/%d/stat' % pid) as f:
            # The command name in parentheses may hold blanks: the fields after it are counted
            # from its closing parenthesis.
            return int(f.read().rsplit(')', 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


class Terminal:
    """An interactive bash on a fresh pseudo-terminal, its own session's leader."""

    def __init__(self, env):
        become_subreaper()
        shell_env = dict(env, PS1=PROMPT.decode(), TERM='dumb')
        shell_env.pop('PROMPT_COMMAND', None)
        self.shell, self.master = pty.fork()
        if self.shell == 0:
            try:
                os.execve('/bin/bash', ['bash', '--norc', '--noprofile', '-i'], shell_env)
            finally:
                os._exit(127)
        self.output = b''
        self.wait_for_prompt()

    def read(self, limit):
        ready, _, _ = select.select([self.master], [], [], limit)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 4096)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def wait_for_prompt(self, limit=30):
        deadline = time.monotonic() + limit
        while PROMPT not in self.output and time.monotonic() < deadline:
            self.read(0.1)
        if PROMPT not in self.output:
            raise RuntimeError('the shell showed no prompt: %r' % self.output[-2000:])

    def type(self, line):
        os.write(self.master, line.encode() + b'\n')

    def start(self, program, arguments, stderr_path, background=False):
        """Types the program's command (its standard error to the file) and returns the
        program's pid once the shell has started it. In the background it runs under nohup."""
        command = ' '.join(shlex.quote(a) for a in [program, *arguments])
        command += ' >/dev/null 2>' + shlex.quote(stderr_path)
        if background:
            command = 'nohup ' + command + ' &'
        self.type(command)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            self.read(0.05)
            for name in os.listdir('/proc'):
                if name.isdigit() and parent_of(int(name)) == self.shell:
                    try:
                        exe = os.readlink('/proc/%s/exe' % name)
                    except OSError:
                        continue
                    if os.path.realpath(exe) == os.path.realpath(program):
                        return int(name)
        raise RuntimeError('the shell did not start %s: %r' % (program, self.output[-2000:]))

    def close(self):
        """Closes the terminal as its window is closed, and waits for its shell to go."""
        if self.master is None:
            return
        while self.read(0):
            pass
        os.close(self.master)
        self.master = None
        os.waitpid(self.shell, 0)


def start_in_terminal(stderr_path, background=False):
    """A start for desktop_session.Desktop: the program typed at a new terminal's prompt."""
    def start(program, arguments, env):
        return ProgramInTerminal(Terminal(env), program, arguments, stderr_path, background)
    return start


class ProgramInTerminal:
    """The program typed at a terminal's prompt, seen as a subprocess.Popen is: poll, wait,
    send_signal, kill, returncode, and its standard error (kept in a file) once it ended."""

    def __init__(self, terminal, program, arguments, stderr_path, background=False):
        self.terminal = terminal
        self.stderr_path = stderr_path
        self.pid = terminal.start(program, arguments, stderr_path, background)
        self.returncode = None
        self.stderr = self

    def poll(self):
        if self.returncode is not None:
            return self.returncode
        try:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:
            # Still the shell's: it runs while its entry does.
            if os.path.exists('/proc/%d' % self.pid):
                return None
            # Its shell waited for it: its status is lost.
            self.returncode = 'unknown'
            return self.returncode
        if pid == 0:
            return None
        self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if deadline is not None and time.monotonic() > deadline:
                raise subprocess.TimeoutExpired('program', timeout)
            time.sleep(0.02)
        return self.returncode

    def send_signal(self, number):
        if self.poll() is None:
            os.kill(self.pid, number)

    def kill(self):
        self.send_signal(signal.SIGKILL)

    def hang_up(self):
        """The terminal closed by its user."""
        self.terminal.close()

    def read(self):
        try:
            with open(self.stderr_path, errors='replace') as f:
                return f.read()
        except OSError:
            return ''
