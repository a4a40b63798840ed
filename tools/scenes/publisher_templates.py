#!/usr/bin/env python3
# Writes the publisher layer's templates: the region check, the box manager with its
# open-box screen, and the box-choosing screen. Every screen fits a 4:3 tablet, a 16:9
# screen and a 20:9 phone (canvas units: 1280x720 at 16:9, about 1108x831 at 4:3 and
# 1431x644 at 20:9), so everything stays within 1100 x 640 around the centre.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
TEMPLATES = os.path.join(ROOT, "templates")

WOOD = [0.36, 0.24, 0.12, 1]
WOOD_LIGHT = [0.46, 0.31, 0.16, 1]
GOLD = [0.93, 0.78, 0.3, 1]
GOLD_DEEP = [0.93, 0.74, 0.24, 1]
INK = [0.15, 0.1, 0.04, 1]
LIGHT = [0.86, 0.89, 0.9, 1]
GREY = [0.55, 0.6, 0.62, 1]
GO = [0.16, 0.45, 0.3, 1]


def on(target, component, op, arg=None):
    return call(target, component, op, arg)


def region_check():
    return obj("RegionBlocking", [{"type": "RegionBlocking"}])


def open_box_form():
    box = obj("BoxImg", [rect((0.5, 0.5), None, (280, 210), (0, 80)), image(WOOD)], [
        obj("Lid", [rect((0.5, 0.5), None, (300, 70), (0, 70)), image(WOOD_LIGHT)]),
        obj("Band", [rect((0.5, 0.5), None, (40, 210)), image([0.78, 0.62, 0.22, 1])]),
        obj("Lock", [rect((0.5, 0.5), None, (60, 50), (0, 35)), image(GOLD)]),
    ], id="boxImg")
    tap = obj("BtnOpen", [rect((0.5, 0.5), None, (260, 86), (0, -220)), image(GO),
                          {"type": "BoxTapButton",
                           "onDown": [on("openBoxForm", "OpenBoxFormSrc", "OnClickOpenBox")],
                           "onUp": [on("openBoxForm", "OpenBoxFormSrc", "OnUpOpenBox")]}], [
        obj("Label", [fill(), text("点击 TAP", 34, LIGHT)]),
    ], id="btnOpen")
    form = obj("OpenBoxForm", [fill(), image([0.02, 0.03, 0.04, 0.95]),
                               {"type": "OpenBoxFormSrc", "btnOpen": {"ref": "btnOpen"}, "bar2": {"ref": "bar2"},
                                "boxImg": {"ref": "boxImg"}}], [
        label("Title", "开箱 Open the box", (0.5, 0.5), (900, 60), (0, 262), 38, LIGHT, "MiddleCenter"),
        box,
        obj("BarBack", [rect((0.5, 0.5), None, (540, 30), (0, -70)), image([0.1, 0.12, 0.13, 1])]),
        obj("Bar", [rect((0.5, 0.5), None, (540, 30), (0, -70)),
                    image([0.95, 0.68, 0.18, 1], fillMethod="Horizontal", fillOrigin=0, fillAmount=0)], id="bar2"),
        label("Hint", "连续点击按钮，填满进度条打开箱子\nKeep tapping to fill the bar and open the box", (0.5, 0.5),
              (900, 70), (0, -128), 22, GREY, "MiddleCenter"),
        tap,
    ], id="openBoxForm", active=False)
    return obj("BoxManager", [{"type": "BoxUiManager", "OpenboxForm": {"ref": "openBoxForm"}}, canvas(40)], [form])


def choose_box_form():
    boxes = []
    spacing, size = 176, 150
    for i in range(1, 7):
        x = (i - 3.5) * spacing
        name = "箱子 %d" % i if i <= 3 else "视频箱 %d Video" % i
        # The third child (index 2) is the lid an opened box loses.
        boxes.append(obj("Box%d" % i, [rect((0.5, 0.5), None, (size, size), (x, 40)), image(WOOD),
                                       dict({"type": "Button", "onClick": [on("chooseBoxForm", "ChooseBoxFormSrc",
                                                                              "OnClickBox", i)]}, **tints())], [
            obj("Inside", [fill(), image(GOLD_DEEP)], [
                obj("Reward", [fill(), text("+1\n体力 Energy", 22, INK)])]),
            label("Label", name, (0.5, 0.5), (size + 20, 36), (0, -size / 2 - 24), 18, GREY, "MiddleCenter"),
            obj("Lid", [fill(), image(WOOD_LIGHT)], [obj("Mark", [fill(), text("?", 64, GOLD)])]),
        ], id="box%d" % i))
    keys = [obj("Key%d" % k, [rect((0.5, 0.5), None, (110, 52), ((k - 2) * 130, 0)), image(GOLD)], [
        obj("Label", [fill(), text("钥匙 Key", 20, INK)])], id="key%d" % k) for k in (1, 2, 3)]
    return obj("ChooseBoxForm", [
        canvas(30),
        {"type": "ChooseBoxFormSrc", "Boxes": [{"ref": "box%d" % i} for i in range(1, 7)],
         "KeyRoot": {"ref": "keyRoot"}, "key1": {"ref": "key1"}, "key2": {"ref": "key2"}, "key3": {"ref": "key3"},
         "btnClose": {"ref": "btnClose"}, "btnGetKey": {"ref": "btnGetKey"}},
        {"type": "BoxUiLink", "powerText": {"ref": "powerText"}},
    ], [
        obj("Backdrop", [fill(), image([0.03, 0.04, 0.05, 0.94])]),
        label("Title", "选择箱子 Choose a box", (0.5, 0.5), (900, 56), (0, 272), 36, LIGHT, "MiddleCenter"),
        obj("Energy", [rect((0.5, 0.5), None, (360, 44), (0, 212)), image([0.1, 0.2, 0.22, 1]),
                       dict({"type": "Button", "onClick": [on("chooseBoxForm", "BoxUiLink", "ShowPowerInfo")]},
                            **tints())], [
            obj("Label", [fill(), text("体力 Energy", 24, LIGHT)], id="powerText")]),
        obj("Boxes", [fill()], boxes),
        obj("KeyRoot", [rect((0.5, 0.5), None, (420, 64), (0, -140))], keys, id="keyRoot"),
        button("BtnGetKey", "看视频获取钥匙 Watch a video for keys",
               [on("chooseBoxForm", "ChooseBoxFormSrc", "OnClickGetKey"),
                on("chooseBoxForm", "ChooseBoxFormSrc", "VideoGetKey")],
               (0.5, 0.5), (460, 60), (0, -140), 22, id="btnGetKey", color=GO, label_color=LIGHT),
        button("BtnVideoPower", "看视频 +1 体力  Video: +1 energy",
               [on("chooseBoxForm", "ChooseBoxFormSrc", "VideoGetPower")],
               (0.5, 0.5), (420, 54), (-225, -232), 20, color=[0.2, 0.28, 0.4, 1], label_color=LIGHT),
        button("BtnOpenGift", "开启礼盒  Open the gift box", [on("chooseBoxForm", "BoxUiLink", "ShowBox")],
               (0.5, 0.5), (420, 54), (225, -232), 20, color=[0.42, 0.3, 0.12, 1], label_color=LIGHT),
        button("BtnClose", "关闭 Close", [{"target": {"ref": "chooseBoxForm"}, "op": "SetActive", "arg": False}],
               (1, 1), (130, 54), (-80, -44), 22, id="btnClose", color=[0.35, 0.12, 0.12, 1], label_color=LIGHT),
    ], id="chooseBoxForm")


if __name__ == "__main__":
    write(os.path.join(TEMPLATES, "PublisherRegionCheck.json"), region_check())
    write(os.path.join(TEMPLATES, "BoxManager.json"), {**open_box_form()})
    write(os.path.join(TEMPLATES, "BoxChooseForm.json"), choose_box_form())
    print("wrote publisher templates")
