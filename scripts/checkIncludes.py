#!/usr/bin/env python3
"""Checks the include floors of the engine folders (docs/architecture.md).

Every #include "folder/..." under engine/ must name a folder on the same floor as the
including file's folder or a lower one. The console's declaration headers may be
included from every floor, and may themselves include only the platform floor and
each other. The online client library (online/client/) includes no engine header at all:
it links alone. Exits 1 and lists every violation; 0 when the tree keeps the floors.

Usage: checkIncludes.py [ENGINE_DIR]   (default: engine/ beside this script's folder)
"""
import os
import re
import sys

# Lowest first; folders on one line share a floor.
FLOORS = [
    ["platform"],
    ["platformPOSIX"],
    ["core", "math"],
    ["console"],
    ["sim"],
    ["platformSDL"],
    ["vgx", "audio"],
    ["gui"],
    ["M2d"],
    ["game", "online"],
    ["pool"],
]
FLOOR_OF = {folder: level for level, names in enumerate(FLOORS) for folder in names}

# Every folder may include these to print and to register its functions and classes.
SHARED_HEADERS = {"console/console.h", "console/consoleObject.h", "console/consoleTypes.h", "console/consoleArguments.h",
                  "console/knownNumber.h"}

# A library inside the engine tree that links without the engine: it may include only
# its own headers.
STANDALONE = "online/client/"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".y")


def top_folder(path):
    """The engine folder a path inside engine/ belongs to (gui/core -> gui)."""
    return path.replace("\\", "/").split("/", 1)[0]


def check(engine_dir):
    """Returns the list of violations as printable lines."""
    problems = []
    for root, _dirs, files in os.walk(engine_dir):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, engine_dir).replace(os.sep, "/")
            folder = top_folder(rel)
            if "/" not in rel:
                continue  # files beside the folders (build files) are no folder's
            if folder not in FLOOR_OF:
                problems.append(f"{rel}: folder '{folder}' has no floor; add it to the floors list")
                continue
            shared = rel in SHARED_HEADERS
            standalone = rel.startswith(STANDALONE)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    target_folder = top_folder(target)
                    if "/" not in target or target_folder not in FLOOR_OF:
                        continue  # same-folder or outside includes
                    where = f"{rel}:{number}: includes {target}"
                    if standalone:
                        if not target.startswith(STANDALONE):
                            problems.append(f"{where}: the online client library includes no engine header")
                    elif shared:
                        if target_folder != "platform" and target not in SHARED_HEADERS:
                            problems.append(f"{where}: a shared console header may include only platform headers")
                    elif target not in SHARED_HEADERS and FLOOR_OF[target_folder] > FLOOR_OF[folder]:
                        problems.append(f"{where}: '{target_folder}' is above '{folder}'")
    return problems


def main(argv):
    engine_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")
    if not os.path.isdir(engine_dir):
        print(f"checkIncludes: no folder {engine_dir}", file=sys.stderr)
        return 2
    problems = check(engine_dir)
    for problem in problems:
        print(problem)
    if problems:
        print(f"checkIncludes: {len(problems)} include(s) break the floors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
