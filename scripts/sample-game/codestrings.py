# The English texts of the string IDs the game's code names, written from the
# IDs themselves: each upper-case run is split into the words the code's own
# CamelCase names use.
import re, os, glob, math, collections
SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src')
words = collections.Counter()
keys = set()
for path in glob.glob(SRC + '/**/*.*', recursive=True):
    t = open(path, encoding='utf-8', errors='ignore').read()
    for ident in re.findall(r'\b[A-Za-z][A-Za-z0-9]{2,}\b', t):
        for w in re.findall(r'[A-Z]?[a-z]+|[A-Z]+(?=[A-Z][a-z]|\b)', ident):
            if len(w) > 1 or w in ('a',):
                words[w.lower()] += 1
    for k in re.findall(r'u"(IDS_[A-Z0-9_]+)"', t):
        if not k.endswith('_'):
            keys.add(k)
# the weapon class and input mapping names come from enum lists
wct = open(SRC + '/Game/Entity/Support/WeaponClassType.h').read()
for n in re.findall(r'^\s+X\(([A-Z]+)\)', wct, re.M):
    keys.add('IDS_WEAPONCLASSTYPE_' + n)
for n in ['a', 'i', 'of', 'to', 'in', 'on', 'no', 'is', 'at', 'by', 'or', 'up', 'ok']:
    words[n] += 50
total = sum(words.values())
def cost(w):
    c = words.get(w)
    return -math.log(c / total) if c else None
def split(token):
    token = token.lower()
    n = len(token)
    best = [(0.0, [])] + [(float('inf'), None)] * n
    for i in range(1, n + 1):
        for j in range(max(0, i - 20), i):
            w = token[j:i]
            c = cost(w)
            if c is None:
                if i - j == 1 or w.isdigit():
                    c = 25.0   # a lone letter or number
                else:
                    continue
            if best[j][0] + c < best[i][0]:
                best[i] = (best[j][0] + c, best[j][1] + [w])
    return best[n][1] or [token]
def text_of(key):
    parts = key[4:].split('_')
    # the first part names the message's family, the rest the message
    if len(parts) > 1:
        parts = parts[1:]
    ws = []
    for p in parts:
        ws += split(p)
    s = ' '.join(ws)
    return s[:1].upper() + s[1:]
def code_strings():
    return {k: text_of(k) for k in sorted(keys)}
if __name__ == '__main__':
    cs = code_strings()
    for k in list(cs)[:40]:
        print(k, '->', cs[k])
    print(len(cs))
