#!/usr/bin/env python3
"""Layering check for the source tree: every `#include "..."` of a file must point at its own layer or a
layer beneath it, and the folders of the game must not include each other in a cycle.

Layers, lowest first: the engine (src/platform), the game (src/game), the content builders
(src/content), the application (app/). Inside the game each top folder is a room. Their order is the
list in src/game/README.md (lines "- `room/` ...", lowest first): every room must be listed there and
include only rooms listed above it. Without that README the check only insists that the rooms' include
graph has no cycle. Either way a cycle is reported as one. Includes are counted from .cpp and .h files.

Usage: check-layers.py [--root DIR] [--graph]
  --root   the tree to check (default: the repository this script lives in)
  --graph  also print which game folder includes which, and the pairs that include each other
Exit status 0 when the tree is layered, 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import sys

LAYERS = [("engine", "src/platform"), ("game", "src/game"), ("content", "src/content"), ("app", "app")]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inl")


def layer_of_file(rel):
    for rank, (name, folder) in enumerate(LAYERS):
        if rel == folder or rel.startswith(folder + "/"):
            return rank
    return None


def layer_of_include(target):
    # Includes are rooted at src/ for the three src layers and at the repository root for app/.
    head = target.split("/", 1)[0]
    for rank, (name, folder) in enumerate(LAYERS):
        if folder.split("/")[-1] == head:
            return rank
    return None


def game_room(path_in_game):
    parts = path_in_game.split("/")
    return parts[0] if len(parts) > 1 else None


def scan(root):
    """Yields (file relative to root, line number, include target)."""
    for _, folder in LAYERS:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield rel, number, m.group(1)


ROOM_LINE = re.compile(r"^- `([A-Za-z0-9_]+)/`")


def read_room_order(root):
    """The rooms of src/game/README.md in their order, or None without that file."""
    path = os.path.join(root, "src", "game", "README.md")
    if not os.path.isfile(path):
        return None
    order = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROOM_LINE.match(line)
            if m:
                order.append(m.group(1))
    return order


def find_cycle(graph):
    """Returns one cycle of the graph as a list of nodes (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--graph", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check-layers: {root} has no src/ folder", file=sys.stderr)
        return 2

    faults = []
    rooms = {}  # game folder -> {included game folder: first (file, line)}
    for rel, number, target in scan(root):
        own = layer_of_file(rel)
        wanted = layer_of_include(target)
        if wanted is None:
            continue  # relative include of a neighbour, or a generated header
        if wanted > own:
            faults.append(f"{rel}:{number}: includes \"{target}\": the {LAYERS[own][0]} layer may not include "
                          f"the {LAYERS[wanted][0]} layer above it")
        if own == 1 and wanted == 1:
            src_room = game_room(rel[len("src/game/"):])
            dst_room = game_room(target[len("game/"):])
            if src_room and dst_room:
                rooms.setdefault(src_room, {})
                if src_room != dst_room:
                    rooms[src_room].setdefault(dst_room, (rel, number))

    graph = {room: set(edges) for room, edges in rooms.items()}
    order = read_room_order(root)
    if order is not None:
        rank = {room: i for i, room in enumerate(order)}
        game_dir = os.path.join(root, "src", "game")
        present = sorted(d for d in os.listdir(game_dir) if os.path.isdir(os.path.join(game_dir, d)))
        for room in present:
            if room not in rank:
                faults.append(f"src/game/{room}/ is not listed in src/game/README.md (add it where it belongs)")
        for room in sorted(rooms):
            for dst, (rel, number) in sorted(rooms[room].items()):
                if room in rank and dst in rank and rank[dst] > rank[room]:
                    faults.append(f"{rel}:{number}: the game room {room}/ includes {dst}/, which "
                                  f"src/game/README.md lists below it (a higher room)")
    cycle = find_cycle(graph)
    if cycle:
        steps = []
        for a, b in zip(cycle, cycle[1:]):
            rel, number = rooms[a][b]
            steps.append(f"{a} -> {b} ({rel}:{number})")
        faults.append("the game's folders include each other in a cycle: " + ", ".join(steps))

    if args.graph:
        print("game folder includes:")
        for room in sorted(graph):
            print(f"  {room:12} -> {' '.join(sorted(graph[room])) or '-'}")
        mutual = sorted({tuple(sorted((a, b))) for a in graph for b in graph[a] if a in graph.get(b, ())})
        print(f"pairs that include each other: {len(mutual)}")
        for a, b in mutual:
            print(f"  {a} <-> {b}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
