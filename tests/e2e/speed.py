#!/usr/bin/env python3
"""Times the real tray application on a virtual X server (run by scripts/speed-desktop.sh):

  copy to history   median over 20 copies made with xclip, from starting xclip to the clip in
                    the history (goal: 15 ms)
  start             with a 10,000-clip history of about 10 MB, from starting the process to the
                    tray icon shown (goal: 150 ms)
  memory            resident size with that history, the panel opened once (goal: 60 MB)
  100 MB copy       recorded whole as an overflow clip; the longest stall of the event loop
                    while it is read, classified and stored (goal: 250 ms)

The application writes its timing lines (KELVARO_TIMING_LOG) with the monotonic clock, the
clock this script reads too.
"""
import json
import os
import statistics
import subprocess
import sys
import time
import uuid

from harness import Desktop, Failure, check, wait_until

COPIES = 20
HISTORY_CLIPS = 10_000
CLIP_BYTES = 760  # with its JSON, about 1 KB a clip
BIG_COPY_BYTES = 100 * 1024 * 1024
TIMING = {"KELVARO_TIMING_LOG": "1"}


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000


def marks(d, event):
    """The application's timing lines for event, each as (time, longest gap), in order."""
    found = []
    for line in d.log().splitlines():
        if line.startswith("kelvaro-timing: " + event + " "):
            fields = dict(part.split("=", 1) for part in line.split()[2:])
            found.append((float(fields["t"]), float(fields["maxgap"])))
    return found


def next_mark(d, event, seen, deadline=30):
    return wait_until("the application's " + event,
                      lambda: marks(d, event)[seen] if len(marks(d, event)) > seen else None,
                      deadline=deadline)


def write_history(d, clips):
    folder = os.path.join(d.env["XDG_DATA_HOME"], "com.KEL.Kelvaro")
    os.makedirs(folder, 0o700, exist_ok=True)
    filler = "lorem ipsum dolor sit amet, consectetur adipiscing elit " * (CLIP_BYTES // 56 + 1)
    history = [{
        "id": str(uuid.uuid4()).upper(),
        "text": "clip %d %s" % (i, filler)[:CLIP_BYTES],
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


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def measure_copies():
    d = Desktop()
    try:
        d.start(TIMING)
        terminal = d.start_terminal("XTerm", "cat > /dev/null")
        d.activate(terminal)
        latencies = []
        for i in range(COPIES):
            seen = len(marks(d, "clip-added"))
            started = now_ms()
            d.copy("speed copy %d" % i)
            added, _ = next_mark(d, "clip-added", seen)
            latencies.append(added - started)
        return statistics.median(latencies), max(latencies)
    finally:
        d.stop()


def measure_start_and_memory():
    d = Desktop()
    try:
        for key, value in (("maxClips", "20000"), ("maxTotalSizeMB", "1000")):
            check(d.kelvaro("defaults", "write", key, "--int", value).returncode == 0,
                  "defaults write failed")
        size = write_history(d, HISTORY_CLIPS)
        started = now_ms()
        d.start(TIMING, wait=False)
        # Seen from outside too: the icon's window mapped in the tray, polled with xdotool, an
        # upper bound that includes the polling's own delay.
        wait_until("the tray icon", d.tray_icon)
        mapped = now_ms()
        shown, _ = next_mark(d, "tray-shown", 0)
        d.wait_until_answering()
        check(d.kelvaro("toggle").returncode == 0, "toggle failed")
        wait_until("the panel to open", d.panel_open)
        check(d.kelvaro("toggle").returncode == 0, "toggle failed")
        wait_until("the panel to close", lambda: not d.panel_open())
        rss = resident_mb(d.app.pid)
        # Checked afterwards: printing the whole history costs memory of its own.
        check(len(d.history()) == HISTORY_CLIPS, "the history did not load whole")
        after_listing = resident_mb(d.app.pid)
        return shown - started, mapped - started, rss, after_listing, size / 1e6
    finally:
        d.stop()


def measure_big_copy():
    d = Desktop()
    try:
        d.start(TIMING)
        terminal = d.start_terminal("XTerm", "cat > /dev/null")
        d.activate(terminal)
        path = os.path.join(d.root, "big.txt")
        line = b"a hundred megabytes of text, copied in one go, line after line of it.\n"
        with open(path, "wb") as f:
            f.write((line * (BIG_COPY_BYTES // len(line) + 1))[:BIG_COPY_BYTES])
        seen = len(marks(d, "clip-added"))
        subprocess.run(["xclip", "-selection", "clipboard", "-i", path], env=d.env, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, gap = next_mark(d, "clip-added", seen, deadline=120)
        newest = d.history()[0]
        check(newest.get("isOverflow"), "the big copy is no overflow clip")
        whole = d.kelvaro("show", "1")
        check(len(whole.stdout) == BIG_COPY_BYTES,
              "the overflow clip holds %d bytes" % len(whole.stdout))
        return gap
    finally:
        d.stop()


def main():
    results = []
    try:
        median, worst = measure_copies()
        results.append(("copy to history, median of %d" % COPIES, median, 15, "ms",
                        "(slowest %.1f ms)" % worst))
        start, mapped, rss, after_listing, size = measure_start_and_memory()
        results.append(("start to tray icon, %d clips (%.1f MB)" % (HISTORY_CLIPS, size), start,
                        150, "ms", "(icon window seen mapped after %.0f ms)" % mapped))
        results.append(("resident memory, panel opened once", rss, 60, "MB",
                        "(%.1f MB after `list --json`)" % after_listing))
        gap = measure_big_copy()
        results.append(("longest event-loop gap, 100 MB copy", gap, 250, "ms", ""))
    except Failure as error:
        print("speed: " + str(error))
        return 1
    print("\n== Desktop speed")
    missed = 0
    for name, value, goal, unit, note in results:
        met = value <= goal
        missed += not met
        print("%-46s %8.1f %s  (goal %d %s) %s %s" % (name, value, unit, goal, unit,
                                                     "met" if met else "MISSED", note))
    return 0


if __name__ == "__main__":
    sys.exit(main())
