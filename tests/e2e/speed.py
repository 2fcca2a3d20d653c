#!/usr/bin/env python3
"""Times the real tray application on a virtual X server (run by scripts/speed-desktop.sh), with
histories of 1,000, 10,000 and 50,000 clips of about 1 KB:

  copy to history   median over 20 copies made with xclip, from starting xclip to the clip in
                    the in-memory history (goal: 15 ms), and to the history file replaced on
                    disk, beside the time Python takes to write the file's bytes once (goal:
                    1.3 times that, plus the copy's own fixed cost: starting xclip, the owner
                    change and the read, which the copy to history measures)
  start             from starting the process to the tray icon shown, median of 5 starts
  memory            resident size idle (the panel opened once) and after a search of every clip
  keystroke         in the open panel of a history of accented texts (each searched in its
                    folded form), a key typed into the search field until the list has
                    repainted: the first one, two seconds after the start, and the median of the
                    next ones (goals: 16 ms at 10,000 clips, 50 ms at 50,000)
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

from harness import LOREM, Desktop, Failure, check, wait_until, write_history

COPIES = 20
STARTS = 5
SIZES = (1_000, 10_000, 50_000)
CLIP_BYTES = 760  # with its JSON, about 1 KB a clip
BIG_COPY_BYTES = 100 * 1024 * 1024
TIMING = {"KELVARO_TIMING_LOG": "1"}
# Goals by history size: start to tray icon (ms), resident memory idle and after a search (MB).
START_GOAL = {1_000: 60, 10_000: 60, 50_000: 150}
MEMORY_GOAL = {1_000: 45, 10_000: 45, 50_000: 100}
SEARCHED_GOAL = {1_000: 50, 10_000: 50, 50_000: 100}
KEYSTROKE_GOAL = {10_000: 16, 50_000: 50}
# Typed one key at a time into the search field; every prefix still matches clips, so each
# keystroke searches the whole history and repaints the list.
TYPED = "brulee"
ACCENTED = "cr\u00e8me br\u00fbl\u00e9e \u00e0 la caf\u00e9 na\u00efve, r\u00e9sum\u00e9 d\u00e9j\u00e0 vu "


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


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def history_file(d):
    return os.path.join(d.env["XDG_DATA_HOME"], "com.KEL.Kelvaro", "clips.json")


def file_identity(path):
    try:
        st = os.stat(path)
        return (st.st_ino, st.st_mtime_ns)
    except FileNotFoundError:
        return None


def write_once_ms(path):
    """The floor for a save: writing the history file's bytes to a new file once, by rename."""
    with open(path, "rb") as f:
        data = f.read()
    times = []
    for _ in range(5):
        started = now_ms()
        temp = path + ".speed"
        with open(temp, "wb") as f:
            f.write(data)
        os.rename(temp, path + ".copy")
        times.append(now_ms() - started)
    os.remove(path + ".copy")
    return statistics.median(times)


def desktop_with_history(clips, words=LOREM):
    d = Desktop()
    for key, value in (("maxClips", str(clips * 2)), ("maxTotalSizeMB", "1000")):
        check(d.kelvaro("defaults", "write", key, "--int", value).returncode == 0,
              "defaults write failed")
    return d, write_history(d, clips, CLIP_BYTES, words)


def start_ms(d):
    """Starts the application and gives the time from the start to the tray icon."""
    started = now_ms()
    d.start(TIMING, wait=False)
    shown, _ = next_mark(d, "tray-shown", 0)
    d.wait_until_answering()
    return shown - started


def measure_size(clips):
    """Start, memory, and copies into a history of `clips` clips."""
    starts = []
    for _ in range(STARTS - 1):
        d, _ = desktop_with_history(clips)
        try:
            starts.append(start_ms(d))
        finally:
            d.stop()
    d, size = desktop_with_history(clips)
    try:
        starts.append(start_ms(d))
        check(d.kelvaro("toggle").returncode == 0, "toggle failed")
        wait_until("the panel to open", d.panel_open)
        check(d.kelvaro("toggle").returncode == 0, "toggle failed")
        wait_until("the panel to close", lambda: not d.panel_open())

        terminal = d.start_terminal("XTerm", "cat > /dev/null")
        d.activate(terminal)
        path = history_file(d)
        to_memory, to_disk = [], []
        for i in range(COPIES):
            seen = len(marks(d, "clip-added"))
            before = file_identity(path)
            copy_started = now_ms()
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=d.env,
                           input=b"speed copy %d" % i, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=10, check=True)
            # The file is replaced by rename once the write that carries the copy ends.
            while file_identity(path) == before and now_ms() - copy_started < 10_000:
                time.sleep(0.0002)
            written = now_ms()
            added, _ = next_mark(d, "clip-added", seen)
            to_memory.append(added - copy_started)
            to_disk.append(written - copy_started)
            d.settle()
        rss = resident_mb(d.app.pid)
        check(d.kelvaro("list", "--search", "no clip holds this").returncode == 0, "search failed")
        searched = resident_mb(d.app.pid)
        check(len(d.history()) == clips + COPIES, "the history did not load whole")
        return {
            "memory": statistics.median(to_memory),
            "disk": statistics.median(to_disk),
            "write": write_once_ms(path),
            "start": statistics.median(starts),
            "rss": rss,
            "searched": searched,
            "mb": size / 1e6,
        }
    finally:
        d.stop()


def measure_keystrokes(clips):
    """Keystroke to repaint in the open panel: the first keystroke and the median of the rest."""
    d, _ = desktop_with_history(clips, ACCENTED)
    try:
        started = now_ms()
        d.start(TIMING)
        check(d.kelvaro("toggle").returncode == 0, "toggle failed")
        wait_until("the panel to open", d.panel_open)
        time.sleep(max(0.0, 2.0 - (now_ms() - started) / 1000))
        latencies = []
        for key in TYPED:
            seen = len(marks(d, "list-painted"))
            subprocess.run(["xdotool", "key", key], env=d.env, timeout=10, check=True)
            painted, _ = next_mark(d, "list-painted", seen)
            pressed = [t for t, _ in marks(d, "key-pressed") if t <= painted][-1]
            latencies.append(painted - pressed)
        return latencies[0], statistics.median(latencies[1:])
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
        for clips in SIZES:
            m = measure_size(clips)
            label = "%d clips (%.0f MB)" % (clips, m["mb"])
            results.append(("copy to history, " + label, m["memory"], 15, "ms", ""))
            results.append(("copy to history file, " + label, m["disk"],
                            round(1.3 * m["write"] + m["memory"] + 0.5), "ms",
                            "(writing the bytes once: %.1f ms)" % m["write"]))
            results.append(("start to tray icon, " + label, m["start"], START_GOAL[clips], "ms",
                            ""))
            results.append(("resident memory idle, " + label, m["rss"], MEMORY_GOAL[clips], "MB",
                            ""))
            results.append(("resident memory after a search, " + label, m["searched"],
                            SEARCHED_GOAL[clips], "MB", ""))
        for clips in KEYSTROKE_GOAL:
            first, later = measure_keystrokes(clips)
            label = "%d accented clips" % clips
            results.append(("first keystroke to repaint, " + label, first,
                            KEYSTROKE_GOAL[clips], "ms", ""))
            results.append(("later keystrokes to repaint, " + label, later,
                            KEYSTROKE_GOAL[clips], "ms", "(median)"))
        gap = measure_big_copy()
        results.append(("longest event-loop gap, 100 MB copy", gap, 250, "ms", ""))
    except Failure as error:
        print("speed: " + str(error))
        return 1
    print("\n== Desktop speed")
    for name, value, goal, unit, note in results:
        print("%-52s %8.1f %s  (goal %d %s) %s %s" % (name, value, unit, goal, unit,
                                                     "met" if value <= goal else "MISSED", note))
    return 0


if __name__ == "__main__":
    sys.exit(main())
