#!/usr/bin/python3
"""The web edition's figures: download size (raw and gzip), time from page load to the home
screen, and a paced autopilot level in headless Chromium (frame interval and work, memory).
Build first (scripts/web-build.sh).

usage: web-measure.py [--loads N]"""
import argparse
import functools
import gzip
import http.server
import pathlib
import statistics
import sys
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent
SITE = ROOT / "build" / "web" / "site"
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--loads", type=int, default=5, help="page loads to time")
    args = parser.parse_args()
    total_raw = total_gz = 0
    for name in ("index.html", "stackwich.js", "stackwich.wasm", "stackwich.data"):
        data = (SITE / name).read_bytes()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += packed
        print(f"{name:16} {len(data) / 2**20:6.2f} MiB raw {packed / 2**20:6.2f} MiB gzip")
    print(f"{'download':16} {total_raw / 2**20:6.2f} MiB raw {total_gz / 2**20:6.2f} MiB gzip")

    class Quiet(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm"}

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=str(SITE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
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
        page.navigate(base + "?autoplay=1&seed=7")
        page.wait_for("window.swAutoplayStatus !== undefined", 300)
        for line in page.collect_console():
            if line.startswith(("autoplay:", "web stats:")):
                print(line)
    finally:
        chromium.close()
        server.shutdown()


if __name__ == "__main__":
    main()
