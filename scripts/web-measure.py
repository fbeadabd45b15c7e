#!/usr/bin/python3
"""The web edition's figures: download size (raw and gzip), time from page load to the home
screen, and a paced autopilot level in headless Chromium on a phone's viewport (frame interval
and work, memory, and the CPU the browser's GPU process spends a frame: with a software GPU
that sets the pace, and unlike the interval it does not round up to whole display frames).
Build first (scripts/web-build.sh).

usage: web-measure.py [--loads N] [--phone WxH@RATIO]"""
import argparse
import gzip
import os
import pathlib
import re
import statistics
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SITE = ROOT / "build" / "web" / "site"
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402


def gpu_process_seconds(chromium):
    """CPU time (all threads) of this browser's GPU process so far; Linux's /proc."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            command = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes()
            if b"--type=gpu-process" in command and chromium.profile.encode() in command:
                fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
                return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            pass
    return 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--loads", type=int, default=5, help="page loads to time")
    parser.add_argument("--phone", default="390x844@2",
                        help="the viewport in CSS pixels and its device pixel ratio")
    args = parser.parse_args()
    size, ratio = args.phone.split("@")
    phone = [int(n) for n in size.split("x")] + [float(ratio)]
    total_raw = total_gz = 0
    for name in ("index.html", "stackwich.js", "stackwich.wasm", "stackwich.data"):
        data = (SITE / name).read_bytes()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += packed
        print(f"{name:16} {len(data) / 2**20:6.2f} MiB raw {packed / 2**20:6.2f} MiB gzip")
    print(f"{'download':16} {total_raw / 2**20:6.2f} MiB raw {total_gz / 2**20:6.2f} MiB gzip")

    server, base = browser.serve(SITE)
    chromium = browser.Browser()
    try:
        times = []
        for _ in range(args.loads):
            page = chromium.new_page()
            page.navigate(base)
            shown = page.wait_for("window.swHomeShownMs", 60)
            if shown:
                times.append(shown)
            page.close()
        if times:
            print(f"home screen after load: median {statistics.median(times):.0f} ms "
                  f"(min {min(times):.0f}, max {max(times):.0f}, {len(times)} loads)")
        page = chromium.new_page()
        page.emulate_phone(*phone)
        page.navigate(base + "?autoplay=1&seed=7")
        page.wait_for("window.swHomeShownMs", 60)
        gpu_before = gpu_process_seconds(chromium)
        page.wait_for("window.swAutoplayStatus !== undefined", 600)
        gpu_seconds = gpu_process_seconds(chromium) - gpu_before
        print(f"phone viewport {args.phone}")
        for line in page.collect_console():
            if line.startswith(("autoplay:", "web stats:")):
                print(line)
            frames = re.search(r"^web stats: .*frames (\d+)", line)
            if frames:
                print(f"GPU process CPU per frame: {1000 * gpu_seconds / int(frames[1]):.1f} ms")
    finally:
        chromium.close()
        server.shutdown()


if __name__ == "__main__":
    main()
