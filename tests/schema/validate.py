#!/usr/bin/python3
"""The content files against the schemas they name, with a standard validator (Debian's
python3-jsonschema): every file of content/ names its schema in "$schema" and validates, and
each of a table of mistaken files does not.

    tests/schema/validate.py SOURCE_DIR
"""
import json
import pathlib
import sys

import jsonschema

source = pathlib.Path(sys.argv[1])
content = source / "content"
schemas = {}


def schema_at(path):
    if path not in schemas:
        schema = json.loads(path.read_text(encoding="utf-8"))
        jsonschema.Draft7Validator.check_schema(schema)
        schemas[path] = jsonschema.Draft7Validator(schema)
    return schemas[path]


def errors(doc, named_from):
    """The validator's complaints about `doc`, whose "$schema" is relative to `named_from`."""
    if "$schema" not in doc:
        return ['no "$schema" member: run tools/format-content']
    validator = schema_at((named_from / doc["$schema"]).resolve())
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in validator.iter_errors(doc)]


failed = False
files = sorted(p for p in content.rglob("*.json"))
for path in files:
    doc = json.loads(path.read_text(encoding="utf-8-sig"))
    for e in errors(doc, path.parent):
        print(f"{path.relative_to(source)}: {e}")
        failed = True

# Each of these is a mistake that the schema catches as a designer types.
scene = "../../schema/objects.schema.json"
MISTAKES = {
    "a misspelt class": {"objects": [{"name": "A", "components": [{"class": "TextLabl"}]}]},
    "a misspelt field": {"objects": [{"name": "A", "components": [{"class": "TextLabel", "txt": "hi"}]}]},
    "a misspelt object key": {"objects": [{"name": "A", "positon": [0, 1, 0]}]},
    "a whole number given a fraction": {
        "objects": [{"name": "A", "components": [{"class": "AutoCoinIncrement", "coinsToAdd": 2.5}]}]},
    "a vector of two numbers for three": {"objects": [{"name": "A", "position": [0, 1]}]},
    "a reference written as a bare id": {
        "objects": [{"name": "A", "components": [{"class": "OpButton", "OpUI": "panel"}]}]},
    "a colour that is not one": {
        "objects": [{"name": "A", "components": [{"class": "Panel", "color": "#12345"}]}]},
    "a misspelt operation in a listener": {"objects": [{"name": "A", "components": [{"class": "Button", "onClick": [
        {"target": "a", "script": "CoinsManager", "op": "AddCoin", "arg": 5}]}]}]},
    "a file with neither objects nor object": {"things": []},
}
for name, doc in MISTAKES.items():
    doc = {"$schema": scene, **doc}
    if not errors(doc, content / "scenes"):
        print(f"the schema takes {name}: {json.dumps(doc)}")
        failed = True
for name, (schema, doc) in {
    "a sky's exposure out of range": ("../../schema/sky.schema.json", {"color": "#000000", "exposure": 9}),
    "an empty scene list": ("../../schema/scenes.schema.json", {"scenes": []}),
}.items():
    if not errors({"$schema": schema, **doc}, content / "skies"):
        print(f"the schema takes {name}")
        failed = True

sys.exit(1 if failed else 0)
