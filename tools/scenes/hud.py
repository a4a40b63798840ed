#!/usr/bin/env python3
# Writes the player's heads-up display (assets/templates/PlayerHUD.json) and the pieces it
# spawns: the hit marker, a kill-feed line, a dash charge and an inventory slot; plus the
# weapon icons the weapon panel shows (assets/textures/hud).
#
# Layout, in canvas units of the 1280 x 720 reference (matched half width, half height):
# the touch controls own the bottom-left joystick (up to 315 from the bottom) and the
# right thumb's arc (450 wide, up to 630 high), and the pause button the top-right corner.
# The HUD keeps out of them: health, dashes, coins and level sit above the joystick, the
# inventory strip and the weapon panel in the bottom row between the thumbs, the prompt
# under the crosshair, the kill feed at the top, under the range's guide line.
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa
from shell_scenes import ROOT  # noqa

TEMPLATES = os.path.join(ROOT, "templates")
ICONS = os.path.join(ROOT, "textures", "hud")

HEALTH = [0.78, 0.2, 0.16, 0.95]
SHIELD = [0.35, 0.62, 0.95, 0.95]
BACK = [0.02, 0.025, 0.03, 0.55]
AMBER = [0.95, 0.7, 0.25, 1]
BACK_MENU = [0.04, 0.06, 0.07, 0.9]
KINDS = ["Barrels", "Scopes", "Stocks", "Grips", "Magazines", "Flashlights", "Lasers"]
# From the part's screen point, y up, in units of a 720-high screen: with the carbine in
# its inspect pose the groups stand in two rows above the weapon, 128 apart; the menu area keeps them clear of the right
# thumb's controls, the status block and the range's guide whatever the weapon.
GROUP_OFFSET = {"Barrels": (-265, 228), "Lasers": (-191, 270), "Scopes": (-151, 268), "Stocks": (-151, 350),
                "Flashlights": (-267, 206), "Grips": (-168, 252), "Magazines": (-74, 270)}


def nohit(color):
    return image(color, raycast=False)


def bar(name, id, color, size, pos, maxv=100, extra=None):
    return obj(name, [rect((0, 0), None, size, pos, pivot=(0, 0)), nohit(BACK),
                      {"type": "Slider", "minValue": 0, "maxValue": maxv, "value": maxv, "interactable": False,
                       "fillRect": {"ref": id + "Fill"}}], [
        obj("Fill", [fill(), nohit(color)], id=id + "Fill")] + (extra or []), id=id)


def hud():
    health_block = obj("Status", [rect((0, 0), None, (280, 118), (24, 330), pivot=(0, 0))], [
        obj("Health label", [rect((0, 0), None, (40, 20), (0, 96), pivot=(0, 0)), text("HP", 15, DIM, "MiddleLeft")]),
        bar("Health", "healthBar", HEALTH, (176, 12), (40, 100)),
        obj("Health value", [rect((0, 0), None, (56, 22), (222, 95), pivot=(0, 0)),
                             text("100", 17, TEXT, "MiddleRight")], id="healthText"),
        # The shield's number hides with its bar when the player has no shield.
        bar("Shield", "shieldBar", SHIELD, (176, 7), (40, 86), extra=[
            obj("Shield value", [rect((1, 0.5), None, (56, 18), (6, 0), pivot=(0, 0.5)),
                                 text("0", 13, DIM, "MiddleRight")], id="shieldText")]),
        obj("Dashes", [rect((0, 0), None, (240, 12), (40, 60), pivot=(0, 0)),
                       {"type": "HudStack", "spacing": 5}], id="dashes"),
        obj("Coins", [rect((0, 0), None, (130, 24), (0, 22), pivot=(0, 0)),
                      text("0", 17, AMBER, "MiddleLeft")], [], id="coinsText"),
        obj("Level", [rect((0, 0), None, (70, 24), (140, 22), pivot=(0, 0)), text("LV 1", 15, ACCENT, "MiddleLeft")],
            id="currentLevel"),
        obj("Next level", [rect((0, 0), None, (66, 24), (212, 22), pivot=(0, 0)), text("2", 13, DIM, "MiddleLeft")],
            id="nextLevel"),
    ])
    prompt = obj("Prompt", [rect((0.5, 0.5), None, (360, 58), (0, -84)), nohit([0.02, 0.03, 0.035, 0.6]),
                            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0}], [
        obj("Key", [rect((0, 0.5), None, (34, 34), (26, 4)), nohit([0.85, 0.9, 0.88, 0.9])], [
            obj("Letter", [fill(), text("E", 18, [0.04, 0.05, 0.05, 1])])]),
        obj("Text", [rect((0, 0), (1, 1), (-64, -14), (24, 4)), text("", 18, TEXT, "MiddleLeft")], id="promptText"),
        obj("Progress", [rect((0, 0), (1, 0), (-16, 5), (0, 6)),
                         image(ACCENT, raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                               fillAmount=0)], id="promptProgress", active=False),
    ], id="prompt", active=False)
    forbidden = obj("Forbidden", [rect((0.5, 0.5), None, (200, 30), (0, -84)), text("Not now", 16, RED)],
                    id="forbidden", active=False)
    strip = obj("Inventory", [rect((0, 0), None, (270, 44), (300, 52), pivot=(0, 0)),
                              {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                              {"type": "HudStack", "spacing": 6}], id="inventory")
    # No backdrop: without a weapon in hand the panel leaves nothing on screen.
    weapon_panel = obj("Weapon", [rect((1, 0), None, (262, 84), (-470, 46), pivot=(1, 0))], [
        obj("Icon", [rect((0, 1), None, (96, 48), (8, -6), pivot=(0, 1)),
                     image([0.9, 0.93, 0.92, 0.95], raycast=False, preserveAspect=True)], id="weaponIcon"),
        obj("Bullets", [rect((1, 1), None, (78, 40), (-84, -6), pivot=(1, 1)), text("0", 32, TEXT, "MiddleRight")],
            id="bullets"),
        obj("Magazine", [rect((1, 1), None, (78, 40), (-6, -6), pivot=(1, 1)), text(" / 0", 18, DIM, "MiddleLeft")],
            id="magazine"),
        obj("Reload", [rect((0, 0), (1, 0), (-16, 24), (0, 16)), text("RELOAD", 15, RED, "MiddleCenter")],
            id="reloadHint", active=False),
        obj("Low ammo", [rect((0, 0), (1, 0), (-16, 24), (0, 16)), text("LOW AMMO", 15, AMBER, "MiddleCenter")],
            id="lowAmmoHint", active=False),
        obj("Overheat", [rect((0, 0), (1, 0), (-16, 8), (0, 14)), nohit([0.12, 0.08, 0.06, 0.9])], [
            obj("Heat", [fill(), image([1, 0.45, 0.15, 0.95], raycast=False, imageType="Filled",
                                       fillMethod="Horizontal", fillOrigin=0, fillAmount=0)], id="heat")],
            active=False),
    ])
    killfeed = obj("Kill feed", [rect((0.5, 1), None, (340, 96), (0, -142), pivot=(0.5, 1)),
                                 {"type": "HudStack", "vertical": True, "spacing": 2}], id="killfeed")
    # The attachment menu: one group per kind, kept over its part of the weapon on screen
    # (each off its part by its own offset, so that the groups of parts sitting close
    # together do not cover each other); its entries hang below its header when opened.
    groups = []
    for kind in KINDS:
        groups.append(obj(kind, [rect((0, 0), None, (112, 34), pivot=(0.5, 0.5)), image(BACK_MENU),
                                 {"type": "AttachmentGroupUI", "screenOffset": list(GROUP_OFFSET[kind]),
                                  "bounds": {"ref": "menuArea", "component": "RectTransform"}},
                                 {"type": "HudStack", "vertical": True, "spacing": 4}], [
            obj("Header", [rect((0, 1), None, (112, 34), pivot=(0, 1)),
                           text(kind.upper(), 14, ACCENT, "MiddleCenter")])],
            id=kind.lower() + "Group"))
    inspection = obj("Attachments", [fill(), {"type": "CanvasGroup", "alpha": 0}], [
        # Placed by the screen's height, as the menu area is, so that on a wide phone the
        # rows never climb into the title.
        obj("Weapon name", [rect((0.5, 0.74), None, (420, 36)), text("", 24, TEXT, "MiddleCenter")],
            id="inspectName"),
        # Between the status block (left) and the right thumb's controls, under the title.
        obj("Menu area", [rect((0, 0.5), (1, 0.66), (-776, 0), (-68, 0))], id="menuArea"),
        obj("Hint", [rect((0.5, 0.7), None, (600, 26)),
                     text("Choose a part, then an attachment to fit it; choose a fitted one to take it off", 14, DIM,
                          "MiddleCenter")]),
    ] + groups, id="inspection", active=False)

    refs = lambda i, c=None: {"ref": i, "component": c} if c else {"ref": i}  # noqa
    controller = {
        "type": "UIController", "crosshair": refs("hud", "Crosshair"),
        "barHealthDisplay": True, "numericHealthDisplay": True,
        "healthSlider": refs("healthBar", "Slider"), "shieldSlider": refs("shieldBar", "Slider"),
        "healthTextDisplay": refs("healthText", "Text"), "shieldTextDisplay": refs("shieldText", "Text"),
        "healthStatesEffect": refs("flash", "Image"),
        "damageColor": [0.75, 0.04, 0.03, 0.38], "healColor": [0.2, 0.75, 0.45, 0.25],
        "coinCollectColor": [0.95, 0.75, 0.2, 0.22], "xpCollectColor": [0.3, 0.55, 1, 0.22], "fadeOutTime": 0.9,
        "killfeedContainer": refs("killfeed"), "killfeedObject": "KillfeedEntry",
        "interactUI": refs("prompt"), "interactUIProgressDisplay": refs("promptProgress", "Image"),
        "forbiddenInteractionUI": refs("forbidden"), "interactText": refs("promptText", "Text"),
        "inspectionUI": refs("inspection", "CanvasGroup"),
        "weaponDisplayText_AttachmentsUI": refs("inspectName", "Text"),
        "attachmentDisplay_UIElement": "AttachmentEntry",
        "usingAttachmentColor": [0.2, 0.6, 0.45, 0.95], "notUsingAttachmentColor": [0.08, 0.1, 0.11, 0.92],
        "inspectionSortingOrder": 12,
        "dashUIContainer": refs("dashes"), "dashUIElement": "DashCharge",
        "bulletsUI": refs("bullets", "Text"), "magazineUI": refs("magazine", "Text"),
        "reloadUI": refs("reloadHint", "Text"), "lowAmmoUI": refs("lowAmmoHint", "Text"),
        "currentWeaponDisplay": refs("weaponIcon", "Image"), "overheatUI": refs("heat", "Image"),
        "inventoryContainer": refs("inventory", "CanvasGroup"),
        "coinsText": refs("coinsText", "Text"), "currentLevel": refs("currentLevel", "Text"),
        "nextLevel": refs("nextLevel", "Text"),
    }
    for g in ["barrels", "scopes", "stocks", "grips", "magazines", "flashlights", "lasers"]:
        controller[g + "_AttachmentsGroup"] = refs(g + "Group")
    crosshair = {"type": "Crosshair", "hideCrosshairOnPaused": True, "hideCrosshairOnInspecting": True,
                 "size": 9, "width": 2, "enemySpottedWidth": 3, "defaultSpread": 12, "walkSpread": 22,
                 "runSpread": 34, "crouchSpread": 8, "jumpSpread": 44, "defaultColor": [0.92, 0.96, 0.95, 0.85],
                 "enemySpottedColor": [0.95, 0.2, 0.12, 1], "resizeSpeed": 3}
    shape = {"type": "CrosshairShape", "presetName": "Cross",
             "parts": {"topPart": True, "downPart": True, "leftPart": True, "rightPart": True, "center": True}}
    return obj("PlayerHUD", [canvas(3), controller, crosshair, shape], [
        obj("Flash", [fill(), nohit([0, 0, 0, 0])], id="flash"),
        killfeed, health_block, strip, weapon_panel, prompt, forbidden, inspection,
    ], id="hud")


def pieces():
    write(os.path.join(TEMPLATES, "Hitmarker.json"), obj("Hitmarker", [
        rect((0.5, 0.5), None, (26, 26)), {"type": "Hitmarker"}, {"type": "KillTime", "KillDelayTime": 0.18}], [
        obj("A", [rect((0.5, 0.5), None, (24, 3)), nohit([1, 1, 1, 0.9])], rotation=[0, 0, 45]),
        obj("B", [rect((0.5, 0.5), None, (24, 3)), nohit([1, 1, 1, 0.9])], rotation=[0, 0, -45]),
    ]))
    # The kill-feed line: the HUD writes into the "Text" under its first child.
    write(os.path.join(TEMPLATES, "KillfeedEntry.json"), obj("KillfeedEntry", [
        rect((0, 1), None, (340, 26), pivot=(0, 1)), {"type": "KillTime", "KillDelayTime": 4}], [
        obj("Line", [fill(), nohit([0.02, 0.025, 0.03, 0.5])], [
            obj("Text", [fill(), text("", 15, [0.95, 0.75, 0.7, 1], "MiddleCenter")])])]))
    write(os.path.join(TEMPLATES, "DashCharge.json"),
          obj("DashCharge", [rect((0, 1), None, (28, 10), pivot=(0, 1)), nohit(ACCENT)]))
    write(os.path.join(TEMPLATES, "InventoryUISlot.json"), obj("InventoryUISlot", [
        rect((0, 1), None, (40, 40), pivot=(0, 1)), image([1, 1, 1, 0.2], raycast=False, preserveAspect=True,
                                                         sprite="textures/hud/empty.png"),
        {"type": "UISlot", "nullWeapon": "textures/hud/empty.png"}]))
    # One attachment offered: its icon and name; the background shows whether it is fitted.
    write(os.path.join(TEMPLATES, "AttachmentEntry.json"), obj("AttachmentEntry", [
        rect((0, 1), None, (170, 48), pivot=(0, 1)), image([0.08, 0.1, 0.11, 0.92]),
        {"type": "AttachmentUIElement", "background": {"ref": "bg", "component": "Image"},
         "iconDisplay": {"ref": "icon", "component": "Image"}}], [
        obj("Icon", [rect((0, 0.5), None, (40, 40), (24, 0)), image([1, 1, 1, 1], raycast=False, preserveAspect=True)],
            id="icon"),
        obj("Name", [rect((0, 0), (1, 1), (-52, 0), (24, 0)), text("", 14, TEXT, "MiddleLeft")]),
    ], id="bg"))


# ---------------------------------------------------------------- icons

def write_png(path, w, h, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Silhouettes on a 48 x 24 grid (x, y from the top left, w, h), drawn white at 2x.
SHAPES = {
    "rifle": [(4, 8, 30, 6), (34, 9, 10, 3), (10, 14, 5, 8), (20, 14, 5, 6), (0, 9, 6, 7), (14, 5, 8, 3)],
    "shotgun": [(2, 9, 40, 5), (8, 14, 4, 7), (18, 14, 10, 3), (0, 10, 5, 8)],
    "launcher": [(4, 6, 36, 10), (40, 7, 6, 8), (14, 16, 4, 6), (24, 16, 4, 6)],
    "knife": [(4, 10, 12, 5), (16, 11, 26, 3), (30, 10, 12, 2), (16, 9, 2, 7)],
    "arc": [(6, 7, 28, 9), (34, 9, 8, 5), (42, 10, 4, 3), (12, 16, 5, 7), (10, 4, 12, 3)],
    "marker": [(10, 7, 24, 6), (14, 13, 6, 9), (34, 8, 4, 4)],
    "sidearm": [(8, 5, 28, 6), (36, 6, 4, 4), (10, 11, 7, 12), (17, 11, 7, 2), (22, 11, 2, 4)],
    "empty": [(0, 0, 48, 1), (0, 23, 48, 1), (0, 0, 1, 24), (47, 0, 1, 24)],
}


def icons():
    os.makedirs(ICONS, exist_ok=True)
    for name, rects in SHAPES.items():
        w, h = 96, 48
        rows = [[(0, 0, 0, 0)] * w for _ in range(h)]
        for (x, y, rw, rh) in rects:
            for yy in range(y * 2, (y + rh) * 2):
                for xx in range(x * 2, (x + rw) * 2):
                    rows[yy][xx] = (255, 255, 255, 255 if name != "empty" else 120)
        write_png(os.path.join(ICONS, name + ".png"), w, h, rows)


def main():
    icons()
    pieces()
    write(os.path.join(TEMPLATES, "PlayerHUD.json"), hud())
    print("wrote PlayerHUD, its pieces and the weapon icons")


if __name__ == "__main__":
    main()
