#!/usr/bin/env python3
"""Every performance target with its measured value and "met" or "missed", from one scripts/bench
run's results folder: printed, and written as the targets block of docs/PERFORMANCE.md.

    bench/targets.py --results build/release/bench-results [--doc docs/PERFORMANCE.md] [--cores 0,1]

A figure whose run did not happen (no display, a suite that failed) is "not measured", which
counts as missed."""

import argparse
import json
import os
import re
import sys

DRAWN_MS = 8.0
PLAYING_CORES = 1.0
HIDDEN_SHARE = 0.02
INTRO_S = 0.3
SALON_BEYOND_S = 1.5
HAIR_X = 2.0
HAIR_SIZES = (2500, 4800, 9000)
MONEY_X = 1.25
PEER_X = 2.0
LEVEL_RATE = 1000.0
GROWTH = 0.02
PEAK_MIB = 64.0


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def runs_of(suite, statistic):
    """Benchmark name -> its run: the aggregate `statistic` when there are repetitions."""
    out = {}
    if not suite:
        return out
    for b in suite.get("benchmarks", []):
        name = b.get("run_name", b.get("name", ""))
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == statistic:
                out[name] = b
        elif name not in out:
            out[name] = b
    return out


def ns(b):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


class Table:
    def __init__(self):
        self.rows = []

    def add(self, target, value, ok):
        self.rows.append((target, value, "not measured" if ok is None else ("met" if ok else "missed")))


def drawn(t, results):
    runs = runs_of(load(os.path.join(results, "bench_drawn_frame.json")), "min")
    found = False
    for name, b in sorted(runs.items()):
        if not name.startswith("BM_DrawnFrame/"):
            continue
        found = True
        ms = ns(b) / 1e6
        cpu = b.get("cpu_all_ms")
        extra = f", {cpu:.0f} ms of processor time over all threads" if cpu else ""
        t.add(f"drawn frame, {b.get('label', name)}, 720 x 1280, llvmpipe: ≤ {DRAWN_MS:g} ms",
              f"{ms:.1f} ms{extra}", ms <= DRAWN_MS)
    if not found:
        t.add(f"drawn frame at 720 x 1280: ≤ {DRAWN_MS:g} ms", "—", None)


def pacing(t, results):
    p = load(os.path.join(results, "pacing.json")) or {}
    if not p.get("measured"):
        t.add("pacing: frames at most at the refresh (60 Hz timer without vsync)", "—", None)
        t.add(f"pacing: hidden window below {HIDDEN_SHARE * 100:g} % of a core", "—", None)
        t.add(f"pacing: playing on at most {PLAYING_CORES:g} core", "—", None)
        return
    fps = p.get("small_window_fps")
    t.add("pacing: frames at most at the refresh (60 Hz timer without vsync; a 225 x 400 window)",
          f"{fps:.1f} frames per second" if fps else "—", None if fps is None else fps <= 61.0)
    hidden = p.get("hidden_core_share")
    t.add(f"pacing: hidden window below {HIDDEN_SHARE * 100:g} % of a core",
          f"{hidden * 100:.2f} % of a core" if hidden is not None else "—",
          None if hidden is None else hidden < HIDDEN_SHARE)
    cores = p.get("playing_cores")
    playing = p.get("playing_fps")
    t.add(f"pacing: playing on at most {PLAYING_CORES:g} core (720 x 1280)",
          f"{cores:.2f} cores at {playing or 0:.1f} frames per second" if cores is not None else "—",
          None if cores is None else cores <= PLAYING_CORES)


def start(t, results):
    s = load(os.path.join(results, "start.json")) or {}
    for which in ("first", "return"):
        e = (s.get("starts") or {}).get(which) or {}
        w = e.get("window")
        h = e.get("headless")
        for kind, m in (("window", w), ("headless", h)):
            if not m:
                t.add(f"start ({which} start, {kind}): first intro frame ≤ {INTRO_S:g} s", "—", None)
                continue
            t.add(f"start ({which} start, {kind}): first intro frame ≤ {INTRO_S:g} s", f"{m['intro_s']:.3f} s",
                  m["intro_s"] <= INTRO_S)
            beyond = m.get("beyond_waits_s")
            t.add(f"start ({which} start, {kind}): salon's first interactive frame ≤ {SALON_BEYOND_S:g} s beyond "
                  "the game's own waits", "—" if beyond is None else f"{beyond:.3f} s",
                  None if beyond is None else beyond <= SALON_BEYOND_S)


def hair(t, results):
    runs = runs_of(load(os.path.join(results, "bench_hair_paint.json")), "min")
    for size in HAIR_SIZES:
        copy = runs.get(f"BM_ColourCopy/{size}")
        frames = [(n, runs.get(f"BM_{n}/{size}")) for n in ("HairCutFrame", "ShampooFoamFrame", "HairColourFrame")]
        if not copy or any(b is None for _, b in frames):
            t.add(f"painted hair frame at {size:,} vertices: ≤ {HAIR_X:g}× a plain copy", "—", None)
            continue
        worst = max(ns(b) / ns(copy) for _, b in frames)
        parts = ", ".join(f"{n.removesuffix('Frame')} {ns(b) / ns(copy):.2f}×" for n, b in frames)
        t.add(f"painted hair frame at {size:,} vertices: ≤ {HAIR_X:g}× a plain copy ({ns(copy) / 1e3:.2f} µs)",
              parts, worst <= HAIR_X)


def money(t, results):
    runs = runs_of(load(os.path.join(results, "bench_idle_currency.json")), "min")
    peer = load(os.path.join(results, "peer_idle_currency.json")) or {}
    peer_ops = {op.get("name"): op for op in peer.get("operations", []) if isinstance(op, dict)}
    for op, peer_name, label in (("Add", "add", "a + b"), ("Subtract", "sub", "a - b"), ("Multiply", "mul", "a * b"),
                                 ("Compare", "cmp", "compare"), ("ToShortStringRound", "short_text", "balance label")):
        ours, plain = runs.get(f"BM_{op}"), runs.get(f"BM_Plain_{op}")
        if not ours or not plain:
            t.add(f"money {label}: ≤ {MONEY_X:g}× a plain {{double, int64}}", "—", None)
            continue
        x = ns(ours) / ns(plain)
        t.add(f"money {label}: ≤ {MONEY_X:g}× a plain {{double, int64}}", f"{x:.2f}×", x <= MONEY_X)
        theirs = peer_ops.get(peer_name, {}).get("ns_per_op_min")
        per_op = ns(ours) / ours.get("pairs", 1e6)
        t.add(f"money {label}: ≥ {PEER_X:g}× faster than break_infinity.js",
              "—" if not theirs else f"{theirs / per_op:.2f}×", None if not theirs else theirs / per_op >= PEER_X)


def headless(t, results):
    path = os.path.join(results, "playthrough_levels.jsonl")
    try:
        with open(path, encoding="utf-8") as f:
            levels = [json.loads(line) for line in f if line.strip()]
    except (OSError, ValueError):
        levels = []
    rates = [(r["game_s"] / r["wall_s"], r) for r in levels if r.get("ended") and r.get("wall_s", 0) > 0]
    if not rates:
        t.add(f"headless: every level ≥ {LEVEL_RATE:,.0f} game s per wall s", "—", None)
    else:
        low = sorted(rates, key=lambda x: x[0])
        slow = [f"{r['level']} ({r['client']}) {x:.0f}" for x, r in low[:3]]
        below = sum(1 for x, _ in rates if x < LEVEL_RATE)
        t.add(f"headless: every level ≥ {LEVEL_RATE:,.0f} game s per wall s (the playthrough's levels)",
              f"slowest: {', '.join(slow)}; {below} of {len(rates)} below", below == 0)
    runs = runs_of(load(os.path.join(results, "bench_level_headless.json")), "min")
    for name, b in sorted(runs.items(), key=lambda kv: int(re.sub(r"\D.*", "", kv[0].split("/")[1]) or 0)
                          if "/" in kv[0] else 0):
        if not name.startswith("BM_LevelHeadless/"):
            continue
        wall = ns(b) / 1e9
        rate = b.get("game_seconds", 0.0) / wall if wall > 0 else 0.0
        t.add(f"headless: level {name.split('/')[1]} ({b.get('label', '')}) alone ≥ {LEVEL_RATE:,.0f} game s per wall s",
              f"{rate:.0f}", rate >= LEVEL_RATE)
    w = load(os.path.join(results, "two_weeks.json")) or {}
    if "wall_s" in w:
        t.add("headless: the two-week end-to-end run (test_two_weeks, release) under 10 minutes",
              f"{w['wall_s']:.0f} s" + ("" if w.get("passed") else ", and it failed"),
              w["wall_s"] < 600 and bool(w.get("passed")))
    else:
        t.add("headless: the two-week end-to-end run (test_two_weeks, release) under 10 minutes", "—", None)
    return levels


def memory(t, results, levels):
    play = runs_of(load(os.path.join(results, "bench_playthrough.json")), "min")
    b = next((b for n, b in play.items() if n.startswith("BM_Playthrough")), None)
    peak = b.get("peak_rss_mib") if b else None
    t.add(f"memory: peak resident (VmHWM) headless ≤ {PEAK_MIB:g} MiB", "—" if peak is None else f"{peak:.1f} MiB",
          None if peak is None else peak <= PEAK_MIB)
    first = {r["level"]: r for r in levels if r.get("pass") == 1}
    second = {r["level"]: r for r in levels if r.get("pass") == 2}
    if not first or not second:
        t.add(f"memory: growth between the two passes of 94 levels ≤ {GROWTH * 100:g} %", "—", None)
        return
    last = max(second)
    a, z = first.get(last), second[last]
    if not a:
        t.add(f"memory: growth between the two passes of 94 levels ≤ {GROWTH * 100:g} %", "—", None)
        return
    grow = (z["rss_kib"] - a["rss_kib"]) / a["rss_kib"]
    heap = ""
    if "heap_kib" in a and "heap_kib" in z and a["heap_kib"] > 0:
        heap = f"; heap in use {a['heap_kib'] / 1024:.2f} → {z['heap_kib'] / 1024:.2f} MiB"
    # The largest growth of any level against itself a pass before, for what single levels keep;
    # the first five levels of the first pass run before the game has opened all its screens.
    pairs = [l for l in second if l in first and l > 5] or [l for l in second if l in first]
    worst = max(((second[l]["rss_kib"] - first[l]["rss_kib"]) / first[l]["rss_kib"], l) for l in pairs)
    t.add(f"memory: growth between the two passes of 94 levels ≤ {GROWTH * 100:g} % (resident after level {last}, "
          "each pass)",
          f"{a['rss_kib'] / 1024:.1f} → {z['rss_kib'] / 1024:.1f} MiB ({grow * 100:+.1f} %){heap}; largest of any "
          f"level after the fifth: {worst[0] * 100:+.1f} % (level {worst[1]})", grow <= GROWTH)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True)
    ap.add_argument("--doc")
    ap.add_argument("--cores", default="")
    ap.add_argument("--command", default="scripts/bench")
    args = ap.parse_args()
    t = Table()
    drawn(t, args.results)
    pacing(t, args.results)
    start(t, args.results)
    hair(t, args.results)
    money(t, args.results)
    levels = headless(t, args.results)
    memory(t, args.results, levels)

    width = max(len(r[0]) for r in t.rows)
    for target, value, verdict in t.rows:
        print(f"{target.ljust(width)}  {value}  {verdict}")
    missed = sum(1 for r in t.rows if r[2] != "met")
    print(f"targets: {len(t.rows) - missed} met, {missed} missed or not measured")

    if args.doc:
        lines = [f"Command: `{args.command}`" + (f", on cores {args.cores}" if args.cores else ""), "",
                 "| Target | Measured | |", "|---|---|---|"]
        lines += [f"| {a} | {b} | {'**' + c + '**' if c != 'met' else c} |" for a, b, c in t.rows]
        with open(args.doc, encoding="utf-8") as f:
            doc = f.read()
        begin, end = "<!-- bench:targets -->", "<!-- /bench:targets -->"
        if begin in doc and end in doc:
            head, rest = doc.split(begin, 1)
            _, tail = rest.split(end, 1)
            doc = head + begin + "\n" + "\n".join(lines) + "\n" + end + tail
            with open(args.doc, "w", encoding="utf-8") as f:
                f.write(doc)
        else:
            print("targets: no targets block in the document; left alone", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
