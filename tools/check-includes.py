#!/usr/bin/env python3
"""Fails when an include of ours runs up a floor or across to a folder beside it.

The program's folders are floors, written once in cmake/floors.txt (which CMake builds them by):
each line names a folder and the folders it stands on. A folder includes only from itself and
from the folders below it, directly or through another; never from one above it or beside it.

Only "..." includes of a file under one of these folders are looked at; tests/, bench/ and
tools/ may include anything. Usage: check-includes.py [source root] (default: this checkout).
The floors are read from the checkout the script belongs to.
"""
import pathlib
import re
import sys

FLOORS = pathlib.Path(__file__).resolve().parent.parent / "cmake" / "floors.txt"


def read_floors(path=FLOORS):
    """Each folder with the folders it may include: itself and everything below it."""
    may_include = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, below = line.partition(":")
        allowed = {folder.strip()}
        for name in below.split():
            allowed |= may_include[name]
        may_include[folder.strip()] = allowed
    return may_include


MAY_INCLUDE = read_floors()
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def violations(root):
    for folder, allowed in sorted(MAY_INCLUDE.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1).split("/")[0]
                if target in MAY_INCLUDE and target not in allowed:
                    shown = path.relative_to(root)
                    yield (f"{shown}:{number}: includes {match.group(1)}; {folder}/ may include only "
                           + ", ".join(f"{name}/" for name in sorted(allowed)))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for message in found:
        print(message)
    if found:
        print(f"check-includes: {len(found)} include(s) against the floors")
        return 1
    print("check-includes: every include keeps to the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
