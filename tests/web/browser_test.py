#!/usr/bin/python3
"""The web edition in a real browser (headless Chromium): the page loads and draws the home
screen (its colours checked), a tap starts the run and a drag steers, the autopilot reached through the page's address clears three
levels and prints the headless runner's per-attempt lines, the same seed gives the same lines
in a fresh profile, a reload continues from the stored coins and level, and a corrupt stored
record gets the declared fallbacks.

Skipped (exit 77) when emscripten, Chromium or the font subsetter is not installed: the test
never installs them (./play --web does)."""
import collections
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = ROOT / "build" / "web" / "site"
SKIP = 77
ATTEMPT = re.compile(r"^level \d+ ")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def missing_tools():
    missing = [name for name in ("emcc", "em++") if not shutil.which(name)]
    if not browser.find_chromium():
        missing.append("chromium")
    if subprocess.run(["/usr/bin/python3", "-c", "import fontTools"],
                      capture_output=True).returncode != 0:
        missing.append("python3-fonttools")
    return missing


def read_png(data):
    """RGBA rows from the top of an 8-bit RGB(A) PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unsupported PNG"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = []
    for line in rows:
        for x in range(width):
            pixels.append(tuple(line[x * channels:x * channels + 3]))
    return width, height, pixels


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def count_matches(pixels, colour, lit, width=None):
    """As the render tests: the colour's hue and saturation (its direction in RGB) and, when
    lit, any brightness from shade to highlight. With the width: (count, centre x, centre y)."""
    cc = sum(c * c for c in colour)
    n = sx = sy = 0
    for i, p in enumerate(pixels):
        p = (p[0] / 255.0, p[1] / 255.0, p[2] / 255.0)
        k = sum(a * b for a, b in zip(p, colour)) / cc
        bright = 0.4 < k < 1.6 if lit else abs(k - 1.0) < 0.1
        off = sum((a - k * b) ** 2 for a, b in zip(p, colour)) ** 0.5
        if bright and off < 0.08 * max(k * cc ** 0.5, 0.2):
            n += 1
            if width:
                sx += i % width
                sy += i // width
    if width:
        return n, sx / max(n, 1), sy / max(n, 1)
    return n


def home_colours():
    """What the home screen shows, from the content: the bread's crust and crumb (lit) and the
    play and skin buttons (flat)."""
    expected = []
    for name in ("BreadCrust", "Bread"):
        material = json.loads((ROOT / "assets/materials/Runner" / f"{name}.json").read_text())
        expected.append((name, hex_colour(material["color"]), True, 300))
    scene = json.loads((ROOT / "assets/scenes/Main.json").read_text())

    def find(node, name):
        if isinstance(node, dict):
            if node.get("name") == name:
                return node
            node = list(node.values())
        if isinstance(node, list):
            for child in node:
                found = find(child, name)
                if found:
                    return found
        return None

    for button in ("PlayButton", "SkinButton"):
        image = next(c for c in find(scene, button)["components"] if c["type"] == "Image")
        expected.append((button, hex_colour(image["color"]), False, 1500))
    return expected


def touch(page, kind, x=None, y=None):
    points = [] if x is None else [{"x": x, "y": y}]
    page.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def autoplay(page, url, timeout=240):
    page.navigate(url)
    page.wait_for("window.swAutoplayStatus !== undefined", timeout)
    status = page.evaluate("window.swAutoplayStatus")
    lines = [line for line in page.collect_console() if ATTEMPT.match(line)]
    summary = [line for line in page.console if line.startswith(("autoplay:", "web stats:"))]
    return status, lines, summary


def main():
    missing = missing_tools()
    if missing:
        print(f"web browser test: skipped ({', '.join(missing)} not installed; ./play --web "
              "installs them)")
        return SKIP
    started = time.monotonic()
    subprocess.run([str(ROOT / "scripts/web-setup.sh")], check=True)
    subprocess.run([str(ROOT / "scripts/web-build.sh")], check=True, stdout=subprocess.DEVNULL)
    built = time.monotonic()
    print(f"web build: {built - started:.0f} s", flush=True)

    server, base = browser.serve(SITE)
    chromium = browser.Browser()
    try:
        # The home screen, drawn.
        home = chromium.new_page()
        home.navigate(base)
        shown = home.wait_for("window.swHomeShownMs", 60)
        if check(shown is not None, "the home screen is drawn"):
            print(f"     {shown:.0f} ms after the page started loading")
            time.sleep(0.5)  # a few more frames
            shot = home.screenshot()
            (ROOT / "build/web/home.png").write_bytes(shot)
            width, height, pixels = read_png(shot)
            commonest = collections.Counter(pixels).most_common(1)[0][1] if pixels else 0
            check(commonest < 0.5 * len(pixels),
                  "the screenshot is not one colour over most of it")
            colours = {what: (colour, lit, least) for what, colour, lit, least in home_colours()}
            for what, (colour, lit, least) in colours.items():
                n = count_matches(pixels, colour, lit)
                check(n >= least, f"the home screen shows the {what} colour ({n} pixels)")

            # A tap on Play starts the run; a drag to the left steers the bread there.
            play, _, least = colours["PlayButton"]
            _, px, py = count_matches(pixels, play, False, width)
            touch(home, "touchStart", px, py)
            touch(home, "touchEnd")
            time.sleep(2.5)  # the run's start, however slowly a loaded machine draws
            _, _, running = read_png(home.screenshot())
            n = count_matches(running, play, False)
            check(n < least // 4, f"a tap on Play starts the run ({n} Play pixels left)")
            crust = colours["BreadCrust"][0]
            _, before, _ = count_matches(running, crust, True, width)
            touch(home, "touchStart", width / 2, height * 0.7)
            # Slow enough that every move lands in a frame of its own.
            for step in range(1, 16):
                touch(home, "touchMove", width / 2 - 8 * step, height * 0.7)
                time.sleep(0.08)
            # The finger stays down while a loaded machine catches up on its frames.
            deadline = time.monotonic() + 10
            while True:
                time.sleep(0.5)
                _, _, steered = read_png(home.screenshot())
                _, after, _ = count_matches(steered, crust, True, width)
                if after < before - 20 or time.monotonic() > deadline:
                    break
            touch(home, "touchEnd")
            check(after < before - 20, f"a drag steers the bread (from x {before:.0f} to "
                  f"{after:.0f})")
            check(home.evaluate("window.scrollY === 0 && visualViewport.scale === 1"),
                  "the page neither scrolls nor zooms")
        home.close()  # its frames would slow the pages after it

        # A phone (3 device pixels per CSS pixel): the canvas fills it, drawn at fewer pixels.
        phone = chromium.new_page()
        phone.emulate_phone(390, 844, 3)
        phone.navigate(base)
        if check(phone.wait_for("window.swHomeShownMs", 60) is not None,
                 "the home screen is drawn on a phone"):
            box = phone.evaluate("(c => [c.clientWidth, c.clientHeight, c.width, c.height])"
                                 "(document.getElementById('canvas'))")
            check(box[:2] == [390, 844] and box[2:] == box[:2],
                  f"the canvas fills the phone's screen, one pixel per CSS pixel "
                  f"({box[0]}x{box[1]} CSS, {box[2]}x{box[3]} pixels)")
        phone.close()

        # The autopilot, twice from nothing with one seed.
        query = "?autoplay=3&seed=7&fast=1"
        first = chromium.new_page()
        status, lines, summary = autoplay(first, base + query)
        print("\n".join("     " + line for line in lines + summary))
        check(status == 0, f"the autopilot finished (status {status})")
        goals = [line for line in lines if "  goal  " in line]
        check([int(line.split()[1]) for line in goals] == [1, 2, 3],
              "three levels are cleared, one goal line each")
        again = chromium.new_page()
        _, lines_again, _ = autoplay(again, base + query)
        check(lines_again == lines and bool(lines), "the same seed gives the same lines")
        again.close()

        # A reload continues from what was stored.
        record = json.loads(first.evaluate("localStorage.getItem('stackwich.prefs')") or "{}")
        stored = {entry[0]: entry[2] for entry in record.get("values", [])}
        last_coins = int(lines[-1].rsplit("coins ", 1)[1]) if lines else None
        check(stored.get("Coin") == last_coins and stored.get("CurrentLevel") == 4,
              f"the coins and level are stored (Coin {stored.get('Coin')}, "
              f"CurrentLevel {stored.get('CurrentLevel')})")
        # Stored text that is not UTF-8 is written as hex: the JSON writer throws on it and the
        # store catches that, as it must with WebAssembly's own exceptions.
        first.evaluate("(r => { r.values.push(['BytesKey', 's', {hex: 'ff41'}]); "
                       "localStorage.setItem('stackwich.prefs', JSON.stringify(r)); })"
                       "(JSON.parse(localStorage.getItem('stackwich.prefs')))")
        status, lines_reload, _ = autoplay(first, base + "?autoplay=1&seed=7&fast=1")
        print("\n".join("     " + line for line in lines_reload))
        check(lines_reload and lines_reload[0].startswith("level 4 "),
              "after a reload the game goes on at level 4")
        record = json.loads(first.evaluate("localStorage.getItem('stackwich.prefs')") or "{}")
        stored = {entry[0]: entry for entry in record.get("values", [])}
        check(status == 0 and stored.get("BytesKey") == ["BytesKey", "s", {"hex": "ff41"}] and
              stored.get("CurrentLevel", [0, 0, 0])[2] == 5,
              "text that is not UTF-8 is stored again as it was (a caught exception)")

        # A corrupt record: kept aside, the declared defaults (level 1, no coins) instead.
        first.evaluate("localStorage.setItem('stackwich.prefs', '{\"format\":1,\"values\":[')")
        first.navigate(base + "?autoplay=1&seed=7&fast=1")
        first.wait_for("window.swAutoplayStatus !== undefined", 240)
        lines_fresh = [line for line in first.collect_console() if ATTEMPT.match(line)]
        aside = first.evaluate("Object.keys(localStorage).filter(k => k.includes('.corrupt-'))")
        check(bool(aside) and lines_fresh and lines_fresh[0].startswith("level 1 "),
              "a corrupt record is kept aside and the game starts afresh")
    finally:
        chromium.close()
        server.shutdown()
    print(f"web browser test: {time.monotonic() - built:.0f} s in the browser, "
          f"{time.monotonic() - started:.0f} s in all", flush=True)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
