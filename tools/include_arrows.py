#!/usr/bin/env python3
"""Lists the include arrows that run upward between the game's rooms.

    python3 tools/include_arrows.py [SOURCE_ROOT]

A room is a folder directly under src/. The rooms of the game stand in this order,
lowest first; a file may include headers of its own room and of rooms below it.
Every (file, room it includes) pair that points at a higher room is printed, then
their number, then the number of distinct (room, higher room) pairs. The front
end (render, app, platform/desktop, platform/fake) stands above them all and is
not counted.
"""
import os
import re
import sys

ORDER = ["platform", "engine", "facts", "level", "audio", "reminders", "progress",
         "board", "boosters", "ads", "links", "ui"]
RANK = {room: i for i, room in enumerate(ORDER)}
INCLUDE = re.compile(r'\s*#\s*include\s+"([a-z_]+)/')


def main():
    src = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "src")
    arrows = []
    for folder, _, files in os.walk(src):
        rel_folder = os.path.relpath(folder, src)
        # platform's own implementations belong to the front end.
        if rel_folder.split(os.sep)[0] == "platform" and rel_folder != "platform":
            continue
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            room = os.path.relpath(path, src).split(os.sep)[0]
            if room not in RANK:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                targets = {m.group(1) for m in map(INCLUDE.match, f) if m}
            for target in sorted(targets):
                if target in RANK and RANK[target] > RANK[room]:
                    arrows.append((os.path.relpath(path, src), target))
    for path, target in sorted(arrows):
        print(f"{path} -> {target}")
    pairs = {(path.split(os.sep)[0], target) for path, target in arrows}
    print(f"{len(arrows)} upward include arrows ({len(pairs)} room pairs)")


if __name__ == "__main__":
    main()
