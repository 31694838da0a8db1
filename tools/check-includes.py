#!/usr/bin/env python3
"""Fails when an include of ours runs up a floor or across front ends.

The program's folders are floors, each including only from itself and the floors below it:

    platform/                       operating-system services
    base/                           flags, checkpoint, errors, the message-box seam
    screen/  input/                 side by side on base/, neither includes the other
    present/                        frame hand-off and window placement, on screen/
    runtime/                        start-up, threads, program end, the front-end seam
    game/    window/  term/  web/   the script and the front ends, side by side on runtime/

Only "..." includes of a file under one of these folders are looked at; tests/, bench/ and
tools/ may include anything. Usage: check-includes.py [source root] (default: this checkout).
"""
import pathlib
import re
import sys

CORE = {"platform", "base", "screen", "input", "present", "runtime"}
MAY_INCLUDE = {
    "platform": {"platform"},
    "base": {"base", "platform"},
    "screen": {"screen", "base", "platform"},
    "input": {"input", "base", "platform"},
    "present": {"present", "screen", "base", "platform"},
    "runtime": CORE,
    "game": CORE | {"game"},
    "window": CORE | {"window"},
    "term": CORE | {"term"},
    "web": CORE | {"web"},
}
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
