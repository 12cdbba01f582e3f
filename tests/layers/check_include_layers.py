#!/usr/bin/env python3
"""Fails when a source file includes a project header from a room it may not depend on.

The rooms and what each may include, lowest first; a file belongs to the deepest room whose
folder holds it. Includes are written from the project root, so each one names its room.
"""
import pathlib
import re
import sys

BASE = "platform/base"
DRAWING = "platform/graphics"
TEXT = "platform/graphics/text"
FORMATS = "platform/graphics/formats"
BACKEND = "platform/backend"
HEADLESS = "platform/backend/headless"
QT = "platform/backend/qt"
QT_MODULE = "platform/backend/qt/module"
UI = "platform/ui"
STREAMING = "platform/streaming"
PROGRAM = "platform/program"
CONTROLS = "controls"
APP = "app"

PLATFORM_BELOW_PROGRAM = {BASE, DRAWING, TEXT, FORMATS, BACKEND, UI, STREAMING}
MAY_INCLUDE = {
    BASE: {BASE},
    DRAWING: {BASE, DRAWING},
    TEXT: {BASE, DRAWING, TEXT},
    FORMATS: {BASE, DRAWING, FORMATS},
    BACKEND: {BASE, DRAWING, BACKEND},
    HEADLESS: {BASE, DRAWING, BACKEND, HEADLESS},
    QT: {BASE, DRAWING, BACKEND, QT, QT_MODULE},
    QT_MODULE: {BASE, DRAWING, BACKEND, QT, QT_MODULE},
    UI: {BASE, DRAWING, TEXT, FORMATS, BACKEND, UI},
    STREAMING: {BASE, DRAWING, TEXT, FORMATS, BACKEND, UI, STREAMING},
    PROGRAM: PLATFORM_BELOW_PROGRAM | {HEADLESS, QT_MODULE, PROGRAM},
    CONTROLS: PLATFORM_BELOW_PROGRAM | {CONTROLS},
    APP: PLATFORM_BELOW_PROGRAM | {PROGRAM, CONTROLS, APP},
}
ROOMS = sorted(MAY_INCLUDE, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def room_of(path):
    for room in ROOMS:
        if path == room or path.startswith(room + "/"):
            return room
    return None


def header_room(header):
    folder = header.rsplit("/", 1)[0] if "/" in header else ""
    return room_of(folder) if folder else None


def main(root):
    root = pathlib.Path(root)
    faults = []
    checked = 0
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp", ".in"} or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.startswith(("build/", ".git/")):
            continue
        room = room_of(relative.rsplit("/", 1)[0])
        if room is None:
            continue
        checked += 1
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = header_room(match.group(1))
            if target is not None and target not in MAY_INCLUDE[room]:
                faults.append(f"{relative}:{number}: {room} includes {match.group(1)} ({target})")
    for fault in faults:
        print(fault)
    print(f"{checked} files checked, {len(faults)} includes against the layer order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
