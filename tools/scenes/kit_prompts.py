# Turns a level's usable panels into kit interactables: the player looks at one within
# reach, the HUD shows its prompt, and holding the interact input fills the hold bar and
# uses it. The on-screen buttons that stood in for the prompt go.
import re


def kit_interactables(scene, prompts, also=None):
    """prompts: {panel name: (prompt text, id of the stand-in on-screen prompt)}; also:
    {solid's name: panel name} for a larger solid that is used as its panel is (a terminal
    is looked at, not only its key)."""
    stand_ins = {p for _, p in prompts.values()}
    also = also or {}
    panels = {}  # panel name: the id of the object whose ClickAction the prompt uses

    def find_panels(o):
        if o.get("name") in prompts and any(c.get("type") == "ClickAction" for c in o.get("components") or []):
            o.setdefault("id", "kitPanel_" + re.sub(r"\W+", "_", o["name"]))
            panels[o["name"]] = o["id"]
        for k in o.get("children") or []:
            find_panels(k)

    def use(panel):
        # Through ClickAction.Use, not a copy of its calls: a slow click that is also the
        # prompt's hold must not use the panel twice.
        return {"type": "holvane::Interactable", "interactText": prompts[panel][0],
                "onInteract": [{"target": {"ref": panels[panel]}, "component": "ClickAction", "op": "Use"}]}

    def walk(o):
        panel = also.get(o.get("name"))
        if panel in panels:
            o["components"].append(use(panel))
        if o.get("name") in panels:
            o["components"].append(use(o["name"]))
        kids = o.get("children") or []
        kids[:] = [k for k in kids if k.get("id") not in stand_ins]
        for k in kids:
            walk(k)
        if o.get("name") == "Prompts" and not kids:
            o["drop"] = True
        if kids:
            kids[:] = [k for k in kids if not k.get("drop")]

    for o in scene["objects"]:
        find_panels(o)
    for o in scene["objects"]:
        walk(o)
    return scene
