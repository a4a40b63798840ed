#!/usr/bin/env python3
# Writes the simulation range, the "Training" scene.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa
from shell_scenes import SCENES, box, env, lamp  # noqa


# ---------------------------------------------------------------- Training (build index 1)

def training():
    # The simulation range: a lit firing lane with targets at 5, 10 and 20 m. The kit's
    # weapons and pick-ups move in here as they are built; until then it is a walk-through.
    lane = [box("Floor", (0, -0.05, 12), (8, 0.1, 28), (0.09, 0.1, 0.1, 1)),
            box("Left wall", (-4, 1.5, 12), (0.1, 3, 28), (0.07, 0.08, 0.08, 1)),
            box("Right wall", (4, 1.5, 12), (0.1, 3, 28), (0.07, 0.08, 0.08, 1)),
            box("Back wall", (0, 1.5, 26), (8, 3, 0.1), (0.06, 0.06, 0.07, 1))]
    for i, z in enumerate((5, 10, 20)):
        lane.append(box("Target %d" % (i + 1), (0, 1.2, z), (0.8, 1.6, 0.08), (0.5, 0.12, 0.1, 1),
                        (0.6, 0.1, 0.05, 1)))
        lane.append(lamp("Lane lamp %d" % (i + 1), (0, 2.8, z - 1.5), (0.8, 0.85, 0.9), 2.2, 6))
    return {"objects": [
        camera(post={"type": "PostEffects", "exposureKeyValue": 1, "vignetteIntensity": 0.45, "saturation": 0.8,
                     "contrast": 1.1}, position=(0, 1.6, 0), rotation=(4, 0, 0)),
        env(ambient=(0.05, 0.055, 0.06, 1), fog=(0.01, 0.012, 0.015, 1), density=0.05),
        obj("Range", None, lane),
        obj("Range UI", [canvas(0), {"type": "LoadExamples"}], [
            label("Title", "SIMULATION RANGE", (0, 1), (600, 40), (330, -40), 26, TEXT, "MiddleLeft"),
            label("Note", "Targets at 5, 10 and 20 m.", (0, 1), (600, 30), (330, -76), 16, DIM, "MiddleLeft"),
            button("Back", "Back to the menu", [call("rangeUi", "LoadExamples", "LoadExample", "MainMenu")],
                   (0, 0), (240, 44), (150, 50), 18),
        ], id="rangeUi"),
    ]}


if __name__ == "__main__":
    write(os.path.join(SCENES, "Training.scene.json"), training())
    print("wrote Training")
