# The west wing of the night level: the rooms off the main corridor's west doorway at
# z 31..33 (x <= -1.5, z 27..60). level1.py joins what this returns into the level.
#
#   hall      x -9..-1.5,   z 27..38   the knife in the locker; a worker wakes when it is taken
#   security  x -9..-2.4,   z 38..46   the pistol on the desk, the camera screens
#   spine     x -12..-9,    z 27..52   the wing's corridor; insects on its walls and ceiling
#   nursery   x -22..-12,   z 27..38   the doll spider
#   store     x -22..-12,   z 40..50   mannequins, woken by walking in
#   ward      x -22..-2.4,  z 52..60   the patrolling figure, the chasers, an armed worker
#
# Dark, lit by red emergency lamps; every room has its own floor, walls and solid ceiling.
# The creatures that chase at any range sleep until the player walks into their room.

PLAYER = {"path": "/PlayerRig/Player"}
CAMERA = {"path": "/PlayerRig/CameraHolder/CameraPitch/CameraEffects/Main Camera"}

WING_FLOOR = (0.1, 0.105, 0.1, 1)
NURSERY_FLOOR = (0.17, 0.12, 0.12, 1)
PAINT = (0.19, 0.2, 0.2, 1)
PINK = (0.3, 0.2, 0.21, 1)
LOCKER = (0.2, 0.24, 0.23, 1)
DESK = (0.18, 0.16, 0.13, 1)
SCREEN = (0.02, 0.05, 0.04, 1)
SCREEN_GLOW = (0.12, 0.55, 0.4, 1)
CRIB = (0.42, 0.38, 0.33, 1)
SHELF = (0.22, 0.2, 0.17, 1)
WALL_H = 3.2
CEIL_T = 0.3


def west_wing():
    import level1 as L  # the level's builders; imported here so either file may be run
    from ui import obj, call, canvas, fill, rect

    def slab(name, x0, x1, z0, z1, y, t, color, layer="Ground"):
        return L.solid(name, ((x0 + x1) / 2, y, (z0 + z1) / 2), (x1 - x0, t, z1 - z0), color, layer=layer)

    def room_floor(name, x0, x1, z0, z1, color=WING_FLOOR):
        # A solid ceiling too: nothing jumps out of the wing.
        return [slab(name + " floor", x0, x1, z0, z1, -0.25, 0.5, color),
                slab(name + " ceiling", x0, x1, z0, z1, WALL_H + CEIL_T / 2, CEIL_T, L.CEIL, layer="Wall")]

    def creature(template, name, pos, yaw=0, sets=None, id=None):
        o = {"template": template, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}
        if sets:
            o["set"] = sets
        if id:
            o["id"] = id
        return o

    def player_ref(cls):
        return {"component": cls, "player": PLAYER}

    def show(id, on=True):
        return {"target": {"ref": id}, "op": "SetActive", "arg": on}

    def wake(name, pos, size, group):
        return L.trigger(name, pos, size, [{"type": "ActivateOnTrigger", "objectToActivate": {"ref": group}}])

    # ------------------------------------------------------------ shell
    parts = []
    parts += room_floor("Hall", -9, -1.5, 27, 38)
    parts += room_floor("Security", -9, -2.4, 38, 46)
    parts += room_floor("Spine", -12, -9, 27, 52)
    parts += room_floor("Nursery", -22, -12, 27, 38, NURSERY_FLOOR)
    parts += room_floor("Store", -22, -12, 38, 52)
    parts += room_floor("Ward", -22, -2.4, 52, 60)
    parts += room_floor("Back rooms", -9, -2.4, 46, 52)
    # Outer walls.
    parts += L.wall_x("Wing south wall", 27, -22, -1.5, color=PAINT)
    parts += L.wall_x("Wing north wall", 60, -22, -2.4, color=PAINT)
    parts += L.wall_z("Wing west wall", -22, 27, 60, color=PAINT)
    parts += L.wall_z("Wing east wall", -2.4, 38, 60, color=PAINT)
    # Inner walls with their doorways (2 m wide).
    parts += L.wall_x("Hall north wall", 38, -9, -1.5, gaps=[(-6, -4)], color=PAINT)
    parts += L.wall_z("Hall west wall", -9, 27, 38, gaps=[(34, 36)], color=PAINT)
    parts += L.wall_z("Security west wall", -9, 38, 52, color=PAINT)
    parts += L.wall_x("Security north wall", 46, -9, -2.4, color=PAINT)
    parts += L.wall_x("Ward south wall", 52, -22, -2.4, gaps=[(-12, -9)], color=PAINT)
    parts += L.wall_z("Spine west wall", -12, 27, 52, gaps=[(32, 34), (44, 46)], color=PAINT)
    parts += L.wall_x("Nursery north wall", 38, -22, -12, color=PINK)
    parts += L.wall_x("Store south wall", 40, -22, -12, color=PAINT)
    # Between the nursery and the store: a closed plenum.
    parts.append(slab("Plenum", -22, -12, 38, 40, WALL_H / 2, WALL_H, PAINT, layer="Wall"))

    # ------------------------------------------------------------ light: red, sparse, enough to read
    parts += [
        L.emergency("Hall emergency", (-5, 2.9, 27.25), 2.2, 9),
        L.emergency("Hall emergency 2", (-8.8, 2.7, 36), 1.4, 6),
        L.emergency("Security emergency", (-5.5, 2.9, 45.8), 1.8, 8),
        L.emergency("Spine emergency 1", (-10.5, 2.9, 30), 1.6, 7),
        L.emergency("Spine emergency 2", (-10.5, 2.9, 41), 1.6, 7),
        L.emergency("Spine emergency 3", (-10.5, 2.9, 50), 1.6, 7),
        L.emergency("Nursery emergency", (-17, 2.9, 37.8), 1.6, 8),
        L.emergency("Store emergency", (-17, 2.9, 40.2), 1.8, 9),
        L.emergency("Ward emergency 1", (-18, 2.9, 59.8), 2.0, 9),
        L.emergency("Ward emergency 2", (-6, 2.9, 59.8), 2.0, 9),
        # A few dying ward lights, enough to read the shapes by.
        L.lamp("Ward lamp", (-12, 2.9, 56), L.COLD, 0.55, 8),
        L.lamp("Ward lamp 2", (-5, 2.9, 56), L.COLD, 0.35, 6),
        L.lamp("Store lamp", (-17, 2.9, 45), (0.9, 0.8, 0.6), 0.4, 7),
        L.sign("Sign west wing", (-1.62, 2.6, 32), L.RED_GLOW, (0.04, 0.22, 1.1), light=(0.7, 3)),
        L.sign("Sign security", (-5, 2.6, 37.88), L.AMBER_GLOW, (0.9, 0.2, 0.04)),
        L.sign("Sign nursery", (-11.88, 2.6, 33), (1.6, 0.6, 0.9, 1), (0.04, 0.2, 0.9)),
        L.sign("Sign store", (-11.88, 2.6, 45), L.AMBER_GLOW, (0.04, 0.2, 0.9)),
        L.sign("Sign ward", (-10.5, 2.6, 51.88), L.RED_GLOW, (0.9, 0.2, 0.04)),
    ]

    # ------------------------------------------------------------ the hall: the knife locker
    take_knife = [show("knifeSpot", False), call("wingStory", "WeaponHandler", "TriggerKnife"),
                  show("hallInfected"), show("weaponButtons")]

    def usable(text, calls):
        """What the interaction prompt offers while the player looks at it within reach."""
        return {"type": "holvane::Interactable", "interactText": text, "onInteract": calls}
    parts += [
        obj("Knife locker", None, [
            L.solid("Locker body", (0, 1.0, 0), (0.5, 2.0, 0.7), LOCKER),
            L.prop("Locker door (open)", (0.45, 1.0, 0.55), (0.04, 1.9, 0.6), LOCKER, rotation=(0, 60, 0)),
            L.prop("Shelf", (0.27, 1.15, 0), (0.06, 0.03, 0.6), L.STEEL),
            obj("Locker light", [{"type": "Light", "intensity": 0.9, "range": 2.5, "color": [1.0, 0.75, 0.5]}],
                position=[0.8, 1.8, 0]),
            # The open locker's front: a look and a held E (or a click) take the knife on its shelf.
            obj("Knife in the locker", [{"type": "BoxCollider", "size": [0.12, 0.5, 0.6]},
                                        {"type": "ClickAction", "raycastCamera": CAMERA, "onClick": take_knife},
                                        usable("Hold to take the knife from the locker", take_knife)], [
                {"template": "InventoryKnifePickup", "position": [0.02, 0, 0], "rotation": [0, 90, 0],
                 "set": [{"component": "ClickAction", "raycastCamera": CAMERA, "onClick": take_knife}]},
            ], id="knifeSpot", layer="Interactable", position=[0.3, 1.2, 0]),
        ], position=[-8.65, 0, 30]),
        L.solid("Bench", (-3.2, 0.25, 28), (2.0, 0.5, 0.5), L.STEEL, layer="Default"),
        L.prop("Overturned chair", (-6.2, 0.3, 34.5), (0.5, 0.5, 0.9), L.STEEL, rotation=(80, 20, 0)),
        L.prop("Blood smear", (-4.5, 0.01, 35.5), (1.6, 0.02, 0.7), (0.2, 0.01, 0.01, 1), (0.12, 0.0, 0.0, 1)),
    ]
    hall_infected = obj("Hall infected", None, [
        creature("InfectedWorker", "Infected worker", (-4.5, 0, 36.6), 200,
                 sets=[{"component": "Enemy", "maxHealth": 40}]),
    ], id="hallInfected", active=False)
    parts.append(hall_infected)

    # ------------------------------------------------------------ security: the pistol
    take_pistol = [show("pistolProp", False), call("wingStory", "WeaponHandler", "TriggerPistol")]
    take_signal = [show("signalProp", False),
                   {"target": {"ref": "storyWeapons"}, "component": "WeaponSwitcher", "op": "AddWeapon",
                    "arg": {"ref": "storySignal"}}]
    take_rifle = [show("rifleProp", False),
                  {"target": {"ref": "storyWeapons"}, "component": "WeaponSwitcher", "op": "AddWeapon",
                   "arg": {"ref": "storyMachineGun"}}]
    parts += [
        L.solid("Security desk", (-4, 0.42, 44.7), (3.0, 0.84, 0.9), DESK, layer="Default"),
        L.prop("Screen 1", (-5, 1.3, 45.15), (0.8, 0.5, 0.05), SCREEN, SCREEN_GLOW),
        L.prop("Screen 2", (-4, 1.3, 45.15), (0.8, 0.5, 0.05), SCREEN, SCREEN_GLOW),
        L.prop("Screen 3", (-3, 1.3, 45.15), (0.8, 0.5, 0.05), SCREEN, (0.45, 0.1, 0.08, 1)),
        obj("Screen glow", [{"type": "Light", "intensity": 0.9, "range": 4, "color": [0.4, 0.9, 0.7]}],
            position=[-4, 1.6, 44.2]),
        obj("Pistol on the desk", [{"type": "BoxCollider", "size": [0.5, 0.2, 0.4]},
                                    {"type": "ClickAction", "raycastCamera": CAMERA, "onClick": take_pistol},
                                    usable("Hold to take the pistol", take_pistol)], [
            L.mesh((0.05, 0.05, 0.24), (0.1, 0.1, 0.11, 1), pos=(0, 0.03, 0), name="Slide"),
            L.mesh((0.04, 0.12, 0.06), (0.1, 0.1, 0.11, 1), pos=(0, -0.03, -0.07), name="Grip"),
            L.mesh((0.1, 0.03, 0.05), (0.4, 0.35, 0.1, 1), (0.5, 0.4, 0.05, 1), (0.15, -0.02, 0.05), "Box of rounds"),
        ], id="pistolProp", layer="Interactable", position=[-4, 0.88, 44.5], rotation=[0, 20, 0]),
        L.solid("Gun cabinet", (-8.6, 1.0, 42), (0.6, 2.0, 1.6), L.STEEL),
        # The guards' rifle: a third weapon for the switcher (key 3).
        obj("Rifle in the cabinet", [{"type": "BoxCollider", "size": [0.12, 0.9, 0.2]},
                                      {"type": "ClickAction", "raycastCamera": CAMERA, "onClick": take_rifle},
                                      usable("Hold to take the guards' rifle", take_rifle)], [
            L.mesh((0.06, 0.9, 0.12), (0.14, 0.15, 0.13, 1), name="Rifle")],
            id="rifleProp", layer="Interactable", position=[-8.22, 1.3, 42]),
        L.solid("Signal locker", (-3, 0.6, 38.45), (1.0, 1.2, 0.5), (0.3, 0.12, 0.05, 1)),
        obj("Signal pistol on the locker", [{"type": "BoxCollider", "size": [0.3, 0.15, 0.3]},
                                             {"type": "ClickAction", "raycastCamera": CAMERA,
                                              "onClick": take_signal},
                                             usable("Hold to take the signal pistol", take_signal)], [
            L.mesh((0.05, 0.05, 0.2), (0.7, 0.3, 0.05, 1), (0.3, 0.1, 0.0, 1), name="Signal pistol")],
            id="signalProp", layer="Interactable", position=[-3, 1.25, 38.45]),
    ]

    # ------------------------------------------------------------ the nursery: the doll spider
    parts += [
        L.solid("Crib 1", (-20.5, 0.45, 29), (1.2, 0.9, 0.7), CRIB, layer="Default"),
        L.solid("Crib 2", (-20.5, 0.45, 31.5), (1.2, 0.9, 0.7), CRIB, layer="Default"),
        L.solid("Crib 3", (-20.5, 0.45, 36.5), (1.2, 0.9, 0.7), CRIB, layer="Default"),
        L.solid("Toy chest", (-14, 0.3, 28), (1.0, 0.6, 0.6), (0.35, 0.15, 0.15, 1), layer="Default"),
        L.prop("Mobile", (-17, 2.6, 32), (0.6, 0.05, 0.6), (0.5, 0.45, 0.4, 1), (0.15, 0.05, 0.08, 1)),
        L.prop("Doll 1", (-20.5, 1.0, 29), (0.12, 0.2, 0.1), (0.78, 0.74, 0.7, 1)),
        obj("Nursery night light", [{"type": "Light", "intensity": 0.7, "range": 4, "color": [0.9, 0.5, 0.7]}],
            position=[-20.8, 0.6, 33.5]),
        creature("DollSpider", "Doll spider", (-18, 0, 33), 90, sets=[player_ref("DollSpider")]),
    ]

    # ------------------------------------------------------------ the store room: mannequins
    mannequins = obj("Store mannequins", None, [
        creature("Mannequin", "Mannequin 1", (-16, 0, 45), 90, sets=[player_ref("Mannequin")]),
        creature("Mannequin", "Mannequin 2", (-19.5, 0, 42), 60, sets=[player_ref("Mannequin")]),
        creature("Mannequin", "Mannequin 3", (-19.5, 0, 49), 120, sets=[player_ref("Mannequin")]),
    ], id="storeMannequins", active=False)
    parts += [
        L.solid("Shelving 1", (-17, 1.0, 51.3), (6.0, 2.0, 0.6), SHELF, layer="Default"),
        L.solid("Shelving 2", (-21.5, 1.0, 45), (0.6, 2.0, 4.0), SHELF, layer="Default"),
        L.prop("Draped shapes", (-14, 0.7, 41), (1.6, 1.4, 0.8), (0.5, 0.48, 0.44, 1)),
        wake("Store doorway", (-13, 1, 45), (1.6, 2, 2), "storeMannequins"),
        mannequins,
    ]

    # ------------------------------------------------------------ the ward: patrol and chasers
    wp = [obj("Patrol point %d" % (i + 1), None, id="patrol%d" % i, position=list(p))
          for i, p in enumerate([(-20, 0, 57.5), (-4, 0, 57.5), (-4, 0, 54.5), (-20, 0, 54.5)])]
    ward = obj("Ward creatures", None, [
        creature("HoleFace", "Hole face", (-20, 0, 55), 90, sets=[player_ref("HoleFace")]),
        creature("ExplosiveEnemy", "Bloated worker", (-4, 0, 58.5), 270, sets=[player_ref("ExplosiveEnemy")]),
        creature("TurretEnemy", "Guard husk", (-16, 0, 58.5), 180, sets=[player_ref("TurretEnemy")]),
        creature("ArmedInfected", "Armed infected", (-7, 0, 55), 270),
        creature("InfectedWorker", "Ward infected", (-14, 0, 58.8), 180),
    ], id="wardCreatures", active=False)
    parts += wp + [
        creature("PatrolFigure", "Night watchman", (-20, 0, 57.5), 90, sets=[
            {"component": "EnemyFollow", "player": PLAYER, "Starting": {"ref": "patrol0"},
             "waypoints": [{"ref": "patrol%d" % i} for i in range(4)]}]),
        L.solid("Gurney", (-12, 0.45, 56), (2.0, 0.9, 0.8), L.STEEL, layer="Default"),
        wake("Ward doorway", (-10.5, 1, 51.3), (2.6, 2, 1.2), "wardCreatures"),
        ward,
    ]

    # ------------------------------------------------------------ insects over walls and ceilings
    def crawl_route(name, points):
        pts = [obj("%s %d" % (name, i + 1), None, id="%s%d" % (name.replace(" ", ""), i), position=list(p),
                   rotation=list(r)) for i, (p, r) in enumerate(points)]
        bug = {"template": "Insect", "name": name, "position": list(points[0][0]), "rotation": list(points[0][1]),
               "set": [{"component": "InsectCrawl",
                        "waypoints": [{"ref": "%s%d" % (name.replace(" ", ""), i)} for i in range(len(points))]}]}
        return pts + [bug]

    # On the spine's west wall (facing east: belly to the wall), then over the ceiling.
    parts += crawl_route("Spine insect", [((-11.88, 1.6, 29), (0, 0, -90)), ((-11.88, 2.4, 36), (-90, 0, -90)),
                                          ((-10.5, 3.18, 36), (0, 0, 180)), ((-10.5, 3.18, 30), (0, 180, 180))])
    parts += crawl_route("Hall insect", [((-6, 3.18, 29), (0, 0, 180)), ((-2.5, 3.18, 29), (0, 90, 180)),
                                         ((-2.5, 3.18, 34), (0, 0, 180))])
    parts += crawl_route("Nursery insect", [((-21.88, 1.2, 30), (0, 0, -90)), ((-21.88, 2.2, 35), (0, 0, -90)),
                                            ((-21.88, 0.8, 33), (0, 180, -90))])
    parts += crawl_route("Store insect", [((-14, 3.18, 48), (0, 0, 180)), ((-20, 3.18, 43), (0, 0, 180))])

    # ------------------------------------------------------------ the player's story weapons
    ammo_text = lambda name, id, pos, size: obj(name, [rect((0, 1), None, (140, size + 14), pos),
                                                       {"type": "Text", "text": " 06", "fontSize": size,
                                                        "color": [0.9, 0.85, 0.7, 1], "alignment": "MiddleRight"}],
                                                id=id)
    knife = obj("Knife", [{"type": "Animator", "controller": "animations/creatures/Knife.controller.json"},
                          {"type": "Melee", "range": 2.3, "ScreenShake": 0.15, "SuperScreenShake": 0.4,
                           "groundImpactParticles": "DustImpact", "BloodImpactParticles": "BloodImpact",
                           "SwordSoundPlayer": {"ref": "swingSound"}, "SwordSound": "sounds/knife_swing.ogg",
                           "EnemyHitSoundPlayer": {"ref": "stabSound"}, "EnemyHitSound": "sounds/knife_hit.ogg"}], [
        # "Model" turns about the eye (the clips swing it); the blade sits low and right.
        obj("Model", None, [obj("Blade", [{"type": "MeshRenderer", "mesh": "meshes/creatures/knife.obj",
                                           "colors": [{"name": "_Color", "value": [0.55, 0.57, 0.58, 1]}]}],
                                position=[0.22, -0.25, 0.52], rotation=[8, -12, 0], scale=0.8)]),
        obj("Swing sound", [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0,
                             "outputAudioMixerGroup": "SFX"}], id="swingSound"),
        obj("Stab sound", [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0,
                            "outputAudioMixerGroup": "SFX"}], id="stabSound"),
    ], id="storyKnife", active=False)
    pistol = obj("Pistol", [{"type": "Animator", "controller": "animations/creatures/Pistol.controller.json"},
                            # The reload clip plays it.
                            {"type": "AudioSource", "clip": "sounds/pistol_reload.ogg", "playOnAwake": False,
                             "spatialBlend": 0, "outputAudioMixerGroup": "SFX"},
                            {"type": "PistolWithBullets", "damage": 10, "fireRate": 4, "firePoint": {"ref": "muzzle"},
                             "ScreenShake": 0.2, "groundImpactParticles": "DustImpact",
                             "BloodImpactParticles": "BloodImpact", "muzzleFlashTemplate": "PistolMuzzleFlash",
                             "tracerTemplate": "PistolTracer", "decalTemplate": "PistolBulletHole",
                             "gunshotSoundPlayer": {"ref": "shotSound"}, "gunshotSound": "sounds/pistol_shot.ogg",
                             "currentBulletsText": {"ref": "ammoNow"}, "magazineBulletsText": {"ref": "ammoLeft"}}], [
        obj("Model", None, [obj("Gun", [{"type": "MeshRenderer", "mesh": "meshes/creatures/pistol.obj",
                                         "colors": [{"name": "_Color", "value": [0.12, 0.12, 0.13, 1]}]}], [
            obj("Muzzle", None, id="muzzle", position=[0, 0.035, 0.2])],
            position=[0.18, -0.2, 0.45], rotation=[0, -4, 0])]),
        obj("Shot sound", [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0,
                            "outputAudioMixerGroup": "SFX"}], id="shotSound"),
        obj("Ammo", [canvas(6)], [
            ammo_text("Magazine", "ammoNow", (110, -110), 40),
            ammo_text("Reserve", "ammoLeft", (110, -146), 24),
            obj("Ammo label", [rect((0, 1), None, (200, 24), (130, -80)),
                               {"type": "Text", "text": "PISTOL", "fontSize": 16, "color": [0.6, 0.55, 0.45, 1],
                                "alignment": "MiddleRight"}]),
        ]),
    ], id="storyPistol", active=False)
    machine_gun = obj("Machine gun", [
        {"type": "Animator", "controller": "animations/creatures/Pistol.controller.json"},
        {"type": "AudioSource", "clip": "sounds/pistol_reload.ogg", "playOnAwake": False, "spatialBlend": 0,
         "outputAudioMixerGroup": "SFX"},
        {"type": "MachineGun", "damage": 5, "fireRate": 8, "maxBullets": 30, "magazineBullets": 60,
         "firePoint": {"ref": "mgMuzzle"}, "ScreenShake": 0.12, "groundImpactParticles": "DustImpact",
         "BloodImpactParticles": "BloodImpact", "muzzleFlashTemplate": "PistolMuzzleFlash",
         "decalTemplate": "PistolBulletHole", "gunshotSoundPlayer": {"ref": "mgSound"},
         "gunshotSound": "sounds/pistol_shot.ogg", "currentBulletsText": {"ref": "mgNow"},
         "magazineBulletsText": {"ref": "mgLeft"}}], [
        obj("Model", None, [obj("Gun", [{"type": "MeshRenderer", "mesh": "meshes/creatures/pistol.obj",
                                         "colors": [{"name": "_Color", "value": [0.16, 0.17, 0.15, 1]}]}], [
            obj("Muzzle", None, id="mgMuzzle", position=[0, 0.035, 0.2])],
            position=[0.2, -0.22, 0.42], scale=[1.3, 1.3, 2.2])]),
        obj("Shot sound", [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0,
                            "outputAudioMixerGroup": "SFX"}], id="mgSound"),
        obj("Ammo", [canvas(6)], [
            ammo_text("Magazine", "mgNow", (110, -110), 40),
            ammo_text("Reserve", "mgLeft", (110, -146), 24),
            obj("Ammo label", [rect((0, 1), None, (200, 24), (130, -80)),
                               {"type": "Text", "text": "SERVICE RIFLE", "fontSize": 16,
                                "color": [0.6, 0.55, 0.45, 1], "alignment": "MiddleRight"}]),
        ]),
    ], id="storyMachineGun", active=False)
    # A signal pistol: one heavy shot every two seconds (the kit's plain gun and hand gun).
    signal = obj("Signal pistol", [
        {"type": "Animator", "controller": "animations/creatures/Pistol.controller.json"},
        {"type": "Gun", "damage": 25, "range": 40, "fireRate": 0.5, "groundImpactParticles": "DustImpact"},
        {"type": "HandGun", "fireRate": 0.5}], [
        obj("Model", None, [obj("Gun", [{"type": "MeshRenderer", "mesh": "meshes/creatures/pistol.obj",
                                         "colors": [{"name": "_Color", "value": [0.7, 0.3, 0.05, 1]}]}],
                                position=[0.18, -0.2, 0.45], scale=[1.2, 1.2, 1.0])]),
    ], id="storySignal", active=False)
    parts.append(obj("Story weapons", [
        {"type": "StoryWeaponMount"},
        {"type": "Animator", "controller": "animations/creatures/WeaponHold.controller.json"},
        {"type": "WeaponSwitcher", "Knife": {"ref": "storyKnife"}, "Pistol": {"ref": "storyPistol"},
         "Inventory": {"ref": "wingInventory", "path": "Items"}, "WeaponHoldAnimator": {"ref": "storyWeapons"}},
    ], [knife, pistol, machine_gun, signal], id="storyWeapons", tag="WeaponHolder"))
    parts.append(obj("Wing story", [{"type": "WeaponHandler"}], id="wingStory"))
    parts.append({"template": "Inventory", "name": "Wing inventory", "id": "wingInventory"})

    # ------------------------------------------------------------ the wing's interface
    parts.append(obj("Wing UI", [canvas(9)], [
        obj("Weapon buttons", [fill(), {"type": "CanvasGroup"}, {"type": "StoryWeaponButtons"}], [
            # Left of the movement buttons, clear of the item list above them.
            touch_button("Fire", "Fire1", "ATTACK", (-450, 265), 130),
            touch_button("Reload", "reload", "RELOAD", (-450, 400), 96, key="r"),
            touch_button("Switch", "SwitchWeapon", "SWITCH", (-450, 510), 96),
        ], id="weaponButtons", active=False),
    ]))
    return [obj("West wing", None, parts)]


def touch_button(name, button, label, pos, size, key=None):
    vb = {"component": "VirtualButton", "buttonName": button}
    if key:
        vb["key"] = key
    return {"template": "TouchButton", "name": name, "set": [
        {"component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": list(pos),
         "sizeDelta": [size, size]}, vb, {"path": "Label", "component": "Text", "text": label}]}
