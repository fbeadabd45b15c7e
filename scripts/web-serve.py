#!/usr/bin/python3
"""Serves the web edition (build/web/site) on 127.0.0.1 and prints its address.

usage: web-serve.py [--port N]  (0: any free port)"""
import argparse
import functools
import http.server
import pathlib
import sys

SITE = pathlib.Path(__file__).resolve().parent.parent / "build" / "web" / "site"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def end_headers(self):
        # A new build is seen on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not (SITE / "index.html").exists():
        sys.exit(f"web-serve: {SITE} holds no build; run scripts/web-build.sh")
    handler = functools.partial(Handler, directory=str(SITE))
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        if args.port == 0:
            raise
        print(f"web-serve: port {args.port} is taken ({e.strerror}); using a free one",
              file=sys.stderr)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    port = server.server_address[1]
    print(f"Stackwich web edition: http://127.0.0.1:{port}/", flush=True)
    print(f"  the autopilot: http://127.0.0.1:{port}/?autoplay=3&seed=7  (Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
