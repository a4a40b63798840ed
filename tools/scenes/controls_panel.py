#!/usr/bin/env python3
# Writes the rebinding part of the Controls panels (assets/templates/ControlsPanel.json):
# every action the player uses with its keyboard/mouse and gamepad binding, a message line,
# "Reset controls" and the touch layout (button size and opacity). The template fills the
# rectangle it is given; the main menu's and the pause menu's Controls panels place it
# between their title and their Back button.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
TEMPLATES = os.path.join(ROOT, "templates")
ACTIONS = os.path.join(ROOT, "input", "PlayerActions.inputactions.json")

# (what the player reads, action, composite part, fixed keyboard text, fixed gamepad text)
ROWS = [
    ("Move forward", "Movement", "up", None, "Left stick"),
    ("Move back", "Movement", "down", None, "Left stick"),
    ("Move left", "Movement", "left", None, "Left stick"),
    ("Move right", "Movement", "right", None, "Left stick"),
    ("Look", None, None, "Mouse", "Right stick"),
    ("Jump", "Jumping", None, None, None),
    ("Crouch", "Crouching", None, None, None),
    ("Run", "Sprinting", None, None, None),
    ("Dash", "Dashing", None, None, None),
    ("Use", "Interacting", None, None, None),
    ("Flashlight", "ToggleFlashLight", None, None, None),
    ("Fire", "Firing", None, None, None),
    ("Aim", "Aiming", None, None, None),
    ("Reload", "Reloading", None, None, None),
    ("Melee", "Melee", None, None, None),
    # A gamepad changes weapons with the bumpers only (the rows below); its d-pad sides dash
    # and switch the light.
    ("Next weapon", "NextWeapon", None, None, "As Weapons on"),
    ("Previous weapon", "PreviousWeapon", None, None, "As Weapons back"),
    ("Weapons back", "ChangeWeapons", "negative", "Wheel down", None),
    ("Weapons on", "ChangeWeapons", "positive", "Wheel up", None),
    ("Weapon 1", "Weapon1", None, None, None),
    ("Weapon 2", "Weapon2", None, None, None),
    ("Weapon 3", "Weapon3", None, None, None),
    ("Weapon 4", "Weapon4", None, None, None),
    ("Drop", "Drop", None, None, None),
    ("Inspect", "Inspect", None, None, None),
    ("Pause", "Pause", None, None, None),
]

ROW_H = 38
HEADER_H = 28
FOOT_H = 96  # two lines under the list: the touch layout, then the message and reset
TITLE_W, KEY_L, KEY_R, PAD_L, PAD_R = 0.36, 0.37, 0.67, 0.685, 0.985
CHOSEN = [0.16, 0.36, 0.32, 1]


def check_actions():
    """Every action a row names is in the shipped asset: a renamed action fails here, not in play."""
    with open(ACTIONS) as f:
        names = {a["name"] for m in json.load(f)["maps"] for a in m["actions"]}
    for title, action, *_ in ROWS:
        if action and action not in names:
            sys.exit("controls_panel.py: row \"%s\": no action \"%s\" in %s" % (title, action, ACTIONS))


def span(x0, x1, h, y=0, ay=0.5):
    return rect((x0, ay), (x1, ay), (0, h), (0, y))


def cell(name, id, calls):
    b = {"type": "RebindCell", "onClick": calls}
    b.update(tints())
    return obj(name, [span(KEY_L, KEY_R, ROW_H - 6) if name == "Keyboard" else span(PAD_L, PAD_R, ROW_H - 6),
                      image(BUTTON), b], [
        obj("Edge", [rect((0, 0), (0, 1), (3, 0), (1.5, 0)), image(PANEL_EDGE, raycast=False)]),
        obj("Label", [fill(), text("", 17, ACCENT, "MiddleCenter")], id=id),
    ])


def fixed_cell(name, s):
    x0, x1 = (KEY_L, KEY_R) if name == "Keyboard" else (PAD_L, PAD_R)
    return obj(name, [span(x0, x1, ROW_H - 6)], [obj("Label", [fill(), text(s, 17, DIM, "MiddleCenter")])])


def row(i, title, action, part, kb_fixed, pad_fixed):
    rid = "row%d" % i
    comps = [rect((0, 1), (1, 1), (0, ROW_H), (0, -ROW_H * i - ROW_H / 2))]
    children = [obj("Shade", [fill(), image([1, 1, 1, 0.025 if i % 2 else 0], raycast=False)]),
                obj("Title", [span(0.02, TITLE_W, ROW_H), text(title, 18, TEXT, "MiddleLeft")])]
    if action:
        r = {"type": "RebindRow", "title": title, "action": action, "part": part or "",
             "keyboardFixed": kb_fixed or "", "gamepadFixed": pad_fixed or ""}
        if not kb_fixed:
            r["keyboardLabel"] = {"ref": rid + "Key"}
        if not pad_fixed:
            r["gamepadLabel"] = {"ref": rid + "Pad"}
        comps.append(r)
        children.append(fixed_cell("Keyboard", kb_fixed) if kb_fixed else
                        cell("Keyboard", rid + "Key", [call(rid, "RebindRow", "ListenKeyboard")]))
        children.append(fixed_cell("Gamepad", pad_fixed) if pad_fixed else
                        cell("Gamepad", rid + "Pad", [call(rid, "RebindRow", "ListenGamepad")]))
    else:
        children.append(fixed_cell("Keyboard", kb_fixed))
        children.append(fixed_cell("Gamepad", pad_fixed))
    return obj(title, comps, children, id=rid)


def small_button(name, label_text, calls, amin, size, pos, id=None, font=16):
    b = {"type": "Button", "onClick": calls}
    b.update(tints())
    return obj(name, [rect(amin, None, size, pos), image(BUTTON), b], [
        obj("Label", [fill(), text(label_text, font, TEXT)]),
    ], id=id)


def controls_panel():
    rows = [row(i, *r) for i, r in enumerate(ROWS)]
    header = obj("Header", [rect((0, 1), (1, 1), (0, HEADER_H), (0, -HEADER_H / 2))], [
        obj("Action", [span(0.02, TITLE_W, HEADER_H), text("Action", 15, DIM, "MiddleLeft")]),
        obj("Keyboard", [span(KEY_L, KEY_R, HEADER_H), text("Keyboard / mouse", 15, DIM, "MiddleCenter")]),
        obj("Gamepad", [span(PAD_L, PAD_R, HEADER_H), text("Gamepad", 15, DIM, "MiddleCenter")]),
    ])
    # The list fills what the header and the two lines below leave.
    bindings = obj("Bindings", [rect((0, 0), (1, 1), (0, -(HEADER_H + FOOT_H + 4)), (0, (FOOT_H - HEADER_H) / 2)),
                                image([0.02, 0.025, 0.028, 0.9]),
                                {"type": "ScrollRect", "content": {"ref": "rebindRows"}, "vertical": True,
                                 "horizontal": False, "scrollSensitivity": ROW_H},
                                {"type": "RectMask"}], [
        obj("Rows", [rect((0, 1), (1, 1), (0, ROW_H * len(ROWS)), (0, 0), pivot=(0.5, 1))], rows, id="rebindRows"),
    ], id="rebindList")
    size = lambda i, name: small_button(name, name, [call("rebind", "RebindMenu", "SetTouchButtonSize", i)],
                                        (0, 0.5), (70, 34), (155 + i * 74, 0), id=["touchSmall", "touchMedium",
                                                                                   "touchLarge"][i])
    touch = obj("Touch layout", [rect((0, 0), (1, 0), (0, 40), (0, FOOT_H - 24))], [
        obj("Name", [rect((0, 0.5), None, (120, 34), (60, 0)), text("Touch buttons", 16, TEXT, "MiddleLeft")]),
        size(0, "Small"), size(1, "Medium"), size(2, "Large"),
        # Left of it the size buttons end at 338; the slider takes what is left.
        obj("Opacity", [rect((0, 0.5), (1, 0.5), (-352, 34), (176, 0))], [
            obj("Name", [rect((0, 0.5), None, (70, 34), (35, 0)), text("Opacity", 16, TEXT, "MiddleLeft")]),
            dict(slider("Slider", "touchOpacitySlider", 0.2, 1, 1), components=[
                rect((0, 0.5), (1, 0.5), (-124, 26), (12, 0)), image([0, 0, 0, 0]),
                slider("Slider", "touchOpacitySlider", 0.2, 1, 1)["components"][2]]),
            obj("Value", [rect((1, 0.5), None, (46, 34), (-23, 0)), text("100%", 16, ACCENT, "MiddleRight")],
                id="touchOpacityText"),
        ]),
    ])
    foot = obj("Message line", [rect((0, 0), (1, 0), (0, 40), (0, 20))], [
        obj("Message", [rect((0, 0), (1, 1), (-200, 0), (-100, 0)), text("", 16, ACCENT, "MiddleLeft")],
            id="rebindMessage"),
        small_button("Reset controls", "Reset controls", [call("rebind", "RebindMenu", "ResetControls")], (1, 0.5),
                     (180, 36), (-90, 0), font=17),
    ])
    return obj("ControlsPanel", [fill(), {"type": "RebindMenu", "message": {"ref": "rebindMessage"},
                                          "list": {"ref": "rebindList"},
                                          "touchSmall": {"ref": "touchSmall"}, "touchMedium": {"ref": "touchMedium"},
                                          "touchLarge": {"ref": "touchLarge"},
                                          "touchOpacity": {"ref": "touchOpacitySlider"},
                                          "touchOpacityText": {"ref": "touchOpacityText"}}],
               [header, bindings, touch, foot], id="rebind")


if __name__ == "__main__":
    check_actions()
    write(os.path.join(TEMPLATES, "ControlsPanel.json"), controls_panel())
    print("wrote ControlsPanel")
