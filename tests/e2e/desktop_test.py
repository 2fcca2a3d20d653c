#!/usr/bin/env python3
"""End-to-end tests of the tray application: the real binary on a virtual X server, against
real X clients (xclip, xterm, xdotool and a clipboard owner of the tests' own).

Run inside scripts/with-xserver.sh --wm --tray, as scripts/e2e.sh does. Every wait polls a
condition against a deadline; nothing sleeps for a fixed time to let something happen.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

from harness import (BUILD, DEADLINE, KELVARO, KEY_GRABBER, Desktop, Failure, check, run,
                     run_tests, wait_for_line, wait_until)

SCREENSHOT = os.path.join(BUILD, "e2e-panel.png")
# The panel is open "at once": well within this, even with the clipboard's owner hanging.
PANEL_PROMPTLY = 2.0
IGNORED_CLASS = "KelvaroIgnoredTerm"
LEFTOVER = ".clips.json.Ab12Cd"  # what an interrupted atomic write of the history leaves


# The tests, in the order they run: later ones build on the history the earlier ones made.
def test_start_tidies_its_own_folders(d):
    for path, mode in ((d.data_folder, 0o700), (d.config_folder, 0o700),
                       (os.path.join(d.config_folder, "defaults.json"), 0o600)):
        actual = os.stat(path).st_mode & 0o777
        check(actual == mode, "%s is %o, not %o" % (path, actual, mode))
    check(not os.path.exists(os.path.join(d.data_folder, LEFTOVER)),
          "the leftover of an interrupted write is still there")


def test_copy_is_recorded_with_the_application_in_front(d):
    d.activate(d.terminal)
    d.copy("copied in the terminal")
    clip = wait_until("the copy in the history", lambda: d.clip("copied in the terminal"))
    check(clip.get("sourceApp") == "XTerm", "source app is %r" % clip.get("sourceApp"))


def test_private_mode_ignored_applications_and_passwords_are_not_recorded(d):
    d.activate(d.terminal)
    check(d.kelvaro("private", "on").stdout == b"on\n", "private mode did not turn on")
    d.copy("copied in private mode")
    d.settle()  # the copy is counted while private mode is still on
    check(d.kelvaro("private", "off").stdout == b"off\n", "private mode did not turn off")

    d.activate(d.ignored_terminal)
    d.copy("copied in an ignored application")
    # The application asks which window is in front when it sees the copy: it must have seen it
    # before another window comes forward.
    d.settle()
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


SLOW_ANSWER_MS = "1500"  # a slow application's owner answers each request this late


def requests_answered_by(d, owner):
    """Returns the targets the owner was asked for until now, the application's and one of the
    test's own: the owner answers in turn, so once the test's request is answered every earlier
    one has been too. Ends the owner."""
    run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], env=d.env)
    owner.kill()
    served = [line for line in owner.stdout.read().split(b"\n") if line.startswith(b"served ")]
    return served[:-1]  # the test's own TARGETS is answered last


def test_a_slow_owners_copy_is_judged_by_the_moment_it_was_made(d):
    # Private mode on at the copy, off long before its owner would answer.
    d.activate(d.terminal)
    check(d.kelvaro("private", "on").stdout == b"on\n", "private mode did not turn on")
    owner = d.own_clipboard("--slow", SLOW_ANSWER_MS, "copied slowly in private mode")
    d.settle()
    check(d.kelvaro("private", "off").stdout == b"off\n", "private mode did not turn off")
    asked = requests_answered_by(d, owner)
    check(asked == [], "the owner was asked for %r in private mode" % asked)

    # An ignored application in front at the copy; another window comes forward before the answer.
    d.activate(d.ignored_terminal)
    owner = d.own_clipboard("--slow", SLOW_ANSWER_MS, "copied slowly in an ignored application")
    d.settle()
    d.activate(d.terminal)
    asked = requests_answered_by(d, owner)
    check(asked == [], "the owner was asked for %r for an ignored application" % asked)

    # The panel opened right after the copy: the copy is still the terminal's.
    d.activate(d.terminal)
    owner = d.own_clipboard("--slow", SLOW_ANSWER_MS, "copied slowly before the panel opened")
    d.settle()
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    clip = wait_until("the slow copy in the history",
                      lambda: d.clip("copied slowly before the panel opened"))
    check(clip.get("sourceApp") == "XTerm", "source app is %r" % clip.get("sourceApp"))
    d.close_panel()
    owner.kill()
    for text in ("copied slowly in private mode", "copied slowly in an ignored application"):
        check(d.clip(text) is None, "recorded: " + text)


def test_a_copy_outlives_the_application_that_made_it(d):
    d.activate(d.terminal)
    # An application that quits as Qt and GTK ones do, asking the clipboard manager to keep it.
    owner = d.own_clipboard("--save-on-exit", "copied by an application that quit")
    wait_until("the copy in the history", lambda: d.clip("copied by an application that quit"))
    owner.stdin.write(b"\n")  # it quits
    wait_for_line(owner, b"handed over")
    check(d.clipboard() == "copied by an application that quit", "the clipboard went with it")
    # One that vanishes without a word.
    owner = d.own_clipboard("--slow", "0", "copied by an application that vanished")
    wait_until("the copy in the history", lambda: d.clip("copied by an application that vanished"))
    owner.kill()
    owner.wait(DEADLINE)
    wait_until("the clipboard to hold the copy again",
               lambda: d.clipboard() == "copied by an application that vanished")
    d.settle()
    for text in ("copied by an application that quit", "copied by an application that vanished"):
        check(d.count(text) == 1, "%r is in the history %d times" % (text, d.count(text)))


def test_misbehaving_owners_cost_a_copy_at_most(d):
    d.activate(d.terminal)
    # A transfer announced as 1 GiB that never sends a byte: given up, nothing kept of it.
    stalled = d.own_clipboard("--stalled-incr")
    wait_for_line(stalled, b"served UTF8_STRING")
    d.copy("copied after the stalled transfer")
    wait_until("the copy after the stall", lambda: d.clip("copied after the stalled transfer"))
    # One copy of 100,000 files: the newest the history holds are kept, and the panel still
    # opens at once.
    files = d.own_clipboard("--files", "100000")
    wait_until("the copied files", lambda: d.clip("/tmp/copied/file99999"))
    check(d.clip("/tmp/copied/file0") is None, "more files kept than the history holds")
    started = time.monotonic()
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    took = time.monotonic() - started
    check(took < PANEL_PROMPTLY, "the panel took %.1f s to open" % took)
    d.close_panel()
    files.kill()
    check(d.kelvaro("clear").returncode == 0, "clear failed")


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
    wait_until("the panel to open", d.panel_open)
    took = time.monotonic() - started
    check(took < PANEL_PROMPTLY, "the panel took %.1f s to open" % took)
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


def test_the_tray_icons_right_click_menu_switches_private_mode(d):
    icon = wait_until("the tray icon", d.tray_icon)
    before = {window for window, _, _ in d.app_windows()}
    run(["xdotool", "mousemove", "--window", icon, "5", "5", "click", "3"], env=d.env)
    wait_until("the menu", lambda: {w for w, _, _ in d.app_windows()} - before)
    run(["xdotool", "key", "Down", "Return"], env=d.env)  # its first item: private mode
    wait_until("private mode on", lambda: d.kelvaro("private").stdout == b"on\n")
    check(d.kelvaro("private", "off").stdout == b"off\n", "private mode did not turn off")
    # The menu gone and the keyboard back where it was before the next test opens the panel.
    wait_until("the menu to close", lambda: not {w for w, _, _ in d.app_windows()} - before)
    d.activate(d.terminal)
    d.settle()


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

    added = d.kelvaro("add", "--app", "e2e", "added through the instance")
    check(added.returncode == 0, "add failed")
    listed = d.kelvaro("list")
    check(listed.returncode == 0, "list failed")
    check(b"added through the instance" in listed.stdout, "list lacks the added clip")


def test_commands_from_another_session_and_a_flood_of_adds_reach_the_instance(d):
    """A command run with another runtime folder (cron, ssh, su) finds the instance through the
    history's lock instead of editing the files behind it; hundreds of adds started at once all
    land, none refused."""
    other = os.path.join(d.root, "other-runtime")
    os.makedirs(other, 0o700, exist_ok=True)
    added = run([KELVARO, "add", "--app", "e2e", "added from another session"],
                env=dict(d.env, XDG_RUNTIME_DIR=other))
    check(added.returncode == 0, "the add from another session failed: " + added.stderr.decode())
    check(d.clip("added from another session") is not None,
          "the running instance lacks the clip added from another session")

    count = 300
    adds = [subprocess.Popen([KELVARO, "add", "--app", "e2e", "flood %d" % i], env=d.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            for i in range(count)]
    errors = [p.communicate(timeout=DEADLINE * 4)[1].decode() for p in adds]
    failed = [e for p, e in zip(adds, errors) if p.returncode != 0]
    check(not failed, "%d of %d parallel adds failed, e.g. %r" % (len(failed), count, failed[:1]))
    texts = {clip.get("text") for clip in d.history()}
    missing = [i for i in range(count) if "flood %d" % i not in texts]
    check(not missing, "%d parallel adds are missing from the history" % len(missing))


def client_origin(d, window):
    """Where a window's own area starts on the screen, as (x, y)."""
    info = run(["xwininfo", "-id", window], env=d.env).stdout.decode()
    values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))


def test_the_preferences_open_beside_the_panel_with_their_title_bar_on_screen(d):
    """The gear opens the preferences to the left of the panel, the top of their title bar level
    with the panel's top. The window stays open for the next test."""
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    panel = next(w for w, width, height in d.app_windows() if width >= 200 and height >= 150)
    panel_x, panel_y = client_origin(d, panel)
    run(["xdotool", "mousemove", "--window", panel, "340", "22", "click", "1"], env=d.env)
    settings = wait_until("the preferences window", lambda: d.xdotool(
        "search", "--onlyvisible", "--name", "^Kelvaro Settings$"))[0]
    extents = wait_until("the window manager's frame", lambda: run(
        ["xprop", "-id", settings, "_NET_FRAME_EXTENTS"], env=d.env).stdout.decode().partition(
            "=")[2])
    _, right, top, _ = (int(value) for value in extents.split(","))
    x, y = client_origin(d, settings)
    check(top > 0, "the window manager drew no title bar")
    check(abs((y - top) - panel_y) <= 1,
          "the title bar's top is at %d, the panel's top at %d" % (y - top, panel_y))
    check(x + 520 + right <= panel_x - 6,
          "the window reaches to %d, the panel starts at %d" % (x + 520 + right, panel_x))


def test_sigterm_ends_the_application_and_the_history_survives(d):
    # The preferences window is open: a quit asks it to close, and it must not refuse.
    d.app.send_signal(signal.SIGTERM)
    d.app.wait(DEADLINE)
    check(d.app.returncode == 0, "the application exited %d" % d.app.returncode)
    toggle = d.kelvaro("toggle")
    check(toggle.returncode == 1 and b"not running" in toggle.stderr,
          "toggle without an instance: %d %r" % (toggle.returncode, toggle.stderr))
    check(d.clip("added through the instance") is not None, "the history lost a clip")


def test_the_panels_keyboard_flow(d):
    """Search, ⌘P, ⌘⌫, Escape twice, Tab and ⌘-digit, as a user drives the panel."""
    # The clip pinned and pasted ends its line, so the terminal's `cat` writes it out.
    pinned = "flow pin me\n"
    check(d.kelvaro("add", "--app", "e2e", "flow delete me").returncode == 0, "add failed")
    check(d.kelvaro("add", "--app", "e2e", stdin=pinned.encode()).returncode == 0, "add failed")
    check(d.kelvaro("add", "--app", "e2e", "flow paste me").returncode == 0, "add failed")

    def key(*keys):
        run(["xdotool", "key", *keys], env=d.env)

    def type_text(text):
        type_into_panel(d, text)

    def open_panel():
        open_panel_with_the_keyboard(d)

    open_panel()
    # Typing goes into the search; ⌘P pins the one clip left listed.
    type_text("pin")
    key("ctrl+p")
    wait_until("the searched clip pinned", lambda: (d.clip(pinned) or {}).get("isPinned"))
    # Escape empties the search and leaves the panel open; ⌘⌫ deletes the one clip listed.
    key("Escape")
    type_text("delete")
    key("ctrl+BackSpace")
    wait_until("the searched clip deleted", lambda: d.clip("flow delete me") is None)
    check(d.clip("flow paste me") is not None, "⌘⌫ deleted another clip too")
    key("Escape")
    d.settle()
    check(d.panel_open(), "Escape with a search closed the panel")
    key("Escape")
    wait_until("the panel to close after the second Escape", lambda: not d.panel_open())

    # Tab moves to the Pinned tab, whose filter applies a quarter of a second later on the
    # application's clock, which nothing outside it can observe; then ⌘1 pastes its first clip.
    open_panel()
    key("Tab")
    time.sleep(1.0)
    key("ctrl+1")
    wait_until("the panel to close after ⌘1", lambda: not d.panel_open())
    wait_until("the pinned clip on the clipboard", lambda: d.clipboard() == pinned)

    def pasted():
        with open(d.pasted_file) as f:
            return pinned in f.read()

    # The paste step ends with the keystroke into the terminal.
    wait_until("the pinned clip pasted into the terminal", pasted)
    open_panel()
    key("shift+Tab")  # back to All for the tests after this one
    d.close_panel()


def type_into_panel(d, text):
    run(["xdotool", "type", "--delay", "20", text], env=d.env)


def open_panel_with_the_keyboard(d):
    """Opens the panel over the terminal; gives the panel's window."""
    d.activate(d.terminal)
    d.press_shortcut()
    wait_until("the panel to open", d.panel_open)
    # Keys reach the panel once the window manager has given it the keyboard.
    panel = [w for w, width, height in d.app_windows() if width >= 200 and height >= 150]
    wait_until("the panel to have the keyboard", lambda: d.xdotool("getwindowfocus") == panel)
    return panel[0]


# Where the first row's title is in the panel: below the header, the search bar and the tabs.
FIRST_ROW_TITLE = ("100", "139")


def test_a_copy_during_a_rename_leaves_the_panel_its_keys(d):
    check(d.kelvaro("add", "--app", "e2e", "rename me").returncode == 0, "add failed")
    panel = open_panel_with_the_keyboard(d)
    # "Rename..." from the first row's menu (Copy, Paste Directly, Pin, Rename...), then a click
    # into the field that replaces the title.
    def menu_open():
        # Narrower than the panel and the preview (which the pointer on a row opens), taller
        # than the tray icon.
        return any(w != panel and width < 300 and height > 64
                   for w, width, height in d.app_windows())

    run(["xdotool", "mousemove", "--window", panel, *FIRST_ROW_TITLE, "click", "3"], env=d.env)
    wait_until("the row's menu", menu_open)
    run(["xdotool", "key", "Down", "Down", "Down", "Down", "Return"], env=d.env)
    wait_until("the menu to close", lambda: not menu_open())
    run(["xdotool", "mousemove", "--window", panel, *FIRST_ROW_TITLE, "click", "1"], env=d.env)
    type_into_panel(d, "half a name")
    # The field has the keys: Escape is the field's and the panel stays open.
    run(["xdotool", "key", "Escape"], env=d.env)
    d.settle()
    check(d.panel_open(), "Escape in the rename field closed the panel")

    d.copy("copied during a rename")
    wait_until("the copy in the history", lambda: d.clip("copied during a rename"))
    d.settle()
    run(["xdotool", "key", "Escape"], env=d.env)
    wait_until("Escape to close the panel after the copy", lambda: not d.panel_open())
    check((d.clip("rename me") or {}).get("customName") is None, "the rename was committed")


def test_a_two_word_search_and_return_paste_the_match(d):
    check(d.kelvaro("add", "--app", "e2e", stdin=b"two words pasted\n").returncode == 0,
          "add failed")
    check(d.kelvaro("add", "--app", "e2e", "two other words").returncode == 0, "add failed")
    open_panel_with_the_keyboard(d)
    type_into_panel(d, "two words")
    run(["xdotool", "key", "Return"], env=d.env)
    wait_until("the panel to close after Return", lambda: not d.panel_open())

    def pasted(times):
        with open(d.pasted_file) as f:
            return f.read().count("two words pasted") == times

    wait_until("the match pasted into the terminal", lambda: pasted(1))
    # The search is kept for the next opening, selected: the same typing replaces it and finds
    # the same clip.
    open_panel_with_the_keyboard(d)
    type_into_panel(d, "two words")
    run(["xdotool", "key", "Return"], env=d.env)
    wait_until("the panel to close after the second Return", lambda: not d.panel_open())
    wait_until("the match pasted a second time", lambda: pasted(2))
    open_panel_with_the_keyboard(d)
    run(["xdotool", "key", "Escape", "Escape"], env=d.env)  # an empty search for the next tests
    wait_until("the panel to close", lambda: not d.panel_open())


def test_without_a_tray_the_application_runs_and_toggle_opens_the_panel(d):
    wait_until("the note about the missing tray", lambda: "no system tray" in d.log())
    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to open", d.panel_open)
    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to close", lambda: not d.panel_open())
    check(d.log().count("no system tray") == 1, "the missing tray was reported more than once")


def test_a_shortcut_another_client_holds_at_start_is_reported(d):
    # Another client took Super+Space before the start (see main): one line says so and names
    # the way out.
    expected = "the shortcut Super+Space was refused: another program holds it"
    wait_until("the note about the taken shortcut", lambda: expected in d.log())
    check("kelvaro toggle" in d.log(), "the note does not name `kelvaro toggle`")
    check(d.log().count(expected) == 1, "the taken shortcut was reported more than once")


# Run on a display without a system tray (scripts/e2e.sh runs both), where another client holds
# the default shortcut.
TESTS_WITHOUT_TRAY = [test_without_a_tray_the_application_runs_and_toggle_opens_the_panel,
                      test_a_shortcut_another_client_holds_at_start_is_reported]

TESTS = [
    test_start_tidies_its_own_folders,
    test_copy_is_recorded_with_the_application_in_front,
    test_private_mode_ignored_applications_and_passwords_are_not_recorded,
    test_a_slow_owners_copy_is_judged_by_the_moment_it_was_made,
    test_a_copy_outlives_the_application_that_made_it,
    test_the_shortcut_opens_the_panel_and_escape_closes_it,
    test_a_clipboard_owner_that_never_answers_freezes_nothing,
    test_down_and_return_paste_into_the_terminal_without_a_duplicate,
    # After the screenshot above: the notification this one causes lies over the panel a while.
    test_misbehaving_owners_cost_a_copy_at_most,
    test_the_tray_icons_left_click_toggles_the_panel,
    test_the_tray_icons_right_click_menu_switches_private_mode,
    test_a_second_start_toggle_and_list_work_beside_the_running_instance,
    test_the_panels_keyboard_flow,
    test_a_copy_during_a_rename_leaves_the_panel_its_keys,
    test_a_two_word_search_and_return_paste_the_match,
    test_commands_from_another_session_and_a_flood_of_adds_reach_the_instance,
    test_the_preferences_open_beside_the_panel_with_their_title_bar_on_screen,
    test_sigterm_ends_the_application_and_the_history_survives,
]


def main():
    tests = TESTS_WITHOUT_TRAY if "--without-tray" in sys.argv[1:] else TESTS
    for tool in ("xclip", "xdotool", "xterm", "import"):
        if not shutil.which(tool):
            print("e2e: %s is missing" % tool)
            return 1
    if not os.environ.get("DISPLAY"):
        print("e2e: no DISPLAY; run under scripts/with-xserver.sh --wm --tray")
        return 1
    if tests is TESTS and os.path.exists(SCREENSHOT):
        os.remove(SCREENSHOT)
    d = Desktop()
    passed, failed = [], []
    try:
        # The ignore list is written on the files before the application reads it at start.
        ignored = d.kelvaro("defaults", "write", "ignoredBundleIDs", "--array", IGNORED_CLASS)
        check(ignored.returncode == 0, "defaults write failed: " + ignored.stderr.decode())
        # Folders and files left wider than the application makes them, and a leftover.
        d.data_folder = os.path.join(d.env["XDG_DATA_HOME"], "com.KEL.Kelvaro")
        d.config_folder = os.path.join(d.env["XDG_CONFIG_HOME"], "com.KEL.Kelvaro")
        # The command above may have made it already (the instance lock lives beside the history).
        os.makedirs(d.data_folder, exist_ok=True)
        with open(os.path.join(d.data_folder, LEFTOVER), "w") as f:
            f.write("[")
        for path, mode in ((d.data_folder, 0o755), (d.config_folder, 0o755),
                           (os.path.join(d.config_folder, "defaults.json"), 0o644)):
            os.chmod(path, mode)
        d.terminal = d.start_terminal("XTerm", "cat > '%s'" % d.pasted_file)
        d.ignored_terminal = d.start_terminal(IGNORED_CLASS, "cat > /dev/null")
        if tests is TESTS_WITHOUT_TRAY:
            grabber = d.spawn([KEY_GRABBER], stdout=subprocess.PIPE, bufsize=0)
            check(grabber.stdout.readline().strip() == b"grabbed", "Super+Space could not be held")
        d.start()
        run_tests(d, tests, passed, failed)
    except Failure as error:
        print("e2e: setting up failed:", error)
        failed.append("setup")
    finally:
        d.stop()
        if failed:
            print("e2e: the application's output:\n" + d.log())
        shutil.rmtree(d.root, ignore_errors=True)
    skipped = len(tests) - len(passed) - len([f for f in failed if f != "setup"])
    print("\n== End-to-end: %d passed, %d failed, %d not run" % (len(passed), len(failed), skipped))
    if tests is TESTS and os.path.exists(SCREENSHOT):
        print("The open panel: " + SCREENSHOT)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
