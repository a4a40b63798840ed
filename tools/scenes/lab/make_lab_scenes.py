#!/usr/bin/env python3
"""Writes the device room "LabDevices" and the day shift "Level0" from the lab templates.
Every piece of Level0 is built here (no generated scene is read back); the power room
comes from power_room.py, the furniture's meshes from tools/meshes/make_lab_props.py.
"""
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lablib import *
from power_room import power_room  # noqa

M = "materials/lab/"
CAM = "CameraHolder/CameraPitch/CameraEffects/Main Camera"

def cam():
    return ref("player", CAM)

def player(pos, rot=(0, 0, 0), extra=(), in_hand=()):
    """The kit player with the lab's view mount: click ray, gaze ray and the carrying hand
    (`in_hand`: more things the hand can show)."""
    return O("Player", template="Player", id="player", pos=pos, rot=rot, children=[
        O("View mount", id="mount", comps=[
            {"type": "FollowView", "target": cam()},
            {"type": "PlayerAim", "headPos": cam()},
            {"type": "RaycastHandler", "raycastDistance": 3, "interactableLayer": 1 << 9}], children=[
            O("Hand", pos=(0.32, -0.42, 0.7), children=[
                O("Container in hand", id="inhand", active=False, scale=0.8, children=[
                    box("Pot", (0, 0.09, 0), (0.22, 0.09, 0.22), prim="Cylinder", material=M + "body_dark.json"),
                    O("Plant", pos=(0, 0.18, 0), scale=0.7, comps=[mr(mesh="meshes/lab/leaves.obj", material=M + "plant.json")])])] +
                list(in_hand))]),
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
    right = keypad_right(call(ref("secdoor"), "OpenClose", "DoorController"))
    right[0]["target"] = ref("keypad", "Ok")
    objs.append(O("Keypad", template="Keypad", id="keypad", pos=pos, rot=rot, set=[
        {"component": "KeypadController", "PasteInText": ref("kscreen", "Screen"), "OnCorrectPassword": right}]))
    # The mirror hangs beside the keypad (to its left, clear of the item list on the right
    # of the screen) at eye height, in view while the player types.
    yaw = math.radians(rot[1])
    side, up = -0.5, 0.15
    objs.append(O("Keypad screen", template="KeypadScreen", id="kscreen", rot=rot,
                  pos=(round(pos[0] + side * math.cos(yaw), 3), round(pos[1] + up, 3), round(pos[2] - side * math.sin(yaw), 3))))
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
            call(ref("sorting"), "Organism7Correct", "WrongOrRightManager"), call(ref("counter"), "IncrementCount", "CounterScript")]}] + [
        {"path": "Jar/" + b, "component": "ClickAction", "raycastCamera": cam()} for b in ("Turn left", "Turn right")], children=[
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
                           {"type": "Text", "text": "Click to look around (Esc frees the mouse). Click or tap a device; at a door, key or terminal hold {key:GameControls/Interacting|E} (or USE).",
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
    "security door": (-4.6, 0, 5.85), "keypad": (-1.85, 1.45, 5.82),
    "bench": (-4.0, 0, 1.2), "sorting": (-1.2, 0, 1.6), "centrifuge": (1.0, 0, 1.2),
    "conveyor": (0.2, 0, 4.0), "placing": (2.9, 0, 4.0), "scanner": (4.5, 0, 4.0),
    "helmet": (-3.2, 0.93, 1.0), "knife": (-4.85, 0.92, 0.95, 30),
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
# Every piece of Level0 is built here; no generated scene is read back as input.
STEEL_DOOR = M + "body.json"

# Level0's surfaces: the lab's tiles and panels, one material per tiling so a tile keeps its
# size on a long wall and a short one alike (materials/level0/, written with the scene).
L0_SURFACES = {
    "floor": ({"shader": "Lit", "texture": "textures/floor_tiles.png", "color": "#c8ccc8", "smoothness": 0.55}, 1.5),
    "wall": ({"shader": "Lit", "texture": "textures/wall_panels.png", "color": "#b8c0c4", "smoothness": 0.35}, 1.6),
    "ceiling": ({"shader": "Lit", "texture": "textures/ceiling_tiles.png", "color": "#a0a0a0", "smoothness": 0.05}, 1.0)}
_l0_written = set()
for _old in (os.listdir(os.path.join(ROOT, "materials", "level0")) if os.path.isdir(os.path.join(ROOT, "materials", "level0")) else []):
    os.remove(os.path.join(ROOT, "materials", "level0", _old))

def surface(kind, w, h):
    base, size = L0_SURFACES[kind]
    m = dict(base)
    u, v = max(1, round(w / size)), max(1, round(h / (3.2 / 2 if kind == "wall" else size)))
    rel = "materials/level0/%s_%dx%d.json" % (kind, u, v)
    if rel not in _l0_written:
        _l0_written.add(rel)
        m["tiling"] = [u, v]
        save(rel, m)
    return rel

def wall(name, x0, z0, x1, z1, h=3.2, t=0.2, mat=None):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = max(abs(x1 - x0), t), max(abs(z1 - z0), t)
    mat = mat or surface("wall", max(sx, sz), h)
    return O(name, layer="Wall", pos=(cx, h / 2, cz), comps=[{"type": "BoxCollider", "size": [sx, h, sz]}],
             children=[O("Mesh", scale=[sx, h, sz], comps=[mr("Cube", mat)])])

def slab(name, cx, cz, w, d, h=3.2, floor_mat=None):
    # The ceiling is solid: no jump leaves the level over a wall.
    return [O(name + " floor", layer="Ground", pos=(cx, -0.05, cz), comps=[{"type": "BoxCollider", "size": [w, 0.1, d]}],
              children=[O("Mesh", scale=[w, 0.1, d], comps=[mr("Cube", floor_mat or surface("floor", w, d))])]),
            O(name + " ceiling", layer="Wall", pos=(cx, h + 0.05, cz), comps=[{"type": "BoxCollider", "size": [w, 0.1, d]}],
              children=[O("Mesh", scale=[w, 0.1, d], comps=[mr("Cube", surface("ceiling", w, d))])])]

L0 = {
    "keypad": (1.33, 1.45, 3.1, 90), "keypad screen": (0, 2.78, 3.86), "security door": (0, 0, 4.0),
    "bench": (-5.2, 0, 8.2), "sorting": (-1.6, 0, 8.6), "centrifuge": (1.6, 0, 8.2),
    "conveyor": (0.4, 0, 12.5), "placing": (3.1, 0, 12.5), "scanner": (4.9, 0, 12.5),
    "helmet": (-7.02, 0.89, -1.9, 90), "knife": (-5.0, 0.92, -3.2, 40),
}
lab = devices(L0)

def steady_lamp(name, pos, intensity=1.2, rng=7):
    """A ceiling tube that hums steadily (the flickering ones are the LabLamp template)."""
    return O(name, pos=pos, comps=[{"type": "Light", "intensity": intensity, "range": rng, "color": [0.82, 0.95, 0.9, 1]}], children=[
        O("Tube", scale=[1.2, 0.05, 0.14], comps=[{"type": "MeshRenderer", "primitive": "Cube", "castShadows": False,
                                                   "colors": [{"name": "_EmissionColor", "value": [0.7, 0.95, 0.86, 1]}],
                                                   "floats": [{"name": "_Emission", "value": 0.9}]}]),
        box("Housing", (0, 0.05, 0), (1.3, 0.05, 0.24), color=(0.2, 0.21, 0.22))])

# Beat 1: the lift. Its doors stay shut (and solid) until the scientist arrives 8 s in; then
# `Door4` shows the leaves sliding apart into the corridor walls and the shut pair goes.
LIFT_OPEN = 1.12  # the leaves' x once open: tucked against the corridor walls
save("animations/LiftDoorsOpen.clip.json", {"length": 1.6, "curves": [
    {"path": "Left leaf", "property": "position.x", "interpolation": "smooth", "keys": [[0, -0.375], [1.6, -LIFT_OPEN]]},
    {"path": "Right leaf", "property": "position.x", "interpolation": "smooth", "keys": [[0, 0.375], [1.6, LIFT_OPEN]]}]})
save("animations/LiftDoors.controller.json", {"parameters": [], "layers": [{
    "name": "Base Layer", "entry": "Open", "states": [{"name": "Open", "clip": "animations/LiftDoorsOpen.clip.json"}], "transitions": []}]})

def lift_leaves(name, x):
    return O(name, layer="Wall", pos=(x, 1.2, -7.83), comps=[{"type": "BoxCollider", "size": [0.75, 2.4, 0.06]}], children=[
        O("Mesh", scale=[0.75, 2.4, 0.06], comps=[mr("Cube", M + "body.json")]),
        box("Stripe", (0, 0.5, 0.035), (0.7, 0.05, 0.01), color=(0.7, 0.5, 0.1), emission=(0.4, 0.25, 0.04))])

lift_shut = O("Lift doors shut", id="liftShut", children=[lift_leaves("Left leaf", -0.375), lift_leaves("Right leaf", 0.375)])
door4 = O("Door4", id="door4", active=False, comps=[
    {"type": "Animator", "controller": "animations/LiftDoors.controller.json"},
    {"type": "DeactivateAfterTime", "objectToDeactivate": ref("liftShut"), "deactivateTime": 0},
    {"type": "ActivityLog"}], children=[lift_leaves("Left leaf", -0.375), lift_leaves("Right leaf", 0.375)])
# He comes down the corridor to meet the lift (three strides), then turns to talk.
scientist = O("Scientist", id="scientist", active=False, pos=(-0.95, 0, -3.0), rot=(0, 180, 0),
              comps=[{"type": "ActivityLog"}, {"type": "LookAtTarget", "target": {"ref": "player", "component": "Transform"}},
                     {"type": "MoveTowardsTarget", "target": {"ref": "meetLift", "component": "Transform"}, "speed": 1.15}],
              children=[O("Figure", template="PersonScientist", set=[{"component": "Animator", "controller": "animations/people/Arrive.controller.json"}])])
meet_lift = O("Scientist's spot", id="meetLift", pos=(-0.95, 0, -6.4))
elevator = O("Elevator", id="elevator", comps=[{"type": "StartScript", "Door4": ref("door4"), "Scientist": ref("scientist")}])

where = O("Where", comps=[{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [600, 36], "anchoredPosition": [320, -40]},
                          {"type": "Text", "text": "Day shift. Sublevel 6. Lab 6 is through the coded door.", "fontSize": 24,
                           "color": [0.8, 0.84, 0.84, 1], "alignment": "MiddleLeft"}])

def level0_player(pos):
    """The lab's player (see player() above) with the level's label in its HUD."""
    p = player(pos, in_hand=[spoon_in_hand])
    for ch in p["children"]:
        if ch.get("name") == "Lab UI":
            ch["id"] = "levelUI"
            ch["children"] += [where] + hints
    return p

shell_parts = [
    O("Shift radio", comps=[{"type": "DontDestroy"}]),
    O("Lab ambience", id="labHum", comps=[{"type": "AudioSource", "clip": "sounds/ambience_lab.ogg", "loop": True, "playOnAwake": True,
                                          "volume": 0.6, "outputAudioMixerGroup": "Ambience"},
                                         {"type": "AudioFadeOut", "soundSource": {"ref": "labHum", "component": "AudioSource"}, "fadeDuration": 12}]),
    lift_shut, door4, scientist, meet_lift, elevator,
    # The pause panel hides the HUD and the held items under it.
    O("Pause menu", template="PauseMenu", id="pauseMenu", set=[{"component": "PauseMenu", "playerUI": ref("levelUI"),
        "Weapons": ref("player", CAM + "/WeaponHolder/Weapons"), "disablePlayerUIWhilePaused": True, "disableWeapons": True}]),
]

def lab_door(name, id, pos, yaw, prompt):
    """The lab's hinged door (its controller swings it on "Open"): a click or tap on the leaf
    opens or shuts it, and so does the interact input through the kit's prompt."""
    grey = lambda c: {"type": "MeshRenderer", "primitive": "Cube", "colors": [{"name": "_Color", "value": list(c) + [1]}]}
    return O(name, id=id, pos=pos, rot=(0, yaw, 0), comps=[
        {"type": "Animator", "controller": "animations/Door.controller.json"},
        {"type": "DoorController", "anim": {"ref": id, "component": "Animator"}, "lockedByPassword": False}], children=[
        O("Frame", pos=(0, 1.1, 0), scale=[1.24, 2.3, 0.06], comps=[grey((0.18, 0.19, 0.21))]),
        O("Hinge", pos=(-0.5, 0, 0), children=[
            O("DoorMesh", id=id + "_mesh", pos=(0.5, 1.05, 0), scale=[1, 2.1, 0.08], layer="Interactable", comps=[
                grey((0.42, 0.45, 0.47)), {"type": "BoxCollider"}, {"type": "DoorHandle"},
                {"type": "holvane::Interactable", "interactText": prompt, "onInteract": [call(ref(id + "_mesh"), "Use", "DoorHandle")]}],
              children=[O("Handle", pos=(0.4, 0, -0.9), scale=[0.1, 0.03, 1.5], comps=[grey((0.75, 0.76, 0.78))])])])])

def kit_door(name, id, hinge, yaw, size, open_text, close_text, locked_text="", locked=False, swing=100, mat=None, trim=(), mesh=None):
    """A door the player uses through the kit's prompt (hold E, or USE). Seen from the side it
    opens away from, the leaf hangs from `hinge` along the frame's -x and its right axis is the
    frame's +z, so a player pushing from -z swings it to +z and from +z to -z; a negative
    `swing` pulls it towards the player instead (a locker)."""
    w, h, t = size
    door = {"type": "DoorInteractable", "openInteractionText": open_text, "closeInteractionText": close_text,
            "lockedInteractionText": locked_text, "isLocked": locked, "doorPivot": ref(id + "_pivot"),
            "openedDoorRotation": swing, "speed": 4, "openDoorSFX": "sounds/door_open.ogg",
            "closeDoorSFX": "sounds/door_close.ogg", "lockedDoorSFX": "sounds/door_locked.ogg"}
    leaf = O("Leaf", id=id, layer="Interactable", pos=(-w / 2, h / 2, 0), rot=(0, -90, 0),
             comps=[{"type": "BoxCollider", "size": [t, h, w]}, door],
             children=[O("Mesh", comps=[mr(mesh=mesh, material=mat or M + "body.json")]) if mesh else
                       O("Mesh", scale=[t, h, w], comps=[mr("Cube", mat or M + "body.json")])] + list(trim))
    return O(name, pos=hinge, rot=(0, yaw, 0), children=[O("Pivot", id=id + "_pivot", children=[leaf])])

geometry = O("Greybox", children=
    slab("Elevator", 0, -9, 2.4, 2.4) + slab("Corridor", 0, -2, 3, 12) + slab("Locker room", -4.5, -3, 6, 6) + slab("Lab", -0.5, 11, 15, 14) +
    [wall("Elevator back", -1.2, -10.2, 1.2, -10.2), wall("Elevator left", -1.2, -10.2, -1.2, -7.8), wall("Elevator right", 1.2, -10.2, 1.2, -7.8),
     wall("Corridor east", 1.5, -8, 1.5, 4), wall("Corridor west south", -1.5, -8, -1.5, -4.2), wall("Corridor west north", -1.5, -3.0, -1.5, 4),
     wall("Locker room lintel", -1.5, -4.2, -1.5, -3.0, h=0.9) | {"position": [-1.5, 2.75, -3.6]},
     wall("Corridor south left", -1.5, -8, -0.75, -8), wall("Corridor south right", 0.75, -8, 1.5, -8),
     wall("Lift lintel", -0.75, -8, 0.75, -8, h=0.8) | {"position": [0, 2.8, -8]},
     wall("Locker north", -7.5, 0, -1.5, 0), wall("Locker south", -7.5, -6, -1.5, -6), wall("Locker west", -7.5, -6, -7.5, 0),
     wall("Lab south left", -8, 4, -1.1, 4), wall("Lab south right", 1.1, 4, 7, 4), wall("Lab north left", -8, 18, -0.7, 18), wall("Lab north right", 0.7, 18, 7, 18),
     wall("Containment lintel", -0.7, 18, 0.7, 18, h=0.9) | {"position": [0, 2.75, 18]},
     wall("Lab west", -8, 4, -8, 18), wall("Lab east south", 6.85, 4, 6.85, 4.6), wall("Lab east north", 6.85, 6.4, 6.85, 18),
     O("Lockers", pos=(-7.1, 0, -3), children=[prop("Locker %d" % i, (0, 0, -2 + i * 0.62), "locker", M + "locker.json", (0.55, 2.0, 0.6), (0, 1.0, 0))
                                               for i in range(7) if i != 5] + [
        # Number 5 stands open behind its door: back, sides, roof and a shelf, so the hard hat can wait inside.
        prop("Locker 5", (0, 0, 1.1), "locker_open", M + "locker.json", (0.03, 2.0, 0.6), (-0.26, 1.0, 0), children=[
            O("Side a", comps=[{"type": "BoxCollider", "size": [0.55, 2.0, 0.02], "center": [0, 1.0, -0.29]}]),
            O("Side b", comps=[{"type": "BoxCollider", "size": [0.55, 2.0, 0.02], "center": [0, 1.0, 0.29]}]),
            O("Roof", comps=[{"type": "BoxCollider", "size": [0.55, 0.02, 0.6], "center": [0, 1.99, 0]}]),
            O("Shelf", comps=[{"type": "BoxCollider", "size": [0.5, 0.02, 0.56], "center": [0, 0.85, 0]}])])]),
     O("Locker bench", template="LabBench", pos=(-5.2, 0, -3.4), rot=(0, 0, 0)),
     O("Code note", template="LabCodeNote", pos=(-4.6, 0.907, -3.5), rot=(0, 15, 0)),
     lab_door("Locker room door", "lockerRoomDoor", (-1.5, 0, -3.6), 90, "Hold {key:GameControls/Interacting|E} to open or close the locker room door"),
     # The new assistant's locker: opened by hand; the hard hat waits inside.
     kit_door("Your locker", "myLocker", (-6.8, 0, -2.2), 90, (0.58, 1.96, 0.03), "Hold {key:GameControls/Interacting|E} to open your locker",
              "Hold {key:GameControls/Interacting|E} to close your locker", swing=-100, mesh="meshes/lab/props/locker_door.obj", mat=M + "locker.json",
              trim=[box("Name tag", (-0.02, 0.55, 0), (0.005, 0.06, 0.2), color=(0.85, 0.85, 0.75), emission=(0.2, 0.2, 0.18))])])

# Beat 7 and 8's rooms: the containment lab north of the lab (through an open doorway), and
# behind its door 5 a back corridor to the canteen, west of the lab.
geometry["children"] += (
    slab("Containment", 0, 22, 8, 8) + slab("Back corridor", -6, 23, 4, 3) + slab("Canteen", -11, 18.5, 6, 13) +
    [wall("Containment north", -4, 26, 2.2, 26), wall("Containment north east", 3.8, 26, 4, 26), wall("Containment east", 4, 18, 4, 26),
     wall("Containment west south", -4, 18, -4, 22.35), wall("Containment west north", -4, 23.65, -4, 26),
     wall("Back corridor north", -8, 24.5, -4, 24.5), wall("Back corridor south", -8, 21.5, -4, 21.5),
     wall("Canteen west", -14, 12, -14, 25), wall("Canteen south", -14, 12, -8, 12), wall("Canteen north", -14, 25, -8, 25),
     wall("Canteen east south", -8, 18, -8, 21.5), wall("Canteen east north", -8, 24.5, -8, 25)])

# The power room's way in and out (the room itself is power_room()'s): a passage east from the
# lab to its south gap at (11, 0, 7), and from its north door at (11, 0, 15) a passage north
# and west into the containment lab's east side.
geometry["children"] += (
    slab("Power passage", 9.75, 5.6, 5.5, 2.4) + slab("Power exit", 11, 17.55, 2, 4.9) + slab("Service corridor", 8, 21.2, 8, 2.4) +
    [wall("Power passage south", 6.85, 4.4, 12.5, 4.4), wall("Power passage east", 12.5, 4.4, 12.5, 6.8),
     wall("Power passage north west", 7, 6.8, 10, 6.8), wall("Power passage north east", 12, 6.8, 12.5, 6.8),
     wall("Power exit west", 10, 15.1, 10, 20), wall("Power exit east", 12, 15.1, 12, 22.4),
     wall("Service corridor north", 4, 22.4, 12, 22.4), wall("Service corridor south", 4, 20, 10, 20)])
for w in geometry["children"]:
    if w.get("name") == "Containment east":
        geometry["children"].remove(w)
        break
geometry["children"] += [wall("Containment east south", 4, 18, 4, 20.2), wall("Containment east north", 4, 22.2, 4, 26)]

IGNORE = "Ignore Raycast"  # trigger volumes: rays (clicks, looks) pass through them

def volume(name, pos, size, comps, id=None):
    return O(name, id=id, layer=IGNORE, pos=pos, comps=[{"type": "BoxCollider", "isTrigger": True, "size": list(size)}] + comps)

# A walk-in moment: the volume shows its "then" object, whose one-shot clip fires the calls
# through a relay on its first frame. Shown once, it stays shown, so the calls never repeat.
save("animations/level0/Once.clip.json", {"length": 0.1, "events": [{"time": 0, "op": "Fire", "arg": "then"}]})
save("animations/level0/Once.controller.json", {"parameters": [], "layers": [{
    "name": "Base Layer", "entry": "Then", "states": [{"name": "Then", "clip": "animations/level0/Once.clip.json"}], "transitions": []}]})

def once(name, pos, size, calls, extra=(), more=()):
    """A volume that runs `calls` the first time something walks in, then switches itself
    off; `more` (name, pos, size) are other ways in to the same moment. Returns the volumes
    and their "then" object (a sibling: hiding a volume must not hide it)."""
    key = name.lower().replace(" ", "_")
    keys = [key] + [n.lower().replace(" ", "_") for n, _, _ in more]
    then = O(name + " then", id=key + "_then", active=False, comps=[
        {"type": "Animator", "controller": "animations/level0/Once.controller.json"},
        {"type": "AnimationEventRelay", "hooks": [{"name": "then", "onEvent": calls + [call(ref(k), "SetActive", arg=False) for k in keys]}]}])
    show = [{"type": "ActivateOnTrigger", "objectToActivate": ref(key + "_then")}]
    vols = [volume(name, pos, size, show + list(extra), id=key)] + [volume(n, p, sz, show, id=k) for (n, p, sz), k in zip(more, keys[1:])]
    return vols + [then]

# Beat 2: a steam leak off the corridor's east wall (keep left and it misses you), and a first
# aid case in the locker room that makes up for it.
steam = O("Steam leak", pos=(1.2, 0, -1.0), children=[
    box("Pipe", (0.15, 2.4, 0), (0.14, 1.2, 0.14), rot=(90, 0, 0), prim="Cylinder", material=M + "body_dark.json"),
    O("Steam", pos=(0.1, 2.35, 0), rot=(90, 0, 0), comps=[
        {"type": "ParticleSystem", "loop": True, "playOnAwake": True, "duration": 2, "startLifetime": 1.4, "startSpeed": 1.6,
         "startSize": 0.3, "variation": 0.4, "startColor": [0.75, 0.8, 0.82, 0.3], "gravityModifier": -0.05, "drag": 0.6,
         "maxParticles": 150, "emissionRate": 40, "shape": "Cone", "shapeAngle": 15, "shapeRadius": 0.05, "blend": "Alpha",
         "simulationSpace": "World", "colorOverLifetime": [[1, 1, 1, 0.1], [1, 1, 1, 0.6], [1, 1, 1, 0]]}]),
    display("Sign", "CAUTION\nHOT STEAM", (0.18, 1.6, 0.9), (0.5, 0.3), res=(256, 154), font=44, color=(1, 0.8, 0.2),
            bg=(0.08, 0.05, 0.0), rot=(0, 90, 0)),
    volume("Hurt volume", (-0.2, 1.0, 0), (1.0, 2.0, 1.2), [{"type": "HurtTrigger", "damage": 15}])])

health_pack = [
    prop("First aid shelf", (-3.0, 0.8, -5.75), "wall_shelf", M + "body.json", (0.35, 0.05, 1.6), rot=(0, -90, 0), scale=[1, 1, 0.5625]),
    # The case is the pick-up's own object: used, it is gone.
    volume("First aid case", (-3.0, 1.0, -5.4), (1.0, 2.0, 1.0), [{"type": "Healthpack", "healAmount": 25, "reappears": False}]),
]
health_pack[1]["children"] = [O("Case", pos=(0, -0.07, -0.35), children=[
    box("Box", (0, 0, 0), (0.4, 0.22, 0.26), color=(0.85, 0.87, 0.85)),
    # The cross on the face the room sees (the shelf is on the south wall).
    box("Cross bar", (0, 0, 0.135), (0.2, 0.05, 0.01), color=(0.1, 0.6, 0.25), emission=(0.1, 0.9, 0.3)),
    box("Cross post", (0, 0, 0.135), (0.05, 0.17, 0.01), color=(0.1, 0.6, 0.25), emission=(0.1, 0.9, 0.3))])]

# Beat 7: the containment lab. Walking in breaks the alien out of its tank and starts its crawl
# through the room (power gone 14 s later, door 5 open 24 s later); a body by the west wall
# sprays when you come close, and looking at it reveals what the paperwork left out.
cam_comp = {"ref": "player", "path": CAM, "component": "Camera"}
containment = O("Containment lab", children=[
    O("Alien tank", template="AlienEscape", id="alien", pos=(1.8, 0, 23.8), set=[
        {"path": "AlienWithGlassSound", "component": "AudioSource", "clip": "sounds/alien_screech.ogg"},
        {"path": "AlienWithoutGlassSound", "component": "AudioSource", "clip": "sounds/alien_screech.ogg"}]),
    O("Power", template="PowerDown", id="power", pos=(0, 0, 22), rot=(0, 180, 0), set=[
        {"component": "AlienCrawlingAround", "Door5": {"ref": "door5", "component": "Animator"}}]),
    *once("Entry", (0, 1.0, 18.7), (2.0, 2.0, 0.8), more=[("Entry east", (3.4, 1.0, 21.2), (0.8, 2.0, 2.0))],
          extra=[{"type": "ActivityLog", "label": "containment entry"}], calls=[
        call(ref("alien"), "AlienTriggerWithGlass", "AlienTrigger"), call(ref("power"), "AlienActivate", "AlienCrawlingAround"),
        # The day's slow darkening ends here: the emergency red that follows must not be undone by it.
        call(ref("mood"), "SetActive", arg=False),
        call(ref("lidMover"), "MoveTheObject", "MoveObject"), call(ref("ventCover"), "MoveTheObject", "SmoothMovement"),
        call(ref("alarm"), "Activate", "ActivateObjectFunction"), call(ref("alarm"), "ActivateObjectsWithTag", "ActivateAllObjectsWithTag"),
        call(ref("sparks"), "InstantiateParticleSystem", "ParticleSystemSpawner"), call(ref("klaxon"), "PlaySoundOne", "PlaySound"),
        call(ref("intercom"), "PlaySound1", "PlaySoundTwo"), call(ref("labHum"), "StartFadeOut", "AudioFadeOut")]),
    O("Lab tech", pos=(-2.7, 0, 20.5), children=[
        # The body is the level's own figure laid on its back, still; the box around it is what a look meets.
        O("Body", id="techBody", pos=(0, 0.14, 0), comps=[{"type": "BoxCollider", "size": [0.5, 0.28, 1.7]}]),
        O("Figure", template="PersonWorker", pos=(0, 0.16, 0.85), rot=(-90, 0, 0), set=[
            {"component": "Animator", "enabled": False}, {"component": "CapsuleCollider", "enabled": False},
            {"path": "Body/Torso", "component": "MeshRenderer", "colors": [{"name": "_Color", "value": [0.78, 0.8, 0.78, 1]}]}]),
        box("Stain", (0.2, 0.005, -0.3), (1.3, 0.01, 1.1), color=(0.25, 0.01, 0.01)),
        O("Wound", id="wound", pos=(0.1, 0.3, -0.55), rot=(-70, 60, 0), comps=[{"type": "BloodSpray", "bloodEffectTemplate": "BloodSpray"}]),
        *once("Close by", (0.8, 1.0, 0), (2.0, 2.0, 2.4), [call(ref("wound"), "StartBloodSpray", "BloodSpray")]),
        O("Look", comps=[{"type": "LookAtActivator", "playerCamera": cam_comp, "targetObject": ref("techBody"),
                          "objectToActivate": ref("scrawl"), "maxDistance": 8}]),
        O("Scrawl", id="scrawl", active=False, pos=(-1.18, 1.7, 0.1), rot=(0, -90, 0), comps=[{"type": "ActivityLog", "label": "the scrawl"}],
          children=[display("Words", "IT IS NOT A PLANT", (0, 0, 0), (1.6, 0.4), res=(512, 128), font=54,
                            color=(0.75, 0.03, 0.03), bg=(0.05, 0.045, 0.04))])]),
    O("Door 5", id="door5", pos=(-4, 0, 23), rot=(0, 90, 0), comps=[
        {"type": "Animator", "controller": "animations/SlidingDoor.controller.json"}], children=[
        O("Panel", layer="Wall", pos=(0, 1.2, 0), comps=[{"type": "BoxCollider", "size": [1.3, 2.4, 0.12]}], children=[
            O("Mesh", scale=[1.3, 2.4, 0.12], comps=[mr("Cube", M + "body.json")]),
            box("Stripe", (0, 0.3, -0.065), (1.1, 0.08, 0.01), color=(0.7, 0.5, 0.1), emission=(0.5, 0.3, 0.05))])]),
    # Containment runs off the old generator: its door stays locked until the power room's
    # bank is back, then opens as any door does (away from the player who pushes it).
    kit_door("Containment door", "contDoor", (0.7, 0, 18), 0, (1.38, 2.28, 0.08), "Hold {key:GameControls/Interacting|E} to open containment",
             "Hold {key:GameControls/Interacting|E} to close containment", locked_text="Containment B: no power. The power room is east of the lab.",
             locked=True, trim=[box("Stripe", (-0.045, 0.35, 0), (0.01, 0.08, 1.2), color=(0.7, 0.5, 0.1), emission=(0.5, 0.3, 0.05))]),
    O("Containment sign", pos=(0, 2.55, 17.88), rot=(0, 180, 0), children=[
        O("No power", id="contNoPower", children=[display("Words", "CONTAINMENT B - NO POWER", (0, 0, 0), (1.3, 0.18), res=(512, 72), font=34,
                                                          color=(1, 0.25, 0.15), bg=(0.08, 0.01, 0.01))]),
        O("Power", id="contPower", active=False, children=[display("Words", "CONTAINMENT B", (0, 0, 0), (1.3, 0.18), res=(512, 72), font=34,
                                                                   color=(0.5, 1, 0.8), bg=(0.01, 0.05, 0.04))])]),
    O("Corridor glow", id="corridorGlow", pos=(-6, 2.6, 23), comps=[{"type": "Light", "intensity": 0.9, "range": 6, "color": [1, 0.25, 0.15, 1]}]),
])

# Beat 8: the canteen. Sitting down at the laid table eats: the spoon comes to hand, the screen
# fades and the night begins ("Level1").
canteen = O("Canteen", children=[
    steady_lamp("Canteen lamp north", (-11, 3.1, 21), 1.2, 8), steady_lamp("Canteen lamp south", (-11, 3.1, 15), 1.3, 8),
    O("Counter", pos=(-13.4, 0, 18.5), children=[prop("Top", (0, 0, 0), "counter", M + "body.json", (0.8, 1.0, 4.0), (0, 0.5, 0))]),
    O("Table", pos=(-11, 0, 19.5), children=[prop("Top", (0, 0, 0), "table", M + "laminate.json", (1.6, 0.76, 0.9), (0, 0.38, 0)),
                                             prop("Bench", (0, 0, 0.85), "bench_seat", M + "body.json", (1.6, 0.44, 0.35), (0, 0.22, 0))]),
    O("Meal table", pos=(-11, 0, 14), children=[
        prop("Top", (0, 0, 0), "table", M + "laminate.json", (1.6, 0.76, 0.9), (0, 0.38, 0)),
        box("Bowl", (0, 0.8, 0.15), (0.22, 0.05, 0.22), prim="Cylinder", color=(0.8, 0.78, 0.7)),
        box("Soup", (0, 0.83, 0.15), (0.18, 0.01, 0.18), prim="Cylinder", color=(0.5, 0.35, 0.15), emission=(0.06, 0.04, 0.01)),
        box("Spoon on table", (0.22, 0.775, 0.2), (0.03, 0.012, 0.16), color=(0.75, 0.76, 0.78), id="spoonTable"),
        box("Spoon in bowl", (0.06, 0.85, 0.12), (0.03, 0.012, 0.16), rot=(25, 30, 0), color=(0.75, 0.76, 0.78), id="spoonTwo",
            active=False),
        O("Seat", id="seat", pos=(0, 1.02, 0.95)),
        prop("Bench", (0, 0, 1.0), "bench_seat", M + "body.json", None, collider=False),
        O("Spoon scene", id="meal", comps=[{"type": "ChangePositionAfterDelay", "objectToMove": ref("player", "Player"),
                                            "newPositionTransform": {"ref": "seat", "component": "Transform"}, "delay": 1,
                                            "Spoon": ref("spoonHand"), "SpoonOnTable": ref("spoonTable"),
                                            "SpoonOnTableTwo": ref("spoonTwo"), "ani": {"ref": "fade", "path": "Fade", "component": "Animator"}}]),
        *once("Sit down", (0, 1.0, 1.1), (1.4, 2.0, 0.8), [call(ref("meal"), "Eat", "ChangePositionAfterDelay"),
                                                         call(ref("meal"), "StopEat", "ChangePositionAfterDelay")])]),
])
spoon_in_hand = O("Spoon in hand", id="spoonHand", active=False, pos=(-0.1, 0.12, -0.05), rot=(-30, 20, 0),
                  comps=[{"type": "ActivityLog", "label": "spoon in hand"}],
                  children=[box("Spoon", (0, 0, 0), (0.035, 0.015, 0.22), color=(0.75, 0.76, 0.78))])

anchors = O("Story anchors", children=[
    O("Elevator start", pos=(0, 0, -9)), O("Lamps", pos=(0, 3.1, 0)), O("Ambience", pos=(0, 2, 0)),
    O("Health pack", pos=(-3.0, 0.95, -5.4)), O("Steam leak", pos=(1.2, 0.5, -1.0)),
    O("Power room", pos=(11, 0, 11)), O("Containment lab", pos=(0, 0, 21)), O("Canteen spoon scene", pos=(-11, 0, 14))])

lamps = [steady_lamp("Corridor lamp %d" % i, (0, 3.1, z), 1.2, 7) for i, z in enumerate((-6, -1.5, 2.5))] + \
        [steady_lamp("Locker lamp", (-4.5, 3.1, -3), 1.2, 7)] + \
        [steady_lamp("Lab lamp %d" % i, (x, 3.1, z), 1.5, 8) for i, (x, z) in enumerate(((-4, 8), (0, 8), (4, 8), (-3, 13), (2, 13), (5, 14)))] + \
        [steady_lamp("Passage lamp", (9.5, 3.1, 5.6), 1.0, 6), steady_lamp("Service lamp", (8, 3.1, 21.2), 0.9, 6),
         steady_lamp("Power exit lamp", (11, 3.1, 18.2), 0.8, 6)]

# The day shift's mood: humming lamps, two that flicker, an ambience that slowly darkens, the
# scientist's first words a few seconds after the lift, and machine sounds at random.
story_beats = [
    # Beat 1: the shift starts in the lift; its doors open and the scientist steps in 8 s later.
    *once("Lift arrival", (0, 1.0, -9.0), (2.4, 2.0, 2.4), [call(ref("elevator"), "StartElevator", "StartScript")]),
    O("Flickering lamp A", template="LabLamp", pos=(-2, 2.95, -4)),
    O("Flickering lamp B", template="LabLamp", pos=(2, 2.95, 6)),
    O("Mood", id="mood", comps=[{"type": "AmbientLightFader", "targetColor": [0.03, 0.035, 0.045, 1], "fadeDuration": 30,
                      "delayBeforeFade": 20}]),
    O("Scientist talk", id="talk", template="DialoguePanel", active=False, set=[{"component": "dialogue", "lines": [
        "Morning. You must be the new day assistant.", "I'm Doctor Veyl. I run containment on this floor.",
        "Samples first: microscope bench, then the sample line. Log what you see, nothing more.",
        "If the lights act up, ignore them. The generators are older than both of us.",
        "Containment runs off the old one. If its door is dead, the power room is east of the lab: plug the bank back in.",
        "And whatever you hear from the containment lab... it's just the pumps."]}]),
    O("Talk timer", comps=[{"type": "ActivateAfterTime", "objectToActivate": {"ref": "talk"}, "activateTime": 9}]),
    O("Drip", id="drip", pos=(-3, 2.8, 6), comps=[{"type": "AudioSource", "clip": "sounds/insect_chitter.ogg",
                                                   "playOnAwake": False, "spatialBlend": 1},
                                                  {"type": "RandomPitchSound", "minPitch": 0.8, "maxPitch": 1.15}]),
    O("Vent", id="vent", pos=(3, 2.9, 1), comps=[{"type": "AudioSource", "clip": "sounds/power_down.ogg",
                                                  "playOnAwake": False, "spatialBlend": 1}]),
    O("Random ambience", comps=[{"type": "RandomAudioPlayer", "audioObjects": [{"ref": "drip"}, {"ref": "vent"}],
                                 "minDelay": 20, "maxDelay": 60}]),
]

# The specimens on the shelf breathe, each at its own pace (the template turns them slowly).
save("animations/level0/SpecimenIdle.clip.json", {"length": 2.4, "loop": True, "curves": [
    {"path": "Body", "property": "scale.y", "interpolation": "smooth", "keys": [[0, 1], [1.2, 1.08], [2.4, 1]]},
    {"path": "Body", "property": "scale.x", "interpolation": "smooth", "keys": [[0, 1], [1.2, 0.96], [2.4, 1]]},
    {"path": "Body", "property": "scale.z", "interpolation": "smooth", "keys": [[0, 1], [1.2, 0.96], [2.4, 1]]}]})
for i, pace in enumerate((0.8, 1.0, 1.3)):
    save("animations/level0/SpecimenIdle%d.controller.json" % i, {"parameters": [], "layers": [{
        "name": "Base Layer", "entry": "Idle", "states": [{"name": "Idle", "clip": "animations/level0/SpecimenIdle.clip.json", "speed": pace}],
        "transitions": []}]})

# ---------------------------------------------------------------- Level0's set pieces
# The scripting kits run the small moments around the story: hints at the start, the lid, the
# vent cover and the alarm as the alien breaks out, a shaft the alien climbed (a jump pad up
# to its ledge), a line of red light to door 5, doors that swing as the player comes.
save("animations/level0/Swing.clip.json", {"length": 0.9, "curves": [
    {"path": "Panel", "property": "rotation.y", "interpolation": "smooth", "keys": [[0, 0], [0.9, -100]]}]})
save("animations/level0/Swing.controller.json", {"parameters": [{"name": "PlayAnimation", "type": "Trigger"}], "layers": [{
    "name": "Base Layer", "entry": "Shut", "states": [{"name": "Shut"}, {"name": "Open", "clip": "animations/level0/Swing.clip.json"}],
    "transitions": [{"from": "Shut", "to": "Open", "conditions": [{"param": "PlayAnimation", "mode": "If"}]}]}]})

def swing(name, id, pos, size, rot=(0, 0, 0), mat=M + "body.json", mesh=None):
    """A panel hung at its left edge that swings open on "PlayAnimation"; `mesh`: (file, yaw)
    drawn in place of the plain panel."""
    w, h, t = size
    return O(name, id=id, pos=pos, rot=rot, comps=[{"type": "Animator", "controller": "animations/level0/Swing.controller.json"}], children=[
        O("Panel", children=[O("Leaf", layer="Wall", pos=(w / 2, h / 2, 0), comps=[{"type": "BoxCollider", "size": [w, h, t]}],
                               children=[O("Mesh", rot=(0, mesh[1], 0), comps=[mr(mesh=mesh[0], material=mat)]) if mesh else
                                         O("Mesh", scale=[w, h, t], comps=[mr("Cube", mat)])])])])

def hint(name, id, text, comps, active=True):
    return O(name, id=id, active=active, comps=[
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [24, -70], "sizeDelta": [640, 30]},
        {"type": "Text", "text": text, "fontSize": 18, "color": [0.6, 0.9, 0.85, 1], "alignment": "UpperLeft"}] + comps)

# The first hints: walking, then looking, then they go.
hints = [
    # A finger on the joystick presses no key: the hint then goes by itself once the lift is open.
    hint("Walk hint", "walkHint", "{key:GameControls/Movement/up|W} or the left stick walks (the lift opens soon).", [{"type": "DestroyOnKeyPress", "destroyKey": "w", "NextObject": ref("lookHint")},
                                                                                       {"type": "DestroyAfterTime", "destroyTime": 14}]),
    hint("Look hint", "lookHint", "Drag on the right half of the screen, or move the mouse, to look around.",
         [{"type": "DestroyOnMouseMove", "NextObject": ref("doneHint")}], active=False),
    hint("Done hint", "doneHint", "Find the lab through the coded door.", [{"type": "DestroyAfterTime", "destroyTime": 6}], active=False),
]

cam_t = {"ref": "player", "path": CAM, "component": "Transform"}
player_t = {"ref": "player", "component": "Transform"}
set_pieces = O("Set pieces", children=[
    # Dust settles in the lift for the first seconds, then is gone.
    O("Lift dust", pos=(0, 2.4, -9), comps=[{"type": "ParticleSystem", "loop": True, "playOnAwake": True, "duration": 2, "startLifetime": 3,
                                            "startSpeed": 0.05, "startSize": 0.03, "startColor": [0.8, 0.8, 0.75, 0.25], "gravityModifier": 0.01,
                                            "maxParticles": 40, "emissionRate": 8, "shape": "Box", "blend": "Alpha"},
                                           {"type": "DestroyAfterTime", "destroyTime": 8}]),
    # Ten seconds in, the service hatch over the corridor drops open with a clank.
    swing("Service hatch", "hatch", (-0.6, 3.15, -4.2), (1.2, 0.05, 0.8), rot=(0, 0, 90)),
    O("Hatch timer", comps=[{"type": "TriggerAnimationThree", "animator": ref("hatch"), "triggerName": "PlayAnimation"}]),
    # The locker room's tall locker swings open whenever the player walks in.
    swing("Open locker", "locker", (-6.8, 0, -5.3), (0.6, 2.0, 0.05), rot=(0, 90, 0), mesh=("meshes/lab/props/locker_door.obj", -90),
          mat=M + "locker.json"),
    volume("Locker room entry", (-2.6, 1.0, -3.2), (1.2, 2.0, 3.0), [{"type": "TriggerAnimation", "animator": ref("locker"), "triggerName": "PlayAnimation"}]),
    # Hovering over the code note lights it up.
    O("Note glow", id="noteGlow", active=False, pos=(-4.6, 0.93, -3.5), comps=[{"type": "Light", "intensity": 0.6, "range": 1.5, "color": [1, 0.9, 0.6, 1]}]),
    O("Note hover", pos=(-4.6, 0.93, -3.5), comps=[{"type": "BoxCollider", "size": [0.3, 0.05, 0.22]},
                                                  {"type": "TriggerAction", "raycastCamera": cam_comp, "HoverOverObject": ref("noteGlow")}]),
    # A valve by the steam leak: clicking it only makes it worse.
    O("Steam valve", pos=(1.35, 1.3, -1.8), comps=[mr("Cylinder", M + "body_dark.json"), {"type": "BoxCollider"},
                                                   {"type": "PlayFX", "effectToPlay": "FxSteam", "effectPos": [1.3, 2.3, -1.0]}],
      scale=[0.18, 0.04, 0.18], rot=(0, 0, 90)),
    # The containment lab: orbs in the specimen tanks, a mote that drifts after the player,
    # a spore that keeps close to the orb, the tank's lid, the vent cover, the alarm beacon.
    O("Specimen orb", template="EmissiveSphere", id="orb", pos=(-2.6, 1.1, 25.2)),
    O("Specimen orb 2", template="EmissiveSphere", pos=(-1.4, 0.7, 25.2), set=[{"component": "EmissiveSphere", "TargetPosOffset": [0, 0, -0.5], "TravelDuration": 3}]),
    O("Spore", pos=(-2.2, 1.2, 25.2), scale=0.05, comps=[mr("Sphere", emission=(0.4, 1, 0.6)),
                                                    {"type": "FollowWithDistance", "target": {"ref": "orb", "component": "Transform"}, "followDistance": 0.35, "fixedYPosition": 1.3}]),
    O("Mote", pos=(0, 2.2, 24), scale=0.04, comps=[mr("Sphere", emission=(0.8, 1, 0.7)),
                                                 {"type": "MoveAwayAndCloser", "player": player_t, "moveSpeed": 0.25, "distanceThreshold": 2.5}]),
    O("Specimen shelf", pos=(-3.6, 1.4, 19.2), children=[
        prop("Shelf", (0, 0, 0), "wall_shelf", M + "body.json", (0.35, 0.04, 1.6)),
        O("Specimens", pos=(0, 0.02, 0), children=[
            O("Specimen %d" % i, pos=(0, 0, -0.5 + i * 0.5), scale=0.4, comps=[
                {"type": "Animator", "controller": "animations/level0/SpecimenIdle%d.controller.json" % i}],
              children=[O("Body", template="Specimen")]) for i in range(3)]),
        O("Jar cover", id="jarCover", pos=(0, 0.2, 0), scale=[0.42, 0.4, 1.62], comps=[mr("Cube", M + "glass.json")]),
        O("Jar label", id="jarLabel", active=False, children=[display("Words", "ORGANISM 7 - LIVE CULTURE", (0.22, 0.45, 0), (1.2, 0.2), res=(512, 86),
                                                                       font=40, color=(0.9, 0.25, 0.2), rot=(0, -90, 0))]),
        O("Look", pos=(0, 0.2, 0), comps=[{"type": "BoxCollider", "size": [0.42, 0.4, 1.62]},
                                         {"type": "ObjectLookAt", "mainCamera": cam_comp, "detectionRange": 6, "ActivateObject": ref("jarLabel"),
                                          "DeactivateObject": ref("jarCover")}])]),
    O("Tank lid", id="lid", pos=(1.8, 2.45, 23.8), children=[box("Lid", (0, 0, 0), (1.3, 0.08, 1.3), material=M + "body_dark.json")]),
    O("Lid up", id="lidUp", pos=(1.8, 3.0, 23.8), rot=(0, 0, 25)),
    O("Lid mover", id="lidMover", comps=[{"type": "MoveObject", "targetObject": ref("lid"), "targetPosition": {"ref": "lidUp", "component": "Transform"},
                                          "moveSpeed": 1.5, "rotateSpeed": 40}]),
    O("Vent cover", id="ventCover", pos=(3.0, 2.9, 25.85), comps=[mr("Cube", M + "body_dark.json"), {"type": "SmoothMovement", "moveSpeed": 2}],
      scale=[1.4, 0.5, 0.06]),
    O("Vent cover target", tag="Target", pos=(3.0, 2.9, 27.6)),
    O("Alarm beacon", id="beacon", active=False, pos=(0, 3.05, 21), comps=[{"type": "Light", "intensity": 1.6, "range": 7, "color": [1, 0.15, 0.05, 1]},
                                                                        {"type": "Rotate", "RotationSpeed": [0, 240, 0]}],
      children=[box("Housing", (0, 0, 0), (0.2, 0.12, 0.2), color=(0.4, 0.05, 0.03), emission=(1.4, 0.1, 0.05))]),
    O("Alarm switch", id="alarm", comps=[{"type": "ActivateObjectFunction", "objectToActivate": ref("beacon")},
                                         {"type": "ActivateAllObjectsWithTag", "tagToActivate": "Respawn"}]),
    O("Sparks", id="sparks", comps=[{"type": "ParticleSystemSpawner", "particleSystemTemplate": "FxSparks",
                                     "spawnPoint": {"ref": "alien", "path": "Console", "component": "Transform"}}]),
    O("Klaxon", id="klaxon", pos=(0, 2.8, 22), comps=[{"type": "AudioSource", "clip": "sounds/power_down.ogg", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 25},
                                                       {"type": "PlaySound", "soundSource": {"ref": "klaxon", "component": "AudioSource"}}]),
    O("Intercom", id="intercom", pos=(-3.8, 2.2, 20), comps=[
        {"type": "AudioSource", "clip": "sounds/keypad_beep.ogg", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 20},
        {"type": "PlaySoundTwo", "soundSource": {"ref": "intercom", "component": "AudioSource"}, "soundSourceTwo": {"ref": "intercomB", "component": "AudioSource"}}],
      children=[O("Second", id="intercomB", comps=[{"type": "AudioSource", "clip": "sounds/keypad_ok.ogg", "playOnAwake": False}])]),
    O("Screens blink", comps=[{"type": "BlinkingManager", "objectsToBlink": [ref("power", "Monitors/Screen1"), ref("power", "Monitors/Screen3")]}]),
    # The shaft behind the vent: a jump pad throws the player up to the ledge the alien left by.
    # The ledge is a step back in the north wall: a player pushing forward while thrown up
    # rides the lower wall and is carried onto it, never under it.
    O("Shaft", children=slab("Shaft", 3, 27.7, 2, 3.4, h=8) + [
        wall("Shaft east", 4, 26, 4, 29.4, h=8), wall("Shaft west", 2, 26, 2, 29.4, h=8),
        wall("Shaft north (below the ledge)", 2, 28.4, 4, 28.4, h=3.8), wall("Shaft north", 2, 29.4, 4, 29.4, h=8),
        wall("Shaft over the doorway", 2, 26, 4, 26, h=4.8) | {"position": [3, 5.6, 26]},
        O("Ledge", layer="Ground", pos=(3, 3.9, 28.9), comps=[{"type": "BoxCollider", "size": [2, 0.2, 1]}],
          children=[O("Mesh", scale=[2, 0.2, 1], comps=[mr("Cube", M + "body_dark.json")])]),
        box("Slime on the ledge", (3, 4.01, 28.9), (1.2, 0.01, 0.8), color=(0.05, 0.2, 0.05), emission=(0.05, 0.35, 0.08)),
        steady_lamp("Shaft lamp", (3, 7.9, 27.2), 0.8, 9),
        O("Shaft glow", pos=(3, 2.2, 27.6), comps=[{"type": "Light", "intensity": 0.9, "range": 5, "color": [0.4, 1, 0.5, 1]}]),
        volume("Jump pad", (3, 0.5, 26.9), (1.2, 1.0, 1.2), [{"type": "JumpPad", "jumpForce": 10.5, "jumpDuration": 0.3}]),
        box("Pad", (3, 0.03, 26.9), (1.1, 0.06, 1.1), color=(0.3, 0.25, 0.05), emission=(0.8, 0.6, 0.05))]),
    # A line of red light from the tank to door 5: the way out.
    O("Guide beam", pos=(1.8, 0.05, 22.6), comps=[{"type": "LineRenderer", "width": 0.03, "color": [1, 0.15, 0.1, 1], "additive": True},
                                                 {"type": "LineEffect", "targetTransform": {"ref": "beamEnd", "component": "Transform"}}]),
    O("Beam end", id="beamEnd", pos=(-3.8, 0.05, 23)),
    # The back corridor: footprints show, the caution tape goes, door 5's glow goes out behind
    # the player, the hum of the lab fades, the canteen lamp comes on.
    O("Footprints", id="footprints", active=False, children=[box("Print %d" % i, (-4.6 - i * 0.7, 0.006, 22.7 + 0.25 * (i % 2)), (0.12, 0.01, 0.28),
                                                                  color=(0.25, 0.02, 0.02)) for i in range(5)]),
    O("Exit glow", id="exitGlow", active=False, pos=(-7.6, 2.6, 23), comps=[{"type": "Light", "intensity": 0.9, "range": 4, "color": [0.3, 1, 0.5, 1]}]),
    O("Caution tape", id="tape", pos=(-5.5, 1.0, 23), children=[box("Tape", (0, 0, 0), (0.02, 0.06, 2.8), color=(0.8, 0.65, 0.05), emission=(0.3, 0.25, 0.02))]),
    O("Canteen light", id="canteenLight", active=False, pos=(-11, 2.6, 14), comps=[{"type": "Light", "intensity": 0.8, "range": 5, "color": [1, 0.8, 0.55, 1]}]),
    volume("Back corridor volume", (-4.8, 1.0, 23), (0.8, 2.0, 2.6), [
        {"type": "ActivateOnTrigger", "objectToActivate": ref("footprints")}, {"type": "ActivateObject", "Theobject": ref("exitGlow")},
        {"type": "ActivateObjectWithDelay", "TheObject": ref("canteenLight"), "delay": 2},
        {"type": "DeactivateObjects", "objectsToDeactivate": [ref("corridorGlow")]},
        {"type": "destroyAfterTimeEnter", "objectToDestroy": ref("tape"), "destroyTime": 1}]),
    # The canteen's swing door opens once as the player comes; inside, a slow fan and warmer air.
    swing("Canteen door", "canteenDoor", (-8, 0, 22.2), (1.4, 2.4, 0.06), rot=(0, 90, 0)),
    volume("Canteen door volume", (-6.8, 1.0, 23), (1.0, 2.0, 2.6), [{"type": "TriggerAnimationTwo", "animator": ref("canteenDoor"), "triggerName": "PlayAnimation"}]),
    O("Ceiling fan", pos=(-11, 3.0, 18.5), comps=[{"type": "rotateCube", "speed": [0, 2.5, 0]}], children=[
        box("Blade A", (0, 0, 0), (1.4, 0.02, 0.16), material=M + "body_dark.json"), box("Blade B", (0, 0, 0), (0.16, 0.02, 1.4), material=M + "body_dark.json")]),
    volume("Canteen air", (-9.5, 1.0, 23), (1.0, 2.0, 2.6), [{"type": "AmbientColorChange", "targetColor": [0.07, 0.05, 0.04, 1], "transitionDuration": 4}]),
])

level0 = {"objects": [
    O("Environment", comps=[{"type": "RenderSettings", "ambientColor": [0.12, 0.14, 0.16, 1], "ambientIntensity": 1, "fog": True,
                             "fogMode": "Exponential", "fogColor": [0.01, 0.012, 0.016, 1], "fogDensity": 0.045}]),
    geometry, anchors, O("Lighting", children=lamps),
] + story_beats + [steam] + health_pack + [containment, canteen, set_pieces] + shell_parts + [
    level0_player((0, 1.02, -9.0)),
] + lab + power_room((11, 0, 7), on_solved=[
    call(ref("contDoor"), "UnLock", "DoorInteractable"),
    call(ref("contNoPower"), "SetActive", arg=False), call(ref("contPower"), "SetActive", arg=True)])}
save("scenes/Level0.scene.json", level0)
