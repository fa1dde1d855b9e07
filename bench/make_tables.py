#!/usr/bin/env python3
"""Rewrites the generated blocks of docs/PERFORMANCE.md from the JSON that scripts/bench leaves in
build/release/bench-results. A block runs from `<!-- bench:NAME -->` to `<!-- /bench:NAME -->`;
everything outside the blocks is written by hand and left alone. A block whose results are
missing keeps its old text, with a warning.

Processor-bound figures (money, colour pass, the peer) are the fastest repetition, since other
work on a shared machine only ever adds time; the disk-bound saves are the median. With a single
repetition that run is used."""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import subprocess
import sys

PEER_TARGET = 2.0  # ours at least twice as fast as the peer on every operation
STORE_TARGET = 2.0  # the store's save at most twice the direct upsert
HAIR_TARGET = 2.0  # a painted hair frame at most twice a plain copy of its colour list
LEVEL_TARGET = 1000.0  # game seconds per wall second of a whole level with the bot
PLAYTHROUGH_WALL_TARGET = 60.0  # seconds for the whole game (on a 2-core machine)
PLAYTHROUGH_PEAK_TARGET = 64.0  # MiB of peak resident memory
PLAYTHROUGH_GROWTH_TARGET = 0.02  # resident memory after a level within 2 % of after the same level a pass before

# Our benchmark, the peer's operation name, and the row's label.
CURRENCY_ROWS = [
    ("BM_ReadPairs", "read", "read both amounts, add the mantissas (floor)"),
    ("BM_Add", "add", "`a + b`"),
    ("BM_Subtract", "sub", "`a - b`"),
    ("BM_Multiply", "mul", "`a * b`"),
    ("BM_Compare", "cmp", "compare"),
    ("BM_ToShortStringRound", "short_text", "balance label (`ToShortStringRound(true)`)"),
]
CURRENCY_FLOOR = "BM_ReadPairs"

TIME_UNITS_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def warn(text):
    print(f"make_tables: {text}", file=sys.stderr)


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return None
    except (OSError, json.JSONDecodeError) as e:
        warn(f"{path} is unreadable ({e}); its block keeps its old text")
        return None


class Suite:
    """One Google Benchmark JSON file: each run's chosen statistic (else its median, else its single
    run) by run name."""

    def __init__(self, data, statistic):
        self.context = data.get("context", {})
        chosen = {}
        medians = {}
        singles = {}
        for b in data.get("benchmarks", []):
            run_name = b.get("run_name", b.get("name"))
            if b.get("error_occurred"):
                warn(f"{run_name} failed: {b.get('error_message', 'no message')}")
                continue
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == statistic:
                    chosen[run_name] = b
                elif b.get("aggregate_name") == "median":
                    medians[run_name] = b
            else:
                singles.setdefault(run_name, b)
        self.runs = {**singles, **medians, **chosen}

    def get(self, run_name):
        return self.runs.get(run_name)

    @staticmethod
    def real_ns(b):
        return b["real_time"] * TIME_UNITS_NS[b.get("time_unit", "ns")]

    @staticmethod
    def cpu_ns(b):
        return b["cpu_time"] * TIME_UNITS_NS[b.get("time_unit", "ns")]


def ns_text(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.3g} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.3g} µs"
    return f"{ns:.3g} ns"


def ratio_text(r):
    return f"{r:.2f}×" if r < 10 else f"{r:.1f}×"


def verdict(ok):
    return "met" if ok else "**missed**"


# ---------------------------------------------------------------------------------------------


def first_line(command):
    try:
        out = subprocess.run(command, capture_output=True, text=True, timeout=10, check=False).stdout
        return out.splitlines()[0].strip() if out.strip() else None
    except (OSError, subprocess.SubprocessError):
        return None


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def os_name():
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    return line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    return platform.system()


def package_version(name):
    if not shutil.which("dpkg-query"):
        return None
    return first_line(["dpkg-query", "-W", "-f=${Version}\n", name])


def run_block(args, suites, peer):
    now = datetime.datetime.now(datetime.timezone.utc)
    context = next((s.context for s in suites.values() if s is not None), {})
    lines = [f"Command: `{args.command}`", ""]
    lines.append(f"- Date: {now:%Y-%m-%d %H:%M} UTC")
    machine = f"{args.cores} cores (nproc), {cpu_model()}"
    if context.get("mhz_per_cpu"):
        machine += f", {context['mhz_per_cpu']} MHz"
    l3 = [c for c in context.get("caches", []) if c.get("level") == 3]
    if l3:
        machine += f", L3 {l3[0]['size'] // 1024} KiB"
    lines.append(f"- Machine: {machine}; {os_name()}")
    if context.get("load_avg"):
        loads = ", ".join(f"{x:.1f}" for x in context["load_avg"])
        lines.append(f"- Load average when the suites started: {loads}")
    compiler = first_line(["c++", "--version"])
    build = "Release build (`-O3`)"
    if compiler:
        build += f", {compiler}"
    lines.append(f"- Build: {build}")
    harness = "Google Benchmark"
    version = package_version("libbenchmark-dev")
    if version:
        harness += f" {version}"
    if context.get("library_build_type"):
        harness += f" (library built as {context['library_build_type']}; this concerns the harness only)"
    lines.append(f"- Harness: {harness}")
    if peer:
        lines.append(f"- Peer: {peer['peer']} {peer['peer_version']} on Node.js {peer['node']}")
    return lines


def compare_texts(results):
    """(amounts, differing) over the two balance-label dumps, or None when either is missing."""
    try:
        with open(os.path.join(results, "short_text_ours.txt"), encoding="utf-8") as f:
            ours = f.read().splitlines()
        with open(os.path.join(results, "short_text_peer.txt"), encoding="utf-8") as f:
            theirs = f.read().splitlines()
    except OSError:
        return None
    differing = sum(1 for a, b in zip(ours, theirs) if a != b) + abs(len(ours) - len(theirs))
    return max(len(ours), len(theirs)), differing


def currency_block(suite, peer, texts):
    floor = suite.get(CURRENCY_FLOOR)
    if floor is None:
        return None
    pairs = floor.get("pairs", 1e6)
    floor_ns = Suite.real_ns(floor) / pairs
    peer_ops = {op["name"]: op for op in peer["operations"]} if peer else {}
    lines = []
    if peer:
        ours_sum = suite.context.get("pairs_checksum")
        same = ours_sum is not None and ours_sum == peer.get("pairs_checksum")
        lines.append(
            f"Pairs: {int(pairs):,} on both sides; checksum of the pairs {ours_sum} (ours) and "
            f"{peer.get('pairs_checksum')} (peer): {'the same pairs' if same else '**they differ**'}."
        )
        if texts is not None:
            amounts, differing = texts
            lines.append(f"Balance labels of the {amounts:,} left amounts, ours against the peer's: "
                         f"{'all the same' if differing == 0 else f'**{differing:,} differ**'}.")
        lines.append("")
        lines.append(f"| Operation | Ours per op | Ours ÷ floor | {peer['peer']} per op | Peer ÷ ours "
                     f"| Target: ours ≥ {PEER_TARGET:g}× faster |")
        lines.append("|---|---|---|---|---|---|")
    else:
        lines.append("| Operation | Ours per op | Ours ÷ floor |")
        lines.append("|---|---|---|")
    for ours_name, peer_name, label in CURRENCY_ROWS:
        b = suite.get(ours_name)
        if b is None:
            continue
        ns = Suite.real_ns(b) / b.get("pairs", pairs)
        row = f"| {label} | {ns_text(ns)} | {ratio_text(ns / floor_ns)} |"
        if peer:
            op = peer_ops.get(peer_name)
            if op is None:
                row += " — | — | — |"
            else:
                peer_ns = op["ns_per_op_min"]
                speedup = peer_ns / ns
                target = "—" if ours_name == CURRENCY_FLOOR else verdict(speedup >= PEER_TARGET)
                row += f" {ns_text(peer_ns)} | {ratio_text(speedup)} | {target} |"
        lines.append(row)
    return lines


def storage_block(suite):
    rows = [("BM_SaveRecord_Sqlite", "SQLite directly: prepared upsert (floor)"),
            ("BM_SaveRecord_PlayerPrefs", "`PlayerPrefs::SetString` of the record"),
            ("BM_LevelClaim_GameData", "A level claim's three record saves (`GameData::SaveData`), per save")]
    found = {}
    for name, _ in rows:
        match = [b for key, b in suite.runs.items() if key.split("/")[0] == name]
        if match:
            found[name] = match[0]
    floor = found.get(rows[0][0])
    if floor is None:
        return None
    floor_ns = Suite.real_ns(floor) / floor.get("saves", 1)
    lines = [f"Saves per iteration: {int(floor.get('saves', 1))}, each committed on its own.", "",
             f"| Path | Per save (wall clock) | CPU per save | ÷ floor | Target: ≤ {STORE_TARGET:g}× |",
             "|---|---|---|---|---|"]
    for name, label in rows:
        b = found.get(name)
        if b is None:
            continue
        saves = b.get("saves", 1)
        ns = Suite.real_ns(b) / saves
        ratio = ns / floor_ns
        target = "—" if name == rows[0][0] else verdict(ratio <= STORE_TARGET)
        lines.append(f"| {label} | {ns_text(ns)} | {ns_text(Suite.cpu_ns(b) / saves)} | {ratio_text(ratio)} "
                     f"| {target} |")
    return lines


def mesh_block(suite):
    by_size = {}
    for key, b in suite.runs.items():
        m = re.fullmatch(r"BM_ColourPass_(\w+)/(\d+)", key)
        if m:
            by_size.setdefault(int(m.group(2)), {})[m.group(1)] = b
    if not by_size:
        return None
    lines = ["| Vertices | Plain arrays, no `Mesh` | `SetColors` | ÷ plain | `EditColors` | ÷ plain |",
             "|---|---|---|---|---|---|"]

    def cell(b, count):
        ns = Suite.real_ns(b)
        return f"{ns_text(ns)} ({ns / count:.2f} ns/vertex)"

    for count in sorted(by_size):
        runs = by_size[count]
        plain = runs.get("PlainArrays")
        row = f"| {count:,} | {cell(plain, count) if plain else '—'} |"
        for variant in ("SetColors", "EditColors"):
            b = runs.get(variant)
            if b is None:
                row += " — | — |"
                continue
            ratio = ratio_text(Suite.real_ns(b) / Suite.real_ns(plain)) if plain else "—"
            row += f" {cell(b, count)} | {ratio} |"
        lines.append(row)
    return lines


HAIR_FRAMES = [("HairCutFrame", "Haircut"), ("ShampooFoamFrame", "Foam"), ("HairColourFrame", "Colour")]


def hair_block(suite):
    by_size = {}
    for key, b in suite.runs.items():
        m = re.fullmatch(r"BM_(\w+)/(\d+)", key)
        if m:
            by_size.setdefault(int(m.group(2)), {})[m.group(1)] = b
    if not by_size:
        return None
    header = "| Vertices | Plain copy (floor) | Read positions and SetColors |"
    rule = "|---|---|---|"
    for _, label in HAIR_FRAMES:
        header += f" {label} frame | ÷ copy |"
        rule += "---|---|"
    header += f" Target: ≤ {HAIR_TARGET:g}× |"
    rule += "---|"
    lines = [header, rule]
    for count in sorted(by_size):
        runs = by_size[count]
        floor = runs.get("ColourCopy")
        second = runs.get("ReadPositionsAndSetColors")
        row = (f"| {count:,} | {ns_text(Suite.real_ns(floor)) if floor else '—'} | "
               f"{ns_text(Suite.real_ns(second)) if second else '—'} |")
        worst = 0.0
        for name, _ in HAIR_FRAMES:
            b = runs.get(name)
            if b is None or floor is None:
                row += " — | — |"
                worst = float("inf")
                continue
            ratio = Suite.real_ns(b) / Suite.real_ns(floor)
            worst = max(worst, ratio)
            row += f" {ns_text(Suite.real_ns(b))} | {ratio_text(ratio)} |"
        row += f" {verdict(worst <= HAIR_TARGET) if worst != float('inf') else '—'} |"
        lines.append(row)
    return lines


def level_block(suite):
    rows = []
    for key, b in suite.runs.items():
        m = re.fullmatch(r"BM_LevelHeadless/(\d+)(/.*)?", key)
        if m:
            rows.append((int(m.group(1)), b))
    if not rows:
        return None
    lines = ["| Level | Client | Game seconds | Wall time | Game s per wall s | "
             f"Target: ≥ {LEVEL_TARGET:g} |", "|---|---|---|---|---|---|"]
    for level, b in sorted(rows, key=lambda r: r[0]):
        game = b.get("game_seconds", 0.0)
        wall_s = Suite.real_ns(b) / 1e9
        ended = b.get("ended", 0.0) >= 1.0
        rate = game / wall_s if wall_s > 0 else 0.0
        client = b.get("label", "") or "—"
        target = verdict(rate >= LEVEL_TARGET) if ended else "did not end"
        lines.append(f"| {level} | {client} | {game:.1f} | {ns_text(wall_s * 1e9)} | {rate:.0f} | {target} |")
    return lines


def playthrough_block(suite, results):
    b = next((b for key, b in suite.runs.items() if key.startswith("BM_Playthrough")), None)
    if b is None:
        return None
    tried = int(b.get("levels_tried", 0))
    ended = int(b.get("levels_ended", 0))
    stalled = tried - ended
    label = b.get("label", "")
    peak = b.get("peak_rss_mib", 0.0)
    after5 = b.get("rss_after_5_mib", 0.0)
    last = b.get("rss_after_last_mib", 0.0)
    last_level = int(b.get("last_level", 0))
    growth = (last - after5) / after5 if after5 > 0 else float("nan")
    whole = ended == tried
    lines = [f"Levels tried: {tried}; ended: {ended}; given up after the cap: {stalled}"
             + (f" ({label.removeprefix('stalled: ')})" if stalled else "") + ".", "",
             "| Figure | Value | Target |", "|---|---|---|"]
    wall_note = "" if whole else " (levels given up left out; see above)"
    lines.append(f"| wall time of the levels that ended{wall_note} | {b.get('ended_wall_s', 0.0):.2f} s "
                 f"for {b.get('ended_game_s', 0.0):.0f} game s | "
                 + (verdict(b.get('ended_wall_s', 0.0) < PLAYTHROUGH_WALL_TARGET) if whole and tried >= 47
                    else f"< {PLAYTHROUGH_WALL_TARGET:g} s for all 47: not measurable yet") + " |")
    lines.append(f"| wall time of the whole run, stuck levels included | {b.get('wall_s', 0.0):.1f} s | — |")
    lines.append(f"| peak resident memory (VmHWM) | {peak:.1f} MiB | {verdict(peak < PLAYTHROUGH_PEAK_TARGET)} |")
    lines.append(f"| resident memory after level 5 | {after5:.1f} MiB | — |")
    # After level 5 against after the last level compares two clients' sizes, not growth: shown,
    # not judged. Growth is judged between the passes (bench/targets.py).
    lines.append(f"| resident memory after the last level (level {last_level}) | {last:.1f} MiB "
                 f"({growth * 100:+.1f} % on level 5) | — |")
    if "heap_after_5_mib" in b:
        heap5, heap_last = b["heap_after_5_mib"], b.get("heap_after_last_mib", 0.0)
        heap_growth = (heap_last - heap5) / heap5 if heap5 > 0 else float("nan")
        lines.append(f"| heap in use (malloc) after level 5; after the last level | {heap5:.1f} MiB; "
                     f"{heap_last:.1f} MiB ({heap_growth * 100:+.1f} %) | — |")
    per_level = os.path.join(results, "playthrough_levels.jsonl")
    try:
        with open(per_level, encoding="utf-8") as f:
            runs = [json.loads(line) for line in f if line.strip()]
    except (OSError, json.JSONDecodeError):
        runs = []
    if runs:
        lines += ["", "| Level | Client | Ended | Game s | Wall s | Game s per wall s | Resident after | Heap in use after |",
                  "|---|---|---|---|---|---|---|---|"]
        for r in runs:
            rate = r["game_s"] / r["wall_s"] if r["wall_s"] > 0 else 0.0
            heap = f"{r['heap_kib'] / 1024:.1f} MiB" if "heap_kib" in r else "—"
            lines.append(f"| {r['level']} | {r['client'] or '—'} | {'yes' if r['ended'] else 'no, given up'} "
                         f"| {r['game_s']:.1f} | {r['wall_s']:.2f} | {rate:.0f} | {r['rss_kib'] / 1024:.1f} MiB | {heap} |")
    return lines


def replace_block(doc, name, lines):
    start = f"<!-- bench:{name} -->"
    end = f"<!-- /bench:{name} -->"
    pattern = re.compile(re.escape(start) + r".*?" + re.escape(end), re.S)
    if not pattern.search(doc):
        warn(f"docs has no block {start} ... {end}; skipped")
        return doc
    body = start + "\n" + "\n".join(lines) + "\n" + end
    return pattern.sub(lambda _: body, doc, count=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--results", required=True, help="folder with the suites' JSON")
    parser.add_argument("--doc", required=True, help="the Markdown file to rewrite")
    parser.add_argument("--command", default="scripts/bench", help="the command to name in the text")
    parser.add_argument("--cores", type=int, default=os.cpu_count() or 0)
    args = parser.parse_args()

    def suite(name, statistic):
        data = load_json(os.path.join(args.results, f"{name}.json"))
        return Suite(data, statistic) if data is not None else None

    # Work bound by the processor takes the fastest repetition, the disk-bound saves the median.
    suites = {
        "bench_idle_currency": suite("bench_idle_currency", "min"),
        "bench_storage": suite("bench_storage", "median"),
        "bench_mesh_floor": suite("bench_mesh_floor", "min"),
        "bench_hair_paint": suite("bench_hair_paint", "min"),
        "bench_level_headless": suite("bench_level_headless", "min"),
        "bench_playthrough": suite("bench_playthrough", "min"),
    }
    peer = load_json(os.path.join(args.results, "peer_idle_currency.json"))
    texts = compare_texts(args.results)

    try:
        with open(args.doc, encoding="utf-8") as f:
            doc = f.read()
    except OSError as e:
        warn(f"cannot read {args.doc}: {e}")
        return 1

    doc = replace_block(doc, "run", run_block(args, suites, peer))
    blocks = [
        ("idle-currency", suites["bench_idle_currency"], lambda s: currency_block(s, peer, texts)),
        ("storage", suites["bench_storage"], storage_block),
        ("mesh-floor", suites["bench_mesh_floor"], mesh_block),
        ("hair-paint", suites["bench_hair_paint"], hair_block),
        ("level-headless", suites["bench_level_headless"], level_block),
        ("playthrough", suites["bench_playthrough"], lambda s: playthrough_block(s, args.results)),
    ]
    for name, data, make in blocks:
        lines = make(data) if data is not None else None
        if lines is None:
            warn(f"no results for the block {name}; it keeps its old text")
            continue
        doc = replace_block(doc, name, lines)

    with open(args.doc, "w", encoding="utf-8") as f:
        f.write(doc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
