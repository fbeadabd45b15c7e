#!/usr/bin/env python3
"""Long autoplay in one process: level rate and memory as the history grows.

    scripts/soak.py [--binary build/release/stackwich-headless] [--levels 10000]
                    [--marks 1000,10000] [--window 200]

Plays --levels cleared levels on a fresh data folder and prints, at each mark, the rate of
the last --window goals (per CPU second of the process, which other work on the machine does
not slow, and per wall second) and the process's resident memory.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """User and system time of the process so far; unlike wall time, not slowed by others."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/stackwich-headless")
    parser.add_argument("--levels", type=int, default=10000)
    parser.add_argument("--marks", default="1000,10000")
    parser.add_argument("--window", type=int, default=200)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    marks = sorted(int(m) for m in args.marks.split(","))

    with tempfile.TemporaryDirectory(prefix="stackwich-soak-") as data:
        cmd = [args.binary, "--autoplay", "--json", "--levels", str(args.levels),
               "--seed", str(args.seed), "--data-dir", data]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        goals = []  # (wall time, rss) per cleared level
        results = []
        for line in proc.stdout:
            try:
                attempt = json.loads(line)
            except ValueError:
                continue
            if attempt.get("outcome") != "goal":
                continue
            goals.append((time.monotonic(), rss_kib(proc.pid), cpu_seconds(proc.pid)))
            n = len(goals)
            if n in marks and n > args.window:
                first = goals[n - 1 - args.window]
                rate = args.window / (goals[-1][0] - first[0])
                cpu_rate = args.window / max(goals[-1][2] - first[2], 1e-9)
                results.append((n, cpu_rate, goals[-1][1]))
                print(f"level {n}: {cpu_rate:.2f} levels per CPU second ({rate:.2f} per wall "
                      f"second) over the last {args.window}, RSS {goals[-1][1] / 1024:.1f} MiB",
                      flush=True)
        proc.wait()
        db = os.path.join(data, "prefs.db")
        sizes = {name: os.path.getsize(os.path.join(data, name))
                 for name in os.listdir(data) if name.startswith("prefs.db")}
        print("files:", ", ".join(f"{k} {v // 1024} KiB" for k, v in sorted(sizes.items())))
    if len(results) >= 2:
        (n0, r0, m0), (n1, r1, m1) = results[0], results[-1]
        print(f"rate {n0} -> {n1}: {100 * (r1 - r0) / r0:+.1f} %; "
              f"memory: {100 * (m1 - m0) / m0:+.1f} %")
    return proc.returncode


if __name__ == "__main__":
    sys.exit(main())
