#!/usr/bin/env python3
"""Writes the device room "LabDevices" and the greybox "Level0" from the lab templates.
Level0 keeps the shell's pieces (lift, stairs, the ending, the pause menu, the level UI)
as they stand in the current file and rebuilds everything around them.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lablib import *

M = "materials/lab/"
CAM = "CameraHolder/CameraPitch/CameraEffects/Main Camera"

def cam():
    return ref("player", CAM)

def player(pos, rot=(0, 0, 0), extra=()):
    """The kit player with the lab's view mount: click ray, gaze ray and the carrying hand."""
    return O("Player", template="Player", id="player", pos=pos, rot=rot, children=[
        O("View mount", id="mount", comps=[
            {"type": "FollowView", "target": cam()},
            {"type": "PlayerAim", "headPos": cam()},
            {"type": "RaycastHandler", "raycastDistance": 3, "interactableLayer": 1 << 9}], children=[
            O("Hand", pos=(0.32, -0.42, 0.7), children=[
                O("Container in hand", id="inhand", active=False, scale=0.8, children=[
                    box("Pot", (0, 0.09, 0), (0.22, 0.09, 0.22), prim="Cylinder", material=M + "body_dark.json"),
                    O("Plant", pos=(0, 0.18, 0), scale=0.7, comps=[mr(mesh="meshes/lab/leaves.obj", material=M + "plant.json")])])])]),
        hud(), O("Inventory", template="Inventory", id="inventory")] + list(extra))

def devices(p):
    """Every lab device, wired together. `p` gives each one's position (and yaw)."""
    def at(k):
        v = p[k]
        return v[:3], (0, v[3] if len(v) > 3 else 0, 0)
    objs = []
    # Shared pieces: the hover ray, the fade and the microscope's swap.
    objs.append(O("Hover", comps=[{"type": "HoverManager"}]))
    objs.append(O("Fade", template="LabFade", id="fade"))
    objs.append(O("Microscope manager", id="scopeman", comps=[{"type": "MicroscopeManager", "Microscope": ref("view"), "Player": ref("player"),
                                                               "MicroscopeObj": ref("scope"), "ani": ref("fade", "Fade")}]))
    # Keypad, its mirror and the door it opens.
    pos, rot = at("keypad")
    objs.append(O("Keypad", template="Keypad", id="keypad", pos=pos, rot=rot, set=[
        {"component": "KeypadController", "PasteInText": ref("kscreen", "Screen"),
         "OnCorrectPassword": [call(ref("keypad", "Ok"), "PlayOneShot", "AudioSource"), call(ref("keypad"), "WaitAndClearTwo", "KeypadController"),
                               call(ref("secdoor"), "OpenClose", "DoorController")]}]))
    pos, rot = at("keypad screen")
    objs.append(O("Keypad screen", template="KeypadScreen", id="kscreen", pos=pos, rot=rot))
    pos, rot = at("security door")
    objs.append(O("Security door", template="LabSecurityDoor", id="secdoor", pos=pos, rot=rot))
    # Microscope bench: the microscope, its view rig (far from the rooms) and the computer.
    pos, rot = at("bench")
    objs.append(O("Microscope bench", template="LabBench", pos=pos, rot=rot, children=[
        O("Microscope", template="Microscope", id="scope", pos=(-0.45, 0.905, -0.05), set=[
            {"path": "Eyepiece", "component": "ClickAction", "raycastCamera": cam(), "onClick": [
                call(ref("scope"), "SetTrigger", "Animator", "Use"), call(ref("fade", "Fade"), "SetTrigger", "Animator", "Fade"),
                call(ref("scopeman"), "ActivateMicroscope", "MicroscopeManager")]}]),
        O("Computer", template="Computer", id="computer", pos=(0.45, 0.905, 0.05), rot=(0, 10, 0), set=[
            {"path": path, "component": "ClickAction", "raycastCamera": cam()}
            for path in ("Buttons/On buttons/Next", "Buttons/On buttons/Off", "Buttons/Off buttons/On")])]))
    objs.append(O("Microscope view", template="MicroscopeView", id="view", active=False, pos=(0, -60, 0), set=[
        {"component": "DeactivateMicroscope", "microscopeManager": ref("scopeman")}]))
    # The sample line: conveyor, turntable station, grabber, scanner; their buttons unlock together.
    objs.append(O("Station buttons", id="buttons", comps=[{"type": "Buttons", "MicroscopeButton": ref("scope", "In line"),
                                                             "GrabberButton": ref("grabber", "Panel/Lift"), "ScannerButton": ref("scanner", "In line")}]))
    pos, rot = at("conveyor")
    objs.append(O("Conveyor", template="Conveyor", id="conveyor", pos=pos, rot=rot, set=[
        {"component": "AnimationEventRelay", "hooks": [{"name": "arrived", "onEvent": [
            call(ref("placing", "Panel/Take"), "SetActive", arg=True), call(ref("buttons"), "ActivateButtons", "Buttons")]}]}]))
    pos, rot = at("placing")
    objs.append(O("Placing station", template="PlacingStation", id="placing", pos=pos, rot=rot, set=[
        {"component": "PlacingManager", "PlantContainerOnConveyor": ref("conveyor", "Sample"), "PlantContainerInHand": ref("inhand"),
         "NextButtons": ref("conveyor", "Control")},
        {"path": "Panel/PlaceBack", "component": "HoverObject", "onClickEvent": [
            call(ref("placing"), "PlaceBack", "PlacingManager"), call(ref("buttons"), "DeactivateButtons", "Buttons")]}], children=[
        O("Grabber", template="Grabber", id="grabber", pos=(0, 1.01, 0), set=[
            {"path": "Head", "component": "Grabber", "ScannerButton": ref("scanner", "Controls")}])]))
    pos, rot = at("scanner")
    objs.append(O("Scanner", template="Scanner", id="scanner", pos=pos, rot=rot, set=[
        {"component": "Scanner", "GrabberButtonCollider": ref("grabber", "Panel/Lift"),
         "ComputerText": [ref("computer", "Screen/On/Scan results/Result %d" % i) for i in range(3)],
         "grabPlantObjects": [ref("grabber", "Sealed")]}]))
    # Sorting organism 7, and the counter that logs each right answer.
    pos, rot = at("sorting")
    objs.append(O("Sorting station", template="SortingStation", id="sorting", pos=pos, rot=rot, set=[
        {"path": "Panel/Anomaly", "component": "HoverObject", "onClickEvent": [
            call(ref("sorting"), "Organism7Correct", "WrongOrRightManager"), call(ref("counter"), "IncrementCount", "CounterScript")]}], children=[
        O("Counter", template="Counter", id="counter", pos=(0.36, 1.13, 0.26))]))
    pos, rot = at("centrifuge")
    objs.append(O("Centrifuge", template="Centrifuge", pos=pos, rot=rot))
    # The item list and two things to carry.
    pos, rot = at("helmet")
    objs.append(O("Hard hat", template="InventoryHelmetPickup", pos=pos, rot=rot, set=[{"component": "ClickAction", "raycastCamera": cam()}]))
    pos, rot = at("knife")
    objs.append(O("Utility knife", template="InventoryKnifePickup", id="knife", pos=pos, rot=rot, set=[
        {"component": "ClickAction", "raycastCamera": cam(), "onClick": [
            call(ref("inventory", "Items"), "AddKnifeToInventory", "InventoryList"), call(ref("knife"), "SetActive", arg=False)]}]))
    return objs

def hud(extra=None):
    """Crosshair and a line of help, under everything else."""
    ch = [O("Crosshair", comps=[{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [6, 6]},
                                {"type": "Image", "color": [0.85, 1, 0.95, 0.7], "raycastTarget": False}]),
          O("Help", comps=[{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [900, 28], "anchoredPosition": [0, 64]},
                           {"type": "Text", "text": "Click to look around (Esc frees the mouse). Click or tap a device to use it; hold E at the centrifuge.",
                            "fontSize": 16, "alignment": "MiddleCenter", "color": [0.6, 0.7, 0.7, 0.9]}])]
    return O("Lab UI", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 1}],
             children=ch + (extra or []))

def room(name, cx, cz, w, d, h=3.2, floor_mat="materials/demo/floor.json", wall_mat="materials/demo/wall.json", skip=()):
    """Floor, ceiling and four walls with colliders; `skip` leaves walls out ("n", "s", "e", "w")."""
    parts = [O("Floor", layer="Ground", pos=(cx, -0.05, cz), comps=[{"type": "BoxCollider", "size": [w, 0.1, d]}],
               children=[O("Mesh", scale=[w, 0.1, d], comps=[mr("Cube", floor_mat)])]),
             O("Ceiling", pos=(cx, h + 0.05, cz), scale=[w, 0.1, d], comps=[mr("Cube", "materials/demo/ceiling.json")])]
    walls = {"n": (cx, cz + d / 2, w, 0.2), "s": (cx, cz - d / 2, w, 0.2), "e": (cx + w / 2, cz, 0.2, d), "w": (cx - w / 2, cz, 0.2, d)}
    for k, (x, z, sx, sz) in walls.items():
        if k in skip: continue
        parts.append(O("Wall " + k, layer="Wall", pos=(x, h / 2, z), comps=[{"type": "BoxCollider", "size": [sx, h, sz]}],
                       children=[O("Mesh", scale=[sx, h, sz], comps=[mr("Cube", wall_mat)])]))
    return O(name, children=parts)

def lamp(name, pos, intensity=1.1, rng=7):
    return O(name, template="LabLamp", pos=pos, set=[{"component": "Light", "intensity": intensity, "range": rng}])

# ================================================================ LabDevices: every device working in one room
lab_pos = {
    "security door": (-4.6, 0, 5.85), "keypad": (-3.1, 1.45, 5.82), "keypad screen": (-3.1, 2.15, 5.82),
    "bench": (-4.0, 0, 1.2), "sorting": (-1.2, 0, 1.6), "centrifuge": (1.0, 0, 1.2),
    "conveyor": (0.2, 0, 4.0), "placing": (2.9, 0, 4.0), "scanner": (4.5, 0, 4.0),
    "helmet": (-3.2, 0.93, 1.0), "knife": (-3.6, 0.92, 0.9, 30),
}
scene = {"objects": [
    O("Environment", comps=[{"type": "RenderSettings", "ambientColor": [0.16, 0.18, 0.2, 1], "ambientIntensity": 1, "fog": True,
                             "fogMode": "Exponential", "fogColor": [0.02, 0.025, 0.03, 1], "fogDensity": 0.03}]),
    room("Device room", 0, 1, 12, 10, skip=()),
    lamp("Lamp west", (-3, 3.1, 1.5), 1.5, 8), lamp("Lamp centre", (0.5, 3.1, 2.5), 1.5, 8), lamp("Lamp east", (3.0, 3.1, 3.8), 1.6, 8),
    O("Fill light", pos=(0, 2.5, -2.5), comps=[{"type": "Light", "intensity": 0.7, "range": 9, "color": [0.8, 0.9, 1, 1]}]),
    O("Story door", template="Door", pos=(5.2, 0, -1.5), rot=(0, -90, 0)),
    player((0, 1.02, -2.6)),
] + devices(lab_pos)}
save("scenes/LabDevices.scene.json", scene)

# ================================================================ Level0: the day shift's greybox lab
import copy
placeholder = json.load(open(os.path.join(ROOT, "scenes", "Level0.scene.json")))
keep = {o["name"]: o for o in placeholder["objects"]}

def wall(name, x0, z0, x1, z1, h=3.2, t=0.2, mat="materials/demo/wall.json"):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = max(abs(x1 - x0), t), max(abs(z1 - z0), t)
    return O(name, layer="Wall", pos=(cx, h / 2, cz), comps=[{"type": "BoxCollider", "size": [sx, h, sz]}],
             children=[O("Mesh", scale=[sx, h, sz], comps=[mr("Cube", mat)])])

def slab(name, cx, cz, w, d, h=3.2, floor_mat="materials/demo/floor.json"):
    return [O(name + " floor", layer="Ground", pos=(cx, -0.05, cz), comps=[{"type": "BoxCollider", "size": [w, 0.1, d]}],
              children=[O("Mesh", scale=[w, 0.1, d], comps=[mr("Cube", floor_mat)])]),
            O(name + " ceiling", pos=(cx, h + 0.05, cz), scale=[w, 0.1, d], comps=[mr("Cube", "materials/demo/ceiling.json")])]

import json as _json
L0 = {
    "keypad": (1.33, 1.45, 3.1, 90), "keypad screen": (0, 2.78, 3.86), "security door": (0, 0, 4.0),
    "bench": (-5.2, 0, 8.2), "sorting": (-1.6, 0, 8.6), "centrifuge": (1.6, 0, 8.2),
    "conveyor": (0.4, 0, 12.5), "placing": (3.1, 0, 12.5), "scanner": (4.9, 0, 12.5),
    "helmet": (-5.6, 0.93, -3.4), "knife": (-5.0, 0.92, -3.2, 40),
}
lab = devices(L0)

# The shell's placeholder pieces that reach the next scene and the ending stay as they were;
# the lift doors and the scientist now stand at the elevator.
door4 = copy.deepcopy(keep["Door4"]); door4["position"] = [0, 1.2, -7.9]
scientist = copy.deepcopy(keep["Scientist"]); scientist["position"] = [-0.8, 0.9, -6.6]
level_ui = copy.deepcopy(keep["Level UI"])
for ch in level_ui["children"]:
    if ch["name"] == "Choices":
        ch["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [200, -220]})
    if ch["name"] == "Pause":
        ch["components"][0].update({"anchoredPosition": [-140, -44]})
    if ch["name"] == "Where":
        ch["components"][1]["text"] = "Day shift. Sublevel 6. Lab 6 is through the coded door."

exit_door = copy.deepcopy(keep["Exit door"]) if "Exit door" in keep else None
replaced = {"Door4": door4, "Scientist": scientist, "Level UI": level_ui}
if exit_door:
    exit_door["position"] = [1.42, 0, -6.0]
    exit_door["rotation"] = [0, -90, 0]
    replaced["Exit door"] = exit_door
SHELL = ("Shift radio", "Lab ambience", "Door4", "Scientist", "Elevator", "Stairs", "Lift", "Exit door", "Exit", "Pause menu", "Level UI")
shell_parts = [replaced.get(o["name"], o) for o in placeholder["objects"] if o["name"] in SHELL]

geometry = O("Greybox", children=
    slab("Elevator", 0, -9, 2.4, 2.4) + slab("Corridor", 0, -2, 3, 12) + slab("Locker room", -4.5, -3, 6, 6) + slab("Lab", 0, 11, 16, 14) +
    [wall("Elevator back", -1.2, -10.2, 1.2, -10.2), wall("Elevator left", -1.2, -10.2, -1.2, -7.8), wall("Elevator right", 1.2, -10.2, 1.2, -7.8),
     wall("Corridor east", 1.5, -8, 1.5, 4), wall("Corridor west south", -1.5, -8, -1.5, -4.6), wall("Corridor west north", -1.5, -1.4, -1.5, 4),
     wall("Corridor south left", -1.5, -8, -0.9, -8), wall("Corridor south right", 0.9, -8, 1.5, -8),
     wall("Locker north", -7.5, 0, -1.5, 0), wall("Locker south", -7.5, -6, -1.5, -6), wall("Locker west", -7.5, -6, -7.5, 0),
     wall("Lab south left", -8, 4, -1.1, 4), wall("Lab south right", 1.1, 4, 8, 4), wall("Lab north", -8, 18, 8, 18),
     wall("Lab west", -8, 4, -8, 18), wall("Lab east", 8, 4, 8, 18),
     O("Lockers", pos=(-7.1, 0, -3), children=[box("Locker %d" % i, (0, 1.0, -2 + i * 0.62), (0.55, 2.0, 0.6), material=M + "body.json", collider=True)
                                               for i in range(7)]),
     O("Locker bench", template="LabBench", pos=(-5.2, 0, -3.4), rot=(0, 0, 0)),
     O("Code note", template="LabCodeNote", pos=(-4.6, 0.907, -3.5), rot=(0, 15, 0)),
     O("Locker door", template="Door", pos=(-1.5, 0, -3.6), rot=(0, 90, 0))])

anchors = O("Story anchors", children=[
    O("Elevator start", pos=(0, 0, -9)), O("Lamps", pos=(0, 3.1, 0)), O("Ambience", pos=(0, 2, 0)),
    O("Health pack", pos=(-3.0, 0.95, -5.4)), O("Steam leak", pos=(1.2, 0.5, -1.0)),
    O("Power room", pos=(11, 0, 11)), O("Containment lab", pos=(0, 0, 21)), O("Canteen spoon scene", pos=(-11, 0, 14))])

lamps = [lamp("Corridor lamp %d" % i, (0, 3.1, z), 1.2, 7) for i, z in enumerate((-6, -1.5, 2.5))] + \
        [lamp("Locker lamp", (-4.5, 3.1, -3), 1.2, 7)] + \
        [lamp("Lab lamp %d" % i, (x, 3.1, z), 1.5, 8) for i, (x, z) in enumerate(((-4, 8), (0, 8), (4, 8), (-3, 13), (2, 13), (5, 14)))]

# The day shift's mood: humming lamps that flicker, an ambience that slowly darkens, the
# scientist's first words a few seconds after the lift, and machine sounds at random.
story_beats = [
    O("Flickering lamp A", template="LabLamp", pos=(-2, 2.95, -4)),
    O("Flickering lamp B", template="LabLamp", pos=(2, 2.95, 6)),
    O("Mood", comps=[{"type": "AmbientLightFader", "targetColor": [0.03, 0.035, 0.045, 1], "fadeDuration": 40,
                      "delayBeforeFade": 60}]),
    O("Scientist talk", id="talk", template="DialoguePanel", active=False),
    O("Talk timer", comps=[{"type": "ActivateAfterTime", "objectToActivate": {"ref": "talk"}, "activateTime": 9}]),
    O("Drip", id="drip", pos=(-3, 2.8, 6), comps=[{"type": "AudioSource", "clip": "sounds/insect_chitter.ogg",
                                                   "playOnAwake": False, "spatialBlend": 1}]),
    O("Vent", id="vent", pos=(3, 2.9, 1), comps=[{"type": "AudioSource", "clip": "sounds/power_down.ogg",
                                                  "playOnAwake": False, "spatialBlend": 1}]),
    O("Random ambience", comps=[{"type": "RandomAudioPlayer", "audioObjects": [{"ref": "drip"}, {"ref": "vent"}],
                                 "minDelay": 20, "maxDelay": 60}]),
]

level0 = {"objects": [
    O("Environment", comps=[{"type": "RenderSettings", "ambientColor": [0.12, 0.14, 0.16, 1], "ambientIntensity": 1, "fog": True,
                             "fogMode": "Exponential", "fogColor": [0.01, 0.012, 0.016, 1], "fogDensity": 0.045}]),
    geometry, anchors, O("Lighting", children=lamps),
] + story_beats + shell_parts + [
    player((0, 1.02, -9.0)),
] + lab}
save("scenes/Level0.scene.json", level0)
