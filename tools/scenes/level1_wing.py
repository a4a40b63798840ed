# The west wing of the night level: the rooms off the main corridor's west doorway at
# z 31..33 (x <= -1.5, z 27..60). level1.py joins what this returns into the level.


def west_wing():
    return []
