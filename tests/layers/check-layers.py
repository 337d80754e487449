#!/usr/bin/env python3
"""Fails on an include of src/ that goes from a lower folder to a higher one.

The layer list (tests/layers/layers.txt) names every folder of src/, lowest first. A file may include
from its own folder and from the folders listed before it. An include of a folder listed after it
fails, naming the file, the line and the include, and the circle of folders it closes if it closes
one; a line "allow FROM -> TO" lets such includes through. As every other arrow points to an earlier
line, folders can form a circle only through an allowed arrow. A folder of src/ that the list misses,
a listed folder with no source and an "allow" line that no include needs fail too, so that the list
stays the layout as it is.

    tests/layers/check-layers.py SRC_DIR LAYERS_FILE
"""
import collections
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ALLOW = re.compile(r"^allow\s+(\S+)\s*->\s*(\S+)$")


def read_layers(path):
    """The folders in order with their line numbers, the allowed upward arrows, and errors."""
    order, allowed, errors = {}, {}, []
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{path}:{number}"
        allow = ALLOW.match(line)
        if allow:
            allowed[(allow.group(1), allow.group(2))] = where
        elif " " in line:
            errors.append(f"{where}: '{line}' is neither one folder nor 'allow FROM -> TO'")
        elif line in order:
            errors.append(f"{where}: {line} is listed already, on line {order[line][1]}")
        else:
            order[line] = (len(order), number)
    return order, allowed, errors


def folder_of(path, src):
    return path.parent.relative_to(src).as_posix()


def read_includes(src, sources, errors):
    """Each include as (file as the messages name it, line number, text, from folder, to folder)."""
    includes = []
    for path in sources:
        shown = path.relative_to(src.parent).as_posix()
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            target = next((t.resolve() for t in (src / name, path.parent / name) if t.is_file()), None)
            if target is None:
                errors.append(f"{shown}:{number}: {line.strip()}: no such file under src/ or beside it")
                continue
            if not target.is_relative_to(src):
                errors.append(f"{shown}:{number}: {line.strip()}: reaches out of src/")
                continue
            includes.append((shown, number, line.strip(), folder_of(path, src), folder_of(target, src)))
    return includes


def circle(arrows, start, goal):
    """A shortest path of folders from start to goal along the arrows, or None."""
    came_from = {start: None}
    queue = collections.deque([start])
    while queue:
        here = queue.popleft()
        if here == goal:
            path = []
            while here is not None:
                path.append(here)
                here = came_from[here]
            return path[::-1]
        for there in sorted(arrows[here]):
            if there not in came_from:
                came_from[there] = here
                queue.append(there)
    return None


def check(src, layers_path):
    src = src.resolve()
    order, allowed, errors = read_layers(layers_path)
    sources = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
    includes = read_includes(src, sources, errors)
    folders = {}
    for path in sources:
        folders.setdefault(folder_of(path, src), path.relative_to(src.parent).as_posix())
    for folder, example in sorted(folders.items()):
        if folder not in order:
            errors.append(f"{example}: its folder {folder} is not in {layers_path}")
    for folder, (_, number) in order.items():
        if folder not in folders:
            errors.append(f"{layers_path}:{number}: {folder} holds no source file")

    arrows = collections.defaultdict(set)
    for _, _, _, low, high in includes:
        if low != high:
            arrows[low].add(high)
    used = set()
    for path, number, text, low, high in includes:
        if low == high or low not in order or high not in order or order[high][0] < order[low][0]:
            continue
        if (low, high) in allowed:
            used.add((low, high))
            continue
        message = (f"{path}:{number}: {text}: {low} (line {order[low][1]} of {layers_path.name}) "
                   f"may not include {high} (line {order[high][1]}), a higher layer")
        back = circle(arrows, high, low)
        if back:
            message += "; it closes the circle " + " -> ".join([low] + back)
        errors.append(message)
    for arrow, where in allowed.items():
        low, high = arrow
        if low in order and high in order and order[high][0] < order[low][0]:
            errors.append(f"{where}: allow {low} -> {high}: that arrow goes down, which needs no line")
        elif arrow not in used:
            errors.append(f"{where}: allow {low} -> {high}: no include goes so any more; remove the line")
    return errors, len(includes), len(folders)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    errors, includes, folders = check(pathlib.Path(argv[1]), pathlib.Path(argv[2]))
    for error in errors:
        print(error)
    if errors:
        print(f"FAILED: {len(errors)} faults in the layers of {argv[1]}")
        return 1
    print(f"OK: {includes} includes in {folders} folders keep the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
