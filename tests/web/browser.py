"""Headless Chromium driven over the DevTools protocol on a pipe (no extra packages): pages
in isolated browser contexts (each its own local storage), console lines, evaluation and
screenshots. Chromium draws WebGL through ANGLE on
Mesa's software rasteriser (llvmpipe), the one the desktop render tests use."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, width=540, height=960):
        self.profile = tempfile.mkdtemp(prefix="stackwich-chromium-")
        r_to_browser, self._w_to_browser = os.pipe()
        self._r_from_browser, w_from_browser = os.pipe()
        args = [
            find_chromium(), "--headless=new", "--remote-debugging-pipe",
            f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--autoplay-policy=no-user-gesture-required",
        ]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        # The protocol pipe is the browser's descriptors 3 (in) and 4 (out).
        shell = f'exec "$0" "$@" 3<&{r_to_browser} 4>&{w_from_browser}'
        self.proc = subprocess.Popen(
            ["/bin/sh", "-c", shell] + args, pass_fds=(r_to_browser, w_from_browser),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.profile, "stderr.log"), "wb"))
        os.close(r_to_browser)
        os.close(w_from_browser)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            import select
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self._r_from_browser], [], [], left)
            if not ready:
                return None
            chunk = os.read(self._r_from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium exited")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._w_to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(max(0.0, deadline - time.monotonic()))
            if reply is None:
                raise TimeoutError(method)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def pump(self, timeout):
        reply = self._read_message(timeout)
        if reply is not None:
            self.events.append(reply)

    def new_page(self):
        context = self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget", {"url": "about:blank",
                                                   "browserContextId": context})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target,
                                                      "flatten": True})["sessionId"]
        page = Page(self, session, target)
        self.send("Runtime.enable", session=session)
        self.send("Page.enable", session=session)
        # A page in the background would be throttled and told it is hidden.
        self.send("Page.bringToFront", session=session)
        return page


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        self._seen = 0

    def call(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def emulate_phone(self, width, height, ratio):
        """A phone's viewport: its CSS size, device pixel ratio and touch screen."""
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url):
        self.console = []
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", {"expression": expression,
                                                "returnByValue": True}, timeout)
        return result.get("result", {}).get("value")

    def collect_console(self):
        events = self.browser.events
        for event in events[self._seen:]:
            if event.get("sessionId") != self.session:
                continue
            if event.get("method") == "Runtime.consoleAPICalled":
                args = event["params"]["args"]
                self.console.append(" ".join(str(a.get("value", "")) for a in args))
        self._seen = len(events)
        return self.console

    def wait_for(self, expression, timeout):
        """Polls until the expression is truthy; its value, or None at the time limit."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression, max(1.0, deadline - time.monotonic()))
            except TimeoutError:
                continue  # a page busy past the time limit; its late reply is dropped
            if value:
                self.collect_console()
                return value
            self.browser.pump(0.1)
        self.collect_console()
        return None

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)


def serve(site):
    """Serves `site` on 127.0.0.1 from a thread; returns the server and its address."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=str(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"
