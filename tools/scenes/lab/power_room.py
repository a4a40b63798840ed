# Level0's power room, built around an origin the level chooses: local x -4..4, z 0..8,
# entered through a 2 m gap in its south wall at local (0, 0, 0), left through a door
# in its north wall at local (0, 0, 8). make_lab_scenes.py joins what this returns.


def power_room(origin):
    return []
