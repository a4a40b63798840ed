#!/usr/bin/env python3
"""Writes the lab's people and specimens: low-poly OBJ parts, the figures' templates and their
idle, talk and walk clips. Deterministic.

    python3 tools/meshes/make_people.py

A figure is a tree of parts, each hung from its joint (shoulder, hip, neck), so the clips turn
limbs about their joints. OBJ's usual frame: right-handed, counter-clockwise fronts (the engine
mirrors z on import). Every face has its own corners: the facets stay flat.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
MESHES = os.path.join(ROOT, "meshes", "people")


def write_obj(name, faces, comment):
    os.makedirs(MESHES, exist_ok=True)
    with open(os.path.join(MESHES, name), "w") as f:
        f.write("# %s\n" % comment)
        n = 0
        for face in faces:
            for v in face:
                f.write("v %.4f %.4f %.4f\n" % v)
            f.write("f " + " ".join(str(n + i + 1) for i in range(len(face))) + "\n")
            n += len(face)


def loft(rings, sides=6, cap_top=True, cap_bottom=True):
    """A closed tube through `rings` [(y, rx, rz, cx, cz)], bottom to top; faces outward."""
    faces = []
    def ring(r):
        y, rx, rz, cx, cz = r
        return [(cx + rx * math.cos(2 * math.pi * (s + 0.5) / sides), y, cz + rz * math.sin(2 * math.pi * (s + 0.5) / sides))
                for s in range(sides)]
    pts = [ring(r) for r in rings]
    for a, b in zip(pts, pts[1:]):
        for s in range(sides):
            t = (s + 1) % sides
            faces.append([a[s], b[s], b[t], a[t]])
    if cap_bottom:
        faces.append(list(pts[0]))
    if cap_top:
        faces.append(list(reversed(pts[-1])))
    return faces


def sphere(r, ry=None, rings=5, sides=7, y0=0.0):
    ry = ry or r
    faces = []
    def p(i, s):
        phi = math.pi * i / rings
        th = 2 * math.pi * s / sides
        return (r * math.sin(phi) * math.cos(th), y0 - ry * math.cos(phi), r * math.sin(phi) * math.sin(th))
    for i in range(rings):
        for s in range(sides):
            t = (s + 1) % sides
            a, b, c, d = p(i, s), p(i + 1, s), p(i + 1, t), p(i, t)
            faces.append([a, b, c] if i == rings - 1 else [a, b, c, d] if i else [a, b, c])
    return faces


def limb(length, top, bottom, sides=5):
    """Hangs down from its joint at the origin."""
    return loft([(-length, bottom, bottom, 0, 0), (-length * 0.5, (top + bottom) / 2, (top + bottom) / 2, 0, 0), (0, top, top, 0, 0)], sides)


def meshes():
    # A lab coat: flares below the waist; the person inside is implied.
    write_obj("coat.obj", loft([(0.0, 0.27, 0.2, 0, 0), (0.35, 0.23, 0.16, 0, 0), (0.62, 0.2, 0.14, 0, 0),
                                (0.9, 0.23, 0.15, 0, 0), (1.02, 0.12, 0.1, 0, 0)], 8), "lab coat, waist-to-shoulder torso")
    write_obj("suit.obj", loft([(0.3, 0.2, 0.14, 0, 0), (0.62, 0.19, 0.13, 0, 0), (0.9, 0.24, 0.15, 0, 0),
                                (1.02, 0.12, 0.1, 0, 0)], 8), "jacket torso")
    write_obj("head.obj", sphere(0.11, 0.13, y0=0.13), "head resting on the neck joint")
    write_obj("arm.obj", limb(0.62, 0.055, 0.04), "arm from the shoulder")
    write_obj("leg.obj", limb(0.88, 0.08, 0.05), "leg from the hip")
    # A specimen: a curled, ribbed larva as the jars hold it.
    rings = []
    for i in range(9):
        t = i / 8
        r = 0.05 + 0.06 * math.sin(math.pi * t) + (0.01 if i % 2 else 0)
        rings.append((t * 0.5, r, r * 0.8, 0.08 * math.sin(t * 3.0), 0))
    write_obj("specimen.obj", loft(rings, 7), "ribbed specimen, 0.5 m long")


# ---------------------------------------------------------------- clips and controllers

def save(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def curve(path, prop, keys):
    return {"path": path, "property": prop, "interpolation": "smooth", "keys": keys}


def clips():
    A = "animations/people/"
    save(A + "Idle.clip.json", {"length": 3.2, "loop": True, "curves": [
        curve("Body", "position.y", [[0, 0], [1.6, 0.012], [3.2, 0]]),
        curve("Body/Head", "rotation.y", [[0, -4], [1.6, 6], [3.2, -4]]),
        curve("Body/Arm L", "rotation.z", [[0, -4], [1.6, -6], [3.2, -4]]),
        curve("Body/Arm R", "rotation.z", [[0, 4], [1.6, 6], [3.2, 4]])]})
    save(A + "Talk.clip.json", {"length": 1.4, "loop": True, "curves": [
        curve("Body/Head", "rotation.x", [[0, 0], [0.35, 6], [0.7, -2], [1.05, 5], [1.4, 0]]),
        curve("Body/Arm R", "rotation.x", [[0, -35], [0.7, -55], [1.4, -35]]),
        curve("Body/Arm R", "rotation.z", [[0, 8], [0.7, 14], [1.4, 8]]),
        curve("Body", "position.y", [[0, 0], [0.7, 0.008], [1.4, 0]])]})
    save(A + "Walk.clip.json", {"length": 1.0, "loop": True, "curves": [
        curve("Leg L", "rotation.x", [[0, 24], [0.5, -24], [1.0, 24]]),
        curve("Leg R", "rotation.x", [[0, -24], [0.5, 24], [1.0, -24]]),
        curve("Body/Arm L", "rotation.x", [[0, -18], [0.5, 18], [1.0, -18]]),
        curve("Body/Arm R", "rotation.x", [[0, 18], [0.5, -18], [1.0, 18]]),
        curve("Body", "position.y", [[0, 0], [0.25, 0.03], [0.5, 0], [0.75, 0.03], [1.0, 0]])]})
    # The supervisor's dismissal: turns to the player and points at the door.
    save(A + "Dismiss.clip.json", {"length": 1.2, "curves": [
        curve("Body/Arm R", "rotation.x", [[0, 0], [0.6, -85], [1.2, -85]]),
        curve("Body/Arm R", "rotation.z", [[0, 4], [0.6, 30], [1.2, 30]]),
        curve("Body/Head", "rotation.y", [[0, 0], [0.6, 25], [1.2, 25]])]})
    for name in ("Idle", "Talk", "Walk"):
        save(A + name + ".controller.json", {"parameters": [], "layers": [{
            "name": "Base Layer", "entry": name, "states": [{"name": name, "clip": A + name + ".clip.json"}], "transitions": []}]})
    # Arriving: three strides, then talking.
    save(A + "Arrive.controller.json", {"parameters": [], "layers": [{
        "name": "Base Layer", "entry": "Walk", "states": [
            {"name": "Walk", "clip": A + "Walk.clip.json"}, {"name": "Talk", "clip": A + "Talk.clip.json"}],
        "transitions": [{"from": "Walk", "to": "Talk", "hasExitTime": True, "exitTime": 3}]}]})
    save(A + "Supervisor.controller.json", {"parameters": [{"name": "Fire", "type": "Trigger"}], "layers": [{
        "name": "Base Layer", "entry": "Talk", "states": [
            {"name": "Talk", "clip": A + "Talk.clip.json"}, {"name": "Dismiss", "clip": A + "Dismiss.clip.json"}],
        "transitions": [{"from": "Talk", "to": "Dismiss", "conditions": [{"param": "Fire", "mode": "If"}]}]}]})


# ---------------------------------------------------------------- templates

def part(name, mesh, pos, color, children=None, material="materials/lab/body.json"):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "MeshRenderer", "mesh": "meshes/people/" + mesh, "material": material,
         "colors": [{"name": "_Color", "value": list(color) + [1]}]}]}
    if children:
        o["children"] = children
    return o


def figure(name, torso, cloth, trousers, skin, controller, extra=()):
    hip = 0.9
    body = {"name": "Body", "position": [0, hip, 0], "children": [
        part("Torso", torso, (0, -0.02 if torso == "coat.obj" else -0.3, 0), cloth),
        part("Head", "head.obj", (0, 1.04, 0), skin, [
            {"name": "Eyes", "position": [0, 0.15, 0.1], "scale": [0.12, 0.02, 0.01], "components": [
                {"type": "MeshRenderer", "primitive": "Cube", "colors": [{"name": "_Color", "value": [0.05, 0.05, 0.05, 1]}]}]}]),
        part("Arm L", "arm.obj", (-0.25, 0.98, 0), cloth),
        part("Arm R", "arm.obj", (0.25, 0.98, 0), cloth)] + list(extra)}
    return {"name": name, "components": [{"type": "Animator", "controller": controller},
                                         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.85, "center": [0, 0.93, 0]}],
            "children": [body, part("Leg L", "leg.obj", (-0.1, hip, 0), trousers), part("Leg R", "leg.obj", (0.1, hip, 0), trousers)]}


def templates():
    A = "animations/people/"
    badge = {"name": "Badge", "position": [0.12, 0.85, 0.16], "scale": [0.06, 0.08, 0.01], "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "colors": [{"name": "_Color", "value": [0.2, 0.4, 0.5, 1]},
                                                                 {"name": "_EmissionColor", "value": [0.05, 0.2, 0.25, 1]}]}]}
    save("templates/PersonScientist.json", figure("Scientist", "coat.obj", (0.78, 0.8, 0.78), (0.16, 0.17, 0.2),
                                                  (0.72, 0.58, 0.5), A + "Idle.controller.json", [badge]))
    save("templates/PersonSupervisor.json", figure("Supervisor", "suit.obj", (0.17, 0.18, 0.22), (0.12, 0.12, 0.14),
                                                   (0.65, 0.52, 0.45), A + "Supervisor.controller.json"))
    save("templates/PersonWorker.json", figure("Worker", "suit.obj", (0.42, 0.44, 0.38), (0.25, 0.25, 0.22),
                                               (0.6, 0.5, 0.44), A + "Idle.controller.json"))
    # What grew in the core: a person's frame stretched thin, with a long skull and two eyes
    # that glow through the fog.
    eye = lambda x: {"name": "Eye", "position": [x, 0.17, 0.1], "scale": [0.045, 0.025, 0.01], "components": [
        {"type": "MeshRenderer", "primitive": "Cube", "castShadows": False,
         "colors": [{"name": "_Color", "value": [0.2, 1, 0.3, 1]}, {"name": "_EmissionColor", "value": [0.6, 3, 0.8, 1]}]}]}
    alien = figure("Grown alien", "suit.obj", (0.05, 0.07, 0.05), (0.04, 0.05, 0.04), (0.08, 0.11, 0.08), A + "Idle.controller.json")
    body = alien["children"][0]
    body["position"] = [0, 1.05, 0]
    for part in body["children"]:
        if part["name"] == "Head":
            part["scale"] = [0.9, 1.6, 1.2]
            part["children"] = [eye(-0.045), eye(0.045)]
        if part["name"].startswith("Arm"):
            part["scale"] = [0.8, 1.45, 0.8]
    for leg in alien["children"][1:]:
        leg["position"][1] = 1.05
        leg["scale"] = [0.8, 1.2, 0.8]
    alien["components"] = alien["components"][:1]  # the ending's own collider stands around it
    save("templates/GrownAlien.json", alien)
    save("templates/Specimen.json", {"name": "Specimen", "components": [
        {"type": "MeshRenderer", "mesh": "meshes/people/specimen.obj", "material": "materials/lab/body.json",
         "colors": [{"name": "_Color", "value": [0.62, 0.5, 0.42, 1]}, {"name": "_EmissionColor", "value": [0.06, 0.1, 0.05, 1]}]},
        {"type": "Rotate", "RotationSpeed": [0, 6, 0]}]})


if __name__ == "__main__":
    meshes()
    clips()
    templates()
    print("wrote the people")
