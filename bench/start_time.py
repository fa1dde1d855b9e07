#!/usr/bin/env python3
"""Times the game's start as a player sees it: from starting the process to the first frame of the
intro, and to the salon's first frame with a button to press (snipwell --start-report), headless and
in the window, on a first start (a new data folder) and on a return (the onboarding done).

The salon's moment comes after waits the game sets itself (the intro's four seconds, the splash's
bar, the onboarding's button delay). Headless those cost no wall time, so the wall time is the
figure; in the window they pass in real time, so the figure is the wall time beyond them: the game
seconds a headless run of the same start reaches the moment at (fixed steps, nothing slowing the
game clock). Every run gets its own data folder; the figures are the medians over the repetitions.

    bench/start_time.py --exe build/release/app/snipwell --out results/start.json [--repetitions 5]

The window runs need a display (scripts/bench runs this under xvfb-run); without one they are
reported as not measured."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

US = '{"region": {"device_region": "US"}}'


def new_folder(seed=None):
    d = tempfile.mkdtemp(prefix="snipwell-start-")
    if seed:
        shutil.rmtree(d)
        shutil.copytree(seed, d)
    else:
        with open(os.path.join(d, "services.json"), "w", encoding="utf-8") as f:
            f.write(US)
    return d


def one_start(exe, headless, seed):
    """(intro seconds, salon seconds, salon game seconds) from the process start, or None."""
    d = new_folder(seed)
    try:
        report = os.path.join(d, "start.json")
        cmd = [exe, "--data-dir", d, "--quiet", "--start-report", report] + (["--headless"] if headless else [])
        t0 = time.monotonic()  # CLOCK_MONOTONIC, the clock the report's times are on
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
        if done.returncode != 0 or not os.path.exists(report):
            return None
        with open(report, encoding="utf-8") as f:
            moments = {m["moment"]: m for m in json.load(f)["moments"]}
        if "intro" not in moments or "salon" not in moments:
            return None
        return (moments["intro"]["monotonic_s"] - t0, moments["salon"]["monotonic_s"] - t0,
                moments["salon"]["game_s"])
    except (OSError, subprocess.SubprocessError, ValueError, KeyError):
        return None
    finally:
        shutil.rmtree(d, ignore_errors=True)


def returning_folder(exe):
    """A data folder after one level played (the onboarding done), as a returning player has it."""
    d = new_folder()
    subprocess.run([exe, "--headless", "--bot", "--levels", "1", "--quiet", "--data-dir", d],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, check=False)
    return d


def measure(exe, headless, seed, repetitions):
    runs = [r for r in (one_start(exe, headless, seed) for _ in range(repetitions)) if r]
    if not runs:
        return None
    return {
        "runs": len(runs),
        "intro_s": statistics.median(r[0] for r in runs),
        "intro_max_s": max(r[0] for r in runs),
        "salon_s": statistics.median(r[1] for r in runs),
        "salon_max_s": max(r[1] for r in runs),
        "salon_game_s": statistics.median(r[2] for r in runs),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    window = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    back = returning_folder(exe)
    result = {"repetitions": args.repetitions, "window_display": window, "starts": {}}
    try:
        for start, seed in (("first", None), ("return", back)):
            headless = measure(exe, True, seed, args.repetitions)
            entry = {"headless": headless, "window": None}
            if headless:
                # Headless the game's own waits take no wall time.
                headless["beyond_waits_s"] = headless["salon_s"]
            if window:
                shown = measure(exe, False, seed, args.repetitions)
                if shown and headless:
                    shown["beyond_waits_s"] = shown["salon_s"] - headless["salon_game_s"]
                    shown["beyond_waits_max_s"] = shown["salon_max_s"] - headless["salon_game_s"]
                entry["window"] = shown
            result["starts"][start] = entry
    finally:
        shutil.rmtree(back, ignore_errors=True)
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(result, f, indent=2)
    for start, entry in result["starts"].items():
        for kind in ("headless", "window"):
            e = entry[kind]
            if e:
                print(f"start_time: {start} start, {kind}: intro {e['intro_s']:.3f} s, salon {e['salon_s']:.3f} s "
                      f"({e.get('beyond_waits_s', float('nan')):.3f} s beyond the game's own waits)")
            else:
                print(f"start_time: {start} start, {kind}: not measured", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
