#!/usr/bin/env python3
"""Rewrites bankgen/levels.py from measured loudness, so that every program plays at one loudness.

Usage: calibrate_levels.py REPORT.tsv
REPORT.tsv is the table the whole-bank test writes when QUORVELINE_BANK_REPORT names a file
(scripts/audition-bank.sh --measure makes one): each program's peak and integrated loudness, rendered
with its category's phrase. Each program's `volume` moves so that its loudness lands on TARGET_LUFS,
but never so far that its peak passes PEAK_CEILING_DBFS. The master volume acts after the voices (and
before only linear effects), so one pass nearly always lands; run it again after large changes. The
start-up program keeps its level. Regenerate the bank and rebuild the plug-in afterwards.
"""
import csv
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generate_factory_bank  # noqa: E402

# Near the start-up program's own loudness, so that it sits inside the bank's window too.
TARGET_LUFS = -18.0
PEAK_CEILING_DBFS = -1.5
LEVELS_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bankgen", "levels.py")


def master_gain(volume):
    return (400.0 ** volume - 1.0) / 19.0


def volume_for(gain):
    return math.log(19.0 * gain + 1.0) / math.log(400.0)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        measured = {row["name"]: row for row in csv.DictReader(f, delimiter="\t")}
    programs = generate_factory_bank.build()
    lines = ['"""Output level (the `volume` value) of each program, set so that the bank plays at one loudness.',
             "",
             "Written by calibrate_levels.py from measured renders; edit by re-measuring, not by hand.",
             '"""', "LEVELS = {"]
    for p in programs[1:]:
        volume = p.values["volume"]
        row = measured.get(p.name)
        if row is not None:
            change_db = min(TARGET_LUFS - float(row["loudness_lufs"]), PEAK_CEILING_DBFS - float(row["peak_dbfs"]))
            volume = min(1.0, max(0.0, volume_for(master_gain(volume) * 10.0 ** (change_db / 20.0))))
        lines.append(f'    "{p.name}": {volume:.4f},')
    lines.append("}")
    with open(LEVELS_PATH, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {LEVELS_PATH}: {len(programs) - 1} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
