#!/usr/bin/env python3
"""End-to-end tests of the tray application: the real binary on a virtual X server, against
real X clients (xclip, xterm, xdotool and a clipboard owner of the tests' own).

Run inside scripts/with-xserver.sh --wm --tray, as scripts/e2e.sh does. Every wait polls a
condition against a deadline; nothing sleeps for a fixed time to let something happen.
"""
import json
import select
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

BUILD = os.path.abspath(os.environ.get("KELVARO_BUILD", "build"))
KELVARO = os.path.join(BUILD, "kelvaro")
OWNER = os.path.join(BUILD, "tests", "clipboard_owner")
SCREENSHOT = os.path.join(BUILD, "e2e-panel.png")
DEADLINE = float(os.environ.get("KELVARO_E2E_DEADLINE", "10"))
# The panel is open "at once": well within this, even with the clipboard's owner hanging.
PANEL_PROMPTLY = 2.0
IGNORED_CLASS = "KelvaroIgnoredTerm"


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


def run(args, env=None, stdin=None, timeout=DEADLINE):
    return subprocess.run(args, env=env, input=stdin, capture_output=True, timeout=timeout)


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

    def start(self):
        self.app = subprocess.Popen([KELVARO], env=self.env, stdout=self.app_log,
                                    stderr=subprocess.STDOUT)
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
        self.spawn(["xterm", "-class", wm_class, "-title", title, "-e", "sh", "-c", command])
        return wait_until("the terminal " + wm_class,
                          lambda: (self.xdotool("search", "--onlyvisible", "--name", title) or
                                   [None])[0])

    def activate(self, window):
        run(["xdotool", "windowactivate", "--sync", window], env=self.env)
        wait_until("the window to be active", lambda: self.xdotool("getactivewindow") == [window])

    def copy(self, text):
        # xclip forks a child that serves the selection until another owner takes it.
        result = run(["xclip", "-selection", "clipboard", "-i"], env=self.env,
                     stdin=text.encode())
        check(result.returncode == 0, "xclip failed: " + result.stderr.decode())

    def own_clipboard(self, *args):
        process = self.spawn([OWNER, *args], stdout=subprocess.PIPE, bufsize=0)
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


# The tests, in the order they run: later ones build on the history the earlier ones made.
def test_copy_is_recorded_with_the_application_in_front(d):
    d.activate(d.terminal)
    d.copy("copied in the terminal")
    clip = wait_until("the copy in the history", lambda: d.clip("copied in the terminal"))
    check(clip.get("sourceApp") == "XTerm", "source app is %r" % clip.get("sourceApp"))


def test_private_mode_ignored_applications_and_passwords_are_not_recorded(d):
    d.activate(d.terminal)
    check(d.kelvaro("private", "on").stdout == b"on\n", "private mode did not turn on")
    d.copy("copied in private mode")
    check(d.kelvaro("private", "off").stdout == b"off\n", "private mode did not turn off")

    d.activate(d.ignored_terminal)
    d.copy("copied in an ignored application")
    d.activate(d.terminal)
    password = d.own_clipboard("--password", "hunter2-password")
    # The application looked at the copy's targets, saw the hint and passed the copy over.
    wait_for_line(password, b"served TARGETS")
    # The next ordinary copy is recorded: everything before it has been seen and passed over.
    d.copy("copied after the secrets")
    wait_until("the later copy in the history", lambda: d.clip("copied after the secrets"))
    password.wait(DEADLINE)  # it lost the clipboard to xclip
    for secret in ("copied in private mode", "copied in an ignored application",
                   "hunter2-password"):
        check(d.clip(secret) is None, "recorded: " + secret)


def test_the_shortcut_opens_the_panel_and_escape_closes_it(d):
    d.activate(d.terminal)
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    d.close_panel()


def test_a_clipboard_owner_that_never_answers_freezes_nothing(d):
    d.activate(d.terminal)
    hanging = d.own_clipboard("--hang")
    started = time.monotonic()
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open, deadline=PANEL_PROMPTLY)
    check(time.monotonic() - started < PANEL_PROMPTLY, "the panel opened late")
    d.close_panel()
    d.copy("copied after the hanging owner")
    wait_until("the copy after the hang", lambda: d.clip("copied after the hanging owner"))
    hanging.kill()


def test_down_and_return_paste_into_the_terminal_without_a_duplicate(d):
    # The terminal runs `cat > file`: a line pasted into it lands in the file.
    d.activate(d.terminal)
    d.copy("pasted line one\n")
    wait_until("the first line in the history", lambda: d.clip("pasted line one\n"))
    d.copy("newest clip")
    wait_until("the newest clip", lambda: d.clip("newest clip"))
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    run(["import", "-window", "root", SCREENSHOT], env=d.env)
    run(["xdotool", "key", "Down"], env=d.env)
    run(["xdotool", "key", "Return"], env=d.env)
    wait_until("the panel to close", lambda: not d.panel_open())

    def pasted():
        try:
            with open(d.pasted_file) as f:
                return "pasted line one" in f.read()
        except FileNotFoundError:
            return False

    wait_until("the text in the terminal's file", pasted)
    # The application's own write to the clipboard is no new copy.
    d.copy("copied after the paste")
    wait_until("the copy after the paste", lambda: d.clip("copied after the paste"))
    check(d.count("pasted line one\n") == 1, "the pasted clip is in the history twice")


def test_the_tray_icons_left_click_toggles_the_panel(d):
    icon = wait_until("the tray icon", d.tray_icon)
    run(["xdotool", "mousemove", "--window", icon, "5", "5", "click", "1"], env=d.env)
    wait_until("the panel to open", d.panel_open)
    run(["xdotool", "mousemove", "--window", icon, "5", "5", "click", "1"], env=d.env)
    wait_until("the panel to close", lambda: not d.panel_open())


def test_a_second_start_toggle_and_list_work_beside_the_running_instance(d):
    second = d.kelvaro()
    check(second.returncode == 0, "a second kelvaro exited %d" % second.returncode)
    wait_until("the panel to open", d.panel_open)
    check(d.app.poll() is None, "the first instance ended")
    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to close", lambda: not d.panel_open())
    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to open", d.panel_open)
    d.close_panel()

    listed = d.kelvaro("list")
    check(listed.returncode == 0, "list failed")
    check(b"copied in the terminal" in listed.stdout, "list lacks an early copy")
    added = d.kelvaro("add", "--app", "e2e", "added through the instance")
    check(added.returncode == 0, "add failed")
    check(d.clip("added through the instance") is not None, "the added clip is missing")


def test_sigterm_ends_the_application_and_the_history_survives(d):
    d.app.send_signal(signal.SIGTERM)
    d.app.wait(DEADLINE)
    check(d.app.returncode == 0, "the application exited %d" % d.app.returncode)
    toggle = d.kelvaro("toggle")
    check(toggle.returncode == 1 and b"not running" in toggle.stderr,
          "toggle without an instance: %d %r" % (toggle.returncode, toggle.stderr))
    check(d.clip("added through the instance") is not None, "the history lost a clip")


TESTS = [
    test_copy_is_recorded_with_the_application_in_front,
    test_private_mode_ignored_applications_and_passwords_are_not_recorded,
    test_the_shortcut_opens_the_panel_and_escape_closes_it,
    test_a_clipboard_owner_that_never_answers_freezes_nothing,
    test_down_and_return_paste_into_the_terminal_without_a_duplicate,
    test_the_tray_icons_left_click_toggles_the_panel,
    test_a_second_start_toggle_and_list_work_beside_the_running_instance,
    test_sigterm_ends_the_application_and_the_history_survives,
]


def main():
    for tool in ("xclip", "xdotool", "xterm", "import"):
        if not shutil.which(tool):
            print("e2e: %s is missing" % tool)
            return 1
    if not os.environ.get("DISPLAY"):
        print("e2e: no DISPLAY; run under scripts/with-xserver.sh --wm --tray")
        return 1
    d = Desktop()
    passed, failed = [], []
    try:
        # The ignore list is written on the files before the application reads it at start.
        ignored = d.kelvaro("defaults", "write", "ignoredBundleIDs", "--array", IGNORED_CLASS)
        check(ignored.returncode == 0, "defaults write failed: " + ignored.stderr.decode())
        d.terminal = d.start_terminal("XTerm", "cat > '%s'" % d.pasted_file)
        d.ignored_terminal = d.start_terminal(IGNORED_CLASS, "cat > /dev/null")
        d.start()
        for test in TESTS:
            name = test.__name__[len("test_"):]
            try:
                test(d)
                passed.append(name)
                print("PASS", name, flush=True)
            except Exception as error:  # a failed test must not stop the others
                failed.append(name)
                print("FAIL", name + ":", error, flush=True)
                if not isinstance(error, Failure):
                    traceback.print_exc()
                if d.app.poll() is not None and test is not TESTS[-1]:
                    print("e2e: the application ended; its output:\n" + d.log())
                    break
    except Failure as error:
        print("e2e: setting up failed:", error)
        failed.append("setup")
    finally:
        d.stop()
        if failed:
            print("e2e: the application's output:\n" + d.log())
        shutil.rmtree(d.root, ignore_errors=True)
    skipped = len(TESTS) - len(passed) - len([f for f in failed if f != "setup"])
    print("\n== End-to-end: %d passed, %d failed, %d not run" % (len(passed), len(failed), skipped))
    if os.path.exists(SCREENSHOT):
        print("The open panel: " + SCREENSHOT)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
