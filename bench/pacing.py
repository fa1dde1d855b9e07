#!/usr/bin/env python3
"""Measures the window's pacing as a player's machine sees it: the desktop player playing the
salon (the bot at the wheel, the window's real clock), its frames per second from the progress
lines and the processor time of the whole process (every thread, the software rasteriser's
included) from /proc; then the window unmapped (what minimising does; SDL reports it hidden) and
the same processor time while it stays so. Last, the frames per second of a small window
(225 x 400), whose frames are quick enough to show the pacing's ceiling.

    bench/pacing.py --exe build/release/app/snipwell --out results/pacing.json [--seconds 10]

Needs a display (scripts/bench runs it under xvfb-run) and xdotool to hide the window."""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

US = '{"region": {"device_region": "US"}}'
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def window_of(pid, wait=20.0):
    until = time.monotonic() + wait
    while time.monotonic() < until:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True, check=False).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def frames_per_second(lines):
    """Frames per game second over the progress lines (t=..s frame=..)."""
    points = []
    for line in lines:
        parts = dict(p.split("=", 1) for p in line.split() if "=" in p)
        try:
            points.append((float(parts["t"].rstrip("s")), int(parts["frame"])))
        except (KeyError, ValueError):
            continue
    if len(points) < 3:
        return None
    (t0, f0), (t1, f1) = points[1], points[-1]
    return (f1 - f0) / (t1 - t0) if t1 > t0 else None


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()


def new_folder():
    d = tempfile.mkdtemp(prefix="snipwell-pacing-")
    with open(os.path.join(d, "services.json"), "w", encoding="utf-8") as f:
        f.write(US)
    return d


def play(exe, d, extra):
    out = open(os.path.join(d, "stdout.txt"), "w", encoding="utf-8")
    proc = subprocess.Popen([exe, "--data-dir", d, "--bot", "--progress", "--quiet"] + extra,
                            stdout=out, stderr=subprocess.DEVNULL)
    out.close()
    return proc


def fps_of(d, seconds):
    with open(os.path.join(d, "stdout.txt"), encoding="utf-8") as f:
        lines = [l for l in f.read().splitlines() if l.startswith("t=")]
    return frames_per_second(lines[-max(int(seconds), 3):])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--seconds", type=float, default=10.0)
    args = ap.parse_args()
    result = {"measured": False}
    if not shutil.which("xdotool") or not os.environ.get("DISPLAY"):
        print("pacing: needs a display and xdotool; not measured", file=sys.stderr)
    else:
        d = new_folder()
        proc = play(args.exe, d, [])
        try:
            win = window_of(proc.pid)
            time.sleep(6.0)  # past the intro and the splash, into the salon
            c0, t0 = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(args.seconds)
            c1, t1 = cpu_seconds(proc.pid), time.monotonic()
            result["playing_cores"] = (c1 - c0) / (t1 - t0)
            result["playing_fps"] = fps_of(d, args.seconds)
            if win:
                subprocess.run(["xdotool", "windowunmap", win], check=False)
                time.sleep(1.0)
                c0, t0 = cpu_seconds(proc.pid), time.monotonic()
                time.sleep(args.seconds)
                c1, t1 = cpu_seconds(proc.pid), time.monotonic()
                result["hidden_core_share"] = (c1 - c0) / (t1 - t0)
                subprocess.run(["xdotool", "windowmap", win], check=False)
                time.sleep(2.0)
                result["alive_after_shown"] = proc.poll() is None
            result["measured"] = True
        finally:
            stop(proc)
            shutil.rmtree(d, ignore_errors=True)
        # A small window's frames are quick: what it shows is the pacing's ceiling.
        d = new_folder()
        proc = play(args.exe, d, ["--window-width", "225", "--window-height", "400"])
        try:
            time.sleep(6.0 + args.seconds)
            result["small_window_fps"] = fps_of(d, args.seconds)
        finally:
            stop(proc)
            shutil.rmtree(d, ignore_errors=True)
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
