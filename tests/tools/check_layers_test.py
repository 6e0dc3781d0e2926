#!/usr/bin/env python3
"""The layering check against a small layered tree: the tree as it is passes, and each planted fault (an
upward include from every layer, a cycle between two game folders, a longer cycle, a room the game's
README does not list, an include of a room it lists higher) fails with a line that names the file and
what is wrong."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
FIXTURE = os.path.join(HERE, "fixtures", "layers")

# (name, [(file to append to, include line; None: remove the file)], expected text in the output; None =
# must pass)
CASES = [
    ("layered_tree_passes", [], None),
    ("engine_includes_game", [("src/platform/core/Log.h", "game/save/Record.h")],
     'src/platform/core/Log.h:3: includes "game/save/Record.h": the engine layer may not include the game'),
    ("game_includes_content", [("src/game/save/Record.h", "content/Builder.h")],
     "the game layer may not include the content layer"),
    ("game_includes_app", [("src/game/flow/Switch.cpp", "app/App.h")],
     "the game layer may not include the app layer"),
    ("content_includes_app", [("src/content/Builder.cpp", "app/App.h")],
     "the content layer may not include the app layer"),
    ("two_folders_include_each_other", [("src/game/save/Record.h", "game/flow/Switch.h")],
     "cycle: flow -> save (src/game/flow/Switch.cpp:2), save -> flow (src/game/save/Record.h:3)"),
    ("three_folder_cycle", [("src/game/save/Record.h", "game/input/Keys.h"),
                            ("src/game/input/Keys.h", "game/flow/Switch.h")],
     "cycle: flow -> save"),
    ("cycle_without_a_readme", [("src/game/README.md", None), ("src/game/save/Record.h", "game/flow/Switch.h")],
     "cycle: flow -> save"),
    # The rooms' order is src/game/README.md's: a room it does not list, and an include of a room it lists
    # further down (no cycle needed), both fail.
    ("room_missing_from_the_readme", [("src/game/camera/Camera.h", "platform/core/Log.h")],
     "src/game/camera/ is not listed in src/game/README.md"),
    ("include_of_a_higher_room", [("src/game/input/Keys.h", "platform/core/Log.h"),
                                  ("src/game/save/Record.h", "game/input/Keys.h")],
     'src/game/save/Record.h:3: the game room save/ includes input/, which src/game/README.md lists below it'),
]


def run_case(name, plants, expected):
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "tree")
        shutil.copytree(FIXTURE, root)
        for rel, target in plants:
            path = os.path.join(root, rel)
            if target is None:  # a planted absence
                os.remove(path)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "a", encoding="utf-8") as f:
                f.write(f'#include "{target}"\n')
        proc = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        out = proc.stdout + proc.stderr
        if expected is None:
            if proc.returncode != 0:
                return f"{name}: expected the tree to pass, got exit {proc.returncode}:\n{out}"
        elif proc.returncode != 1 or expected not in out:
            return f"{name}: expected exit 1 with '{expected}', got exit {proc.returncode}:\n{out}"
    return None


def main():
    failures = [f for f in (run_case(*case) for case in CASES) if f]
    for f in failures:
        print(f)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
