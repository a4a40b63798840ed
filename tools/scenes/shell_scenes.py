#!/usr/bin/env python3
# Writes the shell's scenes (Consent, Boot, MainMenu, Intro, Credits)
# and its templates as scene data.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCENES = os.path.join(ROOT, "scenes")
TEMPLATES = os.path.join(ROOT, "templates")


def env(ambient=(0.05, 0.06, 0.07, 1), fog=(0.01, 0.012, 0.016, 1), density=0.09):
    return obj("Environment", [{"type": "RenderSettings", "ambientColor": list(ambient), "ambientIntensity": 1,
                                "fog": True, "fogMode": "Exponential", "fogColor": list(fog),
                                "fogDensity": density}])


def box(name, pos, scale, color, emission=None, active=True, id=None, rotation=None):
    colors = [{"name": "_Color", "value": list(color)}]
    if emission:
        colors.append({"name": "_EmissionColor", "value": list(emission)})
    o = obj(name, [{"type": "MeshRenderer", "primitive": "Cube", "colors": colors}], id=id, active=active,
            position=list(pos), scale=list(scale))
    if rotation:
        o["rotation"] = list(rotation)
    return o


def lamp(name, pos, color, intensity, rng, extra=None, id=None, active=True):
    comps = [{"type": "Light", "intensity": intensity, "range": rng, "color": list(color)}]
    if extra:
        comps += extra
    return obj(name, comps, id=id, active=active, position=list(pos))


def corridor(length=30, width=3.2, height=3):
    """A long dim service corridor: floor, ceiling, walls, ribs and a few lamps."""
    parts = [
        box("Floor", (0, -0.05, length / 2), (width, 0.1, length), (0.16, 0.17, 0.17, 1)),
        box("Ceiling", (0, height, length / 2), (width, 0.1, length), (0.1, 0.11, 0.11, 1)),
        box("Wall L", (-width / 2, height / 2, length / 2), (0.1, height, length), (0.2, 0.22, 0.21, 1)),
        box("Wall R", (width / 2, height / 2, length / 2), (0.1, height, length), (0.2, 0.22, 0.21, 1)),
        box("End wall", (0, height / 2, length), (width, height, 0.1), (0.08, 0.09, 0.09, 1)),
    ]
    for i in range(1, int(length // 4)):
        z = i * 4
        parts.append(box("Rib %d" % i, (0, height - 0.15, z), (width, 0.3, 0.25), (0.12, 0.13, 0.13, 1)))
        parts.append(box("Pipe %d" % i, (-width / 2 + 0.25, 2.3, z + 2), (0.12, 0.12, 4), (0.25, 0.2, 0.14, 1)))
    lamps = [
        lamp("Lamp near", (0, height - 0.5, 6), (0.75, 0.95, 0.85), 2.2, 9),
        lamp("Lamp mid", (0, height - 0.5, 14), (0.75, 0.95, 0.85), 1.2, 7),
        lamp("Emergency", (0.8, height - 0.5, 22), (1.0, 0.12, 0.08), 2.2, 9),
    ]
    parts.append(box("Lamp panel", (0, height - 0.04, 6), (0.8, 0.04, 0.25), (0.5, 0.55, 0.52, 1), (0.5, 0.65, 0.6, 1)))
    parts.append(box("Lamp panel far", (0, height - 0.04, 14), (0.8, 0.04, 0.25), (0.9, 1, 0.95, 1),
                     (1.0, 1.3, 1.1, 1)))
    parts.append(box("Exit sign", (0.8, height - 0.5, 22.3), (0.5, 0.18, 0.05), (0.3, 0.02, 0.02, 1), (2.5, 0.2, 0.1, 1)))
    return obj("Corridor", None, parts + lamps)


def audio_loop(name, clip, group, volume=1.0, loop=True):
    return obj(name, [{"type": "AudioSource", "clip": "sounds/" + clip, "loop": loop, "playOnAwake": True,
                       "volume": volume, "outputAudioMixerGroup": group}])


# ---------------------------------------------------------------- Consent (build index 0)

def consent():
    agree_panel = obj("AgreeForm", [fill()], [
        obj("Backdrop", [fill(), image(BG)]),
        # 600 units tall: a 20:9 phone has about 644.
        obj("Panel", [rect((0.5, 0.5), None, (980, 600)), image(PANEL)], [
            obj("Top line", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image(ACCENT, raycast=False)]),
            label("Title", "隐私政策  Privacy policy", (0.5, 1), (900, 52), (0, -40), 30, TEXT, "MiddleCenter"),
            label("Hint", "请阅读并同意后开始游戏 · Read and agree to start", (0.5, 1), (900, 28), (0, -78), 17,
                  DIM, "MiddleCenter"),
            obj("Policy", [rect((0.5, 0.5), None, (900, 370), (0, -4)), image([0.02, 0.025, 0.028, 1]),
                           {"type": "ScrollRect", "content": {"ref": "policyText"}, "vertical": True,
                            "horizontal": False, "scrollSensitivity": 40},
                           {"type": "RectMask"}], [
                obj("Text", [rect((0, 1), (1, 1), (-40, 370), (0, -10), pivot=(0.5, 1)),
                             text("", 19, TEXT, "UpperLeft", fitHeight=True, lineSpacing=1.15)],
                    id="policyText"),
            ]),
            button("Agree", "同意  Agree", [call("start", "StartUiManage", "OnClickAgree")], (0.5, 0), (260, 54),
                   (150, 52), 24, id="agreeButton", color=[0.1, 0.22, 0.19, 1], label_color=[0.9, 1, 0.95, 1]),
            button("Refuse", "拒绝  Refuse", [call("start", "StartUiManage", "OnClickRefuse")], (0.5, 0), (260, 54),
                   (-150, 52), 24, id="refuseButton"),
            button("Language", "English / 中文", [call("start", "StartUiManage", "OnClickLanguage")], (1, 0),
                   (170, 40), (-110, 52), 17, id="languageButton"),
        ]),
    ], id="agreeForm", active=False)

    splash = obj("SplashForm", [fill()], [
        obj("Black", [fill(), image([0, 0, 0, 1])]),
        obj("Mark", [rect((0.5, 0.5), None, (120, 120), (0, 70)), image([0.06, 0.12, 0.11, 1])], [
            obj("Core", [rect((0.5, 0.5), None, (64, 64)), image(ACCENT)]),
            obj("Slit", [rect((0.5, 0.5), None, (120, 8)), image([0, 0, 0, 1])]),
        ]),
        label("Wordmark", "N I G H T L A B", (0.5, 0.5), (900, 80), (0, -40), 54, TEXT, "MiddleCenter"),
        label("Line", "a night-shift horror", (0.5, 0.5), (900, 30), (0, -92), 20, DIM, "MiddleCenter"),
    ], id="splashForm", active=False)

    return {"objects": [
        camera(),
        obj("Frame rate", [{"type": "FPSlimit"}]),
        obj("Start UI", [canvas(0), {"type": "StartUiManage", "AgreeForm": {"ref": "agreeForm"},
                                     "SplashForm": {"ref": "splashForm"}, "AgreeContent": {"ref": "policyText"}}],
            [agree_panel, splash], id="start"),
    ]}


# ---------------------------------------------------------------- Boot (build index 2)

def boot():
    return {"objects": [
        camera(),
        obj("RegionBlocking", template="PublisherRegionCheck"),
        obj("BoxManager", template="BoxManager"),
        obj("Graphics settings", [{"type": "GameSettingsManager", "masterMixer": "audio/Main.mixer.json"}]),
        obj("Boot", [{"type": "BootScene", "nextScene": "MainMenu"}]),
    ]}

# ---------------------------------------------------------------- MainMenu (build index 3)

ENDINGS = ["Go home", "Caught", "Fired", "Shot", "Escape", "Mutate"]
MIXER = "audio/Main.mixer.json"


def setting_row(label_text, widget, y, x=0, w=440):
    """A label on the left and a widget on the right of a settings column."""
    return obj(label_text, [rect((0.5, 1), None, (w, 40), (x, y))], [
        obj("Name", [rect((0, 0.5), None, (200, 36), (100, 0)), text(label_text, 19, TEXT, "MiddleLeft")]),
        widget,
    ])


def right(widget_obj, w=220, height=None):
    """Places a widget in the right half of a settings row."""
    comps = widget_obj["components"]
    size = comps[0]["sizeDelta"]
    comps[0] = rect((1, 0.5), None, (w if size[0] > 40 else size[0], height or size[1]),
                    (-(w if size[0] > 40 else size[0]) / 2, 0))
    return widget_obj


def main_menu():
    title = obj("TITLE", [rect((0, 1), None, (700, 220), (400, -150))], [
        label("Name", "NIGHTLAB", (0, 0.5), (700, 150), (350, 20), 100, [0.86, 0.9, 0.88, 1], "MiddleLeft"),
        obj("Bar", [rect((0, 0.5), None, (92, 4), (50, -52)), image(RED, raycast=False)]),
        label("Tagline", "the night shift starts at the bottom of the lift", (0, 0.5), (640, 32), (420, -52), 20,
              DIM, "MiddleLeft"),
    ], id="title")

    def menu_button(name, label_text, calls, y):
        return button(name, label_text, calls, (0, 0.5), (300, 50), (200, y), 23)

    indicators = []
    for i, e in enumerate(ENDINGS):
        x = -275 + i * 110
        indicators.append(obj("Ending %d" % (i + 1), [rect((0.5, 0.5), None, (100, 64), (x, -14)),
                                                     image([0.06, 0.07, 0.075, 0.9])], [
            label("Number", str(i + 1), (0.5, 0.5), (100, 30), (0, 8), 22, [0.25, 0.28, 0.29, 1], "MiddleCenter"),
            label("Locked", "?", (0.5, 0.5), (100, 24), (0, -16), 16, [0.25, 0.28, 0.29, 1], "MiddleCenter"),
            obj("Reached", [fill(), image([0.09, 0.2, 0.17, 1])], [
                obj("Glow", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image(ACCENT, raycast=False)]),
                label("Number", str(i + 1), (0.5, 0.5), (100, 30), (0, 8), 22, ACCENT, "MiddleCenter"),
                label("Name", e, (0.5, 0.5), (100, 24), (0, -16), 15, TEXT, "MiddleCenter"),
            ], id="ending%d" % (i + 1), active=False),
        ]))

    endings = obj("Endings", [rect((1, 0), None, (680, 130), (-370, 140))], [
        label("Heading", "ENDINGS", (0.5, 1), (660, 30), (0, -14), 18, DIM, "MiddleLeft"),
        *indicators,
        button("Clear endings", "Clear endings", [call("menuUi", "EndingsContoller", "ClearEndings"),
                                                   # committed at once, as every other change of the record
                                                   call("menuUi", "MenuController", "SavePreferenceData")], (1, 1),
               (150, 30), (-80, -14), 15),
    ])

    sdk_links = obj("Publisher links", [rect((0, 0), None, (600, 40), (330, 34))], [
        button("Privacy", "隐私政策 Privacy", [call("menuUi", "MenuController", "OnClickYinsi")], (0, 0.5),
               (180, 34), (90, 0), 15),
        button("Service", "客服 Service", [call("menuUi", "MenuController", "OnClickKefu")], (0, 0.5),
               (150, 34), (280, 0), 15),
        button("More", "更多 More games", [call("menuUi", "MenuController", "OnClickmore")], (0, 0.5),
               (170, 34), (455, 0), 15),
        button("Boxes", "能量箱 Boxes", [{"target": {"ref": "chooseBoxForm"}, "op": "SetActive", "arg": True}],
               (0, 0.5), (150, 34), (625, 0), 15),
    ])
    external = obj("External links", [rect((1, 1), None, (520, 40), (-290, -36))], [
        button("Videos", "Videos", [call("menuUi", "MenuController", "Youtube")], (0, 0.5), (115, 34), (57, 0), 15),
        button("News", "News", [call("menuUi", "MenuController", "Twitter")], (0, 0.5), (115, 34), (182, 0), 15),
        button("Store", "Store page", [call("menuUi", "MenuController", "Steam")], (0, 0.5), (115, 34), (307, 0), 15),
        button("Gallery", "Gallery", [call("menuUi", "MenuController", "Instagram")], (0, 0.5), (115, 34), (432, 0),
               15),
    ])

    menu = obj("Menu", [fill()], [
        menu_button("New game", "New game", [call("menuUi", "MenuController", "NewGameButton")], 40),
        menu_button("Simulation", "Simulation", [call("menuUi", "LoadExamples", "LoadExample", "Training")], -20),
        menu_button("Settings", "Settings", [call("menuUi", "MenuController", "SettingsButton")], -80),
        menu_button("Controls", "Controls", [call("menuUi", "MenuController", "ControlsButton")], -140),
        menu_button("Quit", "Quit", [call("menuUi", "MenuController", "QuitGameButton")], -200),
        endings, sdk_links, external,
    ], id="menu")

    # Settings: display on the left, sound and view on the right.
    col_l, col_r = -250, 250
    fps_opts = ["60 fps", "120 fps", "230 fps", "300 fps"]
    res_opts = ["1920 x 1080", "1920 x 720", "854 x 480"]
    quality_opts = ["Low", "Medium", "High", "Ultra"]
    display = [
        setting_row("Resolution", right(dropdown("Dropdown", "resDropdown", res_opts)), -100, col_l),
        setting_row("Full screen", right(toggle("Toggle", "fullToggle", False)), -150, col_l),
        setting_row("Frame rate", right(dropdown("Dropdown", "fpsDropdown", fps_opts)), -200, col_l),
        setting_row("Vertical sync", right(toggle("Toggle", "vsyncToggle", False)), -250, col_l),
        setting_row("Quality", right(dropdown("Dropdown", "qualityDropdown", quality_opts)), -300, col_l),
        obj("Window buttons", [rect((0.5, 1), None, (440, 40), (col_l, -352))], [
            button("Full screen", "Full screen", [call("settingsManager", "GameSettingsManager", "SetFullScreen")],
                   (0, 0.5), (200, 36), (100, 0), 17),
            button("Windowed", "Windowed", [call("settingsManager", "GameSettingsManager", "SetWindowedScreen")],
                   (1, 0.5), (200, 36), (-100, 0), 17),
        ]),
        label("Display note", "Saved display changes apply at the next start", (0.5, 1), (440, 26), (col_l, -395), 15, DIM),
        # Language names are shown in their own language, whichever is chosen.
        setting_row("Language", right(dropdown("Dropdown", "languageDropdown", ["English", "中文"])), -445, col_l),
    ]
    sound = [
        setting_row("Master volume", right(slider("Slider", "masterSlider", 0, 1, 1)), -100, col_r),
        setting_row("Main volume", right(slider("Slider", "mainSlider", 0, 1, 1,
                                                [call("volume", "VolumeController", "ChangeVolume")])), -150, col_r),
        setting_row("Music", right(slider("Slider", "musicSlider", 0.0001, 1, 1)), -200, col_r),
        setting_row("Brightness", right(slider("Slider", "brightSlider", 0, 2, 1,
                                               [call("volume", "Brightness", "AdjustBrightness")])), -250, col_r),
        setting_row("Look sensitivity", right(slider("Slider", "sensSlider", 1, 20, 7, whole=True)), -300, col_r),
        setting_row("Field of view", right(slider("Slider", "fovSlider", 60, 110, 80, whole=True), 170), -350,
                    col_r),
        label("FOV value", "80", (0.5, 1), (60, 30), (col_r + 195, -350), 18, ACCENT, "MiddleRight", id="fovText"),
        setting_row("Touch over buttons", right(toggle("Toggle", "compatToggle", False,
                                                       [call("volume", "UICompatibility", "SetCompatibility")])),
                    -400, col_r),
        setting_row("Captions", right(toggle("Toggle", "captionsToggle", False)), -450, col_r),
        setting_row("Smooth motion", right(toggle("Toggle", "smoothToggle", True)), -500, col_r),
    ]
    settings = obj("Settings", [fill()], [
        obj("Panel", [rect((0.5, 0.5), None, (1080, 600), (0, -10)), image(PANEL)], [
            obj("Top line", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image(ACCENT, raycast=False)]),
            label("Title", "SETTINGS", (0.5, 1), (1000, 50), (0, -38), 30, TEXT, "MiddleLeft"),
            label("Display", "Display", (0.5, 1), (440, 30), (col_l, -66), 17, DIM),
            label("Sound", "Sound and view", (0.5, 1), (440, 30), (col_r, -66), 17, DIM),
            *display, *sound,
            obj("Buttons", [rect((0.5, 0), None, (1000, 50), (0, 44))], [
                button("Save", "Save", [call("settingsManager", "GameSettingsManager", "SaveSettings")], (0, 0.5),
                       (170, 44), (85, 0), 19, color=[0.1, 0.22, 0.19, 1]),
                button("Reset", "Reset", [call("settingsManager", "GameSettingsManager", "ResetSettings")],
                       (0, 0.5), (170, 44), (275, 0), 19),
                button("Delete data", "Delete all data",
                       [call("menuUi", "MenuController", "DeleteAllPreferenceData")], (0, 0.5), (200, 44), (480, 0),
                       19, label_color=[0.95, 0.55, 0.5, 1]),
                button("Back", "Back", [call("menuUi", "MenuController", "BackButton")], (1, 0.5), (170, 44),
                       (-85, 0), 19),
            ]),
        ]),
    ], id="settings", active=False)

    controls = obj("Controls", [fill()], [
        obj("Panel", [rect((0.5, 0.5), None, (1080, 560), (0, -10)), image(PANEL)], [
            obj("Top line", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image(ACCENT, raycast=False)]),
            label("Title", "CONTROLS", (0.5, 1), (1000, 50), (0, -38), 30, TEXT, "MiddleLeft"),
            # Every action with its keyboard/mouse and gamepad binding, rebindable, and the touch layout.
            obj("Rebind", template="ControlsPanel", set=[{"component": "RectTransform", "anchorMin": [0, 0],
                "anchorMax": [1, 1], "sizeDelta": [-80, -150], "anchoredPosition": [0, 5]}]),
            button("Back", "Back", [call("menuUi", "MenuController", "BackButton")], (1, 0), (170, 44),
                   (-110, 44), 19),
        ]),
    ], id="controls", active=False)

    fps = obj("FPS", [rect((1, 0), None, (220, 44), (-130, 34)),
                      text("", 14, DIM, "LowerRight")], id="fpsText")

    return {"objects": [
        camera(post={"type": "PostEffects", "exposureKeyValue": 1, "vignetteIntensity": 0.5, "saturation": 0.8,
                     "contrast": 1.1}, rotation=(1, 0, 0)),
        env(),
        corridor(),
        obj("Game scene", [{"type": "GameScene"}]),
        obj("ChooseBoxForm", template="BoxChooseForm", id="chooseBoxForm", active=False),
        audio_loop("Menu music", "music_low_loop.ogg", "Music", 0.7),
        audio_loop("Menu ambience", "ambience_facility.ogg", "Ambience", 0.5),
        obj("Graphics settings", [{"type": "GameSettingsManager", "masterMixer": MIXER,
                                   "frameRateDropdown": {"ref": "fpsDropdown"},
                                   "resolutionRateDropdown": {"ref": "resDropdown"},
                                   "graphicsDropdown": {"ref": "qualityDropdown"},
                                   "fullScreenToggle": {"ref": "fullToggle"}, "vsyncToggle": {"ref": "vsyncToggle"},
                                   "masterVolumeSlider": {"ref": "masterSlider"},
                                   "smoothMotionToggle": {"ref": "smoothToggle", "component": "Toggle"}}],
            id="settingsManager"),
        obj("Menu UI", [canvas(0),
                        {"type": "MenuController", "Settings": {"ref": "settings"}, "Controls": {"ref": "controls"},
                         "Menu": {"ref": "menu"}, "TITLE": {"ref": "title"}},  # links: assets/links.json
                        {"type": "EndingsContoller", **{"ending%dIndicator" % i: {"ref": "ending%d" % i}
                                                        for i in range(1, 7)}},
                        {"type": "LoadExamples"},
                        {"type": "GetGameInformation", "showFPS": True, "showMinimumFrameRate": True,
                         "fpsRefreshRate": 0.5, "fpsObject": {"ref": "fpsText"}}],
            [title, menu, settings, controls, fps], id="menuUi"),
        obj("Settings behaviours", [
            {"type": "VolumeController", "volumeSlider": {"ref": "mainSlider"}},
            {"type": "MusicManager", "audioMixer": MIXER, "slider": {"ref": "musicSlider"},
             "parameterName": "MusicVolume"},
            {"type": "Brightness", "brightnessSlider": {"ref": "brightSlider"}, "exposure": {"ref": "camera"},
             "layer": {"ref": "camera"}},
            {"type": "SliderController", "sensitivitySlider": {"ref": "sensSlider"}},
            {"type": "FOVscript", "Slider": {"ref": "fovSlider"}, "sliderText": {"ref": "fovText"}},
            {"type": "UICompatibility"},
            {"type": "LanguageSettings", "languageDropdown": {"ref": "languageDropdown"},
             "captionsToggle": {"ref": "captionsToggle"}},
        ], id="volume"),
    ]}

# ---------------------------------------------------------------- Intro (build index 4)

def intro():
    # The lift shaft the car goes down: wall panels, ribs and caged lamps every few metres.
    shaft = []
    for i in range(13):
        y = -i * 3
        shaft.append(box("Back %d" % i, (0, y - 1.5, 2.2), (3.6, 2.9, 0.1), (0.13, 0.14, 0.14, 1)))
        shaft.append(box("Left %d" % i, (-1.8, y - 1.5, 0.6), (0.1, 2.9, 3.4), (0.1, 0.11, 0.11, 1)))
        shaft.append(box("Right %d" % i, (1.8, y - 1.5, 0.6), (0.1, 2.9, 3.4), (0.1, 0.11, 0.11, 1)))
        shaft.append(box("Rib %d" % i, (0, y, 2.1), (3.6, 0.22, 0.2), (0.2, 0.2, 0.19, 1)))
        shaft.append(box("Rail %d" % i, (-1.1, y - 1.5, 2.1), (0.12, 3, 0.12), (0.3, 0.24, 0.16, 1)))
        if i % 2 == 0:
            x = 1.2 if i % 4 == 0 else -1.2
            shaft.append(lamp("Shaft lamp %d" % i, (x, y - 1.2, 1.5), (0.95, 0.62, 0.32), 3.6, 6.5))
            shaft.append(box("Lamp cage %d" % i, (x, y - 1.2, 2.1), (0.32, 0.18, 0.08), (0.5, 0.35, 0.2, 1),
                             (2.4, 1.4, 0.5, 1)))
    return {"objects": [
        obj("Car", [{"type": "MoveTowardsTarget", "target": {"ref": "bottom"}, "speed": 1.4}], [
            camera(post={"type": "PostEffects", "exposureKeyValue": 1, "vignetteIntensity": 0.6,
                         "saturation": 0.7, "contrast": 1.15}, position=(0, 0, 0), rotation=(0, 0, 0)),
        ], position=[0, -1.2, -0.9]),
        obj("Bottom", id="bottom", position=[0, -36, -0.9]),
        env(ambient=(0.06, 0.055, 0.05, 1), fog=(0.006, 0.005, 0.005, 1), density=0.1),
        obj("Shaft", None, shaft),
        audio_loop("Lift hum", "hum.ogg", "Ambience", 0.8),
        obj("Intro UI", [canvas(0), {"type": "Intro", "Titel": {"ref": "titel"}}], [
            obj("Titel", [fill()], [
                label("Name", "NIGHTLAB", (0.5, 0.5), (1000, 120), (0, 40), 96, [0.86, 0.9, 0.88, 1],
                      "MiddleCenter"),
                obj("Bar", [rect((0.5, 0.5), None, (90, 4), (0, -26)), image(RED, raycast=False)]),
                label("Line", "First night shift. Sublevel 6, containment wing.", (0.5, 0.5), (1000, 34),
                      (0, -62), 22, DIM, "MiddleCenter"),
            ], id="titel", active=False),
            label("Skip", "Esc  skip", (1, 0), (200, 30), (-110, 30), 15, [0.35, 0.4, 0.4, 1], "MiddleRight"),
        ]),
    ]}


# ---------------------------------------------------------------- Credits (build index 7)

def credits():
    lines = ("NIGHTLAB\n\nA night-shift horror\n\nDesign, code, sound and pictures\nthe Nightlab team\n\n"
             "Built with SDL, OpenGL, Bullet, Recast, OpenAL Soft, stb, SQLite and libcurl\n\nThank you for playing")
    return {"objects": [
        camera(color=(0, 0, 0, 1)),
        obj("Credits UI", [canvas(0), {"type": "Credits"}, {"type": "ShowWhiteAd"}], [
            obj("Black", [fill(), image([0, 0, 0, 1])]),
            obj("Roll", [rect((0.5, 0.5), None, (1000, 520)), text(lines, 24, TEXT, "MiddleCenter",
                                                                  lineSpacing=1.2)]),
        ]),
    ]}


# ---------------------------------------------------------------- templates

def pause_menu():
    def sub(name, id, title_text, children, active=False):
        return obj(name, [fill()], [label("Title", title_text, (0.5, 1), (560, 50), (0, -50), 30, TEXT,
                                          "MiddleCenter"), *children], id=id, active=active)

    def show(target, on):
        return {"target": {"ref": target}, "op": "SetActive", "arg": on}

    back = lambda panel: button("Back", "Back", [show(panel, False), show("pauseMain", True)], (0.5, 0), (220, 44),
                                (0, 50), 19)
    main = sub("Main", "pauseMain", "PAUSED", [
        button("Resume", "Resume", [call("pauseRoot", "PauseMenu", "UnPause")], (0.5, 1), (300, 48), (0, -130), 21),
        button("Options", "Options", [show("pauseMain", False), show("pauseOptions", True)], (0.5, 1), (300, 48),
               (0, -188), 21),
        button("Controls", "Controls", [show("pauseMain", False), show("pauseControls", True)], (0.5, 1),
               (300, 48), (0, -246), 21),
        button("Main menu", "Main menu", [show("pauseMain", False), show("pauseMenuMenu", True)], (0.5, 1),
               (300, 48), (0, -304), 21),
        button("Quit", "Quit game", [show("pauseMain", False), show("pauseQuit", True)], (0.5, 1), (300, 48),
               (0, -362), 21),
    ], active=True)
    options = sub("Options", "pauseOptions", "OPTIONS", [
        setting_row("Look sensitivity", right(slider("Slider", "pauseSens", 1, 20, 7, whole=True)), -110, 0, 520),
        setting_row("Field of view", right(slider("Slider", "pauseFov", 60, 110, 80, whole=True), 190), -160, 0,
                    520),
        label("FOV value", "80", (0.5, 1), (60, 30), (230, -160), 18, ACCENT, "MiddleRight", id="pauseFovText"),
        setting_row("Full screen", right(toggle("Toggle", "pauseFull", False,
                                                [call("pauseRoot", "ScreenManager", "SetFullscreen")])), -210, 0,
                    520),
        setting_row("Touch over buttons", right(toggle("Toggle", "pauseCompat", False,
                                                       [call("pauseRoot", "UICompatibility", "SetCompatibility")])),
                    -260, 0, 520),
        setting_row("Language", right(dropdown("Dropdown", "pauseLanguage", ["English", "中文"])), -310, 0, 520),
        setting_row("Captions", right(toggle("Toggle", "pauseCaptions", False)), -360, 0, 520),
        # -410 is kept free for one more switch.
        back("pauseOptions"),
    ])
    controls = sub("Controls", "pauseControls", "CONTROLS", [
        obj("Rebind", template="ControlsPanel", set=[{"component": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [-40, -160], "anchoredPosition": [0, 0]}]),
        back("pauseControls"),
    ])
    quit_menu = sub("QuitMenu", "pauseQuit", "QUIT THE GAME?", [
        button("Yes", "Quit", [call("pauseRoot", "PauseMenu", "QuitGame")], (0.5, 0.5), (200, 48), (-110, 0), 21),
        button("No", "Stay", [show("pauseQuit", False), show("pauseMain", True)], (0.5, 0.5), (200, 48), (110, 0),
               21),
    ])
    menu_menu = sub("MenuMenu", "pauseMenuMenu", "LEAVE FOR THE MAIN MENU?", [
        label("Note", "Unsaved progress is lost.", (0.5, 0.5), (520, 30), (0, 50), 18, DIM, "MiddleCenter"),
        button("Yes", "Main menu", [call("pauseRoot", "PauseMenu", "MainMenu")], (0.5, 0.5), (200, 48), (-110, -20),
               21),
        button("No", "Stay", [show("pauseMenuMenu", False), show("pauseMain", True)], (0.5, 0.5), (200, 48),
               (110, -20), 21),
    ])
    # The publisher's interstitial shows each time the pause panel opens.
    panel = obj("Panel", [fill(), {"type": "CanvasGroup", "alpha": 0}, {"type": "ShowAdSrc"}], [
        obj("Shade", [fill(), image([0, 0, 0, 0.72])]),
        obj("Box", [rect((0.5, 0.5), None, (640, 520)), image(PANEL)], [
            obj("Top line", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image(ACCENT, raycast=False)]),
            main, options, controls, quit_menu, menu_menu,
        ]),
    ], id="pauseGroup", active=False)
    return obj("Pause menu", [
        canvas(20),
        {"type": "PauseMenu", "menu": {"ref": "pauseGroup"}, "fadeSpeed": 4, "options": {"ref": "pauseOptions"},
         "Controls": {"ref": "pauseControls"}, "main": {"ref": "pauseMain"}, "QuitMenu": {"ref": "pauseQuit"},
         "MenuMenu": {"ref": "pauseMenuMenu"}, "disablePlayerUIWhilePaused": True, "disableWeapons": True},
        {"type": "ScreenManager"},
        {"type": "UICompatibility"},
        {"type": "SliderController", "sensitivitySlider": {"ref": "pauseSens"}},
        {"type": "FOVscript", "Slider": {"ref": "pauseFov"}, "sliderText": {"ref": "pauseFovText"}},
        {"type": "LanguageSettings", "languageDropdown": {"ref": "pauseLanguage"},
         "captionsToggle": {"ref": "pauseCaptions"}},
    ], [panel], id="pauseRoot")


def sdk_canvas():
    return obj("SdkCanvas", [canvas(100), {"type": "SdkCanvas", "loadingPanel": {"ref": "sdkLoading"},
                                           "canvasLog": {"ref": "sdkLog"}, "logText": {"ref": "sdkLogText"},
                                           "pageRoot": {"ref": "sdkPages"}}], [
        obj("Pages", [fill()], id="sdkPages"),
        obj("LoadingPanel", [rect((0.5, 0), None, (260, 26), (0, 14)), image([0, 0, 0, 0.6], raycast=False)], [
            obj("Bar", [rect((0, 0), (0.35, 0), (0, 3), (0, 1.5)), image(ACCENT, raycast=False)]),
            label("Text", "加载中  Loading", (0.5, 0.5), (260, 24), (0, 1), 14, DIM, "MiddleCenter"),
        ], id="sdkLoading"),
        obj("CanvasLog", [rect((0, 0), None, (260, 90), (136, 51)), image([0, 0, 0, 0.5], raycast=False)], [
            label("Heading", "SDK log", (0, 1), (240, 18), (126, -11), 12, [0.4, 0.7, 0.6, 1], "MiddleLeft"),
            obj("Lines", [rect((0, 0), (1, 1), (-16, -26), (0, -9)), text("", 11, DIM, "UpperLeft")],
                id="sdkLogText"),
        ], id="sdkLog"),
    ])


def sdk_page():
    return obj("SdkPage", [fill(), {"type": "SdkPanel", "title": {"ref": "pageTitle"},
                                    "body": {"ref": "pageBody"}}], [
        obj("Backdrop", [fill(), image([0.01, 0.012, 0.015, 0.97])]),
        label("Title", "", (0.5, 1), (1100, 60), (0, -50), 32, TEXT, "MiddleCenter", id="pageTitle"),
        # Clear of the title and the close button on a 20:9 phone (about 644 units high).
        obj("Body", [rect((0.5, 0.5), None, (1000, 450), (0, 0)), image([0.03, 0.035, 0.04, 1]),
                     {"type": "ScrollRect", "content": {"ref": "pageBody"}, "vertical": True, "horizontal": False,
                      "scrollSensitivity": 40}, {"type": "RectMask"}], [
            obj("Text", [rect((0, 1), (1, 1), (-40, 450), (0, -10), pivot=(0.5, 1)),
                         text("", 18, TEXT, "UpperLeft", fitHeight=True, lineSpacing=1.15)], id="pageBody"),
        ]),
        button("Close", "关闭  Close", [call("sdkPage", "SdkPanel", "Close")], (0.5, 0), (240, 50), (0, 50), 21),
    ], id="sdkPage")


def sdk_interstitial():
    return obj("SdkInterstitial", [fill(), {"type": "SdkPanel", "countdown": {"ref": "adCountdown"},
                                            "autoCloseSeconds": 5}], [
        obj("Backdrop", [fill(), image([0.02, 0.02, 0.025, 0.98])]),
        obj("Frame", [rect((0.5, 0.5), None, (760, 420)), image([0.07, 0.06, 0.05, 1])], [
            obj("Top line", [rect((0, 1), (1, 1), (0, 3), (0, -1.5)), image([0.9, 0.7, 0.3, 1], raycast=False)]),
            label("Kind", "广告  ADVERTISEMENT", (0.5, 1), (700, 40), (0, -40), 20, [0.9, 0.75, 0.4, 1],
                  "MiddleCenter"),
            label("Pitch", "夜班招聘中\nNight staff wanted. No questions asked.", (0.5, 0.5), (700, 160), (0, 10), 30,
                  TEXT, "MiddleCenter"),
            label("Small", "本广告由游戏自身展示，不会向任何地方发送数据。\n"
                  "This advertisement is shown by the game itself and sends nothing anywhere.",
                  (0.5, 0), (700, 44), (0, 44), 14, DIM, "MiddleCenter"),
        ]),
        label("Countdown", "广告 Ad · 5 s", (1, 1), (220, 30), (-230, -40), 16, DIM, "MiddleRight",
              id="adCountdown"),
        button("Close", "X", [call("sdkAd", "SdkPanel", "Close")], (1, 1), (50, 50), (-50, -40), 24),
    ], id="sdkAd")


if __name__ == "__main__":
    write(os.path.join(SCENES, "Consent.scene.json"), consent())
    write(os.path.join(SCENES, "Boot.scene.json"), boot())
    write(os.path.join(SCENES, "MainMenu.scene.json"), main_menu())
    write(os.path.join(SCENES, "Intro.scene.json"), intro())
    write(os.path.join(SCENES, "Credits.scene.json"), credits())
    write(os.path.join(TEMPLATES, "PauseMenu.json"), pause_menu())
    write(os.path.join(TEMPLATES, "SdkCanvas.json"), sdk_canvas())
    write(os.path.join(TEMPLATES, "SdkPage.json"), sdk_page())
    write(os.path.join(TEMPLATES, "SdkInterstitial.json"), sdk_interstitial())
    print("wrote scenes")
