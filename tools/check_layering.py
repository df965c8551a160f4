#!/usr/bin/env python3
"""Checks that every source folder includes only the folders below it.

Usage: check_layering.py [SOURCE_ROOT]   (default: the repository's src/)
Prints each offending include and exits 1 when there is one.
"""
import pathlib
import re
import sys

CORE = ["texts", "io", "lzh", "cipher", "crypto", "archive", "jpeg", "keys", "message"]

# Which folders each folder may include (besides itself). Keys are (program, folder).
ALLOWED = {
    ("core", "texts"): set(),
    ("core", "io"): {"texts"},
    ("core", "lzh"): {"texts", "io"},
    ("core", "cipher"): {"texts", "io"},
    ("core", "crypto"): {"texts", "io"},
    ("core", "archive"): {"texts", "io", "lzh", "cipher"},
    ("core", "jpeg"): {"texts", "io"},
    ("core", "keys"): {"texts", "io", "lzh", "cipher", "crypto", "archive"},
    ("core", "message"): set(CORE),
    ("gui", "preview"): set(CORE),
    ("gui", "widgets"): set(CORE),
    ("gui", "platform"): set(CORE),
    ("gui", "windows"): set(CORE) | {"preview", "widgets", "platform"},
    ("gui", "."): set(CORE) | {"preview", "widgets", "platform", "windows"},
    ("cli", "."): set(CORE),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def check(root: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(root).parts
        program = parts[0]
        folder = parts[1] if len(parts) > 2 else "."
        allowed = ALLOWED.get((program, folder))
        if allowed is None:
            faults.append(f"{path}: folder {program}/{folder} has no layering rule")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{path}:{number}: {name}"
            if bracket == "<":
                if program == "core" and name.startswith("Q"):
                    faults.append(f"{where}: the core does not use Qt")
                continue
            if ".." in name:
                faults.append(f"{where}: include through the include root, not '..'")
                continue
            head = name.split("/")[0] if "/" in name else "."
            if head == folder or (program != "core" and head == "." and folder == "."):
                continue
            if head == "." and program == "cli":
                continue
            if head not in allowed:
                faults.append(f"{where}: {program}/{folder} may not include {head}/")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
