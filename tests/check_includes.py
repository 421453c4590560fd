#!/usr/bin/env python3
"""Fails when a file includes across the architecture's arrows.

The build already refuses most such includes (each room sees only its allowed rooms); this also
catches what a build cannot: the engine and the envelope naming JUCE at all, even in a header
nobody compiles yet.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ALLOWED = {
    "envelope": {"envelope"},
    "engine": {"engine", "envelope"},
    "processor": {"processor", "engine", "envelope", "resources"},
    "editor": {"editor", "processor", "engine", "envelope", "resources"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)

failures = []
for room, allowed in ALLOWED.items():
    for path in sorted((ROOT / room).glob("*.[ch]*")):
        for target in INCLUDE.findall(path.read_text()):
            first = target.split("/")[0]
            if first.startswith("juce") and room in ("engine", "envelope"):
                failures.append(f"{path.relative_to(ROOT)}: includes JUCE ({target})")
            elif "/" in target and not first.startswith("juce") and first not in allowed:
                failures.append(f"{path.relative_to(ROOT)}: includes {target}, outside {sorted(allowed)}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
