#!/usr/bin/env python3
"""Checks that every include of one of our folders follows the layering.

Each folder may include its own headers and those of the folders listed for it
below; Qt, the standard library and other outside headers are not ours and are
not checked. Headers are included as "<folder>/<Class>.h" from the source root,
so an include of our code in any other form is refused as well. Headers are
checked like sources: a wrong-way include in a header that only another
header uses is still found.

The core folders also include no header of Qt Widgets: a widget header
reached through the Qt include root ("QtWidgets/...") would compile there.

    CheckLayering.py <source root> [<Qt Widgets header folder>]
                                        check the tree; exit 1 on any breach
    CheckLayering.py --self-test        show that the check finds breaches
"""

import os
import re
import sys
import tempfile

EVERYTHING = "*"

# The one table of what each folder may use (besides itself and Qt).
MAY_USE = {
    "platform": [],
    "common": ["platform"],
    "model": ["common", "platform"],
    "comm": ["common", "platform"],
    "ui": ["common", "platform"],
    "wizard": ["ui", "common", "model", "comm", "platform"],
    "printing": ["platform"],
    "displaycontrols": ["platform"],
    "archive": ["common", "model", "comm", "ui", "wizard", "printing", "platform"],
    "download": ["common", "model", "comm", "ui", "wizard", "platform", "archive"],
    "liveview": ["common", "model", "comm", "ui", "download", "displaycontrols", "platform"],
    "shell": [EVERYTHING],
    "setuplauncher": [],
    "tools": ["platform"],
    # The benchmarks measure any folder, with the simulator and the tests' helpers.
    "bench": [EVERYTHING],
    # The fuzz targets build the code they exercise from any folder.
    "fuzz": [EVERYTHING],
    "tests/support": ["common", "platform"],
    # The simulator names the device registers with the client (comm/QdxRegister.h).
    "tests/sim": ["comm"],
    # The string-table tests read the tables as files, through the program's table reader.
    "tests/resources": ["platform", "tests/support"],
    # The printout tests print to PDF through the printing tests' printer list; the
    # group tests compare device images as the wizard tests do.
    "tests/archive": ["archive", "common", "model", "comm", "ui", "wizard", "printing", "platform",
                      "tests/support", "tests/sim", "tests/printing", "tests/wizard"],
    # The end-to-end test drives the whole program with the other tests' fixtures.
    "tests/e2e": [EVERYTHING],
}

# The GUI-free core: no Qt Widgets.
CORE = {"platform", "common", "model", "comm"}

# tests/<folder> may use the folder under test, what that folder may use, and these.
TEST_HELPERS = ["tests/support", "tests/sim"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layering folder of a path relative to the root: "x" or "tests/x"."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        return "tests/" + parts[1]
    return parts[0] if len(parts) > 1 else ""


def allowed_for(folder):
    """The folders `folder` may include from, or None when it is not in the table."""
    if folder in MAY_USE:
        uses = MAY_USE[folder]
    elif folder.startswith("tests/") and folder[len("tests/"):] in MAY_USE:
        tested = folder[len("tests/"):]
        uses = [tested] + MAY_USE[tested] + TEST_HELPERS
    else:
        return None
    if EVERYTHING in uses:
        return EVERYTHING
    return set(uses) | {folder}


def ours(folder):
    return allowed_for(folder) is not None


def check_file(root, relative, problems, widget_headers):
    folder = folder_of(relative)
    allowed = allowed_for(folder)
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            target = folder_of(name)
            closing = '"' if quote == '"' else ">"
            where = f"{relative}:{number}: #include {quote}{name}{closing}"
            if folder in CORE and (name.startswith("QtWidgets/") or name in widget_headers):
                problems.append(f"{where}: the core includes no Qt Widgets")
                continue
            if not ours(target):
                if quote == '"':
                    problems.append(f"{where}: not \"<folder>/<file>\" of a folder of the layering table")
                continue
            if allowed is None:
                problems.append(f"{where}: folder '{folder}' is not in the layering table")
            elif allowed != EVERYTHING and target not in allowed:
                problems.append(f"{where}: '{folder}' may not use '{target}'")


def source_files(root):
    for directory, subdirectories, files in os.walk(root):
        # Build trees and hidden folders hold no sources of ours.
        subdirectories[:] = sorted(
            d for d in subdirectories
            if not d.startswith(".") and not os.path.exists(os.path.join(directory, d, "CMakeCache.txt"))
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def check_tree(root, widget_headers=frozenset()):
    problems = []
    for relative in source_files(root):
        check_file(root, relative, problems, widget_headers)
    return problems


def self_test():
    """Small trees with one breach each, and one without: the check must tell them apart."""
    cases = {
        "a clean tree": ({"common/A.h": '#include "platform/B.h"\n#include <QString>\n'}, 0),
        "a wrong-way include in a header": ({"common/A.h": '#include "ui/C.h"\n'}, 1),
        "a core folder using another core folder": ({"comm/A.cpp": '#include "model/B.h"\n'}, 1),
        "a test using what its folder may not": ({"tests/model/T.cpp": '#include "comm/A.h"\n'}, 1),
        "a test of its folder with the helpers": (
            {"tests/comm/T.cpp": '#include "comm/A.h"\n#include "tests/sim/S.h"\n#include "common/X.h"\n'}, 0),
        "an angle-bracket include of ours": ({"platform/A.cpp": "#include <common/B.h>\n"}, 1),
        "a relative include": ({"model/A.cpp": '#include "../comm/B.h"\n'}, 1),
        "a folder outside the table": ({"extra/A.cpp": '#include "platform/B.h"\n'}, 1),
        "a widget header in the core": ({"comm/A.cpp": "#include <QWidget>\n#include <QObject>\n"}, 1),
        "a widget header through the Qt root": ({"model/A.h": "#include <QtWidgets/QDialog>\n"}, 1),
        "a widget header outside the core": ({"ui/A.cpp": "#include <QWidget>\n"}, 0),
    }
    failed = 0
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            for relative, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w", encoding="utf-8") as out:
                    out.write(text)
            found = check_tree(root, {"QWidget", "QDialog"})
        if len(found) != expected:
            failed += 1
            print(f"self-test '{name}': expected {expected} breach(es), found {found}")
    return failed == 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return 0 if self_test() else 1
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    widget_headers = set(os.listdir(argv[2])) if len(argv) == 3 else set()
    if len(argv) == 3 and "QWidget" not in widget_headers:
        print(f"{argv[2]} holds no Qt Widgets headers")
        return 2
    problems = check_tree(argv[1], widget_headers)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} include(s) break the layering" if problems else "Every include follows the layering.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
