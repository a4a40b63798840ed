#!/usr/bin/env python3
# Writes the creatures' and the story weapons' templates and animation controllers:
# the damage number, the health bars, the infected worker, the armed worker, the doll
# spider, the mannequin, the insect, the patrolling figure, the chasers, the knife and the
# pistol. Meshes come from tools/meshes/make_creature_meshes.py.
#
#   python3 tools/scenes/creature_assets.py [ASSETS_DIR]
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import obj, rect, text  # noqa

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                         "assets")


def save(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- interface pieces

def damage_popup():
    """The floating number: a screen canvas pinned over where the creature was hit; it
    rises for a second and goes. The first child carries the text."""
    return obj("DamagePopUp", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                "sortingOrder": 4},
                               {"type": "WorldPin", "offset": [0, 1.9, 0], "rise": 0.7, "lifetime": 0.9}], [
        obj("Amount", [rect((0, 0), None, (120, 40), (0, 0)),
                       text("0", 30, [1, 0.82, 0.3, 1], raycastTarget=False)]),
    ])


def main():
    save("templates/DamagePopUp.json", damage_popup())


if __name__ == "__main__":
    main()
    print("wrote creature assets")
