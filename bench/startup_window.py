#!/usr/bin/env python3
"""Start-up of the sample game to its first frame in a window, under Xvfb.

Installs examples/match from its packs (as `make run` does) into a temporary folder, then starts
`velhost run examples/match --resources internet --window` several times and takes, for each
run, the wall-clock time from starting the process to the log line of the first frame shown.
Prints each run, the median and the goal; exits 1 when the median is over the goal.

Usage: bench/startup_window.py [VELHOST] (default build/default/apps/velhost/velhost)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_SECONDS = 0.12
RUNS = 7
FIRST_FRAME = "velhost run: first frame shown"

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
velhost = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(root, "build/default/apps/velhost/velhost"))
game = os.path.join(root, "examples/match")


def start_xvfb():
    """A virtual X server on a free display, and its DISPLAY."""
    for number in range(140, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x720x24", "-nolisten",
                                   "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.02)
        server.kill()
    sys.exit("no Xvfb display could be started")


def first_frame_seconds(display, data):
    """Seconds from starting the run to its first frame shown (the run then ends)."""
    env = dict(os.environ, DISPLAY=display)
    start = time.monotonic()
    run = subprocess.Popen([velhost, "run", game, "--resources", "internet", "--data-dir", data,
                            "--window", "--frames", "2", "--timeout", "30"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    seen = None
    for line in run.stderr:
        if seen is None and FIRST_FRAME in line:
            seen = time.monotonic() - start
    run.wait()
    if seen is None:
        sys.exit(f"no first frame (exit {run.returncode})")
    return seen


def main():
    work = tempfile.mkdtemp(prefix="velhost-startup-")
    server = None
    try:
        subprocess.run(["sh", os.path.join(game, "install.sh"), velhost,
                        os.path.join(work, "content"), os.path.join(work, "installed")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server, display = start_xvfb()
        times = []
        for _ in range(RUNS):
            # Each run from the installed packs as they were, as a first start is.
            data = os.path.join(work, "data")
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(os.path.join(work, "installed"), data)
            times.append(first_frame_seconds(display, data))
        median = statistics.median(times)
        print("start-up to the first frame, window under Xvfb: " +
              " ".join(f"{t:.3f}" for t in times) + " s")
        print(f"median {median:.3f} s, goal {GOAL_SECONDS:.2f} s: " +
              ("met" if median <= GOAL_SECONDS else "MISSED"))
        return 0 if median <= GOAL_SECONDS else 1
    finally:
        if server is not None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
