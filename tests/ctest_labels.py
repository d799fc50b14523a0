#!/usr/bin/env python3
"""Reads back what CTest sees: every test a test program registers carries
every label the program was given, so that `ctest -L label` selects it, and
every test has a time-out, its last guard against a hang.

    ctest_labels.py CTEST BUILD_DIR PROGRAMS

PROGRAMS lists one program a line: test_NAME:label,label..."""
import json
import os
import subprocess
import sys


def main(ctest, build, programs_file):
    listing = subprocess.run([ctest, "-N", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    want = {}
    with open(programs_file, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                program, labels = line.split(":", 1)
                want[program] = labels.split(",")
    seen = {program: 0 for program in want}
    faults = []
    for test in json.loads(listing)["tests"]:
        command = test.get("command")
        if not command:
            continue
        if not any(prop["name"] == "TIMEOUT" for prop in test.get("properties", [])):
            faults.append(f"{test['name']} has no time-out")
        # The program may come after the command it is started through.
        program = next((os.path.basename(part) for part in command if os.path.basename(part) in want), None)
        if program is None:
            continue
        seen[program] += 1
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        missing = [label for label in want[program] if label not in labels]
        if missing:
            faults.append(f"{test['name']} ({program}) lacks {', '.join(missing)}; it has {', '.join(labels) or 'none'}")
    faults += [f"{program} registered no test CTest sees" for program, n in seen.items() if n == 0]
    if faults:
        print("Tests without the labels their programs were given, or without a time-out:")
        print("\n".join("  " + fault for fault in faults))
        return 1
    print(f"every test of the {len(want)} programs carries its program's labels")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
