#!/usr/bin/env python3
"""The layering check on a small tree: it reports exactly the includes its tables forbid."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, "..", "..", "scripts", "check-layering")
run = subprocess.run([sys.executable, script, "--root", os.path.join(here, "fixture")],
                     capture_output=True, text=True)
# Each finding starts with where it is: "path:line: ..." or "folder/: ..."; the last line sums up.
found = sorted(line.split(": ", 1)[0] for line in run.stdout.splitlines()[:-1])
expected = sorted([
    "src/low/inner/i.h:1",  # an inside including a higher layer
    "src/other/o.cpp:1",  # the inside of low from outside low
    "src/peer/p.h:2",  # a peer of the same layer without an exception
    "src/stray/",  # a folder the table does not name
])
if run.returncode != 1 or found != expected:
    print(run.stdout, run.stderr)
    print("expected:", expected, "\nfound:   ", found)
    sys.exit(1)
print("check-layering test: ok")
