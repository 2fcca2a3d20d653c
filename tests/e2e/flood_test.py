#!/usr/bin/env python3
"""A stream of 1,000 copies into a history of 10,000 clips, each copy made as soon as the one
before has been read: every copy is recorded, in order, and all of them are in the history file
once the application has ended (run by scripts/e2e.sh under a virtual X server)."""
import json
import os
import subprocess
import sys
import time

from harness import BUILD, DEADLINE, Desktop, Failure, check, wait_until, write_history

HISTORY_CLIPS = 10_000
COPIES = 1_000


def main():
    d = Desktop()
    try:
        for key, value in (("maxClips", "20000"), ("maxTotalSizeMB", "1000")):
            check(d.kelvaro("defaults", "write", key, "--int", value).returncode == 0,
                  "defaults write failed")
        write_history(d, HISTORY_CLIPS, 760)
        d.start()
        terminal = d.start_terminal("XTerm", "cat > /dev/null")
        d.activate(terminal)
        started = time.monotonic()
        stream = subprocess.run([os.path.join(BUILD, "tests", "copy_stream"), str(COPIES),
                                 "flood "], env=d.env, capture_output=True, timeout=300)
        check(stream.returncode == 0 and not stream.stderr,
              "the copy stream: %r" % stream.stderr[:200])
        rate = COPIES / (time.monotonic() - started)

        def newest():
            history = d.history()
            return history if history[0]["text"] == "flood %d" % (COPIES - 1) else None
        history = wait_until("the last copy in the history", newest, deadline=60)
        recorded = [clip["text"] for clip in history if clip["text"].startswith("flood ")]
        expected = ["flood %d" % i for i in reversed(range(COPIES))]
        missing = sorted(set(expected) - set(recorded), key=lambda t: int(t.split()[1]))
        check(not missing, "%d of %d copies at %.0f copies/s were not recorded, first %s"
              % (len(missing), COPIES, rate, missing[:5]))
        check(recorded == expected, "the copies were recorded out of order")
        check(len(history) == HISTORY_CLIPS + COPIES, "the history holds %d clips" % len(history))

        d.app.terminate()
        d.app.wait(DEADLINE)
        check(d.app.returncode == 0, "the application exited %d" % d.app.returncode)
        with open(os.path.join(d.env["XDG_DATA_HOME"], "com.KEL.Kelvaro", "clips.json")) as f:
            saved = json.load(f)
        check([clip["text"] for clip in saved[:COPIES]] == expected,
              "the history file lacks copies the application had recorded")
        print("PASS flood: %d copies at %.0f copies/s into %d clips, none lost"
              % (COPIES, rate, HISTORY_CLIPS))
        return 0
    except Failure as error:
        print("FAIL flood:", error)
        print("e2e: the application's output:\n" + d.log())
        return 1
    finally:
        d.stop()


if __name__ == "__main__":
    sys.exit(main())
