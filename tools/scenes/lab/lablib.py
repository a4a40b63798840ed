"""Building blocks for the lab's templates and scenes (see make_lab_assets.py)."""
import json, os
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets"))

def O(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, id=None, layer=None, tag=None, template=None, set=None):
    o = {}
    if template: o["template"] = template
    if name: o["name"] = name
    if id: o["id"] = id
    if tag: o["tag"] = tag
    if layer: o["layer"] = layer
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = list(pos)
    if rot is not None: o["rotation"] = list(rot)
    if scale is not None: o["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if comps: o["components"] = comps
    if children: o["children"] = children
    if set: o["set"] = set
    return o

def ref(id, path=None):
    r = {"ref": id}
    if path: r["path"] = path
    return r

def call(target, op, component=None, arg=None):
    c = {"target": target, "op": op}
    if component: c["component"] = component
    if arg is not None: c["arg"] = arg
    return c

def mr(primitive="Cube", material=None, color=None, emission=None, mesh=None, shadows=True):
    c = {"type": "MeshRenderer"}
    if mesh: c["mesh"] = mesh
    else: c["primitive"] = primitive
    if material: c["material"] = material
    cols = []
    if color is not None: cols.append({"name": "_Color", "value": list(color) + ([1] if len(color) == 3 else [])})
    if emission is not None: cols.append({"name": "_EmissionColor", "value": list(emission) + ([1] if len(emission) == 3 else [])})
    if cols: c["colors"] = cols
    if not shadows: c["castShadows"] = False
    return c

def box(name, pos, scale, material=None, color=None, emission=None, collider=False, prim="Cube", **kw):
    comps = [mr(prim, material, color, emission)]
    if collider: comps.append({"type": "BoxCollider"})
    return O(name, pos=pos, scale=scale, comps=comps + kw.pop("extra", []), **kw)

def display(name, text, pos, size, res=(256, 64), font=40, color=(0.55, 1.0, 0.8), bg=(0.01, 0.04, 0.03), align="MiddleCenter", rot=None, bright=1.0, **kw):
    """A world screen: a quad facing -z painted with its Text."""
    comps = [mr("Quad", "materials/lab/display.json", shadows=False),
             {"type": "Text", "text": text, "fontSize": font, "alignment": align, "color": list(color) + [1]},
             {"type": "LabDisplay", "resolution": list(res), "background": list(bg) + [1], "brightness": bright}]
    return O(name, pos=pos, rot=rot, scale=[size[0], size[1], 1], comps=comps, **kw)

def audio(name, clip, id=None, loop=False, volume=0.8, pitch=1.0, play=False, spatial=0.6, group="SFX"):
    c = {"type": "AudioSource", "clip": clip, "loop": loop, "volume": volume, "playOnAwake": play, "spatialBlend": spatial}
    if pitch != 1.0: c["pitch"] = pitch
    if group: c["outputAudioMixerGroup"] = group
    return O(name, id=id, comps=[c])

def save(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")

def dumps(v, ind=0):
    """Compact but readable: short objects and lists on one line."""
    s = json.dumps(v, ensure_ascii=False)
    if len(s) + ind <= 110: return s
    pad = "  " * (ind // 2 + 1)
    end = "  " * (ind // 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ": " + dumps(x, ind + 2) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(x, ind + 2) for x in v) + "\n" + end + "]"
    return s

# A button label's texture (96 pixels high, as wide as the button's shape) and the largest
# font that fits its text: read from where the player stands to press it.
def label_res(w, h):
    return (int(96 * w / h), 96)

def label_font(label, rw, rh):
    lines = label.split("\n")
    longest = max(len(line) for line in lines)
    return int(min(rh * (0.6 if len(lines) == 1 else 0.4), (rw - 14) / (0.74 * max(1, longest))))

# Station buttons: a HoverObject with its looks, clicked through the HoverManager. `key`
# makes the ids of its parts unique within the file.
def hover_button(key, name, label, pos, on_click, color=(0.15, 0.6, 0.35), size=(0.16, 0.07), active=None, text=None,
                 cooldown=1.5, caption_size=None, font=None):
    w, h = size
    looks = [
        box("Normal", (0, 0, 0), (w, h, 0.03), color=[c * 0.5 for c in color], emission=[c * 0.3 for c in color], id=key + "_normal"),
        box("Lit", (0, 0, 0), (w, h, 0.03), color=color, emission=[c * 1.2 for c in color], active=False, id=key + "_lit"),
        box("Pressed", (0, 0, 0.012), (w, h, 0.015), color=[0.5, 0.45, 0.3], emission=[0.9, 0.6, 0.15], active=False, id=key + "_pressed"),
        display("Label", label, (0, 0, -0.017), (w * 0.94, h * 0.84), res=label_res(w, h),
                font=font or label_font(label, *label_res(w, h)), color=(0.95, 1, 0.97), bg=[c * 0.22 for c in color]),
    ]
    hover = {"type": "HoverObject", "cooldownTime": cooldown, "hoverObject": ref(key + "_lit"),
             "NormalObject": ref(key + "_normal"), "ClickedObject": ref(key + "_pressed"), "onClickEvent": on_click}
    if text:
        cw, ch = caption_size or (0.36, 0.08)
        looks.append(display("Text", text, (0, h * 0.5 + ch * 0.5 + 0.02, -0.02), (cw, ch), res=(320, int(320 * ch / cw)),
                             font=int(320 * ch / cw * 0.42), color=(1, 0.85, 0.45), bg=(0.05, 0.04, 0.02), active=False, id=key + "_text"))
        hover["TextObject"] = ref(key + "_text")
    # The kit's prompt presses it as a click does (the shared cool-down keeps a slow click
    # from pressing it twice).
    kit = {"type": "holvane::Interactable", "interactText": "Press the button",
           "onInteract": [call(ref(key), "OnClick", "HoverObject")]}
    comps = [{"type": "BoxCollider", "size": [w, h, 0.04]}, hover, kit]
    return O(name, pos=pos, comps=comps, children=looks, layer="Interactable", id=key, active=active)

# What a right code does: the sound, the display turns green, the step resets; then `more`.
def keypad_right(*more):
    return [call(ref("ok"), "PlayOneShot", "AudioSource"), call(ref("keypad"), "Right", "KeypadSignal"),
            call(ref("keypad"), "WaitAndClearTwo", "KeypadController")] + list(more)

def prop(name, pos, mesh, material, size, center=(0, 0, 0), rot=None, scale=None, collider=True, layer=None, **kw):
    """Furniture from tools/meshes/make_lab_props.py: its mesh, and a box collider of `size`
    around `center` (in the prop's own frame) where the old block stood."""
    comps = [mr(mesh="meshes/lab/props/%s.obj" % mesh, material=material)]
    if collider: comps.append({"type": "BoxCollider", "size": list(size), "center": list(center)})
    return O(name, pos=pos, rot=rot, scale=scale, layer=layer, comps=comps, **kw)
