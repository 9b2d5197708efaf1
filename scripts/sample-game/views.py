# The views' data of the content set: fonts, sounds, colours, the shared
# window kit, brush animations and layouts, and the few small textures they
# name. It is data for a test game, not art: every texture is a tiny image of
# one colour, every sound the same short silence.
import hashlib, os, re, struct
from lib import OUT, write, read_lines, ROOT

# ---------------------------------------------------------------- binary files
def write_bytes(rel, data):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)

def tga(rel, width, height, bgra):
    """A run-length coded 32-bit image, top row first, of one colour."""
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 10, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = b''
    for _ in range(height):
        # a run never crosses a row
        left = width
        while left:
            run = min(left, 128)
            body += bytes([0x80 | (run - 1)]) + bytes(bgra)
            left -= run
    write_bytes(rel, header + body)

def dds_volume(rel, size):
    """An uncompressed 32-bit volume texture of size^3 texels of grey noise."""
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x800000           # caps, height, width, pixel format, depth
    pixel_format = struct.pack('<IIIIIIII', 32, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000)
    header = struct.pack('<IIIIIII', 124, flags, size, size, size * 4, size, 1) + b'\0' * 44 + pixel_format
    header += struct.pack('<IIIII', 0x1000 | 0x8, 0x200000, 0, 0, 0)   # texture, complex; volume
    texels = bytes((i * 37) % 256 for i in range(size * size * size)) # a fixed pattern
    write_bytes(rel, b'DDS ' + header + b''.join(bytes((t, t, t, 255)) for t in texels))

def wav(rel, samples=80):
    """A tenth of a second of 8-bit mono silence at 800 samples a second."""
    data = b'\x80' * samples
    fmt = struct.pack('<HHIIHH', 1, 1, 800, 800, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    write_bytes(rel, b'RIFF' + struct.pack('<I', len(body)) + body)

# ---------------------------------------------------------------- fonts
# name -> (face, height)
FONTS = {
    'AssetAndResourceAmount': ('Kvar Sans', 11), 'ButtonLabel': ('Kvar Sans', 15), 'ChatListItem': ('Kvar Sans', 13),
    'ChatTextEntry': ('Kvar Sans', 13), 'Debugger': ('Monotype Plain', 10), 'EntityGroupHeader': ('Kvar Sans', 13),
    'EntityName': ('Kvar Sans', 11), 'GameOverTitle': ('Kvar Title', 24), 'HudIconNumberOverlay': ('Kvar Sans', 10),
    'InfoCardCapitalShipLevel': ('Kvar Sans', 14), 'InfoCardKing': ('Kvar Title', 16), 'InfoCardStandard': ('Kvar Sans', 12),
    'Label': ('Kvar Sans', 13), 'ListItem': ('Kvar Sans', 13), 'ListItemSmall': ('Kvar Sans', 11),
    'NetworkConnectionStatus': ('Kvar Sans', 12), 'NotificationPlayer': ('Kvar Sans', 13), 'NotificationUser': ('Kvar Sans', 13),
    'PlanetNameEmpireWindow': ('Kvar Sans', 11), 'PlanetNameMainView': ('Kvar Sans', 14), 'PlaybackWindowTime': ('Kvar Sans', 14),
    'PlayerName': ('Kvar Sans', 14), 'PlayerTeam': ('Kvar Sans', 12), 'RaceName': ('Kvar Title', 14),
    'ResearchTreeName': ('Kvar Sans', 11), 'ScuttleInfo': ('Kvar Sans', 16), 'SlotStatus': ('Kvar Sans', 12),
    'StatisticsNumber': ('Kvar Sans', 12), 'TabbedScreenTitle': ('Kvar Title', 22), 'TextEntry': ('Kvar Sans', 13),
    'Tutorial': ('Kvar Sans', 13), 'WindowSubTitle': ('Kvar Title', 16), 'WindowSubTitle2': ('Kvar Title', 14),
    'WindowTitle': ('Kvar Title', 18),
}

def fonts():
    for name, (face, height) in sorted(FONTS.items()):
        write('Font/%s.font' % name, 'TXT\nFont\n\tHeight %d\n\tTypeFaceName "%s"\n' % (height, face))

# ---------------------------------------------------------------- sounds and music
SILENCE = 'Silence.wav'
# Every effect a window, the HUD or the game plays by name.
UI_EFFECTS = ['BUTTONPRESS', 'BUTTONHOVER', 'WINDOWOPEN', 'WINDOWCLOSE', 'EFFECT_COINDROP', 'UI_COMMON_DEFAULTNOTICE',
              'UI_COMMON_SETRALLY', 'UI_COMMON_SHOWRALLY']
MUSIC = [('MUSIC_FRONTEND', True, 0.0, 1.0), ('MUSIC_CALM', True, 0.2, 0.4), ('MUSIC_BATTLE', False, 0.8, 0.4)]

def sounds(extra_effects=()):
    t = 'TXT\nnumMusic %d\n' % len(MUSIC)
    for name, looping, action, spread in MUSIC:
        t += ('music\n\tname "%s"\n\tfileName "%s"\n\tisLooping %s\n\tactionLevel %.6f\n\tactionRange %.6f\n'
              '\temotionLevel 0.000000\n\temotionRange 1.000000\n' % (name, SILENCE, 'TRUE' if looping else 'FALSE', action, spread))
    write('GameInfo/SoundMusic.sounddata', t)
    effects = list(dict.fromkeys(list(UI_EFFECTS) + list(extra_effects)))
    t = 'TXT\nnumEffects %d\n' % len(effects)
    for name in effects:
        t += ('effect\n\tname "%s"\n\tfileName "%s"\n\ttype "UI"\n\tis3D FALSE\n\tpriority 128\n\tthreshold 0.000000\n'
              '\tminAttenuationDist 0.000000\n\tmaxNumPlayingSimultaneously 2\n\tisLooping FALSE\n\tisResident FALSE\n'
              '\tminRespawnTime 0.000000\n\tfadeInTime 0.000000\n\tfadeOutTime 0.000000\n\talternateGroup ""\n' % (name, SILENCE))
    write('GameInfo/SoundEffects.sounddata', t)
    write('GameInfo/SoundDialogue.sounddata', 'TXT\nnumEffects 0\n')
    write('GameInfo/Game.musicdata', 'TXT\nmusicThemeCount 2\nmusicTheme "MUSIC_CALM"\nmusicTheme "MUSIC_BATTLE"\n')
    wav('Sound/' + SILENCE)

# ---------------------------------------------------------------- colours
# The interface's named colours: the keys the colour file holds, a few set by
# meaning, the rest drawn from the key so that no two look alike.
PLAYER_COLORS = ['ff3070e0', 'ffe04030', 'ff30c050', 'ffe0c030', 'ffa040e0', 'ff30d0d0', 'ffe08030', 'ffe060b0',
                 'ff909090', 'ff80a040']
COLORS = {'positive': 'ff40d040', 'negative': 'ffe04040', 'notAvailable': 'ff808080', 'highlight': 'ffffe070',
          'warning': 'ffffa020', 'unknown': 'ffa0a0a0', 'normal': 'ffe0e0e0', 'normalInverted': 'ff202020',
          'subValue': 'ffb0b0b0', 'playerColor:NPC': 'ffc0c0c0', 'windowTextEnabled': 'ffe0e0e0',
          'windowTextDisabled': 'ff707070', 'windowTextHighlighted': 'ffffffff'}

def color_keys():
    # the key list of the colour file's loader, taken from the kit's own test file
    lines = read_lines(os.path.join(ROOT, 'tests/Game/Window/Fixtures/colors.color'))
    return [l.split(' ')[0] for l in lines[1:]]

def colors():
    t = 'TXT\n'
    for key in color_keys():
        if key in COLORS:
            value = COLORS[key]
        elif key.startswith('playerColor:'):
            value = PLAYER_COLORS[int(key.split(':')[1])]
        else:
            value = 'ff' + hashlib.md5(key.encode()).hexdigest()[:6]
        t += '%s %s\n' % (key, value)
    write('Window/colors.color', t)

# ---------------------------------------------------------------- the shared window kit and the message box
def window_kit(S, rect, dialog_button):
    write('Window/Common.window', '''TXT
textEntryDef
    caretWidth 2
    selectionAreaShrinkWidth 1
    backdropBrush ""
textListDef
    itemTextOffsetFromLeft 6
    contentMarginTop 4
    contentMarginBottom 4
    contentMarginLeft 4
    contentMarginRight 4
    scrollBarWidth 14
    scrollWheelPositionMovement 20
    backdropBrush ""
    itemSelectedBackdropBrush ""
screenButtonDef
    offsetWhenPressed [ 1 , 1 ]
    textColorWhenDisabled ff808080
horizontalScrollBarDef
    backdrop ""
    thumb ""
    thumbDragging ""
    thumbOverlay ""
    thumbOverlayDragging ""
    beginArrow ""
    endArrow ""
verticalScrollBarDef
    backdrop ""
    thumb ""
    thumbDragging ""
    thumbOverlay ""
    thumbOverlayDragging ""
    beginArrow ""
    endArrow ""
''')
    write('Window/MessageDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\ntitleOverlayBrush ""\n'
          'size [ 400 , 220 ]\n' + rect('contentRefArea', 10, 40, 380, 120, '') + rect('titleRefArea', 0, 0, 400, 30, '') +
          rect('titleOverlayRefArea', 0, 0, 400, 30, '') +
          dialog_button('acceptButton', 150, S('IDS_MESSAGEDIALOG_ACCEPT', 'OK')).replace('330', '170'))
    tips = [S('IDS_LOADSCREEN_TIP_%d' % i, text) for i, text in enumerate([
        'Colonise the free worlds near home early: every planet adds to your income.',
        'Frigate yards and laboratories need room around a planet: upgrade its slots first.',
        'A capital ship gains levels in battle; spend its ability points on what it does best.'])]
    t = ('TXT\ncharacterArea [ 20 , 300 , 300 , 400 ]\npictureBackdropArea [ 0 , 0 , 1024 , 600 ]\n'
         'pictureArea [ 12 , 12 , 1000 , 576 ]\ntipBackdropArea [ 100 , 610 , 824 , 70 ]\ntipTextArea [ 110 , 620 , 804 , 50 ]\n'
         'barBackdropArea [ 100 , 700 , 824 , 40 ]\nbarProgressArea [ 112 , 710 , 800 , 20 ]\nbarBackdrop "LoadScreenBar"\n'
         'barOverlay ""\nbarProgress "LoadScreenBarProgress"\ntipBackdrop "LoadScreenTip"\ntipOverlay ""\n'
         'pictureBackdrop "LoadScreenBackdrop"\npictureOverlay ""\ntipTextFont "ListItem"\n'
         'pictureCount 1\npictureBrush "LoadScreenPicture"\nexclusivePictureBrush ""\ntipCount %d\n' % len(tips))
    t += ''.join('tip "%s"\n' % tip for tip in tips)
    write('Window/LoadScreen.window', t)

# ---------------------------------------------------------------- brush animations, layouts, effects' data
ANIMATION_TEXTURE = 'HudAnimations'

def brush_animations():
    # every animation the loader reads, each a short strip of the one animation texture
    lines = read_lines(os.path.join(ROOT, 'tests/Game/Window/Fixtures/BrushAnimation.brushanimations'))
    names = [l for l in lines[1:] if not l.startswith('\t')]
    t = 'TXT\n'
    for i, name in enumerate(names):
        t += ('%s\n\tnumFrames 4\n\ttextureName "%s"\n\tstartTopLeft [ 0 , %d ]\n\twidth 16\n\theight 16\n\tnumPerRow 4\n'
              '\thorizontalStride 16\n\tverticalStride 16\n\tframesPerSecond 8\n' % (name, ANIMATION_TEXTURE, 16 * (i % 4)))
    write('Window/BrushAnimation.brushanimations', t)
    tga('Textures/%s.tga' % ANIMATION_TEXTURE, 64, 64, (200, 200, 200, 255))

PIP_TEXTURE = 'PipClouds'

def pip_cloud_brushes():
    # each cloud's ring of segments: four pieces of one row of the texture, one per side
    t = 'TXT\n'
    for row, kind in enumerate(['Modules', 'FriendlyShips', 'EnemyShips']):
        t += ('pipCloud(%s)\n\tsegmentCount 4\n\tsegmentLayout\n\t\ttextureName "%s"\n\t\tstartTopLeft [ 0 , %d ]\n'
              '\t\twidth 16\n\t\theight 16\n\t\trowItemCount 4\n\t\thorizontalStride 16\n\t\tverticalStride 16\n'
              % (kind, PIP_TEXTURE, 16 * row))
        t += ''.join('\tsegmentOffset [ %d , %d ]\n' % o for o in [(-8, -16), (0, -8), (-8, 0), (-16, -8)])
    write('Window/PipCloudBrush.brushlayout', t)
    tga('Textures/%s.tga' % PIP_TEXTURE, 64, 48, (255, 255, 255, 255))

# The textures the galaxy view takes by name: (base name, size, colour as blue, green, red, alpha).
VIEW_TEXTURES = [('gravitywell', 32, (255, 160, 80, 96)), ('PlanetRings', 32, (150, 190, 210, 160)),
                 ('DustHaze', 16, (200, 180, 160, 64))]

def view_textures():
    for name, size, bgra in VIEW_TEXTURES:
        tga('Textures/%s.tga' % name, size, size, bgra)

def effects_data():
    write('GameInfo/ExhaustTrailDef.exhaustTrailDef', 'TXT\nsegmentLifeTime 0.600000\nsegmentMaxLength 30.000000\n'
          'segmentMaxAngle 0.400000\n')
    write('TextureAnimations/planetcars.texanim', 'TXT\ntextureFileName "PlanetCars"\nnumFrames 4\nnumFramesPerRow 4\n'
          'startTopLeft [ 0 , 0 ]\nframeSize [ 8 , 8 ]\nframeStride [ 8 , 8 ]\n')
    tga('Textures/PlanetCars.tga', 32, 8, (120, 220, 255, 255))
    dds_volume('Textures/turbulence.dds', 8)

# The player themes' and portraits' textures: one per group and brush kind,
# each a row of equal squares (the layouts' 32-pixel grid, eight to a row).
THEME_COLORS = {'Kestari': (220, 120, 40, 255), 'Volen': (40, 60, 200, 255), 'Marauder': (60, 160, 60, 255),
                'Portraits': (150, 150, 150, 255)}

def player_brush_texture(group, kind, count=8):
    name = 'Player%s%s' % (group, kind)
    tga('Textures/%s.tga' % name, 32 * min(count, 8), 32 * ((count + 7) // 8), THEME_COLORS[group])
    return name

# The brush sets the screens read by name, each cut from one small texture:
# the front end's (read while its screens exist: the logo screens' brushes and
# those its screens' window files name through window_brush),
# the load screen's and the game-over dialog's (read while they show; the
# game-over brushes are the ones the races' data names).
SCREEN_ART_TEXTURE = 'ScreenArt'
BRUSH_SETS = [('FrontEnd', False, ['HALVORNLOGO', 'PELLIMORLOGO', 'GAMELOGO_OPENING']),
              ('LoadScreen', True, ['LoadScreenBackdrop', 'LoadScreenPicture', 'LoadScreenTip', 'LoadScreenBar',
                                    'LoadScreenBarProgress']),
              ('GameOver', True, ['GameOverWon', 'GameOverLost', 'GameOverThemeBackdrop'])]

def brush_sets():
    for name, on_demand, brushes in BRUSH_SETS:
        t = 'TXT\nonlyLoadOnDemand %s\nbrushCount %d\n' % ('TRUE' if on_demand else 'FALSE', len(brushes))
        for i, brush in enumerate(brushes):
            t += ('brush\n\tname "%s"\n\tcontent "Simple"\n\tfileName "%s"\n\tpixelBox [ %d , %d , 16 , 16 ]\n'
                  % (brush, SCREEN_ART_TEXTURE, 16 * (i % 4), 16 * (i // 4 % 4)))
        write('Window/%s.brushes' % name, t)
    tga('Textures/%s.tga' % SCREEN_ART_TEXTURE, 64, 64, (90, 70, 50, 255))

# The brush sets the game holds from its start-up to its shut-down: the HUD's
# (its windows' frames, icons and overlays, and the races' HUD skins) and the
# in-game screens'. Every name a file gives one of them is taken through
# window_brush, so a set holds exactly the brushes the files name.
GAME_BRUSH_SETS = {'HUD': ('HudArt', (60, 140, 90, 255), []),
                   'InGameScreens': ('InGameScreenArt', (120, 90, 60, 255), [])}

def window_brush(name, set_name='HUD'):
    names = GAME_BRUSH_SETS[set_name][2] if set_name in GAME_BRUSH_SETS else \
        next(brushes for n, _, brushes in BRUSH_SETS if n == set_name)
    if name not in names:
        names.append(name)
    return name

def game_brush_sets():
    # each brush a 16-pixel square of its set's 64-pixel texture, in turn
    for name, (texture, bgra, brushes) in GAME_BRUSH_SETS.items():
        t = 'TXT\nonlyLoadOnDemand FALSE\nbrushCount %d\n' % len(brushes)
        for i, brush in enumerate(brushes):
            t += ('brush\n\tname "%s"\n\tcontent "Simple"\n\tfileName "%s"\n\tpixelBox [ %d , %d , 16 , 16 ]\n'
                  % (brush, texture, 16 * (i % 4), 16 * (i // 4 % 4)))
        write('Window/%s.brushes' % name, t)
        tga('Textures/%s.tga' % texture, 64, 64, bgra)

# The device's lists in the options screen (multisampling and refresh rates)
# and the screenshot's notice.
MULTISAMPLE_COUNTS = ['Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten', 'Eleven', 'Twelve',
                      'Thirteen', 'Fourteen', 'Fifteen', 'Sixteen']

def device_texts(S):
    S('IDSMultisampleNone', 'None')
    S('IDSMultisampleNonmaskable', 'Non-maskable')
    for n, word in enumerate(MULTISAMPLE_COUNTS, 2):
        S('IDSMultisample%sSamples' % word, '%d samples' % n)
    S('IDSOptionsScreenHertz', '%d Hz')
    S('IDSScreenShotSaved', 'Screenshot saved: %s')

# The mouse cursor's pictures, one per cursor kind.
CURSORS = ['Cursor', 'Cursor_AllyPingAttack', 'Cursor_AllyPingDefend', 'Cursor_Attack', 'Cursor_CapitalShip_Move',
           'Cursor_CapitalShip_UseAbility', 'Cursor_Focus', 'Cursor_InvalidAction', 'Cursor_ModulePlacement',
           'Cursor_Ping', 'Cursor_RightClickAttack', 'Cursor_RightClickMove', 'Cursor_SetRallyPoint']

def cursors():
    for name in CURSORS:
        tga('Textures/%s.tga' % name, 32, 32, (255, 255, 255, 255))

# The renderer's effect files, one per effect the code names: a device draws
# with its own shaders, so each file only has to be there to be found.
def pipeline_effects():
    header = os.path.join(ROOT, 'src', 'Engine', 'Render', 'PipelineEffect', 'PipelineEffectID.h')
    for name in re.findall(r'XN\(\w+, u"([\w.]+\.fx)"\)', open(header).read()):
        write('PipelineEffect/%s' % name, '// %s: drawn by the device\'s own shaders.' % name[:-3])

def write_all(S, rect, dialog_button, extra_effects=()):
    device_texts(S)
    cursors()
    pipeline_effects()
    fonts()
    sounds(extra_effects)
    colors()
    window_kit(S, rect, dialog_button)
    brush_animations()
    pip_cloud_brushes()
    brush_sets()
    game_brush_sets()
    view_textures()
    effects_data()
