"""The installed program, not the build tree's, end to end: it starts in the tray, records a copy
made with xclip, lists it, and `kelvaro toggle` opens and closes its panel. Run under
scripts/with-xserver.sh --wm --tray with KELVARO_BINARY naming the installed kelvaro
(scripts/package-test.sh does).
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import KELVARO, Desktop, Failure, check, wait_until  # noqa: E402


def smoke(d):
    d.start()
    text = "copied for the installed Kelvaro"
    d.copy(text)
    wait_until("the copy in the history", lambda: d.clip(text))
    listed = d.kelvaro("list")
    check(listed.returncode == 0, "list failed: " + listed.stderr.decode())
    check(text in listed.stdout.decode(), "list does not show the copy")

    check(d.kelvaro("toggle").returncode == 0, "toggle failed")
    wait_until("the panel to open", d.panel_open)
    check(d.kelvaro("toggle").returncode == 0, "the second toggle failed")
    wait_until("the panel to close", lambda: not d.panel_open())


def main():
    check(os.environ.get("KELVARO_BINARY"), "KELVARO_BINARY names no installed kelvaro")
    d = Desktop()
    try:
        smoke(d)
        print("PASS the installed %s starts, records a copy, lists it and toggles its panel"
              % KELVARO)
        return 0
    except Failure as error:
        print("FAIL installed smoke:", error)
        print("the application's output:\n" + d.log())
        return 1
    finally:
        d.stop()
        shutil.rmtree(d.root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
