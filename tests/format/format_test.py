#!/usr/bin/python3
"""The content formatter (tools/format-content) on a copy of the game's content and on a
fixture: what it writes loads to the same tree dump as before in every scene, formatting
twice changes nothing, and a moved button shows as one changed line.

    format_test.py SOURCE_DIR RUNNER
"""
import difflib
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

source, runner = pathlib.Path(sys.argv[1]), sys.argv[2]
formatter = source / "tools" / "format-content"
failures = []


def run_formatter(content, *flags):
    return subprocess.run([sys.executable, str(formatter), *flags, str(content)],
                          capture_output=True, text=True, check=True).stdout


def tree(content, scene, out):
    subprocess.run([runner, "--content", str(content), "--scene", scene, "--frames", "1",
                    "--dump-tree", str(out)], capture_output=True, check=True)
    return out.read_text(encoding="utf-8")


def texts(folder):
    return {p.relative_to(folder): p.read_text(encoding="utf-8") for p in sorted(folder.rglob("*.json"))}


with tempfile.TemporaryDirectory() as scratch:
    scratch = pathlib.Path(scratch)
    # The game's content, with the schemas beside it as in the tree.
    copy = scratch / "tree"
    shutil.copytree(source / "content", copy / "content")
    shutil.copytree(source / "schema", copy / "schema")
    run_formatter(copy / "content")
    once = texts(copy / "content")
    run_formatter(copy / "content")
    if texts(copy / "content") != once:
        failures.append("formatting the formatted content changed it")
    if subprocess.run([sys.executable, str(formatter), "--check", str(copy / "content")]).returncode:
        failures.append("--check finds the formatted content not formatted")
    scenes = json.loads((source / "content" / "scenes.json").read_text(encoding="utf-8"))["scenes"]
    for scene in scenes:
        before = tree(source / "content", scene, scratch / "before.json")
        after = tree(copy / "content", scene, scratch / "after.json")
        if before != after:
            failures.append(f"{scene}: the formatted files load to another tree dump")

    # A scene written by hand, all on a few lines; then its button moved.
    fixture = scratch / "fixture"
    (fixture / "content" / "scenes").mkdir(parents=True)
    shutil.copytree(source / "schema", fixture / "schema")
    (fixture / "content" / "scenes.json").write_text('{"scenes": ["Shop"]}')
    shop = fixture / "content" / "scenes" / "Shop.json"
    scene = ('{"objects": [{"components": [{"class": "Camera", "orthographic": false}], "name": "Camera", '
             '"position": [0, 0, -10]}, {"name": "Canvas", "rect": {"size": [0, 0], "anchorMin": [0, 0], '
             '"anchorMax": [1, 1]}, "children": [{"name": "Buy", "rect": {"size": [300, 120], '
             '"anchor": [0.5, 0.5], "position": [0, POS]}, "components": [{"text": "Buy", "class": '
             '"TextLabel"}, {"class": "Button", "color": "#FFFFFF", "interactable": true}]}]}]}')
    shop.write_text(scene.replace("POS", "-200"))
    run_formatter(fixture / "content")
    first = shop.read_text(encoding="utf-8").splitlines()
    shop.write_text(scene.replace("POS", "-260"))
    run_formatter(fixture / "content")
    second = shop.read_text(encoding="utf-8").splitlines()
    changed = [l for l in difflib.unified_diff(first, second, lineterm="", n=0)
               if l[:1] in "+-" and not l.startswith(("+++", "---"))]
    if [l[0] + l[1:].strip() for l in changed] != [
            '-"rect": {"anchor": [0.5, 0.5], "position": [0, -200], "size": [300, 120]},',
            '+"rect": {"anchor": [0.5, 0.5], "position": [0, -260], "size": [300, 120]},']:
        failures.append("the moved button changes these lines, not one:\n" + "\n".join(changed))
    text = "\n".join(second)
    for left_out in ('"orthographic": false', '"interactable": true'):
        if left_out in text:
            failures.append(f"a field at its default is kept: {left_out}")

for f in failures:
    print("format_test:", f, file=sys.stderr)
sys.exit(1 if failures else 0)
