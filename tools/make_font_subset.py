#!/usr/bin/env python3
"""Cuts the labels' font down to the characters the game can show, for the browser build, and
fails when the font lacks one of them.

The characters are printable ASCII (numbers, names and messages that code puts together) and
every other character that appears in a content file (scenes, templates) or in the game's C++
sources (the scripts' messages and labels). The font is the first file of the content's font
list that exists, as the desktop player picks it.

    tools/make_font_subset.py FONT_LIST OUT.ttf SOURCE...
"""

import json
import logging
import os
import sys

from fontTools import subset, ttLib


def shown_characters(sources):
    """Each character with the first file it was seen in."""
    where = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for ch in text:
            if ord(ch) > 0x7F and ch not in where and ch.isprintable():
                where[ch] = path
    return where


def first_font(font_list):
    with open(font_list, encoding="utf-8") as f:
        fonts = json.load(f)["fonts"]
    for path in fonts:
        if os.path.exists(path):
            return path
    sys.exit(f"{font_list}: none of its fonts is on this machine: {', '.join(fonts)}")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font_list, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    where = shown_characters(sources)
    source_font = first_font(font_list)

    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # tables it leaves out
    font = ttLib.TTFont(source_font, fontNumber=0)
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in where])
    subsetter.subset(font)

    cmap = font.getBestCmap()
    missing = [c for c in where if ord(c) not in cmap]
    if missing:
        for c in missing:
            print(f"{source_font}: no glyph for {c!r} (U+{ord(c):04X}), shown in {where[c]}",
                  file=sys.stderr)
        sys.exit(1)
    font.save(out)
    print(f"{out}: {len(where)} characters from {source_font}")


if __name__ == "__main__":
    main()
