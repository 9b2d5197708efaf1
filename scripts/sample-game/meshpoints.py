# The points of the set's meshes that the rules look for: a "Weapon-N" point
# facing every bank weapon N deals damage in (a point's forward row picks its
# bank), and the extractor point of the resource asteroids.
import re

BANKS = ['FRONT', 'BACK', 'LEFT', 'RIGHT']
# The orientation rows (cross, up, forward) of a point facing each bank:
# LEFT fires along minus the cross row of the ship, RIGHT along it.
BANK_ROWS = {'FRONT': ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
             'BACK': ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
             'LEFT': ((0, 0, 1), (0, 1, 0), (-1, 0, 0)),
             'RIGHT': ((0, 0, -1), (0, 1, 0), (1, 0, 0))}
# Where on the hull (in half-widths and lengths) a weapon point of each bank sits.
BANK_PLACE = {'FRONT': (0, 0.2, 1), 'BACK': (0, 0.2, -0.8), 'LEFT': (-1, 0.2, 0), 'RIGHT': (1, 0.2, 0)}

def banks_of(weapon_text):
    """The banks a weapon text deals damage in, in bank order (FRONT when none)."""
    found = [b for b, v in re.findall(r'DamagePerBank:(\w+) ([-0-9.]+)', weapon_text) if float(v) > 0.0]
    return [b for b in BANKS if b in found] or ['FRONT']

def weapon_point_banks(weapons):
    """weapons: a count of front-only weapons or the unit's weapon texts; one bank list per weapon."""
    if isinstance(weapons, int):
        return [['FRONT'] for _ in range(weapons)]
    return [banks_of(w) for w in weapons]

def weapon_points(banks, h, r):
    """(name, position, rows) of every weapon point: h the half width, r the radius."""
    out = []
    for i, weapon_banks in enumerate(banks):
        for bank in weapon_banks:
            x, y, z = BANK_PLACE[bank]
            # a second weapon's point a little behind the first's
            z = z - 0.4 * i if bank == 'FRONT' else z
            out.append(('Weapon-%d' % i, (x * h, y * h, z * r), BANK_ROWS[bank]))
    return out

def is_asteroid(mesh_name):
    return mesh_name.startswith('Asteroid_')
