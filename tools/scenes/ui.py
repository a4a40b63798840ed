# Helpers that write the shell's interface trees as scene data.
import json

# Palette: dark, cold, a sickly green accent and an emergency red.
BG = [0.015, 0.018, 0.022, 1]
PANEL = [0.045, 0.055, 0.06, 0.94]
PANEL_EDGE = [0.16, 0.32, 0.3, 0.55]
BUTTON = [0.085, 0.1, 0.105, 0.96]
BUTTON_HI = [0.55, 0.95, 0.85, 1]
TEXT = [0.8, 0.84, 0.84, 1]
DIM = [0.48, 0.54, 0.55, 1]
ACCENT = [0.45, 0.85, 0.74, 1]
RED = [0.78, 0.14, 0.1, 1]
TRACK = [0.12, 0.14, 0.15, 1]


def rect(amin=(0.5, 0.5), amax=None, size=(100, 100), pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax if amax else amin),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def fill():
    return rect((0, 0), (1, 1), (0, 0))


def obj(name, components=None, children=None, id=None, active=True, **extra):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(s, size=20, color=TEXT, align="MiddleCenter", **extra):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    t.update(extra)
    return t


def image(color, raycast=None, **extra):
    i = {"type": "Image", "color": color}
    if raycast is not None:
        i["raycastTarget"] = raycast
    i.update(extra)
    return i


def call(target, component, op, arg=None):
    c = {"target": {"ref": target}, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def tints(**extra):
    t = {"normalColor": [1, 1, 1, 1], "highlightedColor": [1.6, 1.9, 1.8, 1],
         "pressedColor": [0.7, 0.8, 0.8, 1], "selectedColor": [1.4, 1.7, 1.6, 1]}
    t.update(extra)
    return t


def button(name, label, calls, amin=(0.5, 0.5), size=(260, 46), pos=(0, 0), font=22, id=None,
           color=BUTTON, label_color=TEXT, active=True):
    b = {"type": "Button", "onClick": calls}
    b.update(tints())
    return obj(name, [rect(amin, None, size, pos), image(color), b], [
        obj("Edge", [rect((0, 0), (0, 1), (3, 0), (1.5, 0)), image(PANEL_EDGE, raycast=False)]),
        obj("Label", [fill(), text(label, font, label_color)]),
    ], id=id, active=active)


def label(name, s, amin=(0.5, 0.5), size=(300, 30), pos=(0, 0), font=20, color=TEXT, align="MiddleLeft",
          id=None, active=True):
    return obj(name, [rect(amin, None, size, pos), text(s, font, color, align)], id=id, active=active)


def slider(name, id, lo, hi, value, calls=None, amin=(0.5, 0.5), size=(320, 26), pos=(0, 0), whole=False):
    s = {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value, "wholeNumbers": whole,
         "fillRect": {"ref": id + "Fill"}, "handleRect": {"ref": id + "Handle"}}
    if calls:
        s["onValueChanged"] = calls
    s.update(tints())
    return obj(name, [rect(amin, None, size, pos), image([0, 0, 0, 0]), s], [
        obj("Track", [rect((0, 0.35), (1, 0.65), (0, 0)), image(TRACK, raycast=False)]),
        obj("Fill Area", [rect((0, 0.35), (1, 0.65), (-20, 0))], [
            obj("Fill", [rect((0, 0), (0, 1), (10, 0)), image(ACCENT, raycast=False)], id=id + "Fill")]),
        obj("Handle Area", [rect((0, 0), (1, 1), (-20, 0))], [
            obj("Handle", [rect((0, 0), (0, 1), (18, 0)), image([0.85, 0.9, 0.88, 1])], id=id + "Handle")]),
    ], id=id)


def toggle(name, id, on, calls=None, amin=(0.5, 0.5), pos=(0, 0)):
    t = {"type": "Toggle", "isOn": on, "graphic": {"ref": id + "Check"}}
    if calls:
        t["onValueChanged"] = calls
    t.update(tints())
    return obj(name, [rect(amin, None, (30, 30), pos), image(TRACK), t], [
        obj("Checkmark", [rect((0.5, 0.5), None, (18, 18)), image(ACCENT, raycast=False)], id=id + "Check"),
    ], id=id)


def dropdown(name, id, options, value=0, calls=None, amin=(0.5, 0.5), size=(320, 36), pos=(0, 0)):
    d = {"type": "Dropdown", "options": options, "value": value, "captionText": {"ref": id + "Caption"},
         "listColor": [0.05, 0.06, 0.065, 0.98], "itemHighlightColor": [0.16, 0.3, 0.28, 1],
         "itemTextColor": TEXT}
    if calls:
        d["onValueChanged"] = calls
    d.update(tints())
    return obj(name, [rect(amin, None, size, pos), image(TRACK), d], [
        obj("Label", [rect((0, 0), (1, 1), (-40, 0), (-10, 0)), text(options[value] if options else "", 18, TEXT,
                                                                     "MiddleLeft")], id=id + "Caption"),
        obj("Arrow", [rect((1, 0.5), None, (24, 24), (-18, 0)), text("v", 16, DIM)]),
    ], id=id)


def canvas(order=0):
    return {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
            "sortingOrder": order}


def camera(color=(0.01, 0.012, 0.016, 1), fov=60, extra=None, position=(0, 1.6, 0), rotation=(0, 0, 0),
           post=None, children=None):
    comps = [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": list(color), "fieldOfView": fov},
             {"type": "AudioListener"}]
    if post:
        comps.append(post)
    if extra:
        comps += extra
    return obj("Main Camera", comps, children, id="camera", tag="MainCamera", position=list(position),
               rotation=list(rotation))


def _dump(v, indent):
    pad = " " * indent
    if isinstance(v, dict):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + indent <= 110 and "children" not in v and "components" not in v:
            return flat
        items = ['%s  %s: %s' % (pad, json.dumps(k), _dump(x, indent + 2)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + indent <= 110:
            return flat
        items = [pad + "  " + _dump(x, indent + 2) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def write(path, data):
    with open(path, "w") as f:
        f.write(_dump(data, 0))
        f.write("\n")


def flash(name, id, color):
    """A full-screen flash played by the "Fade" trigger of the fade controller."""
    return obj(name, [fill(), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                      image(color, raycast=False),
                      {"type": "Animator", "controller": "animations/Fade.controller.json"}], id=id)


def ending_text(name, id, line):
    return obj(name, [fill()], [
        obj("Shade", [fill(), image([0, 0, 0, 0.7])]),
        label("Line", line, (0.5, 0.5), (1100, 60), (0, 0), 34, TEXT, "MiddleCenter"),
    ], id=id, active=False)
