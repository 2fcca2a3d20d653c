#!/usr/bin/env python3
"""End-to-end tests of the real application on a headless sway session with XWayland (run by
scripts/e2e-wayland.sh inside scripts/with-sway.sh): copies made by native Wayland clients are
recorded with the application in front, a paste reaches a native Wayland window, the clipboard
holds the application's writes for Wayland readers, and the global shortcut comes from a desktop
portal on the session bus (the stand-in of tests/desktop/portal_stub.py), as no Wayland protocol
offers one. With --speed it times copy to history instead (median over 20 wl-copy copies).
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

from harness import (BUILD, DEADLINE, Desktop, Failure, check, run, run_tests,
                     wait_until)

OWNER = os.path.join(BUILD, "tests", "wayland_clipboard_owner")
PORTAL_STUB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop",
                           "portal_stub.py")
PORTAL = ["--dest=org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"]
TEXT_WINDOW = os.path.join(BUILD, "tests", "wayland_text_window")
EDITOR_APP_ID = "kelvaro-e2e-editor"
EDITOR_NAME = "E2E Editor"
RECORDED_WITHIN_MS = 50
COPIES = 20


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000


def clip_added_marks(d):
    found = []
    for line in d.log().splitlines():
        if line.startswith("kelvaro-timing: clip-added "):
            fields = dict(part.split("=", 1) for part in line.split()[2:])
            found.append(float(fields["t"]))
    return found


def wl_copy(d, text):
    # Without --type, Debian 12's wl-copy offers a type of its own guessing.
    result = subprocess.run(["wl-copy", "--type", "text/plain", text], env=d.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=DEADLINE)
    check(result.returncode == 0, "wl-copy failed")


def wl_paste(d):
    result = run(["wl-paste", "--no-newline"], env=d.env)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def focused_app_id(d):
    tree = json.loads(run(["swaymsg", "-t", "get_tree", "--raw"], env=d.env).stdout or b"{}")
    stack = [tree]
    while stack:
        node = stack.pop()
        if node.get("focused"):
            return node.get("app_id") or (node.get("window_properties") or {}).get("class")
        stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    return None


def focus_editor(d):
    run(["swaymsg", '[app_id="%s"] focus' % EDITOR_APP_ID], env=d.env)
    wait_until("the editor to have the keyboard", lambda: focused_app_id(d) == EDITOR_APP_ID)


def editor_text(d):
    try:
        with open(d.pasted_file, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def start_editor(d):
    # Its desktop entry names it, as installed applications are named.
    applications = os.path.join(d.env["XDG_DATA_HOME"], "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, EDITOR_APP_ID + ".desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=%s\nExec=true\n" % EDITOR_NAME)
    d.clients.append(subprocess.Popen([TEXT_WINDOW, d.pasted_file],
                                      env=dict(d.env, QT_QPA_PLATFORM="wayland"),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    wait_until("the editor's window", lambda: focused_app_id(d) == EDITOR_APP_ID)


def start_portal(d):
    """A session bus of the application's own with the stand-in desktop portal on it."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=d.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    d.clients.append(bus)
    d.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    # Debian's Python, which has python3-dbus and python3-gi, whatever is first on the PATH.
    d.clients.append(subprocess.Popen(["/usr/bin/python3", PORTAL_STUB], env=d.env,
                                      stdout=subprocess.DEVNULL))
    wait_until("the stand-in portal on the bus", lambda: portal_calls(d) is not None)


def portal_calls(d):
    result = run(["dbus-send", "--session", "--print-reply=literal", *PORTAL,
                  "org.kelvaro.test.PortalStub.Calls"], env=d.env)
    if result.returncode != 0:
        return None
    return json.loads(result.stdout.decode("utf-8").strip())


def portal_call(d, method):
    calls = [c for c in portal_calls(d) or [] if c["method"] == method]
    return calls[-1] if calls else None


def test_the_shortcut_the_desktop_portal_grants_toggles_the_panel(d):
    wait_until("the shortcut bound and listed",
               lambda: portal_call(d, "GlobalShortcuts.ListShortcuts"))
    shortcut_id, properties = portal_call(d, "GlobalShortcuts.BindShortcuts")["shortcuts"][0]
    check(properties.get("preferred_trigger") == "LOGO+space",
          "asked for %r" % properties.get("preferred_trigger"))
    check(not d.panel_open(), "the panel is open already")
    for opened in (True, False):
        # The user presses the keys the desktop bound.
        run(["dbus-send", "--session", "--print-reply", *PORTAL,
             "org.kelvaro.test.PortalStub.Activate", "string:" + shortcut_id], env=d.env)
        wait_until("the panel to %s" % ("open" if opened else "close"),
                   lambda: d.panel_open() == opened)


def test_a_wayland_copy_is_recorded_at_once_with_the_application_in_front(d):
    focus_editor(d)
    seen = len(clip_added_marks(d))
    started = now_ms()
    wl_copy(d, "copied in a wayland window")
    clip = wait_until("the copy in the history", lambda: d.clip("copied in a wayland window"))
    check(clip.get("sourceApp") == EDITOR_NAME, "source app is %r" % clip.get("sourceApp"))
    added = clip_added_marks(d)[seen]
    check(added - started <= RECORDED_WITHIN_MS,
          "recorded %.1f ms after wl-copy started" % (added - started))


def test_private_mode_and_passwords_are_not_recorded(d):
    check(d.kelvaro("private", "on").stdout == b"on\n", "private mode did not turn on")
    wl_copy(d, "copied in private mode")
    d.settle()
    check(d.kelvaro("private", "off").stdout == b"off\n", "private mode did not turn off")
    owner = d.spawn([OWNER, "a wayland password", "text/plain;charset=utf-8",
                     "x-kde-passwordManagerHint"], stdout=subprocess.PIPE)
    check(owner.stdout.readline().strip() == b"ready", "the password owner did not start")
    d.settle()
    wl_copy(d, "copied after the secrets")
    wait_until("the copy after the secrets", lambda: d.clip("copied after the secrets"))
    for secret in ("copied in private mode", "a wayland password"):
        check(d.clip(secret) is None, "%r was recorded" % secret)


def test_down_and_return_paste_into_a_wayland_window_without_a_duplicate(d):
    focus_editor(d)
    wl_copy(d, "pasted into wayland")
    wait_until("the clip to paste", lambda: d.clip("pasted into wayland"))
    wl_copy(d, "newest wayland clip")
    wait_until("the newest clip", lambda: d.clip("newest wayland clip"))
    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to open", d.panel_open)
    # The panel is an XWayland window: once it has the keyboard, X key events reach it.
    wait_until("the panel to have the keyboard", lambda: focused_app_id(d) == "kelvaro")
    d.settle()
    run(["xdotool", "key", "Down"], env=d.env)
    run(["xdotool", "key", "Return"], env=d.env)
    wait_until("the panel to close", lambda: not d.panel_open())
    try:
        wait_until("the clip typed into the editor",
                   lambda: "pasted into wayland" in editor_text(d))
    except Failure as error:
        raise Failure("%s; the editor holds %r, the clipboard %r" % (error, editor_text(d),
                                                                      wl_paste(d)))
    check(wl_paste(d) == "pasted into wayland", "wl-paste reads %r" % wl_paste(d))
    # The application's own write is no new copy.
    wl_copy(d, "copied after the wayland paste")
    wait_until("the copy after the paste", lambda: d.clip("copied after the wayland paste"))
    check(d.count("pasted into wayland") == 1, "the pasted clip is in the history twice")


TESTS = [
    test_the_shortcut_the_desktop_portal_grants_toggles_the_panel,
    test_a_wayland_copy_is_recorded_at_once_with_the_application_in_front,
    test_private_mode_and_passwords_are_not_recorded,
    test_down_and_return_paste_into_a_wayland_window_without_a_duplicate,
]


def measure_copies(d):
    focus_editor(d)
    latencies = []
    for i in range(COPIES):
        seen = len(clip_added_marks(d))
        started = now_ms()
        wl_copy(d, "wayland speed copy %d" % i)
        added = wait_until("copy %d in the history" % i,
                           lambda: clip_added_marks(d)[seen] if len(clip_added_marks(d)) > seen
                           else None)
        latencies.append(added - started)
    median = statistics.median(latencies)
    print("\n== Wayland speed (sway headless)")
    print("%-46s %8.1f ms  (goal 10 ms) %s (slowest %.1f ms)" % (
        "copy to history, median of %d wl-copy" % COPIES, median,
        "met" if median <= 10 else "MISSED", max(latencies)))


def main():
    speed = "--speed" in sys.argv[1:]
    for tool in ("wl-copy", "wl-paste", "swaymsg", "xdotool", "dbus-daemon", "dbus-send"):
        if not shutil.which(tool):
            print("e2e-wayland: %s is missing" % tool)
            return 1
    if not os.environ.get("WAYLAND_DISPLAY") or not os.environ.get("DISPLAY"):
        print("e2e-wayland: no Wayland session; run under scripts/with-sway.sh")
        return 1
    d = Desktop()
    passed, failed = [], []
    tests = [] if speed else TESTS
    try:
        start_editor(d)
        start_portal(d)
        d.start({"KELVARO_TIMING_LOG": "1"})
        if speed:
            measure_copies(d)
        run_tests(d, tests, passed, failed)
    except Failure as error:
        print("e2e-wayland: setting up failed:", error)
        failed.append("setup")
    finally:
        d.stop()
        if failed:
            print("e2e-wayland: the application's output:\n" + d.log())
        shutil.rmtree(d.root, ignore_errors=True)
    if not speed:
        skipped = len(tests) - len(passed) - len([f for f in failed if f != "setup"])
        print("\n== End-to-end on Wayland (sway): %d passed, %d failed, %d not run" % (
            len(passed), len(failed), skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
