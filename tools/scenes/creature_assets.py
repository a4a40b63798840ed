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


HEALTH_RED = [0.75, 0.08, 0.06, 1]
BAR_BACK = [0.05, 0.02, 0.02, 0.75]
MESHES = "meshes/creatures/"


def health_bars(max_health):
    """The bar over a creature's head: a screen canvas pinned to the creature, shown only
    within 14 m. Its animator flashes it on each hit."""
    return obj("Bars", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                         "sortingOrder": 3},
                        {"type": "WorldPin", "target": {"ref": "self"}, "offset": [0, 2.15, 0], "maxDistance": 14,
                         "hideBehindWalls": True}], [
        obj("Pinned", [rect((0, 0), None, (90, 9), (0, 0))], [
            obj("Health", [rect((0, 0), (1, 1), (0, 0)), {"type": "Image", "color": BAR_BACK, "raycastTarget": False},
                           {"type": "Slider", "minValue": 0, "maxValue": max_health, "value": max_health,
                            "interactable": False, "fillRect": {"ref": "fill"}},
                           {"type": "Animator", "controller": "animations/creatures/HealthBar.controller.json"}], [
                obj("Fill", [rect((0, 0), (1, 1), (0, 0)),
                             {"type": "Image", "color": HEALTH_RED, "raycastTarget": False}], id="fill"),
            ], id="healthBar"),
        ]),
    ], id="bars")


def health_bar_controller():
    flash = {"length": 0.25, "curves": [
        {"path": "Fill", "property": "Image.color.g", "keys": [[0, 0.9], [0.25, HEALTH_RED[1]]]},
        {"path": "Fill", "property": "Image.color.b", "keys": [[0, 0.8], [0.25, HEALTH_RED[2]]]},
        {"path": "", "property": "scale.y", "keys": [[0, 1.6], [0.25, 1]]}]}
    return {"parameters": [], "layers": [{"name": "Base", "entry": "Still", "states": [
        {"name": "Still"}, {"name": "UIDamageEnemy", "clip": flash}, {"name": "UIDamageShieldEnemy", "clip": flash}],
        "transitions": [{"from": "UIDamageEnemy", "to": "Still", "hasExitTime": True, "exitTime": 1},
                        {"from": "UIDamageShieldEnemy", "to": "Still", "hasExitTime": True, "exitTime": 1}]}]}


# ---------------------------------------------------------------- bodies

def part(name, mesh_name, color, pos=(0, 0, 0), scale=None, rotation=None, emission=None, children=None,
         comps=None, **extra):
    colors = [{"name": "_Color", "value": list(color)}]
    if emission:
        colors.append({"name": "_EmissionColor", "value": list(emission)})
    r = {"type": "MeshRenderer", "colors": colors}
    if mesh_name.startswith("prim:"):
        r["primitive"] = mesh_name[5:]
    else:
        r["mesh"] = MESHES + mesh_name
    o = obj(name, [r] + (comps or []), children, position=list(pos), **extra)
    if scale is not None:
        o["scale"] = list(scale) if isinstance(scale, (tuple, list)) else scale
    if rotation:
        o["rotation"] = list(rotation)
    return o


def limb_body(size, center, joint_to=None, anchor=None, hit=False):
    """A ragdoll limb: a kinematic body until the ragdoll lets it go, and a spring that
    keeps it by the part it hangs from. Its collider waits switched off until the collapse
    (the body capsule takes the hits), unless it is a part that takes hits of its own."""
    c = [{"type": "BoxCollider", "size": list(size), "center": list(center), "enabled": hit},
         {"type": "Rigidbody", "isKinematic": True, "mass": 4, "drag": 0.4, "angularDrag": 2}]
    if joint_to:
        c.append({"type": "SpringJoint", "connectedBody": {"ref": joint_to}, "anchor": [0, 0, 0],
                  "connectedAnchor": list(anchor), "spring": 600, "damper": 8, "maxDistance": 0.02,
                  "autoConfigureConnectedAnchor": False})
    return c


def eyes(y, z, spread, color, size=0.034, light=0.7):
    glow = [c * 4 for c in color[:3]] + [1]
    return [
        part("EyeL", "prim:Sphere", color, (-spread, y, z), size, emission=glow),
        part("EyeR", "prim:Sphere", color, (spread, y, z), size, emission=glow),
        obj("EyeGlow", [{"type": "Light", "intensity": light, "range": 1.6, "color": list(color[:3])}],
            position=[0, y, z + 0.12]),
    ]


def eye_colors(kind):
    return {"infected": (1.0, 0.75, 0.15, 1), "armed": (1.0, 0.25, 0.1, 1), "mannequin": (0.6, 0.95, 1.0, 1),
            "doll": (0.95, 0.1, 0.2, 1), "patrol": (0.3, 1.0, 0.45, 1), "chaser": (1.0, 0.1, 0.05, 1)}[kind]


def humanoid(kind, skin, cloth, head_mesh="worker_head.obj", torso_mesh="worker_torso.obj", weapon=None,
             ragdoll=True):
    """Hips 0.95 m up; legs hang from the hips, the torso rises from them, the head and
    arms sit on the torso. Paths the clips use: Hips/LegL, Hips/LegR, Hips/Torso,
    Hips/Torso/Head, Hips/Torso/ArmL, Hips/Torso/ArmR."""
    eye = eye_colors(kind)
    body = limb_body if ragdoll else (lambda *a, **k: [])
    arm = lambda side, x: obj("Arm" + side, body((0.12, 0.66, 0.12), (0, -0.33, 0.04), "torso", (x, 0.58, 0.1)), [
        part("Upper", "limb_thick.obj", skin, scale=(1, 0.34, 1)),
        obj("Fore", None, [part("Mesh", "limb_thin.obj", skin, scale=(1, 0.32, 1)),
                           part("Claw", "claw.obj", skin, (0, -0.32, 0))] + (
            [weapon] if weapon and side == "R" else []), position=[0, -0.34, 0], rotation=[-18, 0, 0]),
    ], id="arm" + side, position=[x, 0.58, 0.1], layer="Enemy")
    leg = lambda side, x: part("Leg" + side, "limb_thick.obj", cloth, (x, 0, 0), (1, 0.93, 1),
                               comps=body((0.13, 1, 0.13), (0, -0.5, 0), "torso", (x, 0, 0)), id="leg" + side,
                               layer="Enemy")
    # The head takes hits (and doubles them) whether or not the body can fall as a ragdoll.
    head_collider = body((0.22, 0.28, 0.24), (0, 0.12, 0), "torso", (0, 0.64, 0.15), hit=True) if ragdoll else [
        {"type": "BoxCollider", "size": [0.22, 0.28, 0.24], "center": [0, 0.12, 0]}]
    torso = obj("Torso", body((0.42, 0.6, 0.28), (0, 0.32, 0.06)), [
        part("Mesh", torso_mesh, cloth),
        obj("Head", head_collider, [
            part("Mesh", head_mesh, skin)] + eyes(0.16, 0.11, 0.045, eye), id="head", tag="Crit",
            position=[0, 0.64, 0.15], layer="Enemy"),
        arm("L", -0.36), arm("R", 0.36),
    ], id="torso", rotation=[10, 0, 0], layer="Enemy")
    return [obj("Hips", None, [leg("L", -0.12), leg("R", 0.12), torso], position=[0, 0.95, 0])]


LIMBS = [{"ref": r} for r in ("torso", "head", "armL", "armR", "legL", "legR")]


def hurt_volume(damage, size=(0.9, 1.4, 1.1), z=0.85, active=False):
    """What a strike does to the player: a volume in front of the creature that the
    attack clip switches on for the blow."""
    return obj("Hurt", [{"type": "BoxCollider", "isTrigger": True, "size": list(size)},
                        {"type": "HurtTrigger", "damage": damage}],
               layer="Ignore Raycast", position=[0, 1.0, z], active=active, id="hurt")


def body_collider(radius=0.32, height=1.8):
    # A child of its own, so that the death switches it off and the limbs fall free.
    return obj("Body", [{"type": "CapsuleCollider", "radius": radius, "height": height,
                         "center": [0, height / 2, 0], "direction": 1}], layer="Enemy", id="body")


def voice(clip, volume=0.6):
    """A creature's breathing, growling or skittering: a quiet 3D loop."""
    return obj("Voice", [{"type": "AudioSource", "clip": "sounds/" + clip, "loop": True, "playOnAwake": True,
                          "volume": volume, "spatialBlend": 1, "minDistance": 1, "maxDistance": 12,
                          "outputAudioMixerGroup": "SFX"}], position=[0, 1.5, 0])


def creature_root(name, brain, agent, health, controller, children, relay=True, death=None, hit=True,
                  pose_hold=1.2, tag="Enemy", strike_sound=None):
    death = death or []
    comps = [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
             dict({"type": "NavMeshAgent", "acceleration": 10, "angularSpeed": 300, "radius": 0.35, "height": 1.8},
                  **agent),
             {"type": "Animator", "controller": "animations/creatures/%s.controller.json" % controller},
             {"type": "CreatureRig", "poseHold": pose_hold, "enableLimbColliders": True}]
    if health:
        on_damaged = [{"target": {"ref": "self"}, "component": "Animator", "op": "SetTrigger", "arg": "Hit"}] if hit \
            else []
        comps.append({"type": "Enemy", "_name": health[0], "maxHealth": health[1], "xVariation": 0.3,
                      "healthSlider": {"ref": "healthBar"}, "damagePopUp": "DamagePopUp",
                      "events": {"OnDamaged": on_damaged, "OnDeath": death + [
                          {"target": {"ref": "self"}, "component": "CreatureRig", "op": "Collapse"},
                          {"target": {"ref": "body"}, "op": "SetActive", "arg": False},
                          {"target": {"ref": "bars"}, "op": "SetActive", "arg": False},
                          {"target": {"ref": "hurt"}, "op": "SetActive", "arg": False}]}})
    comps.append(brain)
    if strike_sound:  # played by the attack clip's "PlayOneShot" event
        comps.append({"type": "AudioSource", "clip": "sounds/" + strike_sound, "playOnAwake": False, "volume": 0.9,
                      "spatialBlend": 1, "minDistance": 1, "maxDistance": 15, "outputAudioMixerGroup": "SFX"})
    if relay:
        comps.append({"type": "AnimationEventRelay", "hooks": [
            {"name": "strike", "onEvent": [{"target": {"ref": "hurt"}, "op": "SetActive", "arg": True}]},
            {"name": "strikeEnd", "onEvent": [{"target": {"ref": "hurt"}, "op": "SetActive", "arg": False}]}]})
    kids = [body_collider()] + children + ([health_bars(health[1])] if health else [])
    return obj(name, comps, kids, id="self", tag=tag, layer="Enemy")


GREY_SKIN = (0.36, 0.38, 0.34, 1)
PALE = (0.62, 0.6, 0.55, 1)
OVERALLS = (0.16, 0.2, 0.24, 1)
GUARD = (0.1, 0.11, 0.13, 1)
PORCELAIN = (0.78, 0.74, 0.7, 1)
DRESS = (0.32, 0.08, 0.1, 1)
PLASTIC = (0.7, 0.66, 0.6, 1)
SHADOW = (0.03, 0.03, 0.035, 1)


def infected_worker():
    return creature_root("InfectedWorker", {"type": "Infected", "attackDistance": 1.7, "objectsWithBody": LIMBS},
                         {"speed": 2.3, "stoppingDistance": 1.1},
                         ("Infected worker", 60), "InfectedWorker",
                         humanoid("infected", GREY_SKIN, OVERALLS) + [hurt_volume(12), voice("infected_growl.ogg")],
                         death=[{"target": {"ref": "self"}, "component": "Infected", "op": "Ragdoll"}], pose_hold=0,
                         strike_sound="infected_attack.ogg")


def armed_worker():
    pipe = part("Pipe", "pipe.obj", (0.35, 0.36, 0.36, 1), (0, -0.3, 0.03), rotation=[70, 0, 0])
    return creature_root("ArmedInfected", {"type": "armedInfected", "followDistance": 12, "attackDistance": 2,
                                           "returnDistance": 16, "objectsWithBody": LIMBS},
                         {"speed": 2.8, "stoppingDistance": 1.4},
                         ("Armed infected", 90), "ArmedInfected",
                         humanoid("armed", GREY_SKIN, GUARD, weapon=pipe) + [hurt_volume(18, z=1.0),
                                                                             voice("infected_growl.ogg", 0.5)],
                         death=[{"target": {"ref": "self"}, "component": "armedInfected", "op": "Ragdoll"}],
                         pose_hold=0, strike_sound="infected_attack.ogg")


def mannequin():
    # The player's position is the middle of its body, a metre above a creature's feet: the
    # strike cone (cosine 0.8, measured in 3D) only takes a player 1.5 m off or farther.
    return creature_root("Mannequin", {"type": "Mannequin", "attackDistance": 2.2},
                         {"speed": 3.5, "stoppingDistance": 1.5},
                         ("Mannequin", 40), "Mannequin",
                         humanoid("mannequin", PLASTIC, PLASTIC, "mannequin_head.obj", "mannequin_torso.obj",
                                  ragdoll=False) + [hurt_volume(10, size=(0.9, 1.4, 1.3), z=1.0)],
                         death=[{"target": {"ref": "self"}, "component": "Animator", "op": "SetTrigger", "arg": "Die"}],
                         hit=True, strike_sound="mannequin_creak.ogg")


def patrol_figure():
    return creature_root("PatrolFigure", {"type": "EnemyFollow", "stoppingDistance": 1.5, "followRange": 7},
                         {"speed": 1.6, "stoppingDistance": 0.3},
                         ("Night watchman", 120), "Patrol",
                         humanoid("patrol", PALE, GUARD, ragdoll=False) + [
                             hurt_volume(8, size=(1.2, 1.8, 1.6), z=0.3, active=True)],
                         death=[{"target": {"ref": "self"}, "component": "Animator", "op": "SetTrigger", "arg": "Die"}],
                         relay=False)


def chaser(name, brain, label, head="worker_head.obj", speed=2.6, skin=SHADOW):
    return creature_root(name, brain, {"speed": speed, "stoppingDistance": 1.2},
                         (label, 70), "Chaser",
                         humanoid("chaser", skin, SHADOW, head, ragdoll=False) + [
                             hurt_volume(10, size=(1.1, 1.8, 1.5), z=0.4, active=True)],
                         death=[{"target": {"ref": "self"}, "component": "Animator", "op": "SetTrigger", "arg": "Die"}],
                         relay=False)


def doll_spider():
    eye = eye_colors("doll")
    legs = []
    for i in range(8):
        side = -1 if i < 4 else 1
        yaw = [-50, -15, 15, 50][i % 4]
        legs.append(part("Leg%d" % (i + 1), "spider_leg.obj", PORCELAIN, (side * 0.1, 0, 0.12 - 0.08 * (i % 4)),
                         rotation=[0, (yaw if side > 0 else 180 - yaw), 0]))
    body = obj("Body", None, [
        part("Torso", "doll_body.obj", DRESS),
        obj("Head", [{"type": "BoxCollider", "size": [0.4, 0.38, 0.38], "center": [0, 0.18, 0]}], [
            part("Mesh", "doll_head.obj", PORCELAIN)] + eyes(0.2, 0.17, 0.075, eye, 0.045, 1.0),
            tag="Crit", layer="Enemy", position=[0, 0.06, 0.22]),
    ] + legs, position=[0, 0.32, 0])
    root = creature_root("DollSpider", {"type": "DollSpider", "agentSpeed": 3.2, "attackDistance": 2.1,
                                        "detectionDistance": 6, "returnDistanceThreshold": 6},
                         {"speed": 3.2, "stoppingDistance": 1.5, "height": 0.8},
                         ("Doll spider", 45), "DollSpider",
                         [body, hurt_volume(14, size=(0.9, 1.2, 1.3), z=0.95), voice("spider_skitter.ogg", 0.5)],
                         death=[{"target": {"ref": "self"}, "component": "Animator", "op": "SetTrigger", "arg": "Die"}])
    root["children"][0] = obj("Body collider", [{"type": "CapsuleCollider", "radius": 0.4, "height": 0.8,
                                                 "center": [0, 0.4, 0], "direction": 1}], layer="Enemy", id="body")
    return root


def insect():
    """Not a fighter: it crawls its route over walls and ceilings."""
    # It can be shot off the wall: the kit's plain health, whose death removes it.
    return obj("Insect", [{"type": "InsectCrawl", "speed": 0.6, "rotationSpeed": 120},
                          {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                          {"type": "BoxCollider", "size": [0.3, 0.1, 0.4], "center": [0, 0.05, 0]},
                          {"type": "EnemyHealth", "_name": "Insect", "maxHealth": 10, "showUI": False},
                          {"type": "AudioSource", "clip": "sounds/insect_chitter.ogg", "loop": True, "playOnAwake": True,
                           "volume": 0.35, "spatialBlend": 1, "minDistance": 0.5, "maxDistance": 6,
                           "outputAudioMixerGroup": "SFX"}], [
        part("Mesh", "insect.obj", (0.09, 0.07, 0.05, 1), scale=1.6),
        part("EyeL", "prim:Sphere", (1, 0.3, 0.1, 1), (-0.02, 0.06, 0.17), 0.02, emission=(3, 0.8, 0.2, 1)),
        part("EyeR", "prim:Sphere", (1, 0.3, 0.1, 1), (0.02, 0.06, 0.17), 0.02, emission=(3, 0.8, 0.2, 1)),
    ], layer="Enemy")


# ---------------------------------------------------------------- clips

RIG = {"legL": "Hips/LegL", "legR": "Hips/LegR", "torso": "Hips/Torso", "head": "Hips/Torso/Head",
       "armL": "Hips/Torso/ArmL", "armR": "Hips/Torso/ArmR", "hips": "Hips"}


def curve(path, prop, keys, interp="smooth"):
    return {"path": path, "property": prop, "interpolation": interp, "keys": [list(k) for k in keys]}


def swing(path, length, amp, phase=0, base=0, axis="rotation.x"):
    ks = []
    for i in range(5):
        t = length * i / 4
        import math as _m
        ks.append((round(t, 4), round(base + amp * _m.sin(2 * _m.pi * (i / 4 + phase)), 3)))
    return curve(path, axis, ks)


def gait(length, leg, arm, lean, bob):
    return {"length": length, "loop": True, "curves": [
        swing(RIG["legL"], length, leg), swing(RIG["legR"], length, leg, 0.5),
        swing(RIG["armL"], length, arm, 0.5), swing(RIG["armR"], length, arm),
        curve(RIG["torso"], "rotation.x", [(0, lean), (length, lean)]),
        curve(RIG["hips"], "position.y", [(0, 0.95), (length / 4, 0.95 - bob), (length / 2, 0.95),
                                          (3 * length / 4, 0.95 - bob), (length, 0.95)])]}


def idle_clip(lean=10, sway=4):
    return {"length": 2.4, "loop": True, "curves": [
        swing(RIG["torso"], 2.4, 3, base=lean), swing(RIG["head"], 2.4, sway, axis="rotation.z"),
        swing(RIG["armL"], 2.4, 4, 0.25), swing(RIG["armR"], 2.4, 4, 0.75),
        curve(RIG["legL"], "rotation.x", [(0, 0), (2.4, 0)]), curve(RIG["legR"], "rotation.x", [(0, 0), (2.4, 0)]),
        curve(RIG["hips"], "position.y", [(0, 0.95), (2.4, 0.95)])]}


def attack_clip(length=0.9, end_op=None):
    ev = [{"time": round(length * 0.3, 3), "op": "PlayOneShot"},
          {"time": round(length * 0.42, 3), "op": "Fire", "arg": "strike"},
          {"time": round(length * 0.7, 3), "op": "Fire", "arg": "strikeEnd"}]
    if end_op:
        ev.append({"time": round(length * 0.97, 3), "op": end_op})
    return {"length": length, "curves": [
        curve(RIG["armR"], "rotation.x", [(0, 0), (length * 0.35, -150), (length * 0.55, 25), (length, 0)]),
        curve(RIG["armL"], "rotation.x", [(0, 0), (length * 0.35, -60), (length * 0.55, 10), (length, 0)]),
        curve(RIG["torso"], "rotation.x", [(0, 10), (length * 0.35, -8), (length * 0.55, 35), (length, 10)]),
        curve(RIG["head"], "rotation.x", [(0, 0), (length * 0.45, -25), (length, 0)])], "events": ev}


def hit_clip():
    return {"length": 0.35, "curves": [
        curve(RIG["torso"], "rotation.x", [(0, 10), (0.08, -22), (0.35, 10)]),
        curve(RIG["head"], "rotation.x", [(0, 0), (0.08, -30), (0.35, 0)])]}


def death_clip():
    return {"length": 1.1, "curves": [
        curve(RIG["hips"], "position.y", [(0, 0.95), (0.5, 0.6), (1.1, 0.22)]),
        curve(RIG["torso"], "rotation.x", [(0, 10), (0.6, 40), (1.1, 84)]),
        curve(RIG["legL"], "rotation.x", [(0, 0), (1.1, -70)]),
        curve(RIG["legR"], "rotation.x", [(0, 0), (1.1, -85)]),
        curve(RIG["armL"], "rotation.x", [(0, 0), (1.1, -110)]),
        curve(RIG["armR"], "rotation.x", [(0, 0), (1.1, -95)])]}


PARAMS = [{"name": "Speed", "type": "Float"}, {"name": "Follow", "type": "Bool"}] + [
    {"name": n, "type": "Trigger"} for n in ("Attack", "Idle", "Run", "Walk", "Sprint", "Hit", "Die")]


def locomotion(walk, run, idle, attack, walk_at=0.3, run_at=3.0):
    """Idle, walk and run chosen by the agent's speed; attack and hit from any of them;
    death from anywhere, for good."""
    moving = ("Idle", "Walk", "Run")
    tr = [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": walk_at}],
           "duration": 0.2},
          {"from": "Walk", "to": "Idle", "conditions": [{"param": "Speed", "mode": "Less", "threshold": walk_at - 0.1}],
           "duration": 0.25},
          {"from": "Walk", "to": "Run", "conditions": [{"param": "Speed", "mode": "Greater", "threshold": run_at}],
           "duration": 0.2},
          {"from": "Run", "to": "Walk", "conditions": [{"param": "Speed", "mode": "Less", "threshold": run_at - 0.3}],
           "duration": 0.25},
          {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
          {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
          {"from": "Any State", "to": "Death", "conditions": [{"param": "Die", "mode": "If"}], "duration": 0.1}]
    for m in moving:
        tr.append({"from": m, "to": "Attack", "conditions": [{"param": "Attack", "mode": "If"}], "duration": 0.08})
        tr.append({"from": m, "to": "Hit", "conditions": [{"param": "Hit", "mode": "If"}], "duration": 0.05})
    return {"parameters": PARAMS, "layers": [{"name": "Base", "entry": "Idle", "states": [
        {"name": "Idle", "clip": idle}, {"name": "Walk", "clip": walk}, {"name": "Run", "clip": run},
        {"name": "Attack", "clip": attack}, {"name": "Hit", "clip": hit_clip()}, {"name": "Death", "clip": death_clip()}],
        "transitions": tr}]}


def spider_controller():
    leg = lambda i: "Body/Leg%d" % i
    def scuttle(length, amp):
        cs = [swing(leg(i), length, amp, (i % 2) * 0.5, axis="rotation.z") for i in range(1, 9)]
        cs.append(swing("Body", length, 0.025, axis="position.y", base=0.32))
        return {"length": length, "loop": True, "curves": cs}
    idle = {"length": 1.6, "loop": True, "curves": [swing("Body/Head", 1.6, 9, axis="rotation.z"),
                                                      swing("Body", 1.6, 0.01, axis="position.y", base=0.32)]}
    attack = {"length": 0.6, "curves": [
        curve("Body/Head", "position.z", [(0, 0.22), (0.2, 0.5), (0.45, 0.22)]),
        curve("Body", "rotation.x", [(0, 0), (0.2, -20), (0.45, 0)]),
        curve(leg(1), "rotation.z", [(0, 0), (0.2, 50), (0.45, 0)]),
        curve(leg(5), "rotation.z", [(0, 0), (0.2, -50), (0.45, 0)])],
        "events": [{"time": 0.15, "op": "Fire", "arg": "strike"}, {"time": 0.4, "op": "Fire", "arg": "strikeEnd"}]}
    hit = {"length": 0.3, "curves": [curve("Body", "rotation.x", [(0, 0), (0.08, 18), (0.3, 0)])]}
    death = {"length": 0.9, "curves": [curve("Body", "rotation.z", [(0, 0), (0.9, 175)]),
                                        curve("Body", "position.y", [(0, 0.32), (0.9, 0.25)])]}
    c = locomotion(scuttle(0.5, 18), scuttle(0.28, 28), idle, attack, 0.3, 2.5)
    st = c["layers"][0]["states"]
    st[4]["clip"], st[5]["clip"] = hit, death
    return c


# ---------------------------------------------------------------- story weapons

def knife_controller():
    pull = {"length": 0.25, "curves": [curve("Model", "position.z", [(0, 0), (0.25, -0.08)]),
                                        curve("Model", "rotation.x", [(0, 0), (0.25, -25)])]}
    held = {"length": 1, "loop": True, "curves": [curve("Model", "position.z", [(0, -0.08), (1, -0.08)]),
                                                   curve("Model", "rotation.x", [(0, -25), (1, -25)])]}
    stab = {"length": 0.28, "curves": [curve("Model", "position.z", [(0, -0.08), (0.08, 0.22), (0.28, 0)]),
                                        curve("Model", "rotation.x", [(0, -25), (0.08, 15), (0.28, 0)])]}
    spin = {"length": 0.5, "curves": [curve("Model", "rotation.z", [(0, 0), (0.25, -80), (0.5, 0)]),
                                       curve("Model", "position.x", [(0, 0), (0.25, -0.3), (0.5, 0)]),
                                       curve("Model", "position.z", [(0, -0.08), (0.25, 0.2), (0.5, 0)])]}
    still = {"length": 1, "loop": True, "curves": [curve("Model", "position.z", [(0, 0), (1, 0)]),
                                                    curve("Model", "rotation.x", [(0, 0), (1, 0)])]}
    return {"parameters": [{"name": "IsCharging", "type": "Bool"}, {"name": "AttackTwo", "type": "Trigger"}],
            "layers": [{"name": "Base", "entry": "Ready", "states": [
                {"name": "Ready", "clip": still}, {"name": "Pull", "clip": pull}, {"name": "Charging", "clip": held},
                {"name": "Stab", "clip": stab}, {"name": "Spin", "clip": spin}],
                "transitions": [
                    {"from": "Ready", "to": "Pull", "conditions": [{"param": "IsCharging", "mode": "If"}]},
                    {"from": "Pull", "to": "Charging", "hasExitTime": True, "exitTime": 1},
                    {"from": "Pull", "to": "Stab", "conditions": [{"param": "IsCharging", "mode": "IfNot"}]},
                    {"from": "Charging", "to": "Spin", "conditions": [{"param": "AttackTwo", "mode": "If"}]},
                    {"from": "Charging", "to": "Stab", "conditions": [{"param": "IsCharging", "mode": "IfNot"}]},
                    {"from": "Spin", "to": "Ready", "hasExitTime": True, "exitTime": 1},
                    {"from": "Stab", "to": "Ready", "hasExitTime": True, "exitTime": 1}]}]}


def pistol_controller():
    still = {"length": 1, "loop": True, "curves": [curve("Model", "rotation.x", [(0, 0), (1, 0)]),
                                                    curve("Model", "position.y", [(0, 0), (1, 0)])]}
    recoil = {"length": 0.12, "curves": [curve("Model", "rotation.x", [(0, 0), (0.03, -14), (0.12, 0)]),
                                          curve("Model", "position.z", [(0, 0), (0.03, -0.04), (0.12, 0)])]}
    reload = {"length": 2.0, "events": [{"time": 0.05, "op": "PlayOneShot"}], "curves": [curve("Model", "rotation.x", [(0, 0), (0.3, 35), (1.7, 35), (2.0, 0)]),
                                         curve("Model", "position.y", [(0, 0), (0.3, -0.12), (1.7, -0.12), (2.0, 0)])]}
    return {"parameters": [{"name": "Shoot", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"}],
            "layers": [{"name": "Base", "entry": "Ready", "states": [
                {"name": "Ready", "clip": still}, {"name": "Recoil", "clip": recoil}, {"name": "Reloading", "clip": reload}],
                "transitions": [
                    {"from": "Any State", "to": "Reloading", "conditions": [{"param": "Reload", "mode": "If"}]},
                    {"from": "Ready", "to": "Recoil", "conditions": [{"param": "Shoot", "mode": "If"}]},
                    {"from": "Recoil", "to": "Recoil", "conditions": [{"param": "Shoot", "mode": "If"}]},
                    {"from": "Recoil", "to": "Ready", "hasExitTime": True, "exitTime": 1},
                    {"from": "Reloading", "to": "Ready", "hasExitTime": True, "exitTime": 1}]}]}


def holder_controller():
    """The hands dip when a weapon is put away and come back up with the next one."""
    up = {"length": 1, "loop": True, "curves": [curve("", "position.y", [(0, 0), (1, 0)])]}
    down = {"length": 0.1, "curves": [curve("", "position.y", [(0, 0), (0.1, -0.25)])]}
    rise = {"length": 0.15, "curves": [curve("", "position.y", [(0, -0.25), (0.15, 0)])]}
    return {"parameters": [{"name": "Hide", "type": "Trigger"}, {"name": "Show", "type": "Trigger"}],
            "layers": [{"name": "Base", "entry": "Up", "states": [
                {"name": "Up", "clip": up}, {"name": "Down", "clip": down}, {"name": "Rise", "clip": rise}],
                "transitions": [
                    {"from": "Any State", "to": "Down", "conditions": [{"param": "Hide", "mode": "If"}]},
                    {"from": "Down", "to": "Rise", "conditions": [{"param": "Show", "mode": "If"}], "hasExitTime": True,
                     "exitTime": 1},
                    {"from": "Rise", "to": "Up", "hasExitTime": True, "exitTime": 1}]}]}


def impact(name, color, count=14, speed=2.5, size=0.05):
    return obj(name, [{"type": "ParticleSystem", "duration": 0.2, "loop": False, "playOnAwake": True,
                       "startLifetime": 0.45, "startSpeed": speed, "startSize": size, "startColor": list(color),
                       "gravityModifier": 0.6, "maxParticles": 40, "emissionRate": 0, "bursts": [{"time": 0, "count": count}],
                       "shape": "Sphere", "shapeRadius": 0.05},
                      {"type": "DestroyAfterTime", "destroyTime": 1.5}])


def muzzle_flash():
    return obj("PistolMuzzleFlash", [{"type": "Light", "intensity": 2.5, "range": 4, "color": [1, 0.75, 0.4]},
                               {"type": "DestroyAfterTime", "destroyTime": 0.06}], [
        part("Flash", "prim:Sphere", (1, 0.8, 0.4, 1), scale=0.03, emission=(4, 2.6, 1, 1))])


def tracer():
    return obj("PistolTracer", None, [part("Streak", "prim:Sphere", (1, 0.9, 0.6, 1), scale=(0.025, 0.025, 0.025),
                                     emission=(3, 2.4, 1.2, 1))])


def bullet_hole():
    """A unit-sized scorch: the pistol scales it to its decal size."""
    return obj("PistolBulletHole", None, [part("Scorch", "prim:Cube", (0.03, 0.03, 0.03, 1), scale=(1, 1, 0.05))])


def main():
    save("templates/PistolMuzzleFlash.json", muzzle_flash())
    save("templates/PistolTracer.json", tracer())
    save("templates/PistolBulletHole.json", bullet_hole())
    save("templates/DamagePopUp.json", damage_popup())
    save("animations/creatures/HealthBar.controller.json", health_bar_controller())
    save("templates/InfectedWorker.json", infected_worker())
    save("templates/ArmedInfected.json", armed_worker())
    save("templates/Mannequin.json", mannequin())
    save("templates/PatrolFigure.json", patrol_figure())
    save("templates/HoleFace.json", chaser("HoleFace", {"type": "HoleFace", "agentSpeed": 2.2, "sprintspeed": 4.6},
                                            "Hole face", "holeface_head.obj", 2.2, (0.2, 0.18, 0.17, 1)))
    save("templates/ExplosiveEnemy.json", chaser("ExplosiveEnemy", {"type": "ExplosiveEnemy", "agentSpeed": 2.4},
                                                  "Bloated worker", speed=2.4, skin=(0.35, 0.3, 0.12, 1)))
    save("templates/TurretEnemy.json", chaser("TurretEnemy", {"type": "TurretEnemy", "agentSpeed": 2.0},
                                               "Guard husk", speed=2.0, skin=(0.25, 0.27, 0.3, 1)))
    save("templates/DollSpider.json", doll_spider())
    save("templates/Insect.json", insect())
    walk, run = gait(1.0, 26, 22, 14, 0.03), gait(0.62, 42, 38, 26, 0.05)
    save("animations/creatures/InfectedWorker.controller.json",
         locomotion(walk, run, idle_clip(), attack_clip(0.9, "AttackAnimationEnd")))
    save("animations/creatures/ArmedInfected.controller.json",
         locomotion(walk, run, idle_clip(6, 2), attack_clip(1.0, "AttackAnimationEnd")))
    save("animations/creatures/Mannequin.controller.json",
         locomotion(gait(0.8, 20, 6, 0, 0.0), gait(0.5, 34, 10, 4, 0.01), idle_clip(0, 0), attack_clip(0.5)))
    save("animations/creatures/Patrol.controller.json",
         locomotion(gait(1.2, 18, 10, 4, 0.02), run, idle_clip(3, 3), attack_clip(0.9)))
    save("animations/creatures/Chaser.controller.json",
         locomotion(gait(0.9, 30, 30, 20, 0.04), gait(0.5, 48, 48, 32, 0.06), idle_clip(18, 6), attack_clip(0.8)))
    save("animations/creatures/DollSpider.controller.json", spider_controller())
    save("animations/creatures/Knife.controller.json", knife_controller())
    save("animations/creatures/Pistol.controller.json", pistol_controller())
    save("animations/creatures/WeaponHold.controller.json", holder_controller())
    save("templates/BloodImpact.json", impact("BloodImpact", (0.45, 0.02, 0.02, 1)))
    save("templates/DustImpact.json", impact("DustImpact", (0.5, 0.48, 0.42, 0.8), 10, 1.6, 0.04))


if __name__ == "__main__":
    main()
    print("wrote creature assets")
