#!/usr/bin/env python3
# Writes the simulation range, the "Training" scene, and the range's weapons: their
# records (assets/weapons), in-hand models, effects and clips (assets/templates,
# assets/animations/weapons).
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa
from shell_scenes import ROOT, SCENES, env, lamp  # noqa

TEMPLATES = os.path.join(ROOT, "templates")
WEAPONS = os.path.join(ROOT, "weapons")
ANIMS = os.path.join(ROOT, "animations", "weapons")

CAMERA = "/PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera"
HOLDER = CAMERA + "/WeaponHolder/Weapons"

GUNMETAL = (0.3, 0.32, 0.34, 1)
DARK = (0.14, 0.15, 0.16, 1)
GRIP = (0.22, 0.18, 0.14, 1)
STEEL = (0.6, 0.62, 0.66, 1)


def part(name, primitive, pos, scale, color, emission=None, rotation=None, mesh=None):
    colors = [{"name": "_Color", "value": list(color)}]
    if emission:
        colors.append({"name": "_EmissionColor", "value": list(emission)})
    r = {"type": "MeshRenderer", "colors": colors}
    if mesh:
        r["mesh"] = mesh
    else:
        r["primitive"] = primitive
    o = obj(name, [r], position=list(pos), scale=list(scale) if isinstance(scale, (list, tuple)) else scale)
    if rotation:
        o["rotation"] = list(rotation)
    return o


def cube(name, pos, scale, color, emission=None, rotation=None):
    return part(name, "Cube", pos, scale, color, emission, rotation)


def cyl(name, pos, scale, color, rotation=(90, 0, 0), emission=None):
    # Cylinders stand along y; turned 90 degrees about x they point down the barrel (+z).
    return part(name, "Cylinder", pos, scale, color, emission, rotation)


def point(name, id, pos):
    return obj(name, id=id, position=list(pos))


# ---------------------------------------------------------------- clips and the in-hand controller

def clips():
    def clip(name, length, curves):
        write(os.path.join(ANIMS, name + ".clip.json"), {"length": length, "curves": [
            {"path": "Model", "property": p, "interpolation": "smooth", "keys": k} for p, k in curves]})

    clip("Idle", 3, [("position.y", [[0, 0], [1.5, -0.006], [3, 0]])])
    clip("Shoot", 0.14, [("position.z", [[0, 0], [0.03, -0.05], [0.14, 0]]),
                         ("rotation.x", [[0, 0], [0.03, -7], [0.14, 0]])])
    clip("Reload", 1.0, [("rotation.x", [[0, 0], [0.25, 28], [0.75, 28], [1.0, 0]]),
                         ("position.y", [[0, 0], [0.25, -0.09], [0.75, -0.09], [1.0, 0]])])
    clip("Inspect", 0.5, [("rotation.y", [[0, 0], [0.5, -38]]), ("rotation.z", [[0, 0], [0.5, 18]]),
                          ("position.x", [[0, 0], [0.5, -0.1]])])
    clip("InspectEnd", 0.35, [("rotation.y", [[0, -38], [0.35, 0]]), ("rotation.z", [[0, 18], [0.35, 0]]),
                              ("position.x", [[0, -0.1], [0.35, 0]])])
    clip("Unholster", 0.35, [("position.y", [[0, -0.25], [0.35, 0]]), ("rotation.x", [[0, 35], [0.35, 0]])])
    clip("Holster", 0.3, [("position.y", [[0, 0], [0.3, -0.25]]), ("rotation.x", [[0, 0], [0.3, 35]])])
    # The quick-melee knife the controller carries itself (the melee input, F).
    write(os.path.join(ANIMS, "QuickSwing.clip.json"), {"length": 0.35, "curves": [
        {"path": "Blade", "property": p, "interpolation": "smooth", "keys": k} for p, k in [
            ("rotation.y", [[0, 50], [0.12, -30], [0.35, -40]]),
            ("rotation.x", [[0, -20], [0.12, 10], [0.35, 15]]),
            ("position.x", [[0, 0.25], [0.12, -0.05], [0.35, -0.1]])]]})
    write(os.path.join(ANIMS, "QuickKnife.controller.json"), {
        "parameters": [{"name": "hit", "type": "Trigger"}, {"name": "finished", "type": "Trigger"}],
        "layers": [{"name": "Base Layer", "entry": "Ready",
                    "states": [{"name": "Ready"},
                               {"name": "Swing", "clip": "animations/weapons/QuickSwing.clip.json"}],
                    "transitions": [
                        {"from": "Any State", "to": "Swing", "conditions": [{"param": "hit", "mode": "If"}]},
                        {"from": "Swing", "to": "Ready", "conditions": [{"param": "finished", "mode": "If"}]}]}]})
    triggers = ["shooting", "reloading", "inspect", "finishedInspect", "unholster", "holster"]
    a = "animations/weapons/"
    write(os.path.join(ANIMS, "WeaponInHand.controller.json"), {
        "parameters": [{"name": t, "type": "Trigger"} for t in triggers],
        "layers": [{
            "name": "Base Layer", "entry": "Idle",
            "states": [{"name": "Idle", "clip": a + "Idle.clip.json", "loop": True},
                       {"name": "Shoot", "clip": a + "Shoot.clip.json"},
                       {"name": "Reload", "clip": a + "Reload.clip.json"},
                       {"name": "Inspect", "clip": a + "Inspect.clip.json"},
                       {"name": "InspectEnd", "clip": a + "InspectEnd.clip.json"},
                       {"name": "Unholster", "clip": a + "Unholster.clip.json"},
                       {"name": "Holster", "clip": a + "Holster.clip.json"}],
            "transitions": [
                {"from": "Any State", "to": "Shoot", "conditions": [{"param": "shooting", "mode": "If"}]},
                {"from": "Any State", "to": "Reload", "conditions": [{"param": "reloading", "mode": "If"}]},
                {"from": "Any State", "to": "Inspect", "conditions": [{"param": "inspect", "mode": "If"}]},
                {"from": "Inspect", "to": "InspectEnd", "conditions": [{"param": "finishedInspect", "mode": "If"}]},
                {"from": "Any State", "to": "Unholster", "conditions": [{"param": "unholster", "mode": "If"}]},
                {"from": "Any State", "to": "Holster", "conditions": [{"param": "holster", "mode": "If"}]},
                {"from": "Shoot", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                {"from": "Reload", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                {"from": "InspectEnd", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                {"from": "Unholster", "to": "Idle", "hasExitTime": True, "exitTime": 1},
            ]}]})


# ---------------------------------------------------------------- effects

def effects():
    def particles(name, color, count, speed, size, life, gravity=0.6, extra=None, blend="Alpha", children=None,
                  kill=1.5):
        comps = [{"type": "ParticleSystem", "duration": 0.2, "loop": False, "playOnAwake": True,
                  "startLifetime": life, "startSpeed": speed, "startSize": size, "variation": 0.6,
                  "startColor": list(color), "gravityModifier": gravity, "maxParticles": count * 2,
                  "emissionRate": 0, "bursts": [{"time": 0, "count": count}], "shape": "Hemisphere",
                  "shapeRadius": 0.03, "blend": blend, "simulationSpace": "World"},
                 {"type": "KillTime", "KillDelayTime": kill}]
        comps += extra or []
        t = obj(name, comps, children)
        write(os.path.join(TEMPLATES, name + ".json"), t)

    particles("FxWoodChips", (0.55, 0.4, 0.22, 1), 18, 2.5, 0.03, 0.7, gravity=1.2)
    particles("FxMudSplash", (0.2, 0.14, 0.08, 1), 24, 2.0, 0.05, 0.6, gravity=1.5)
    particles("FxGrassBits", (0.25, 0.5, 0.16, 1), 16, 1.6, 0.035, 0.9, gravity=0.8)
    particles("FxExplosion", (1, 0.55, 0.2, 1), 80, 7, 0.3, 0.7, gravity=-0.1, blend="Additive", kill=2,
              extra=[{"type": "Light", "intensity": 6, "range": 9, "color": [1, 0.6, 0.3]},
                     {"type": "AudioSource", "clip": "sounds/weapon_explosion.ogg", "playOnAwake": True,
                      "spatialBlend": 1, "outputAudioMixerGroup": "SFX"}])

    # One object each: a pull spawns several, and every copy costs.
    def hole(name, color):
        write(os.path.join(TEMPLATES, name + ".json"),
              obj(name, [{"type": "MeshRenderer", "primitive": "Cube", "colors": [{"name": "_Color", "value": list(color)}]},
                         {"type": "KillTime", "KillDelayTime": 30}], scale=[0.07, 0.07, 0.004]))

    hole("BulletHoleMetal", (0.03, 0.03, 0.035, 1))
    hole("BulletHoleWood", (0.12, 0.07, 0.03, 1))
    hole("BulletHoleMud", (0.06, 0.04, 0.02, 1))
    hole("BulletHoleGrass", (0.08, 0.12, 0.05, 1))
    hole("BulletHoleEnemy", (0.25, 0.02, 0.02, 1))

    # The flash sits on the camera for a blink: a glowing ball, sparks and a short light.
    write(os.path.join(TEMPLATES, "MuzzleFlash.json"), obj("MuzzleFlash", [
        {"type": "MeshRenderer", "primitive": "Sphere",
         "colors": [{"name": "_Color", "value": [1, 0.8, 0.4, 1]}, {"name": "_EmissionColor", "value": [4, 2.6, 0.9, 1]}]},
        {"type": "Light", "intensity": 3, "range": 5, "color": [1, 0.7, 0.35]},
        {"type": "KillTime", "KillDelayTime": 0.09}], scale=[0.07, 0.07, 0.1]))
    write(os.path.join(TEMPLATES, "MuzzleFlashEnergy.json"), obj("MuzzleFlashEnergy", [
        {"type": "MeshRenderer", "primitive": "Sphere",
         "colors": [{"name": "_Color", "value": [0.5, 0.85, 1, 1]}, {"name": "_EmissionColor", "value": [1.2, 2.6, 4, 1]}]},
        {"type": "Light", "intensity": 3, "range": 5, "color": [0.4, 0.8, 1]},
        {"type": "KillTime", "KillDelayTime": 0.09}], scale=[0.09, 0.09, 0.09]))
    write(os.path.join(TEMPLATES, "BulletTracer.json"), obj("BulletTracer", [
        {"type": "TrailRenderer", "time": 0.07, "width": 0.012, "endWidth": 0.002, "color": [1, 0.85, 0.5, 0.9],
         "endColor": [1, 0.6, 0.3, 0], "minVertexDistance": 0.05, "additive": True}]))
    write(os.path.join(TEMPLATES, "EnergyTracer.json"), obj("EnergyTracer", [
        {"type": "TrailRenderer", "time": 0.12, "width": 0.03, "endWidth": 0.005, "color": [0.5, 0.9, 1, 1],
         "endColor": [0.3, 0.6, 1, 0], "minVertexDistance": 0.05, "additive": True}]))
    write(os.path.join(TEMPLATES, "BulletShell.json"), obj("BulletShell", [
        {"type": "MeshRenderer", "primitive": "Cylinder", "colors": [{"name": "_Color", "value": [0.75, 0.58, 0.25, 1]}]},
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "Rigidbody", "mass": 0.01},
        {"type": "KillTime", "KillDelayTime": 4}], layer="Ignore Raycast", rotation=[90, 0, 0], scale=[0.012, 0.015, 0.012]))
    write(os.path.join(TEMPLATES, "GrenadeProjectile.json"), obj("GrenadeProjectile", [
        {"type": "SphereCollider", "radius": 0.06, "isTrigger": True},
        {"type": "Rigidbody", "mass": 0.2, "isKinematic": True},
        {"type": "Bullet"},
        {"type": "TrailRenderer", "time": 0.25, "width": 0.05, "endWidth": 0, "color": [0.7, 0.7, 0.65, 0.5],
         "endColor": [0.5, 0.5, 0.5, 0], "additive": False}],
        [part("Shell", "Sphere", (0, 0, 0), (0.09, 0.09, 0.12), (0.2, 0.26, 0.16, 1))], layer="Ignore Raycast"))


# ---------------------------------------------------------------- the weapons

def in_hand(name, record, model, muzzles, eject, pos=(0.17, -0.17, 0.4)):
    """An in-hand weapon: its copy's identity and animator on the root, the moving model below."""
    fire = [{"ref": id} for id, _ in muzzles]
    wid = {"type": "WeaponIdentification", "weapon": "weapons/%s.weapon.json" % record, "FirePoint": fire}
    children = model + [point("Muzzle%d" % (i + 1) if len(muzzles) > 1 else "Muzzle", id, p)
                        for i, (id, p) in enumerate(muzzles)]
    if eject:
        wid["shellEjectionPoint"] = {"ref": "eject"}
        children.append(point("ShellEject", "eject", eject))
    t = obj("Weapon" + record, [wid, {"type": "Animator", "controller":
                                      "animations/weapons/WeaponInHand.controller.json"}],
            [obj("Model", None, children)], layer="Weapon", position=list(pos))
    write(os.path.join(TEMPLATES, "Weapon%s.json" % record), t)


def sounds(fire, reload=True):
    s = {"firing": "sounds/%s.ogg" % fire, "holster": "sounds/weapon_holster.ogg",
         "unholster": "sounds/weapon_unholster.ogg", "emptyMagShoot": "sounds/weapon_empty_click.ogg"}
    if reload:
        s["reload"] = "sounds/weapon_reload.ogg"
        s["emptyMagReload"] = "sounds/weapon_reload_empty.ogg"
    return s


HOLES = {"metalImpact": "BulletHoleMetal", "woodImpact": "BulletHoleWood", "mudImpact": "BulletHoleMud",
         "grassImpact": "BulletHoleGrass", "enemyImpact": "BulletHoleEnemy"}

RECOIL = {"keys": [[0, 0.2], [0.3, 0.8], [1, 1]]}
SWAY = {"keys": [[0, 0], [0.25, 0.6], [0.5, -0.4], [0.75, 0.7], [1, -0.2]]}


def record(name, **fields):
    r = {"weaponObject": "Weapon" + name, "weightMultiplier": 1, "bulletsPerFire": 1, "ammoCostPerFire": 1,
         "bulletRange": 120, "allowAim": True, "aimingSpeed": 9, "aimingFOV": 55, "movementSpeedWhileAiming": 3,
         "setMovementSpeedWhileAiming": True, "bulletHoleImpact": HOLES, "camShakeAmount": 0.12,
         "pitchVariationFiringSFX": 0.05, "criticalDamageMultiplier": 2, "showBulletShells": False}
    r.update(fields)
    write(os.path.join(WEAPONS, name + ".weapon.json"), r)


def weapons():
    # A magazine rifle: automatic, limited magazines, shells, recoil, penetration.
    in_hand("Rifle", "Rifle", [
        cube("Receiver", (0, 0, 0.05), (0.06, 0.08, 0.36), GUNMETAL),
        cyl("Barrel", (0, 0.015, 0.32), (0.022, 0.1, 0.022), DARK),
        cube("Magazine", (0, -0.08, 0.08), (0.04, 0.12, 0.06), DARK, rotation=(12, 0, 0)),
        cube("Stock", (0, -0.02, -0.2), (0.05, 0.09, 0.16), GRIP),
        cube("Grip", (0, -0.07, -0.04), (0.04, 0.1, 0.045), GRIP, rotation=(-15, 0, 0)),
        cube("Sight", (0, 0.055, 0.02), (0.02, 0.025, 0.06), DARK, (0.2, 0.9, 0.5, 1)),
    ], [("muzzle", (0, 0.015, 0.43))], (0.035, 0.03, 0.08))
    record("Rifle", _name="Carbine", shootStyle="Hitscan", shootMethod="PressAndHold", reloadStyle="defaultReload",
           fireRate=0.11, reloadTime=1.4, magazineSize=30, limitedMagazines=True, totalMagazines=4,
           damagePerBullet=12, penetrationAmount=1.5, penetrationDamageReduction=0.5, spreadAmount=0.008,
           applyBulletSpread=True, aimSpreadAmount=0.002, aimingPosition=[-0.2, 0.13, -0.05],
           applyRecoil=True, recoilX=SWAY, recoilY=RECOIL, xRecoilAmount=1.2, yRecoilAmount=3,
           recoilRelaxSpeed=3, applyDifferentRecoilOnAiming=True, xRecoilAmountOnAiming=0.6,
           yRecoilAmountOnAiming=1.5, applyDamageReductionBasedOnDistance=True,
           minimumDistanceToApplyDamageReduction=25, damageReductionMultiplier=1, showBulletShells=True,
           bulletGraphics="BulletShell", muzzleVFX="MuzzleFlash", bulletTrail="BulletTracer",
           audioSFX=sounds("weapon_rifle_fire"), crosshairResize=0.1, camShakeAmount=0.08,
           applyFOVEffectOnShooting=True, FOVValueToSubtract=0.6, AimingFOVValueToSubtract=0.3)

    # A burst shotgun with two barrels: every pull fires both, three pellets each.
    in_hand("Shotgun", "Shotgun", [
        cube("Body", (0, 0, 0.02), (0.08, 0.07, 0.3), GRIP),
        cyl("BarrelLeft", (-0.02, 0.02, 0.3), (0.03, 0.14, 0.03), STEEL),
        cyl("BarrelRight", (0.02, 0.02, 0.3), (0.03, 0.14, 0.03), STEEL),
        cube("Stock", (0, -0.03, -0.2), (0.06, 0.08, 0.18), GRIP),
    ], [("muzzleL", (-0.02, 0.02, 0.45)), ("muzzleR", (0.02, 0.02, 0.45))], (0.045, 0.03, 0.0))
    record("Shotgun", _name="Twin-barrel", shootStyle="Hitscan", shootMethod="Press", fireRate=0.75,
           reloadTime=1.8, magazineSize=8, limitedMagazines=True, totalMagazines=3, bulletsPerFire=3,
           timeBetweenShots=0, damagePerBullet=7, spreadAmount=0.05, aimSpreadAmount=0.03, bulletRange=40,
           aimingPosition=[-0.2, 0.12, 0], applyRecoil=True, recoilX=SWAY, recoilY=RECOIL, xRecoilAmount=2,
           yRecoilAmount=8, recoilRelaxSpeed=2, showBulletShells=True, bulletGraphics="BulletShell",
           muzzleVFX="MuzzleFlash", bulletTrail="BulletTracer", audioSFX=sounds("weapon_shotgun_fire"),
           camShakeAmount=0.3, applyDamageReductionBasedOnDistance=True,
           minimumDistanceToApplyDamageReduction=8, damageReductionMultiplier=1)

    # A grenade launcher: charge by holding, the grenade leaves on the release.
    in_hand("Launcher", "Launcher", [
        part("Drum", None, (0, -0.01, 0.05), 1, GUNMETAL, mesh="meshes/weapons/launcher_drum.obj"),
        cyl("Tube", (0, 0.03, 0.25), (0.06, 0.14, 0.06), DARK),
        cube("Grip", (0, -0.09, -0.05), (0.04, 0.11, 0.05), GRIP, rotation=(-12, 0, 0)),
        cube("Stock", (0, -0.02, -0.18), (0.05, 0.07, 0.14), GRIP),
    ], [("muzzle", (0, 0.03, 0.4))], None)
    record("Launcher", _name="Grenade launcher", shootStyle="Projectile", shootMethod="HoldAndRelease",
           holdProgressSpeed=250, fireRate=0.9, reloadTime=2.2, magazineSize=4, limitedMagazines=True,
           totalMagazines=2, damagePerBullet=60, projectile="GrenadeProjectile", projectileUsesGravity=False,
           shootDelay=0.05, bulletDuration=3, speed=28, explosionOnHit=True, hurtsPlayer=False,
           explosionRadius=3, explosionForce=400, explosionVFX="FxExplosion", aimingPosition=[-0.2, 0.1, 0],
           muzzleVFX="MuzzleFlash", audioSFX=sounds("weapon_launcher_fire"), camShakeAmount=0.35)

    # A knife-like melee weapon: a swing, then the hit a moment later.
    in_hand("Knife", "Knife", [
        part("Blade", None, (0, 0.01, 0.01), 1, STEEL, mesh="meshes/weapons/knife_blade.obj", rotation=(0, -35, 0)),
        cube("Guard", (0, 0.0, 0.0), (0.05, 0.012, 0.02), DARK),
        cube("Handle", (0, -0.005, -0.06), (0.022, 0.028, 0.11), GRIP),
    ], [("tip", (0, 0.02, 0.3))], None, pos=(0.22, -0.22, 0.38))
    record("Knife", _name="Combat knife", shootStyle="Melee", shootMethod="Press", infiniteBullets=True,
           magazineSize=1, damagePerHit=35, attackRange=1.6, hitDelay=0.15, attackRate=0.55, allowAim=False,
           audioSFX=sounds("weapon_knife_swing", reload=False), camShakeAmount=0.15)

    # An overheating energy weapon: hold until the coil is charged; five shots heat it up.
    in_hand("Arc", "Arc", [
        part("Coil", None, (0, 0.01, 0.12), 1, (0.12, 0.2, 0.24, 1), (0.1, 0.35, 0.5, 1),
             mesh="meshes/weapons/energy_coil.obj"),
        cube("Body", (0, -0.01, -0.04), (0.07, 0.09, 0.2), GUNMETAL),
        cube("Grip", (0, -0.09, -0.06), (0.04, 0.1, 0.045), GRIP, rotation=(-15, 0, 0)),
        cube("Cell", (0, 0.06, -0.05), (0.03, 0.03, 0.1), DARK, (0.3, 0.8, 1.2, 1)),
    ], [("muzzle", (0, 0.01, 0.26))], None)
    record("Arc", _name="Arc caster", shootStyle="Hitscan", shootMethod="HoldUntilReady", holdProgressSpeed=500,
           reloadStyle="Overheat", magazineSize=4, coolSpeed=0.15, cooledPercentageAfterOverheat=0.55,
           fireRate=0.2, damagePerBullet=20, penetrationAmount=0, aimingPosition=[-0.2, 0.1, 0],
           muzzleVFX="MuzzleFlashEnergy", bulletTrail="EnergyTracer",
           audioSFX=sounds("weapon_energy_fire", reload=False), camShakeAmount=0.1)

    # A marker pistol with a shot of the scene's own: it tags what it hits.
    in_hand("Marker", "Marker", [
        cube("Slide", (0, 0.01, 0.04), (0.04, 0.05, 0.2), (0.35, 0.3, 0.12, 1)),
        cube("Grip", (0, -0.07, -0.03), (0.035, 0.1, 0.045), GRIP, rotation=(-12, 0, 0)),
        cube("Lens", (0, 0.01, 0.145), (0.025, 0.025, 0.01), DARK, (1.6, 0.5, 0.1, 1)),
    ], [("muzzle", (0, 0.01, 0.16))], None)
    record("Marker", _name="Marker pistol", shootStyle="Custom", shootMethod="Press", continuousFire=False,
           fireRate=0.35, infiniteBullets=True, magazineSize=1, damagePerBullet=5, aimingPosition=[-0.2, 0.12, 0],
           bulletTrail="EnergyTracer", muzzleVFX="MuzzleFlashEnergy", audioSFX=sounds("weapon_marker_fire", False))


ORDER = ["Rifle", "Shotgun", "Launcher", "Knife", "Arc", "Marker"]


# ---------------------------------------------------------------- the touch buttons

def touch_ui():
    def btn(name, label_text, key, pos, size=110):
        return {"template": "TouchButton", "name": name,
                "set": [{"component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                         "anchoredPosition": list(pos), "sizeDelta": [size, size]},
                        {"component": "VirtualButton", "buttonName": name, "key": key},
                        {"path": "Label", "component": "Text", "text": label_text}]}

    # Beside the player's own buttons, on the right thumb's arc.
    write(os.path.join(TEMPLATES, "WeaponTouchUI.json"), obj("WeaponTouchUI", [canvas(6)], [
        btn("Fire", "FIRE", "end", (-125, 460), 140),
        btn("Reload", "RELOAD", "home", (-300, 410), 100),
        btn("PreviousWeapon", "<", "page up", (-340, 570), 80),
        btn("NextWeapon", ">", "page down", (-245, 590), 80),
    ]))


# ---------------------------------------------------------------- Training (build index 1)

def station(name, pos, size, color, layer, text_, damageable=None, emission=None, id=None, children=None):
    """A solid of the range at unit scale (so holes parented to it keep their shape); its mesh below."""
    comps = [{"type": "BoxCollider", "size": list(size)}, {"type": "RangeSign", "text": text_}]
    if damageable:
        comps.append({"type": "DamageLogTarget", "label": damageable})
    return obj(name, comps, [cube("Mesh", (0, 0, 0), size, color, emission)] + (children or []), id=id,
               layer=layer, position=list(pos))


def solid(name, pos, size, color, layer="Wall", emission=None):
    return obj(name, [{"type": "BoxCollider", "size": list(size)}], [cube("Mesh", (0, 0, 0), size, color, emission)],
               layer=layer, position=list(pos))


def sign_plate(name, pos, glow, size=(1.0, 0.18, 0.03)):
    return cube(name, pos, size, (0.04, 0.04, 0.04, 1), glow)


def training():
    lane = [
        solid("Floor", (0, -0.05, 11), (9, 0.1, 30), (0.09, 0.1, 0.1, 1), layer="Ground"),
        solid("Ceiling", (0, 3.55, 11), (9, 0.1, 30), (0.05, 0.055, 0.06, 1)),
        solid("Left wall", (-4.5, 1.75, 11), (0.1, 3.6, 30), (0.07, 0.08, 0.08, 1)),
        solid("Right wall", (4.5, 1.75, 11), (0.1, 3.6, 30), (0.07, 0.08, 0.08, 1)),
        solid("Back wall", (0, 1.75, 26), (9, 3.6, 0.1), (0.06, 0.06, 0.07, 1), layer="Metal"),
        solid("Rear wall", (0, 1.75, -4), (9, 3.6, 0.1), (0.06, 0.06, 0.07, 1)),
        # Straight ahead: a thin plywood screen, and behind it the steel plate a rifle
        # round reaches through it.
        station("Wood screen", (0, 1.5, 6), (1.6, 1.4, 0.04), (0.42, 0.3, 0.17, 1), "Wood",
                "Wood screen: shoot through it", damageable="Wood screen"),
        station("Steel target", (0, 1.45, 7), (1.0, 1.0, 0.08), (0.4, 0.42, 0.45, 1), "Metal",
                "Steel target behind the screen", damageable="Steel target"),
        sign_plate("Screen sign", (0, 2.45, 6), (1.4, 1.0, 0.5, 1)),
        # To the left, within reach from the start: the knife post.
        station("Knife post", (-1.3, 0.55, 1.0), (0.3, 1.1, 0.3), (0.35, 0.2, 0.18, 1), "Enemy",
                "Knife post: within reach", damageable="Knife post"),
        sign_plate("Knife sign", (-1.3, 1.2, 1.0), (1.0, 0.25, 0.18, 1), (0.32, 0.08, 0.03)),
        # To the right: a dummy whose head counts double and whose body passes damage on.
        obj("Dummy", [{"type": "DamageLogTarget", "label": "Dummy"},
                      {"type": "RangeSign", "text": "Dummy: head x2, body x1"}], [
            obj("Head", [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}],
                [cube("Mesh", (0, 0, 0), (0.3, 0.3, 0.3), (0.5, 0.32, 0.28, 1))],
                tag="Critical", layer="Enemy", position=[0, 1.65, 0]),
            obj("Body", [{"type": "BoxCollider", "size": [0.55, 1.2, 0.3]}],
                [cube("Mesh", (0, 0, 0), (0.55, 1.2, 0.3), (0.3, 0.25, 0.24, 1))],
                tag="BodyShot", layer="Enemy", position=[0, 0.85, 0]),
        ], position=[2.4, 0, 11]),
        sign_plate("Dummy sign", (2.4, 2.2, 11), (0.5, 1.4, 0.5, 1), (0.6, 0.12, 0.03)),
        # Along the left wall: the surfaces, each with its own mark and effect.
        station("Metal plate", (-4.3, 1.4, 9), (0.2, 1.2, 1.4), (0.38, 0.4, 0.43, 1), "Metal", "Metal: sparks"),
        station("Wood board", (-4.3, 1.4, 11), (0.2, 1.2, 1.4), (0.4, 0.28, 0.15, 1), "Wood", "Wood: chips"),
        station("Mud bank", (-4.2, 0.5, 13), (0.4, 1.0, 1.4), (0.18, 0.12, 0.07, 1), "Mud", "Mud: splashes"),
        station("Grass bale", (-4.2, 0.5, 15), (0.4, 1.0, 1.4), (0.22, 0.36, 0.13, 1), "Grass", "Grass: cuttings"),
        sign_plate("Surface sign", (-4.38, 2.4, 12), (0.4, 1.2, 1.4, 1), (0.03, 0.16, 6)),
    ]
    for i, z in enumerate((2, 8, 14, 20)):
        lane.append(lamp("Lane lamp %d" % (i + 1), (0, 3.2, z), (0.8, 0.85, 0.9), 3.2, 9))

    player = {"template": "Player", "id": "playerRig", "position": [0, 1.02, 0], "set": [
        {"path": "Player", "component": "WeaponController",
         "weaponHolder": {"path": HOLDER}, "cameraPivot": {"path": CAMERA}, "inventorySize": len(ORDER),
         "initialWeapons": ["weapons/%s.weapon.json" % n for n in ORDER],
         "weapons": ["weapons/%s.weapon.json" % n for n in ORDER], "autoReload": True,
         "effects": {"grassImpact": "FxGrassBits", "metalImpact": "FxSparks", "mudImpact": "FxMudSplash",
                     "woodImpact": "FxWoodChips", "enemyImpact": "BloodSpray"},
         "events": {"OnShoot": [call("rangeLog", "RangeLog", "Shot")],
                    "OnHit": [call("rangeLog", "RangeLog", "Hit")],
                    "OnFinishReload": [call("rangeLog", "RangeLog", "Reloaded")]},
         "customShot": [{"weapon": "weapons/Marker.weapon.json",
                         "OnShoot": [call("rangeLog", "RangeCustomShot", "Fire")]}],
         "canMelee": True, "meleeObject": {"ref": "quickBlade"},
         "holsterMotionObject": {"ref": "quickKnife", "component": "Animator"}, "meleeDelay": 0.12,
         "meleeDuration": 0.35, "reEnableMeleeAfterAction": 0.3, "meleeAttackDamage": 25, "meleeRange": 1.5,
         "meleeCamShakeAmount": 0.2},
    ]}
    guide = ("1-4, wheel, Tab/Q, bumpers: change weapon.  Mouse/RT: fire (hold the launcher and release; "
             "hold the arc caster until it fires).  RMB/LT: aim.  {key:GameControls/Reloading|R}: reload.  "
             "{key:GameControls/Melee|F}: quick knife.  {key:GameControls/Inspect|I}: inspect.  Esc: menu")
    return {"objects": [
        env(ambient=(0.1, 0.105, 0.11, 1), fog=(0.01, 0.012, 0.015, 1), density=0.035),
        obj("Range", None, lane),
        obj("Kit stations", None, kit_range_objects()),
        player,
        obj("Weapon kit", [{"type": "WeaponKitMount", "player": {"path": "/PlayerRig/Player"},
                            "camera": {"path": CAMERA}, "cameraChildren": [{"ref": "quickKnife"}]}], [
            obj("Quick knife", [{"type": "Animator", "controller": "animations/weapons/QuickKnife.controller.json"}], [
                obj("Blade", None, [
                    part("Edge", None, (0, 0, 0.0), 1, STEEL, mesh="meshes/weapons/knife_blade.obj",
                         rotation=(0, 35, 0)),
                    cube("Handle", (0, -0.005, -0.05), (0.022, 0.028, 0.1), GRIP)],
                    id="quickBlade", active=False, position=[0.1, -0.15, 0.35])],
                id="quickKnife", layer="Weapon", position=[-0.05, 0, 0])]),
        obj("Range log", [{"type": "RangeLog", "controller": {"path": "/PlayerRig/Player"}},
                          {"type": "RangeCustomShot", "controller": {"path": "/PlayerRig/Player"}, "damage": 5,
                           "range": 60}], id="rangeLog"),
        {"template": "WeaponTouchUI"},
        obj("Pause menu", template="PauseMenu", id="pauseMenu"),
        obj("Range UI", [canvas(4), {"type": "LoadExamples"},
                         {"type": "RangeReadout", "weaponText": {"ref": "weaponText"},
                          "stationText": {"ref": "stationText"}}], [
            label("Title", "SIMULATION RANGE", (0, 1), (600, 40), (330, -40), 26, TEXT, "MiddleLeft"),
            # The texts keep clear of the touch controls, which take the right third: the help
            # lines end left of the weapon buttons (with a phone's cut-out too), the station
            # read-out sits above the crosshair, the weapon line left of the dash button.
            label("Guide", guide, (0, 1), (840, 48), (450, -82), 14, DIM, "UpperLeft"),
            obj("Crosshair", [rect((0.5, 0.5), size=(4, 4)), image([0.8, 0.95, 0.9, 0.8], raycast=False)]),
            obj("Weapon", [rect((0.5, 0), size=(460, 36), pos=(-50, 150)),
                           text("", 22, TEXT, "MiddleCenter")], id="weaponText"),
            obj("Station", [rect((0.5, 0.5), size=(560, 30), pos=(0, 40)),
                            text("", 16, ACCENT, "MiddleCenter")], id="stationText"),
        ], id="rangeUi"),
    ]}


# ---------------------------------------------------------------- the loot bay (beyond the far wall)

COIN_GOLD = (0.95, 0.75, 0.2, 1)
XP_BLUE = (0.3, 0.6, 1.0, 1)


def loot_templates():
    """Coin and experience pick-ups, the loot boxes' prizes, the capture panel and the compass icon."""
    def spin(name, comps, color, scale, primitive="Sphere", rotation=(0, 0, 0)):
        return obj(name, comps + [{"type": "SphereCollider", "radius": 0.45, "isTrigger": True}], [
            obj("Graphics", [{"type": "MeshRenderer", "primitive": primitive, "castShadows": False,
                              "colors": [{"name": "_Color", "value": list(color)},
                                         {"name": "_EmissionColor", "value": list(color)}]}],
                # Raised off the pick-up's origin: a thrown one lands with its origin on the floor.
                id="graphics", scale=list(scale), position=[0, 0.35, 0], rotation=list(rotation))],
            layer="Ignore Raycast")

    write(os.path.join(TEMPLATES, "CoinPickup.json"), spin("CoinPickup", [
        {"type": "Coin", "minCoins": 10, "maxCoins": 11, "collectCoinSFX": "sounds/loot_coin.ogg"}],
        COIN_GOLD, (0.34, 0.025, 0.34), "Cylinder", (90, 0, 0)))
    write(os.path.join(TEMPLATES, "XpOrb.json"), spin("XpOrb", [
        {"type": "Experience", "minXp": 40, "maxXp": 60, "pickUpSFX": "sounds/loot_xp.ogg",
         "graphics": {"ref": "graphics"}, "rotationSpeed": 60, "translationSpeed": 3}], XP_BLUE, (0.25, 0.25, 0.25)))
    # A prize: a small crate of coins, for a box that pays back.
    write(os.path.join(TEMPLATES, "LootCoinCrate.json"), spin("LootCoinCrate", [
        {"type": "Coin", "minCoins": 15, "maxCoins": 26, "collectCoinSFX": "sounds/loot_coin.ogg"}],
        COIN_GOLD, (0.3, 0.3, 0.3), "Cube"))
    write(os.path.join(TEMPLATES, "PointCaptureUI.json"), obj("PointCaptureUI", [canvas(6)], [
        obj("Panel", [rect((0.5, 1), size=(360, 64), pos=(0, -150)), image(PANEL, raycast=False)], [
            label("Title", "CAPTURING THE ZONE", (0.5, 1), (340, 24), (0, -16), 16, ACCENT, "MiddleCenter"),
            slider("Progress", "captureBar", 0, 100, 0, amin=(0.5, 0), size=(320, 22), pos=(0, 16))])]))
    write(os.path.join(TEMPLATES, "CompassIcon.json"), obj("CompassIcon", [rect((0.5, 0.5), size=(0, 0))], [
        obj("Icon", [rect((0.5, 0.5), size=(22, 22), pos=(0, 0)), image([1, 1, 1, 1], raycast=False)])]))


def loot_clips():
    """The loot box's lid and the training targets' fall, hit and stand-up."""
    def clip(name, length, path, curves):
        write(os.path.join(ANIMS, name + ".clip.json"), {"length": length, "curves": [
            {"path": path, "property": p, "interpolation": "smooth", "keys": k} for p, k in curves]})

    clip("LootLidOpen", 0.5, "Lid", [("rotation.x", [[0, 0], [0.35, -115], [0.5, -105]])])
    clip("TargetHit", 0.25, "Plate", [("rotation.x", [[0, 0], [0.08, -14], [0.25, 0]])])
    clip("TargetDie", 0.4, "Plate", [("rotation.x", [[0, 0], [0.4, -88]])])
    clip("TargetDown", 1, "Plate", [("rotation.x", [[0, -88], [1, -88]])])
    clip("TargetRevive", 0.6, "Plate", [("rotation.x", [[0, -88], [0.6, 0]])])
    write(os.path.join(ANIMS, "LootBox.controller.json"), {"layers": [{
        "name": "Base Layer", "entry": "Closed",
        "states": [{"name": "Closed"}, {"name": "Open", "clip": "animations/weapons/LootLidOpen.clip.json"}]}]})
    a = "animations/weapons/"
    write(os.path.join(ANIMS, "TrainingTarget.controller.json"), {"layers": [{
        "name": "Base Layer", "entry": "Target_Up",
        "states": [{"name": "Target_Up"},
                   {"name": "Target_Hit", "clip": a + "TargetHit.clip.json"},
                   {"name": "Target_Die", "clip": a + "TargetDie.clip.json"},
                   {"name": "Target_Down", "clip": a + "TargetDown.clip.json", "loop": True},
                   {"name": "Target_Revive", "clip": a + "TargetRevive.clip.json"}],
        "transitions": [{"from": "Target_Hit", "to": "Target_Up", "hasExitTime": True, "exitTime": 1},
                        {"from": "Target_Die", "to": "Target_Down", "hasExitTime": True, "exitTime": 1},
                        {"from": "Target_Revive", "to": "Target_Up", "hasExitTime": True, "exitTime": 1}]}]})


BAY_Z0, BAY_Z1 = 26, 46          # the bay runs from the range's far wall to its own
DOOR_X0, DOOR_X1, DOOR_H = 2.0, 3.6, 2.6


def loot_bay():
    """The bay beyond the range's far wall: coins, experience, loot boxes, the capture zone and targets."""
    mid, length = (BAY_Z0 + BAY_Z1) / 2, BAY_Z1 - BAY_Z0
    wall = (0.07, 0.08, 0.08, 1)
    metal = (0.06, 0.06, 0.07, 1)

    def coin(i, pos):
        return {"template": "CoinPickup", "name": "Coin %d" % i, "position": list(pos)}

    def orb(i, pos):
        return {"template": "XpOrb", "name": "Experience %d" % i, "position": list(pos)}

    def chest(name, pos, yaw, price, loot, weights, text_, sign, icon=None, id=None):
        comps = [{"type": "BoxCollider", "size": [0.9, 0.6, 0.6], "center": [0, 0.3, 0]},
                 {"type": "Animator", "controller": "animations/weapons/LootBox.controller.json"},
                 {"type": "AudioSource", "clip": "sounds/loot_open.ogg", "playOnAwake": False},
                 {"type": "Lootbox", "interactText": text_, "price": price, "loot": loot, "lootWeights": weights,
                  "delayToReceiveLoot": 0.6, "minSpawnAngle": -25, "maxSpawnAngle": 25, "spawnDistance": 1.3},
                 {"type": "RangeSign", "text": sign}]
        if icon:
            comps.append({"type": "CompassElement", "icon": icon})
        trim = (0.75, 0.55, 0.15, 1) if price else (0.3, 0.6, 0.5, 1)
        return obj(name, comps, [
            cube("Body", (0, 0.22, 0), (0.9, 0.44, 0.6), (0.3, 0.2, 0.1, 1)),
            cube("Band", (0, 0.22, -0.305), (0.92, 0.08, 0.02), trim, emission=trim),
            obj("Lid", None, [cube("Mesh", (0, 0.08, -0.3), (0.92, 0.16, 0.62), (0.34, 0.23, 0.12, 1))],
                position=[0, 0.44, 0.3])], id=id, layer="Interactable", position=list(pos), rotation=[0, yaw, 0])

    def target(name, x, revive):
        return obj(name + " stand", [{"type": "CompassElement", "icon": "textures/compass/target.png"}], [
            obj(name, [{"type": "BoxCollider", "size": [0.8, 1.2, 0.15], "center": [0, 0.9, 0]},
                       {"type": "Animator", "controller": "animations/weapons/TrainingTarget.controller.json"},
                       {"type": "TrainingTarget", "_name": name, "maxHealth": 50, "timeToRevive": revive,
                        "showUI": False, "showKillFeed": True, "dieSFX": "sounds/target_down.ogg"},
                       {"type": "RangeSign", "text": "Training target: shoot it down, it stands up in %g s" % revive}], [
                obj("Plate", None, [
                    cube("Board", (0, 0.6, 0), (0.8, 1.2, 0.06), (0.75, 0.72, 0.66, 1)),
                    cube("Ring", (0, 0.75, -0.035), (0.36, 0.36, 0.01), (0.8, 0.15, 0.1, 1), emission=(0.6, 0.1, 0.05, 1))],
                    position=[0, 0.3, 0])], tag="Enemy", layer="Enemy"),
            cube("Post", (0, 0.15, 0.1), (0.1, 0.3, 0.1), DARK)], position=[x, 0, BAY_Z1 - 2.5])

    bay = [
        solid("Bay floor", (0, -0.05, mid), (9, 0.1, length), (0.09, 0.1, 0.1, 1), layer="Ground"),
        solid("Bay ceiling", (0, 3.55, mid), (9, 0.1, length), (0.05, 0.055, 0.06, 1)),
        solid("Bay left wall", (-4.5, 1.75, mid), (0.1, 3.6, length), wall),
        solid("Bay right wall", (4.5, 1.75, mid), (0.1, 3.6, length), wall),
        solid("Bay far wall", (0, 1.75, BAY_Z1), (9, 3.6, 0.1), metal, layer="Metal"),
        sign_plate("Door sign", ((DOOR_X0 + DOOR_X1) / 2, DOOR_H + 0.3, BAY_Z0 - 0.07), (1.0, 0.8, 0.3, 1),
                   (1.4, 0.2, 0.03)),
        # The bay's door, hung on the left of the doorway; and a bell beside it.
        obj("Bay door hinge", None, [
            obj("Bay door", [{"type": "BoxCollider", "size": [DOOR_X1 - DOOR_X0 - 0.04, DOOR_H - 0.04, 0.06]},
                             {"type": "DoorInteractable", "openInteractionText": "Open the bay",
                              "closeInteractionText": "Close the bay", "doorPivot": {"ref": "bayHinge"},
                              "openedDoorRotation": 100, "speed": 4, "openDoorSFX": "sounds/door_open.ogg",
                              "closeDoorSFX": "sounds/door_close.ogg", "lockedDoorSFX": "sounds/door_locked.ogg"},
                             {"type": "RangeSign", "text": "Loot bay: {key:GameControls/Interacting|E} to open the door"}],
                [cube("Mesh", (0, 0, 0), (DOOR_X1 - DOOR_X0 - 0.04, DOOR_H - 0.04, 0.06), (0.2, 0.22, 0.24, 1))],
                layer="Interactable", position=[(DOOR_X1 - DOOR_X0) / 2, DOOR_H / 2, 0])],
            id="bayHinge", position=[DOOR_X0, 0, BAY_Z0]),
        obj("Bell", [{"type": "BoxCollider", "size": [0.25, 0.25, 0.1]},
                     {"type": "AudioSource", "clip": "sounds/loot_open.ogg", "playOnAwake": False},
                     {"type": "holvane::Interactable", "interactText": "Ring the bell",
                      "onInteract": [call("bayBell", "AudioSource", "Play")]},
                     {"type": "RangeSign", "text": "Bell: {key:GameControls/Interacting|E} rings it"}],
            [part("Mesh", "Sphere", (0, 0, 0), (0.22, 0.22, 0.1), (0.7, 0.55, 0.2, 1))],
            id="bayBell", layer="Interactable", position=[DOOR_X1 + 0.35, 1.5, BAY_Z0 - 0.12]),
        # Coins on the way in; the priced box on the right wall takes three of them.
        coin(1, (2.8, 0.55, 28)), coin(2, (2.8, 0.55, 29.5)), coin(3, (2.8, 0.55, 31)),
        station("Coin sign", (2.8, 0.02, 28.9), (0.5, 0.04, 3.6), (0.2, 0.16, 0.05, 1), "Ground",
                "Coins: walk through them to pick them up", emission=(0.3, 0.24, 0.05, 1)),
        chest("Priced loot box", (3.9, 0, 33), -90, 30, ["LootCoinCrate", "XpOrb"], [3, 1], "Open",
              "Loot box: 30 coins, {key:GameControls/Interacting|E} to open", "textures/compass/loot.png", id="pricedBox"),
        chest("Free loot box", (-3.9, 0, 33), 90, 0, ["XpOrb", "CoinPickup"], [], "Open (free)",
              "Free loot box: {key:GameControls/Interacting|E} to open"),
        # Experience orbs along the left.
        orb(1, (-1.6, 0.65, 28)), orb(2, (-1.6, 0.65, 29.5)), orb(3, (-1.6, 0.65, 31)),
        station("Experience sign", (-1.6, 0.02, 29.5), (0.5, 0.04, 3.6), (0.05, 0.1, 0.2, 1), "Ground",
                "Experience: walk through the orbs to level up", emission=(0.05, 0.15, 0.35, 1)),
        # The capture zone: stand on the pad until the bar fills; its beacon dims when taken.
        obj("Capture zone", [{"type": "BoxCollider", "size": [3, 2.4, 3], "center": [0, 1.2, 0], "isTrigger": True},
                             {"type": "PointCapture", "captureSpeed": 20, "loseProgressIfNoCapturing": True,
                              "losingProgressCaptureSpeed": 10,
                              "events": {"OnCapture": [call("zoneBeacon", "ShrinkAndDim", "ShrinkTheObject"),
                                                       call("zoneDone", "AudioSource", "Play")]}},
                             {"type": "CompassElement", "icon": "textures/compass/zone.png"}],
            [cube("Pad", (0, 0.01, 0), (3, 0.02, 3), (0.05, 0.2, 0.17, 1), emission=(0.1, 0.45, 0.38, 1))],
            layer="Ignore Raycast", position=[0, 0, 38], id="zone"),
        station("Zone sign", (-2.2, 0.6, 38), (0.3, 1.2, 0.3), (0.05, 0.2, 0.17, 1), "Wall",
                "Capture zone: stand on the pad until it is yours", emission=(0.05, 0.3, 0.25, 1)),
        obj("Zone beacon", [{"type": "Light", "intensity": 2.5, "range": 6, "color": [0.3, 1, 0.85, 1]},
                            {"type": "ShrinkAndDim", "timeToDestroy": 3}],
            [part("Bulb", "Sphere", (0, 0, 0), 1, (0.3, 1, 0.85, 1), emission=(0.3, 1, 0.85, 1))],
            id="zoneBeacon", position=[0, 3.0, 38], scale=[0.35, 0.35, 0.35]),
        obj("Zone done", [{"type": "AudioSource", "clip": "sounds/zone_captured.ogg", "playOnAwake": False}],
            id="zoneDone", position=[0, 1.5, 38]),
    ]
    # Targets against the far wall.
    bay += [
        target("Target A", -2.8, 3), target("Target B", -1.0, 5),
        obj("Slider rail", [{"type": "CompassElement", "icon": "textures/compass/target.png"}], [
            obj("Sliding target", [{"type": "BoxCollider", "size": [0.6, 0.6, 0.12]},
                                   {"type": "CircularTargetEnemy", "_name": "Sliding target", "maxHealth": 30,
                                    "movementDirection": [1, 0, 0], "directionDuration": 2, "speed": 1,
                                    "timeToRevive": 4, "showUI": False, "dieSFX": "sounds/target_down.ogg"},
                                   {"type": "RangeSign", "text": "Sliding target: hides while down"}],
                [cube("Disc", (0, 0, 0), (0.6, 0.6, 0.06), (0.8, 0.45, 0.1, 1), emission=(0.5, 0.25, 0.05, 1))],
                tag="Enemy", layer="Enemy", position=[-1, 0, 0])],
            position=[2.3, 1.4, BAY_Z1 - 2.5]),
        cube("Rail", (2.3, 1.75, BAY_Z1 - 2.45), (2.8, 0.05, 0.05), DARK),
        ]
    for i, z in enumerate((29, 35, 42)):
        bay.append(lamp("Bay lamp %d" % (i + 1), (0, 3.2, z), (0.85, 0.85, 0.8), 3.0, 9))
    return obj("Loot bay", None, bay)


def loot_hud():
    """The compass strip at the top and the distance read-outs under the weapon panel."""
    def reading(name, y, target, label_):
        return obj(name, [rect((0, 1), size=(230, 22), pos=(0, y), pivot=(0, 1))], [
            obj("Name", [fill(), text(label_, 14, DIM, "MiddleLeft")]),
            obj("Value", [fill(), text("", 14, TEXT, "MiddleRight")], id=target)])

    return obj("Loot HUD", [canvas(3)], [
        obj("Compass", [rect((0.5, 1), size=(540, 30), pos=(0, -20)), {"type": "RawImage",
                        "texture": "textures/compass/strip.png", "color": [1, 1, 1, 0.85], "raycastTarget": False},
                        {"type": "Compass", "compass": {"ref": "compassStrip", "component": "RawImage"},
                         # The body keeps its rotation; its orientation turns with the view.
                         "player": {"path": "/PlayerRig/Player/Orientation"},
                         "compassText": {"ref": "heading", "component": "Text"},
                         "compassElementIcon": "CompassIcon"}], id="compassStrip"),
        obj("Needle", [rect((0.5, 1), size=(2, 34), pos=(0, -20)), image([1, 0.4, 0.3, 0.9], raycast=False)]),
        obj("Heading", [rect((0.5, 1), size=(80, 18), pos=(0, -45)), text("0", 13, ACCENT, "MiddleCenter")],
            id="heading"),
        obj("Distances", [rect((0, 1), size=(230, 70), pos=(30, -132), pivot=(0, 1))], [
            reading("Box", 0, "distBox", "Loot box"),
            reading("Zone", -22, "distZone", "Capture zone"),
            reading("Targets", -44, "distTargets", "Targets")]),
    ])


def with_loot_bay(scene):
    """Opens a door in the range's far wall onto the loot bay."""
    objs = scene["objects"]
    rng = next(o for o in objs if o.get("name") == "Range")
    kids = [c for c in rng["children"] if c.get("name") != "Back wall"]
    metal = (0.06, 0.06, 0.07, 1)
    left_w = DOOR_X0 + 4.5
    kids += [
        solid("Back wall", (-4.5 + left_w / 2, 1.75, BAY_Z0), (left_w, 3.6, 0.1), metal, layer="Metal"),
        solid("Back wall right", ((DOOR_X1 + 4.5) / 2, 1.75, BAY_Z0), (4.5 - DOOR_X1, 3.6, 0.1), metal, layer="Metal"),
        solid("Back wall lintel", ((DOOR_X0 + DOOR_X1) / 2, (DOOR_H + 3.6) / 2 - 0.05, BAY_Z0),
              (DOOR_X1 - DOOR_X0, 3.6 - DOOR_H + 0.1, 0.1), metal, layer="Metal"),
    ]
    rng["children"] = kids
    objs.append(loot_bay())
    objs.append(loot_hud())
    objs.append(obj("Loot managers", [{"type": "CoinManager", "useCoins": True},
                                      {"type": "ExperienceManager", "useExperience": True,
                                       "experienceRequirements": [100, 250, 450, 700, 1000]}]))
    # The distance read-outs stand on what they measure.
    bay = objs[-3]["children"]
    for name, target in (("Priced loot box", "distBox"), ("Capture zone", "distZone"), ("Bay far wall", "distTargets")):
        o = next(c for c in bay if c.get("name") == name)
        o.setdefault("components", []).append({"type": "CheckPoint", "measureType": "metres", "decimals": 1,
                                               "updatePeriod": 0.25, "text": {"ref": target, "component": "Text"}})
    return scene


# ---------------------------------------------------------------- the player's HUD

ICON_OF = {"Rifle": "rifle", "Shotgun": "shotgun", "Launcher": "launcher", "Knife": "knife", "Arc": "arc",
           "Marker": "marker", "Sidearm": "sidearm"}
# How far each shot pushes the crosshair open (x100 canvas pixels of gap).
KICK_OF = {"Rifle": 0.45, "Shotgun": 0.8, "Launcher": 0.7, "Knife": 0, "Arc": 0.3, "Marker": 0.35, "Sidearm": 0.4}


def weapon_icons():
    """Gives each range record its weapon-panel icon (drawn by tools/scenes/hud.py) and crosshair kick."""
    import json
    for name, icon in ICON_OF.items():
        path = os.path.join(WEAPONS, name + ".weapon.json")
        with open(path) as f:
            r = json.load(f)
        r["icon"] = "textures/hud/%s.png" % icon
        r["crosshairResize"] = KICK_OF[name]
        write(path, r)


def supply_locker():
    """A kit door near the start: look at it within reach and hold the interact input."""
    body = (0.7, 2.0, 0.8)
    door = obj("Door", [{"type": "BoxCollider", "size": [0.05, 1.9, 0.76]},
                        {"type": "DoorInteractable", "openInteractionText": "Hold to open the supply locker",
                         "closeInteractionText": "Hold to close the supply locker",
                         "lockedInteractionText": "The supply locker is locked", "doorPivot": {"ref": "lockerHinge"},
                         "openedDoorRotation": 100, "speed": 4, "openDoorSFX": "sounds/door_open.ogg",
                         "closeDoorSFX": "sounds/door_close.ogg", "lockedDoorSFX": "sounds/door_locked.ogg"}],
               [cube("Mesh", (0, 0, 0), (0.05, 1.9, 0.76), (0.2, 0.3, 0.28, 1)),
                cube("Handle", (0.04, 0, -0.3), (0.03, 0.2, 0.04), STEEL)],
               # Turned round, its right axis points into the room: a player facing the
               # locker swings the door out towards themselves.
               layer="Interactable", position=[0, 0, 0.38], rotation=[0, 180, 0])
    return obj("Supply locker", [{"type": "BoxCollider", "size": [body[0], body[1], body[2]],
                                  "center": [0.05, 0, 0]}], [
        cube("Back", (0.33, 0, 0), (0.04, body[1], body[2]), (0.12, 0.16, 0.15, 1)),
        cube("Top", (0.05, 0.98, 0), (0.6, 0.04, body[2]), (0.12, 0.16, 0.15, 1)),
        cube("Shelf", (0.05, 0.1, 0), (0.56, 0.03, 0.74), (0.2, 0.22, 0.2, 1)),
        cube("Glow", (0.05, 0.6, 0), (0.4, 0.02, 0.5), (0.1, 0.1, 0.1, 1), (0.2, 0.8, 0.6, 1)),
        obj("Hinge", None, [door], id="lockerHinge", position=[-0.36, 0, -0.38]),
    ], layer="Wall", position=[4.05, 1.0, 2.5])


def with_hud(scene):
    """The player's HUD (it comes with the player) takes the place of the range's crosshair
    dot and its stand-in prompt; the player's interaction manager gets the range's pick-up
    templates and timing; a kit door to use through the prompt."""
    for o in scene["objects"]:
        if o.get("name") == "Range UI":
            o["children"] = [c for c in o["children"] if c.get("name") != "Crosshair"]
        if o.get("name") == "Range":
            o["children"].append(supply_locker())
        if o.get("template") == "Player":
            o["set"].append({"path": "Player", "component": "InteractManager", "weaponGenericPickeable": "WeaponPickup",
                             "attachmentGenericPickeable": "AttachmentPickup", "detectInteractionDistance": 3,
                             "progressRequiredToInteract": 0.25})
    return scene


# ---------------------------------------------------------------- pick-ups, attachments, barrels, weapon motion
# The range's kit stations: the rifle's attachments (one of each kind), weapon, attachment
# and ammunition pick-ups on plinths, crates beside explosive barrels, and the motion chain
# the held weapon hangs from. Written after the weapons, whose files they extend.

ATC = os.path.join(WEAPONS, "attachments")
SIDEARM_TAKES = ("Suppressor", "RedDot", "Flashlight", "Laser")
KIT_ICON = "textures/kit/%s.png"
PLINTH = (0.16, 0.18, 0.19, 1)


def read(path):
    import json
    with open(path) as f:
        return json.load(f)


def kit_attachment(name, kind, icon, model):
    """An attachment identifier and its pick-up model; returns the identifier's path."""
    camel = "".join(w[0].upper() + w[1:] for w in name.split())
    tpl = "AttachmentModel" + camel
    write(os.path.join(TEMPLATES, tpl + ".json"), obj(tpl, None, model))
    path = "weapons/attachments/%s.attachment.json" % camel
    write(os.path.join(ROOT, path), {"attachmentName": name, "attachmentIcon": KIT_ICON % icon,
                                     "pickUpGraphics": tpl})
    return path


def kit_attachments():
    """The carbine's attachments: children of its model, hidden unless fitted."""
    os.makedirs(ATC, exist_ok=True)
    ids = {
        "supp": kit_attachment("Suppressor", "Barrel", "barrel", [cyl("Can", (0, 0, 0), (0.05, 0.12, 0.05), DARK)]),
        "iron": kit_attachment("Iron sight", "Scope", "scope", [cube("Post", (0, 0, 0), (0.03, 0.04, 0.09), DARK)]),
        "dot": kit_attachment("Red dot", "Scope", "scope", [
            cube("Housing", (0, 0, 0), (0.06, 0.06, 0.08), GUNMETAL),
            cube("Dot", (0, 0.01, 0.041), (0.012, 0.012, 0.004), DARK, (3, 0.3, 0.2, 1))]),
        "long": kit_attachment("Long scope", "Scope", "scope", [
            cyl("Tube", (0, 0, 0), (0.05, 0.15, 0.05), DARK), cyl("Lens", (0, 0, 0.15), (0.06, 0.01, 0.06), STEEL,
                                                                 emission=(0.1, 0.3, 0.5, 1))]),
        "stock": kit_attachment("Standard stock", "Stock", "stock", [cube("Stock", (0, 0, 0), (0.05, 0.09, 0.16), GRIP)]),
        "heavy": kit_attachment("Heavy stock", "Stock", "stock", [cube("Stock", (0, 0, 0), (0.07, 0.12, 0.22), DARK)]),
        "vgrip": kit_attachment("Vertical grip", "Grip", "grip", [cube("Grip", (0, 0, 0), (0.035, 0.11, 0.04), GRIP)]),
        "mag": kit_attachment("Standard magazine", "Magazine", "magazine", [
            cube("Mag", (0, 0, 0), (0.04, 0.12, 0.06), DARK)]),
        "drum": kit_attachment("Drum magazine", "Magazine", "magazine", [
            cyl("Drum", (0, 0, 0), (0.13, 0.05, 0.13), DARK, rotation=(0, 0, 90))]),
        "torch": kit_attachment("Flashlight", "Flashlight", "flashlight", [
            cube("Body", (0, 0, 0), (0.04, 0.04, 0.11), GUNMETAL),
            cube("Lens", (0, 0, 0.056), (0.035, 0.035, 0.004), STEEL, (2, 1.9, 1.5, 1))]),
        "laser": kit_attachment("Laser", "Laser", "laser", [
            cube("Body", (0, 0, 0), (0.03, 0.03, 0.07), DARK),
            cube("Eye", (0, 0, 0.036), (0.012, 0.012, 0.004), DARK, (3, 0.2, 0.1, 1))]),
    }

    def part_of(kind, id_, key, name, pos, model, active, **fields):
        comp = {"type": kind, "attachmentIdentifier": ids[key]}
        comp.update(fields)
        return obj(name, [comp], model, id=id_, active=active, position=list(pos))

    t = read(os.path.join(TEMPLATES, "WeaponRifle.json"))
    model = t["children"][0]
    # The carbine's own sight, stock and magazine become its default attachments.
    kept = {"Sight": "Scope", "Stock": "Stock", "Magazine": "Magazine"}
    parts = []
    for c in model["children"]:
        if c["name"] in kept:
            p = dict(c)
            p.pop("components")
            p["position"] = [0, 0, 0]
            p.pop("rotation", None)
            p.pop("scale", None)
            c = obj(c["name"], None, [p], position=c["position"], rotation=c.get("rotation", [0, 0, 0]))
            c["id"] = {"Sight": "iron", "Stock": "stock", "Magazine": "mag"}[c["name"]]
            key = c["id"]
            c["components"] = [{"type": kept[c["name"]], "attachmentIdentifier": ids[key]}]
            if kept[c["name"]] == "Scope":
                c["components"][0]["aimingPosition"] = [-0.2, 0.13, -0.05]
        parts.append(c)
    light = obj("Beam light", [{"type": "Light", "lightType": "Spot", "intensity": 5, "range": 22, "spotAngle": 42,
                                "color": [1, 0.95, 0.85]}], id="torchLight", active=False, position=[0, 0, 0.06])
    beam = obj("Beam", [{"type": "LineRenderer", "width": 0.004, "color": [1, 0.15, 0.1, 0.9], "additive": True},
                        {"type": "LaserBeam", "range": 40, "hitLayer": -16485}], position=[0, 0, 0.04])
    parts += [
        part_of("Barrel", "supp", "supp", "Suppressor", (0, 0.015, 0.49), [cyl("Can", (0, 0, 0), (0.04, 0.07, 0.04), DARK)],
                False, damageIncrease=-0.1, cameraShakeMultiplier=-0.3, supressedFireSFX="sounds/weapon_rifle_suppressed.ogg"),
        part_of("Scope", "dot", "dot", "Red dot", (0, 0.065, 0.03), [
            cube("Housing", (0, 0, 0), (0.035, 0.035, 0.05), GUNMETAL),
            cube("Dot", (0, 0.005, 0.026), (0.008, 0.008, 0.003), DARK, (3, 0.3, 0.2, 1))], False,
                aimingPosition=[-0.2, 0.115, -0.03], aimingFOV=42, aimSpeedIncrease=0.1),
        part_of("Scope", "long", "long", "Long scope", (0, 0.075, 0.02), [
            cyl("Tube", (0, 0, 0), (0.032, 0.09, 0.032), DARK),
            cyl("Lens", (0, 0, 0.09), (0.04, 0.006, 0.04), STEEL, emission=(0.1, 0.3, 0.5, 1))], False,
                aimingPosition=[-0.2, 0.105, -0.12], aimingFOV=22, aimSpeedIncrease=-0.25),
        part_of("Stock", "heavy", "heavy", "Heavy stock", (0, -0.02, -0.22), [
            cube("Stock", (0, 0, 0), (0.06, 0.11, 0.2), DARK)], False, cameraShakeMultiplier=-0.4,
                aimSpeedIncrease=-0.15, weightAdded=0.1),
        part_of("Grip", "vgrip", "vgrip", "Vertical grip", (0, -0.075, 0.17), [
            cube("Grip", (0, 0, 0), (0.03, 0.09, 0.035), GRIP)], False, aimSpeedIncrease=0.2, cameraShakeMultiplier=-0.2),
        part_of("Magazine", "drum", "drum", "Drum magazine", (0, -0.1, 0.08), [
            cyl("Drum", (0, 0, 0), (0.11, 0.04, 0.11), DARK, rotation=(0, 0, 90))], False, magazineCapacityAdded=20,
                reloadSpeedIncrease=0.35),
        obj("Flashlight", [{"type": "Flashlight", "attachmentIdentifier": ids["torch"], "lightSource": {"ref": "torchLight",
                            "component": "Light"}, "turnOnSFX": "sounds/flashlight_click.ogg",
                            "turnOffSFX": "sounds/flashlight_click.ogg"}],
            [cube("Body", (0, 0, 0), (0.03, 0.03, 0.08), GUNMETAL),
             cube("Lens", (0, 0, 0.041), (0.026, 0.026, 0.003), STEEL, (2, 1.9, 1.5, 1)), light],
            id="torch", active=False, position=[0.045, 0.0, 0.24]),
        obj("Laser", [{"type": "Laser", "attachmentIdentifier": ids["laser"]}],
            [cube("Body", (0, 0, 0), (0.022, 0.022, 0.06), DARK), beam], id="laser", active=False,
            position=[-0.042, -0.005, 0.24]),
    ]
    model["children"] = parts

    def r(id_, kind):
        return {"ref": id_, "component": kind}

    wid = t["components"][0]
    wid["defaultAttachments"] = {"defaultScope": r("iron", "Scope"), "defaultStock": r("stock", "Stock"),
                                 "defaultMagazine": r("mag", "Magazine")}
    wid.update({"scope": r("iron", "Scope"), "stock": r("stock", "Stock"), "magazine": r("mag", "Magazine")})
    wid["compatibleAttachments"] = {
        "barrels": [r("supp", "Barrel")], "scopes": [r("iron", "Scope"), r("dot", "Scope"), r("long", "Scope")],
        "stocks": [r("stock", "Stock"), r("heavy", "Stock")], "grips": [r("vgrip", "Grip")],
        "magazines": [r("mag", "Magazine"), r("drum", "Magazine")], "flashlights": [r("torch", "Flashlight")],
        "lasers": [r("laser", "Laser")]}
    write(os.path.join(TEMPLATES, "WeaponRifle.json"), t)
    return ids


def kit_sidearm_attachments(ids):
    """The sidearm takes the pistol-sized kinds: a suppressor, a red dot, a flashlight and a
    laser; the same pick-ups fit it and the carbine. Its own sight stays; nothing is fitted
    at first."""
    t = read(os.path.join(TEMPLATES, "WeaponSidearm.json"))
    model = t["children"][0]
    light = obj("Beam light", [{"type": "Light", "lightType": "Spot", "intensity": 4, "range": 16, "spotAngle": 46,
                                "color": [1, 0.95, 0.85]}], id="sTorchLight", active=False, position=[0, 0, 0.035])
    beam = obj("Beam", [{"type": "LineRenderer", "width": 0.004, "color": [1, 0.15, 0.1, 0.9], "additive": True},
                        {"type": "LaserBeam", "range": 40, "hitLayer": -16485}], position=[0, 0, 0.03])
    model["children"] += [
        obj("Suppressor", [{"type": "Barrel", "attachmentIdentifier": ids["supp"], "damageIncrease": -0.1,
                            "cameraShakeMultiplier": -0.3, "supressedFireSFX": "sounds/weapon_rifle_suppressed.ogg"}],
            [cyl("Can", (0, 0, 0), (0.032, 0.05, 0.032), DARK)], id="sSupp", active=False, position=[0, 0.012, 0.175]),
        obj("Red dot", [{"type": "Scope", "attachmentIdentifier": ids["dot"], "aimingPosition": [-0.17, 0.1, 0],
                         "aimingFOV": 45, "aimSpeedIncrease": 0.1}],
            [cube("Housing", (0, 0, 0), (0.03, 0.028, 0.04), GUNMETAL),
             cube("Dot", (0, 0.004, 0.021), (0.007, 0.007, 0.003), DARK, (3, 0.3, 0.2, 1))],
            id="sDot", active=False, position=[0, 0.05, -0.02]),
        obj("Flashlight", [{"type": "Flashlight", "attachmentIdentifier": ids["torch"],
                            "lightSource": {"ref": "sTorchLight", "component": "Light"},
                            "turnOnSFX": "sounds/flashlight_click.ogg", "turnOffSFX": "sounds/flashlight_click.ogg"}],
            [cube("Body", (0, 0, 0), (0.026, 0.026, 0.06), GUNMETAL),
             cube("Lens", (0, 0, 0.031), (0.022, 0.022, 0.003), STEEL, (2, 1.9, 1.5, 1)), light],
            id="sTorch", active=False, position=[0, -0.028, 0.09]),
        obj("Laser", [{"type": "Laser", "attachmentIdentifier": ids["laser"]}],
            [cube("Body", (0, 0, 0), (0.018, 0.018, 0.05), DARK), beam], id="sLaser", active=False,
            position=[0.028, 0.0, 0.07]),
    ]

    def r(id_, kind):
        return {"ref": id_, "component": kind}
    t["components"][0]["compatibleAttachments"] = {
        "barrels": [r("sSupp", "Barrel")], "scopes": [r("sDot", "Scope")], "flashlights": [r("sTorch", "Flashlight")],
        "lasers": [r("sLaser", "Laser")]}
    write(os.path.join(TEMPLATES, "WeaponSidearm.json"), t)


def kit_pickup_models():
    """What each weapon looks like lying on a plinth: its in-hand model, without the hand."""
    for name in ORDER + ["Sidearm"]:
        t = read(os.path.join(TEMPLATES, "Weapon%s.json" % name))
        model = t["children"][0]
        keep = [c for c in model["children"] if c.get("components") and
                any(k.get("type") == "MeshRenderer" for k in c["components"])]
        write(os.path.join(TEMPLATES, "PickupModel%s.json" % name), obj("PickupModel" + name, None, keep,
                                                                         rotation=[0, 90, 0], scale=1.4))
        rec = read(os.path.join(WEAPONS, name + ".weapon.json"))
        rec["pickUpGraphics"] = "PickupModel" + name
        rec["icon"] = KIT_ICON % ("sidearm" if name in ("Sidearm", "Marker") else "ammo")
        write(os.path.join(WEAPONS, name + ".weapon.json"), rec)


def kit_sidearm():
    """A pistol that is not carried from the start: the range's weapon pick-up."""
    in_hand("Sidearm", "Sidearm", [
        cube("Slide", (0, 0.012, 0.03), (0.035, 0.045, 0.19), GUNMETAL),
        cube("Grip", (0, -0.065, -0.04), (0.032, 0.1, 0.045), GRIP, rotation=(-14, 0, 0)),
        cube("Sight", (0, 0.04, 0.1), (0.01, 0.012, 0.01), DARK, (0.2, 0.9, 0.5, 1)),
    ], [("muzzle", (0, 0.012, 0.13))], (0.02, 0.03, 0.04))
    record("Sidearm", _name="Sidearm", shootStyle="Hitscan", shootMethod="Press", fireRate=0.18, reloadTime=1.1,
           magazineSize=12, limitedMagazines=True, totalMagazines=3, damagePerBullet=15, spreadAmount=0.004,
           aimingPosition=[-0.17, 0.12, 0], muzzleVFX="MuzzleFlash", bulletTrail="BulletTracer",
           audioSFX=sounds("weapon_rifle_fire"), camShakeAmount=0.1, bulletHoleImpact=HOLES)


def kit_kicks():
    """Shot kick patterns for the weapon motion, and the records that play them."""
    def kick(name, speed, back, lift, roll):
        write(os.path.join(WEAPONS, name + ".kick.json"), {
            "playSpeed": speed,
            "translation": {"zTranslation": {"keys": [[0, 0], [0.15, -1], [1, 0]]},
                            "yTranslation": {"keys": [[0, 0], [0.2, 0.4], [1, 0]]}},
            "translationDistance": [0, 0.01, back], "aimingTranslationMultiplier": 0.5,
            "rotation": {"xRotation": {"keys": [[0, 0], [0.15, -1], [1, 0]]},
                         "zRotation": {"keys": [[0, 0], [0.25, 1], [0.6, -0.5], [1, 0]]}},
            "rotationDistance": [lift, 0, roll], "aimingRotationMultiplier": 0.4})
    kick("RifleKick", 7, 0.035, 3, 1.5)
    kick("HeavyKick", 3.5, 0.09, 9, 3)
    kick("PistolKick", 6, 0.03, 6, 1)
    for name, pattern in (("Rifle", "RifleKick"), ("Shotgun", "HeavyKick"), ("Launcher", "HeavyKick"),
                          ("Sidearm", "PistolKick"), ("Marker", "PistolKick"), ("Arc", "RifleKick")):
        rec = read(os.path.join(WEAPONS, name + ".weapon.json"))
        rec["useProceduralShot"] = True
        rec["proceduralShotPattern"] = "weapons/%s.kick.json" % pattern
        write(os.path.join(WEAPONS, name + ".weapon.json"), rec)


def kit_walk_motion():
    """The in-hand weapons' walk and run swings: two bool parameters and their states."""
    def clip(name, length, curves):
        write(os.path.join(ANIMS, name + ".clip.json"), {"length": length, "curves": [
            {"path": "Model", "property": p, "interpolation": "smooth", "keys": k} for p, k in curves]})
    clip("Walk", 0.9, [("position.x", [[0, 0], [0.225, 0.012], [0.45, 0], [0.675, -0.012], [0.9, 0]]),
                       ("position.y", [[0, 0], [0.225, -0.01], [0.45, 0], [0.675, -0.01], [0.9, 0]])])
    clip("Run", 0.55, [("position.x", [[0, 0.02], [0.275, -0.03], [0.55, 0.02]]),
                       ("position.y", [[0, -0.04], [0.14, -0.06], [0.275, -0.04], [0.41, -0.06], [0.55, -0.04]]),
                       ("rotation.y", [[0, 25], [0.275, 32], [0.55, 25]]),
                       ("rotation.x", [[0, 12], [0.55, 12]])])
    path = os.path.join(ANIMS, "WeaponInHand.controller.json")
    c = read(path)
    c["parameters"] += [{"name": "walking", "type": "Bool"}, {"name": "running", "type": "Bool"}]
    a = "animations/weapons/"
    layer = c["layers"][0]
    layer["states"] += [{"name": "Walk", "clip": a + "Walk.clip.json", "loop": True},
                        {"name": "Run", "clip": a + "Run.clip.json", "loop": True}]
    layer["transitions"] += [
        {"from": "Idle", "to": "Run", "conditions": [{"param": "running", "mode": "If"}]},
        {"from": "Walk", "to": "Run", "conditions": [{"param": "running", "mode": "If"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"param": "walking", "mode": "If"}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"param": "walking", "mode": "IfNot"}]},
        {"from": "Run", "to": "Idle", "conditions": [{"param": "running", "mode": "IfNot"}]}]
    write(path, c)


def pickup_icon(id_):
    """The pick-up's icon (its `image`): a small picture kept over it on the screen, seen
    from a few steps away and never through a wall."""
    return obj("Icon", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                         "sortingOrder": 2},
                        {"type": "WorldPin", "offset": [0, 0.42, 0], "maxDistance": 4.5, "hideBehindWalls": True}], [
        obj("Picture", [rect((0, 0), size=(44, 26), pivot=(0.5, 0)),
                        image([0.75, 0.95, 0.88, 0.85], raycast=False, preserveAspect=True)], id=id_)])


def kit_templates():
    """Pick-up, crate and barrel templates."""
    def pickup(name, kind, fields, size=(0.5, 0.35, 0.5), dynamic=True, scale=1):
        comp = {"type": kind, "rotates": True, "translates": True, "rotationSpeed": 40, "translationSpeed": 2,
                "graphics": {"ref": "gfx"}, "image": {"ref": "icon", "component": "Image"}}
        comp.update(fields)
        comps = [{"type": "BoxCollider", "size": list(size)},
                 {"type": "Rigidbody", "mass": 2, "isKinematic": not dynamic}, comp]
        write(os.path.join(TEMPLATES, name + ".json"),
              obj(name, comps, [obj("Graphics", None, None, id="gfx", scale=scale), pickup_icon("icon")],
                  layer="Interactable"))
    # Thrown out of the hand: a body that falls and rolls. Placed on plinths: held still.
    pickup("WeaponPickup", "WeaponPickeable", {"rotates": False, "translates": False}, (0.7, 0.25, 0.35))
    # Attachments are a few centimetres long: shown three times their size, as on a shelf.
    pickup("AttachmentPickup", "AttachmentPickeable", {"rotates": False, "translates": False}, (0.3, 0.2, 0.3),
           scale=3)
    pickup("WeaponPlinthPickup", "WeaponPickeable", {}, (0.7, 0.35, 0.5), dynamic=False)
    pickup("AttachmentPlinthPickup", "AttachmentPickeable", {}, (0.4, 0.35, 0.4), dynamic=False, scale=3)
    write(os.path.join(TEMPLATES, "AmmoBox.json"), obj("AmmoBox", None, [
        cube("Box", (0, 0, 0), (0.22, 0.12, 0.14), (0.22, 0.26, 0.16, 1)),
        cube("Lid", (0, 0.065, 0), (0.23, 0.015, 0.15), (0.5, 0.42, 0.18, 1))]))
    write(os.path.join(TEMPLATES, "ShellBox.json"), obj("ShellBox", None, [
        cube("Box", (0, 0, 0), (0.2, 0.1, 0.12), (0.45, 0.1, 0.08, 1)),
        cube("Band", (0, 0, 0.061), (0.2, 0.03, 0.004), (0.8, 0.7, 0.4, 1))]))
    # A crate breaks into planks that tumble and are cleared after a while.
    planks = []
    for i, (p, r) in enumerate([((-0.2, 0, 0), (0, 0, 10)), ((0.2, 0.05, 0), (0, 0, -20)), ((0, 0.2, 0.1), (30, 0, 0)),
                                ((0, -0.15, -0.1), (0, 40, 0)), ((0.1, 0.1, -0.2), (10, 10, 60))]):
        planks.append(obj("Plank%d" % (i + 1), [
            {"type": "MeshRenderer", "primitive": "Cube", "colors": [{"name": "_Color", "value": [0.42, 0.3, 0.16, 1]}]},
            {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0.8}], position=list(p), rotation=list(r),
            scale=[0.5, 0.05, 0.14]))
    write(os.path.join(TEMPLATES, "CratePieces.json"), obj("CratePieces", [
        {"type": "KillTime", "KillDelayTime": 12},
        {"type": "AudioSource", "clip": "sounds/crate_break.ogg", "playOnAwake": True, "spatialBlend": 1,
         "outputAudioMixerGroup": "SFX"}], planks))
    write(os.path.join(TEMPLATES, "BrokenBarrel.json"), obj("BrokenBarrel", [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 0.6}, {"type": "Rigidbody", "mass": 4},
        {"type": "KillTime", "KillDelayTime": 15}], [
        cyl("Shell", (0, 0, 0), (0.6, 0.3, 0.6), (0.12, 0.1, 0.08, 1), rotation=(0, 0, 0)),
        cyl("Ember", (0, 0.3, 0), (0.5, 0.02, 0.5), (0.1, 0.05, 0.02, 1), rotation=(0, 0, 0), emission=(1.5, 0.5, 0.1, 1))]))


def kit_range_objects():
    """The stations in the Training scene: plinths, barrels and crates, the motion chain."""
    out = []
    # Pick-ups on plinths along the right wall, nearest first.
    row = [("Sidearm", "WeaponPlinthPickup", {"component": "WeaponPickeable", "weapon": "weapons/Sidearm.weapon.json"},
            "Weapon: a sidearm (swaps with the weapon in hand)"),
           ("Ammunition", None, None, "Ammunition: 60 rounds for the weapon in hand"),
           ("Shells", None, None, "Shells: 16 for the weapon in hand")]
    for name in ("Suppressor", "RedDot", "LongScope", "HeavyStock", "VerticalGrip", "DrumMagazine", "Flashlight",
                 "Laser"):
        row.append((name, "AttachmentPlinthPickup",
                    {"component": "AttachmentPickeable",
                     "attachmentIdentifier": "weapons/attachments/%s.attachment.json" % name},
                    "Attachment: " + {"RedDot": "red dot", "LongScope": "long scope",
                                      "HeavyStock": "heavy stock", "VerticalGrip": "vertical grip",
                                      "DrumMagazine": "drum magazine"}.get(name, name.lower()) +
                    (" (carbine and sidearm)" if name in SIDEARM_TAKES else " (carbine)")))
    for i, (name, tpl, fields, sign) in enumerate(row):
        z = 1.2 + 0.85 * i
        out.append(obj("Plinth " + name, [{"type": "BoxCollider", "size": [0.45, 0.9, 0.45]},
                                           {"type": "RangeSign", "text": sign}],
                       [cube("Mesh", (0, 0, 0), (0.45, 0.9, 0.45), PLINTH),
                        cube("Rim", (0, 0.455, 0), (0.47, 0.01, 0.47), (0.05, 0.05, 0.05, 1), (0.3, 0.9, 0.75, 1))],
                       layer="Wall", position=[3.75, 0.45, z]))
        at = [3.75, 1.12, z]
        if tpl:
            f = dict(fields)
            out.append({"template": tpl, "name": "Pickup " + name, "position": at, "set": [f]})
        else:
            shot = name == "Shells"
            out.append(obj("Pickup " + name, [
                {"type": "BoxCollider", "size": [0.35, 0.3, 0.3]}, {"type": "Rigidbody", "isKinematic": True},
                {"type": "ShotgunBulletsPickeable" if shot else "BulletsPickeable", "amountOfBullets": 16 if shot else 60,
                 "bulletsIcon": KIT_ICON % ("shells" if shot else "ammo"),
                 "bulletsGraphics": "ShellBox" if shot else "AmmoBox", "interactText": "Shells" if shot else "Ammunition",
                 "rotates": True, "translates": True, "rotationSpeed": 40, "translationSpeed": 2,
                 "graphics": {"ref": "gfx" + name}, "image": {"ref": "icon" + name, "component": "Image"}}],
                [obj("Graphics", None, [obj("Placeholder")], id="gfx" + name), pickup_icon("icon" + name)],
                layer="Interactable", position=at))
    out.append(sign_plate("Pick-up sign", (4.44, 2.3, 5.5), (0.3, 0.9, 0.75, 1), (0.03, 0.16, 8)))

    # Explosive barrels in a row with crates beside them and loose boxes around, off the
    # lane's line of fire on the left.
    def barrel(n, x, z):
        return obj("Barrel %d" % n, [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 0.9},
            {"type": "ExplosiveBarrel", "maxHealth": 20, "explosionRadius": 2.6, "explosionForce": 60, "damage": 45,
             "destroyedObject": "BrokenBarrel", "explosionVFX": "FxExplosion", "destroyedSFX": "sounds/barrel_explode.ogg"},
            {"type": "RangeSign", "text": "Explosive barrel: one sets off the next"}],
            [cyl("Drum", (0, 0, 0), (0.6, 0.45, 0.6), (0.55, 0.12, 0.06, 1), rotation=(0, 0, 0)),
             cyl("Band", (0, 0.2, 0), (0.62, 0.03, 0.62), (0.8, 0.7, 0.1, 1), rotation=(0, 0, 0))],
            layer="Default", position=[x, 0.45, z])

    def crate(n, x, z, size=0.7):
        return obj("Crate %d" % n, [
            {"type": "BoxCollider", "size": [size, size, size]},
            {"type": "Destructible", "maxHealth": 25, "lootInside": "CratePieces"},
            {"type": "RangeSign", "text": "Crate: breaks"}],
            [cube("Mesh", (0, 0, 0), (size, size, size), (0.42, 0.3, 0.16, 1)),
             cube("Slat", (0, 0, size / 2 + 0.005), (size * 0.9, 0.08, 0.01), (0.3, 0.2, 0.1, 1))],
            layer="Wood", position=[x, size / 2, z])

    barrels_at = [(-2.1, 17.2), (-3.0, 18.0), (-2.3, 19.1), (-3.2, 20.1), (-2.4, 21.1)]
    for i, (x, z) in enumerate(barrels_at):
        out.append(barrel(i + 1, x, z))
    for i, (x, z) in enumerate([(-1.2, 17.4), (-3.9, 17.3), (-1.4, 19.3), (-3.9, 21.2)]):
        out.append(crate(i + 1, x, z))
    for i, (x, z) in enumerate([(-1.5, 18.3), (-2.0, 20.3), (-3.7, 19.2), (-1.3, 21.4)]):
        out.append(obj("Loose box %d" % (i + 1), [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
                                                   {"type": "Rigidbody", "mass": 1.5},
                                                   {"type": "RangeSign", "text": "Loose box: pushed by the blast"}],
                       [cube("Mesh", (0, 0, 0), (0.3, 0.3, 0.3), (0.3, 0.33, 0.36, 1))], position=[x, 0.15, z]))
    out.append(sign_plate("Barrel sign", (-4.38, 2.4, 19), (1.4, 0.4, 0.2, 1), (0.03, 0.16, 4)))

    # What the stations are for; the HUD shows the prompt and the attachment menu.
    out.append(obj("Guide", [canvas(11)], [
        label("Kit guide", "Plinths on the right: hold {key:GameControls/Interacting|E} to take.  {key:GameControls/Drop|G}: drop the weapon.  "
              "{key:GameControls/Inspect|I}: fit attachments."
              "  Barrels on the left: a grenade sets them off.", (0, 1), (840, 24), (450, -118), 14, DIM,
              "UpperLeft")]))

    # The held weapon hangs from sway > bob > kick under the weapon holder.
    out.append(obj("Weapon motion", [{"type": "WeaponMotionMount", "holder": {"path": CAMERA + "/WeaponHolder"},
                                      "chain": {"ref": "swayLink"}, "player": {"path": "/PlayerRig/Player"}}], [
        obj("Sway", [{"type": "WeaponSway", "swayMethod": "Simple"}], [
            obj("Bob", [{"type": "WeaponBob", "bobMethod": "Original", "distance": 1.2,
                         "PlayerMovement": {"path": "/PlayerRig/Player", "component": "PlayerMovement"}}], [
                obj("Kick", [{"type": "ProceduralShot",
                              "weapon": {"path": "/PlayerRig/Player", "component": "WeaponController"}}])])],
            id="swayLink")]))
    return out


def kit_assets():
    kit_sidearm()
    kit_sidearm_attachments(kit_attachments())
    kit_pickup_models()
    kit_kicks()
    kit_walk_motion()
    kit_templates()


if __name__ == "__main__":
    for d in (ANIMS, WEAPONS):
        os.makedirs(d, exist_ok=True)
    clips()
    effects()
    weapons()
    touch_ui()
    kit_assets()
    weapon_icons()
    loot_templates()
    loot_clips()
    write(os.path.join(SCENES, "Training.scene.json"), with_hud(with_loot_bay(training())))
    print("wrote Training and the range's weapons")
