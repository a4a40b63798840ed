# Turns a level's usable panels into kit interactables: the player looks at one within
# reach, the HUD shows its prompt, and holding the interact input fills the hold bar and
# uses it. The walk-in volumes and on-screen buttons that stood in for the prompt go.
import copy


def kit_interactables(scene, prompts, also=None):
    """prompts: {panel name: (prompt text, id of the stand-in on-screen prompt)}; also:
    {solid's name: panel name} for a larger solid that is used as its panel is (a terminal
    is looked at, not only its key)."""
    stand_ins = {p for _, p in prompts.values()}
    also = also or {}
    calls = {}

    def find_calls(o):
        if o.get("name") in prompts:
            for c in o.get("components") or []:
                if c.get("type") == "ClickAction":
                    calls[o["name"]] = c.get("onClick", [])
        for k in o.get("children") or []:
            find_calls(k)

    def stand_in_volume(o):
        return any(c.get("type") == "NightLevelPrompt" and c.get("prompt", {}).get("ref") in stand_ins
                   for c in o.get("components") or [])

    def walk(o):
        panel = also.get(o.get("name"))
        if panel in calls:
            o["components"].append({"type": "holvane::Interactable", "interactText": prompts[panel][0],
                                    "onInteract": copy.deepcopy(calls[panel])})
        if o.get("name") in prompts:
            for c in o.get("components") or []:
                if c.get("type") == "ClickAction":
                    o["components"].append({"type": "holvane::Interactable", "interactText": prompts[o["name"]][0],
                                            "onInteract": copy.deepcopy(c.get("onClick", []))})
                    break
        kids = o.get("children") or []
        kids[:] = [k for k in kids if not stand_in_volume(k) and k.get("id") not in stand_ins]
        for k in kids:
            walk(k)
        if o.get("name") == "Prompts" and not kids:
            o["drop"] = True
        if kids:
            kids[:] = [k for k in kids if not k.get("drop")]

    scene["objects"] = [o for o in scene["objects"] if not stand_in_volume(o)]
    for o in scene["objects"]:
        find_calls(o)
    for o in scene["objects"]:
        walk(o)
    return scene
