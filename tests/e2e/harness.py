"""What the end-to-end tests and the speed script share: the real application under a fresh
home, the X clients that drive it, and polling with a deadline.
"""
import json
import select
import os
import uuid
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

BUILD = os.path.abspath(os.environ.get("KELVARO_BUILD", "build"))
# KELVARO_BINARY runs another kelvaro, such as the one a package installed.
KELVARO = os.path.abspath(os.environ.get("KELVARO_BINARY") or os.path.join(BUILD, "kelvaro"))
OWNER = os.path.join(BUILD, "tests", "clipboard_owner")
KEY_GRABBER = os.path.join(BUILD, "tests", "key_grabber")
DEADLINE = float(os.environ.get("KELVARO_E2E_DEADLINE", "10"))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, condition, deadline=DEADLINE):
    """Polls condition until it returns a true value, which is returned."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.02)


def wait_for_line(process, prefix, deadline=DEADLINE):
    """Reads the process's output (unbuffered) until a line starts with prefix."""
    end = time.monotonic() + deadline
    while True:
        left = end - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            raise Failure("timed out waiting for %r from the clipboard owner" % prefix)
        line = process.stdout.readline()
        if not line:
            raise Failure("the clipboard owner ended before %r" % prefix)
        if line.startswith(prefix):
            return line


def run_tests(d, tests, passed, failed):
    """Runs each test on the desktop d, adding its name to passed or failed; a failed test does
    not stop the others, an application that ended does (unless the last test ends it)."""
    for test in tests:
        name = test.__name__[len("test_"):]
        try:
            test(d)
            passed.append(name)
            print("PASS", name, flush=True)
        except Exception as error:
            failed.append(name)
            print("FAIL", name + ":", error, flush=True)
            if not isinstance(error, Failure):
                traceback.print_exc()
            if d.app.poll() is not None and test is not tests[-1]:
                print("the application ended; the tests after this one are not run", flush=True)
                break


def run(args, env=None, stdin=None, timeout=DEADLINE):
    return subprocess.run(args, env=env, input=stdin, capture_output=True, timeout=timeout)


LOREM = "lorem ipsum dolor sit amet, consectetur adipiscing elit "


def write_history(d, clips, clip_bytes, words=LOREM):
    """Leaves a history of `clips` plain-text clips of about `clip_bytes` characters each, the
    words repeated, as an earlier run would have, and gives the file's size."""
    folder = os.path.join(d.env["XDG_DATA_HOME"], "com.KEL.Kelvaro")
    os.makedirs(folder, 0o700, exist_ok=True)
    filler = words * (clip_bytes // len(words) + 1)
    history = [{
        "id": str(uuid.uuid4()).upper(),
        "text": ("clip %d %s" % (i, filler))[:clip_bytes],
        "type": "plainText",
        "sourceApp": "Speed",
        "createdAt": "2026-01-01T00:00:00Z",
        "isPinned": False,
        "useCount": 0,
        "isOverflow": False,
        "hasEmoji": False,
    } for i in range(clips)]
    path = os.path.join(folder, "clips.json")
    with open(path, "w") as f:
        json.dump(history, f)
    os.chmod(path, 0o600)
    return os.path.getsize(path)


class Desktop:
    """The running application and the clients the tests drive it with."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="kelvaro-e2e-")
        runtime = os.path.join(self.root, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.root,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "QT_QPA_PLATFORM": "xcb",
        })
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.app = None
        self.app_log = open(os.path.join(self.root, "kelvaro.log"), "w+b")
        self.clients = []
        self.terminal = None
        self.ignored_terminal = None
        self.pasted_file = os.path.join(self.root, "pasted.txt")

    # The application.
    def kelvaro(self, *args, stdin=None):
        return run([KELVARO, *args], env=self.env, stdin=stdin)

    def start(self, extra_env=None, wait=True):
        env = dict(self.env, **(extra_env or {}))
        self.app = subprocess.Popen([KELVARO], env=env, stdout=self.app_log,
                                    stderr=subprocess.STDOUT)
        if wait:
            self.wait_until_answering()

    def wait_until_answering(self):
        wait_until("the application to answer", lambda: self.kelvaro("private").returncode == 0)

    def stop(self):
        if self.app and self.app.poll() is None:
            self.app.send_signal(signal.SIGTERM)
            try:
                self.app.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        for client in self.clients:
            if client.poll() is None:
                client.kill()
                client.wait()
        self.app_log.close()

    def log(self):
        if not self.app_log.closed:
            self.app_log.flush()
        with open(self.app_log.name, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def history(self):
        result = self.kelvaro("list", "--json")
        check(result.returncode == 0, "list failed: " + result.stderr.decode())
        return json.loads(result.stdout)

    def clip(self, text):
        for clip in self.history():
            if clip.get("text") == text:
                return clip
        return None

    def count(self, text):
        return sum(1 for clip in self.history() if clip.get("text") == text)

    # X clients.
    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self.clients.append(process)
        return process

    def xdotool(self, *args):
        return run(["xdotool", *args], env=self.env).stdout.decode().split()

    def start_terminal(self, wm_class, command):
        title = "e2e-" + wm_class
        # The instance name follows the class, so that only the class tells which program it is.
        self.spawn(["xterm", "-name", wm_class.lower(), "-class", wm_class, "-title", title, "-e",
                    "sh", "-c", command])
        return wait_until("the terminal " + wm_class,
                          lambda: (self.xdotool("search", "--onlyvisible", "--name", title) or
                                   [None])[0])

    def activate(self, window):
        run(["xdotool", "windowactivate", "--sync", window], env=self.env)
        wait_until("the window to be active", lambda: self.xdotool("getactivewindow") == [window])

    def copy(self, text):
        # xclip forks a child that serves the selection until another owner takes it; the child
        # keeps xclip's output open, so none of it is captured.
        result = subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=self.env,
                                input=text.encode(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=DEADLINE)
        check(result.returncode == 0, "xclip failed")
        wait_until("xclip to own the clipboard", lambda: self.clipboard() == text)

    def clipboard(self):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                                capture_output=True, timeout=DEADLINE)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def settle(self):
        """Returns once the application has handled what the X server told it before now: two
        requests in a row through its socket, each answered on the main thread after the events
        that were waiting beside it."""
        for _ in range(2):
            check(self.kelvaro("private").returncode == 0, "the application did not answer")

    def own_clipboard(self, *args):
        process = self.spawn([OWNER, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             bufsize=0)
        wait_for_line(process, b"ready")
        return process

    def app_windows(self):
        """The application's visible windows, each as (id, width, height)."""
        windows = []
        for window in self.xdotool("search", "--onlyvisible", "--pid", str(self.app.pid)):
            shape = run(["xdotool", "getwindowgeometry", "--shell", window], env=self.env)
            values = dict(line.split("=", 1) for line in shape.stdout.decode().split() if "=" in line)
            windows.append((window, int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))))
        return windows

    def panel_open(self):
        # The tray icon is a small window of the application's own; the panel is the large one.
        return any(w >= 200 and h >= 150 for _, w, h in self.app_windows())

    def tray_icon(self):
        for window, width, height in self.app_windows():
            if 0 < width <= 64 and 0 < height <= 64:
                return window
        return None

    def press_shortcut(self):
        run(["xdotool", "key", "super+space"], env=self.env)

    def close_panel(self):
        if self.panel_open():
            run(["xdotool", "key", "Escape"], env=self.env)
            wait_until("the panel to close", lambda: not self.panel_open())


