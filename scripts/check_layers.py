#!/usr/bin/env python3
"""Lists the include arrows between the layers of src/ and fails on one that runs upward.

The layers, lowest first: a file may include its own layer and those below it only.
Within features/admin/, an area (features/admin/<area>/) includes no other area's files; the
kit and the console's assembly, the files directly in features/admin/, may be included by all.
Nothing under features/admin/ includes a member area's files (features/<area>/): what admin
screens share with member screens lives in widgets/ or in the shared kit, features/kit/.
No folder of src/ holds more than MAX_FILES files: a fuller one is split by what it holds.
"""
import pathlib
import re
import sys
from collections import Counter

LAYERS = ["core", "models", "data", "theme", "widgets", "features", "app"]
# Not layers of the library: built on top of it.
OUTSIDE = {"credentials", "main.cpp", "pch.h"}
MAX_FILES = 45
# The folders of features/ that admin screens may include besides their own.
ADMIN_SHARES = {"admin", "kit"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path: str):
    top = path.split("/", 1)[0]
    return top if top in LAYERS else None


def admin_area_of(path: str):
    parts = path.split("/")
    if len(parts) > 3 and parts[0] == "features" and parts[1] == "admin":
        return parts[2]
    return None


def member_area_of(path: str):
    parts = path.split("/")
    if len(parts) > 2 and parts[0] == "features" and parts[1] not in ADMIN_SHARES:
        return parts[1]
    return None


def main() -> int:
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    arrows = Counter()
    upward = []
    across = []
    borrowed = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in {".h", ".cpp"} or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        source = layer_of(rel)
        if source is None:
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            area, target_area = admin_area_of(rel), admin_area_of(target)
            if area and target_area and area != target_area:
                across.append(f"{rel} -> {target}")
            if rel.startswith("features/admin/") and member_area_of(target):
                borrowed.append(f"{rel} -> {target}")
            to = layer_of(target)
            if to is None:
                continue
            arrows[(source, to)] += 1
            if LAYERS.index(to) > LAYERS.index(source):
                upward.append(f"{rel} -> {target}")
    print("include arrows between layers (lowest first: " + " < ".join(LAYERS) + "):")
    for (source, to), count in sorted(arrows.items(), key=lambda a: (LAYERS.index(a[0][0]), LAYERS.index(a[0][1]))):
        if source != to:
            print(f"  {source:9} -> {to:9} {count:5}")
    failed = False
    crowded = []
    for folder in sorted([src, *(p for p in src.rglob("*") if p.is_dir())]):
        count = sum(1 for p in folder.iterdir() if p.is_file())
        if count > MAX_FILES:
            crowded.append(f"{folder.relative_to(src).as_posix() or '.'}: {count} files")
    if upward:
        print(f"\n{len(upward)} include(s) run upward:")
        print("\n".join("  " + line for line in upward))
        failed = True
    else:
        print("no include runs upward")
    if across:
        print(f"\n{len(across)} include(s) from one admin area into another:")
        print("\n".join("  " + line for line in across))
        failed = True
    else:
        print("no admin area includes another's files")
    if borrowed:
        print(f"\n{len(borrowed)} include(s) from features/admin/ into a member area:")
        print("\n".join("  " + line for line in borrowed))
        failed = True
    else:
        print("nothing under features/admin/ includes a member area")
    if crowded:
        print(f"\n{len(crowded)} folder(s) of src/ hold more than {MAX_FILES} files:")
        print("\n".join("  " + line for line in crowded))
        failed = True
    else:
        print(f"no folder of src/ holds more than {MAX_FILES} files")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
