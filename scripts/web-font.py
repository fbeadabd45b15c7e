#!/usr/bin/python3
"""Writes the web edition's glyph atlas font: the desktop's face subset to the characters the
game can show (every text in the assets, every string literal of the code, printable ASCII).

usage: web-font.py ROOT OUT.ttf
Does nothing when OUT is newer than the font and every input."""
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

FONT = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
FACE = 0
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def texts_of(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.append(k)
            texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            texts_of(v, out)


def characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add("\uFFFD")  # what malformed text is drawn as
    inputs = []
    for path in sorted((root / "assets").rglob("*.json")):
        inputs.append(path)
        texts = []
        texts_of(json.loads(path.read_text(encoding="utf-8")), texts)
        for t in texts:
            chars.update(t)
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        inputs.append(path)
        for literal in STRING_LITERAL.findall(path.read_text(encoding="utf-8")):
            chars.update(literal)
    return {c for c in chars if c.isprintable() or c == "\uFFFD"}, inputs


def main():
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    chars, inputs = characters(root)
    if out.exists():
        stamp = out.stat().st_mtime
        if all(p.stat().st_mtime < stamp for p in inputs + [FONT, pathlib.Path(__file__)]):
            return 0
    out.parent.mkdir(parents=True, exist_ok=True)
    font = TTCollection(str(FONT)).fonts[FACE]
    options = subset.Options()
    options.hinting = False
    options.notdef_outline = True
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.save(str(out))
    print(f"web-font: {len(chars)} characters, {out.stat().st_size // 1024} KiB -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
