#!/usr/bin/env python3
"""Checks that a binary exports no symbol of the folders it may not use.

The names looked for are the classes and modules of those folders (the base
names of their headers) and their program-wide objects (g_...). A binary's
defined symbols are read with nm and demangled; a whole-word match of any of
those names is a breach.

    CheckLibrarySymbols.py <binary> <source root> <folder>...
        exit 1 when the binary holds a symbol of one of the folders
    CheckLibrarySymbols.py --expect-found <binary> <source root> <folder>...
        exit 1 when it holds none (shows that the check can find them)
"""

import os
import re
import subprocess
import sys

GLOBAL = re.compile(r"\b(g_[A-Za-z0-9_]+)\b")


def names_of(root, folders):
    names = set()
    for folder in folders:
        directory = os.path.join(root, folder)
        for entry in sorted(os.listdir(directory)):
            if not entry.endswith(".h"):
                continue
            names.add(entry[:-2])
            with open(os.path.join(directory, entry), encoding="utf-8", errors="replace") as header:
                for line in header:
                    if line.lstrip().startswith("extern"):
                        names.update(GLOBAL.findall(line))
    return names


def symbols_of(binary):
    dynamic = [] if binary.endswith(".a") else ["-D"]
    output = subprocess.run(["nm", "-C", "--defined-only", *dynamic, binary],
                            check=True, capture_output=True, text=True).stdout
    return [line.split(" ", 2)[-1] for line in output.splitlines() if line.count(" ") >= 2]


def main(argv):
    expect_found = len(argv) > 1 and argv[1] == "--expect-found"
    args = argv[2:] if expect_found else argv[1:]
    if len(args) < 3:
        print(__doc__)
        return 2
    binary, root, folders = args[0], args[1], args[2:]
    names = names_of(root, folders)
    pattern = re.compile(r"\b(" + "|".join(sorted(map(re.escape, names))) + r")\b")
    found = [(symbol, pattern.search(symbol).group(1)) for symbol in symbols_of(binary) if pattern.search(symbol)]
    for symbol, name in found[:20]:
        print(f"{os.path.basename(binary)}: {symbol}  ({name})")
    print(f"{len(found)} symbol(s) of {', '.join(folders)} in {os.path.basename(binary)} "
          f"({len(names)} names looked for)")
    if expect_found:
        return 0 if found else 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
