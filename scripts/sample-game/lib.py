# Helpers of make.py: entity files are written from the hand-written files of
# every type's defaults (tests/Game/Entity/Types/Fixtures/*.defaults.entity),
# with the keys the set sets replaced; keys left out are filled in when the
# tool converts each file onto itself.
import os, re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
FIX = os.path.join(ROOT, 'tests/Game/Entity/Types/Fixtures')
OUT = os.path.join(ROOT, 'samples/Game')

def read_lines(path):
    t = open(path, 'rb').read().decode('utf-8-sig').replace('\r\n', '\n')
    return [l for l in t.split('\n') if l != '']

def blocks(lines):
    out = []
    for l in lines:
        if l.startswith('\t') and out:
            out[-1][1].append(l)
        else:
            out.append([l.split(' ')[0], [l]])
    return out

def ent(base, overrides):
    """base: fixture name (X.defaults.entity); overrides: list of (key, text)."""
    lines = read_lines(os.path.join(FIX, base))
    assert lines[0] == 'TXT'
    bl = blocks(lines[1:])
    keys = [b[0] for b in bl]
    for key, text in overrides:
        if key not in keys:
            raise KeyError(base + ': ' + key)
        i = keys.index(key)
        bl[i][1] = [l for l in dedent(text).split('\n') if l != '']
    return 'TXT\n' + '\n'.join(l for b in bl for l in b[1]) + '\n'

def dedent(text):
    ls = text.split('\n')
    while ls and ls[0].strip() == '':
        ls.pop(0)
    ind = None
    for l in ls:
        if l.strip():
            n = len(l) - len(l.lstrip(' '))
            ind = n if ind is None else min(ind, n)
    ind = ind or 0
    res = []
    for l in ls:
        l = l[ind:]
        # four spaces of indentation in the script stand for one tab
        m = re.match(r'^( +)', l)
        if m:
            l = '\t' * (len(m.group(1)) // 4) + l[len(m.group(1)):]
        res.append(l.rstrip())
    return '\n'.join(res)

def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = '\ufeff' + dedent(text).strip('\n').replace('\n', '\r\n') + '\r\n'
    open(path, 'wb').write(data.encode('utf-8'))

def f(x):
    return '%.6f' % x

def lv(key, a, b=None, c=None, ind=''):
    b = a if b is None else b
    c = b if c is None else c
    t = '\t' * (len(ind) // 4)
    return '%s%s\n%s\tLevel:0 %s\n%s\tLevel:1 %s\n%s\tLevel:2 %s' % (t, key, t, f(a), t, f(b), t, f(c))

def price(key, cr, me=0, cy=0, tabs=0):
    t = '\t' * tabs
    return '%s%s\n%s\tcredits %s\n%s\tmetal %s\n%s\tcrystal %s' % (t, key, t, f(cr), t, f(me), t, f(cy))

def prereq(key, subjects, tabs=0):
    t = '\t' * tabs
    s = '%s%s\n%s\tNumResearchPrerequisites %d' % (t, key, t, len(subjects))
    for name, level in subjects:
        s += '\n%s\tResearchPrerequisite\n%s\t\tSubject "%s"\n%s\t\tLevel %d' % (t, t, name, t, level)
    return s

def mesh_infos(name):
    return 'MeshNameInfoCount 1\nMeshNameInfo\n\tmeshName "%s"\n\tcriteriaType "None"' % name

def weapon(wtype, attack, cls, front, rng, cooldown, speed=0.0, side=0.0, fighter=False, dtype='PHYSICAL'):
    eff = '\t\tweaponType "%s"\n\t\tburstCount 1\n\t\tburstDelay 0.000000\n\t\tmuzzleEffectName ""\n\t\tmuzzleSoundMinRespawnTime 0.000000\n\t\tmuzzleSounds\n\t\t\tsoundCount 0\n\t\thitEffectName ""\n\t\thitHullEffectSounds\n\t\t\tsoundCount 0\n\t\thitShieldsEffectSounds\n\t\t\tsoundCount 0' % wtype
    return ('Weapon\n\tWeaponType "%s"\n\tdamageEnums\n\t\tAttackType "%s"\n\t\tDamageAffectType "AFFECTS_SHIELDS_AND_HULL"\n'
            '\t\tDamageApplyType "BACKLOADED"\n\t\tDamageType "%s"\n\t\tWeaponClassType "%s"\n'
            '\tDamagePerBank:FRONT %s\n\tDamagePerBank:BACK 0.000000\n\tDamagePerBank:LEFT %s\n\tDamagePerBank:RIGHT %s\n'
            '\tRange %s\n\tPreBuffCooldownTime %s\n\tCanFireAtFighter %s\n\tSynchronizedTargeting FALSE\n'
            '\tPointStaggerDelay 0.000000\n\tTravelSpeed %s\n\tDuration %s\n\tfireConstraintType "CanAlwaysFire"\n\tWeaponEffects\n%s'
            % (wtype, attack, dtype, cls, f(front), f(side), f(side), f(rng), f(cooldown), 'TRUE' if fighter else 'FALSE',
               f(speed), f(1.0 if wtype == 'Beam' else 0.0), eff))
