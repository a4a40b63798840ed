#!/usr/bin/env python3
"""Screenshots of every room of Level0 and Level1, from runs without a display, joined into
one contact sheet (docs/contact_sheet.jpg).

    python3 tools/contact_sheet.py [--binary build/bin/nightlab] [--out docs/contact_sheet.jpg] [--size 960x540]

For each view the level is copied into a scratch asset folder with the player standing at the
view's spot, facing its way; the game runs offscreen (SDL's offscreen video driver, no X
server) for the view's seconds of game time and saves a screenshot. ImageMagick's montage
(scripts/setup installs it) lays the shots out with their captions.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))

# (level, caption, (x, z), heading in degrees, seconds of play before the shot)
VIEWS = [
    ("Level0", "Lift, doors shut", (0, -9.6), 0, 2),
    ("Level0", "Lift open, the scientist", (0, -9.4), 0, 11),
    ("Level0", "Corridor, the steam leak", (0, -7.3), 0, 12),
    ("Level0", "Locker room", (-3.6, -1.0), 200, 3),
    ("Level0", "Keypad door", (0.2, 2.4), 55, 3),
    ("Level0", "Lab: microscope bench and sorting", (2.0, 5.5), -55, 3),
    ("Level0", "Lab: the sample line", (-2.0, 10.5), 90, 3),
    ("Level0", "Power room passage", (7.8, 5.6), 90, 3),
    ("Level0", "Power room", (11, 8.2), 0, 3),
    ("Level0", "Service corridor to containment", (11, 16), 0, 3),
    ("Level0", "Containment lab", (0, 18.8), 15, 3),
    ("Level0", "The shaft and its jump pad", (3, 25.4), 0, 3),
    ("Level0", "Back corridor", (-4.4, 23), -90, 3),
    ("Level0", "Canteen, the laid table", (-9.2, 24), 200, 3),
    ("Level1", "Canteen at night", (0, -5.2), 0, 3),
    ("Level1", "Main corridor", (0, 4.6), 0, 3),
    ("Level1", "Staff exit", (2.2, 7.5), 90, 3),
    ("Level1", "Staff lift", (5.2, 7.5), 90, 3),
    ("Level1", "Supervisor's office", (-2.0, 9.5), -110, 3),
    ("Level1", "Camera desk", (-3.2, 7.2), 180, 3),
    ("Level1", "Specimen lab, the jar", (-2.2, 15.5), -90, 3),
    ("Level1", "Factory floor", (2.2, 16.5), 90, 3),
    ("Level1", "Vent crawlspace", (-2.2, 24), -90, 3),
    ("Level1", "Containment core", (2.2, 28.25), 90, 3),
    ("Level1", "West wing doorway", (0.6, 32), -90, 3),
    ("Level1", "Wing hall, the knife locker", (-4.5, 32.5), -100, 3),
    ("Level1", "Security post, the pistol", (-5.5, 40.2), 20, 3),
    ("Level1", "Wing spine, the insects", (-10.5, 28.5), 0, 3),
    ("Level1", "Nursery, the doll spider", (-13.2, 33), -100, 3),
    ("Level1", "Store room, the mannequins wake", (-12.8, 45), -90, 1.2),
    ("Level1", "Ward", (-10.5, 53.2), -70, 3),
    ("Level1", "Freight elevator", (0, 37.5), 0, 3),
]


def place_player(scene, pos, heading):
    for o in scene["objects"]:
        if o.get("template") == "Player":
            o["position"] = [pos[0], 1.02, pos[1]]
            o["rotation"] = [0, heading, 0]
            return
    raise SystemExit("contact sheet: no player in the scene")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "nightlab"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "contact_sheet.jpg"))
    ap.add_argument("--size", default="960x540")
    ap.add_argument("--only", help="only the views whose level or caption contains this text; shots kept in --keep")
    ap.add_argument("--keep", help="a folder to keep the single shots in")
    args = ap.parse_args()
    if not shutil.which("montage"):
        raise SystemExit("contact sheet: ImageMagick's montage is missing (scripts/setup installs it)")

    scratch = tempfile.mkdtemp(prefix="nightlab-sheet-")
    assets = os.path.join(scratch, "assets")
    # A copy of the asset tree (small; the game refuses links that lead out of its folder).
    shutil.copytree(os.path.join(ROOT, "assets"), assets)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    shots = []
    for i, (level, caption, pos, heading, seconds) in enumerate(VIEWS):
        if args.only and args.only not in level + ": " + caption:
            continue
        src = os.path.join(ROOT, "assets", "scenes", level + ".scene.json")
        with open(src) as f:
            scene = json.load(f)
        place_player(scene, pos, heading)
        dst = os.path.join(assets, "scenes", level + ".scene.json")
        os.remove(dst)
        with open(dst, "w") as f:
            json.dump(scene, f)
        shot = os.path.join(scratch, "%02d.png" % i)
        run = [args.binary, "--assets", assets, "--scene", level, "--seconds", str(seconds), "--fixed-dt", "0.05",
               "--size", args.size, "--data-dir", os.path.join(scratch, "data"), "--screenshot", shot]
        r = subprocess.run(run, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0 or not os.path.exists(shot):
            sys.stderr.write(r.stderr)
            raise SystemExit("contact sheet: the run for \"%s\" failed" % caption)
        shots += ["-label", "%s: %s" % (level, caption), shot]
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(shot, os.path.join(args.keep, "%02d.png" % i))
        print("shot %s: %s" % (level, caption))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    font = subprocess.run(["fc-match", "-f", "%{file}", "sans"], stdout=subprocess.PIPE, text=True).stdout.strip()
    subprocess.run(["montage"] + (["-font", font] if font else []) + shots + ["-tile", "4x", "-geometry", "480x270+4+4", "-background", "#101214",
                                          "-fill", "#c8d0d0", "-pointsize", "14", "-quality", "82", args.out], check=True)
    shutil.rmtree(scratch)
    print("wrote", os.path.relpath(args.out, ROOT))


if __name__ == "__main__":
    main()
