#!/usr/bin/env python3
"""Medians and ratios of a merge benchmark run.

    bench_kestrune_merge --benchmark_repetitions=9 --benchmark_format=json > run.json
    python3 ratios.py run.json
"""
import json
import statistics
import sys
from collections import defaultdict


def main(path):
    with open(path) as f:
        run = json.load(f)
    times = defaultdict(list)
    for b in run["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        times[b["run_name"]].append(b["real_time"])
    medians = {name: statistics.median(v) for name, v in times.items()}
    for case in ("7000SpreadOverAllLetters", "10000SameLetter"):
        merge = medians.get(f"BM_Merge{case}")
        if merge is None:
            continue
        print(f"{case}: merge {merge:.2f} ms (median of {len(times[f'BM_Merge{case}'])})")
        for ref in ("Baseline", "PlainFiles", "AtomicFiles"):
            t = medians.get(f"BM_{ref}{case}")
            if t:
                print(f"  {ref:12} {t:7.2f} ms   merge / {ref} = {merge / t:5.2f}x")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin")
