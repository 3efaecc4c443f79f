#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright The Quillet authors

"""Runs the benchmarks that have 10 000, 40 000, 100 000 and 500 000 track rows and prints one
table of how each piece of work grows with the library, with its anchor beside it, under the
number of cores of the machine (the whole-process rows start their programs one at a time).

usage: bench/growth_table.py BUILD_DIR [PROGRAM ...]   (a Release build with QUILLET_BENCH=ON)

With PROGRAMs (window_bench, list_bench, ...), only their rows are measured and printed.

The 500 000-track libraries are written on first use and cached under the build folder like the
others, by our own writer in libgpod's layout (libgpod's writer takes time that grows with the
square of the tracks: well over half an hour each); it takes seconds. libgpod's own parse of them,
the anchors' side, still takes minutes a run: it appends every track to a list it walks.

Each benchmark program runs once with its JSON written to a temporary file; the times are the
programs' own (mean of the iterations, or the manual time of whole processes). The programs still
print their targets; this only gathers the rows.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

SIZES = (10000, 40000, 100000, 500000)

# work: (program, filter, our benchmark, anchor benchmark, anchor's name)
WORK = [
    ("first iTunesDB load (fresh process)", "first_load_bench", "", "BM_FirstLoad", "BM_GpodFirstParse",
     "itdb_parse, fresh process"),
    ("iTunesDB load (loaded before)", "library_load_bench", "^(ITunesDBLoad|GpodItdbParse)(10k|100k|500k)?$",
     "ITunesDBLoad", "GpodItdbParse", "itdb_parse"),
    ("list --tsv", "list_bench", "", "BM_QuilletCliListTsv", "BM_GpodReadAndPrint", "libgpod read and print"),
    ("window start", "window_start_bench", "", "BM_WindowStart", "BM_AnchorStart", "plain Qt lists"),
    ("search keystroke (first letter)", "window_bench", "FirstLetter|AnchorSearch", "BM_SearchKeystrokeFirstLetter",
     "BM_AnchorSearchKeystroke", "plain Qt lists"),
    ("tick of the All row", "window_bench", "TickAll", "BM_TickAllArtistsRow", "BM_AnchorTickAll",
     "plain Qt lists"),
]


def run(build, program, pattern):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        args = [os.path.join(build, "bench", program), "--benchmark_out=" + out.name,
                "--benchmark_out_format=json"]
        if pattern:
            args.append("--benchmark_filter=" + pattern)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="en_US.UTF-8")
        # The programs exit 1 when a target is missed; the table is wanted either way.
        subprocess.run(args, env=env, stdout=subprocess.DEVNULL, check=False)
        try:
            with open(out.name, encoding="utf-8") as f:
                return json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            return []  # the program failed before it wrote its rows: shown as not measured


def times(rows):
    """(name, tracks) -> milliseconds, from Google Benchmark's JSON rows."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    found = {}
    for row in rows:
        if row.get("run_type") != "iteration" or row.get("error_occurred"):
            continue
        parts = row["name"].split("/")
        name = parts[0]
        tracks = next((int(p) for p in parts[1:] if p.isdigit()), None)
        if tracks is None:
            # library_load_bench names its sizes ITunesDBLoad10k, ITunesDBLoad (the 40 000 of
            # its targets) and ITunesDBLoad100k.
            size = re.fullmatch(r"(.*?)(\d+)k", name)
            name, tracks = (size.group(1), int(size.group(2)) * 1000) if size else (name, 40000)
        found[(name, tracks)] = row["real_time"] * scale[row["time_unit"]]
    return found


def growth(t, name, small, large):
    first, last = t.get((name, small)), t.get((name, large))
    if not first or not last:
        return "not measured"
    return f"{last / first:.1f}x (tracks {large // small}x)"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    only = set(sys.argv[2:])
    cache = {}
    print(f"{os.cpu_count()} cores (this process may use {len(os.sched_getaffinity(0))})\n")
    print("| Work | anchor | " + " | ".join(f"{n // 1000}k: ours / anchor" for n in SIZES)
          + " | growth 10k→100k | growth 100k→500k |")
    print("|---|---|" + "---|" * (len(SIZES) + 2))
    for work, program, pattern, ours, anchor, anchor_name in WORK:
        if only and program not in only:
            continue
        key = (program, pattern)
        if key not in cache:
            cache[key] = times(run(build, program, pattern))
        t = cache[key]
        cells = []
        for n in SIZES:
            a, b = t.get((ours, n)), t.get((anchor, n))
            if a is None or b is None:
                cells.append("not measured")
            else:
                cells.append(f"{a:.1f} / {b:.1f} ms = {a / b:.2f}x")
        print(f"| {work} | {anchor_name} | " + " | ".join(cells)
              + f" | {growth(t, ours, 10000, 100000)} | {growth(t, ours, 100000, 500000)} |")


if __name__ == "__main__":
    main()
