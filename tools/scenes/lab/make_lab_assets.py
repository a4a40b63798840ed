#!/usr/bin/env python3
"""Writes the lab devices' templates, materials and animations under assets/. Deterministic.

    python3 assets/meshes/lab/scenes/make_lab_assets.py && python3 assets/meshes/lab/scenes/make_lab_scenes.py
"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lablib import *

M = "materials/lab/"
# ---------------------------------------------------------------- materials
save(M + "body.json", {"shader": "Lit", "color": "#6a747c", "texture": "textures/metal.png", "smoothness": 0.55})
save(M + "body_dark.json", {"shader": "Lit", "color": "#2a3035", "smoothness": 0.35})
save(M + "bench.json", {"shader": "Lit", "color": "#b9c0c2", "smoothness": 0.6})
save(M + "glass.json", {"shader": "Lit", "color": [0.75, 0.92, 1.0, 0.22], "blend": "Alpha", "smoothness": 0.95, "doubleSided": True})
save(M + "plant.json", {"shader": "Lit", "color": "#4f9a3c", "smoothness": 0.3, "doubleSided": True})
save(M + "belt.json", {"shader": "Lit", "texture": "textures/lab/belt.png", "tiling": [8, 1], "smoothness": 0.15})
save(M + "display.json", {"shader": "Unlit", "color": [1, 1, 1, 1]})
# Furniture paints: the lockers' old green enamel, the canteen's laminate.
save(M + "locker.json", {"shader": "Lit", "color": "#7f9c94", "texture": "textures/metal.png", "smoothness": 0.5})
save(M + "laminate.json", {"shader": "Lit", "color": "#8c7a62", "smoothness": 0.45})
save(M + "paper.json", {"shader": "Lit", "color": "#d8d3c4", "smoothness": 0.05})
for s in ("leaf", "blood", "organism7"):
    save(M + "slide_%s.json" % s, {"shader": "Unlit", "texture": "textures/lab/slide_%s.png" % s, "color": [1.1, 1.1, 1.1, 1]})

A = "animations/lab/"
def trig_controller(params, entry, states, transitions):
    return {"parameters": [{"name": p, "type": "Trigger"} for p in params],
            "layers": [{"name": "Base Layer", "entry": entry, "states": states, "transitions": transitions}]}

# ---------------------------------------------------------------- keypad
def keypad():
    keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0", "Enter"]
    children = [
        box("Housing", (0, 0, 0.03), (0.34, 0.5, 0.05), material=M + "body_dark.json"),
        box("Bezel", (0, 0.165, -0.002), (0.3, 0.085, 0.01), color=(0.05, 0.06, 0.06)),
        display("Display", "", (0, 0.165, -0.008), (0.27, 0.065), res=(256, 64), font=46, id="line", bright=1.2),
        display("Caption", "ENTER CODE", (0, 0.227, -0.006), (0.24, 0.032), res=(240, 32), font=26, color=(0.75, 0.82, 0.85), bg=(0.09, 0.1, 0.11)),
        audio("Beep", "sounds/keypad_beep.ogg", id="beep", volume=0.5),
        audio("Ok", "sounds/keypad_ok.ogg", id="ok"),
        audio("Error", "sounds/keypad_error.ogg", id="err"),
    ]
    for i, k in enumerate(keys):
        col, row = i % 3, i // 3
        x, y = (col - 1) * 0.09, 0.075 - row * 0.075
        tint = (0.32, 0.36, 0.38) if k not in ("Clear", "Enter") else ((0.55, 0.18, 0.16) if k == "Clear" else (0.16, 0.48, 0.26))
        label = {"Clear": "CLR", "Enter": "ENT"}.get(k, k)
        kid = "key_" + k.lower()
        # A tap or a click presses the key where it lands; the kit's prompt takes the interact
        # input (E, USE) on the key under the crosshair.
        prompt = {"Clear": "Clear the code", "Enter": "Enter the code"}.get(k, "Press the key")
        children.append(O("Key " + k, id=kid, pos=(x, y, -0.012), layer="Interactable", comps=[
            {"type": "BoxCollider", "size": [0.075, 0.06, 0.03]},
            {"type": "KeypadKey", "key": k, "pressSound": ref("beep")},
            {"type": "holvane::Interactable", "interactText": prompt, "onInteract": [call(ref(kid), "Use", "KeypadKey")]}], children=[
            O("Cap", scale=[0.075, 0.06, 0.025], comps=[mr(mesh="meshes/lab/keycap.obj", color=tint, material=M + "body_dark.json")]),
            display("Label", label, (0, 0, -0.0135), (0.06, 0.044), res=(64, 48), font=32 if len(label) == 1 else 24,
                    color=(0.9, 0.95, 0.95), bg=tint)]))
    # One code: a right code entered again (unsure it took) is right again, never the next step.
    return O("Keypad", id="keypad", comps=[{
        "type": "KeypadController", "passwords": ["4071"], "passwordLimit": 4, "passwordText": ref("line"),
        "OnCorrectPassword": keypad_right(),
        "OnWrongPassword": [call(ref("err"), "PlayOneShot", "AudioSource"), call(ref("keypad"), "Wrong", "KeypadSignal")]},
        {"type": "KeypadSignal", "line": ref("line"), "screen": ref("line")}], children=children)

save("templates/Keypad.json", keypad())

save("templates/KeypadScreen.json", O("KeypadScreen", children=[
    box("Bezel", (0, 0, 0.02), (0.56, 0.3, 0.04), material=M + "body_dark.json"),
    display("Caption", "LAST CODE ENTERED", (0, 0.105, -0.001), (0.5, 0.05), res=(320, 32), font=22, color=(0.55, 0.7, 0.72), bg=(0.02, 0.03, 0.035)),
    display("Screen", "", (0, -0.02, -0.001), (0.5, 0.19), res=(256, 96), font=64, color=(0.45, 1, 0.75), bright=1.2)]))

# ---------------------------------------------------------------- security door (keypad-opened)
save(A + "SecurityDoor.controller.json", trig_controller(["Open"], "Shut", [
    {"name": "Shut"}, {"name": "Opening", "clip": A + "SecurityDoorOpen.clip.json"},
    {"name": "Closing", "clip": A + "SecurityDoorClose.clip.json"}], [
    # Opened by its keypad, it stays open: a second right code changes nothing.
    {"from": "Shut", "to": "Opening", "conditions": [{"param": "Open", "mode": "If"}]}]))
save(A + "SecurityDoorOpen.clip.json", {"length": 1.4, "curves": [
    {"path": "Left panel", "property": "position.x", "interpolation": "smooth", "keys": [[0, -0.5], [1.4, -1.35]]},
    {"path": "Right panel", "property": "position.x", "interpolation": "smooth", "keys": [[0, 0.5], [1.4, 1.35]]}]})
save(A + "SecurityDoorClose.clip.json", {"length": 1.4, "curves": [
    {"path": "Left panel", "property": "position.x", "interpolation": "smooth", "keys": [[0, -1.35], [1.4, -0.5]]},
    {"path": "Right panel", "property": "position.x", "interpolation": "smooth", "keys": [[0, 1.35], [1.4, 0.5]]}]})
def door_panel(name, side):
    """One sliding leaf; half of the warning stripe rides on its inner edge."""
    return O(name, pos=(0.5 * side, 1.1, 0), comps=[{"type": "BoxCollider", "size": [1.0, 2.2, 0.1]}], children=[
        O("Mesh", scale=[1.0, 2.2, 0.1], comps=[mr("Cube", M + "body.json")]),
        box("Stripe", (-0.49 * side, 0, -0.056), (0.02, 2.1, 0.01), color=(0.9, 0.6, 0.1), emission=(0.5, 0.3, 0.05))])

save("templates/LabSecurityDoor.json", O("LabSecurityDoor", id="door", comps=[
    {"type": "Animator", "id": "anim", "controller": A + "SecurityDoor.controller.json"},
    {"type": "DoorController", "anim": ref("anim"), "lockedByPassword": False},
    {"type": "AudioSource", "clip": "sounds/door_open.ogg", "playOnAwake": False, "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}], children=[
    box("Frame top", (0, 2.3, 0), (2.2, 0.2, 0.3), material=M + "body_dark.json", collider=True),
    door_panel("Left panel", -1), door_panel("Right panel", 1),
    display("Sign", "LAB 6 - AUTHORISED STAFF", (0, 2.3, -0.16), (1.4, 0.12), res=(512, 44), font=30, color=(0.95, 0.75, 0.3), bg=(0.06, 0.05, 0.03))]))

# The note in the locker room with the door code on it.
save("templates/LabCodeNote.json", O("LabCodeNote", children=[
    box("Paper", (0, 0.001, 0), (0.21, 0.002, 0.28), material=M + "paper.json"),
    display("Writing", "Door code\n4071\n\n- don't tell M.", (0, 0.003, 0), (0.19, 0.25), rot=(90, 0, 0), res=(152, 200), font=26,
            color=(0.1, 0.1, 0.25), bg=(0.85, 0.83, 0.76), align="UpperLeft")]))

# ---------------------------------------------------------------- conveyor
save(A + "Conveyor.controller.json", trig_controller(["Run"], "Idle", [
    {"name": "Idle"}, {"name": "Running", "clip": A + "ConveyorRun.clip.json"}], [
    {"from": "Idle", "to": "Running", "conditions": [{"param": "Run", "mode": "If"}]},
    {"from": "Running", "to": "Idle", "hasExitTime": True, "exitTime": 1}]))
save(A + "ConveyorRun.clip.json", {"length": 4.2, "curves": [
    {"path": "Sample", "property": "active", "keys": [[0, 1]]},
    {"path": "Sample", "property": "position.x", "interpolation": "smooth", "keys": [[0, -1.55], [4.0, 1.45]]},
    {"path": "Motor", "property": "AudioSource.volume", "keys": [[0, 0.5], [3.8, 0.5], [4.0, 0]]}],
    "events": [{"time": 0, "op": "MoveObjects"},
               {"time": 4.0, "op": "ReadyMoveObjects"}, {"time": 4.0, "op": "Fire", "arg": "arrived"}]})

def plant_container(name, id=None, active=None, pos=(0, 0, 0)):
    return O(name, id=id, active=active, pos=pos, children=[
        box("Pot", (0, 0.09, 0), (0.22, 0.09, 0.22), prim="Cylinder", material=M + "body_dark.json"),
        box("Soil", (0, 0.18, 0), (0.2, 0.005, 0.2), prim="Cylinder", color=(0.18, 0.12, 0.08)),
        O("Plant", pos=(0, 0.18, 0), scale=0.7, comps=[mr(mesh="meshes/lab/leaves.obj", material=M + "plant.json")]),
        display("Tag", "SAMPLE P-14", (0, 0.09, -0.112), (0.14, 0.04), res=(140, 40), font=20, color=(0.1, 0.1, 0.1), bg=(0.85, 0.83, 0.7))])

save("templates/Conveyor.json", O("Conveyor", id="belt", comps=[
    {"type": "Animator", "controller": A + "Conveyor.controller.json"},
    {"type": "ConveyerBelt", "ButtonPressed": ref("btn_pressed_look"), "ButtonReady": ref("btn_ready_look"), "ButtonCollider": ref("start")},
    {"type": "AnimationEventRelay"}], children=[
    prop("Frame", (0, 0, 0), "conveyor_frame", M + "body.json", (3.6, 0.8, 0.7), (0, 0.4, 0)),
    O("Belt", pos=(0, 0.81, 0), children=[
        box("Surface", (0, 0, 0), (3.5, 0.02, 0.5), material=M + "belt.json"),
        box("Roller A", (-1.7, 0, 0), (0.12, 0.27, 0.12), prim="Cylinder", rot=(90, 0, 0), material=M + "body_dark.json"),
        box("Roller B", (1.7, 0, 0), (0.12, 0.27, 0.12), prim="Cylinder", rot=(90, 0, 0), material=M + "body_dark.json"),
        box("Rail L", (0, 0.05, -0.28), (3.6, 0.1, 0.04), material=M + "body_dark.json"),
        box("Rail R", (0, 0.05, 0.28), (3.6, 0.1, 0.04), material=M + "body_dark.json")]),
    plant_container("Sample", id="sample", active=False, pos=(-1.55, 0.82, 0)),
    O("Motor", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": True, "playOnAwake": True, "volume": 0, "pitch": 1.6,
                       "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}]),
    # The start button: its ready and pressed looks, and the clickable part that goes while the belt runs.
    # Tilted up towards the player standing at the belt.
    O("Control", pos=(-1.45, 0.9, -0.38), rot=(40, 0, 0), children=[
        box("Box", (0, 0, 0.03), (0.44, 0.24, 0.06), material=M + "body_dark.json"),
        box("Ready light", (0.16, 0.08, -0.005), (0.03, 0.03, 0.01), color=(0.1, 0.8, 0.3), emission=(0.2, 1.6, 0.5), id="btn_ready_look"),
        box("Busy light", (0.16, 0.08, -0.005), (0.03, 0.03, 0.01), color=(0.9, 0.4, 0.1), emission=(1.8, 0.7, 0.1), active=False, id="btn_pressed_look"),
        hover_button("start", "Start", "START BELT", (-0.04, -0.02, -0.01), [
            call(ref("belt"), "SetTrigger", "Animator", "Run")], size=(0.3, 0.11), text="Belt running", caption_size=(0.3, 0.06))])]))

# ---------------------------------------------------------------- turntable and plant-placing station
save("templates/Turntable.json", O("Turntable", children=[
    box("Base", (0, 0.05, 0), (0.6, 0.05, 0.6), prim="Cylinder", material=M + "body_dark.json"),
    O("Top", id="top", pos=(0, 0.11, 0), comps=[{"type": "RotatingObject", "rotationSpeed": 60}], children=[
        box("Plate", (0, 0, 0), (0.5, 0.01, 0.5), prim="Cylinder", material=M + "body.json"),
        box("Mark", (0.2, 0.012, 0), (0.06, 0.004, 0.02), color=(0.9, 0.5, 0.1), emission=(0.6, 0.3, 0.05))])]))

save("templates/PlacingStation.json", O("PlacingStation", id="station", comps=[
    {"type": "PlacingManager", "Take1": ref("take"), "Place1": ref("place"), "PlaceBack1": ref("back"), "GrabPlant1": ref("grabplant"),
     "PlantContainerOnRotater": ref("onrot"), "PlantContainerInHand": None, "PlantContainerOnConveyor": None, "NextButtons": None},
    {"type": "RotateManager", "rotatingObjects": [ref("tt", "Top")], "rotateSound": ref("motor")}], children=[
    box("Pedestal", (0, 0.45, 0), (0.8, 0.9, 0.8), material=M + "body.json", collider=True),
    O("Turntable", template="Turntable", id="tt", pos=(0, 0.9, 0)),
    plant_container("Container on turntable", id="onrot", active=False, pos=(0, 1.02, 0)),
    O("Motor", id="motor", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "playOnAwake": False, "volume": 0.35, "pitch": 2.2,
                                   "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}]),
    O("Panel", pos=(0, 0.8, -0.42), rot=(35, 0, 0), children=[
        box("Plate", (0, 0, 0.02), (0.78, 0.24, 0.03), material=M + "body_dark.json"),
        hover_button("take", "Take", "TAKE", (-0.285, 0, -0.01), [call(ref("station"), "Take", "PlacingManager")], size=(0.18, 0.11), active=False),
        hover_button("place", "Place", "PLACE", (-0.095, 0, -0.01), [
            call(ref("station"), "Place", "PlacingManager"), call(ref("station"), "StartAllRotations", "RotateManager")], size=(0.18, 0.11), active=False),
        hover_button("back", "PlaceBack", "BACK", (0.095, 0, -0.01), [call(ref("station"), "PlaceBack", "PlacingManager")],
                     size=(0.18, 0.11), active=False, color=(0.5, 0.45, 0.2)),
        hover_button("grabplant", "GrabPlant", "GRAB", (0.285, 0, -0.01), [
            call(ref("station"), "StopAllRotations", "RotateManager"), call(ref("station"), "Grab", "PlacingManager")], size=(0.18, 0.11), active=False)])]))

# ---------------------------------------------------------------- grabber arm with its glass cover
save(A + "Grabber.controller.json", trig_controller(["Lift", "Lower"], "Up", [
    {"name": "Up"}, {"name": "Lifting", "clip": A + "GrabberLift.clip.json"},
    {"name": "Holding"}, {"name": "Lowering", "clip": A + "GrabberLower.clip.json"}], [
    {"from": "Up", "to": "Lifting", "conditions": [{"param": "Lift", "mode": "If"}]},
    {"from": "Lifting", "to": "Holding", "hasExitTime": True, "exitTime": 1},
    {"from": "Holding", "to": "Lowering", "conditions": [{"param": "Lower", "mode": "If"}]},
    {"from": "Lowering", "to": "Up", "hasExitTime": True, "exitTime": 1}]))
head_down = [[0, 0], [0.9, -0.62], [1.2, -0.62], [2.2, 0]]
save(A + "GrabberLift.clip.json", {"length": 2.4, "curves": [
    {"path": "", "property": "position.y", "interpolation": "smooth", "keys": head_down},
    {"path": "Claw L", "property": "position.x", "keys": [[0, -0.3], [0.9, -0.3], [1.0, -0.27]]},
    {"path": "Claw R", "property": "position.x", "keys": [[0, 0.3], [0.9, 0.3], [1.0, 0.27]]}],
    "events": [{"time": 0, "op": "ButtonPressed"}, {"time": 1.0, "op": "MakeGlassChild"}, {"time": 2.3, "op": "ReadyRelease"}]})
save(A + "GrabberLower.clip.json", {"length": 2.4, "curves": [
    {"path": "", "property": "position.y", "interpolation": "smooth", "keys": head_down},
    {"path": "Claw L", "property": "position.x", "keys": [[0, -0.27], [1.0, -0.27], [1.1, -0.3]]},
    {"path": "Claw R", "property": "position.x", "keys": [[0, 0.27], [1.0, 0.27], [1.1, 0.3]]}],
    "events": [{"time": 0, "op": "ButtonPressed"}, {"time": 1.0, "op": "UnparentGlass"},
               {"time": 2.3, "op": "ReadyGrab"}, {"time": 2.3, "op": "ScannerButtonActivate"}]})

# Origin: the turntable's centre top; the arm hangs above it, the cover sits on it.
save("templates/Grabber.json", O("Grabber", children=[
    box("Mast", (0.55, 0.55, 0), (0.08, 1.5, 0.08), material=M + "body_dark.json"),
    box("Boom", (0.27, 1.27, 0), (0.64, 0.06, 0.08), material=M + "body_dark.json"),
    # The arm: it carries the grabber (and so the cover it holds) and is what the clips move.
    O("Head", id="grabber", comps=[
        {"type": "Animator", "controller": A + "Grabber.controller.json"},
        {"type": "Grabber", "Glass": ref("glass"), "GrabButton": ref("lift"), "ReleaseButton": ref("lower"),
         "PressedButton": ref("busy"), "GreenButton": ref("green"), "ScannerButton": None, "grabPlantObjects": [ref("sealed")]}], children=[
        box("Carriage", (0, 1.2, 0), (0.16, 0.1, 0.16), material=M + "body.json"),
        box("Rod", (0, 0.98, 0), (0.04, 0.4, 0.04), material=M + "body.json"),
        box("Claw L", (-0.3, 0.7, 0), (0.03, 0.14, 0.1), material=M + "body_dark.json"),
        box("Claw R", (0.3, 0.7, 0), (0.03, 0.14, 0.1), material=M + "body_dark.json"),
        box("Yoke", (0, 0.78, 0), (0.64, 0.03, 0.06), material=M + "body_dark.json")]),
    O("Cover", id="cover_stand", children=[
        O("Glass", id="glass", pos=(0, 0.05, 0), children=[
            O("Dome", scale=[0.56, 1.0, 0.56], comps=[mr(mesh="meshes/lab/dome.obj", material=M + "glass.json", shadows=False)]),
            box("Ring", (0, 0.01, 0), (0.58, 0.02, 0.58), prim="Cylinder", material=M + "body.json")])]),
    display("Sealed", "SEALED", (0, 0.42, -0.33), (0.18, 0.05), res=(144, 40), font=24, color=(0.4, 1, 0.6), active=False, id="sealed"),
    audio("Servo", "sounds/hum.ogg", volume=0.0),
    O("Panel", pos=(0.62, 0.72, -0.3), rot=(-20, -30, 0), children=[
        box("Plate", (0, -0.02, 0.02), (0.36, 0.34, 0.03), material=M + "body_dark.json"),
        display("Title", "GRABBER", (0, 0.11, -0.001), (0.26, 0.05), res=(208, 40), font=30, color=(0.7, 0.8, 0.82), bg=(0.06, 0.07, 0.08)),
        box("Green", (-0.15, 0.11, -0.004), (0.025, 0.025, 0.01), color=(0.1, 0.8, 0.3), emission=(0.2, 1.6, 0.5), id="green"),
        box("Busy", (0.15, 0.11, -0.004), (0.025, 0.025, 0.01), color=(0.9, 0.35, 0.1), emission=(1.8, 0.6, 0.1), active=False, id="busy"),
        hover_button("lift", "Lift", "LIFT COVER", (0, 0.02, -0.01), [call(ref("lift"), "SetActive", arg=False),
                     call(ref("grabber"), "SetTrigger", "Animator", "Lift")], size=(0.32, 0.1), active=False),
        hover_button("lower", "Lower", "LOWER COVER", (0, -0.1, -0.01), [call(ref("lower"), "SetActive", arg=False),
                     call(ref("grabber"), "SetTrigger", "Animator", "Lower")], size=(0.32, 0.1), active=False, color=(0.5, 0.45, 0.2))])]))

# ---------------------------------------------------------------- scanner
save(A + "Scanner.controller.json", trig_controller(["Scan"], "Idle", [
    {"name": "Idle"}, {"name": "Scanning", "clip": A + "ScannerScan.clip.json"}], [
    {"from": "Idle", "to": "Scanning", "conditions": [{"param": "Scan", "mode": "If"}]},
    {"from": "Scanning", "to": "Idle", "hasExitTime": True, "exitTime": 1}]))
save(A + "ScannerScan.clip.json", {"length": 12.0, "curves": [
    {"path": "Window/Scan bar", "property": "active", "keys": [[0, 1], [3.6, 0]]},
    {"path": "Window/Scan bar", "property": "position.y", "interpolation": "smooth",
     "keys": [[0, -0.2], [0.9, 0.2], [1.8, -0.2], [2.7, 0.2], [3.6, -0.2]]},
    {"path": "Scan light", "property": "Light.intensity", "keys": [[0, 0], [0.3, 2.5], [3.3, 2.5], [3.6, 0]]},
    {"path": "Arm", "property": "rotation.y", "interpolation": "smooth", "keys": [[0, 0], [0.6, -70], [3.2, -70], [3.8, 0]]},
    {"path": "Hum", "property": "AudioSource.volume", "keys": [[0, 0], [0.2, 0.6], [3.4, 0.6], [3.7, 0]]}],
    "events": [{"time": 0, "op": "ButtonPressed"}, {"time": 0, "op": "DeactivateGrabber"},
               {"time": 0.3, "op": "DisableAllGrabPlantObjects"}, {"time": 3.8, "op": "ActivateHolderText"},
               {"time": 4.0, "op": "ReadyGrabber"}, {"time": 4.0, "op": "EnableAllGrabPlantObjects"},
               {"time": 9.0, "op": "DeactivateHolderText"}, {"time": 11.5, "op": "ReadyScanner"}]})
results = [("Species", "SPECIES: NOT LISTED"), ("Chlorophyll", "CHLOROPHYLL: 3 %"), ("Verdict", "NOT A PLANT")]
save("templates/Scanner.json", O("Scanner", id="scanner", comps=[
    {"type": "Animator", "controller": A + "Scanner.controller.json"},
    {"type": "Scanner", "ReadyButton": ref("ready"), "PressedButton": ref("busy"), "ButtonCollider": ref("scan"),
     "GrabberButtonCollider": None, "HolderText": [ref("res%d" % i) for i in range(3)], "ComputerText": [], "grabPlantObjects": []}], children=[
    box("Cabinet", (0, 0.55, 0.05), (0.9, 1.1, 0.6), material=M + "body.json", collider=True),
    box("Hood", (0, 1.16, 0.05), (0.94, 0.12, 0.64), material=M + "body_dark.json"),
    O("Window", pos=(0, 0.72, -0.252), children=[
        box("Glass", (0, 0, 0), (0.6, 0.5, 0.01), color=(0.03, 0.07, 0.08), emission=(0.02, 0.09, 0.09)),
        box("Scan bar", (0, -0.2, -0.01), (0.58, 0.012, 0.005), color=(0.3, 1, 0.9), emission=(0.6, 3.2, 2.6), active=False),
        O("Specimen", pos=(0, -0.12, 0.1), scale=0.6, comps=[mr(mesh="meshes/lab/leaves.obj", material=M + "plant.json")])]),
    O("Scan light", pos=(0, 1.0, -0.1), rot=(90, 0, 0), comps=[{"type": "Light", "lightType": "Spot", "spotAngle": 70, "range": 3,
                                                                "intensity": 0, "color": [0.4, 1, 0.9, 1]}]),
    O("Arm", pos=(0.38, 1.22, 0.05), children=[
        box("Joint", (0, 0.03, 0), (0.1, 0.06, 0.1), prim="Cylinder", material=M + "body_dark.json"),
        box("Reach", (0, 0.08, -0.22), (0.05, 0.05, 0.44), material=M + "body.json"),
        box("Sensor", (0, 0.04, -0.44), (0.08, 0.06, 0.08), color=(0.1, 0.2, 0.2), emission=(0.1, 0.8, 0.7))]),
    O("Hum", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": True, "playOnAwake": True, "volume": 0, "pitch": 1.3,
                     "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}]),
    display("Title", "BIO-SCANNER  BS-2", (0, 1.02, -0.252), (0.6, 0.06), res=(384, 38), font=24, color=(0.7, 0.82, 0.85), bg=(0.08, 0.09, 0.1)),
    O("Results", pos=(0, 0.34, -0.252), children=[
        display(n, t, (0, 0.09 - i * 0.09, 0), (0.82, 0.08), res=(492, 48), font=32, color=(1, 0.8, 0.35) if i == 2 else (0.5, 1, 0.8),
                active=False, id="res%d" % i, align="MiddleLeft") for i, (n, t) in enumerate(results)]),
    display("In line", "SAMPLE IN LINE", (-0.14, 0.92, -0.26), (0.3, 0.045), res=(240, 36), font=24, color=(0.4, 1, 0.6),
            active=False, id="inline"),
    # What the grabber's "lower cover" frees: the start button and its two lamps.
    O("Controls", id="controls", pos=(0.32, 1.0, -0.27), active=False, children=[
        box("Ready lamp", (-0.1, 0.0, 0), (0.025, 0.025, 0.01), color=(0.1, 0.8, 0.3), emission=(0.2, 1.6, 0.5), id="ready"),
        box("Busy lamp", (-0.1, 0.0, 0), (0.025, 0.025, 0.01), color=(0.9, 0.35, 0.1), emission=(1.8, 0.6, 0.1), active=False, id="busy"),
        hover_button("scan", "Scan", "SCAN", (0.03, -0.02, -0.01), [call(ref("scanner"), "SetTrigger", "Animator", "Scan")],
                     size=(0.2, 0.1), text="Scanning...", caption_size=(0.26, 0.06))])]))

# ---------------------------------------------------------------- computer
pages = [("Page P-14", "leaf", "SPECIMEN P-14  leaf tissue (declared)"),
         ("Page blood", "blood", "REFERENCE  human blood smear"),
         ("Page organism 7", "organism7", "ORGANISM 7  containment B")]
page_objs = []
for i, (n, tex, cap) in enumerate(pages):
    page_objs.append(O(n, id="page%d" % i, active=False, children=[
        box("Picture", (0, 0.03, 0), (0.3, 0.3, 1), prim="Quad", material=M + "slide_%s.json" % tex),
        display("Caption", cap, (0, -0.145, 0), (0.54, 0.04), res=(432, 32), font=20, color=(0.5, 1, 0.8))]))
page_objs.append(O("Page memo", id="page3", active=False, children=[
    display("Memo", "MEMO - NIGHT SHIFT\n\nLog every sample on the counter.\nOrganism 7 is filed as a plant.\n"
            "If the scanner disagrees, report it.\nDo NOT open containment B.", (0, 0, 0), (0.54, 0.32), res=(432, 256), font=22,
            color=(0.75, 0.95, 0.85), align="UpperLeft")]))

def click_button(key, name, label, pos, on_click, size=(0.15, 0.07), color=(0.2, 0.45, 0.5), active=None, prompt=None):
    w, h = size
    # Clicked or tapped, or used through the kit's prompt: the same calls.
    kit = [{"type": "holvane::Interactable", "interactText": prompt, "onInteract": [call(ref(key), "Use", "ClickAction")]}] if prompt else []
    return O(name, id=key, pos=pos, active=active, layer="Interactable", comps=[
        {"type": "BoxCollider", "size": [w, h, 0.03]},
        {"type": "ClickAction", "raycastCamera": None, "hoverOverObject": ref(key + "_glow"), "onClick": on_click}] + kit, children=[
        box("Cap", (0, 0, 0), (w, h, 0.02), color=[c * 0.6 for c in color], emission=[c * 0.3 for c in color]),
        box("Glow", (0, 0, 0.004), (w + 0.02, h + 0.02, 0.012), color=color, emission=[c * 2 for c in color], active=False, id=key + "_glow"),
        display("Label", label, (0, 0, -0.011), (w * 0.92, h * 0.8), res=label_res(w, h),
                font=label_font(label, *label_res(w, h)), color=(0.9, 1, 1), bg=[c * 0.25 for c in color])])

save("templates/Computer.json", O("Computer", id="computer", comps=[
    {"type": "ComputerObjects", "objects": [ref("page%d" % i) for i in range(4)]},
    {"type": "ComputerButtons", "OnButtons": ref("on_set"), "OffButtons": ref("off_set")}], children=[
    box("Foot", (0, 0.01, 0.05), (0.3, 0.02, 0.2), material=M + "body_dark.json"),
    box("Neck", (0, 0.14, 0.1), (0.05, 0.26, 0.04), material=M + "body_dark.json"),
    box("Bezel", (0, 0.42, 0.06), (0.64, 0.42, 0.04), material=M + "body_dark.json", collider=True),
    box("Keyboard", (0, 0.015, -0.22), (0.44, 0.02, 0.14), material=M + "body_dark.json"),
    O("Screen", pos=(0, 0.43, 0.035), children=[
        O("On", id="on_set", active=False, children=page_objs + [
            O("Scan results", id="results", children=[
                display("Result %d" % i, t, (0, 0.13 - i * 0.045, -0.002), (0.5, 0.04), res=(400, 32), font=20,
                        color=(1, 0.8, 0.35), bg=(0.1, 0.05, 0.02), active=False, id="cres%d" % i)
                for i, t in enumerate(["SCAN P-14: CELL WALLS ABSENT", "MOTILE STRUCTURES DETECTED", "REPORT TO SUPERVISOR"])])]),
        O("Off", id="off_set", children=[
            display("Standby", "STANDBY", (0, 0, 0), (0.58, 0.36), res=(256, 160), font=30, color=(0.25, 0.32, 0.3), bg=(0.01, 0.015, 0.015))])]),
    # In front of the keyboard, tilted up towards the player.
    O("Buttons", pos=(0, 0.05, -0.33), rot=(55, 0, 0), children=[
        O("On buttons", id="on_btns", active=False, children=[
            click_button("next", "Next", "NEXT", (0.1, 0, 0), [call(ref("computer"), "ActivateNextObject", "ComputerObjects")],
                         prompt="Next page"),
            click_button("off", "Off", "OFF", (-0.1, 0, 0), [call(ref("computer"), "Off", "ComputerButtons"),
                                                             call(ref("on_btns"), "SetActive", arg=False),
                                                             call(ref("off_btns"), "SetActive", arg=True)], color=(0.5, 0.2, 0.2),
                         prompt="Switch the computer off")]),
        O("Off buttons", id="off_btns", children=[
            click_button("on", "On", "POWER", (0, 0, 0), [call(ref("computer"), "On", "ComputerButtons"),
                                                          call(ref("on_btns"), "SetActive", arg=True),
                                                          call(ref("off_btns"), "SetActive", arg=False),
                                                          call(ref("computer"), "ActivateNextObject", "ComputerObjects")], color=(0.2, 0.5, 0.3),
                         prompt="Switch the computer on")])])]))

# ---------------------------------------------------------------- sorting station (organism 7)
save(A + "Sorting.controller.json", trig_controller(["Reset"], "Idle", [
    {"name": "Idle"}, {"name": "Resetting", "clip": A + "SortingReset.clip.json"}], [
    {"from": "Any State", "to": "Resetting", "conditions": [{"param": "Reset", "mode": "If"}]},
    {"from": "Resetting", "to": "Idle", "hasExitTime": True, "exitTime": 1}]))
save(A + "SortingReset.clip.json", {"length": 1.2, "curves": [
    {"path": "Lamps/Right lamp", "property": "active", "keys": [[0, 1], [0.3, 0], [0.6, 1], [0.9, 0]]},
    {"path": "Lamps/Bell", "property": "active", "keys": [[0, 1], [1.2, 0]]}]})
save("templates/SortingStation.json", O("SortingStation", id="sorting", comps=[
    {"type": "Animator", "controller": A + "Sorting.controller.json"},
    {"type": "WrongOrRightManager", "CorrectButtonObj": ref("right"), "WrongButtonObj": ref("wrong"), "animator": ref("sorting")}], children=[
    prop("Desk", (0, 0, 0), "desk", M + "body.json", (1.3, 0.9, 0.7), (0, 0.45, 0)),
    prop("Top", (0, 0, 0), "desk_top", M + "bench.json", None, collider=False),
    box("Board", (0, 1.35, 0.3), (1.3, 0.8, 0.05), material=M + "body_dark.json"),
    display("Question", "ORGANISM 7\nFiled as: Plantae, inert.\nDoes the sample match its file?", (0, 1.5, 0.27),
            (1.1, 0.36), res=(440, 144), font=24, color=(0.75, 0.95, 0.85), align="MiddleCenter"),
    # The jar: the specimen inside turns in 30 degree steps with A / D (or the arrow keys).
    # Looking at the jar from the desk is standing at it: only then do the keys turn it.
    O("Jar", id="jar", pos=(-0.45, 0.93, -0.12), comps=[{"type": "BoxCollider", "size": [0.24, 0.36, 0.24], "center": [0, 0.17, 0]}], children=[
        box("Glass", (0, 0.16, 0), (0.2, 0.16, 0.2), prim="Cylinder", material=M + "glass.json"),
        box("Lid", (0, 0.33, 0), (0.22, 0.02, 0.22), prim="Cylinder", material=M + "body_dark.json"),
        O("Specimen", id="specimen", pos=(0, 0.14, 0), comps=[{"type": "RotateObject", "station": ref("jar")}], children=[
            box("Body", (0, 0, 0), (0.09, 0.12, 0.09), prim="Sphere", color=(0.25, 0.15, 0.22), emission=(0.05, 0.02, 0.04)),
            box("Tendril A", (0.06, 0.03, 0), (0.1, 0.015, 0.015), color=(0.3, 0.15, 0.25)),
            box("Tendril B", (-0.03, -0.02, 0.05), (0.015, 0.015, 0.11), color=(0.3, 0.15, 0.25)),
            box("Eye", (0.0, 0.03, -0.045), (0.02, 0.02, 0.01), prim="Sphere", color=(0.2, 1, 0.9), emission=(0.4, 2.5, 2.2))]),
        display("Hint", "A / D\nTURN", (0, 0.06, -0.135), (0.12, 0.08), res=(120, 80), font=28, color=(0.75, 0.85, 0.85), bg=(0.05, 0.06, 0.06)),
        click_button("turn_left", "Turn left", "<", (-0.15, 0.06, -0.135), [call(ref("specimen"), "Rotate", "RotateObject", arg=-30.0)],
                     size=(0.1, 0.08)),
        click_button("turn_right", "Turn right", ">", (0.15, 0.06, -0.135), [call(ref("specimen"), "Rotate", "RotateObject", arg=30.0)],
                     size=(0.1, 0.08))]),
    O("Lamps", pos=(-0.12, 1.1, 0.27), children=[
        box("Right lamp", (-0.12, 0, 0), (0.1, 0.1, 0.04), prim="Sphere", color=(0.1, 0.9, 0.3), emission=(0.3, 2.5, 0.8), active=False, id="right"),
        box("Wrong lamp", (0.12, 0, 0), (0.1, 0.1, 0.04), prim="Sphere", color=(0.9, 0.15, 0.1), emission=(2.5, 0.3, 0.2), active=False, id="wrong"),
        box("Sockets", (0, 0, 0.025), (0.4, 0.14, 0.02), color=(0.08, 0.09, 0.1)),
        O("Bell", active=False, comps=[{"type": "AudioSource", "clip": "sounds/ui_click.ogg", "playOnAwake": True, "spatialBlend": 1,
                                        "outputAudioMixerGroup": "SFX"}])]),
    O("Panel", pos=(0.25, 0.93, -0.2), rot=(60, 0, 0), children=[
        hover_button("match", "Matches", "MATCHES\nFILE", (-0.2, 0, 0), [call(ref("sorting"), "Organism7Wrong", "WrongOrRightManager")],
                     size=(0.22, 0.12), color=(0.45, 0.45, 0.2), cooldown=1),
        hover_button("anomaly", "Anomaly", "ANOMALY", (0.05, 0, 0), [call(ref("sorting"), "Organism7Correct", "WrongOrRightManager")],
                     size=(0.24, 0.12), color=(0.55, 0.2, 0.2), cooldown=1),
        hover_button("reset", "Reset", "RESET", (0.28, 0, 0), [call(ref("sorting"), "CorrectButton", "WrongOrRightManager")],
                     size=(0.18, 0.12), color=(0.25, 0.35, 0.4), cooldown=1)])]))

# ---------------------------------------------------------------- counter
lines = ["SAMPLES LOGGED\n0 / 3", "SAMPLES LOGGED\n1 / 3", "SAMPLES LOGGED\n2 / 3", "QUOTA MET  3 / 3\nReport to containment"]
save("templates/Counter.json", O("Counter", id="counter", comps=[
    {"type": "CounterScript", "Sound": ref("sound"),
     "onCountOne": [call(ref("c0"), "SetActive", arg=False), call(ref("c1"), "SetActive", arg=True)],
     "onCounttwo": [call(ref("c1"), "SetActive", arg=False), call(ref("c2"), "SetActive", arg=True)],
     "onCountThree": [call(ref("c2"), "SetActive", arg=False), call(ref("c3"), "SetActive", arg=True),
                      call(ref("alarm"), "SetActive", arg=True)]}], children=[
    box("Housing", (0, 0, 0.03), (0.5, 0.36, 0.06), material=M + "body_dark.json", collider=True),
    O("Readout", children=[display("Count %d" % i, t, (0, 0.05, -0.002), (0.44, 0.18), res=(352, 144), font=36 if i < 3 else 28,
                                   color=(0.45, 1, 0.75) if i < 3 else (1, 0.55, 0.3), active=(i == 0), id="c%d" % i)
                           for i, t in enumerate(lines)]),
    hover_button("log", "Log sample", "LOG SAMPLE", (0, -0.12, -0.01), [call(ref("counter"), "IncrementCount", "CounterScript")],
                 size=(0.32, 0.1), color=(0.2, 0.45, 0.55), cooldown=1),
    O("Sound", id="sound", active=False, comps=[{"type": "AudioSource", "clip": "sounds/keypad_ok.ogg", "playOnAwake": True,
                                                  "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}]),
    O("Alarm", id="alarm", active=False, pos=(0, 0.22, 0), children=[
        box("Beacon", (0, 0, 0), (0.06, 0.06, 0.06), prim="Sphere", color=(1, 0.3, 0.1), emission=(3, 0.6, 0.2)),
        O("Glow", comps=[{"type": "Light", "intensity": 1.2, "range": 3, "color": [1, 0.35, 0.15, 1]}]),
        O("Tone", comps=[{"type": "AudioSource", "clip": "sounds/alarm.ogg", "playOnAwake": True, "volume": 0.35, "spatialBlend": 1,
                          "outputAudioMixerGroup": "SFX"}])])]))

# ---------------------------------------------------------------- centrifuge (hold to spin)
save("templates/Centrifuge.json", O("Centrifuge", id="centrifuge", comps=[
    {"type": "RotateManager", "rotatingObjects": [ref("rotor")], "rotateSound": ref("whine")}], children=[
    box("Body", (0, 0.4, 0), (0.7, 0.4, 0.7), prim="Cylinder", material=M + "body.json", collider=True),
    box("Rim", (0, 0.81, 0), (0.72, 0.02, 0.72), prim="Cylinder", material=M + "body_dark.json"),
    O("Rotor", id="rotor", pos=(0, 0.84, 0), comps=[{"type": "RotatingObject", "rotationSpeed": 900}], children=[
        box("Hub", (0, 0, 0), (0.12, 0.04, 0.12), prim="Cylinder", material=M + "body_dark.json"),
        box("Arm A", (0, 0.02, 0), (0.56, 0.03, 0.06), material=M + "body.json"),
        box("Arm B", (0, 0.02, 0), (0.06, 0.03, 0.56), material=M + "body.json"),
        box("Tube", (0.26, 0.05, 0), (0.04, 0.05, 0.04), prim="Cylinder", color=(0.7, 0.1, 0.1), emission=(0.4, 0.02, 0.02))]),
    O("Whine", id="whine", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "playOnAwake": False, "volume": 0.5, "pitch": 2.8,
                                   "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}]),
    # The hold button: gazed at by the player's gaze ray, held with E or the pointer.
    O("Hold button", pos=(0, 0.55, -0.37), rot=(30, 0, 0), layer="Interactable", comps=[
        {"type": "BoxCollider", "size": [0.36, 0.18, 0.06]},
        {"type": "OnHold", "onInteractHold": [call(ref("centrifuge"), "StartAllRotations", "RotateManager")],
         "onInteractRelease": [call(ref("centrifuge"), "StopAllRotations", "RotateManager")]}], children=[
        box("Plate", (0, 0, 0.01), (0.36, 0.18, 0.02), material=M + "body_dark.json"),
        display("Label", "HOLD TO SPIN\nE  /  USE", (0, 0, -0.002), (0.33, 0.15), res=(264, 120), font=40, color=(1, 0.8, 0.4),
                bg=(0.07, 0.05, 0.02))])]))

# ---------------------------------------------------------------- microscope (the model in the room)
save(A + "Microscope.controller.json", trig_controller(["Use"], "Ready", [
    {"name": "Ready", "clip": {"length": 0.2, "events": [{"time": 0, "op": "ReadyMicro"}, {"time": 0, "op": "ReadyUP"},
                                                         {"time": 0, "op": "ReadyDown"}, {"time": 0, "op": "ActivateTrigger"}]}},
    {"name": "InUse", "clip": {"length": 0.2, "events": [{"time": 0, "op": "ButtonPressed"}, {"time": 0, "op": "DeactivateTrigger"}]}}], [
    {"from": "Ready", "to": "InUse", "conditions": [{"param": "Use", "mode": "If"}]}]))
save("templates/Microscope.json", O("Microscope", id="scope", comps=[
    {"type": "Animator", "controller": A + "Microscope.controller.json"},
    {"type": "MicroscopeActivate", "ReadyButton": ref("ready"), "PressedButton": ref("busy"), "ButtonColliderUp": ref("up"),
     "ButtonColliderDown": ref("down"), "MicroscopeTrigger": ref("eyepiece")}], children=[
    box("Base", (0, 0.02, 0.02), (0.24, 0.04, 0.3), material=M + "body_dark.json"),
    box("Pillar", (0, 0.2, 0.12), (0.06, 0.34, 0.07), material=M + "body_dark.json"),
    box("Arm", (0, 0.38, 0.05), (0.06, 0.06, 0.2), material=M + "body_dark.json"),
    box("Stage", (0, 0.14, -0.01), (0.16, 0.015, 0.14), material=M + "body.json"),
    box("Slide", (0, 0.15, -0.01), (0.09, 0.003, 0.03), material=M + "glass.json"),
    box("Objective", (0, 0.22, -0.01), (0.035, 0.06, 0.035), prim="Cylinder", material=M + "body.json"),
    box("Tube", (0, 0.36, -0.01), (0.05, 0.09, 0.05), prim="Cylinder", material=M + "body.json"),
    box("Ready lamp", (0.07, 0.05, -0.13), (0.02, 0.02, 0.01), color=(0.1, 0.8, 0.3), emission=(0.2, 1.6, 0.5), id="ready"),
    box("Busy lamp", (0.07, 0.05, -0.13), (0.02, 0.02, 0.01), color=(0.9, 0.35, 0.1), emission=(1.8, 0.6, 0.1), active=False, id="busy"),
    box("Focus up", (0.05, 0.2, 0.12), (0.05, 0.012, 0.05), prim="Cylinder", rot=(0, 0, 90), material=M + "body.json", id="up"),
    box("Focus down", (-0.05, 0.2, 0.12), (0.05, 0.012, 0.05), prim="Cylinder", rot=(0, 0, 90), material=M + "body.json", id="down"),
    display("In line", "SAMPLE IN LINE", (0, 0.02, -0.16), (0.2, 0.03), res=(200, 30), font=18, color=(0.4, 1, 0.6), active=False, id="inline"),
    # Using the eyepiece starts the microscope view (the scene binds the view rig).
    O("Eyepiece", id="eyepiece", pos=(0, 0.45, -0.03), rot=(-35, 0, 0), layer="Interactable", comps=[
        {"type": "BoxCollider", "size": [0.16, 0.2, 0.16]},
        {"type": "ClickAction", "raycastCamera": None, "hoverOverObject": ref("look"), "onClick": [call(ref("scope"), "SetTrigger", "Animator", "Use")]}],
      children=[box("Ocular", (0, 0, 0), (0.04, 0.05, 0.04), prim="Cylinder", material=M + "body_dark.json"),
                display("Look", "LOOK", (0, 0.1, -0.04), (0.1, 0.035), res=(100, 36), font=22, color=(0.5, 1, 0.8), active=False, id="look")])]))

# ---------------------------------------------------------------- microscope view rig
def rect(amin, amax, size, pos, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot: r["pivot"] = list(pivot)
    return r

def ui_text(name, text, amin, amax, size, pos, font=20, color=(0.8, 0.9, 0.9), align="MiddleCenter", **kw):
    return O(name, comps=[rect(amin, amax, size, pos), {"type": "Text", "text": text, "fontSize": font, "alignment": align,
                                                         "color": list(color) + [1]}], **kw)

def vbutton(name, label, button, amin, pos, size=(84, 84)):
    return O(name, comps=[rect(amin, amin, size, pos), {"type": "Image", "color": [0.35, 0.5, 0.5, 0.35]},
                          {"type": "VirtualButton", "buttonName": button}], children=[
        ui_text("Label", label, (0, 0), (1, 1), (0, 0), (0, 0), font=28, color=(0.85, 1, 0.95))])

def ui_button(name, label, amin, pos, on_click, size=(120, 60)):
    return O(name, comps=[rect(amin, amin, size, pos), {"type": "Image", "color": [0.1, 0.16, 0.17, 0.85]},
                          {"type": "Button", "onClick": on_click, "highlightedColor": [1.5, 1.8, 1.7, 1], "pressedColor": [0.7, 0.8, 0.8, 1]}],
             children=[ui_text("Label", label, (0, 0), (1, 1), (0, 0), (0, 0), font=24, color=(0.85, 1, 0.95))])

slides = [("Slide leaf", "leaf", "SLIDE 1 / 3   P-14, declared leaf tissue"), ("Slide blood", "blood", "SLIDE 2 / 3   reference: blood smear"),
          ("Slide organism 7", "organism7", "SLIDE 3 / 3   ORGANISM 7 - no cell walls, moving")]
save("templates/MicroscopeView.json", O("MicroscopeView", id="view", comps=[
    {"type": "DeactivateMicroscope", "microscopeManager": None}], children=[
    O("Eyepiece camera", id="cam", tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 60, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1], "nearClipPlane": 0.05, "farClipPlane": 50},
        {"type": "AudioListener"},
        {"type": "MicroscopeCamera", "zoomSlider": ref("zoom"), "moveSound": ref("pan"), "zoomSound": ref("whirr")}]),
    O("Slides", id="slides", pos=(0, 0, 5), comps=[{"type": "ObjectManager", "objects": [ref("s%d" % i) for i in range(3)]}], children=[
        O(n, id="s%d" % i, scale=[10, 10, 1], comps=[mr("Quad", M + "slide_%s.json" % t, shadows=False)]) for i, (n, t, c) in enumerate(slides)]),
    O("Pan sound", id="pan", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": True, "playOnAwake": False, "volume": 0.25,
                                     "pitch": 2.4, "outputAudioMixerGroup": "SFX"}]),
    O("Zoom sound", id="whirr", comps=[{"type": "AudioSource", "clip": "sounds/hum.ogg", "loop": True, "playOnAwake": False, "volume": 0.3,
                                        "pitch": 0.7, "outputAudioMixerGroup": "SFX"}]),
    O("View UI", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 10}], children=[
        O("Mask", comps=[rect((0.5, 0.5), (0.5, 0.5), (1400, 1400), (0, 0)),
                         {"type": "RawImage", "texture": "textures/lab/eyepiece_mask.png", "raycastTarget": False}]),
        O("Edge left", comps=[rect((0, 0), (0.5, 1), (-700, 0), (0, 0), pivot=(0, 0.5)), {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": False}]),
        O("Edge right", comps=[rect((0.5, 0), (1, 1), (-700, 0), (0, 0), pivot=(1, 0.5)), {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": False}]),
        O("Captions", id="captions", comps=[rect((0.5, 1), (0.5, 1), (900, 40), (0, -36)),
                                             {"type": "ObjectManager", "objects": [ref("cap%d" % i) for i in range(3)]}], children=[
            ui_text("Caption %d" % i, c, (0, 0), (1, 1), (0, 0), (0, 0), font=22, color=(0.6, 1, 0.85), id="cap%d" % i)
            for i, (n, t, c) in enumerate(slides)]),
        ui_text("Help", "{key:GameControls/Movement/up|W} {key:GameControls/Movement/left|A} {key:GameControls/Movement/down|S} "
                "{key:GameControls/Movement/right|D}  move the slide      {key:GameControls/Interacting|E} / Q  zoom      "
                "{key:GameControls/Reloading|R}  back", (0.5, 0), (0.5, 0), (900, 30), (0, 24), font=18,
                color=(0.6, 0.7, 0.7)),
        O("Zoom", comps=[rect((1, 0.5), (1, 0.5), (18, 300), (-60, 0)), {"type": "Image", "color": [0.1, 0.14, 0.14, 0.9]},
                         {"type": "Slider", "id": "zoom", "direction": "TopToBottom", "minValue": 20, "maxValue": 60, "value": 60,
                          "fillRect": ref("zoomfill"), "interactable": False}], children=[
            O("Fill", id="zoomfill", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "color": [0.35, 0.9, 0.75, 0.85], "raycastTarget": False}]),
            ui_text("Label", "ZOOM", (0.5, 1), (0.5, 1), (80, 24), (0, 22), font=16, color=(0.6, 0.8, 0.8))]),
        vbutton("W", "W", "W", (0, 0), (150, 210)), vbutton("A", "A", "A", (0, 0), (60, 120)),
        vbutton("S", "S", "S", (0, 0), (150, 120)), vbutton("D", "D", "D", (0, 0), (240, 120)),
        vbutton("Zoom in", "+", "BtnBig", (1, 0), (-150, 210)), vbutton("Zoom out", "-", "BtnSmall", (1, 0), (-150, 120)),
        vbutton("Back", "R", "R", (1, 1), (-70, -70), size=(96, 72)),
        ui_button("Previous slide", "< SLIDE", (0, 1), (110, -80), [call(ref("slides"), "ActivateObjectBefore", "ObjectManager"),
                                                                    call(ref("captions"), "ActivateObjectBefore", "ObjectManager")], size=(150, 52)),
        ui_button("Next slide", "SLIDE >", (0, 1), (280, -80), [call(ref("slides"), "ActivateNextObject", "ObjectManager"),
                                                                call(ref("captions"), "ActivateNextObject", "ObjectManager")], size=(150, 52))])]))

save("templates/LabFade.json", O("LabFade", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 30}], children=[
    O("Fade", id="fade", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "color": [0, 0, 0, 1]},
                                {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False},
                                {"type": "Animator", "controller": "animations/Fade.controller.json"}])]))

# ---------------------------------------------------------------- item list
save(A + "Toast.controller.json", {"parameters": [], "layers": [{"name": "Base Layer", "entry": "Show", "states": [
    {"name": "Show", "clip": {"length": 3.0, "curves": [{"path": "", "property": "active", "keys": [[0, 1], [3.0, 0]]},
                                                        {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.25, 1], [2.5, 1], [3.0, 0]]}]}}],
    "transitions": []}]})

def item(name, label, color):
    return O(name, id=name.lower(), active=False, comps=[rect((0, 0), (1, 0), (0, 52), (0, 34)),
                                                         {"type": "Image", "color": [0.08, 0.11, 0.12, 0.9], "raycastTarget": False}],
             children=[O("Swatch", comps=[rect((0, 0.5), (0, 0.5), (34, 34), (28, 0)), {"type": "Image", "color": list(color) + [1]}]),
                       ui_text("Name", label, (0, 0), (1, 1), (-64, 0), (22, 0), font=22, align="MiddleLeft", color=(0.88, 0.95, 0.92))])

def toast(name, text, row):
    """A "picked up" panel; each item has its own row, so two pick-ups in a row both read."""
    return O(name, id=name.replace(" ", "_").lower(), active=False, comps=[
        rect((0.5, 0), (0.5, 0), (420, 56), (0, 150 + 66 * row)), {"type": "Image", "color": [0.05, 0.08, 0.08, 0.92]},
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}, {"type": "Animator", "controller": A + "Toast.controller.json"}],
             children=[ui_text("Text", text, (0, 0), (1, 1), (0, 0), (0, 0), font=24, color=(0.75, 1, 0.85))])

# Above the touch controls, so the list's own buttons take presses; the rest lets them through.
save("templates/Inventory.json", O("Inventory", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                                         "sortingOrder": 6}], children=[
    O("Items", id="items", tag="Inventory", comps=[
        rect((1, 0.62), (1, 0.62), (250, 120), (-150, 0)),
        {"type": "InventoryList", "letterKeys": False, "ChangeSound": ref("click"), "KnifeInventory": ref("knife"), "BlasterInventory": ref("blaster"),
         "HelmetInventory": ref("helmet"), "KnifePickUpUI": ref("knife_picked_up"), "BlasterPickUpUI": ref("blaster_picked_up")},
        {"type": "InventoryManager", "inventoryList": ref("items"), "HelmetPickUpUI": ref("helmet_picked_up")},
        {"type": "AudioSource", "id": "click", "clip": "sounds/ui_click.ogg", "playOnAwake": False, "outputAudioMixerGroup": "SFX"}], children=[
        ui_text("Header", "CARRYING", (0, 1), (1, 1), (0, 28), (0, -14), font=17, align="MiddleLeft", color=(0.55, 0.68, 0.68)),
        ui_button("Previous", "<", (1, 1), (-62, -14), [call(ref("items"), "SelectPreviousItem", "InventoryList")], size=(44, 36)),
        ui_button("Next", ">", (1, 1), (-14, -14), [call(ref("items"), "SelectNextItem", "InventoryList")], size=(44, 36)),
        item("Knife", "Utility knife", (0.7, 0.72, 0.75)), item("Blaster", "Sample blaster", (0.3, 0.6, 0.9)),
        item("Helmet", "Hard hat", (0.95, 0.75, 0.1))]),
    toast("Knife picked up", "Picked up: utility knife", 0), toast("Blaster picked up", "Picked up: sample blaster", 1),
    toast("Helmet picked up", "Picked up: hard hat", 2)]))

save("templates/InventoryHelmetPickup.json", O("InventoryHelmetPickup", id="pickup", layer="Interactable", comps=[
    {"type": "BoxCollider", "size": [0.34, 0.2, 0.38], "center": [0, 0.1, 0]},
    {"type": "InventoryFinder", "functionName": "AddHelmet"},
    {"type": "ClickAction", "raycastCamera": None, "hoverOverObject": ref("label"),
     "onClick": [call(ref("pickup"), "AddToInventory", "InventoryFinder"), call(ref("pickup"), "SetActive", arg=False)]}], children=[
    O("Shell", scale=[0.3, 0.28, 0.34], comps=[mr(mesh="meshes/lab/dome.obj", color=(0.95, 0.72, 0.08))]),
    box("Brim", (0, 0.005, -0.03), (0.36, 0.01, 0.42), prim="Cylinder", color=(0.9, 0.68, 0.08)),
    display("Label", "HARD HAT  (click)", (0, 0.32, 0), (0.3, 0.05), res=(240, 40), font=22, color=(1, 0.85, 0.4), active=False, id="label")]))

save("templates/InventoryKnifePickup.json", O("InventoryKnifePickup", id="pickup", layer="Interactable", comps=[
    {"type": "BoxCollider", "size": [0.26, 0.06, 0.1]},
    {"type": "ClickAction", "raycastCamera": None, "hoverOverObject": ref("label"), "onClick": [call(ref("pickup"), "SetActive", arg=False)]}], children=[
    box("Handle", (-0.04, 0, 0), (0.14, 0.025, 0.035), color=(0.85, 0.3, 0.1)),
    box("Blade", (0.08, 0, 0), (0.1, 0.008, 0.025), material=M + "body.json"),
    display("Label", "UTILITY KNIFE  (click)", (0, 0.12, 0), (0.3, 0.05), res=(240, 40), font=20, color=(1, 0.85, 0.4), active=False, id="label")]))

save("templates/LabBench.json", O("LabBench", children=[
    prop("Top", (0, 0, 0), "bench_top", M + "bench.json", (2.0, 0.05, 0.8), (0, 0.88, 0)),
    prop("Cabinet", (0, 0, 0), "bench_frame", M + "body.json", (0.7, 0.86, 0.66), (-0.6, 0.43, 0.05))]))
