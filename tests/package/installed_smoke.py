"""The installed program, not the build tree's, end to end: it starts in the tray, records a copy
made with xclip, lists it, `kelvaro toggle` opens and closes its panel, and "Check for Updates..."
in the tray menu fetches the version document from a server on the loopback through the network
module, which the program loads from its installed library folder at that first request. Run under
scripts/with-xserver.sh --wm --tray with KELVARO_BINARY naming the installed kelvaro
(scripts/package-test.sh does).
"""
import http.server
import os
import shutil
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import KELVARO, Desktop, Failure, check, run, wait_until  # noqa: E402


class VersionServer(http.server.ThreadingHTTPServer):
    """Answers every request with a version document older than any release, and counts them."""

    def __init__(self):
        super().__init__(("127.0.0.1", 0), VersionHandler)
        self.requests = 0
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def url(self):
        return "http://127.0.0.1:%d/version.json" % self.server_address[1]


class VersionHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):  # noqa: N802 (the name http.server calls)
        self.server.requests += 1
        body = b'{"version": "0.0.1", "url": "https://example.org/"}'
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def check_for_updates(d, server):
    icon = wait_until("the tray icon", d.tray_icon)
    before = {window for window, _, _ in d.app_windows()}
    run(["xdotool", "mousemove", "--window", icon, "5", "5", "click", "3"], env=d.env)
    wait_until("the menu", lambda: {w for w, _, _ in d.app_windows()} - before)
    # Private Mode, Preferences..., Check for Updates...
    run(["xdotool", "key", "Down", "Down", "Down", "Return"], env=d.env)
    wait_until("the update check's request", lambda: server.requests > 0)
    # "Kelvaro is up to date", closed by its one button.
    wait_until("the update check's answer", lambda: {w for w, _, _ in d.app_windows()} - before)
    run(["xdotool", "key", "Return"], env=d.env)
    wait_until("the answer to close", lambda: not {w for w, _, _ in d.app_windows()} - before)


def smoke(d, server):
    d.start(extra_env={"KELVARO_UPDATE_URL": server.url()})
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

    check_for_updates(d, server)


def main():
    check(os.environ.get("KELVARO_BINARY"), "KELVARO_BINARY names no installed kelvaro")
    d = Desktop()
    server = VersionServer()
    try:
        smoke(d, server)
        print("PASS the installed %s starts, records a copy, lists it, toggles its panel and "
              "checks for updates" % KELVARO)
        return 0
    except Failure as error:
        print("FAIL installed smoke:", error)
        print("the application's output:\n" + d.log())
        return 1
    finally:
        d.stop()
        server.shutdown()
        shutil.rmtree(d.root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
