# Writes the content set samples/Game (see docs/CONTENT-SET.md) in text form. Run it
# through scripts/sample-game/make.sh, which then converts every entity and
# mesh file onto itself with the tool, so that each holds every key.
import sys, os
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
from meshpoints import weapon_point_banks, weapon_points, is_asteroid
import views
# A brush of the HUD's, the in-game screens' or the front end's set, named by
# a window file.
HB = views.window_brush
def SB(name):
    return views.window_brush(name, 'InGameScreens')
def FB(name):
    return views.window_brush(name, 'FrontEnd')
def overlay_brush(key):
    return HB('IconOverlay' + key[0].upper() + key[1:])
def name_brushes(text, prefix, brush=HB):
    """Every unnamed brush of a window file's text gets a name of its own: the
    prefix, then the labels of the objects it sits in and its key."""
    out, path = [], []
    for line in text.split('\n'):
        depth = len(line) - len(line.lstrip('\t'))
        words = line.strip().split(' ')
        del path[depth:]
        if len(words) == 1 and words[0]:
            path.append(words[0])
        elif len(words) == 2 and words[1] == '""':
            parts = path + [words[0]]
            name = prefix + ''.join(w[0].upper() + w[1:] for w in (p.replace('-', '') for p in parts))
            line = line[:depth] + '%s "%s"' % (words[0], brush(name))
        out.append(line)
    return '\n'.join(out)

entities = []   # entity file base names for the manifest
strings = {}    # string ID -> text

def E(name, text):
    entities.append(name)
    write('GameInfo/%s.entity' % name, text)

def S(sid, text):
    strings[sid] = text
    return sid

RACES = [('Kestari', 'RaceKestari', 'Kestari Compact'), ('Volen', 'RaceVolen', 'Volen Ascendancy')]
MILITIA_RACE = 'RaceMarauder'
meshes = {}  # mesh name -> radius

# weapons: the unit's weapon texts (or a count of front-only weapons): the mesh
# gets a "Weapon-N" point facing every bank weapon N deals damage in.
# bomb: whether the mesh has the point bombs leave from (only a ship that can
# bomb may have one).
def M(name, radius, weapons=0, bomb=True):
    meshes[name] = (radius, weapon_point_banks(weapons), bomb)
    return name

# ---------------------------------------------------------------- constants of the world
E('Weapon', 'TXT\nentityType "Weapon"')
E('PlanetConnection', 'TXT\nentityType "PlanetConnection"')
E('Formation', 'TXT\nentityType "Formation"')
E('Fleet', 'TXT\nentityType "Fleet"\ndefaultCohesionRange "Near"')
E('EmpireWindowNode', 'TXT\nentityType "EmpireWindowNode"\nhyperspaceNodeIcon ""')
for m in ['AttackPlanet', 'BuildMines', 'BuildStarBase', 'CaptureResources', 'Colonize', 'Explore',
          'FosterRelationships', 'Raid']:
    E('Mission' + m, 'TXT\nentityType "Mission%s"\nmissionType "%s"' % (m, m))
E('Debris', ent('Debris.defaults.entity', [
    ('averageLifetime', 'averageLifetime 10.000000'), ('lifetimeVariancePerc', 'lifetimeVariancePerc 0.250000'),
    ('minLinearSpeed', 'minLinearSpeed 30.000000'), ('maxLinearSpeed', 'maxLinearSpeed 90.000000'),
    ('minAngularSpeed', 'minAngularSpeed 0.200000'), ('maxAngularSpeed', 'maxAngularSpeed 1.200000'),
    ('dragRate', 'dragRate 0.050000')]) if os.path.exists(FIX + '/Debris.defaults.entity') else '')

# ---------------------------------------------------------------- buffs
def buff(name, instant='', overtime='', modifiers='', bools='', finish='', reapply='PrioritizeNewBuffs',
         stacking='ForAllPlayers', interrupt=False):
    def count(block, key):
        return sum(1 for l in block.split('\n') if l == key)
    ni = count(instant, 'instantAction'); no = count(overtime, 'overTimeAction')
    nm = count(modifiers, 'entityModifier'); nb = len([l for l in bools.split('\n') if l])
    nf = count(finish, 'finishCondition')
    text = 'TXT\nentityType "Buff"\nonReapplyDuplicateType "%s"\nbuffStackingLimitType "%s"\nstackingLimit 1\n' \
           'buffExclusivityForAIType "NotExclusive"\nisInterruptable %s\nisChannelling FALSE\n' % (
               reapply, stacking, 'TRUE' if interrupt else 'FALSE')
    text += 'numInstantActions %d\n%s' % (ni, instant + '\n' if instant else '')
    text += 'numPeriodicActions 0\n'
    text += 'numOverTimeActions %d\n%s' % (no, overtime + '\n' if overtime else '')
    text += 'numEntityModifiers %d\n%s' % (nm, modifiers + '\n' if modifiers else '')
    text += 'numEntityBoolModifiers %d\n%s' % (nb, ''.join('entityBoolModifier "%s"\n' % b for b in bools.split('\n') if b))
    text += 'numFinishConditions %d\n%s' % (nf, finish + '\n' if finish else '')
    E(name, text)

def finish_time(t):
    return 'finishCondition\n\tfinishConditionType "TimeElapsed"\n' + lv('time', t, t, t, '    ')

def modifier(kind, a, b=None, c=None):
    return 'entityModifier\n\tbuffEntityModifierType "%s"\n%s' % (kind, lv('value', a, b, c, '    '))

buff('BuffRecentlyColonized', finish=finish_time(60.0), modifiers=modifier('PlanetPopulationGrowthRate', 0.5))
buff('BuffNeutralCapturableEntity', bools='CanBeCaptured')
buff('BuffDecloakMineForMovement', finish=finish_time(5.0))
buff('BuffModuleConstruction', overtime='overTimeAction\n\tbuffOverTimeActionType "DoModuleConstruction"\n' +
     lv('buildRate', 2.0, 2.5, 3.0, '    ') + '\n' + lv('moduleCostFraction', 0.0, 0.0, 0.0, '    '),
     finish='finishCondition\n\tfinishConditionType "TargetIsConstructed"\nfinishCondition\n\tfinishConditionType "NoTarget"')
buff('BuffHullRepair', overtime='overTimeAction\n\tbuffOverTimeActionType "RestoreHull"\n' +
     lv('hullRestoreRate', 12.0, 18.0, 24.0, '    '), finish=finish_time(10.0))
buff('BuffShieldSurge', instant='instantAction\n\tbuffInstantActionType "RestoreShieldPoints"\n\tinstantActionTriggerType "AlwaysPerform"\n' +
     lv('shields', 150.0, 250.0, 350.0, '    '), finish=finish_time(1.0))
buff('BuffArmorPlating', modifiers=modifier('ArmorAsDamageTarget', 2.0, 3.0, 4.0))
buff('BuffIonDisruption', bools='DisableWeapons', finish=finish_time(6.0), interrupt=True)
buff('BuffPlasmaBurn', overtime='overTimeAction\n\tbuffOverTimeActionType "DoDamage"\n' +
     lv('damageRate', 15.0, 22.0, 30.0, '    ') + '\n\tdamageAffectType "AFFECTS_SHIELDS_AND_HULL"\n\tdamageType "ENERGY"\n\tisDamageShared FALSE',
     finish=finish_time(8.0))
buff('BuffPlanetaryShield', modifiers=modifier('PlanetBombingDamageAbsorption', 0.25))
buff('BuffEnvoyGoodwill', finish=finish_time(1.0))
buff('BuffAntimatterSiphon', overtime='overTimeAction\n\tbuffOverTimeActionType "DrainAntiMatter"\n' +
     lv('drainAntiMatterRate', 4.0, 6.0, 8.0, '    '), finish=finish_time(8.0))

# ---------------------------------------------------------------- abilities
def ability(name, action, body, levels=1, source='FixedLevel0', cost='None', costBody='', autocast=False,
            autocastOn=False, ai='Invalid', target='Invalid', title='', desc='', prereqs=()):
    sid = S('IDS_%s_NAME' % name.upper(), title)
    did = S('IDS_%s_DESC' % name.upper(), desc)
    text = 'TXT\nentityType "Ability"\nbuffInstantActionType "%s"\ninstantActionTriggerType "AlwaysPerform"\n%s\n' % (action, body)
    text += 'needsToFaceTarget FALSE\ncanCollideWithTarget TRUE\nmoveThruTarget FALSE\nisUltimateAbility FALSE\n'
    text += 'maxNumLevels %d\nlevelSourceType "%s"\naiUseTime "%s"\naiUseTargetCondition "%s"\n' % (levels, source, ai, target)
    text += 'isAutoCastAvailable %s\nisAutoCastOnByDefault %s\n' % ('TRUE' if autocast else 'FALSE', 'TRUE' if autocastOn else 'FALSE')
    text += 'pickRandomPlanetToExploreForAutoCastTarget FALSE\nignoreNonCombatShipsForAutoCastTarget TRUE\n'
    text += 'onlyAutoCastWhenDamageTakenExceedsPerc 0.000000\nuseCostType "%s"\n%s' % (cost, costBody + '\n' if costBody else '')
    text += prereq('researchPrerequisites', list(prereqs)) + '\n'
    text += 'nameStringID "%s"\ndescStringID "%s"\nhudIcon ""\nsmallHudIcon ""\ninfoCardIcon ""' % (sid, did)
    E(name, text)

def tfilter(owners, objects, spaces=('Normal',), constraints=()):
    s = 'targetFilter\n\tnumOwnerships %d\n' % len(owners) + ''.join('\townership "%s"\n' % o for o in owners)
    s += '\tnumObjects %d\n' % len(objects) + ''.join('\tobject "%s"\n' % o for o in objects)
    s += '\tnumSpaces %d\n' % len(spaces) + ''.join('\tspace "%s"\n' % o for o in spaces)
    s += '\tnumConstraints %d' % len(constraints) + ''.join('\n\tconstraint "%s"' % o for o in constraints)
    return s

def am(cost, cooldown):
    return lv('antiMatterCost', *cost) + '\n' + lv('cooldownTime', *cooldown) + '\norderAcknowledgementType "Invalid"'

def nocost(cooldown):
    return lv('cooldownTime', *cooldown) + '\norderAcknowledgementType "Invalid"'

ability('AbilityColonize', 'ColonizePlanet',
        tfilter(['NoOwner'], ['Planet'], constraints=['IsColonizable']) + '\n' + lv('range', 800.0) +
        '\ndelayUntilColonization 10.000000\nafterColonizeBuffType "BuffRecentlyColonized"',
        cost='None', costBody=nocost((1.0, 1.0, 1.0)), title='Settle World', desc='Founds a colony on an unowned world.')
ability('AbilityBuildModule', 'ApplyTargettedBuffToSelf',
        'buffType "BuffModuleConstruction"\n' + tfilter(['Player'], ['PlaceHolderPlanetModule'],
                                                           constraints=['NotActivelyBeingConstructed']) + '\n' + lv('range', 600.0),
        cost='None', costBody=nocost((0.0, 0.0, 0.0)), title='Raise Structure', desc='Builds a module laid down at a planet.')
ability('AbilityHullRepair', 'ApplyBuffToTarget',
        'buffType "BuffHullRepair"\n' + tfilter(['Friendly'], ['CapitalShip', 'Frigate'], constraints=['HasHullDamage']) + '\n' +
        lv('range', 2500.0), levels=1, cost='AntiMatter', costBody=am((40.0, 40.0, 40.0), (20.0, 20.0, 20.0)),
        autocast=True, autocastOn=True, ai='Anytime', target='Any', title='Field Repair', desc='Mends the hull of a damaged ally over ten seconds.')
ability('AbilityShieldSurge', 'ApplyBuffToSelf', 'buffType "BuffShieldSurge"', levels=3, source='Intrinsic',
        cost='AntiMatter', costBody=am((50.0, 50.0, 50.0), (30.0, 27.0, 24.0)), autocast=True, autocastOn=True, ai='OnlyInCombat', target='Any',
        title='Shield Surge', desc='Refills the shields at once.')
ability('AbilityPlasmaLance', 'ApplyBuffToTarget',
        'buffType "BuffPlasmaBurn"\n' + tfilter(['Enemy'], ['CapitalShip', 'Frigate', 'StarBase']) + '\n' + lv('range', 4000.0),
        levels=3, source='Intrinsic', cost='AntiMatter', costBody=am((60.0, 70.0, 80.0), (25.0, 25.0, 25.0)),
        autocast=True, autocastOn=True, ai='OnlyInCombat', target='IsCapitalShipOrStarbase', title='Plasma Lance', desc='Sets an enemy ship burning for eight seconds.')
ability('AbilityArmorPlating', 'ApplyBuffToSelf', 'buffType "BuffArmorPlating"', levels=3, source='Intrinsic',
        cost='Passive', title='Layered Plating', desc='Adds armour to the ship.')
ability('AbilityIonPulse', 'ApplyBuffToTargetsInRadius',
        'buffType "BuffIonDisruption"\n' + tfilter(['Enemy'], ['Frigate']) + '\n' + lv('range', 3000.0) + '\n' +
        lv('maxTargetCount', 3.0, 4.0, 5.0), levels=3, source='Intrinsic', cost='AntiMatter',
        costBody=am((80.0, 90.0, 100.0), (40.0, 40.0, 40.0)), autocast=True, autocastOn=False, ai='OnlyInCombat', target='Any',
        title='Ion Pulse', desc='Silences the weapons of nearby enemy frigates.')
ability('AbilityAntimatterSiphon', 'ApplyBuffToTarget',
        'buffType "BuffAntimatterSiphon"\n' + tfilter(['Enemy'], ['CapitalShip', 'Frigate'], constraints=['HasAntiMatterPool']) + '\n' +
        lv('range', 3500.0), levels=3, source='Intrinsic', cost='AntiMatter', costBody=am((30.0, 30.0, 30.0), (20.0, 20.0, 20.0)),
        autocast=True, autocastOn=True, ai='OnlyInCombat', target='Any', title='Siphon', desc='Drains antimatter from an enemy ship.')
ability('AbilityDeployStarBase', 'CreateStarBase',
        'starBaseType "StarBaseBastion"\n' + lv('placementRadius', 3000.0), cost='None', costBody=nocost((1.0, 1.0, 1.0)),
        title='Deploy Bastion', desc='Builds a star base in the gravity well.')
ability('AbilityLayMines', 'CreateSpaceMine',
        'spaceMineType "SpaceMineProximity"\n' + lv('numMines', 1.0), cost='None', costBody=nocost((20.0, 20.0, 20.0)), autocast=True, autocastOn=True, ai='OnlyInCombat', target='Any',
        title='Sow Mines', desc='Lays a proximity mine nearby.')
ability('AbilityEnvoyGoodwill', 'ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell',
        lv('relationshipIncrease', 5.0), cost='None', costBody=nocost((60.0, 60.0, 60.0)), autocast=True, autocastOn=True, ai='Anytime', target='Any',
        title='Goodwill', desc='Improves the relations with the owner of the planet.')
ability('AbilityPlanetaryShield', 'ApplyBuffToSelf', 'buffType "BuffPlanetaryShield"', cost='Passive',
        title='Planetary Shield', desc='Part of every bomb that strikes the planet is absorbed.')

# ---------------------------------------------------------------- research
# (name, field, tier, levels, title, modifiers text list, prereqs)
research = []
def subject(name, field, tier, levels, title, floats=(), bools=(), prereqs=(), pos=(0, 0), cost=(240.0, 40.0, 0.0),
            time=30.0, artifact=-1):
    research.append(name)
    sid = S('IDS_%s_NAME' % name.upper(), title)
    did = S('IDS_%s_DESC' % name.upper(), title + '.')
    text = ent('ResearchSubject.defaults.entity', [
        ('NameStringID', 'NameStringID "%s"' % sid), ('DescriptionStringID', 'DescriptionStringID "%s"' % did),
        ('researchWindowLocation', 'researchWindowLocation\n\tblock 0\n\tpos [ %d , %d ]' % (pos[0] if field == 'Artifact' else tier, pos[1])),
        ('ResearchField', 'ResearchField "%s"' % field),
        ('Prerequisites', prereq('Prerequisites', list(prereqs))),
        ('MinimumArtifactLevel', 'MinimumArtifactLevel %d' % artifact),
        ('BaseUpgradeTime', 'BaseUpgradeTime %s' % f(time)), ('PerLevelUpgradeTime', 'PerLevelUpgradeTime %s' % f(time * 0.25)),
        ('BaseCost', price('BaseCost', *cost)), ('PerLevelCostIncrease', price('PerLevelCostIncrease', cost[0] * 0.5, cost[1] * 0.5, cost[2] * 0.5)),
        ('Tier', 'Tier %d' % tier), ('onlyWorksIfTierLabsExist', 'onlyWorksIfTierLabsExist FALSE'),
        ('MaxNumResearchLevels', 'MaxNumResearchLevels %d' % levels), ('priority', 'priority 1.000000'),
        ('researchBoolModifiers', 'researchBoolModifiers %d' % len(bools) + ''.join('\nresearchModifier\n\tmodifierType "%s"' % b for b in bools)),
        ('researchFloatModifiers', 'researchFloatModifiers %d' % len(floats) + ''.join(
            '\nresearchModifier\n\tmodifierType "%s"\n\tbaseValue %s\n\tperLevelValue %s' % (k.split('/')[0], f(b), f(p)) + (('\n\t' + k.split('/')[1]) if '/' in k else '') for k, b, p in floats)),
    ])
    E(name, text)

subject('ResearchLogistics', 'Fleet', 0, 1, 'Fleet Logistics',
        floats=[('ShipMaxSlotLevel', 0.0, 1.0), ('CapitalShipMaxSlotLevel', 0.0, 1.0), ('ShipMaxSlots', 100.0, 50.0), ('CapitalShipMaxSlots', 1.0, 1.0), ('CapitalShipMaxTrainableLevel', 4.0, 1.0),
                ('IncomePercLost', 0.0, 0.1)])
subject('ResearchHullAlloys', 'Combat', 0, 3, 'Hull Alloys', floats=[('HullPointsMaxAdjustment', 0.0, 0.05)], pos=(0, 0))
subject('ResearchKineticArms', 'Combat', 0, 3, 'Kinetic Arms', floats=[('WeaponDamageAdjustment/linkedWeaponClass "AUTOCANNON"', 0.0, 0.05)], pos=(0, 1))
subject('ResearchBeamFocus', 'Combat', 1, 3, 'Beam Focus', floats=[('WeaponDamageAdjustment/linkedWeaponClass "BEAM"', 0.0, 0.05)],
        prereqs=[('ResearchKineticArms', 1)], pos=(1, 1))
subject('ResearchSiegeCraft', 'Combat', 1, 1, 'Siege Craft', prereqs=[('ResearchKineticArms', 1)], pos=(1, 2))
subject('ResearchFlakScreens', 'Combat', 1, 1, 'Flak Screens', prereqs=[('ResearchHullAlloys', 1)], pos=(1, 0))
subject('ResearchCarrierDecks', 'Combat', 2, 1, 'Carrier Decks', prereqs=[('ResearchFlakScreens', 1)], pos=(2, 0))
subject('ResearchArmorWeave', 'Defense', 0, 3, 'Armour Weave', floats=[('ArmorBaseAdjustment', 0.0, 1.0)], pos=(0, 0))
subject('ResearchShieldLattice', 'Defense', 0, 3, 'Shield Lattice', floats=[('ShieldPointsMaxAdjustment', 0.0, 0.05)], pos=(0, 1))
subject('ResearchOrbitalGuns', 'Defense', 1, 1, 'Orbital Guns', prereqs=[('ResearchArmorWeave', 1)], pos=(1, 0))
subject('ResearchHangarBays', 'Defense', 1, 1, 'Hangar Bays', prereqs=[('ResearchShieldLattice', 1)], pos=(1, 1))
subject('ResearchBastions', 'Defense', 2, 1, 'Bastions', prereqs=[('ResearchOrbitalGuns', 1)], pos=(2, 0))
subject('ResearchMinefields', 'Defense', 2, 1, 'Minefields', prereqs=[('ResearchOrbitalGuns', 1)], pos=(2, 1))
subject('ResearchColonyHabitats', 'NonCombat', 0, 3, 'Colony Habitats',
        floats=[('PlanetPopulationCapAdjustment/linkedPlanetType "Terran"', 0.0, 0.1), ('PlanetPopulationCapAdjustment/linkedPlanetType "Desert"', 0.0, 0.1)], pos=(0, 0))
subject('ResearchOreRefining', 'NonCombat', 0, 3, 'Ore Refining', floats=[('ExtractionRateMetalAdjustment', 0.0, 0.1)], pos=(0, 1))
subject('ResearchCrystalLattices', 'NonCombat', 0, 3, 'Crystal Lattices',
        floats=[('ExtractionRateCrystalAdjustment', 0.0, 0.1)], pos=(0, 2))
subject('ResearchTradeCharters', 'NonCombat', 1, 1, 'Trade Charters', prereqs=[('ResearchOreRefining', 1)], pos=(1, 1))
subject('ResearchRefineryShips', 'NonCombat', 1, 1, 'Refinery Ships', prereqs=[('ResearchCrystalLattices', 1)], pos=(1, 2))
subject('ResearchPhaseDrives', 'NonCombat', 1, 3, 'Phase Drives',
        floats=[('HyperspaceInSystemSpeedAdjustment', 0.0, 0.1)], bools=['AllowGalaxyTravel'], pos=(1, 0))
subject('ResearchEnvoys', 'Diplomacy', 0, 1, 'Envoys', bools=['AllowNonFactionCommunication'], pos=(0, 0))
subject('ResearchTreaties', 'Diplomacy', 1, 1, 'Treaties', bools=['AllowTradeAlliances', 'AllowPacts'],
        prereqs=[('ResearchEnvoys', 1)], pos=(1, 0))
subject('ResearchMercenaryContracts', 'Diplomacy', 1, 1, 'Mercenary Contracts', bools=['AllowPirateMissions'],
        prereqs=[('ResearchEnvoys', 1)], pos=(1, 1))
subject('ResearchCapitalYards', 'Fleet', 1, 1, 'Capital Yards', prereqs=[('ResearchLogistics', 1)], pos=(1, 0))
subject('ResearchFlagshipDoctrine', 'Fleet', 2, 3, 'Flagship Doctrine',
        floats=[('ExperienceAwardedAdjustment', 0.0, 0.1)], prereqs=[('ResearchCapitalYards', 1)], pos=(2, 0))
# artifacts found on planets
subject('ArtifactStarChart', 'Artifact', 0, 1, 'Ancient Star Chart',
        floats=[('HyperspaceInSystemSpeedAdjustment', 0.1, 0.0)], artifact=0, time=1.0, cost=(0.0, 0.0, 0.0), pos=(0, 0))
subject('ArtifactForgeCore', 'Artifact', 0, 1, 'Forge Core', floats=[('ModuleBuildRateAdjustment', 0.15, 0.0)],
        artifact=1, time=1.0, cost=(0.0, 0.0, 0.0), pos=(1, 0))
subject('ArtifactResonator', 'Artifact', 0, 1, 'Resonator', floats=[('WeaponDamageAdjustment/linkedWeaponClass "LASERTECH"', 0.1, 0.0)],
        artifact=2, time=1.0, cost=(0.0, 0.0, 0.0), pos=(2, 0))


# ---------------------------------------------------------------- bonuses, asteroids, pip clouds
def bonus(name, title, floats=(), ints=(), lo=0, hi=0):
    sid = S('IDS_%s_NAME' % name.upper(), title); did = S('IDS_%s_DESC' % name.upper(), title + '.')
    ov = [('minUpgradeLevelNeeded', 'minUpgradeLevelNeeded %d' % lo), ('maxUpgradeLevelNeeded', 'maxUpgradeLevelNeeded %d' % hi),
          ('nameStringID', 'nameStringID "%s"' % sid), ('descStringID', 'descStringID "%s"' % did)]
    for k, v in floats:
        ov.append(('floatBonus:' + k, 'floatBonus:%s %s' % (k, f(v))))
    for k, v in ints:
        ov.append(('intBonus:' + k, 'intBonus:%s %d' % (k, v)))
    E(name, ent('PlanetBonus.defaults.entity', ov))

bonus('PlanetBonusRichOre', 'Rich Ore Veins', floats=[('MetalIncomePerc', 0.25)])
bonus('PlanetBonusCrystalCaves', 'Crystal Caves', floats=[('CrystalIncomePerc', 0.25)])
bonus('PlanetBonusFertileSoil', 'Fertile Soil', floats=[('AdditivePopulation', 20.0), ('PopulationGrowthPerc', 0.2)])
bonus('PlanetBonusOldShipyard', 'Old Shipyard', floats=[('ModuleBuildRatePerc', 0.2)], lo=1, hi=1)
bonus('PlanetBonusWideOrbit', 'Wide Orbit', floats=[('AdditiveSlotsTactical', 2.0)])
bonus('PlanetBonusSpacePony', 'Drifting Grazers', ints=[('SpacePonies', 1)], lo=1, hi=2)

for res, title in [('Metal', 'Metal Asteroid'), ('Crystal', 'Crystal Asteroid')]:
    sid = S('IDS_RESOURCEASTEROID_%s_NAME' % res.upper(), title); did = S('IDS_RESOURCEASTEROID_%s_DESC' % res.upper(), title + '.')
    E('ResourceAsteroid' + res, ent('ResourceAsteroid.defaults.entity', [
        ('resource', 'resource "%s"' % res), ('meshNameCount', 'meshNameCount 1\nmeshName "%s"' % M('Asteroid_' + res, 60.0)),
        ('nameStringID', 'nameStringID "%s"' % sid), ('descStringID', 'descStringID "%s"' % did),
        ('nearPlacementDistOffset', 'nearPlacementDistOffset 300.000000'), ('farPlacementDistOffset', 'farPlacementDistOffset 700.000000')]))

for kind in ['Planets', 'Modules', 'FriendlyShips', 'EnemyShips']:
    E('PipCloud' + kind, ent('PipCloud.defaults.entity', [('pipCloudType', 'pipCloudType "%s"' % kind),
                                                          ('mainViewIconMaxEntityCount', 'mainViewIconMaxEntityCount 12')]))

# ---------------------------------------------------------------- stars
for name, title, radius in [('StarYellow', 'Yellow Star', 900.0), ('StarRed', 'Red Giant', 1400.0), ('StarBlue', 'Blue Star', 700.0)]:
    E(name, ent('Star.defaults.entity', [
        ('moveAreaRadius', 'moveAreaRadius 8000.000000'), ('hyperspaceExitRadius', 'hyperspaceExitRadius 4000.000000'),
        ('maxStarBaseCountPerPlayer', 'maxStarBaseCountPerPlayer 1'), ('maxSpaceMineCountPerPlayer', 'maxSpaceMineCountPerPlayer 10'),
        ('MeshName', 'MeshName "%s"' % M('Star_' + name[4:], radius))]))
    S('IDS_STARTYPE_' + name[4:].upper(), title)

# ---------------------------------------------------------------- planets
def stages(path, n, fn):
    s = '\tpath:%s\n\t\tstageCount %d' % (path, n)
    for i in range(n):
        s += '\n\t\tstage\n' + price('price', *fn('price', i), tabs=3) + '\n\t\t\tupgradeTime %s' % f(fn('time', i))
        extra = fn('extra', i)
        if extra:
            s += '\n' + '\n'.join('\t\t\t' + e for e in extra)
    return s

def planet(name, title, colonizable, research, pop, health, regen, civ, tac, metal, crystal, radius, bonuses=(),
           asteroid=False, well=7000.0, ability='', layers=('', '')):
    tid = S('IDS_PLANETTYPE_%s' % name[6:].upper(), title)
    mesh = M('Planet_' + name[6:], radius)
    npop = 4 if colonizable else 1
    def popf(k, i):
        if k == 'price': return (150.0 + 100.0 * i, 20.0 * i, 0.0)
        if k == 'time': return 20.0 + 10.0 * i
        return ['maxPopulation %s' % f(pop * (i + 1) if colonizable else 0.0), 'populationGrowthRate %s' % f(0.05),
                'developmentTaxPenalty %s' % f(0.1 * i)]
    def civf(k, i):
        if k == 'price': return (120.0 + 80.0 * i, 30.0 * i, 0.0)
        if k == 'time': return 15.0 + 10.0 * i
        return ['maxModuleSlotCount:Civilian %s' % f(civ * (i + 2)), 'maxModuleConstructorCount %d' % min(i + 1, 3)]
    def tacf(k, i):
        if k == 'price': return (120.0 + 80.0 * i, 40.0 * i, 0.0)
        if k == 'time': return 15.0 + 10.0 * i
        return ['maxModuleSlotCount:Tactical %s' % f(tac * (i + 2)), 'maxModuleConstructorCount 1']
    def homef(k, i):
        if k == 'price': return (0.0, 0.0, 0.0)
        if k == 'time': return 0.0
        return ['isHomePlanet %s' % ('TRUE' if i == 1 else 'FALSE'), 'homePlanetTaxRateBonus %s' % f(3.0 * i),
                'homePlanetMetalIncomeBonus %s' % f(2.0 * i), 'homePlanetCrystalIncomeBonus %s' % f(1.0 * i)]
    def artf(k, i):
        if k == 'price': return (200.0 * i, 0.0, 50.0 * i)
        if k == 'time': return 30.0 * i
        return []
    def inff(k, i):
        if k == 'price': return (100.0 + 100.0 * i, 30.0 * i, 0.0)
        if k == 'time': return 15.0 + 10.0 * i
        return ['maxHealth %s' % f(health * (i + 1))]
    upg = 'planetUpgradeDef\n' + '\n'.join([
        stages('Population', npop, popf), stages('CivilianModules', 4 if colonizable else 1, civf),
        stages('TacticalModules', 4 if colonizable else 1, tacf), stages('Home', 2, homef),
        stages('ArtifactLevel', 3, artf), stages('Infrastructure', 4 if colonizable else 1, inff)])
    setup = ('planetResourceSetupInfo\n\tasteroidSpawnAngleVariance 40.000000\n\ttotalMaxResourceAsteroids %d\n'
             '\tmetalResourceAsteroidSetup\n\t\tminCount %d\n\t\tmaxCount %d\n\t\textractionRate 1.500000\n\t\trefineryRate 0.300000\n\t\tmaxRefineryCount 2\n'
             '\tcrystalResourceAsteroidSetup\n\t\tminCount %d\n\t\tmaxCount %d\n\t\textractionRate 1.000000\n\t\trefineryRate 0.200000\n\t\tmaxRefineryCount 1\n'
             '\tneutralMetalResourceAsteroidSetup\n\t\tminCount 0\n\t\tmaxCount %d\n\t\textractionRate 1.500000\n\t\trefineryRate 0.300000\n\t\tmaxRefineryCount 1\n'
             '\tneutralCrystalResourceAsteroidSetup\n\t\tminCount 0\n\t\tmaxCount 0\n\t\textractionRate 0.000000\n\t\trefineryRate 0.000000\n\t\tmaxRefineryCount 0'
             % (metal + crystal + 1, metal, metal, crystal, crystal, 1 if not colonizable else 0))
    req = [b for b in bonuses if b.startswith('!')]
    rnd = [b for b in bonuses if not b.startswith('!')]
    E(name, ent('Planet.defaults.entity', [
        ('meshInfoCount', 'meshInfoCount 1\nmeshInfo\n\ttypeNameStringID "%s"\n\tasteroidTemplate "%s"\n\tdustCloudTemplate "%s"\n'
                          '\tmeshName "%s"\n\tcloudColor ffffffff\n\tnullMeshRadius 0.000000\n\tnullMeshParticleEffect ""\n'
                          '\thudIcon ""\n\tsmallHudIcon ""\n\tinfoCardIcon ""\n\tmainViewIcon ""\n\tundetectedMainViewIcon ""\n\tpicture ""'
                          % (tid, layers[0], layers[1], mesh)),
        ('planetResourceSetupInfo', setup),
        ('isAsteroid', 'isAsteroid %s' % ('TRUE' if asteroid else 'FALSE')),
        ('healthRegenRate', 'healthRegenRate %s' % f(regen)),
        ('planetUpgradeDef', upg),
        ('isColonizable', 'isColonizable %s' % ('TRUE' if colonizable else 'FALSE')),
        ('planetTypeForResearch', 'planetTypeForResearch "%s"' % research),
        ('requiredPlanetBonusesCount', 'requiredPlanetBonusesCount %d' % len(req) + ''.join('\nbonus "%s"' % b[1:] for b in req)),
        ('possibleRandomPlanetBonusesCount', 'possibleRandomPlanetBonusesCount %d' % len(rnd) + ''.join('\nbonus "%s"' % b for b in rnd)),
        ('moveAreaRadius', 'moveAreaRadius %s' % f(well)), ('hyperspaceExitRadius', 'hyperspaceExitRadius %s' % f(well * 0.5)),
        ('maxStarBaseCountPerPlayer', 'maxStarBaseCountPerPlayer 1'), ('maxSpaceMineCountPerPlayer', 'maxSpaceMineCountPerPlayer 10'),
        # A planet's ability shows in the action grid's slot of its index in
        # the top row, where the first three hold the planet's upgrade and
        # module pages: the fourth is the first the planet leaves free.
        ('ability:3', 'ability:3 "%s"' % ability),
    ]))

planet('PlanetTerran', 'Terran', True, 'Terran', 40.0, 800.0, 2.0, 2.0, 2.0, 2, 1, 900.0,
       bonuses=['PlanetBonusFertileSoil', 'PlanetBonusRichOre', 'PlanetBonusOldShipyard'], ability='AbilityPlanetaryShield',
       layers=('', 'LightHaze'))
planet('PlanetDesert', 'Desert', True, 'Desert', 25.0, 700.0, 1.5, 2.0, 2.0, 3, 0, 800.0,
       bonuses=['PlanetBonusRichOre', 'PlanetBonusWideOrbit'], ability='AbilityPlanetaryShield')
planet('PlanetIce', 'Ice', True, 'Ice', 20.0, 700.0, 1.5, 1.5, 2.0, 1, 2, 800.0,
       bonuses=['PlanetBonusCrystalCaves', 'PlanetBonusSpacePony'], ability='AbilityPlanetaryShield')
planet('PlanetVolcanic', 'Volcanic', True, 'Volcanic', 15.0, 900.0, 1.5, 1.0, 3.0, 3, 1, 750.0,
       bonuses=['PlanetBonusRichOre', 'PlanetBonusCrystalCaves'], ability='AbilityPlanetaryShield')
planet('PlanetGas', 'Gas Giant', False, 'Uncolonizable', 0.0, 1000.0, 1.0, 0.0, 0.0, 0, 2, 1400.0,
       bonuses=['PlanetBonusCrystalCaves'], well=8000.0, layers=('ThinBelt', ''))
planet('PlanetAsteroidBelt', 'Asteroid Belt', False, 'Asteroid', 0.0, 500.0, 1.0, 0.0, 0.0, 3, 0, 400.0,
       bonuses=['PlanetBonusRichOre'], asteroid=True, well=6000.0, layers=('WideBelt', 'LightHaze'))
# The tutorials' own worlds under the names their steps look for: the
# learner's home world (one metal and one crystal asteroid of its owner's) and
# a small asteroid world the learner settles in the first tutorial.
planet('PlanetTerranHome', 'Terran Homeworld', True, 'Terran', 40.0, 800.0, 2.0, 2.0, 2.0, 1, 1, 900.0,
       ability='AbilityPlanetaryShield', layers=('', 'LightHaze'))
planet('PlanetAsteroid', 'Asteroid', True, 'Asteroid', 10.0, 500.0, 1.0, 1.0, 1.0, 2, 0, 400.0,
       asteroid=True, well=6000.0, ability='AbilityPlanetaryShield', layers=('ThinBelt', ''))

# ---------------------------------------------------------------- units
race_units = {}   # race -> dict of lists

def sounds0():
    return [('NumSoundsFor:' + k, 'NumSoundsFor:%s 0' % k) for k in
            ['ONATTACKORDERISSUED', 'ONCREATION', 'ONGENERALORDERISSUED', 'ONSELECTED', 'ONSTARTPHASEJUMP']]

def engines(speed, accel, turn, mass):
    return [('mass', 'mass %s' % f(mass)), ('maxAccelerationLinear', 'maxAccelerationLinear %s' % f(accel)),
            ('maxAccelerationStrafe', 'maxAccelerationStrafe %s' % f(accel * 0.25)),
            ('maxDecelerationLinear', 'maxDecelerationLinear %s' % f(accel * 2)),
            ('maxAccelerationAngular', 'maxAccelerationAngular %s' % f(turn)),
            ('maxDecelerationAngular', 'maxDecelerationAngular %s' % f(turn * 2)),
            ('maxSpeedLinear', 'maxSpeedLinear %s' % f(speed)), ('maxRollRate', 'maxRollRate 5.000000'),
            ('maxRollAngle', 'maxRollAngle 20.000000')]

def weapons_block(ws, targets=(1, 0, 1, 1)):
    return [('NumWeapons', 'NumWeapons %d' % len(ws) + ''.join('\n' + w for w in ws)),
            ('firingAlignmentType', 'firingAlignmentType "Default"'),
            ('TargetCountPerBank:FRONT', 'TargetCountPerBank:FRONT %d' % targets[0]),
            ('TargetCountPerBank:BACK', 'TargetCountPerBank:BACK %d' % targets[1]),
            ('TargetCountPerBank:LEFT', 'TargetCountPerBank:LEFT %d' % targets[2]),
            ('TargetCountPerBank:RIGHT', 'TargetCountPerBank:RIGHT %d' % targets[3])]

# role -> (suffix, title, roles, stat, price, slots, time, hull, shield, armor, armorType, speed, weapons, abilities, extra)
def frigate(race, key, title, roles, stat, cost, slots, build, hull, shield, armor, armorType, speed, ws=(), abilities=(),
            prereqs=(), cargo='Invalid', cargoCap=0.0, squads=(), bomb=None, autoattack=True, structures=False, radius=60.0):
    name = 'Frigate%s%s' % (race, key)
    nid = S('IDS_%s_NAME' % name.upper(), '%s %s' % (race, title)); did = S('IDS_%s_DESC' % name.upper(), title + '.')
    ov = [('defaultAutoAttackRange', 'defaultAutoAttackRange "%s"' % ('LocalArea' if autoattack else 'None')),
          ('defaultAutoAttackOn', 'defaultAutoAttackOn %s' % ('TRUE' if autoattack else 'FALSE')),
          ('autoJoinFleetDefault', 'autoJoinFleetDefault %s' % ('TRUE' if autoattack else 'FALSE')),
          ('typeCount', 'typeCount %d' % len(roles) + ''.join('\nfrigateRoleType "%s"' % r for r in roles)),
          ('statCountType', 'statCountType "%s"' % stat), ('NameStringID', 'NameStringID "%s"' % nid),
          ('DescriptionStringID', 'DescriptionStringID "%s"' % did), ('basePrice', price('basePrice', *cost)),
          ('slotCount', 'slotCount %s' % f(slots)), ('BuildTime', 'BuildTime %s' % f(build)),
          ('hasLevels', 'hasLevels FALSE'), ('ExperiencePointsForDestroying', 'ExperiencePointsForDestroying %s' % f(hull / 40.0)),
          ('MaxHullPoints', 'MaxHullPoints %s' % f(hull)), ('MaxShieldPoints', 'MaxShieldPoints %s' % f(shield)),
          ('HullPointRestoreRate', 'HullPointRestoreRate %s' % f(0.5)), ('ShieldPointRestoreRate', 'ShieldPointRestoreRate %s' % f(2.0 if shield else 0.0)),
          ('BaseArmorPoints', 'BaseArmorPoints %s' % f(armor)), ('maxMitigation', 'maxMitigation 0.400000'),
          ('Prerequisites', prereq('Prerequisites', list(prereqs))),
          ('numRandomDebrisLarge', 'numRandomDebrisLarge 1'), ('numRandomDebrisSmall', 'numRandomDebrisSmall 3'),
          ('armorType', 'armorType "%s"' % armorType),
          ('canOnlyTargetStructures', 'canOnlyTargetStructures %s' % ('TRUE' if structures else 'FALSE')),
          ('MeshNameInfoCount', mesh_infos(M('Frigate_%s_%s' % (race, key), radius, list(ws), bool(bomb)))),
          ('MaxAntiMatter', 'MaxAntiMatter %s' % f(120.0 if abilities or squads else 0.0)),
          ('AntiMatterRestoreRate', 'AntiMatterRestoreRate %s' % f(1.5 if abilities or squads else 0.0)),
          ('cargoType', 'cargoType "%s"' % cargo), ('maxCargoCapacity', 'maxCargoCapacity %s' % f(cargoCap)),
          ('ExplosionName', 'ExplosionName "ExplosionSmall"'),
          ('formationRank', 'formationRank %d' % (0 if autoattack else 1)), ('minShadow', 'minShadow 0.200000'),
          ('maxShadow', 'maxShadow 0.800000')]
    ov += engines(speed, speed * 0.5, 5.0, 40.0)
    if ws:
        ov += weapons_block(ws)
    for i, a in enumerate(abilities):
        ov.append(('ability:%d' % i, 'ability:%d "%s"' % (i, a)))
    for i, (sq, c) in enumerate(squads):
        ov.append(('squadTypeEntityDef:%d' % i, 'squadTypeEntityDef:%d "%s"' % (i, sq)))
        ov.append(('squadAntiMatterCost:%d' % i, 'squadAntiMatterCost:%d %s' % (i, f(c))))
    if squads:
        ov.append(('maxNumCommandPoints', 'maxNumCommandPoints %d' % len(squads)))
    if bomb:
        ov.append(('canBomb', 'canBomb TRUE\nhasBombingLevels FALSE\nbaseDamage %s\nbasePopulationKilled 0.500000\nbombingFreqTime 6.000000\n'
                              'baseRange 2500.000000\nbombTransitTime 2.000000\nbombEffectCount 1\nbombEffectAngleVariance 10.000000' % f(bomb)))
    E(name, ent('Frigate.defaults.entity', ov))
    race_units.setdefault(race, {}).setdefault('frigates', []).append(name)
    return name

def cs(race, key, title, cost, hull, shield, ws, abilities, speed, squads=(), bomb=None, radius=220.0, name=None):
    name = name or 'CapitalShip%s%s' % (race, key)
    nid = S('IDS_%s_NAME' % name.upper(), '%s %s' % (race, title)); did = S('IDS_%s_DESC' % name.upper(), title + '.')
    def xp(k, a, b):
        return (k, '%s\n\tStartValue %s\n\tValueIncreasePerLevel %s' % (k, f(a), f(b)))
    ov = [('defaultAutoAttackRange', 'defaultAutoAttackRange "GravityWell"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE'),
          ('prefersToFocusFire', 'prefersToFocusFire TRUE'), ('autoJoinFleetDefault', 'autoJoinFleetDefault TRUE'),
          ('basePrice', price('basePrice', *cost)), ('slotCount', 'slotCount 50.000000'), ('BuildTime', 'BuildTime 60.000000'),
          xp('MaxHullPoints', hull, hull * 0.1), xp('MaxShieldPoints', shield, shield * 0.1),
          xp('HullPointRestoreRate', 1.5, 0.1), xp('ShieldPointRestoreRate', 4.0, 0.3), xp('ArmorPointsFromExperience', 4.0, 0.5),
          xp('maxMitigation', 0.4, 0.01), xp('MaxAntiMatter', 200.0, 25.0), xp('AntiMatterRestoreRate', 1.5, 0.1),
          xp('CultureProtectRate', 0.0, 0.0),
          ('NameStringID', 'NameStringID "%s"' % nid), ('DescriptionStringID', 'DescriptionStringID "%s"' % did),
          ('Prerequisites', prereq('Prerequisites', [])),
          ('roleType', 'roleType "COLONY"'), ('statCountType', 'statCountType "CapitalShip%s"' % ('Carrier' if squads else 'Battleship')),
          ('numRandomDebrisLarge', 'numRandomDebrisLarge 3'), ('numRandomDebrisSmall', 'numRandomDebrisSmall 8'),
          ('armorType', 'armorType "CapitalShip"'), ('MeshNameInfoCount', mesh_infos(M('CapitalShip_%s_%s' % (race, key), radius, list(ws), bool(bomb)))),
          ('ExplosionName', 'ExplosionName "ExplosionLarge"'), xp('CommandPoints', 2.0 if squads else 0.0, 0.5 if squads else 0.0), xp('weaponCooldownDecreasePerc', 0.0, 0.02),
          xp('weaponDamageIncreasePerc', 0.0, 0.03), ('formationRank', 'formationRank 2'),
          ('minShadow', 'minShadow 0.200000'), ('maxShadow', 'maxShadow 1.000000')]
    ov += engines(speed, speed * 0.3, 3.0, 400.0)
    ov += weapons_block(ws, (1, 0, 2, 2))
    for i, a in enumerate(abilities):
        ov.append(('ability:%d' % i, 'ability:%d "%s"' % (i, a)))
    for i, (sq, c) in enumerate(squads):
        ov.append(('squadTypeEntityDef:%d' % i, 'squadTypeEntityDef:%d "%s"' % (i, sq)))
        ov.append(('squadAntiMatterCost:%d' % i, 'squadAntiMatterCost:%d %s' % (i, f(c))))
    if bomb:
        ov.append(('canBomb', 'canBomb TRUE\nhasBombingLevels FALSE\nbaseDamage %s\nbasePopulationKilled 0.750000\nbombingFreqTime 8.000000\n'
                              'baseRange 3000.000000\nbombTransitTime 2.500000\nbombEffectCount 1\nbombEffectAngleVariance 10.000000' % f(bomb)))
    E(name, ent('CapitalShip.defaults.entity', ov))
    race_units.setdefault(race, {}).setdefault('capitals', []).append(name)

def fighter(name, title, hull, w, stat, speed):
    nid = S('IDS_%s_NAME' % name.upper(), title)
    ov = [('defaultAutoAttackRange', 'defaultAutoAttackRange "LocalArea"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE'),
          ('usesFighterAttack', 'usesFighterAttack TRUE'), ('armorType', 'armorType "VeryLight"'),
          ('nameStringID', 'nameStringID "%s"' % nid), ('statCountType', 'statCountType "%s"' % stat),
          ('formationOffsetDistance', 'formationOffsetDistance 60.000000'),
          ('meshName', 'meshName "%s"' % M(name.replace('Fighter', 'Fighter_'), 12.0, [w])),
          ('ExplosionName', 'ExplosionName "ExplosionTiny"'),
          ('maxHullPoints', 'maxHullPoints %s' % f(hull)), ('hullPointRestoreRate', 'hullPointRestoreRate 0.500000'),
          ('armorPoints', 'armorPoints 0.000000'), ('maxMitigation', 'maxMitigation 0.100000'),
          ('experiencePointsForDestroying', 'experiencePointsForDestroying 1.000000')]
    ov += engines(speed, speed * 0.5, 6.0, 5.0)
    ov += weapons_block([w], (1, 0, 0, 0))
    E(name, ent('Fighter.defaults.entity', ov))

def squad(name, title, fighterName, role, stat, count, prereqs):
    nid = S('IDS_%s_NAME' % name.upper(), title); did = S('IDS_%s_DESC' % name.upper(), title + '.')
    E(name, ent('Squad.defaults.entity', [
        ('defaultAutoAttackRange', 'defaultAutoAttackRange "LocalArea"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE'),
        ('usesFighterAttack', 'usesFighterAttack TRUE'), ('fighterEntityDef', 'fighterEntityDef "%s"' % fighterName),
        ('scuttleTime', 'scuttleTime 5.000000'), ('fighterConstructionTime', 'fighterConstructionTime 12.000000'),
        ('decayWithoutOwnerRate', 'decayWithoutOwnerRate 0.020000'), ('baseMaxNumFighters', 'baseMaxNumFighters %d' % count),
        ('role', 'role "%s"' % role), ('statCountType', 'statCountType "%s"' % stat),
        ('nameStringID', 'nameStringID "%s"' % nid), ('descriptionStringID', 'descriptionStringID "%s"' % did),
        ('researchPrerequisites', prereq('researchPrerequisites', list(prereqs)))]))

fighter('FighterInterceptor', 'Interceptor', 60.0, weapon('Projectile', 'ANTIVERYLIGHT', 'PULSEGUN', 4.0, 900.0, 1.0, 2000.0, fighter=True),
        'FighterCombat', 900.0)
fighter('FighterBomber', 'Torpedo Bomber', 80.0, weapon('Missile', 'ANTIMODULE', 'MISSILE', 12.0, 1200.0, 4.0, 1200.0), 'FighterBomber', 700.0)
squad('SquadInterceptors', 'Interceptor Wing', 'FighterInterceptor', 'Combat', 'SquadCombat', 4, [('ResearchCarrierDecks', 1)])
squad('SquadBombers', 'Bomber Wing', 'FighterBomber', 'Bomber', 'SquadBomber', 3, [('ResearchCarrierDecks', 1)])

for race, mult in [('Kestari', 1.0), ('Volen', 1.1)]:
    gun = weapon('Projectile', 'ANTILIGHT', 'AUTOCANNON', 9.0 * mult, 2600.0, 1.5, 2500.0)
    heavy = weapon('Beam', 'ANTIMEDIUM', 'BEAM', 28.0 * mult, 3200.0, 3.0, 0.0, dtype='ENERGY')
    flak = weapon('Projectile', 'ANTIVERYLIGHT', 'PULSEGUN', 6.0, 2000.0, 0.8, 3000.0, fighter=True)
    siege = weapon('Missile', 'ANTIMODULE', 'MISSILE', 30.0, 3500.0, 4.0, 1500.0)
    frigate(race, 'Scout', 'Pathfinder', ['Scout'], 'FrigateScout', (40.0, 0.0, 0.0), 3.0, 5.0, 160.0, 0.0, 0.0, 'Light', 900.0,
            ws=[weapon('Projectile', 'ANTIVERYLIGHT', 'PULSEGUN', 2.0, 1500.0, 2.0, 2500.0)], autoattack=False, radius=40.0)
    frigate(race, 'Colony', 'Settler', ['Colony'], 'FrigateColony', (100.0, 20.0, 0.0), 4.0, 10.0, 300.0, 0.0, 1.0, 'Medium', 450.0,
            abilities=['AbilityColonize'], autoattack=False, radius=70.0)
    # a planet's builders come back by themselves and take no fleet supply
    frigate(race, 'Constructor', 'Builder', ['ModuleConstructor'], 'FrigateConstructor', (60.0, 10.0, 0.0), 0.0, 7.5, 280.0, 0.0, 1.0,
            'Medium', 450.0, abilities=['AbilityBuildModule'], autoattack=False, radius=60.0)
    frigate(race, 'Light', 'Lancer', ['Light'], 'FrigateLight', (70.0, 15.0, 0.0), 5.0, 7.5, 420.0 * mult, 80.0, 2.0, 'Light', 600.0,
            ws=[gun])
    frigate(race, 'Heavy', 'Warden', ['Heavy'], 'FrigateHeavy', (160.0, 50.0, 10.0), 8.0, 15.0, 900.0 * mult, 200.0, 4.0, 'Heavy', 420.0,
            ws=[heavy], radius=90.0)
    frigate(race, 'AntiFighter', 'Flak Tender', ['AntiFighter'], 'FrigateAntiFighter', (90.0, 25.0, 0.0), 6.0, 10.0, 500.0, 100.0, 2.0,
            'Medium', 520.0, ws=[flak])
    frigate(race, 'Siege', 'Breaker', ['Siege', 'AntiModule'], 'FrigateSiege', (200.0, 60.0, 20.0), 10.0, 17.5, 700.0, 150.0, 3.0,
            'Medium', 400.0, ws=[siege], bomb=25.0, structures=True, radius=80.0)
    frigate(race, 'Carrier', 'Hive Tender', ['Carrier'], 'FrigateCarrier', (180.0, 40.0, 20.0), 10.0, 17.5, 650.0, 150.0, 2.0, 'Medium',
            420.0, prereqs=[('ResearchCarrierDecks', 1)], squads=[('SquadInterceptors', 10.0), ('SquadBombers', 15.0)], radius=90.0)
    frigate(race, 'StarBaseBuilder', 'Bastion Layer', ['StarBaseConstructor'], 'FrigateStarBaseConstructor', (250.0, 80.0, 40.0), 10.0,
            20.0, 500.0, 0.0, 2.0, 'Medium', 400.0, abilities=['AbilityDeployStarBase'], prereqs=[('ResearchBastions', 1)],
            autoattack=False, radius=80.0)
    frigate(race, 'MineLayer', 'Minelayer', ['MineLayer'], 'FrigateMineLayer', (120.0, 30.0, 10.0), 6.0, 12.5, 450.0, 50.0, 2.0, 'Medium',
            480.0, abilities=['AbilityLayMines'], prereqs=[('ResearchMinefields', 1)], autoattack=False)
    frigate(race, 'Envoy', 'Envoy', ['Envoy'], 'FrigateEnvoy', (150.0, 0.0, 20.0), 4.0, 12.5, 300.0, 50.0, 1.0, 'Light', 600.0,
            abilities=['AbilityEnvoyGoodwill'], prereqs=[('ResearchEnvoys', 1)], cargo='Diplomacy', cargoCap=1.0, autoattack=False)
    frigate(race, 'Support', 'Mender', ['Support'], 'FrigateUtility0', (120.0, 30.0, 20.0), 6.0, 12.5, 450.0, 100.0, 2.0, 'Medium', 480.0,
            abilities=['AbilityHullRepair', 'AbilityIonPulse'], prereqs=[('ResearchShieldLattice', 1)])
    # spawned by the trade port and the refinery, never bought
    frigate(race, 'TradeShip', 'Trader', ['Cargo'], 'FrigateTradeShip', (0.0, 0.0, 0.0), 0.0, 5.0, 300.0, 0.0, 1.0, 'Light', 500.0,
            cargo='TradeCredits', cargoCap=100.0, autoattack=False)
    frigate(race, 'RefineryShip', 'Ore Hauler', ['Cargo', 'ResourceCapturer'], 'FrigateRefineryShip', (0.0, 0.0, 0.0), 0.0, 5.0, 300.0,
            0.0, 1.0, 'Light', 500.0, cargo='RefineryResources', cargoCap=50.0, autoattack=False)

# the militia's guards: a few of them hold every world the militia settled
frigate('Marauder', 'Raider', 'Raider', ['Light'], 'FrigateLight', (70.0, 15.0, 0.0), 5.0, 7.5, 380.0, 60.0, 2.0, 'Light', 650.0,
        ws=[weapon('Projectile', 'ANTILIGHT', 'AUTOCANNON', 8.0, 2400.0, 1.5, 2500.0)])
MILITIA_GUARDS = ['FrigateMarauderRaider'] * 4

cs('Kestari', 'Dreadnought', 'Dreadnought', (1000.0, 250.0, 100.0), 3000.0, 1200.0,
   [weapon('Beam', 'CAPITALSHIP', 'LASERTECH', 55.0, 4000.0, 4.0, 0.0, side=25.0, dtype='ENERGY')],
   ['AbilityPlasmaLance', 'AbilityShieldSurge', 'AbilityArmorPlating'], 320.0, bomb=40.0)
cs('Kestari', 'Colonnade', 'Colonnade Carrier', (1100.0, 300.0, 120.0), 2400.0, 1400.0,
   [weapon('Projectile', 'CAPITALSHIP', 'AUTOCANNON', 25.0, 3000.0, 2.0, 2500.0, side=15.0)],
   ['AbilityHullRepair', 'AbilityShieldSurge', 'AbilityIonPulse'], 300.0, squads=[('SquadInterceptors', 10.0), ('SquadBombers', 15.0)])
cs('Volen', 'Monolith', 'Monolith', (1000.0, 250.0, 120.0), 3300.0, 1000.0,
   [weapon('Projectile', 'CAPITALSHIP', 'GAUSS', 60.0, 3800.0, 4.0, 3000.0, side=20.0)],
   ['AbilityPlasmaLance', 'AbilityAntimatterSiphon', 'AbilityArmorPlating'], 300.0, bomb=45.0)
cs('Volen', 'Spire', 'Spire Carrier', (1100.0, 300.0, 140.0), 2600.0, 1300.0,
   [weapon('Beam', 'CAPITALSHIP', 'ION', 22.0, 3200.0, 2.5, 0.0, side=12.0, dtype='ENERGY')],
   ['AbilityHullRepair', 'AbilityShieldSurge', 'AbilityAntimatterSiphon'], 290.0, squads=[('SquadInterceptors', 10.0), ('SquadBombers', 15.0)])

# The tutorials' own ships: the learner's fleet under the names the tutorial
# steps look for, in place of the Kestari ships of the same roles.
ability('AbilityTechCapitalShipColonize', 'ColonizePlanet',
        tfilter(['NoOwner'], ['Planet'], constraints=['IsColonizable']) + '\n' + lv('range', 800.0) +
        '\ndelayUntilColonization 10.000000\nafterColonizeBuffType "BuffRecentlyColonized"',
        levels=3, source='Intrinsic', cost='None', costBody=nocost((1.0, 1.0, 1.0)), autocast=True, autocastOn=True,
        ai='Anytime', target='Any',
        title='Found Colony', desc='The colony ship settles an unowned world.')
TECH_SHIPS = {}
for kestari, key, title, roles, stat, cost, slots, build, hull, shield, armor, armorType, speed, extra in [
        ('Light', 'Light', 'Lancer', ['Light'], 'FrigateLight', (70.0, 15.0, 0.0), 5.0, 15.0, 420.0, 80.0, 2.0, 'Light', 600.0,
         dict(ws=[weapon('Projectile', 'ANTILIGHT', 'AUTOCANNON', 9.0, 2600.0, 1.5, 2500.0)])),
        ('Heavy', 'Heavy', 'Warden', ['Heavy'], 'FrigateHeavy', (160.0, 50.0, 10.0), 8.0, 30.0, 900.0, 200.0, 4.0, 'Heavy', 420.0,
         dict(ws=[weapon('Beam', 'ANTIMEDIUM', 'BEAM', 28.0, 3200.0, 3.0, 0.0, dtype='ENERGY')], radius=90.0)),
        ('Scout', 'Scout', 'Pathfinder', ['Scout'], 'FrigateScout', (40.0, 0.0, 0.0), 3.0, 10.0, 160.0, 0.0, 0.0, 'Light', 900.0,
         dict(ws=[weapon('Projectile', 'ANTIVERYLIGHT', 'PULSEGUN', 2.0, 1500.0, 2.0, 2500.0)], autoattack=False, radius=40.0)),
        ('Siege', 'Siege', 'Breaker', ['Siege', 'AntiModule'], 'FrigateSiege', (200.0, 60.0, 20.0), 10.0, 35.0, 700.0, 150.0, 3.0,
         'Medium', 400.0, dict(ws=[weapon('Missile', 'ANTIMODULE', 'MISSILE', 30.0, 3500.0, 4.0, 1500.0)], bomb=25.0,
                               structures=True, radius=80.0, prereqs=[('RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH', 1)])),
        ('Constructor', 'ModuleConstructor', 'Builder', ['ModuleConstructor'], 'FrigateConstructor', (60.0, 10.0, 0.0), 0.0, 15.0,
         280.0, 0.0, 1.0, 'Medium', 450.0, dict(abilities=['AbilityBuildModule'], autoattack=False, radius=60.0))]:
    TECH_SHIPS['FrigateKestari' + kestari] = frigate('Tech', key, title, roles, stat, cost, slots, build, hull, shield, armor,
                                                     armorType, speed, **extra)
cs('Tech', 'Colony', 'Colony Ship', (800.0, 200.0, 80.0), 2600.0, 1000.0,
   [weapon('Beam', 'CAPITALSHIP', 'LASERTECH', 40.0, 3800.0, 4.0, 0.0, side=20.0, dtype='ENERGY')],
   ['AbilityTechCapitalShipColonize', 'AbilityShieldSurge', 'AbilityArmorPlating'], 320.0, name='CAPITALSHIP_TECHCOLONY')

# ---------------------------------------------------------------- modules
def module(race, key, title, etype, role, stat, slot, slots, cost, hull, build, prereqs=(), extraction='Invalid', extra=(),
           ws=(), squads=(), abilities=(), culture=0.0, radius=120.0, name=None):
    name = name or 'Module%s%s' % (race, key)
    nid = S('IDS_%s_NAME' % name.upper(), '%s %s' % (race, title)); did = S('IDS_%s_DESC' % name.upper(), title + '.')
    ov = [('numRandomDebrisLarge', 'numRandomDebrisLarge 1'), ('numRandomDebrisSmall', 'numRandomDebrisSmall 4'),
          ('armorType', 'armorType "Module"'), ('planetUpgradeSlotType', 'planetUpgradeSlotType "%s"' % slot),
          ('planetUpgradeSlotCount', 'planetUpgradeSlotCount %s' % f(slots)), ('basePrice', price('basePrice', *cost)),
          ('NameStringID', 'NameStringID "%s"' % nid), ('DescriptionStringID', 'DescriptionStringID "%s"' % did),
          ('planetModuleRoleType', 'planetModuleRoleType "%s"' % role), ('statCountType', 'statCountType "%s"' % stat),
          ('Prerequisites', prereq('Prerequisites', list(prereqs))), ('MaxHullPoints', 'MaxHullPoints %s' % f(hull)),
          ('HullPointRestoreRate', 'HullPointRestoreRate 1.000000'), ('BaseArmorPoints', 'BaseArmorPoints 4.000000'),
          ('MaxShieldPoints', 'MaxShieldPoints %s' % f(hull * 0.25)), ('ShieldPointRestoreRate', 'ShieldPointRestoreRate 2.000000'),
          ('maxShieldMitigation', 'maxShieldMitigation 0.200000'),
          ('MaxAntiMatter', 'MaxAntiMatter %s' % f(150.0 if abilities else 0.0)),
          ('AntiMatterRestoreRate', 'AntiMatterRestoreRate %s' % f(1.0 if abilities else 0.0)),
          ('ExperiencePointsForDestroying', 'ExperiencePointsForDestroying %s' % f(hull / 50.0)),
          ('resourceExtractionType', 'resourceExtractionType "%s"' % extraction),
          ('cultureSpreadRate', 'cultureSpreadRate %s' % f(culture)),
          # A module stands between the planet's radius + the near offset and
          # its hyperspace exit radius - the far offset: a ring a thousand
          # units wide or more around every planet type (the narrowest is the
          # gas giant's, the largest planet in its well).
          ('placementRadius', 'placementRadius 250.000000'), ('nearPlacementDistOffset', 'nearPlacementDistOffset 300.000000'),
          ('farPlacementDistOffset', 'farPlacementDistOffset 600.000000'), ('spawnCount', 'spawnCount 1'),
          ('rotateFacingType', 'rotateFacingType "TowardsOrbitBody"'),
          ('MeshNameInfoCount', mesh_infos(M('Module_%s_%s' % (race, key), radius, list(ws)))),
          ('ExplosionName', 'ExplosionName "ExplosionStructure"'),
          ('baseBuildTime', 'baseBuildTime %s' % f(build)), ('minShadow', 'minShadow 0.150000'), ('maxShadow', 'maxShadow 0.650000')]
    ov += list(extra)
    if ws:
        ov += [('defaultAutoAttackRange', 'defaultAutoAttackRange "GravityWell"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE')]
        ov += weapons_block(ws, (2, 2, 2, 2))
    for i, (sq, c) in enumerate(squads):
        ov.append(('squadTypeEntityDef:%d' % i, 'squadTypeEntityDef:%d "%s"' % (i, sq)))
        ov.append(('squadAntiMatterCost:%d' % i, 'squadAntiMatterCost:%d %s' % (i, f(c))))
    if squads:
        ov += [('baseCommandPoints', 'baseCommandPoints %d' % len(squads)),
               ('defaultAutoAttackRange', 'defaultAutoAttackRange "GravityWell"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE')]
    for i, a in enumerate(abilities):
        ov.append(('ability:%d' % i, 'ability:%d "%s"' % (i, a)))
    E(name if key else race, ent('%s.defaults.entity' % etype, ov))
    race_units.setdefault(race, {}).setdefault('modules', []).append(name)
    return name

for race in ['Kestari', 'Volen']:
    module(race, 'FrigateYard', 'Frigate Yard', 'PlanetModuleShipFactory', 'FRIGATEFACTORY', 'ModuleFrigateFactory', 'Civilian', 1.0,
           (250.0, 40.0, 0.0), 1500.0, 30.0)
    module(race, 'CapitalYard', 'Capital Yard', 'PlanetModuleShipFactory', 'CAPITALSHIPFACTORY', 'ModuleCapitalShipFactory',
           'Civilian', 2.0, (500.0, 120.0, 40.0), 2500.0, 50.0, radius=180.0)
    module(race, 'TradeHub', 'Trade Hub', 'PlanetModuleTradePort', 'TRADEPORT', 'ModuleTradePort', 'Civilian', 1.0,
           (200.0, 50.0, 0.0), 1400.0, 30.0, prereqs=[('ResearchTradeCharters', 1)],
           extra=[('cargoShipType', 'cargoShipType "Frigate%sTradeShip"' % race), ('maxCargoShipCount', 'maxCargoShipCount 2'),
                  ('cargoShipRespawnTime', 'cargoShipRespawnTime 30.000000'), ('baseTradeIncomeRate', 'baseTradeIncomeRate 0.500000')])
    module(race, 'Refinery', 'Refinery', 'PlanetModuleRefinery', 'REFINERY', 'ModuleRefinery', 'Civilian', 1.0,
           (180.0, 30.0, 0.0), 1400.0, 30.0, prereqs=[('ResearchRefineryShips', 1)],
           extra=[('cargoShipType', 'cargoShipType "Frigate%sRefineryShip"' % race), ('maxCargoShipCount', 'maxCargoShipCount 2'),
                  ('cargoShipRespawnTime', 'cargoShipRespawnTime 30.000000')])
    module(race, 'CombatLab', 'War College', 'PlanetModuleStandard', 'RESEARCHCOMBAT', 'ModuleCombatLab', 'Civilian', 1.0,
           (150.0, 30.0, 0.0), 1200.0, 25.0)
    module(race, 'CivicLab', 'Academy', 'PlanetModuleStandard', 'RESEARCHNONCOMBAT', 'ModuleNonCombatLab', 'Civilian', 1.0,
           (150.0, 20.0, 0.0), 1200.0, 25.0)
    module(race, 'Beacon', 'Culture Beacon', 'PlanetModuleStandard', 'CULTURE', 'ModuleCultureCenter', 'Civilian', 1.0,
           (200.0, 40.0, 20.0), 1200.0, 30.0, prereqs=[('ResearchEnvoys', 1)], culture=0.1)
    module(race, 'Battery', 'Gun Battery', 'PlanetModuleWeaponDefense', 'WEAPONDEFENSE', 'ModulePointDefense', 'Tactical', 1.0,
           (180.0, 60.0, 0.0), 2000.0, 25.0, prereqs=[('ResearchOrbitalGuns', 1)],
           ws=[weapon('Projectile', 'ANTIMEDIUM', 'AUTOCANNON', 18.0, 4000.0, 1.5, 3000.0)])
    module(race, 'Hangar', 'Hangar Platform', 'PlanetModuleHangarDefense', 'HANGARDEFENSE', 'ModuleHangarDefense', 'Tactical', 1.5,
           (220.0, 60.0, 20.0), 2200.0, 30.0, prereqs=[('ResearchHangarBays', 1)], squads=[('SquadInterceptors', 0.0)])
    module(race, 'Repair', 'Repair Dock', 'PlanetModuleStandard', 'REPAIRPLATFORM', 'ModuleRepair', 'Tactical', 1.0,
           (160.0, 40.0, 10.0), 1500.0, 25.0, prereqs=[('ResearchArmorWeave', 1)], abilities=['AbilityHullRepair'])
# the extractors built on resource asteroids, shared by every race under the names the game looks for
for res in ['Metal', 'Crystal']:
    name = 'PLANETMODULE_TECHORBITAL%sEXTRACTOR' % res.upper()
    nid = S('IDS_%s_NAME' % name, '%s Extractor' % res)
    E(name, ent('PlanetModuleStandard.defaults.entity', [
        ('armorType', 'armorType "Module"'), ('planetUpgradeSlotType', 'planetUpgradeSlotType "Civilian"'),
        ('planetUpgradeSlotCount', 'planetUpgradeSlotCount 0.000000'), ('basePrice', price('basePrice', 60.0, 0.0, 0.0)),
        ('NameStringID', 'NameStringID "%s"' % nid), ('planetModuleRoleType', 'planetModuleRoleType "%sEXTRACTOR"' % res.upper()),
        ('statCountType', 'statCountType "Module%sExtractor"' % res), ('MaxHullPoints', 'MaxHullPoints 800.000000'),
        ('HullPointRestoreRate', 'HullPointRestoreRate 1.000000'), ('BaseArmorPoints', 'BaseArmorPoints 2.000000'),
        ('MaxShieldPoints', 'MaxShieldPoints 0.000000'), ('ShieldPointRestoreRate', 'ShieldPointRestoreRate 0.000000'),
        ('MaxAntiMatter', 'MaxAntiMatter 0.000000'), ('AntiMatterRestoreRate', 'AntiMatterRestoreRate 0.000000'),
        ('ExperiencePointsForDestroying', 'ExperiencePointsForDestroying 10.000000'),
        ('resourceExtractionType', 'resourceExtractionType "%s"' % res),
        ('placementRadius', 'placementRadius 60.000000'), ('nearPlacementDistOffset', 'nearPlacementDistOffset 0.000000'),
        ('farPlacementDistOffset', 'farPlacementDistOffset 0.000000'), ('spawnCount', 'spawnCount 1'),
        ('MeshNameInfoCount', mesh_infos(M('Module_%sExtractor' % res, 50.0))), ('ExplosionName', 'ExplosionName "ExplosionStructure"'),
        ('baseBuildTime', 'baseBuildTime 15.000000')]))
    # every race builds them: a race finds its extractor among its own modules
    for race in ['Kestari', 'Volen']:
        race_units[race]['modules'].append(name)

# ---------------------------------------------------------------- star base, mines
upgrades = []
for key, title, props in [('Armor', 'Armour', [('MaxHullPoints', 1500.0), ('BaseArmorPoints', 2.0)]),
                          ('Guns', 'Gun Decks', [('WeaponUpgradeLevel', 1.0), ('WeaponDamage', 0.25)]),
                          ('Hangars', 'Hangar Decks', [('MaxNumSquads', 1.0)])]:
    name = 'StarBaseUpgrade' + key
    upgrades.append(name)
    text = 'TXT\nentityType "StarBaseUpgrade"\nstageCount 3\n'
    for i in range(3):
        text += price('stage\n\tprice', 150.0 * (i + 1), 50.0 * (i + 1), 20.0 * i)[0:0]
        text += 'stage\n' + price('price', 150.0 * (i + 1), 50.0 * (i + 1), 20.0 * i, tabs=1) + '\n'
        text += '\tupgradeTime %s\n' % f(30.0 + 15.0 * i)
        text += '\tnameStringID "%s"\n\tdescStringID "%s"\n' % (S('IDS_%s_%d_NAME' % (name.upper(), i), '%s %d' % (title, i + 1)),
                                                                  S('IDS_%s_%d_DESC' % (name.upper(), i), '%s, stage %d.' % (title, i + 1)))
        text += prereq('researchPrerequisites', [], tabs=1) + '\n\thudIcon ""\n\tsmallHudIcon ""\n\tinfoCardIcon ""\n'
        text += '\tupgradePropertyCount %d\n' % len(props)
        for p, v in props:
            text += '\tupgradeProperty\n\t\tpropertyType "%s"\n\t\tvalue %s\n' % (p, f(v * (i + 1)))
        text += '\tupgradeBoolPropertyCount 0\n'
    E(name, text)

STAR_BASE_WEAPONS = [weapon('Beam', 'ANTIHEAVY', 'BEAM', 40.0, 5000.0, 3.0, 0.0, side=40.0, dtype='ENERGY'),
                     weapon('Projectile', 'ANTIVERYLIGHT', 'PULSEGUN', 8.0, 3000.0, 1.0, 3000.0, fighter=True)]
E('StarBaseBastion', ent('StarBase.defaults.entity', [
    ('defaultAutoAttackRange', 'defaultAutoAttackRange "GravityWell"'), ('defaultAutoAttackOn', 'defaultAutoAttackOn TRUE'),
    ('armorType', 'armorType "Heavy"')] + weapons_block(STAR_BASE_WEAPONS, (2, 2, 2, 2)) + [
    ('squadTypeEntityDef:0', 'squadTypeEntityDef:0 "SquadInterceptors"'), ('squadAntiMatterCost:0', 'squadAntiMatterCost:0 0.000000'),
    ('experiencePointsForDestroying', 'experiencePointsForDestroying 80.000000'),
    ('nameStringID', 'nameStringID "%s"' % S('IDS_STARBASEBASTION_NAME', 'Bastion')), ('statCountType', 'statCountType "StarBase"'),
    ('creationSourceAbility', 'creationSourceAbility "AbilityDeployStarBase"'),
    ('maxUpgradeLevelCount', 'maxUpgradeLevelCount 6'),
    ('UpgradeTypeCount', 'UpgradeTypeCount %d' % len(upgrades) + ''.join('\nUpgradeType "%s"' % u for u in upgrades)),
    ('MeshNameInfoCount', mesh_infos(M('StarBase_Bastion', 400.0, STAR_BASE_WEAPONS))), ('ExplosionName', 'ExplosionName "ExplosionLarge"'),
    ('formationRank', 'formationRank 0'),
    ('baseBuildTime', 'baseBuildTime 60.000000'), ('angularSpeed', 'angularSpeed 3.000000'),
    ('rotateFacingType', 'rotateFacingType "None"'), ('rotateConstantly', 'rotateConstantly TRUE'), ('mass', 'mass 2000.000000')]))

E('SpaceMineProximity', ent('SpaceMine.defaults.entity', [
    ('armorType', 'armorType "Light"'), ('MeshName', 'MeshName "%s"' % M('SpaceMine_Proximity', 20.0)),
    ('spawnActivationDelay', 'spawnActivationDelay 5.000000'), ('targetStartFollowRange', 'targetStartFollowRange 1200.000000'),
    ('targetMaxFollowRange', 'targetMaxFollowRange 2000.000000'),
    ('nameStringID', 'nameStringID "%s"' % S('IDS_SPACEMINEPROXIMITY_NAME', 'Proximity Mine')),
    ('scuttleValue', price('scuttleValue', 10.0, 0.0, 0.0)), ('baseScuttleTime', 'baseScuttleTime 5.000000'),
    ('ExplosionName', 'ExplosionName "ExplosionTiny"'),
    ('mass', 'mass 5.000000'), ('maxHullPoints', 'maxHullPoints 120.000000'), ('armorPoints', 'armorPoints 1.000000'),
    ('experiencePointsForDestroying', 'experiencePointsForDestroying 2.000000')]))

# ---------------------------------------------------------------- quests
for key, qtype, title, reward, value in [('HuntRaiders', 'KillShips', 'Hunt the Raiders', (400.0, 50.0, 0.0), 8.0),
                                          ('BreakDefenses', 'KillTacticalStructures', 'Break their Guns', (500.0, 0.0, 50.0), 3.0),
                                          ('Tribute', 'GiveResources', 'Pay Tribute', (0.0, 0.0, 0.0), 0.0),
                                          ('Envoy', 'SendEnvoy', 'Send an Envoy', (300.0, 0.0, 0.0), 1.0)]:
    name = 'Quest' + key
    E(name, ent('Quest.defaults.entity', [
        ('titleStringId', 'titleStringId "%s"' % S('IDS_%s_TITLE' % name.upper(), title)),
        ('infoCardDescStringId', 'infoCardDescStringId "%s"' % S('IDS_%s_DESC' % name.upper(), title + '.')),
        ('questType', 'questType "%s"' % qtype), ('duration', 'duration 600.000000'),
        ('relationshipDecayRate', 'relationshipDecayRate 0.100000'), ('happinessChangeForSuccess', 'happinessChangeForSuccess 5.000000'),
        ('happinessChangeForFailure', 'happinessChangeForFailure -3.000000'), ('reward', price('reward', *reward)),
        ('priceDemanded', price('priceDemanded', *((300.0, 0.0, 0.0) if qtype == 'GiveResources' else (0.0, 0.0, 0.0)))),
        ('valueToKill', 'valueToKill %s' % f(value)), ('weight', 'weight 1.000000')]))

# ---------------------------------------------------------------- players
def names_block(key, names, tabs=2):
    t = '\t' * tabs
    return '%scount %d' % (t, len(names)) + ''.join('\n%sentityDefName "%s"' % (t, n) for n in names)

# In the order of the fields' values: a race's titles are found by the field.
FIELDS = [('Combat', 'Combat'), ('Defense', 'Defence'), ('NonCombat', 'Industry'), ('Diplomacy', 'Diplomacy'),
          ('Artifact', 'Artifacts'), ('Fleet', 'Fleet')]
for fkey, ftitle in FIELDS:
    S('IDS_RESEARCHFIELD_%s' % fkey.upper(), ftitle)

# The game-over dialog's texts, the same for every race: (outcome, victory kind, part) -> string ID.
GAME_OVER_TEXTS = {}
for end, endText in [('hasWon', 'won'), ('hasLost', 'lost')]:
    for kind in ['Military', 'Diplomatic']:
        GAME_OVER_TEXTS[(end, kind, 'StatusFormat')] = S('IDS_GAMEOVER_%s_%s_STATUS' % (endText.upper(), kind.upper()),
                                                          '%%s has %s a %s victory' % ('won' if end == 'hasWon' else 'lost to', kind.lower()))
        GAME_OVER_TEXTS[(end, kind, 'Phrase')] = S('IDS_GAMEOVER_%s_%s_PHRASE' % (endText.upper(), kind.upper()),
                                                    'The %s %s.' % ('stars remember' if end == 'hasWon' else 'fleet withdraws',
                                                                    'the campaign' if kind == 'Military' else 'the accord'))

# The research screen's blocks of each field page, placed in the page by the race.
RESEARCH_BLOCKS = [('Combat', 3), ('Defense', 1), ('NonCombat', 3), ('Diplomacy', 1), ('Artifact', 1), ('Fleet', 2)]
def research_screen_data():
    t = 'researchScreenData\n'
    for field, count in RESEARCH_BLOCKS:
        t += '\t%s\n\t\tblockCount %d\n' % (field, count)
        height = 660 // count
        for i in range(count):
            t += ('\t\tblock\n' + '\t\t\tarea [ 0 , %d , 840 , %d ]\n' % (i * height, height - 8) +
                  '\t\t\tbackdrop ""\n\t\t\ttierIndicatorBackdrop ""\n\t\t\ttitle "%s"\n\t\t\tpicture ""\n'
                  % S('IDS_RESEARCHSCREEN_BLOCK_%s_%d' % (field.upper(), i), '%s %d' % (field, i + 1)))
    for kind in ['capitalShipSlotLevelPicture', 'shipSlotLevelPicture']:
        t += ''.join('\t%s-%d ""\n' % (kind, level) for level in range(9))
    return t

# The HUD skin every race shares: one brush of the HUD set per skin name (the
# defaults file lists them in their order); the load screen's character and
# the fleet icons stay unnamed.
def hud_skin_data():
    lines = read_lines(os.path.join(FIX, 'Player.defaults.entity'))
    start = lines.index('hudSkinData')
    t = 'hudSkinData\n\tloadScreenCharacterBrush ""\n\tfleetIconCount 0\n'
    for line in lines[start + 3:]:
        if not line.startswith('\t'):
            break
        key = line.strip().split(' ')[0]
        t += '\t%s "%s"\n' % (key, HB('HUDSkin' + key))
    return t

def player(name, title, selectable, race, speed, ai_names, relation=None, colonize=None, ships=None, capitals=(),
           modules=None, subjects=None):
    u = race_units.get(race, {})
    frig = [(ships or {}).get(n, n) for n in u.get('frigates', []) if not n.endswith('TradeShip') and not n.endswith('RefineryShip')]
    cargo = [n for n in u.get('frigates', []) if n.endswith('TradeShip') or n.endswith('RefineryShip')]
    mods = u.get('modules', [])
    civil = [m for m in mods if not any(m.endswith(k) for k in ('Battery', 'Hangar', 'Repair'))]
    tact = [m for m in mods if m not in civil]
    if modules:
        civil, tact = modules
    researchNames = list(subjects) if subjects is not None else [r for r in research]
    ents = ('entities\n\tplanetModuleInfo\n\t\tPage:0\n%s\n\t\tPage:1\n%s\n\tcapitalShipInfo\n\t\tPage:0\n%s\n'
            '\tfrigateInfo\n\t\tPage:0\n%s\n\t\tPage:1\n%s\n\t\tNotOnPage\n%s\n\tresearchInfo\n%s\n\tstarBaseInfo\n%s'
            % (names_block('', civil, 3), names_block('', tact, 3), names_block('', list(capitals) + u.get('capitals', []), 3),
               names_block('', frig[:8], 3), names_block('', frig[8:], 3), names_block('', cargo, 3),
               names_block('', researchNames, 2), names_block('', ['StarBaseBastion'] if selectable else [], 2)))
    ov = [('raceNameStringID', 'raceNameStringID "%s"' % S('IDS_RACE_%s' % race.upper(), title)),
          ('canColonize', 'canColonize %s' % ('TRUE' if (selectable if colonize is None else colonize) else 'FALSE')),
          ('isSelectable', 'isSelectable %s' % ('TRUE' if selectable else 'FALSE')),
          ('selectablePriorty', 'selectablePriorty %d' % (1 if selectable else 0)),
          ('randomCapitalShipNamePrefix', 'randomCapitalShipNamePrefix "IDS_%s_CAPITALSHIP_NAME"' % race.upper()),
          ('randomStarBaseNamePrefix', 'randomStarBaseNamePrefix "IDS_%s_STARBASE_NAME"' % race.upper()),
          ('entities', ents),
          ('hyperspaceData', 'hyperspaceData\n\tchargeUpEffectName ""\n\tchargeUpEffectNameBetweenStars ""\n\tchargeUpEffectNameDestabilized ""\n'
                             '\tchargeUpEffectSoundID ""\n\ttravelEffectName ""\n\ttravelEffectNameBetweenStars ""\n\ttravelEffectNameDestabilized ""\n'
                             '\ttravelEffectSoundID ""\n\texitEffectName ""\n\texitEffectSoundID ""\n\tbaseHyperspaceSpeed %s\n'
                             '\thyperspaceSpeedBetweenStarsMultiplier 2.000000\n\thyperspaceSpeedToFriendlyOrbitBodiesMultiplier 1.500000\n'
                             '\tbaseHyperspaceAntiMatterCost 0.000000\n\tbaseHyperspaceChargeUpTime 3.000000' % f(speed)),
          ('shieldData', 'shieldData\n\tshieldAbsorbGrowthPerDamage 0.010000\n\tshieldAbsorbDecayRate 0.050000\n\tshieldAbsorbBaseMin 0.100000\n\tshieldColor ff80c0ff'),
          ('aiNameData', 'aiNameData\n\tnameCount %d' % len(ai_names) + ''.join('\n\tname "%s"' % S('IDS_AI_%s_%d' % (race.upper(), i), n) for i, n in enumerate(ai_names))),
          ('numResearchFields', 'numResearchFields %d' % len(FIELDS) + ''.join('\nfield "IDS_RESEARCHFIELD_%s"' % k.upper() for k, _ in FIELDS))]
    ov.append(('playerThemeGroupName', 'playerThemeGroupName "%s"' % ('Marauder' if race == 'Marauder' else race)))
    ov.append(('playerPictureGroupName', 'playerPictureGroupName "Portraits"'))
    ov.append(('researchScreenData', research_screen_data()))
    ov.append(('hudSkinData', hud_skin_data()))
    ov.append(('gameOverWindowData', 'gameOverWindowData\n\thasWonPicture "GameOverWon"\n\thasLostPicture "GameOverLost"\n'
               '\tthemeBackdropBrush "GameOverThemeBackdrop"\n' +
               ''.join('\t%s%s%sStringId "%s"\n' % (end, kind, part, GAME_OVER_TEXTS[(end, kind, part)])
                       for part in ['StatusFormat', 'Phrase'] for kind, end in
                       [('Military', 'hasWon'), ('Military', 'hasLost'), ('Diplomatic', 'hasWon'), ('Diplomatic', 'hasLost')])))
    if relation:
        ov.append(('raceRelationsModCount', 'raceRelationsModCount 1\nraceRelationsModifier\n\traceRelationsModRace "IDS_RACE_%s"\n'
                                            '\traceRelationsModMin -10.000000\n\traceRelationsModMax -5.000000' % relation.upper()))
    E(name, ent('Player.defaults.entity', ov))
    for i, n in enumerate(['Resolute', 'Tenacity', 'Far Harbour', 'Lodestar', 'Meridian']):
        S('IDS_%s_CAPITALSHIP_NAME%d' % (race.upper(), i), n)

player('RaceKestari', 'Kestari Compact', True, 'Kestari', 6000.0, ['Marshal Orrin', 'Prefect Sella', 'Warden Thace', 'Legate Amsel'], 'Volen')
player('RaceVolen', 'Volen Ascendancy', True, 'Volen', 6500.0, ['Hierarch Vay', 'Seer Quolun', 'Exarch Domi', 'Oracle Tesk'], 'Kestari')
player('RaceMarauder', 'Drift Marauders', False, 'Marauder', 5000.0, ['Captain Rusk'])
# The tutorials' own frigate factory, gauss battery and siege research. The
# tutorial race's lists hold them where the tutorial steps press their
# buttons: the metal extractor first and the combat lab third of the civilian
# page, the gauss battery first of the tactical page, and the siege research
# (which its siege frigate waits for) in the place of the Kestari's.
TECH_SIEGE_RESEARCH = 'RESEARCHSUBJECT_FRIGATEACCESS_SIEGETECH'
subject(TECH_SIEGE_RESEARCH, 'Combat', 1, 1, 'Siege Frigates', pos=(1, 2))
TECH_FACTORY = module('Tech', 'FrigateFactory', 'Frigate Factory', 'PlanetModuleShipFactory', 'FRIGATEFACTORY',
                      'ModuleFrigateFactory', 'Civilian', 1.0, (250.0, 40.0, 0.0), 1500.0, 30.0,
                      name='PLANETMODULE_TECHORBITALFRIGATEFACTORY')
TECH_GAUSS = module('Tech', 'GaussDefense', 'Gauss Battery', 'PlanetModuleWeaponDefense', 'WEAPONDEFENSE', 'ModulePointDefense',
                    'Tactical', 1.0, (180.0, 60.0, 0.0), 2000.0, 25.0,
                    ws=[weapon('Projectile', 'ANTIMEDIUM', 'GAUSS', 18.0, 4000.0, 1.5, 3000.0)],
                    name='PLANETMODULE_TECHORBITALGAUSSDEFENSE')
TECH_CIVIL = ['PLANETMODULE_TECHORBITALMETALEXTRACTOR', 'PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR', 'ModuleKestariCombatLab',
              TECH_FACTORY, 'ModuleKestariCapitalYard', 'ModuleKestariTradeHub', 'ModuleKestariRefinery', 'ModuleKestariCivicLab',
              'ModuleKestariBeacon']
TECH_TACTICAL = [TECH_GAUSS, 'ModuleKestariHangar', 'ModuleKestariRepair']
TECH_SUBJECTS = [TECH_SIEGE_RESEARCH if r == 'ResearchSiegeCraft' else r for r in research if r != TECH_SIEGE_RESEARCH]
# The tutorials' fixed race: the Kestari's, not offered in the race choice.
player('PlayerTech', 'Kestari Compact', False, 'Kestari', 6000.0, ['Marshal Orrin', 'Prefect Sella', 'Warden Thace', 'Legate Amsel'],
       'Volen', colonize=True, ships=TECH_SHIPS, capitals=['CAPITALSHIP_TECHCOLONY'], modules=(TECH_CIVIL, TECH_TACTICAL),
       subjects=TECH_SUBJECTS)

# ---------------------------------------------------------------- manifest
write('entity.manifest', 'TXT\nentityNameCount %d\n' % len(entities) + ''.join('entityName "%s.entity"\n' % n for n in entities))

# ---------------------------------------------------------------- scenario definitions
PLANET_TYPES = [('Terran', 'PlanetTerran'), ('Desert', 'PlanetDesert'), ('Ice', 'PlanetIce'), ('Volcanic', 'PlanetVolcanic'),
                ('Gas', 'PlanetGas'), ('Asteroids', 'PlanetAsteroidBelt'), ('TerranHome', 'PlanetTerranHome'),
                ('Asteroid', 'PlanetAsteroid')]
STAR_TYPES = [('Yellow', 'StarYellow'), ('Red', 'StarRed'), ('Blue', 'StarBlue')]
ITEMS = ['PlanetBonusRichOre', 'PlanetBonusCrystalCaves', 'PlanetBonusFertileSoil', 'PlanetBonusOldShipyard', 'PlanetBonusWideOrbit',
         'ArtifactStarChart', 'ArtifactForgeCore', 'ArtifactResonator']
# what each race's home planet starts with in a normal start
HOME_START = [(race, ['Module%sFrigateYard' % race, 'Frigate%sConstructor' % race, 'Frigate%sScout' % race, 'Frigate%sColony' % race])
              for race in ['Kestari', 'Volen']]
ITEMS += [i for _, items in HOME_START for i in items] + ['FrigateMarauderRaider']
# what the learner starts with in the tutorials
TUTORIAL_ITEMS = ['CAPITALSHIP_TECHCOLONY', 'PLANETMODULE_TECHORBITALFRIGATEFACTORY', 'FrigateTechModuleConstructor', 'FrigateTechLight']
ITEMS += TUTORIAL_ITEMS

def scen_player(design, ingame, race, normal=False, raiding=False, credits=0):
    return ('player\n\tdesignName "%s"\n\tinGameName "%s"\n\toverrideRaceName "%s"\n\tteamIndex -1\n\tstartingCredits %d\n'
            '\tstartingMetal 0\n\tstartingCrystal 0\n\tisNormalPlayer %s\n\tisRaidingPlayer %s\n\tisInsurgentPlayer FALSE\n'
            '\tthemeGroup ""\n\tthemeIndex 0\n\tpictureGroup ""\n\tpictureIndex 0'
            % (design, ingame, race, credits, 'TRUE' if normal else 'FALSE', 'TRUE' if raiding else 'FALSE'))

sd = 'TXT\nstarTypeCount %d\n' % len(STAR_TYPES)
for k, e in STAR_TYPES:
    sd += 'starType\n\tdesignName "Star%s"\n\tdesignStringId "IDS_STARTYPE_%s"\n\torbitBodyTypeCount 1\n\torbitBodyType "%sBody"\n' % (k, k.upper(), e)
sd += 'planetTypeCount %d\n' % len(PLANET_TYPES)
for k, e in PLANET_TYPES:
    sd += 'planetType\n\tdesignName "Planet%s"\n\tdesignStringId "IDS_PLANETTYPE_%s"\n\torbitBodyTypeCount 1\n\torbitBodyType "%sBody"\n' % (k, e[6:].upper(), e)
sd += 'orbitBodyTypeCount %d\n' % (len(PLANET_TYPES) + len(STAR_TYPES))
for k, e in STAR_TYPES:
    sd += 'orbitBodyType\n\ttypeName "%sBody"\n\tentityDefName "%s"\n\tdefaultTemplateName ""\n' % (e, e)
for k, e in PLANET_TYPES:
    sd += 'orbitBodyType\n\ttypeName "%sBody"\n\tentityDefName "%s"\n\tdefaultTemplateName "%s"\n' % (e, e, 'ItemsCommon' if k not in ('Gas', 'Asteroids') else 'ItemsBarren')
sd += 'planetItemTypeCount %d\n' % len(ITEMS)
for i in ITEMS:
    sd += 'planetItemType\n\tdesignName "%s"\n\tentityDefName "%s"\n' % (i, i)
sd += 'playerTypeCount 3\nplayerType\n\tdesignName "Kestari"\n\tentityDefName "RaceKestari"\nplayerType\n\tdesignName "Volen"\n\tentityDefName "RaceVolen"\nplayerType\n\tdesignName "Marauder"\n\tentityDefName "RaceMarauder"\n'
sd += ('planetItemsTemplateCount 2\n'
       'planetItemsTemplate\n\ttemplateName "ItemsCommon"\n\tsubTemplates 0\n\tgroups %d\n\tgroup\n\t\tcondition\n\t\t\ttype "Always"\n\t\t\tparam ""\n'
       '\t\towner ""\n\t\tcolonizeChance 0.000000\n\t\titems 1\n\t\titem "PlanetBonusRichOre"\n' % (2 + len(HOME_START)) +
       ''.join('\tgroup\n\t\tcondition\n\t\t\ttype "PlanetOwnerIsRaceNormalStart"\n\t\t\tparam "%s"\n\t\towner "PlanetOwner"\n'
               '\t\tcolonizeChance 0.000000\n\t\titems %d\n' % (race, len(items)) + ''.join('\t\titem "%s"\n' % i for i in items)
               for race, items in HOME_START) +
       '\tgroup\n\t\tcondition\n\t\t\ttype "PlanetOwnerIsMilitia"\n\t\t\tparam ""\n\t\towner "PlanetOwner"\n'
       '\t\tcolonizeChance 0.000000\n\t\titems %d\n' % len(MILITIA_GUARDS) + ''.join('\t\titem "%s"\n' % i for i in MILITIA_GUARDS) +
       'planetItemsTemplate\n\ttemplateName "ItemsBarren"\n\tsubTemplates 0\n\tgroups 0\n')
sd += 'validPictureGroups 1\npictureGroup "Portraits"\nvalidThemeGroups 3\nthemeGroup "Kestari"\nthemeGroup "Volen"\nthemeGroup "Marauder"\n'
sd += 'autoAddPlayers 1\n' + scen_player('Marauders', 'IDS_PLAYER_MARAUDERS', 'Marauder', raiding=True) + '\n'
S('IDS_PLAYER_MARAUDERS', 'Drift Marauders')
sd += 'autoAddMiltiaPlayerCountPerGalaxy 2\nautoAddMilitiaPlayers 3\n'
for i, n in enumerate(['Free Colonies of Ardent', 'Hollow Reach Militia', 'Cinder Belt Watch']):
    sd += scen_player('Militia%d' % i, S('IDS_PLAYER_MILITIA_%d' % i, n), 'Marauder') + '\n'
write('GameInfo/galaxyScenarioDef.galaxyScenarioDef', sd)

# ---------------------------------------------------------------- random maps
def upgrade_levels():
    s = ''
    for k, v in [('Population', 1), ('CivilianModules', 1), ('TacticalModules', 1), ('Home', 1), ('ArtifactLevel', 0), ('Infrastructure', 1)]:
        s += 'normalStartHomePlanetUpgradeLevel:%s %d\n' % (k, v)
    for k, v in [('Population', 2), ('CivilianModules', 2), ('TacticalModules', 1), ('Home', 1), ('ArtifactLevel', 0), ('Infrastructure', 2)]:
        s += 'quickStartHomePlanetUpgradeLevel:%s %d\n' % (k, v)
    return s

def header(name, desc, random):
    return ('TXT\nversionNumber 3\nisBrowsable TRUE\nbrowsePictureName ""\nbrowseName "%s"\nbrowseDescription "%s"\n'
            'isFirstCapitalShipIsFlagship TRUE\nrandomizeStartingPositions %s\nplanetArtifactDensity 0.200000\nplanetBonusDensity 0.400000\n'
            % (name, desc, 'TRUE' if random else 'FALSE') + upgrade_levels() +
            'recommendedGameTypeCount 2\nrecommendedGameType "Solo"\nrecommendedGameType "FFA"\nmetersPerGalaxyUnit 100.000000\npixelsPerGalaxyUnit 0.500000\n')

def random_map(file, title, stars, maxPlayers, ringCount, planets):
    t = header(title, title + ', a random galaxy.', True) + 'useRandomGenerator TRUE\nrandomizerParams\n'
    t += ('\tstarPosOffsetRange\n\t\tminPercentage 1.100000\n\t\tmaxPercentage 1.400000\n\tplayerParams\n\t\tstartingCredits 5000\n'
          '\t\tstartingMetal 1000\n\t\tstartingCrystal 500\n\t\thomePlanetType "PlanetTerran"\n\t\thomePlanetStarRadiusRange\n'
          '\t\t\tminPercentage 0.400000\n\t\t\tmaxPercentage 0.550000\n\t\tareExtraPlanetsColonized FALSE\n\t\textraPlanetsMaxRadius 250.000000\n'
          '\t\textraPlanetsRadiusRange\n\t\t\tminPercentage 0.500000\n\t\t\tmaxPercentage 1.000000\n\t\textraPlanetGroupCount 1\n'
          '\t\textraPlanetGroup\n\t\t\tminCount 1\n\t\t\tmaxCount 2\n\t\t\tplanetTypeCount 3\n\t\t\tplanetType "PlanetTerran"\n'
          '\t\t\tplanetType "PlanetDesert"\n\t\t\tplanetType "PlanetAsteroids"\n')
    t += '\tstarCount %d\n' % len(stars)
    for i, (stype, radius) in enumerate(stars):
        t += ('\tstar\n\t\ttype "%s"\n\t\tradius %s\n\t\tconnectionStarRadiusRange 0.600000\n\t\tconnectionChance 0.700000\n'
              '\t\tmaxPlayerCount %d\n\t\tringCount %d\n' % (stype, f(radius), maxPlayers, ringCount))
        for r in range(ringCount):
            t += ('\t\tring\n\t\t\tstarRadiusRange\n\t\t\t\tminPercentage %s\n\t\t\t\tmaxPercentage %s\n\t\t\tmilitiaColonizationPerc 0.250000\n'
                  '\t\t\tplanetGroupCount 1\n\t\t\tplanetGroup\n\t\t\t\tminCount %d\n\t\t\t\tmaxCount %d\n\t\t\t\tplanetTypeCount %d\n'
                  % (f(0.6 + 0.3 * r / max(ringCount, 1)), f(0.75 + 0.25 * r / max(ringCount, 1)), planets[0], planets[1], 5))
            for p in ['PlanetTerran', 'PlanetDesert', 'PlanetIce', 'PlanetVolcanic', 'PlanetGas']:
                t += '\t\t\t\tplanetType "%s"\n' % p
    write('Galaxy/%s.galaxy' % file, t)

random_map('Random-Small', 'Skirmish Lane', [('StarYellow', 1000.0)], 3, 1, (4, 6))
random_map('Random-Medium', 'Twin Suns', [('StarYellow', 1100.0), ('StarRed', 1100.0)], 3, 1, (5, 7))
random_map('Random-Large', 'Far Reaches', [('StarYellow', 1200.0), ('StarRed', 1200.0), ('StarBlue', 1000.0), ('StarYellow', 1200.0),
                                           ('StarRed', 1200.0)], 2, 2, (4, 6))

# ---------------------------------------------------------------- strings
# the name lists of stars and planets: every string of these prefixes
SYL_A = ['Ar', 'Bel', 'Cor', 'Dav', 'Es', 'Fen', 'Gal', 'Hel', 'Ith', 'Jor', 'Kal', 'Lun', 'Mor', 'Nev', 'Os', 'Pry', 'Quen', 'Ros',
         'Sel', 'Tor', 'Ul', 'Vey', 'Wen', 'Yar', 'Zel']
SYL_B = ['a', 'en', 'ia', 'or', 'um', 'is', 'eth', 'ara', 'on', 'ix']
SYL_C = ['', 'dor', 'mir', 'vale', 'thos', 'nar', 'kesh', 'lune']
def made_name(i):
    return SYL_A[(i * 7) % len(SYL_A)] + SYL_B[(i * 3) % len(SYL_B)] + SYL_C[(i // 5) % len(SYL_C)]
used = set()
def unique_names(count, start):
    out = []
    i = start
    while len(out) < count:
        n = made_name(i)
        i += 1
        if n not in used:
            used.add(n)
            out.append(n)
    return out
for i, n in enumerate(unique_names(24, 0)):
    S('IDS_STARNAME_%03d' % i, n)
for i, n in enumerate(unique_names(90, 100)):
    S('IDS_PLANETNAME_%03d' % i, n)
for race in ['KESTARI', 'VOLEN', 'MARAUDER']:
    for i, n in enumerate(['Bulwark', 'Keystone', 'Watchfire']):
        S('IDS_%s_STARBASE_NAME%d' % (race, i), n)
import codestrings
for k, v in codestrings.code_strings().items():
    if k not in strings:
        S(k, v)
S('IDS_GAMESERVERGALAXYSETUPNOTVALID', 'The galaxy could not be set up.')
S('IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT', '%s events')


# The lines of the ability, buff, planet, planet upgrade and star base upgrade cards:
# each value is a "*VALUEn*" token.
def info_card_lines_abilities_and_upgrades():
    S('IDS_INFOCARD_STRINGINFO_BUFFVALUES', '*VALUE0*: *VALUE1* *VALUE2* *VALUE3*')
    S('IDS_INFOCARD_STRINGINFO_COST', 'Cost: *VALUE0*')
    S('IDS_INFOCARD_STRINGINFO_BUILDTIME', 'Build time: *VALUE0* s')
    S('IDS_INFOCARD_STRINGINFO_BUFFPLANETPRODUCTIONSTOLEN', 'Production stolen by *VALUE0*: *VALUE1*')
    S('IDS_INFOCARD_STRINGINFO_BUFFPROXYSENSOR', 'Seen by your sensors')
    S('IDS_INFOCARD_STRINGINFO_STARBASEUPGRADE_UPGRADELEVELCOUNTS', 'Upgrade points: *VALUE0*')
    S('IDS_INFOCARD_LABEL_ABILITYANTIMATTERCOST', 'Antimatter cost')
    S('IDS_INFOCARD_LABEL_ABILITYCOOLDOWN', 'Cooldown')
    S('IDS_INFOCARD_LABEL_ABILITYRANGE', 'Range')
    S('IDS_INFOCARD_LABEL_MAXTARGETS', 'Maximum targets')
    S('IDS_INFOCARD_LABEL_ABILITYDURATION', 'Duration')
    S('IDS_INFOCARD_LABEL_PERIODICACTIONCOUNT', 'Repetitions')
    S('IDS_TARGETFILTER_START', 'Can be used on ')
    S('IDS_TARGETFILTER_CONSTRAINTSSTART', ' Only when ')
    S('IDS_SENTENCEEND', '.')
    S('IDS_ITEMSEPERATOR_MIDDLE', ', ')
    S('IDS_ITEMSEPERATOR_LAST', ' and ')
    S('IDS_ISTARBASEUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS', '*VALUE0*')
    S('IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_NEXTSTAGE', '*VALUE0*: *VALUE1* *VALUE2* *VALUE3*')
    S('IDS_STARBASEUPGRADEINFOCARD_PROPERTYVALUEITEM_MAXSTAGE', '*VALUE0*: *VALUE1*')
    S('IDS_PLANETUPGRADEINFOCARD_CANQUEUENEXTSTAGESTATUS', '*VALUE0*')
    S('IDS_PLANETUPGRADEINFOCARD_STAGE', '*VALUE0*: *VALUE1*')
    S('IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_NEXTSTAGE', '*VALUE0*: *VALUE1* *VALUE2* *VALUE3*')
    S('IDS_PLANETUPGRADEINFOCARD_PATHVALUEITEM_MAXSTAGE', '*VALUE0*: *VALUE1*')
    # The planet details.
    S('IDSPlanetInfoCardPlanetLossBlockedByStarBase', '%s keeps this planet from being lost.')
    S('IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASPLANETISNOTCOLONIZABLE', 'A %s planet cannot be colonized.')
    S('IDS_PLANETDETAILSINFOCARD_CANNOTCOLONIZEASREQUIRESRESEARCH', 'Colonizing it needs %s.')
    S('IDSPlanetInfoCardAllegianceStatus', 'Allegiance: *VALUE0*')
    S('IDS_PLANETDETAILSINFOCARD_PLANETHEALTH', 'Health: *VALUE0* / *VALUE1*')
    S('IDS_PLANETDETAILSINFOCARD_PLANETPOPULATION', 'Population: *VALUE0* / *VALUE1*')
    S('IDS_PLANETDETAILSINFOCARD_CULTURE', 'Culture: *VALUE0*')
    S('IDS_PLANETDETAILSINFOCARD_TAXRATE', 'Tax: *VALUE0*')
    S('IDS_PLANETDETAILSINFOCARD_MODULESLOTS', '*VALUE0*: *VALUE1* / *VALUE2*')
    S('IDS_PLANETUPGRADEINFOCARD_ARTIFACTLEVEL', 'Artifact level: *VALUE0*')
    S('IDS_PLANETDETAILSINFOCARD_RESOURCEASTEROID', '*VALUE0* *VALUE1*: *VALUE2*')
    S('IDS_PLANETDETAILSINFOCARD_ASTEROIDNAME', 'Asteroid')
    S('IDS_PLANETDETAILSINFOCARD_PLANETBONUS', '*VALUE0* *VALUE1*')
    S('IDS_PLANETDETAILSINFOCARD_PLANETBONUSVALUE', '*VALUE0*: *VALUE1*')
    S('IDS_PLANETDETAILSINFOCARD_RELATIONSHIPBONUS', 'Relationship bonus: *VALUE0*')
    for key, text in [('AdditiveCultureSpreadPerc', 'Culture spread'), ('AdditivePopulation', 'Population'),
                      ('AdditivePlanetHealth', 'Planet health'), ('AdditiveSlotsCivilian', 'Civilian slots'),
                      ('AdditiveSlotsTactical', 'Tactical slots'), ('AdditiveTaxIncome', 'Tax income'),
                      ('AdditiveTradeIncomePerc', 'Trade income'), ('MetalIncomePerc', 'Metal income'),
                      ('CrystalIncomePerc', 'Crystal income'), ('GravityWellRadiusPerc', 'Gravity well radius'),
                      ('ModuleBuildCostPerc', 'Module cost'), ('ModuleBuildRatePerc', 'Module build rate'),
                      ('PlanetUpgradeBuildCostPerc', 'Upgrade cost'), ('PlanetUpgradeBuildRatePerc', 'Upgrade build rate'),
                      ('PopulationGrowthPerc', 'Population growth'), ('ModuleConstructors', 'Module constructors')]:
        S('IDSPlanetBonusValue' + key, text)
info_card_lines_abilities_and_upgrades()
# ---------------------------------------------------------------- research, user-input and player-screen cards
def research_and_user_input_card_strings():
    # Card lines: '*'-separated literal text and VALUE tokens.
    for sid, text in [
            ('IDSResearchInfoCardModifierValue', '*VALUE0*: *VALUE1* *VALUE2* *VALUE3*'),
            ('IDSResearchInfoCardModifierValueAtMaxLevel', '*VALUE0*: *VALUE1* (max)'),
            ('IDSResearchInfoCardUnlock', 'Unlocks *VALUE0* *VALUE1*'),
            ('IDS_RESEARCHINFOCARD_CAPITALSHIPSIMPROVED', 'Capital ships improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_FRIGATESIMPROVED', 'Frigates improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_MODULESIMPROVED', 'Modules improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_FIGHTERSIMPROVED', 'Fighters improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_STARBASESIMPROVED', 'Star bases improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_PLANETSIMPROVED', 'Planets improved: *VALUE0*'),
            ('IDS_RESEARCHINFOCARD_ALLENTITIES', 'All'),
            ('IDS_RESEARCHINFOCARD_ENTITIESSEPERATOR', ', '),
            ('IDS_RESEARCHINFOCARD_QUEUEDRESEARCHSUBJECTSTATUS', '*VALUE0* *VALUE1*'),
            ('IDS_INFOCARD_STRINGINFO_USERINPUT0_MAPPING', '*VALUE0*: *VALUE1*'),
            ('IDS_INFOCARD_STRINGINFO_USERINPUT1_MAPPING', '*VALUE0*: *VALUE1*'),
            ('IDS_INFOCARD_STRINGINFO_USERINPUT_MAPPINGWITHNOLABEL', 'Key: *VALUE0*'),
            ('IDS_INFOCARD_STRINGINFO_USERINPUT0_EMPTYMAPPING', '*VALUE0*: not bound'),
            ('IDS_INFOCARD_STRINGINFO_USERINPUT1_EMPTYMAPPING', '*VALUE0*: not bound'),
            ('IDS_INFOCARD_CAMERA_ZOOMTOCURSOR', 'Zoom to cursor: *VALUE0*'),
            ('IDS_INFOCARD_SCREENSHOTMODESTATUSSTRING', 'Screenshot mode: *VALUE0*'),
            ('IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACK', 'Auto-attack: *VALUE0*'),
            ('IDS_INFOCARD_CAPITALSHIPATTACK_AUTOATTACKRANGE', 'Auto-attack range: *VALUE0*'),
            ('IDS_INFOCARD_CAPITALSHIPATTACK_COHESIONRANGE', 'Cohesion range: *VALUE0*'),
            ('IDS_INFOCARD_CAPITALSHIPMOVE_GROUPHYPERSPACESTATUS', 'Group jump: *VALUE0*'),
            ('IDS_INFOCARD_STRINGINFO_SETTINGVALUE', 'Currently: *VALUE0*'),
            ('IDS_INFOCARD_SQUADOWNER_SQUADISDOCKEDSTATUS', '*VALUE0*: *VALUE1*'),
            ('IDS_INFOCARD_SQUADOWNER_SQUADHEALTHSTATUS', '*VALUE0*: *VALUE1*'),
            ('IDSEconomyInfoCardIndividualPlanetIncomeOverflow', 'and more'),
            ('IDS_INFOCARD_CAPITALSHIPCURRENTLEVEL', 'Level *VALUE0*'),
            ('IDS_INFOCARD_CURRENTLYUPGRADING_STATUS', 'Training: *VALUE0*'),
            ('IDS_INFOCARD_UPGRADECOST', 'Cost: *VALUE0*'),
            ('IDS_INFOCARD_UPGRADETIME', 'Time: *VALUE0* s'),
            ('IDS_INFOCARD_STRINGINFO_CAPITALSHIPMAXLEVELREACHED', 'Highest level reached'),
            ('IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT0', 'Zoom to the ship: *VALUE0*'),
            ('IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT1', 'Zoom to the star: *VALUE0*'),
            ('IDS_INFOCARD_CAMERAZOOM_TIP_ZOOMINSTANT2', 'Zoom to the galaxy: *VALUE0*'),
            ('IDS_INFOCARD_STRINGINFO_REFUNDAMOUNT', 'Refund: *VALUE0*'),
            ('IDS_INFOCARD_RESEARCHLABCOUNT', '*VALUE0*: *VALUE1*'),
            ('IDS_INFOCARD_CURRENTRALLYPOINT', 'Rally point: *VALUE0*'),
            ('IDS_INFOCARD_NORALLYPOINT', 'No rally point'),
            ('IDS_INFOCARD_NEEDCAPITALSHIPFACTORIES', 'Needs a capital ship factory here.'),
            ('IDS_INFOCARD_NEEDFRIGATEFACTORIES', 'Needs a frigate factory here.'),
            ('IDS_USERINPUTINFOCARD_PLANETUPGRADEPATHSTATUS', '*VALUE0*: *VALUE1* stage *VALUE2* of *VALUE3*'),
            ('IDS_USERINPUTINFOCARD_STARBASEUPGRADESTAGESTATUS', '*VALUE0*: *VALUE1* stage *VALUE2* of *VALUE3*'),
            ('IDS_USERINPUTINFOCARD_PLANETMODULEMAXSLOTCOUNT', '*VALUE0* slots: *VALUE1*'),
            ('IDS_PLAYERSCREENINFOCARD_DIPLOMACYRATE', 'Diplomacy rate: *VALUE0*'),
            ('IDS_PLAYERSCREENINFOCARD_TOTALRELATIONSHIP', 'Total relationship: *VALUE0*')]:
        S(sid, text)
    # The player screen card.
    for sid, text in [
            ('IDSPlayerScreenInfoCardRelationshipWindowName', 'Relationship'),
            ('IDSPlayerScreenInfoCardRelationshipWindowBonusRelationshipStatus', '*VALUE0* feels:'),
            ('IDSPlayerScreenInfoCardRelationshipWindowBonsuRelationshipStatusNumbers', '*VALUE0* (*VALUE2* of *VALUE1*)'),
            ('IDSPlayerScreenInfoCardRelationshipWindowHuman', 'A human player decides for themselves.'),
            ('IDSPlayerScreenInfoCardRelationshipWindowDesc', 'What the relationship is made of:'),
            ('IDSPlayerScreenInfoCardRelationshipWindowRelationshipFactorStatus', '*VALUE0*: *VALUE1*'),
            ('IDSPlayerScreenInfoCardQuestWindowName', 'Mission'),
            ('IDSPlayerScreenInfoCardQuestWindowNoQuestDesc', 'No mission is offered.'),
            ('IDSPlayerScreenInfoCardOtherPlayersAlliance', 'Only the two players of a pact may change it.'),
            ('IDSPlayerScreenInfoCardRequiredRelationship', 'Needs a relationship of *VALUE0*'),
            ('IDSPlayerScreenInfoCardAllianceStatusString', 'Status: *VALUE0*'),
            ('IDSPlayerScreenInfoCardAllianceStatusMutualAlliance', 'agreed by both'),
            ('IDSPlayerScreenInfoCardAllianceStatusAllianceOfferedByActiveOnly', 'offered by you'),
            ('IDSPlayerScreenInfoCardAllianceStatusAllianceOfferedToActiveOnly', 'offered to you'),
            ('IDSPlayerScreenInfoCardAllianceStatusNoAlliance', 'none'),
            ('IDSPlayerScreenInfoCardPeaceTreatyCooldownStatusString', 'Treaty cooldown: *VALUE0*'),
            ('IDSPlayerScreenInfoCardGoToWarButtonDesc', 'Ends every treaty with this player.'),
            ('IDSPlayerScreenInfoCardGiveResourcesButtonNameFormat', 'Give %s'),
            ('IDSPlayerScreenNeedMoreResearchToGiveResources', 'Needs more research to give resources.'),
            ('IDSPlayerScreenInfoCardGiveResourcesButtonNameDesc', 'Gives resources to this player.'),
            ('IDSPlayerScreenInfoCardRejectMissionTitle', 'Reject mission'),
            ('IDSPlayerScreenInfoCardRejectMissionDesc', 'Turns the mission down.'),
            ('IDSPlayerScreenManagePactsButton', 'Manage pacts'),
            ('IDSPlayerScreenManagePactsDesc', 'Shows the pacts with this player.'),
            ('IDSPlayerScreenDiplomaticPoints', 'Diplomatic points'),
            ('IDSPlayerScreenDiplomaticPointsDesc', 'Points earned by relationships.')]:
        S(sid, text)
    for sid, text in [
            ('IDS_InfoCardCreateFleetName', 'Create fleet'),
            ('IDS_InfoCardCreateFleetDescription', 'Makes a fleet of the selected ships.'),
            ('IDS_InfoCardDisbandFleetName', 'Disband fleet'),
            ('IDS_InfoCardDisbandFleetDescription', 'Breaks up the selected fleet.'),
            ('IDS_InfoCardRetreatName', 'Retreat'),
            ('IDS_InfoCardRetreatDescription', 'Sends the selected ships to the nearest friendly planet.')]:
        S(sid, text)
    # The alliance types' names and descriptions and the reasons an alliance
    # may not change, which the player screen card shows: their keys in the
    # code, the text from the key's own words.
    import re
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src', 'Game', 'Player', 'AllianceType.cpp')
    for key in re.findall(r'u"(IDS[A-Z][A-Za-z0-9]+)"', open(src, encoding='utf-8').read()):
        if key not in strings:
            words = re.findall(r'[A-Z][a-z0-9]*', key[3:])
            for prefix in (['Alliance', 'Type', 'Name'], ['Alliance', 'Type', 'Desc'], ['Can', 'Change', 'Alliance']):
                if words[:3] == prefix and len(words) > 3:
                    words = words[3:]
            text = ' '.join(words).lower()
            S(key, text[:1].upper() + text[1:])
    # The key bindings page names each group of inputs and each input: the
    # keys in the code, the text from the name's own words (short capitals
    # such as "AI" kept, the leading "Action" dropped).
    def words_of(name, isInput=False):
        words = re.findall(r'[A-Z]+(?![a-z])|[A-Z][a-z0-9]*|[0-9]+', name)
        if isInput and len(words) > 1 and words[0].lower() == 'action':
            words = words[1:]
        text = ' '.join(w if 1 < len(w) <= 3 and w.isupper() else w.lower() for w in words)
        return text[:1].upper() + text[1:]
    interaction = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src', 'Game', 'Interaction')
    categories = open(os.path.join(interaction, 'UserInputIDCategory.cpp'), encoding='utf-8').read()
    for key in re.findall(r'u"IDSUserInputIDCategory([A-Za-z0-9]+)"', categories):
        S('IDSUserInputIDCategory' + key, words_of(key))
    table = open(os.path.join(interaction, 'UserInputIDTable.h'), encoding='utf-8').read()
    for name, suffix in re.findall(r'\bD\((\w+), (\w+), \w+\)', table):
        if 'IDS_UIMAPPINGNAME_' + suffix not in strings:
            S('IDS_UIMAPPINGNAME_' + suffix, words_of(name, True))
research_and_user_input_card_strings()

# ---------------------------------------------------------------- meshes
POINTS = ['Exhaust', 'Bomb', 'Hangar', 'Above', 'Aura', 'Center', 'Ability-0', 'Ability-1', 'Ability-2', 'ShipBuild']
# The ships' effect lights every material by its self-illumination texture, so
# the meshes of ships, modules and the like name one: a dark one, which lights
# nothing. Orbit bodies and the sky are drawn by effects of their own, with a
# small plain picture of their kind.
SELF_ILLUMINATION_TEXTURE = 'MeshSelfIllumination.tga'
views.tga('Textures/' + SELF_ILLUMINATION_TEXTURE, 8, 8, (0, 0, 0, 255))
BODY_TEXTURES = [('Planet_', 'MeshPlanet.tga', (90, 140, 110, 255)), ('Star_', 'MeshStar.tga', (120, 220, 255, 255)),
                 ('Skybox', 'MeshSky.tga', (40, 20, 10, 255))]
for _, texture, bgra in BODY_TEXTURES:
    views.tga('Textures/' + texture, 8, 8, bgra)
def mesh_textures(name):
    """The mesh's diffuse and self-illumination textures."""
    for prefix, texture, _ in BODY_TEXTURES:
        if name.startswith(prefix):
            return texture, ''
    return '', SELF_ILLUMINATION_TEXTURE
def mesh(name, r, weapons, bomb=True):
    pts = {'Exhaust': (0, 0, -1), 'Bomb': (0, -0.3, 0.8), 'Hangar': (0, -0.3, 0),
           'Above': (0, 1, 0), 'Aura': (0, 0, 0), 'Center': (0, 0, 0), 'Ability-0': (0, 0.5, 0.5), 'Ability-1': (0.5, 0.3, 0),
           'Ability-2': (-0.5, 0.3, 0), 'ShipBuild': (0, 0, 1.2), 'Extractor': (0, 1, 0)}
    h = r * 0.5
    t = ('TXT\nMeshData\n\thasValidTangents TRUE\n\tBoundingRadius %s\n\tMaxBoundingExtents [ %s %s %s ]\n\tMinBoundingExtents [ %s %s %s ]\n'
         '\tNumMaterials 1\n\tMaterial\n\t\tDiffuseTextureFileName "%s"\n\t\tSelfIlluminationTextureFileName "%s"\n\t\tNormalTextureFileName ""\n'
         '\t\tDisplacementTextureFileName ""\n\t\tTeamColorTextureFileName ""\n\t\tDiffuse ffffffff\n\t\tAmbient ff404040\n'
         '\t\tSpecular ff808080\n\t\tEmissive 0\n\t\tGlossiness 0.250000\n'
         % ((f(r), f(h), f(h), f(r), f(-h), f(-h), f(-r)) + mesh_textures(name)))
    identity = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
    points = weapon_points(weapons, h, r)
    names = [p for p in POINTS if bomb or p != 'Bomb'] + (['Extractor'] if is_asteroid(name) else [])
    points += [(p, (pts[p][0] * h, pts[p][1] * h, pts[p][2] * r), identity) for p in names]
    t += '\tNumPoints %d\n' % len(points)
    for p, (x, y, z), rows in points:
        t += ('\tPoint\n\t\tDataString "%s"\n\t\tPosition [ %s %s %s ]\n\t\tOrientation\n' % (p, f(x), f(y), f(z)) +
              ''.join('\t\t\t [ %s %s %s ]\n' % tuple(f(c) for c in row) for row in rows))
    verts = [(-h, 0, -r), (h, 0, -r), (0, 0, r), (0, h, 0)]
    t += '\tNumVertices 4\n'
    for v in verts:
        t += ('\tVertex\n\t\tPosition [ %s %s %s ]\n\t\tNormal [ 0.000000 1.000000 0.000000 ]\n\t\tTangent [ 1.000000 0.000000 0.000000 ]\n'
              '\t\tColor 0\n\t\tU0 0.000000\n\t\tV0 0.000000\n\t\tU1 0.000000\n\t\tV1 0.000000\n' % tuple(f(c) for c in v))
    t += '\tNumTriangles 3\n'
    for a, b, c in [(0, 2, 3), (1, 3, 2), (0, 3, 1)]:
        t += '\tTriangle\n\t\tiVertex0 %d\n\t\tiVertex1 %d\n\t\tiVertex2 %d\n\t\tiMaterial 0\n' % (a, b, c)
    for d in ['UP', 'DOWN', 'LEFT', 'RIGHT', 'FRONT', 'BACK']:
        t += '\tNumCachedVertexIndicesInDirection:%s 0\n' % d
    write('Mesh/%s.mesh' % name, t)
# the sky: a star field shared by every sky and three backdrops (plain meshes, no points drawn)
SKY_BACKDROPS = ['SkyboxBackdrop1', 'SkyboxBackdrop2', 'SkyboxBackdrop3']
for name in ['SkyboxStars'] + SKY_BACKDROPS:
    meshes[name] = (50000.0, [], True)
# The sky the first tutorial turns to (not among the skies a map draws from).
meshes['SkyboxBackdrop5'] = (50000.0, [], True)
for name, (r, w, b) in meshes.items():
    mesh(name, r, w, b)

# ---------------------------------------------------------------- game-wide files
CORE = os.path.join(ROOT, 'tests/Game/Core/Fixtures')
def copy_fixture(src, dst, subs=()):
    t = '\n'.join(read_lines(os.path.join(CORE, src)))
    for a, b in subs:
        assert a in t, a
        t = t.replace(a, b)
    write(dst, t)
ENTRIES = ['BuildShip', 'BuildModuleTactical', 'BuildModuleCivilian', 'BuildModuleResearch', 'UpgradeResearch',
           'UpgradePlanetArtifactLevel', 'UpgradePlanetPopulation', 'UpgradePlanetInfastructure', 'MaxBountyBidCount',
           'UpgradeStarBase', 'BuildMines']
STYLE_WEIGHTS = {'Aggressive': [5, 3, 2, 1, 2, 1, 2, 1, 2, 1, 1], 'Defensive': [3, 5, 2, 1, 2, 1, 2, 2, 1, 2, 2],
                 'Research': [3, 2, 2, 4, 5, 2, 2, 1, 1, 1, 1], 'Economic': [3, 2, 4, 2, 2, 2, 4, 2, 1, 1, 1]}
# a raid of level L: 2 + 2L to 3 + 3L raiders, and one more drawn
RAID_NOBODY = ''.join('\t\tpirateRaidComposition:%d\n\t\t\trequiredShipCount 0\n\t\t\trandomShipCount 0\n' % i for i in range(5))
RAID_FLEETS = ''.join('\t\tpirateRaidComposition:%d\n\t\t\trequiredShipCount 1\n\t\t\trequiredShip\n\t\t\t\ttype "FrigateMarauderRaider"\n'
                      '\t\t\t\tminCount %d\n\t\t\t\tmaxCount %d\n\t\t\trandomShipCount 1\n\t\t\trandomShip\n'
                      '\t\t\t\ttype "FrigateMarauderRaider"\n\t\t\t\tweight 1\n' % (i, 2 + 2 * i, 3 + 3 * i) for i in range(5))
subs = [('healthOnColonize 0.500000', 'healthOnColonize 200.000000'),
        ('baseTaxRatePerPopulation 0.050000', 'baseTaxRatePerPopulation 0.250000'),
        # a planet raises a new builder soon: the first one is what starts a player's economy
        ('moduleConstructorRespawnTime 60.000000', 'moduleConstructorRespawnTime 15.000000'),
        ('moduleConstructorRespawnTimeWithEnemies 120.000000', 'moduleConstructorRespawnTimeWithEnemies 45.000000'),
        # the first two tiers need no laboratory: research starts with the game
        ('tierLabCount-1 1', 'tierLabCount-1 0'), ('tierLabCount-2 2', 'tierLabCount-2 1'), ('tierLabCount-3 3', 'tierLabCount-3 2'),
        # the pirates warn within the first minutes and raid some minutes later, with more raiders as the galaxy grows
        ('firstWarningTime 600.000000', 'firstWarningTime 300.000000'),
        ('minSendRaidTime 900.000000', 'minSendRaidTime 240.000000'), ('maxSendRaidTime 1500.000000', 'maxSendRaidTime 480.000000'),
        (RAID_NOBODY, RAID_FLEETS)] + [
        ('raidStrengthThreshold:%d 0.000000' % i, 'raidStrengthThreshold:%d %s' % (i, f(t))) for i, t in enumerate([0.0, 40.0, 80.0, 160.0, 320.0])]
# What a hit of each attack type does to each armour, as a factor of the
# weapon's damage (the fixture's table is a test pattern: read as factors,
# its zeros and negative values left beam frigates harmless against light
# hulls, among others): each weapon is at its best against what it
# is named for and still hurts everything else.
ARMOURS = ['CapitalShip', 'VeryLight', 'Light', 'Medium', 'Heavy', 'VeryHeavy', 'Module', 'Pirate']
DAMAGE_FACTORS = {'ANTIVERYLIGHT': [0.25, 2.0, 0.75, 0.5, 0.25, 0.25, 0.25, 0.75],
                  'ANTILIGHT': [0.75, 0.75, 1.5, 1.0, 0.5, 0.5, 0.75, 1.5],
                  'ANTIMEDIUM': [1.0, 0.5, 1.0, 1.5, 1.0, 0.75, 0.75, 1.0],
                  'ANTIHEAVY': [1.0, 0.25, 0.75, 1.0, 1.5, 1.25, 1.0, 1.0],
                  'ANTIVERYHEAVY': [1.5, 0.25, 0.5, 0.75, 1.25, 1.5, 1.25, 1.0],
                  'ANTIMODULE': [0.5, 0.25, 0.5, 0.5, 0.5, 0.5, 2.0, 0.5],
                  'COMPOSITE': [1.0] * 8,
                  'CAPITALSHIP': [1.0, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0],
                  'CAPITALABILITY': [1.0] * 8}
import re as _re_damage
_fixture_constants = '\n'.join(read_lines(os.path.join(CORE, 'Gameplay.constants')))
for attack, factors in DAMAGE_FACTORS.items():
    for armour, factor in zip(ARMOURS, factors):
        key = 'DamagePercentBonus:%s:%s ' % (attack, armour)
        found = _re_damage.search(_re_damage.escape(key) + r'-?[0-9.]+', _fixture_constants)
        assert found, key
        subs.append((found.group(0), key + f(factor)))
for style, ws in STYLE_WEIGHTS.items():
    zero = '\t\ttable-%s\n' % style + ''.join('\t\t\t%s 0\n' % e for e in ENTRIES)
    mine = '\t\ttable-%s\n' % style + ''.join('\t\t\t%s %d\n' % (e, w) for e, w in zip(ENTRIES, ws))
    subs.append((zero, mine))
copy_fixture('Gameplay.constants', 'GameInfo/Gameplay.constants', subs)
ev = '\n'.join(read_lines(os.path.join(CORE, 'GameEventData.gameeventdata')))
import re as _re
ev = _re.sub(r'categoryId "[A-Za-z]+"', 'categoryId "Invalid"', ev)
ev = ev.replace('cullList\n\teventTypeCount 1', 'cullList\n\tmaxCount 2\n\teventTypeCount 1')
write('GameInfo/GameEventData.gameeventdata', ev)
ex = 'TXT\nexplosionEffectGroupCount 5\n'
for g, t, shake in [('ExplosionTiny', 1.0, 0.0), ('ExplosionSmall', 2.0, 1.0), ('ExplosionLarge', 4.0, 4.0), ('ExplosionStructure', 3.0, 2.0),
                    ('ExplosionPlanet', 5.0, 6.0)]:
    ex += ('explosionEffectGroup\n\tgroupName "%s"\n\texplosionEffectDefCount 1\n\texplosionEffectDef\n\t\ttotalPlayTime %s\n'
           '\t\tmakeMeshInvisibleTime %s\n\t\tsubExplosionCount 1\n\t\tsubExplosion\n\t\t\ttype "Sound"\n\t\t\tplayTime 0.000000\n'
           '\t\t\tcameraShakeMaxSize %s\n\t\t\tcameraShakeStrength %s\n\t\t\tcameraShakeDuration 1.000000\n'
           '\t\t\texplosionSounds\n\t\t\t\tsoundCount 0\n' % (g, f(t), f(t * 0.25), f(shake * 5.0), f(shake)))
write('GameInfo/Explosions.ExplosionData', ex)
copy_fixture('AchievementsDef.AchievementsDef', 'GameInfo/AchievementsDef.AchievementsDef',
             [('techName "RaceA"', 'techName "RaceKestari"'), ('psiName "RaceB"', 'psiName "RaceVolen"'),
              ('phaseName "RaceC"', 'phaseName "RaceMarauder"'), ('pirateBaseName "PlanetPirateBase"', 'pirateBaseName "PlanetAsteroidBelt"')])
# Each achievement's title and description, which the achievements page and
# the completion event show; a description with a threshold takes it in its
# one placeholder.
ACHIEVEMENTS_WITH_THRESHOLD = {
    'HasBuiltSquads', 'HasDoneQuests', 'HasKilledFrigates', 'HasKilledCapitalShips', 'HasKilledModules',
    'HasKilledFighters', 'HasKilledPirates', 'HasKilledTradeShips', 'HasKilledRefineryShips',
    'HasKilledModuleConstructors', 'HasColonizedPlanets', 'HasGivenCredits', 'HasGivenMetal', 'HasGivenCrystal',
    'HasPopulation', 'HasMadeTaxIncome', 'HasMadeTradeIncome', 'HasMadeMetalIncome', 'HasMadeCrystalIncome',
    'HasMadeRefineryIncome', 'HasBombedPlanet', 'HasBoughtMetal', 'HasSoldMetalToMarket', 'HasBoughtCrystal',
    'HasSoldCrystalToMarket', 'HasSoldResourcesToPlayers', 'HasIncreasedBounty', 'HasUsedCulture'}
def achievement_texts():
    import re
    label = None
    for line in read_lines(os.path.join(CORE, 'AchievementsDef.AchievementsDef')):
        if line.startswith('\t') and not line.startswith('\t\t'):
            label = line.strip()
            words = re.sub(r'(?<!^)(?=[A-Z])', ' ', label)
        elif line.startswith('\t\tname "'):
            S(line.split('"')[1], words)
        elif line.startswith('\t\tdesc "'):
            S(line.split('"')[1], words + (': %s.' if label in ACHIEVEMENTS_WITH_THRESHOLD else '.'))
achievement_texts()
TUTORIALS = ['Tutorial-BasicGameplay', 'Tutorial-Resourcing', 'Tutorial-AdvancedResourcing', 'Tutorial-AdvancedInterface']
write('galaxy.manifest', 'TXT\nfileCount %d\nfileName "Random-Small"\nfileName "Random-Medium"\nfileName "Random-Large"\n'
      'fileName "TwinReach"\nfileName "Crossroads"\nfileName "FrontEnd"\n' % (6 + len(TUTORIALS)) +
      ''.join('fileName "%s"\n' % n for n in TUTORIALS))

# ---------------------------------------------------------------- the galaxy view's sky, glows and bloom
write('skybox.manifest', 'TXT\nmeshFileCount %d\n' % len(SKY_BACKDROPS) + ''.join('meshFileName "%s"\n' % n for n in SKY_BACKDROPS))
write('GameInfo/SkyBoxProperties.skyboxstarsdata', 'TXT\nstarsMesh "SkyboxStars"\n')
sky = 'TXT\nnumProperties %d\n' % len(SKY_BACKDROPS)
for name, (lite, dark, ambient, dust) in zip(SKY_BACKDROPS, [('fff0e8d8', 'ff302820', 'ff404048', 'ff8090c0'),
                                                              ('ffd8e0f0', 'ff202838', 'ff383848', 'ffc08070'),
                                                              ('ffe8f0e0', 'ff283020', 'ff404038', 'ff70c090')]):
    sky += ('properties\n\tmeshName "%s"\n\tdiffuseLiteColor %s\n\tdiffuseDarkColor %s\n\tambientLiteColor %s\n'
            '\tambientDarkColor %s\n\tspecularColor ffffffff\n\tdustCloudColor %s\n\tnumFarStarIconCloudTextureNames 3\n'
            '\ttextureName ""\n\ttextureName ""\n\ttextureName ""\n\tenvironmentMapName ""\n'
            % (name, lite, dark, ambient, ambient, dust))
write('GameInfo/SkyBoxProperties.skyboxbackdropdata', sky)
write('GameInfo/Corona.coronadata', 'TXT\nstarInfo\n\ttextureName ""\n\tradiusMultiplier 1.600000\nplanetInfo\n'
      '\ttextureName ""\n\tradiusMultiplier 1.150000\ncolonizePlanetInfo\n\tsolidDuration 2.000000\n'
      '\tfadeInDuration 0.500000\n\tfadeOutDuration 1.000000\n\tsize 400.000000\n\tdistanceOffset 150.000000\n')
write('GameInfo/PostProcessData.postprocessdata', 'TXT\ngaussianMultiplier 1.200000\ngaussianStdDev 2.500000\n'
      'particleColorMultiplier 1.000000\nbeamColorMultiplier 1.000000\nshipColorMultiplier 0.600000\n'
      'asteroidColorMultiplier 0.400000\nplanetCoronaColorMultiplier 0.800000\nstarCoronaColorMultiplier 1.000000\n'
      'skyboxColorMultiplier 0.500000\nskyboxIntensityThreshold 0.700000\n')

# ---------------------------------------------------------------- player themes and pictures
def layout(label, texture):
    return '%s\n\ttextureName "%s"\n\tstartTopLeft [ 0 , 0 ]\n\twidth 32\n\theight 32\n\trowItemCount 8\n\thorizontalStride 32\n\tverticalStride 32\n' % (label, texture)
write('Window/PlayerThemesDef.playerThemesDef', 'TXT\ndefaultPlayerThemeGroupName "Kestari"\nspecialPlayerThemeGroupName "Marauder"\nunownedThemeIndex 0\nunknownThemeIndex 1\n')
write('Window/PlayerPicturesDef.playerPicturesDef', 'TXT\ndefaultPlayerPictureGroupName "Portraits"\n')
for g in ['Kestari', 'Volen', 'Marauder']:
    write('Window/%s.playerThemes' % g, 'TXT\nthemeCount 8\n' + ''.join(layout(t, views.player_brush_texture(g, t))
                                                                           for t in ['Icon', 'IconOverlay', 'Picture', 'PlanetIcon']))
write('Window/Portraits.playerPictures', 'TXT\npictureCount 10\n' + ''.join(layout(t, views.player_brush_texture('Portraits', t, 10)) for t in
      ['LargeScreenPicture', 'SmallScreenPicture', 'BottomBarPicture', 'ButtonIcon', 'MediumScreenPicture']))
write('playerThemes.manifest', 'TXT\nfileCount 3\nfileName "Kestari.playerThemes"\nfileName "Volen.playerThemes"\nfileName "Marauder.playerThemes"\n')
write('playerPictures.manifest', 'TXT\nfileCount 1\nfileName "Portraits.playerPictures"\n')

# ---------------------------------------------------------------- HUD window definitions
def chat_areas(label, top, width, height):
    return '%s\n\toffsetFromTop %d\n\tsize [ %d , %d ]\n' % (label, top, width, height)
write('Window/ChatWindow.window', 'TXT\nmessageVisibleTime 8.000000\nmessageFadeTime 2.000000\ntextEntryHeight 20\n'
      'textListTopOffset 24\n' + chat_areas('lowResFloatingAreasDef', 60, 480, 180) +
      chat_areas('highResFloatingAreasDef', 80, 600, 260) + chat_areas('embeddedAreasDef', 520, 600, 160))
write('Window/ChangeNameWindow.window', 'TXT\nsize [ 240 , 24 ]\noffsetFromBottomCenter [ 0 , 220 ]\n')
INFO_CARD_OVERLAYS = ['homePlanet', 'artifactPlanet', 'resourceAsteroidMetal', 'resourceAsteroidCrystal',
                      'unspentAbilityPointsAndUnassignedSquads', 'unspentAbilityPoints', 'unassignedSquads',
                      'partiallyStacked', 'almostFullyStacked', 'fullyStacked', 'fleetLeader']
write('Window/InfoCard.window', 'TXT\nfontDefault "InfoCardStandard"\nfontEntityName "EntityName"\n'
      'fontPlayerName "PlayerName"\nfontPlayerRace "RaceName"\noffsetFromBottomBarBottomRight [ 4 , 0 ]\n'
      'offsetFromTopCenterWhenFullScreenDialogOpen [ -130 , 300 ]\ncategoryGapHeight 6\nminWidth 260\n'
      'minWidthForMultiLineString 240\nentityIconOffsetFromLeft 4\nentityIconOffsetFromTopAndBottom 4\n'
      'entityIconSize [ 40 , 40 ]\nentityNameOffsetFromIcon 6\nentityNameTopTextOffsetFromCenter -8\n'
      'entityNameBottomTextOffsetFromCenter 8\nbigNumberOffset [ 120 , 4 ]\n' +
      ''.join('textPosition-%s\n\toffset %d\n\twidth %d\n' % (n, o, w)
              for n, o, w in [('Label', 0, 120), ('SubLabel', 12, 108), ('DefaultStatistic', 120, 80)]) +
      'iconOverlayDef\n' + ''.join('\t%s "%s"\n' % (o, overlay_brush(o)) for o in INFO_CARD_OVERLAYS) +
      'stringInfoIconSizeDefault [ 16 , 16 ]\nstringInfoTextSizeCredits [ 48 , 16 ]\n'
      'stringInfoTextSizeResource [ 40 , 16 ]\nmaxIndividualPlanetIncomeItems 8\nmaxIndividualOrderItems 4\n'
      'maxIndividualCapitalShips 6\nnextResearchValueIcon "%s"\n' % HB('InfoCardNextResearchValue'))

# ---------------------------------------------------------------- the bars and the game event line
# Rectangles are position and size. The bars' own brushes are the HUD set's.
def rect(label, x, y, w, h, indent='\t'):
    return '%s%s [ %d , %d , %d , %d ]\n' % (indent, label, x, y, w, h)
# The tab window every full screen of the game shares: its tab buttons down
# the left, the title above the content, the close button at the top right.
# The in-game screens share one look from the in-game screens' brush set, the
# front end's screens another from the front end's.
def screen_tab_window(title, in_game=False):
    t = ('tabWindow\n\ttopLeftOffset [ 0 , 0 ]\n\tbuttonTopLeftOffset [ 8 , 60 ]\n\tbuttonSize [ 150 , 36 ]\n'
            + rect('buttonIndicatorArea', 130, 4, 12, 12) + '\tbuttonIndicatorBackdrop ""\n'
            '\ttitleStringId "%s"\n\ttitleFontId "TabbedScreenTitle"\n' % title
            + rect('titleArea', 170, 8, 680, 36) + rect('titleOverlayArea', 170, 8, 680, 36) + '\ttitleOverlay ""\n'
            + rect('buttonsBackdropArea', 0, 50, 166, 700) + rect('buttonsBackdropDetailArea', 0, 50, 166, 40)
            + rect('contentArea', 176, 56, 840, 700) + '\tbuttonsBackdrop ""\n\tbuttonsBackdropDetail ""\n\tcontentBackdrop ""\n'
            '\tnonActiveButtonInternals\n\t\tfontId "ButtonLabel"\n\t\ticonOffsetFromLeft 4\n\t\ttextOffsetFromLeft 40\n'
            '\t\tunderlay ""\n\t\toverlay ""\n'
            '\tactiveButtonInternals\n\t\tfontId "WindowTitle"\n\t\ticonOffsetFromLeft 4\n\t\ttextOffsetFromLeft 40\n'
            '\t\tunderlay ""\n\t\toverlay ""\n'
            '\tcloseButton\n' + rect('area', 980, 8, 36, 36, '\t\t') + '\t\tfontId "ButtonLabel"\n\t\ticonOffsetFromLeft 0\n'
            '\t\ttextOffsetFromLeft 0\n\t\tunderlay ""\n\t\toverlay ""\n\t\ticon ""\n\t\ttext "%s"\n' % S('IDS_INGAMESCREEN_CLOSE', 'X'))
    return name_brushes(t, 'InGameScreen', SB) if in_game else name_brushes(t, 'FrontEndScreen', FB)
def summary(label, x, icon=True):
    t = label + '\n' + rect('area', x, 4, 90 if icon else 50, 32) + '\tfontId "AssetAndResourceAmount"\n'
    if icon:
        t += rect('iconArea', 0, 4, 24, 24) + rect('textArea', 26, 0, 64, 32)
    return t
def cap(label, low, high):
    return (label + '\n\thighResGapTolerance 120\n' + rect('lowResArea', *low) + rect('highResArea', *high) +
            '\tlowResBrush ""\n\thighResBrush ""\n' + rect('playerIconArea', 8, 8, 40, 40) +
            rect('playerNameArea', 52, 8, 140, 24) + '\tplayerNameFont "PlayerName"\n')
# The five screen buttons left of the resources, the two camera buttons right of the slots.
# The screen buttons start 40 in: on the smallest screen (1024 wide) the bar's
# left edge is at 192, and the empire window's options strip, which lies
# over the bar, reaches to 220.
top_buttons = (''.join('%s\n' % n + rect('area', 40 + 28 * i, 4, 26, 32) + '\tonBrush ""\n\toffBrush ""\n'
                       for i, n in enumerate(['openEscapeMenuButton', 'openResearchButton', 'openPlayersButton',
                                              'openRelationshipsButton', 'openNPCButton'])) +
               ''.join('%s\n' % n + rect('area', 580 + 28 * i, 4, 26, 32) + '\tonBrush ""\n\toffBrush ""\n'
                       for i, n in enumerate(['toggleAttachedToEntityButton', 'toggleScreenShotModeButton'])))
write('Window/TopBar.window', name_brushes('TXT\nsize [ 640 , 40 ]\n' + summary('creditsSummaryWindow', 180) +
      summary('metalSummaryWindow', 275) + summary('crystalSummaryWindow', 370) + top_buttons +
      summary('shipSlotSummaryWindow', 470, False) + summary('capitalShipSlotSummaryWindow', 525, False) +
      cap('leftCap', (0, 0, 100, 40), (-200, 0, 200, 56)) + cap('rightCap', (-100, 0, 100, 40), (0, 0, 200, 56)), 'TopBar'))
INFO_ITEMS = ['ShipHull', 'ShipShield', 'ShipAntimatter', 'MilitaryPlayerRanking', 'CivilianPlayerRanking',
              'EconomyPlayerRanking', 'PlanetAllegiance', 'PlanetBonus', 'PlanetHealth']
INFO_ICONS = ['entityInfoInfoCardIcon', 'planetAllegianceIcon', 'planetBonusIcon', 'planetHealthIcon', 'hullIcon',
              'shieldIcon', 'antiMatterIcon', 'militaryPlayerRankingSmallIcon', 'militaryPlayerRankingLargeIcon',
              'civilianPlayerRankingSmallIcon', 'civilianPlayerRankingLargeIcon', 'economyPlayerRankingSmallIcon',
              'economyPlayerRankingLargeIcon']
# Ship items in the first row, rankings in the second, planet items in the third.
INFO_PLACES = [(0, 0), (110, 0), (220, 0), (0, 30), (110, 30), (220, 30), (0, 60), (110, 60), (220, 60)]
entity_info = ('entityInfoWindow\n' + rect('area', 620, 40, 330, 90) + rect('iconArea', 0, 2, 24, 24) +
               rect('textArea', 28, 0, 80, 28) +
               ''.join(rect(n, x, y, 108, 28) for n, (x, y) in zip(INFO_ITEMS, INFO_PLACES)) +
               ''.join('\t%s ""\n' % n for n in INFO_ICONS))
category_def = ('gameEventCategoryButtonDef\n' +
                ''.join('\tcategoryUnderlayBrush-%s ""\n' % c for c in ['Default', 'Ping', 'Production', 'Alliance', 'Threat']) +
                rect('achievementIconArea', 4, 4, 32, 32))
# The action grid's window beside the picture, under the category buttons; the
# six action buttons in two rows of three between the grid and the info panel.
grid_window = ('userInputGridWindow\n' + rect('area', 176, 52, 284, 114) +
               '\tslotSize [ 52 , 52 ]\n\tslotGap [ 6 , 6 ]\n\tbarOffsetFromTop 46\n\tbarWidthModifier -8\n'
               '\tactionInProgressIconOffsetFromCenter [ 0 , 0 ]\n\tautoCastIconOffsetFromCenter [ 0 , 0 ]\n'
               '\tactionInProgressBrushAnimation "ActionInProgressOverlay"\n\tautoCastBrushAnimation "AutoCastEnabledOverlay"\n'
               '\tpassiveAbilityOverlay "%s"\n' % HB('ActionGridPassiveAbilityOverlay'))
def action_button(label, i):
    return (label + '\n' + rect('area', 470 + 46 * (i % 3), 56 + 46 * (i // 3), 40, 40) +
            '\tonBrush ""\n\toffBrush ""\n')
action_buttons = ''.join(action_button(n, i) for i, n in enumerate(
    ['openEntityDetailsButton', 'toggleScuttleButton', 'pingButton', 'increaseGameSpeedButton',
     'decreaseGameSpeedButton', 'toggleIsAutoPlaceModuleActiveButton']))
write('Window/BottomBar.window', name_brushes('TXT\nsize [ 1000 , 170 ]\n' + grid_window + 'pictureWindow\n' +
      rect('area', 40, 30, 120, 120) + action_buttons + entity_info + category_def +
      ''.join('%sGameEventsButton\n' % n + rect('area', 180 + 44 * i, 8, 40, 40)
              for i, n in enumerate(['ping', 'production', 'alliance', 'threat'])), 'BottomBar'))
write('Window/GameEventWindow.window', 'TXT\nfontId "NotificationUser"\nmessageVisibleTime 5.000000\n'
      'messageFadeTime 2.000000\nfloatingAreaDef\n\toffsetFromLeft 0\n\toffsetFromBottom 230\n\tsize [ 600 , 24 ]\n'
      'embeddedAreaDef\n\toffsetFromLeft 0\n\toffsetFromBottom 60\n\tsize [ 600 , 24 ]\n')
write('Window/TutorialWindow.window', 'TXT\nokButton\n' + rect('area', 0, 0, 80, 24) +
      '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n\ttextOffsetFromLeft 8\n\tunderlay ""\n\toverlay ""\n'
      '\ticon ""\n\ttext "IDS_TUTORIALWINDOW_OK"\n' + rect('backdropArea', 200, -190, 600, 180, '') +
      rect('okButtonArea', 700, -44, 80, 24, '') + rect('alternateBackdropArea', 200, -560, 600, 180, '') +
      rect('alternateOkButtonArea', 700, -414, 80, 24, '') + 'messageWidth 560\nborderWidth 8\n')
S('IDS_TUTORIALWINDOW_OK', 'OK')

# ---------------------------------------------------------------- the in-game screens
# The escape menu's, player screen's and research screen's definitions and texts.
def player_diplomacy_defs():
    """The alliance, war and pact parts of the player pages: (keys after the gift panel, keys at the page's end)."""
    def internals(x, y, w, h, indent):
        return (indent + 'buttonInternals\n' + rect('area', x, y, w, h, indent + '\t') +
                indent + '\tfontId "ButtonLabel"\n' + indent + '\ticonOffsetFromLeft 4\n' +
                indent + '\ttextOffsetFromLeft 28\n' + indent + '\tunderlay ""\n' + indent + '\toverlay ""\n')
    def toggle(label, x, y, text, indent):
        return (indent + label + '\n' + rect('area', x, y, 200, 36, indent + '\t') + internals(0, 2, 170, 32, indent + '\t') +
                indent + '\tbuttonIcon ""\n' + indent + '\tbuttonTextId "%s"\n' % text +
                rect('statusArea', 174, 4, 24, 24, indent + '\t') + indent + '\tstatusIcon ""\n')
    # Alliances in a column beside the portrait, the war button and the pact toggle beside them.
    mid = rect('alliancesBackdropArea', 230, 236, 460, 210) + '\talliancesBackdrop ""\n\tallianceWindowSharedDef\n'
    mid += internals(0, 2, 170, 32, '\t\t') + rect('statusArea', 176, 4, 28, 28, '\t\t')
    for status, text in [('MutualAlliance', 'Leave %s'), ('AllianceOfferedByActiveOnly', 'Withdraw %s'),
                         ('AllianceOfferedToActiveOnly', 'Accept %s'), ('NoAlliance', 'Offer %s')]:
        mid += '\t\t%s\n\t\t\tstatusIcon ""\n\t\t\tbuttonText "%s"\n' % (
            status, S('IDS_PLAYERSCREEN_ALLIANCEBUTTON_' + status.upper(), text))
    for alliance in ['Trade', 'ExternalVision', 'InternalVision', 'CeaseFire', 'PeaceTreaty', 'ResearchPact',
                     'EfficiencyPact', 'AntimatterPact', 'ArmorPact', 'BeamWeaponPact', 'CulturePact', 'MetalCrystalPact',
                     'ThrusterPact', 'PhaseJumpPact', 'PlanetBombingPact', 'ShieldPact', 'MarketPact',
                     'EnergyWeaponCooldownPact', 'MassReductionPact', 'SupplyPact', 'TacticalSlotsPact',
                     'WeaponCooldownPact', 'TradeIncomePact']:
        mid += '\t\t%s\n\t\t\tbuttonIcon ""\n' % alliance
    for i, key in enumerate(['ceaseFire', 'peaceTreaty', 'trade', 'externalVision', 'internalVision']):
        mid += '\t%sAllianceWindowDef\n' % key + rect('area', 240, 240 + 40 * i, 210, 36, '\t\t')
    mid += toggle('managePactsWindowDef', 470, 290, 'IDSPlayerScreenManagePactsButton', '\t')
    mid += ('\tgoToWarWindowDef\n' + rect('area', 470, 240, 210, 36, '\t\t') + internals(0, 2, 140, 32, '\t\t') +
            '\t\tbuttonIcon ""\n\t\tbuttonTextId "%s"\n' % S('IDS_PLAYERSCREEN_GOTOWAR', 'Declare war') +
            rect('cooldownTimeBackdropArea', 144, 2, 64, 32, '\t\t') + rect('cooldownTimeArea', 148, 6, 56, 24, '\t\t') +
            '\t\tcooldownTimeFrame ""\n\t\tcooldownTimeUnderlay ""\n\t\tcooldownTimeOverlay ""\n'
            '\t\tcooldownTimeFontId "Label"\n')
    # The pact panel covers the page: the two players on top, their pacts in two columns below.
    tail = ('\tplayerScreenManagePactsDef\n' + rect('area', 0, 0, 840, 700, '\t\t') + '\t\tbuttonsBackdrop ""\n' +
            rect('buttonsArea', 10, 190, 820, 290, '\t\t') + rect('icon1Area', 20, 20, 48, 48, '\t\t') +
            rect('name1Area', 76, 20, 330, 48, '\t\t') + rect('icon2Area', 440, 20, 48, 48, '\t\t') +
            rect('name2Area', 496, 20, 330, 48, '\t\t') + rect('label1Area', 20, 80, 400, 24, '\t\t') +
            rect('label2Area', 440, 80, 400, 24, '\t\t') + '\t\tnameFont "WindowTitle"\n\t\tlabelFont "Label"\n')
    tail += toggle('closeScreenButtonDef', 620, 640, S('IDS_PLAYERSCREEN_MANAGEPACTS_CLOSE', 'Back'), '\t\t')
    for i in range(12):
        tail += '\t\tpactButton%dDef\n' % (i + 1) + rect('area', 20 + 420 * (i // 6), 200 + 44 * (i % 6), 210, 36, '\t\t\t')
    S('IDS_PLAYERSCREEN_RELATIONSHIPLABELYOU', 'You are %s toward them (%.2f)')
    S('IDS_PLAYERSCREEN_RELATIONSHIPLABELTHEM', 'They are %s toward you (%.2f)')
    return mid, tail


def mission_offer_defs():
    """The mission-offer button's and the mission composer's definitions of a player page (nested under
    "playerTabContentWindowDef" as "offerMissionWindowDef" and "createMissionWindowDef"), with their texts."""
    def internals(indent):
        return (indent + 'buttonInternals\n' + indent + '\tfontId "ButtonLabel"\n' + indent + '\ticonOffsetFromLeft 4\n' +
                indent + '\ttextOffsetFromLeft 28\n' + indent + '\tunderlay ""\n' + indent + '\toverlay ""\n')
    offer = ('\tofferMissionWindowDef\n' + rect('area', 240, 230, 260, 40, '\t\t') + internals('\t\t') +
             '\t\tbuttonIcon ""\n\t\tbuttonTextId "%s"\n' % S('IDS_PLAYERSCREEN_OFFERMISSION', 'Offer a mission') +
             rect('statusArea', 224, 4, 32, 32, '\t\t') + '\t\tnoMissionStatusIcon ""\n\t\tmissionOfferedStatusIcon ""\n')
    def button(label, x, y, w=200, text=None):
        t = '\t\t%s\n' % label + rect('area', x, y, w, 32, '\t\t\t') + internals('\t\t\t')
        if text is not None:
            t += '\t\t\tbuttonIcon ""\n\t\t\tbuttonTextId "%s"\n' % text
        return t
    create = ('\tcreateMissionWindowDef\n' + rect('area', 0, 0, 840, 700, '\t\t') + '\t\tbuttonsBackdrop ""\n' +
              rect('buttonsArea', 20, 80, 800, 560, '\t\t') + '\t\tlabelFont "Label"\n\t\tstrengthFont "Label"\n')
    for i, name in enumerate(['typeLabelArea', 'targetLabelArea', 'durationLabelArea', 'amountLabelArea',
                              'rewardLabelArea', 'pirateFleetTextArea', 'starLabelArea', 'planetTypeLabelArea',
                              'planetNameLabelArea']):
        create += rect(name, 40, 90 + 40 * i, 180, 32, '\t\t')
    create += button('cancelOfferMissionDef', 440, 600, text=S('IDS_PLAYERSCREEN_CANCELMISSION', 'Cancel'))
    create += button('submitOfferMissionDef', 640, 600, text=S('IDS_PLAYERSCREEN_SUBMITMISSION', 'Offer'))
    types = [('BombAnyPlanet', 'Bomb a planet'), ('GiveResources', 'Give resources'), ('KillShips', 'Destroy ships'),
             ('KillCapitalShips', 'Destroy capital ships'), ('KillCivilianStructures', 'Destroy civilian structures'),
             ('KillTacticalStructures', 'Destroy tactical structures'), ('SendEnvoy', 'Send an envoy')]
    create += button('changeMissionTypeDef', 240, 90)
    for name, text in types:
        create += '\t\t\t%s\n\t\t\t\ticon ""\n\t\t\t\ttext "%s"\n' % (name, S('IDS_PLAYERSCREEN_MISSIONTYPE_%s' % name.upper(), text))
    create += button('playerTargetDef', 240, 130)
    quantities = [('TimeLimit', 'Time: %s min'), ('PriceCredits', 'Credits asked: %s'), ('PriceMetal', 'Metal asked: %s'),
                  ('PriceCrystal', 'Crystal asked: %s'), ('RewardCredits', 'Credits paid: %s'),
                  ('RewardMetal', 'Metal paid: %s'), ('RewardCrystal', 'Crystal paid: %s'),
                  ('KillShips', 'Ships: %s'), ('KillCapitalShips', 'Capital ships: %s'),
                  ('KillTacticalStructures', 'Tactical structures: %s'),
                  ('KillCivilianStructures', 'Civilian structures: %s')]
    create += '\t\tquantityButtonSharedDef\n'
    for name, text in quantities:
        create += '\t\t\t%s\n\t\t\t\tlabel "%s"\n\t\t\t\tbrush ""\n' % (name, S('IDS_PLAYERSCREEN_MISSION%s' % name.upper(), text))
    keys = ['timeLimitDef', 'priceCreditsDef', 'priceMetalDef', 'priceCrystalDef', 'rewardCreditsDef',
            'rewardMetalDef', 'rewardCrystalDef', 'killShipsDef', 'killCapitalShipsDef',
            'killTacticalStructuresDef', 'killCivilianStructuresDef']
    # The price and reward rows share a line (only one kind shows at a time); so do the four kill counts.
    places = [(240, 170), (240, 210), (450, 210), (660, 210), (240, 210), (450, 210), (660, 210),
              (240, 250), (240, 250), (240, 250), (240, 250)]
    for key, (x, y) in zip(keys, places):
        create += button(key, x, y)
    for i, key in enumerate(['planetStarDef', 'planetTypeDef', 'planetNameDef']):
        create += button(key, 240 + 210 * i, 290)
    create += button('changeLevelDef', 240, 330, text=S('IDS_PLAYERSCREEN_CHANGEMISSIONLEVELBUTTON', 'Change level'))
    for key, text in [('IDSPlayerScreenInfoCardOfferMissionButtonDesc', 'Offers this player a mission and its reward.'),
                      ('IDSPlayerScreenCreateMissionActionButton', 'Mission'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONTYPEDESC', 'What the player must do.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONTARGETDESC', 'The player the mission is against.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONREWARD', 'What you pay when the mission succeeds.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONPRICE', 'What the player must give.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONKILLVALUE', 'How many must be destroyed.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONTIME', 'The time the player has.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONPLANET', 'The planet to bomb.'),
                      ('IDS_PLAYERSCREEN_CHANGEMISSIONLEVEL', 'The size of the mission.'),
                      ('IDS_OFFERMISSIONBUTTON_COMPLETEDSTATUS', 'The mission succeeded.'),
                      ('IDS_OFFERMISSIONBUTTON_FAILEDSTATUS', 'The mission failed.'),
                      ('IDS_QUESTINFOCARDSTATUS_TARGET', 'Target: *VALUE0*'),
                      ('IDS_QUESTINFOCARDSTATUS_TIME', 'Time left: *VALUE0*'),
                      ('IDS_OFFERMISSIONSCREEN_PIRATEFLEETLABEL', 'Pirate fleet:')]:
        S(key, text)
    return offer, create


def market_page():
    """The NPC screen's market page after its tab keys, unindented (the NPC screen nests it)."""
    def internals(label, x, y, indent):
        return ('%s%s\n' % (indent, label) + rect('area', x, y, 120, 32, indent + '\t') +
                '%s\tfontId "ButtonLabel"\n%s\ticonOffsetFromLeft 4\n%s\ttextOffsetFromLeft 28\n'
                '%s\tunderlay ""\n%s\toverlay ""\n' % ((indent,) * 5))
    def amounts(label, small, large):
        return ('\t%s\n\t\tsmallAmount %.6f\n\t\tlargeAmount %.6f\n' % (label, small, large))
    t = (rect('metalPictureArea', 20, 80, 64, 64, '') + rect('crystalPictureArea', 20, 330, 64, 64, '') +
          rect('titleArea', 0, 0, 840, 40, '') + rect('titleTextArea', 10, 4, 820, 32, '') +
          'metalPictureBrush ""\ncrystalPictureBrush ""\ntitleBackdrop ""\ntitleOverlay ""\n'
          'titleFont "WindowSubTitle"\ntitleString "%s"\n' % S('IDS_MARKETSCREEN_TITLE', 'Market'))
    t += ('sharedResourceWindowDef\n' + amounts('bucketQuantityButtonPressAmount', 100, 1000) +
          amounts('bucketPriceButtonPressAmount', 0.05, 0.25) + amounts('buyButtonPressAmount', 100, 1000) +
          amounts('sellButtonPressAmount', 100, 1000) +
          internals('bucketQuantityButtonInternals', 10, 130, '\t') + internals('bucketPriceButtonInternals', 140, 130, '\t') +
          internals('sellButtonInternals', 140, 90, '\t') + internals('buyButtonInternals', 10, 90, '\t') +
          '\tpriceFont "AssetAndResourceAmount"\n')
    for key, y in [('metal', 60), ('crystal', 310)]:
        name = key.capitalize()
        t += ('%sWindowDef\n' % key + rect('area', 100, y, 300, 180) + rect('backdropArea', 0, 0, 300, 180) +
              '\tbackdropBrush ""\n\tbuyButtonIcon ""\n\tsellButtonIcon ""\n\tbucketQuantityButtonIcon ""\n'
              '\tbucketPriceButtonIcon ""\n\tbucketPriceButtonIconWhenLowest ""\n\tpriceBackdrop ""\n\tpriceOverlay ""\n' +
              rect('buyPriceArea', 10, 50, 120, 32) + rect('sellPriceArea', 140, 50, 120, 32) +
              '\tbuyButtonFormat "%s"\n' % S('IDSMarketScreenBuy%sFormat' % name, 'Buy %d') +
              '\tsellButtonFormat "%s"\n' % S('IDSMarketScreenSell%sFormat' % name, 'Sell %d') +
              '\tbucketQuantityButtonFormat "%s"\n' % S('IDSMarketScreenBucketQuantity%sFormat' % name, 'Offer %s') +
              '\tbucketPriceButtonFormat "%s"\n' % S('IDSMarketScreenBucketPrice%sFormat' % name, 'At %s'))
    t += ('graphWindowDef\n' + rect('area', 420, 60, 400, 300) + rect('graphArea', 10, 10, 380, 280) +
          '\tbackdrop ""\n\toverlay ""\n\tmetalLineColor ffc0c0c0\n\tcrystalLineColor ff40c0ff\n'
          'sharedPriceWindowDef\n' + rect('buyPriceArea', 0, 0, 90, 24) + rect('sellPriceArea', 0, 28, 90, 24) +
          '\tfontId "AssetAndResourceAmount"\n')
    for key, y in [('metal', 380), ('crystal', 440)]:
        t += ('%sPriceWindowDef\n' % key + rect('area', 420, y, 100, 56) + rect('backdropArea', 0, 0, 100, 56) +
              '\tbackdrop ""\n\toverlay ""\n')
    t += (rect('bucketDescArea', 20, 520, 800, 60, '') +
          'bucketDescText "%s"\n' % S('IDS_MARKETSCREEN_BUCKETDESC', 'A bucket offers your stock to the other players at your price.') +
          'bucketDescFont "Label"\n')
    return t


def s11_market_and_relationships():
    """The market card's strings and the relationships screen."""
    # The relationships screen: the middle frame, nine frames around it and their tubes.
    t = 'TXT\n' + screen_tab_window(S('IDS_RELATIONSHIPSCREEN_TITLE', 'Relationships'), True)
    t += ('relationshipsTabContentWindowDef\n\tcurrentPlayerFrame\n' + rect('hoverArea', 320, 250, 200, 200, '\t\t') +
          rect('portraitFrameArea', 36, 0, 128, 128, '\t\t') + rect('portraitPictureArea', 40, 4, 120, 120, '\t\t') +
          rect('portraitDeadOverlayArea', 36, 0, 128, 128, '\t\t') + rect('diplomaticPointsArea', 0, 170, 200, 20, '\t\t') +
          rect('diplomaticPointsLabelArea', 0, 150, 200, 20, '\t\t') +
          '\t\tportraitUnderlay ""\n\t\tportraitOverlay ""\n\t\tportraitOverlayWhenDead ""\n\t\tportraitBackdrop ""\n' +
          rect('portraitBackdropArea', 36, 0, 128, 128, '\t\t') + rect('iconArea', 0, 130, 20, 20, '\t\t') +
          rect('nameArea', 24, 130, 176, 20, '\t\t') +
          '\t\tnameFont "PlayerName"\n\t\tdiplomacyPointsFont "Label"\n\t\tdiplomacyPointsLabelFont "Label"\n'
          '\totherPlayersCount 9\n')
    places = [(60, 40), (60, 280), (60, 520), (300, 560), (560, 560), (620, 520), (620, 280), (620, 40), (340, 40)]
    for x, y in places:
        t += ('\totherPlayerFrame\n' + rect('hoverArea', x, y, 160, 120, '\t\t') +
              rect('portraitFrameArea', 0, 0, 80, 80, '\t\t') + rect('portraitPictureArea', 4, 4, 72, 72, '\t\t') +
              rect('portraitDeadOverlayArea', 0, 0, 80, 80, '\t\t') +
              '\t\tportraitUnderlay ""\n\t\tportraitOverlay ""\n\t\tportraitOverlayWhenDead ""\n' +
              rect('iconArea', 84, 0, 20, 20, '\t\t') + rect('relationshipArea', 84, 24, 76, 20, '\t\t') +
              '\t\trelationshipFont "Label"\n')
    t += ''.join('\t%s ""\n' % b for b in ['leftUpTube', 'rightUpTube', 'sideTube', 'leftDownTube', 'rightDownTube', 'downTube',
                                           'leftUpTubeCaps', 'rightUpTubeCaps', 'sideTubeCaps', 'leftDownTubeCaps',
                                           'rightDownTubeCaps', 'downTubeCaps'])
    for i, n in enumerate(['One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine']):
        x, y = places[i]
        t += rect('otherPlayer%sTubeArea' % n, min(x + 80, 420), min(y + 60, 350), abs(420 - x - 80) + 8, abs(350 - y - 60) + 8)
    t += rect('legendArea', 20, 660, 800, 30) + '\tlegendFont "Label"\n'
    write('Window/RelationshipsScreen.window', t)
    S('IDS_RELATIONSHIPSCREEN_SUBTITLE', 'How each player feels about this one.')
    S('IDS_RELATIONSHIPSCREEN_DIPLOMATICVICTORYPOINTS', '%.0f of %.0f')
    S('IDS_DIPLOMACYPOINTS_LABEL', 'Diplomatic points')
    for key, text in [('PriceTitleFormat', '%s prices'), ('BuyPriceStatus', 'Buy price: *VALUE0*'),
                      ('SellPriceStatus', 'Sell price: *VALUE0*'), ('PriceDesc', 'What the market pays and asks per unit.'),
                      ('BuyButtonTitleFormat', 'Buy %s'), ('SellButtonTitleFormat', 'Sell %s'),
                      ('BuyButtonPriceStatus', 'Costs *VALUE0*'), ('SellButtonPriceStatus', 'Brings *VALUE0*'),
                      ('BuyButtonPriceResearchBonus', 'Research bonus: *VALUE0*'),
                      ('BuyButtonDesc', 'Buys from the market.'), ('SellButtonDesc', 'Sells to the market.'),
                      ('BucketPriceButtonTitle', 'Bucket price'), ('BucketPriceButtonPricePercStatus', 'Asking *VALUE0* of the range'),
                      ('BucketIsLowestPriceStatus', 'Cheapest offer: *VALUE0*'), ('BucketIsLowestPriceTrue', 'yes'),
                      ('BucketIsLowestPriceFalse', 'no'), ('BucketTotalPriceStatus', 'Worth *VALUE0*'),
                      ('BucketPriceButtonDesc', 'Sets the price of your offer.'),
                      ('BucketQuantityButtonTitle', 'Bucket quantity'), ('CombinedBucketQuantity', 'Offered by all: *VALUE0*'),
                      ('BucketQuantityButtonDesc', 'Moves stock into or out of your offer.')]:
        S('IDSMarketScreenInfoCard' + key, text)


def s11_player_page_panels():
    """The ranking panel's and the quest panel's definitions of a player page (ranking, quest)."""
    ranking = ('\trankingWindowDef\n' + rect('area', 240, 160, 560, 300, '\t\t') + '\t\tbackdrop ""\n'
               '\t\trankingGroupSharedDef\n' + rect('iconArea', 0, 0, 32, 32, '\t\t\t') +
               rect('nameArea', 36, 0, 160, 32, '\t\t\t') + rect('numberArea', 200, 0, 60, 32, '\t\t\t') +
               '\t\t\tnameFont "Label"\n\t\t\tnumberFont "StatisticsNumber"\n\t\t\tsubRankingTypesFont "ListItemSmall"\n'
               '\t\t\tsubRankingTypesStartTopLeft [ 36 , 36 ]\n\t\t\tsubRankingTypesHeight 20\n'
               '\t\t\tsubRankingTypesNumberLeftOffset 164\n')
    for i, key in enumerate(['militiary', 'civilian', 'economy', 'diplomacy']):
        ranking += ('\t\t%sGroupDef\n' % key + rect('area', 280 * (i % 2), 150 * (i // 2), 270, 140, '\t\t\t') +
                    '\t\t\ticon ""\n\t\t\ttitleColor ffffd700\n')
    def label(key, y, sid, text):
        return ('\t\t%s\n' % key + rect('area', 8, y, 120, 20, '\t\t\t') + '\t\t\ttext "%s"\n' % S(sid, text) +
                '\t\t\tfont "Label"\n')
    def value(key, x, y):
        return '\t\t%s\n' % key + rect('area', x, y, 130, 20, '\t\t\t') + '\t\t\ttextOffsetFromLeft 22\n\t\t\tfont "Label"\n'
    quest = ('\tquestWindowDef\n' + rect('area', 240, 240, 560, 220, '\t\t') + '\t\tbackdrop ""\n' +
             label('titleLabelDef', 8, 'IDSPlayerScreenQuestTitleLabel', 'Mission') +
             label('statusLabelDef', 56, 'IDSPlayerScreenQuestStatusLabel', 'Status') +
             label('targetLabelDef', 32, 'IDSPlayerScreenQuestTargetLabel', 'Target') +
             label('rewardLabelDef', 128, 'IDSPlayerScreenQuestRewardLabel', 'Reward') +
             label('penaltyLabelDef', 152, 'IDSPlayerScreenQuestPenaltyLabel', 'Penalty') +
             label('planetLabelDef', 104, 'IDSPlayerScreenQuestPlanetLabel', 'Planet') +
             value('targetDef', 130, 32) + value('planetDef', 130, 104) + value('happinessRewardDef', 130, 128) +
             value('happinessPenaltyDef', 130, 152) + value('creditRewardDef', 270, 128) +
             value('metalRewardDef', 410, 128) + value('crystalRewardDef', 410, 152) + value('status1Def', 130, 56) +
             value('status2Def', 270, 56) + value('status3Def', 410, 56) +
             '\t\thappinessRewardIcon ""\n\t\thappinessPenaltyIcon ""\n\t\tcreditRewardIcon ""\n'
             '\t\tmetalRewardIcon ""\n\t\tcrystalRewardIcon ""\n'
             '\t\ttitleDef\n' + rect('area', 130, 8, 300, 20, '\t\t\t') + '\t\t\tfont "WindowSubTitle"\n'
             '\t\ttimeDef\n' + rect('area', 460, 8, 90, 24, '\t\t\t') +
             '\t\t\tbackdrop ""\n\t\t\toverlay ""\n\t\t\tfont "Label"\n'
             '\t\trejectMissionButtonDef\n\t\t\tbuttonInternals\n' + rect('area', 400, 180, 150, 32, '\t\t\t\t') +
             '\t\t\t\tfontId "ButtonLabel"\n\t\t\t\ticonOffsetFromLeft 4\n\t\t\t\ttextOffsetFromLeft 28\n'
             '\t\t\t\tunderlay ""\n\t\t\t\toverlay ""\n\t\t\tbuttonIcon ""\n'
             '\t\t\tbuttonTextId "%s"\n' % S('IDSPlayerScreenRejectMission', 'Reject'))
    return ranking, quest


def player_tab_content_def():
    """The look shared by every page of the player screen (nested under "playerTabContentWindowDef")."""
    diplomacy, pact_panel = player_diplomacy_defs()
    t = (rect('portraitFrameArea', 20, 20, 200, 240) + rect('portraitPictureArea', 28, 28, 184, 224) +
         '\tportraitUnderlay ""\n\tportraitOverlay ""\n\tportraitOverlayWhenDead ""\n' +
         rect('iconArea', 240, 20, 48, 48) + rect('nameArea', 296, 20, 400, 48) + '\tnameFont "WindowTitle"\n')
    ranking, quest = s11_player_page_panels()
    t += ranking
    t += ('\ttradeResourcesWindowDef\n' + rect('area', 240, 160, 400, 60, '\t\t') + '\t\tbackdrop ""\n'
          '\t\ttradeResourceButtonSharedDef\n\t\t\tbuttonPressAmount\n\t\t\t\tsmallAmount 100.000000\n'
          '\t\t\t\tlargeAmount 1000.000000\n')
    for i, (key, name) in enumerate([('Credits', 'credits'), ('Metal', 'metal'), ('Crystal', 'crystal')]):
        t += ('\t\ttrade%sButtonDef\n' % key + rect('area', 8 + 130 * i, 14, 124, 32, '\t\t\t') +
              '\t\t\tfontId "ButtonLabel"\n\t\t\ticonOffsetFromLeft 4\n\t\t\ttextOffsetFromLeft 28\n'
              '\t\t\tunderlay ""\n\t\t\toverlay ""\n\t\t\ticon ""\n'
              '\t\t\ttextFormat "%s"\n' % S('IDSPlayerScreenGive%sFormat' % key, 'Give %%d %s' % name))
    t += diplomacy
    offer_mission, create_mission = mission_offer_defs()
    t += offer_mission
    t += ('\thappinessWindowDef\n' + rect('area', 240, 80, 400, 60, '\t\t') + rect('textArea', 300, 4, 90, 24, '\t\t') +
          rect('barArea', 10, 34, 380, 16, '\t\t') + '\t\tbarIndicatorSize [ 8 , 16 ]\n\t\ttextFontId "Label"\n'
          '\t\tbackdropForAIPlayer ""\n\t\tbackdropForHumanPlayer ""\n\t\toverlay ""\n\t\tbarIndicator ""\n')
    t += quest
    t += create_mission
    t += pact_panel
    return t


# ---------------------------------------------------------------- the galaxy information panel and the saved-game windows
def saved_game_windows():
    """Writes the panel, the save-type selector and the options screen's
    saved-games page; returns the load pages of the single-player screen
    and of the escape menu, by key."""
    for n, t in [('Solo', 'Solo'), ('TwoTeamsOfTwo', '2 teams of 2'), ('TwoTeamsOfThree', '2 teams of 3'),
                 ('TwoTeamsOfFour', '2 teams of 4'), ('TwoTeamsOfFive', '2 teams of 5'),
                 ('ThreeTeamsOfTwo', '3 teams of 2'), ('ThreeTeamsOfThree', '3 teams of 3'),
                 ('FourTeamsOfTwo', '4 teams of 2'), ('FiveTeamsOfTwo', '5 teams of 2'), ('FFA', 'Free for all')]:
        S('IDS_GalaxyScenarioGameType_' + n, t)
    def line(label, y, sid, text):
        return '\t%s\n%s\t\tvalueOffsetFromLeft 150\n\t\tlabelStringId "%s"\n' % (
            label, rect('area', 0, y, 440, 22, '\t\t'), S(sid, text))
    write('Window/GalaxyInfo.window', 'TXT\nfontId "Label"\npictureDef\n' +
          rect('pictureArea', 0, 0, 440, 220) + rect('pictureTextureArea', 4, 4, 432, 212) +
          '\tpictureUnderlay ""\n\tpictureOverlay ""\nscenarioContentDef\n' + rect('descArea', 0, 360, 440, 100) +
          line('scenarioNameDef', 230, 'IDS_GALAXYINFO_SCENARIONAME', 'Galaxy') +
          line('playerCountDef', 256, 'IDS_GALAXYINFO_PLAYERCOUNT', 'Players') +
          line('planetCountDef', 282, 'IDS_GALAXYINFO_PLANETCOUNT', 'Planets') +
          line('starCountDef', 308, 'IDS_GALAXYINFO_STARCOUNT', 'Stars') +
          line('recommendedGameTypesDef', 334, 'IDS_GALAXYINFO_GAMETYPES', 'Recommended for') +
          rect('invalidScenarioMessageArea', 0, 256, 440, 60) + '\tinvalidScenarioMessageString "%s"\n' % S(
              'IDS_GALAXYINFO_INVALIDSCENARIO', 'This galaxy was made for another version and cannot be played.') +
          'savedFileContentDef\n' +
          line('fileNameDef', 230, 'IDS_GALAXYINFO_FILENAME', 'File') +
          line('playerCountDef', 256, 'IDS_GALAXYINFO_SAVEDPLAYERCOUNT', 'Players') +
          line('gameTimeDef', 282, 'IDS_GALAXYINFO_GAMETIME', 'Game time') +
          line('saveTimeDef', 308, 'IDS_GALAXYINFO_SAVETIME', 'Saved at') +
          rect('saveDateArea', 150, 334, 290, 22) + rect('invalidSaveFileMessageArea', 0, 256, 440, 60) +
          '\tinvalidSaveFileMessageString "%s"\n' % S(
              'IDS_GALAXYINFO_INVALIDSAVEFILE', 'This file was written by another version and cannot be loaded.'))
    types = [('SavedSinglePlayer', 'Saved single-player games'), ('SavedMultiPlayer', 'Saved multiplayer games'),
             ('AutoSavedSinglePlayer', 'Autosaved single-player games'),
             ('AutoSavedMultiPlayer', 'Autosaved multiplayer games'),
             ('RecordedSinglePlayer', 'Recorded single-player games'),
             ('RecordedMultiPlayer', 'Recorded multiplayer games'),
             ('AutoRecordedSinglePlayer', 'Automatic single-player recordings'),
             ('AutoRecordedMultiPlayer', 'Automatic multiplayer recordings')]
    write('Window/SelectGameSaveType.window', 'TXT\nchangeTypeButton\n' + rect('area', 0, 0, 360, 30) +
          '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n\ttextOffsetFromLeft 8\n\tunderlay ""\n\toverlay ""\n'
          '\ticon ""\n\ttext "%s"\n' % S('IDS_SAVETYPE_CHANGE', 'Change kind') +
          ''.join('labelText-%s "%s"\n' % (n, S('IDS_SAVETYPE_LABEL_' + n.upper(), t)) for n, t in types))
    def button(label, x, y, text, indent):
        i = indent
        return ('%s%s\n' % (i, label) + rect('area', x, y, 200, 36, i + '\t') +
                ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0',
                                                      'textOffsetFromLeft 0', 'underlay ""', 'overlay ""', 'icon ""'])
                + '%s\ttext "%s"\n' % (i, text))
    def page(indent, tab_sid, tab_text, buttons):
        i = indent
        t = '%stabButtonIcon ""\n%stabButtonText "%s"\n' % (i, i, S(tab_sid, tab_text))
        t += '%sfileNameListLabel\n' % i + rect('area', 0, 36, 360, 24, i + '\t') + '%s\tfontId "Label"\n' % i
        t += '%sfileNameList\n' % i + rect('area', 0, 64, 360, 560, i + '\t') + '%s\titemGap 2\n' % i
        t += rect('selectGameSaveTypeWindow', 0, 0, 360, 30, i)
        t += ''.join(button(label, x, 640, text, i) for label, x, text in buttons)
        return t + rect('galaxyInfoWindow', 390, 0, 440, 460, i)
    write('Window/ManageSaveGames.window', 'TXT\n' + page('', 'IDS_OPTIONS_TAB_SAVEDGAMES', 'Saved Games', [
        ('eraseButton', 0, S('IDS_MANAGESAVEGAMES_ERASE', 'Erase')),
        ('eraseAllButton', 390, S('IDS_MANAGESAVEGAMES_ERASEALL', 'Erase All'))]))
    pages = {}
    for key, tab_sid, tab_text, button_sid, button_text in [
            ('loadSavedGame', 'IDS_SINGLEPLAYERSETUP_SAVEDGAME_TAB', 'Saved Games',
             'IDS_SINGLEPLAYERSETUP_LOADSAVEDGAME', 'Load'),
            ('loadRecordedGame', 'IDS_SINGLEPLAYERSETUP_RECORDEDGAME_TAB', 'Recorded Games',
             'IDS_SINGLEPLAYERSETUP_WATCHRECORDEDGAME', 'Watch'),
            ('loadGame', 'IDS_ESCAPEMENU_LOADGAME_TAB', 'Load', 'IDS_ESCAPEMENU_LOADGAME_BUTTON', 'Load'),
            ('watchGame', 'IDS_ESCAPEMENU_WATCHGAME_TAB', 'Watch', 'IDS_ESCAPEMENU_WATCHGAME_BUTTON', 'Watch')]:
        pages[key] = key + '\n' + page('\t', tab_sid, tab_text, [('loadButton', 620, S(button_sid, button_text))])
    # The escape menu's save and record pages: the list under the name entry,
    # then (after the save button) the automatic box and the panel.
    for key, box, text in [('saveGame', 'autoSave', 'Save automatically'),
                           ('recordGame', 'autoRecord', 'Record automatically')]:
        pages[key + '.list'] = ('\tfileNameListLabel\n' + rect('area', 40, 80, 340, 24, '\t\t') +
                                '\t\tfontId "Label"\n\t\ttext "%s"\n' % S('IDS_ESCAPEMENU_%s_LIST' % key.upper(), 'Files') +
                                '\tfileNameList\n' + rect('area', 40, 108, 340, 480, '\t\t') + '\t\titemGap 2\n')
        pages[key + '.end'] = ('\t%sCheckBoxDef\n\t\tboxWidth 18\n\t\ttextFontId "Label"\n\t\ttextLeftOffset 24\n'
                               '\t\tboxBackdrop ""\n\t\tboxOverlayWhenOn ""\n\t\tboxOverlayWhenOff ""\n' % box +
                               '\t%sCheckBox\n' % box + rect('area', 40, 660, 340, 22, '\t\t') +
                               '\t\ttext "%s"\n' % S('IDS_ESCAPEMENU_%s' % box.upper(), text) +
                               rect('galaxyInfoWindow', 400, 80, 440, 460, '\t'))
    return pages
file_pages = saved_game_windows()

# The research screen's fleet page: the slot picture and the value rows of its two blocks.
def fleet_tree_def():
    t = ('\tfleetTreeDef\n' + rect('pictureBackdropArea', 8, 24, 200, 200, '\t\t') + rect('pictureArea', 16, 32, 184, 184, '\t\t') +
         '\t\tpictureBackdrop ""\n\t\tpictureOverlay ""\n\t\tvalueSharedDef\n' +
         rect('labelArea', 36, 0, 300, 28, '\t\t\t') + rect('valueArea', 340, 0, 100, 28, '\t\t\t') +
         rect('iconArea', 4, 2, 24, 24, '\t\t\t') + '\t\t\tlabelFont "Label"\n\t\t\tvalueFont "AssetAndResourceAmount"\n'
         '\t\t\tbackdrop ""\n\t\t\toverlay ""\n')
    rows = [('currentCapitalShipMaxSlots', 0, 'Capital ship slots'), ('nextCapitalShipMaxSlots', 1, 'Capital ship slots at the next level'),
            ('currentShipMaxSlots', 0, 'Fleet supply'), ('nextShipMaxSlots', 1, 'Fleet supply at the next level'),
            ('currentUpkeep', 2, 'Upkeep'), ('nextUpkeep', 3, 'Upkeep at the next level')]
    for key, row, text in rows:
        t += ('\t\t%s\n' % key + rect('area', 220, 24 + row * 36, 460, 32, '\t\t\t') + '\t\t\ticon ""\n' +
              '\t\t\tlabelStringId "%s"\n' % S('IDS_RESEARCHSCREEN_FLEET_%s' % key.upper(), text))
    return t

def in_game_screens():
    def page(label, text):
        return '%s\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % (label, text)
    def button(label, y, text):
        return (label + '\n' + rect('area', 40, y, 260, 40) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
                '\ttextOffsetFromLeft 8\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
    menu = 'TXT\n' + screen_tab_window(S('IDS_ESCAPEMENU_TITLE', 'Game Menu'), True)
    menu += page('quitGame', S('IDS_ESCAPEMENU_QUITGAME_TAB', 'Quit'))
    menu += button('\tquitGameButton', 40, S('IDS_ESCAPEMENU_QUITGAME', 'Quit the game')).replace('\n\t', '\n\t\t')
    menu += button('\tsurrenderButton', 100, S('IDS_ESCAPEMENU_SURRENDER', 'Surrender')).replace('\n\t', '\n\t\t')
    menu = menu.replace('quitGame\n', 'sharedScreenTextEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "TextEntry"\nquitGame\n', 1)
    for key, title in [('saveGame', 'Save'), ('recordGame', 'Record')]:
        menu += page(key, S('IDS_ESCAPEMENU_%s_TAB' % key.upper(), title))
        menu += ('\tfileNameTextEntry\n' + rect('area', 40, 40, 500, 28, '\t\t') +
                 '\t\tlabelWidth 120\n\t\tlabelText "%s"\n' % S('IDS_ESCAPEMENU_SAVE_NAMELABEL', 'Name'))
        menu += file_pages[key + '.list']
        menu += button('\tsaveButton', 600, S('IDS_ESCAPEMENU_%s_BUTTON' % key.upper(), title)).replace('\n\t', '\n\t\t')
        menu += file_pages[key + '.end']
    menu += file_pages['loadGame'] + file_pages['watchGame']
    menu += page('networkStatus', S('IDS_ESCAPEMENU_NETWORKSTATUS_TAB', 'Network'))
    for key, text in [('computerSpeed', 'Computer'), ('networkSpeed', 'Network (ms)'), ('playerStatus', 'Status')]:
        menu += '\t%sLabelTextId "%s"\n' % (key, S('IDS_ESCAPEMENU_NETWORKSTATUS_%s' % key.upper(), text))
    menu += (rect('computerSpeedLabelArea', 300, 20, 120, 24) + rect('networkSpeedLabelArea', 430, 20, 120, 24) +
             rect('playerStatusLabelArea', 560, 20, 120, 24) + rect('firstPlayerWindowArea', 20, 60, 800, 40) +
             '\tplayerWindowStride [ 0 , 44 ]\n\tplayerWindowDef\n')
    for key, text in [('statusOk', 'OK'), ('statusLagging', 'Lagging'), ('statusMigrating', 'Migrating'),
                      ('statusLoading', 'Loading'), ('statusDisconnected', 'Disconnected'),
                      ('dropLaggingPlayer', 'Drop'), ('dropMigratingPlayer', 'Drop'), ('cancelMigration', 'Cancel')]:
        menu += '\t\t%sTextId "%s"\n' % (key, S('IDS_ESCAPEMENU_NETWORKSTATUS_%s' % key.upper(), text))
    menu += '\t\tdropLaggingPlayerIcon ""\n\t\tdropMigratingPlayerIcon ""\n\t\tcancelMigrationIcon ""\n'
    menu += (rect('themeArea', 0, 4, 32, 32, '\t\t') + rect('nameArea', 40, 0, 240, 40, '\t\t') +
             rect('computerSpeedArea', 280, 0, 120, 40, '\t\t') + rect('networkSpeedArea', 410, 0, 120, 40, '\t\t') +
             rect('statusArea', 540, 0, 120, 40, '\t\t') + '\t\tactionButtonInternals\n' +
             rect('area', 680, 4, 110, 32, '\t\t\t') + '\t\t\tfontId "ButtonLabel"\n\t\t\ticonOffsetFromLeft 4\n'
             '\t\t\ttextOffsetFromLeft 28\n\t\t\tunderlay ""\n\t\t\toverlay ""\n')
    # The option pages' shared look in the menu (their own definitions are the options screen's files).
    menu += ('optionsScreenSharedDef\n\tscreenCheckBoxDef\n\t\tboxWidth 18\n\t\ttextFontId "Label"\n\t\ttextLeftOffset 24\n'
             '\t\tboxBackdrop ""\n\t\tboxOverlayWhenOn ""\n\t\tboxOverlayWhenOff ""\n'
             '\tscreenScrollBarDef\n\t\tlabelFontId "Label"\n\t\tlabelWidth 160\n\tanchorOffset [ 16 , 16 ]\n')
    write('Window/EscapeMenuScreen.window', menu)
    S('IDS_ESCAPEMENU_SAVE_REFUSEDNAME', 'A saved game needs a plain file name of 1 to 63 characters.')
    write('Window/AskToOverwriteFileDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\ntitleOverlayBrush ""\n'
          'size [ 420 , 160 ]\n' + rect('contentRefArea', 10, 40, 400, 70, '') + rect('titleRefArea', 0, 0, 420, 30, '') +
          rect('titleOverlayRefArea', 0, 0, 420, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_ESCAPEMENU_OVERWRITE_NO', 'Keep it')).replace('330', '120') +
          dialog_button('acceptButton', 300, S('IDS_ESCAPEMENU_OVERWRITE_YES', 'Overwrite')).replace('330', '120') +
          'titleTextId "%s"\n' % S('IDS_ESCAPEMENU_OVERWRITE_TITLE', 'A saved game of that name exists'))
    write('Window/PlayerScreen.window', 'TXT\n' + screen_tab_window(S('IDS_PLAYERSCREEN_TITLE', 'Players'), True) +
          'playerTabContentWindowDef\n' + player_tab_content_def())
    t = 'TXT\n' + screen_tab_window(S('IDS_RESEARCHSCREEN_TITLE', 'Research'), True)
    t += 'buttonSharedDef\n\trequiredAsPrerequisiteOverlayTime 3.000000\n\tunknownArtifactPicture ""\n'
    t += 'treeSharedDef\n\tbasicTreeDef\n\t\tpictureTopLeft [ 700 , 8 ]\n' + fleet_tree_def() + '\tarrowBrushes\n'
    t += ''.join('\t\t%s ""\n' % a for a in ['Right1', 'Right2', 'Right3', 'Right4', 'Right1Down1', 'Right1BlockDown1', 'Down1',
                                              'Up2', 'Up1Right1', 'Up1Right2', 'BlockDown1', 'BlockUp1', 'OtherTab'])
    t += '\ttierStartOffset 40\n\ttierStride 42\n'
    for key in ['combat', 'defense', 'nonCombat', 'diplomacy', 'fleet', 'artifact']:
        t += ('%sContentWindow\n\tblockWindowSharedDef\n' % key + rect('titleArea', 4, 2, 400, 20, '\t\t') +
              '\t\ttitleFontId "Label"\n\t\tbuttonTopLeftOffset [ 0 , 24 ]\n\t\tbuttonSize [ 36 , 16 ]\n'
              '\t\tbuttonSpacing [ 6 , 4 ]\n\t\tbuttonSpecificDef\n\t\t\tbarsOffsetFromTop 12\n\t\t\tbarsWidthModifier 0\n'
              '\t\t\tbackdrop ""\n\t\t\toverlay ""\n\t\t\tmaxLevelOverlay ""\n\t\tisBackdropStretched TRUE\n')
    write('Window/ResearchScreen.window', t)
    npc_screen()
def npc_screen():
    """The NPC screen ("NPCScreen.window"): its pirate page, the market page's tab, the bounty card's texts."""
    t = 'TXT\n' + screen_tab_window(S('IDS_NPCSCREEN_TITLE', 'Pirates and Market'), True)
    t += ('pirateContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_NPCSCREEN_PIRATETAB', 'Pirates') +
          rect('portraitFrameArea', 20, 20, 200, 240) + rect('portraitPictureArea', 28, 28, 184, 224) +
          '\tportraitUnderlay ""\n\tportraitOverlay ""\n\tportraitOverlayWhenPiratesDead ""\n')
    levels = ['Scattered raiders', 'Raiding party', 'Raiding fleet', 'War fleet', 'Armada']
    t += ('\tstrengthWindowDef\n' + rect('area', 240, 20, 280, 110, '\t\t') + rect('textArea', 10, 70, 260, 30, '\t\t') +
          '\t\ttextFont "Label"\n\t\tbackdrop ""\n\t\toverlay ""\n')
    for i, text in enumerate(levels):
        t += '\t\tlevel-%d\n\t\t\tbrush ""\n\t\t\ttext "%s"\n' % (i, S('IDS_PIRATESCREEN_STRENGTH_LEVEL%d' % i, text))
    t += '\t\tlevelDefWhenDead\n\t\t\tbrush ""\n\t\t\ttext "%s"\n' % S('IDS_PIRATESCREEN_STRENGTH_DEAD', 'No pirates')
    t += ('\ttargetWindowDef\n' + rect('area', 540, 20, 280, 220, '\t\t') + rect('wantedTextArea', 10, 6, 260, 30, '\t\t') +
          '\t\tbountyAmountAreas\n' + rect('area', 10, 190, 200, 24, '\t\t\t') + '\t\t\ttextOffsetFromLeft 28\n'
          '\t\tplayerNameAndIconAreas\n' + rect('area', 10, 150, 260, 32, '\t\t\t') + '\t\t\ttextOffsetFromLeft 36\n' +
          rect('playerPortraitArea', 90, 40, 100, 100, '\t\t') + '\t\tbackdrop ""\n\t\toverlay ""\n'
          '\t\twantedTextString "%s"\n' % S('IDS_PIRATESCREEN_WANTED', 'Wanted') +
          '\t\tbountyAmountFont "Label"\n\t\twantedTextFont "WindowTitle"\n\t\tplayerNameFont "PlayerName"\n')
    t += ('\tbountyWindowDef\n' + rect('area', 20, 270, 800, 380, '\t\t') +
          rect('activePlayerBountyWindowArea', 10, 10, 780, 32, '\t\t') +
          rect('changeBountyWindowsFirstArea', 10, 50, 780, 32, '\t\t') + '\t\tchangeBountyWindowsStride [ 0 , 36 ]\n'
          '\t\tbackdrop ""\n\t\tchangeBountyWindowDef\n\t\t\tchangeBountyButtonPressAmount\n'
          '\t\t\t\tsmallAmount 100.000000\n\t\t\t\tlargeAmount 1000.000000\n\t\t\tunderAttackIconId ""\n' +
          rect('underAttackIconArea', 4, 4, 24, 24, '\t\t\t') + rect('playerIconArea', 32, 0, 32, 32, '\t\t\t') +
          rect('playerNameArea', 72, 0, 300, 32, '\t\t\t') + rect('totalBountyArea', 380, 0, 150, 32, '\t\t\t') +
          '\t\t\tchangeBountyButtonIcon ""\n\t\t\tchangeBountyButtonTextFormat "%s"\n' % S('IDS_PIRATESCREEN_CHANGEBOUNTY', '+%d') +
          '\t\t\tchangeBountyButtonInternals\n' + rect('area', 560, 0, 200, 32, '\t\t\t\t') +
          '\t\t\t\tfontId "ButtonLabel"\n\t\t\t\ticonOffsetFromLeft 4\n\t\t\t\ttextOffsetFromLeft 28\n'
          '\t\t\t\tunderlay ""\n\t\t\t\toverlay ""\n')
    t += ('\tcountdownWindowDef\n' + rect('area', 240, 140, 280, 110, '\t\t') + rect('timeArea', 10, 10, 260, 30, '\t\t') +
          rect('barArea', 10, 60, 260, 16, '\t\t') + rect('warningIndicatorArea', 230, 10, 40, 40, '\t\t') +
          '\t\ttimeFont "Label"\n\t\tbackdrop ""\n\t\toverlay ""\n\t\tendPiece ""\n'
          '\t\tbarColor0 ff33cc33\n\t\tbarColor1 ffe0c020\n\t\tbarColor2 ffd02020\n')
    # The mission-offer part: the player pages' composer; the offer button below the bounty rows.
    offer, create = mission_offer_defs()
    offer = offer.replace(rect('area', 240, 230, 260, 40, '\t\t'), rect('area', 560, 656, 260, 40, '\t\t'))
    t += create + offer
    t += 'marketContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_NPCSCREEN_MARKETTAB', 'Market')
    t += ''.join('\t' + line + '\n' for line in market_page().splitlines())
    write('Window/NPCScreen.window', t)
    for sid, text in [
            ('IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYERNAME', 'Bounty on *VALUE0*'),
            ('IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTACTIVEPLAYER_TOTALAMOUNTDESCRIPTION',
             'The credits the other players have put on you. The pirates raid the player with the highest bounty.'),
            ('IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_TOTALAMOUNTDESCRIPTION',
             'The credits put on this player. The pirates raid the player with the highest bounty.'),
            ('IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_PERSONALAMOUNT', 'Your bounty: *VALUE0*'),
            ('IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_TOTALAMOUNTTIP1',
             'Whoever destroys this player\'s ships and structures collects part of the bounty.'),
            ('IDS_INFOCARD_STRINGINFO_BOUNTYINCAMOUNT', 'Each press adds *VALUE0* *VALUE1*')]:
        S(sid, text)


def dialog_button(label, x, text):
    return (label + '\n' + rect('area', x, 330, 100, 30) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
            '\ttextOffsetFromLeft 0\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
write('Window/GameOverDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\ntitleOverlayBrush ""\n'
      'size [ 480 , 380 ]\n' + rect('contentRefArea', 10, 40, 460, 280, '') + rect('titleRefArea', 0, 0, 480, 30, '') +
      rect('titleOverlayRefArea', 0, 0, 480, 30, '') + dialog_button('cancelButton', 20, 'IDS_GAMEOVERWINDOW_STAY') +
      dialog_button('acceptButton', 360, 'IDS_GAMEOVERWINDOW_LEAVE') +
      rect('pictureArea', 0, 0, 460, 200, '') + rect('themeBackdropArea', 8, 8, 64, 64, '') +
      rect('themeIconArea', 16, 16, 48, 48, '') + rect('textBackdropArea', 0, 200, 460, 80, '') +
      rect('playerStatusTextArea', 10, 204, 440, 36, '') + rect('playerPhraseTextArea', 10, 240, 440, 36, '') +
      'playerStatusTextFont "GameOverTitle"\nplayerPhraseTextFont "Label"\ntextBackdropBrush ""\n'
      'textOverlayBrush ""\npictureOverlayBrush ""\n')
S('IDS_GAMEOVERWINDOW_STAY', 'Stay')
S('IDS_GAMEOVERWINDOW_LEAVE', 'Leave the game')
write('Window/ScuttleWindow.window', 'TXT\noffsetFromBottomCenter [ 0 , 250 ]\nsize [ 220 , 40 ]\n' +
      rect('labelArea', 8, 0, 140, 40, '') + rect('timeArea', 150, 0, 62, 40, ''))
S('IDS_SCUTTLEWINDOW_LABELTEXT', 'Scuttling in')
S('IDS_SCUTTLEWINDOW_LABELTEXTFORPLANET', 'Abandoning in')
def playback_button(label, x):
    return (label + '\n' + rect('area', x, 4, 100, 28) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 4\n'
            '\ttextOffsetFromLeft 32\n\tunderlay ""\n\toverlay ""\n')
write('Window/Playback.window', 'TXT\n' + rect('topRightRefArea', -420, 48, 400, 72, '') +
      'checkBoxDef\n\tboxWidth 20\n\ttextFontId "Label"\n\ttextLeftOffset 24\n\tboxBackdrop ""\n'
      '\tboxOverlayWhenOn ""\n\tboxOverlayWhenOff ""\n' +
      'toggleIsAllVisibleCheckBox\n' + rect('area', 4, 40, 200, 24) + '\ttext "IDS_PLAYBACKWINDOW_ALLVISIBLE"\n' +
      playback_button('playerButton', 4) + playback_button('timeButton', 108) +
      'timeStatusWindow\n' + rect('area', 212, 4, 184, 28))
S('IDS_PLAYBACKWINDOW_ALLVISIBLE', 'Show everything')
S('IDS_PLAYBACKWINDOW_TIMESCALE', 'Speed x%d')
def market_button(label, x, y, indent):
    i = indent
    return ('%s%s\n' % (i, label) + rect('area', x, y, 70, 24, i + '\t') +
            ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 2', 'textOffsetFromLeft 24',
                                                   'underlay ""', 'overlay ""', 'icon ""']))
def market_row(label, y):
    return label + '\n' + rect('area', 8, y, 150, 28) + market_button('buyButton', 0, 2, '\t') + market_button('sellButton', 76, 2, '\t')
write('Window/QuickMarket.window', 'TXT\n' + rect('topRightRefArea', -170, 40, 166, 150, '') +
      rect('highResTopRightRefArea', -170, 60, 166, 150, '') + rect('backdropArea', 0, 0, 166, 150, '') +
      rect('noPiratesBackdropArea', 0, 0, 166, 70, '') +
      'backdrop ""\nhighResBackdrop ""\nnoPiratesBackdrop ""\nnoPiratesHighResBackdrop ""\n' +
      market_row('metalWindow', 6) + market_row('crystalWindow', 36) +
      'pirateWindow\n' + rect('area', 8, 72, 150, 72) + rect('wantedPictureArea', 0, 0, 32, 32) +
      rect('wantedNameArea', 36, 0, 110, 16) + rect('wantedAmountIconArea', 36, 16, 16, 16) +
      rect('wantedAmountTextArea', 56, 16, 90, 16) + '\twantedAmountTextFont "AssetAndResourceAmount"\n' +
      rect('timeBarArea', 0, 40, 100, 6) + market_button('increaseBountyOnHighestEnemyButton', 0, 48, '\t'))
S('IDSBottomEntityInfoWindowInfo', '*VALUE0* *VALUE1*')
S('IDSPlayerRankingNumberInvalid', '-')
for sid, text in [('NameShipHull', 'Hull'), ('NameShipShield', 'Shields'), ('NameShipAntiMatter', 'Antimatter'),
                  ('NamePlanetAllegiance', 'Allegiance'), ('NamePlanetBonus', 'Planet Bonus'),
                  ('NamePlanetHealth', 'Planet Health'), ('HomePlanetDistance', 'Jumps from the home planet:'),
                  ('NoHomePlanet', 'No home planet'), ('MaxAllegiance', 'Highest allegiance:'),
                  ('CurrentAllegiance', 'Allegiance:'), ('AllegianceRate', 'Change per minute:'),
                  ('TaxIncomeLostToAllegiance', 'Tax income lost:'),
                  ('ExtractorIncomeLostToAllegiance', 'Extractor income lost:'),
                  ('TaxIncomeGainedFromAllegiance', 'Tax income gained:'),
                  ('ExtractorIncomeGainedFromAllegiance', 'Extractor income gained:')]:
    S('IDSBottomEntityInfoWindowInfoCard' + sid, text)
for sid, text in [('Military', 'Military'), ('Civilian', 'Civilian'), ('Economy', 'Economy')]:
    S('IDSPlayerRankingName' + sid, text)
# ---------------------------------------------------------------- the empire window
EMPIRE_FINDERS = [('OwnedColonyShips', 'Colony ships', 'Every colony ship you own.'),
                  ('OwnedScoutShips', 'Scouts', 'Every scout you own.'),
                  ('OwnedCapitalShips', 'Capital ships', 'Every capital ship you own.'),
                  ('OwnedStarbases', 'Star bases', 'Every star base you own.'),
                  ('OwnedEnvoys', 'Envoys', 'Every envoy you own.'),
                  ('OwnedPlanetsWithResourceAsteroids', 'Mining worlds', 'Your planets with metal or crystal asteroids.'),
                  ('OwnedPlanetsWithFactories', 'Shipyards', 'Your planets with a ship factory.'),
                  ('OwnedPlanetsWithUpgrades', 'Upgradable worlds', 'Your planets that can start an upgrade.'),
                  ('OwnedPlanetsWithCivilianSlots', 'Open civilian slots', 'Your planets with a free civilian slot.'),
                  ('PlanetsWithArtifacts', 'Artifact worlds', 'Explored planets that hold an artifact.')]
def empire_window():
    overlays = ['homePlanet', 'artifactPlanet', 'resourceAsteroidMetal', 'resourceAsteroidCrystal',
                'unspentAbilityPointsAndUnassignedSquads', 'unspentAbilityPoints', 'unassignedSquads',
                'partiallyStacked', 'almostFullyStacked', 'fullyStacked', 'fleetLeader']
    def internals(label):
        return ('%s\n\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 2\n\ttextOffsetFromLeft 24\n\tunderlay ""\n'
                '\toverlay ""\n' % label)
    t = 'TXT\nwidth 220\nmaxRowIconCount 6\nrowHeight 24\nitemOffsetFromTop 4\nrowScrollBarUnitHeight 10\n'
    t += 'scrollBarOffsetFromLeft 2\nscrollBarOffsetFromTop 28\nscrollBarWidth 14\ntoggleButtonIndent 18\n'
    t += 'parentIconIndent 32\nchildIconIndent 32\niconTextSpacing 4\niconIconSpacing 4\ntutorialAreaHeightOffset 0\n'
    t += 'toggleButtonSize [ 12 , 12 ]\niconSize [ 20 , 20 ]\ntextSize [ 140 , 16 ]\nnameFontId "PlanetNameEmpireWindow"\n'
    t += 'toggleButtonIconOn ""\ntoggleButtonIconOff ""\n'
    t += 'isPinnedIconOverlay ""\niconOverlayDef\n'
    t += ''.join('\t%s "%s"\n' % (o, overlay_brush(o)) for o in overlays)
    t += 'optionsWindowDef\n\tbackdrop ""\n\thighResBackdrop ""\n'
    t += '\ttoggleSelectionMenuButton\n\t\tarea [ 4 , 4 , 20 , 20 ]\n\t\topenIcon ""\n'
    t += '\t\tclosedIcon ""\n\t\tinfoCardIcon ""\n'
    t += '\ttoggleIsPinnedButton\n\t\tarea [ 28 , 4 , 20 , 20 ]\n\t\ticon ""\n'
    t += '\ttoggleIsStackedButton\n\t\tarea [ 52 , 4 , 20 , 20 ]\n\t\tisStackedIcon ""\n'
    t += '\t\tisNotStackedIcon ""\n'
    t += 'selectionWindowDef\n\twindowSize [ 200 , 140 ]\n\tbackdrop ""\n'
    t += internals('\tsharedHotKeyButtonInternals').replace('\n\t', '\n\t\t')
    for i in range(10):
        t += '\thotKeyButton-%d\n\t\tarea [ %d , 4 , 18 , 18 ]\n\t\ticon ""\n' % (i, 4 + i * 19)
    t += internals('\tsharedSelectionButtonInternals').replace('\n\t', '\n\t\t')
    for i, (name, text, desc) in enumerate(EMPIRE_FINDERS):
        sid = S('IDS_EMPIREWINDOW_FIND_%s' % name.upper(), text)
        did = S('IDS_EMPIREWINDOW_FIND_%s_DESC' % name.upper(), desc)
        t += ('\tselectionButton-%s\n\t\tarea [ %d , %d , 94 , 20 ]\n\t\ttext "%s"\n\t\tinfoCardDescStringId "%s"\n'
              % (name, 4 + (i % 2) * 98, 26 + (i // 2) * 22, sid, did))
    t += 'pipCloudEmpireWindowRenderDef\n\tpipRootOffset [ 4 , -16 ]\n\tpipSize [ 4 , 4 ]\n\tpipSpacing 1\n'
    t += '\tborderSize [ 2 , 2 ]\n\tminHPips 4\n\tmaxVPips 3\n\tcloudBackdropCursorOver ""\n'
    t += '\tcloudBackdropSelected ""'
    write('Window/EmpireWindow.window', name_brushes(t, 'EmpireWindow'))
empire_window()

# ---------------------------------------------------------------- hand-made galaxies
def hm_planet(name, ptype, pos, owner='', home=False, items='', militia=''):
    lv_ = (1, 1, 1, 0, 1) if home else (0, 0, 0, 0, 0)
    t = ('\tplanet\n\t\tdesignName "%s"\n\t\tinGameName ""\n\t\ttype "%s"\n\t\tpos [ %d , %d ]\n\t\towner "%s"\n\t\tisHomePlanet %s\n'
         % (name, ptype, pos[0], pos[1], owner, 'TRUE' if home else 'FALSE'))
    for mode, vals in [('normal', lv_), ('quick', tuple(v + 1 if home else 0 for v in lv_))]:
        for k, v in zip(['Population', 'CivilianModules', 'TacticalModules', 'Artifacts', 'Infrastructure'], vals):
            if k == 'Artifacts':
                v = 0
            t += '\t\t%sStartUpgradeLevelFor%s %d\n' % (mode, k, v)
    if items or militia:
        t += '\t\tplanetItems\n\t\t\ttemplateName ""\n\t\t\tsubTemplates 0\n\t\t\tgroups 1\n\t\t\tgroup\n\t\t\t\tcondition\n'
        t += '\t\t\t\t\ttype "Always"\n\t\t\t\t\tparam ""\n\t\t\t\towner "%s"\n\t\t\t\tcolonizeChance %s\n' % (militia or 'NoOwner', f(1.0 if militia else 0.0))
        t += '\t\t\t\titems %d\n' % (1 if items else 0) + ('\t\t\t\titem "%s"\n' % items if items else '')
        t += '\t\tspawnProbability 1.000000\n\t\tuseDefaultTemplate FALSE\n'
    else:
        t += '\t\tplanetItems\n\t\t\ttemplateName ""\n\t\t\tsubTemplates 0\n\t\t\tgroups 0\n\t\tspawnProbability 1.000000\n\t\tuseDefaultTemplate TRUE\n'
    return t

def hm_star(name, stype, pos, radius, planets, lanes):
    t = '\tstar\n' if False else 'star\n'
    t += '\tdesignName "%s"\n\tinGameName ""\n\ttype "%s"\n\tpos [ %d , %d ]\n\tradius %s\n\tplanetCount %d\n' % (name, stype, pos[0], pos[1], f(radius), len(planets))
    t += ''.join(planets)
    t += '\tconnectionCount %d\n' % len(lanes)
    for a, b in lanes:
        t += '\tconnection\n\t\tplanetIndexA %d\n\t\tplanetIndexB %d\n\t\tspawnProbability 1.000000\n\t\ttype "PhaseLane"\n' % (a, b)
    t += '\tspawnProbability 1.000000\n'
    return t

def hm_player(name, title, credits, team):
    return ('player\n\tdesignName "%s"\n\tinGameName "%s"\n\toverrideRaceName ""\n\tteamIndex %d\n\tstartingCredits %d\n\tstartingMetal 600\n'
            '\tstartingCrystal 250\n\tisNormalPlayer TRUE\n\tisRaidingPlayer FALSE\n\tisInsurgentPlayer FALSE\n\tthemeGroup ""\n\tthemeIndex 0\n'
            '\tpictureGroup ""\n\tpictureIndex 0\n' % (name, title, team, credits))

def hand_made(file, title, desc, stars, links, players, width, height, browsable=True):
    t = header(S('IDS_SCENARIO_%s_NAME' % file.upper(), title), S('IDS_SCENARIO_%s_DESC' % file.upper(), desc), False)
    if not browsable:
        t = t.replace('isBrowsable TRUE', 'isBrowsable FALSE', 1)
    t += 'useRandomGenerator FALSE\ngalaxyWidth %s\ngalaxyHeight %s\nnextStarNameUniqueId %d\nnextPlanetNameUniqueId %d\n' % (
        f(width), f(height), len(stars), sum(s.count('\tplanet\n') for s in stars))
    t += 'starCount %d\n' % len(stars) + ''.join(stars)
    t += 'interStarConnectionCount %d\n' % len(links)
    for sa, pa, sb, pb in links:
        t += ('interStarConnection\n\tstarIndexA %d\n\tplanetIndexA %d\n\tstarIndexB %d\n\tplanetIndexB %d\n\tspawnProbability 1.000000\n'
              '\ttype "PhaseLane"\n' % (sa, pa, sb, pb))
    t += 'playerCount %d\n' % len(players) + ''.join(players)
    t += 'templates 0\n'
    write('Galaxy/%s.galaxy' % file, t)

hand_made('TwinReach', 'Twin Reach', 'Two suns, two rivals and a rich belt between them.', [
    hm_star('StarWest', 'StarYellow', (500, 600), 450.0, [
        hm_planet('WestHome', 'PlanetTerran', (620, 600), 'PlayerOne', True),
        hm_planet('WestDesert', 'PlanetDesert', (520, 760)),
        hm_planet('WestIce', 'PlanetIce', (360, 520), items='ArtifactStarChart'),
        hm_planet('WestGiant', 'PlanetGas', (480, 420)),
        hm_planet('WestBelt', 'PlanetAsteroids', (700, 460), militia='Militia0', items='PlanetBonusRichOre')],
        [(-1, 0), (0, 1), (0, 2), (2, 3), (0, 4)]),
    hm_star('StarEast', 'StarRed', (1500, 600), 450.0, [
        hm_planet('EastHome', 'PlanetTerran', (1380, 600), 'PlayerTwo', True),
        hm_planet('EastVolcanic', 'PlanetVolcanic', (1480, 760)),
        hm_planet('EastIce', 'PlanetIce', (1640, 520), items='ArtifactForgeCore'),
        hm_planet('EastGiant', 'PlanetGas', (1520, 420)),
        hm_planet('EastBelt', 'PlanetAsteroids', (1300, 460), militia='Militia1', items='PlanetBonusCrystalCaves')],
        [(-1, 0), (0, 1), (0, 2), (2, 3), (0, 4)])],
    [(0, 4, 1, 4)], [hm_player('PlayerOne', 'Kestari Front', 3000, 0), hm_player('PlayerTwo', 'Volen Front', 3000, 1)], 2000.0, 1200.0)

def ring(prefix, stype, c, owner):
    x, y = c
    return hm_star('Star' + prefix, stype, c, 400.0, [
        hm_planet(prefix + 'Home', 'PlanetTerran', (x + 120, y), owner, True),
        hm_planet(prefix + 'Desert', 'PlanetDesert', (x, y + 150)),
        hm_planet(prefix + 'Ice', 'PlanetIce', (x - 130, y + 40)),
        hm_planet(prefix + 'Volcanic', 'PlanetVolcanic', (x - 40, y - 150), items='PlanetBonusWideOrbit')],
        [(-1, 0), (0, 1), (1, 2), (2, 3), (3, 0)])
hand_made('Crossroads', 'Crossroads', 'Four houses around a contested hub.', [
    ring('North', 'StarYellow', (1200, 300), 'PlayerOne'),
    ring('East', 'StarRed', (2100, 1200), 'PlayerTwo'),
    ring('South', 'StarYellow', (1200, 2100), 'PlayerThree'),
    ring('West', 'StarBlue', (300, 1200), 'PlayerFour'),
    hm_star('StarHub', 'StarBlue', (1200, 1200), 350.0, [
        hm_planet('HubPrize', 'PlanetTerran', (1300, 1200), items='ArtifactResonator', militia='Militia0'),
        hm_planet('HubBelt', 'PlanetAsteroids', (1100, 1250), items='PlanetBonusRichOre'),
        hm_planet('HubGiant', 'PlanetGas', (1200, 1050)),
        # the pirates' den, where their raids set out from
        hm_planet('HubDen', 'PlanetIce', (1150, 1350), 'Marauders')], [(-1, 0), (0, 1), (0, 2), (1, 3)])],
    [(0, 1, 4, 2), (1, 2, 4, 0), (2, 1, 4, 1), (3, 3, 4, 2)],
    [hm_player('PlayerOne', 'House North', 3000, 0), hm_player('PlayerTwo', 'House East', 3000, 1),
     hm_player('PlayerThree', 'House South', 3000, 2), hm_player('PlayerFour', 'House West', 3000, 3)], 2400.0, 2400.0)

# ---------------------------------------------------------------- the front end: its scenario, the main menu, its texts
def front_end():
    # The background galaxy behind the screens: one star with three planets and no players.
    hand_made('FrontEnd', 'Front End', 'The star system behind the menus.', [
        hm_star('StarMenu', 'StarYellow', (600, 600), 450.0, [
            hm_planet('MenuTerran', 'PlanetTerran', (720, 600)),
            hm_planet('MenuIce', 'PlanetIce', (600, 760)),
            hm_planet('MenuGas', 'PlanetGas', (440, 560))],
            [(-1, 0), (0, 1), (1, 2)])], [], [], 1200.0, 1200.0)
    def button(label, y, text):
        return (label + '\n' + rect('area', 392, y, 240, 40) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
                '\ttextOffsetFromLeft 0\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
    write('Window/SteamMainmenuScreen.window', 'TXT\nbackdrop ""\n' + rect('logoIconRefArea', 312, 40, 400, 160, '') +
          'logoIcon ""\nlogoIconAlternate ""\n' + rect('titleRefArea', 312, 210, 400, 40, '') +
          'titleStringId "%s"\ntitleFont "Label"\n' % S('IDS_MAINMENU_TITLE', 'Vextrel') +
          rect('titleOverlayRefArea', 312, 210, 400, 40, '') + 'titleOverlay ""\nhasUpdateButton FALSE\n'
          'hasUpgradeButtons FALSE\n' +
          button('singlePlayerButton', 300, S('IDS_MAINMENU_SINGLEPLAYER', 'Single Player')) +
          button('multiPlayerButton', 350, S('IDS_MAINMENU_MULTIPLAYER', 'LAN Game')) +
          button('orvixButton', 400, S('IDS_MAINMENU_ORVIX', 'Online Lobby')) +
          button('optionsButton', 450, S('IDS_MAINMENU_OPTIONS', 'Options')) +
          button('quitButton', 520, S('IDS_MAINMENU_QUIT', 'Quit')))
    S('IDS_ORVIXGAMEJOINFAIL_TOOSOON', 'You left a game moments ago. You can join another in %d seconds.')
    S('IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR', 'Unable to Join Game')
front_end()

def tutorial_scenarios():
    # The four tutorials: the learner (slot 0) and one computer at its home
    # "Volcanic-0" around one sun, the auto-added raiders as the third player,
    # not offered among the maps of a new game. The planets carry the design
    # names and types the tutorials' steps point at, and the learner's home
    # holds what the steps find there from the start.
    def planet_with(name, ptype, pos, owner='', home=False, items=()):
        t = hm_planet(name, ptype, pos, owner, home)
        if items:
            t = t.replace('\t\tplanetItems\n\t\t\ttemplateName ""\n\t\t\tsubTemplates 0\n\t\t\tgroups 0\n'
                          '\t\tspawnProbability 1.000000\n\t\tuseDefaultTemplate TRUE\n',
                          '\t\tplanetItems\n\t\t\ttemplateName ""\n\t\t\tsubTemplates 0\n\t\t\tgroups 1\n\t\t\tgroup\n'
                          '\t\t\t\tcondition\n\t\t\t\t\ttype "Always"\n\t\t\t\t\tparam ""\n\t\t\t\towner "PlanetOwner"\n'
                          '\t\t\t\tcolonizeChance 0.000000\n\t\t\t\titems %d\n' % len(items) +
                          ''.join('\t\t\t\titem "%s"\n' % i for i in items) +
                          '\t\tspawnProbability 1.000000\n\t\tuseDefaultTemplate FALSE\n')
        return t
    rival = planet_with('Volcanic-0', 'PlanetVolcanic', (600, 780), 'PlayerTwo', True)
    factory, light = 'PLANETMODULE_TECHORBITALFRIGATEFACTORY', 'FrigateTechLight'
    layouts = {
        'Tutorial-BasicGameplay': ('Basic Gameplay', [
            planet_with('Home-0', 'PlanetTerranHome', (720, 560), 'PlayerOne', True, ['CAPITALSHIP_TECHCOLONY', factory]),
            planet_with('Asteroid-0', 'PlanetAsteroid', (460, 560)), rival], [(-1, 0), (-1, 2), (0, 1), (1, 2)]),
        'Tutorial-Resourcing': ('Resourcing', [
            planet_with('Home-0', 'PlanetTerranHome', (720, 560), 'PlayerOne', True, ['FrigateTechModuleConstructor', factory]),
            rival], [(-1, 0), (-1, 1)]),
        'Tutorial-AdvancedResourcing': ('Advanced Logistics', [
            planet_with('PlanetTerran', 'PlanetTerran', (720, 560), 'PlayerOne', True, ['FrigateTechModuleConstructor']),
            planet_with('PlanetDesert', 'PlanetDesert', (600, 400), 'PlayerOne'),
            planet_with('PlanetIce', 'PlanetIce', (460, 560), 'PlayerOne'), rival],
            [(-1, 0), (-1, 3), (0, 1), (0, 2), (2, 3)]),
        'Tutorial-AdvancedInterface': ('Advanced Interface', [
            planet_with('PlanetTerran', 'PlanetTerran', (720, 560), 'PlayerOne', True, [light] * 4 + [factory]),
            rival], [(-1, 0), (-1, 1)]),
    }
    for name in TUTORIALS:
        title, planets, lanes = layouts[name]
        hand_made(name, title, 'A guided game against one computer player.',
                  [hm_star('StarLearner', 'StarYellow', (600, 600), 450.0, planets, lanes)], [],
                  [hm_player('PlayerOne', 'Learner', 3000, 0), hm_player('PlayerTwo', 'Rival', 3000, 1)],
                  1200.0, 1200.0, browsable=False)
tutorial_scenarios()

# ---------------------------------------------------------------- the galaxy view's main-view overlay settings
def main_view_overlays():
    sizes = [('capitalShip', 24, 24), ('cannonShell', 8, 8), ('frigate', 16, 16), ('squad', 12, 12),
             ('module', 14, 14), ('spaceMine', 10, 10), ('planet', 32, 32), ('resourceAsteroid', 12, 12),
             ('starBase', 20, 20), ('star', 40, 40), ('solarSystem', 48, 48), ('solarSystemPlanet', 8, 8),
             ('fleet', 18, 18)]
    overlays = ['homePlanet', 'artifactPlanet', 'resourceAsteroidMetal', 'resourceAsteroidCrystal',
                'unspentAbilityPointsAndUnassignedSquads', 'unspentAbilityPoints', 'unassignedSquads',
                'partiallyStacked', 'almostFullyStacked', 'fullyStacked', 'fleetLeader']
    t = 'TXT\niconSizes\n' + ''.join('\t%s [ %d , %d ]\n' % s for s in sizes)
    t += 'planetPlayerThemeOffsetFromCenter 12\nplanetNameOffsetFromTop 6\nplanetNameFontId "PlanetNameMainView"\n'
    t += 'meshBarsMinWidth 24\nmeshBarsMaxWidth 64\ncapitalShipLevelOffset [ 10 , -10 ]\n'
    t += 'tacticalGridLineSpacing 5000.000000\niconOverlayDef\n'
    t += ''.join('\t%s "%s"\n' % (o, overlay_brush(o)) for o in overlays)
    t += ''.join('solarSystemIcon%s "%s"\n' % (k, HB('SolarSystemIcon' + k)) for k in ['Planet', 'CapitalShip', 'Frigate'])
    t += 'farStarCloudFadeInBeginPerc 0.200000\n'
    t += 'farStarCloudFadeInEndPerc 0.600000\nfleetLeaderIconOffset [ 0 , -14 ]'
    write('Window/MainViewOverlays.window', t)
main_view_overlays()

# ---------------------------------------------------------------- the HUD's entity icons and the action grid
def hud_icon():
    def refs(label, keys):
        return label + '\n' + ''.join('\t%s "%s"\n' % (k, HB('HUDIcon%s%s' % (label[0].upper() + label[1:], k[0].upper() + k[1:])))
                                       for k in keys)
    frame = ['hudIconUnderlay', 'mainViewIconUnderlayOther', 'mainViewIconUnderlayStar', 'mainViewIconUnderlayStarBase']
    fill = ['hudIconUnderlayWithAntiMatter', 'hudIconUnderlayWithoutAntiMatter', 'hudIconUnderlayNoBars',
            'mainViewIconUnderlayOther', 'mainViewIconUnderlayStar', 'mainViewIconUnderlayStarBase']
    busy = ['hudIconUnderlay', 'mainViewIconUnderlayPlanet', 'mainViewIconUnderlayStarBase', 'mainViewIconUnderlayOther']
    t = 'TXT\nbarsOffsetFromIconBottom 2\nbarsOffsetFromIconEdge 4\nbarHeight 2\nbarVerticalGap 1\nbarHorizontalGap 1\n'
    t += 'playerThemeIconOffsetFromIconCenter [ 4 , -16 ]\nplayerThemeIconSize [ 12 , 12 ]\n'
    t += 'numberOffsetFromIconCorner [ 3 , 2 ]\nnumberOffsetFromSmallIconCorner [ 1 , 0 ]\nsmallIconWidth 24\n'
    t += refs('frameDefUnderCursor', frame) + refs('frameDefSubSelected', frame) + refs('frameDefSelected', frame)
    t += refs('fillDefSubSelected', fill) + refs('fillDefSelected', fill) + refs('isBusyDef', busy)
    write('Window/HUDIcon.window', t)
    S('IDS_HUDICON_NUMENTITIES_FORMAT', '%d')
    S('IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT', '%d/%d')
hud_icon()


# ---------------------------------------------------------------- the galaxy view's background layers
def background_layers():
    far = [('numArms', 4), ('numPointsOnArm', 40)]
    far_f = [('deltaAngle', 0.15), ('deltaAngleMult', 1.0), ('deltaDist', 1.5), ('deltaDistMult', 1.02), ('randomDist', 0.6),
             ('maxPointWidth', 3.0), ('minPointWidth', 1.0), ('starPseudoCameraSpaceMultiplier', 0.05),
             ('planetPseudoCameraSpaceMultiplier', 0.05), ('starCoronaWidth', 24.0), ('starIconWidth', 12.0)]
    write('GameInfo/FarStar.data', 'TXT\n' + ''.join('%s %d\n' % kv for kv in far) + ''.join('%s %s\n' % (k, f(v)) for k, v in far_f))
    t = 'TXT\nstarWidth %s\nstarHeight %s\nstarDistance %s\nstarBlinksPerSecond %s\nstarFadeDuration %s\n' % (
        f(40.0), f(40.0), f(50000.0), f(2.0), f(0.5))
    t += ''.join('starTextureName:%d ""\n' % i for i in range(10))
    write('GameInfo/Starscape.starscapedata', t)
    write('GameInfo/LensFlare.lensflaredata', 'TXT\nplanetModuleSizeScale %s\ncapitalShipSizeScale %s\nfrigateSizeScale %s\n'
          'planetSizeScale %s\nfighterSizeScale %s\nnumHalos 0\n' % (f(0.2), f(0.6), f(0.4), f(1.0), f(0.1)))
    def cluster(group, count, d0, d1, z, a0, a1):
        return ('\tcluster\n\t\tmeshGroupName "%s"\n\t\tasteroidCount %d\n\t\tminDistance %s\n\t\tmaxDistance %s\n\t\tmaxZOffset %s\n'
                '\t\tminAngle %s\n\t\tmaxAngle %s\n\t\tminAngularSpeed %s\n\t\tmaxAngularSpeed %s\n'
                % (group, count, f(d0), f(d1), f(z), f(a0), f(a1), f(0.05), f(0.4)))
    t = 'TXT\nmeshGroupCount 1\nmeshGroup\n\tname "BeltRocks"\n\tmeshNameCount 0\ntemplateCount 2\n'
    t += 'template\n\tname "ThinBelt"\n\tclusterCount 1\n' + cluster('BeltRocks', 40, 0.1, 0.2, 0.1, 0.0, 360.0)
    t += 'template\n\tname "WideBelt"\n\tclusterCount 2\n' + cluster('BeltRocks', 60, 0.1, 0.3, 0.2, 0.0, 360.0)
    t += cluster('BeltRocks', 20, 0.35, 0.4, 0.05, 0.0, 180.0)
    write('GameInfo/AsteroidDef.asteroidDef', t)
    def clump(count, group, d0, d1, radius, w0, w1, p0, p1):
        return ('\tclump\n\t\tinstanceCount %d\n\t\ttextureGroupName "%s"\n\t\tminDistance %s\n\t\tmaxDistance %s\n\t\tradius %s\n'
                '\t\tminParticleWidth %s\n\t\tmaxParticleWidth %s\n\t\tminParticles %d\n\t\tmaxParticles %d\n'
                % (count, group, f(d0), f(d1), f(radius), f(w0), f(w1), p0, p1))
    t = 'TXT\nfullVisibilityDistance %s\nfullAlphaDistance %s\ntextureGroupCount 1\n' % (f(0.5), f(1.5))
    t += 'textureGroup\n\tname "Haze"\n\ttextureNameCount 1\n\ttextureName "DustHaze"\ntemplateCount 1\n'
    t += 'template\n\tname "LightHaze"\n\tclumpCount 1\n' + clump(6, 'Haze', 0.1, 0.6, 400.0, 80.0, 160.0, 10, 20)
    write('GameInfo/DustCloudsDef.renderingDef', t)
    write('GameInfo/PlanetElevators.data', 'TXT\ncarWidth %s\ncarHeight %s\nnumCars 4\ncarPathMinTDelta %s\ncarPathOffsetDist %s\n'
          'carPathMaxTravelTimeOffset %s\nexplosionEffectName ""\nmaxTravelTime %s\n' % (f(2.0), f(1.0), f(0.2), f(0.8), f(5.0), f(6.0)))
background_layers()
in_game_screens()
s11_market_and_relationships()

# ---------------------------------------------------------------- the game setup panels and the chat formats
def setup_panels():
    for key, text in [
            ('OrvixSentChannelMessage', '%s: %s'), ('OrvixReceivedChannelMessage', '%s: %s'),
            ('OrvixSentFriendMessage', '[To friends] %s'), ('OrvixReceivedFriendMessage', '[Friend] %s: %s'),
            ('OrvixSentWhisper', '[To %s] %s'), ('OrvixSentWhisperFailed', '%s is not online.'),
            ('OrvixReceivedWhisper', '[From %s] %s'), ('OrvixReceivedServerMessage', '[Server] %s'),
            ('OrvixJoinedChannel', 'Joined channel %s as %s.'), ('OrvixChannelAddPlayer', '%s joined the channel.'),
            ('OrvixChannelRemovePlayer', '%s left the channel.'), ('OrvixFriendLoggedIn', '%s is online.'),
            ('OrvixFriendLoggedOut', '%s went offline.'), ('OrvixFriendChangedChannel', '%s joined channel %s.'),
            # In game the context colours tell the audiences apart.
            ('GameMessageSentSendToAll', '%s'), ('GameMessageSentSendToAllies', '%s'),
            ('GameMessageSentSendToOne', '%s'), ('GameMessageSentSendToOneAlly', '%s'),
            ('GameMessageReceivedSendToAll', '%s: %s'), ('GameMessageReceivedSendToAllies', '%s: %s'),
            ('GameMessageReceivedSendToOne', '%s: %s'), ('GameMessageReceivedSendToOneAlly', '%s: %s'),
            ('GameSetupChanged', 'The game setup has changed.'), ('IgnoreNameAdded', 'Ignoring %s.'),
            ('IgnoreNameRemoved', 'No longer ignoring %s.')]:
        S('IDSChatFormat' + key, text)
    def button(label, x, y, states, indent='', w=200, h=26):
        i = indent
        t = ('%s%s\n' % (i, label) + rect('area', x, y, w, h, i + '\t') +
             ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0',
                                                     'textOffsetFromLeft 8', 'underlay ""', 'overlay ""']))
        for name, text in states:
            t += '%s\t%s\n%s\t\ticon ""\n%s\t\ttext "%s"\n' % (i, name, i, i, S(text, text_of[text]))
        return t
    text_of = {'IDS_GALAXYSETUP_LOCATION_' + n.upper(): t for n, t in
               [('BuiltInSmall', 'Small'), ('BuiltInMedium', 'Medium'), ('BuiltInLarge', 'Large'),
                ('UserGenerated', 'Random'), ('Skelder', 'Editor')]}
    def states(prefix, names):
        out = []
        for n in names:
            sid = 'IDS_GAMEOPTION_%s_%s' % (prefix, n.upper())
            text_of[sid] = n
            out.append((n, sid))
        return out
    on_off = states('TOGGLE', ['true', 'false'])
    text_of['IDS_GAMEOPTION_TOGGLE_TRUE'] = 'On'
    text_of['IDS_GAMEOPTION_TOGGLE_FALSE'] = 'Off'
    speeds = ['Slow', 'Normal', 'Fast', 'Faster']
    # Left column: the switches; right column: the speeds and counts.
    options = [('areTeamsLockedButton', 0, 0, on_off), ('arePiratesActiveButton', 0, 1, on_off),
               ('useQuickStartButton', 0, 2, on_off), ('diplomaticVictoryEnabledButton', 0, 3, on_off),
               ('buildSpeedButton', 1, 0, states('BUILDSPEED', speeds)),
               ('cultureSpeedButton', 1, 1, states('CULTURESPEED', speeds)),
               ('researchSpeedButton', 1, 2, states('RESEARCHSPEED', speeds)),
               ('incomeSpeedButton', 1, 3, states('INCOMESPEED', speeds)),
               ('shipPhysicsSpeedButton', 1, 4, states('SHIPPHYSICSSPEED', speeds)),
               ('fleetSupplyScalarButton', 1, 5, states('FLEETSUPPLY', ['Small', 'Normal', 'Large'])),
               ('numberOfVictorsButton', 0, 4, states('VICTORS', ['One', 'Two', 'Three', 'Four', 'Five', 'Six',
                                                                  'Seven', 'Eight', 'Nine', 'Locked'])),
               ('diplomaticPointsSpeedButton', 0, 5, states('DIPLOMATICPOINTSSPEED', speeds))]
    write('Window/GameOptionsDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 480 , 300 ]\n' + rect('contentRefArea', 10, 40, 460, 200, '') +
          rect('titleRefArea', 0, 0, 480, 30, '') + rect('titleOverlayRefArea', 0, 0, 480, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_GAMEOPTIONSDIALOG_CANCEL', 'Cancel')).replace('330', '260') +
          dialog_button('acceptButton', 360, S('IDS_GAMEOPTIONSDIALOG_ACCEPT', 'OK')).replace('330', '260') +
          'titleStringId "%s"\n' % S('IDS_GAMEOPTIONSDIALOG_TITLE', 'Game options') +
          ''.join(button(label, 20 + 230 * col, 44 + 32 * row, st)
                  for label, col, row, st in sorted(options, key=lambda o: [
                      'areTeamsLockedButton', 'arePiratesActiveButton', 'useQuickStartButton',
                      'diplomaticVictoryEnabledButton', 'buildSpeedButton', 'cultureSpeedButton',
                      'researchSpeedButton', 'incomeSpeedButton', 'shipPhysicsSpeedButton',
                      'fleetSupplyScalarButton', 'numberOfVictorsButton', 'diplomaticPointsSpeedButton'].index(o[0]))))
    def entry(label, y, text):
        return label + '\n' + rect('area', 0, y, 300, 24) + '\tlabelWidth 100\n\tlabelText "%s"\n' % text
    write('Window/GameNameAndPasswordEntry.window', 'TXT\n' +
          entry('gameNameTextEntry', 0, S('IDS_GAMENAMEENTRY_NAME', 'Game name')) +
          entry('gamePasswordTextEntry', 30, S('IDS_GAMENAMEENTRY_PASSWORD', 'Password')) +
          'gameNameFormat "%s"\n' % S('IDS_GAMENAMEENTRY_DEFAULTNAME', "%s's game"))
    # The player table: one row per slot, its items left to right.
    def item(label, x, w, extra=''):
        return (label + '\n' + rect('area', x, 2, w, 24) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 2\n'
                '\ttextOffsetFromLeft 4\n\tunderlay ""\n\toverlay ""\n' + extra)
    def icons(fmt, names):
        return ''.join('\t%s ""\n' % (fmt % n) for n in names)
    write('Window/PlayerSetup.window', 'TXT\n' + rect('area', 0, 0, 760, 300, '') + 'rowSize [ 760 , 28 ]\n'
          'startTopLeft [ 0 , 0 ]\nnameLabelDef\n' + rect('area', 0, 2, 200, 24) + '\tfontId "Label"\n'
          '\tactiveHumanColor ffffd700\n\thumanColor ffffffff\n\tnonHumanColor ffa0a0a0\n'
          '\taiNameFormat "%s"\n' % S('IDS_PLAYERSETUP_AINAME', '%s %s computer') +
          item('themeButtonDef', 204, 28) +
          item('raceButtonDef', 236, 140, '\trandomRaceNameStringId "%s"\n\trandomRacePictureIcon ""\n'
               % S('IDS_PLAYERSETUP_RANDOMRACE', 'Random')) +
          item('statusButtonDef', 380, 28, icons('slotStatusIcon-%s', ['Available', 'AvailableForFriend', 'Human',
                                                                      'AI', 'Closed'])) +
          item('readyToStartButtonDef', 412, 28, '\treadyToStartBrushAnimationTrue "PlayerSetupReadyToStartTrue"\n'
               '\treadyToStartBrushAnimationFalse "PlayerSetupReadyToStartFalse"\n') +
          item('teamButtonDef', 444, 80, '\tteamTextFormatId "%s"\n' % S('IDS_PLAYERSETUP_TEAM', 'Team %d') +
               icons('teamIcon-%d', range(10))) +
          item('aiDifficultyButtonDef', 528, 28, icons('aiDifficultyIcon-%s', ['Easy', 'Medium', 'Hard', 'Unfair',
                                                                               'Nightmare', 'Impossible'])) +
          item('aiStyleButtonDef', 560, 28, icons('aiStyleIcon-%s', ['Random', 'Aggressive', 'Defensive',
                                                                      'Research', 'Economic'])) +
          item('orvixPlayerInfoButtonDef', 592, 28, '\ticon ""\n'))
    # The theme picker: eight emblems to a row over the ten colours in two rows of five.
    write('Window/PlayerThemePickerDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 400 , 300 ]\n' + rect('contentRefArea', 10, 40, 380, 210, '') +
          rect('titleRefArea', 0, 0, 400, 30, '') + rect('titleOverlayRefArea', 0, 0, 400, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_THEMEPICKER_CANCEL', 'Cancel')).replace('330', '260') +
          dialog_button('acceptButton', 280, S('IDS_THEMEPICKER_ACCEPT', 'OK')).replace('330', '260') +
          'titleTextId "%s"\n' % S('IDS_THEMEPICKER_TITLE', 'Choose your emblem') +
          'themeButtonSize [ 40 , 40 ]\nthemeButtonStride [ 44 , 44 ]\nthemeButtonTopLeftOffset [ 8 , 8 ]\n'
          'themeButtonMaxRowCount 8\ncolorButtonSize [ 40 , 40 ]\ncolorButtonStride [ 44 , 44 ]\n'
          'colorButtonTopLeftOffset [ 8 , 110 ]\ncolorButtonMaxRowCount 5\n')
    write('Window/PlayerThemeButton.window', 'TXT\nunderlayOn ""\nunderlayOff ""\noverlayOn ""\noverlayOff ""\n'
          'themeOffset [ 4 , 4 ]\nthemeOffsetWhenButtonDown [ 1 , 1 ]\n')
    # The galaxy panel: the location over the list, the options button below.
    locations = ['BuiltInSmall', 'BuiltInMedium', 'BuiltInLarge', 'UserGenerated', 'Skelder']
    location_texts = ['Small galaxies', 'Medium galaxies', 'Large galaxies', 'Random galaxies', 'Editor galaxies']
    write('Window/GalaxySetup.window', 'TXT\n' + rect('area', 0, 0, 820, 460, '') +
          'scenarioListLabel\n' + rect('area', 0, 36, 360, 20) + '\tfontId "Label"\n' +
          ''.join('scenarioListLabelTextId-%s "%s"\n' % (n, S('IDS_GALAXYSETUP_LIST_' + n.upper(), t))
                  for n, t in zip(locations, location_texts)) +
          'scenarioList\n' + rect('area', 0, 60, 360, 300) + '\titemGap 2\n' +
          rect('galaxyInfoWindow', 380, 0, 440, 460, '') +
          button('scenarioFileLocationButton', 0, 0, [(n, 'IDS_GALAXYSETUP_LOCATION_' + n.upper()) for n in locations],
                 w=360, h=30) +
          'openGameOptionsDialogButton\n' + rect('area', 0, 380, 200, 30) + '\tfontId "ButtonLabel"\n'
          '\ticonOffsetFromLeft 0\n\ttextOffsetFromLeft 8\n\tunderlay ""\n\toverlay ""\n\ticon ""\n'
          '\ttext "%s"\n' % S('IDS_GALAXYSETUP_OPTIONS', 'Game options'))
    # The profile page's buttons and its name dialog.
    def page_button(label, y, text):
        return (label + '\n' + rect('area', 20, y, 200, 30) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
                '\ttextOffsetFromLeft 8\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
    write('Window/PlayerSetupContentWindow.window', 'TXT\n' +
          'picturePreviewWindow\n' + rect('area', 20, 20, 230, 260) + '\tbackdrop ""\n\toverlay ""\n' +
          ''.join(rect('racePictureArea-%d' % i, 10, 10 + 82 * i, 72, 72) for i in range(3)) +
          page_button('changeNameButton', 300, S('IDS_PROFILE_CHANGENAME', 'Change name')) +
          page_button('changeThemeButton', 340, S('IDS_PROFILE_CHANGETHEME', 'Change emblem')) +
          page_button('changePictureButton', 380, S('IDS_PROFILE_CHANGEPICTURE', 'Next portrait')) +
          # Two backdrops: the later one for the emblems 4 to 7.
          'bigNameAndIconWindow\n' + rect('area', 260, 20, 300, 260) + rect('iconBackdropArea', 50, 0, 200, 200) +
          rect('iconArea', 70, 20, 160, 160) + rect('nameArea', 0, 210, 300, 40) + '\tnameFont "Label"\n'
          '\ticonBackdropDefCount 2\n' +
          ''.join('\ticonBackdropDef\n\t\tbackdropBrush ""\n\t\tthemeIndexStart %d\n\t\tthemeIndexStop %d\n' % r
                  for r in [(0, 7), (4, 7)]))
    write('Window/ChangePlayerNameDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 360 , 160 ]\n' + rect('contentRefArea', 10, 40, 340, 60, '') +
          rect('titleRefArea', 0, 0, 360, 30, '') + rect('titleOverlayRefArea', 0, 0, 360, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_PROFILE_NAMEDIALOG_CANCEL', 'Cancel')).replace('330', '120') +
          dialog_button('acceptButton', 240, S('IDS_PROFILE_NAMEDIALOG_ACCEPT', 'OK')).replace('330', '120') +
          'titleTextId "%s"\n' % S('IDS_PROFILE_NAMEDIALOG_TITLE', 'Your name') +
          'textEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n'
          'nameTextEntry\n' + rect('area', 0, 10, 340, 24) + '\tlabelWidth 80\n\tlabelText "%s"\n'
          % S('IDS_PROFILE_NAMEDIALOG_NAME', 'Name'))
setup_panels()

def entity_group_card_strings():
    # The group card's header and item lines: VALUE0 is the icon, VALUE1 the
    # name; a grouped item's count comes third; the values start at a tab stop.
    S('IDS_ENTITYGROUPINFOCARD_HEADER', '*VALUE0* *VALUE1*')
    S('IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ALLIED', 'Allied')
    S('IDS_ENTITYGROUPINFOCARD_OWNERSHIPPARAM_ENEMY', 'Enemy')
    S('IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_SHIPS', 'Ships')
    S('IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETS', 'Planets')
    S('IDS_ENTITYGROUPINFOCARD_CONTENTPARAM_PLANETMODULES', 'Planet Modules')
    S('IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT', '*VALUE0* *VALUE1* x*VALUE2* *SPACING220*VALUE3* *VALUE4*')
    S('IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT', '*VALUE0* *VALUE1* *SPACING220*VALUE2* *VALUE3*')
    S('IDS_ENTITYGROUPINFOCARD_EXCEEDEDMAXITEMCOUNT', 'More kinds than the card can list')
    S('IDS_UNDETECTED_ENTITY_NAME', 'Unknown')
entity_group_card_strings()

# ---------------------------------------------------------------- the entity card and the empire window card
def entity_and_empire_cards():
    S('IDS_CLASSDESCRIPTOR', 'class')
    S('IDS_ITEMSEPERATOR_MIDDLE', ', ')
    S('IDS_ITEMSEPERATOR_LAST', ' and ')
    S('IDS_INFOCARD_ENTITYLEVEL', 'Level %d')
    card = 'IDS_INFOCARD_STRINGINFO_'
    for key, text in [
            ('PLANETMODULECONSTRUCTIONPERCENTAGE', 'Construction: *VALUE0*'),
            ('CAPITALSHIPTYPE', 'Capital ship: *VALUE0*'),
            ('CAPITALSHIPTYPEASKING', 'Flagship: *VALUE0*'),
            ('STARBASETYPE', 'Star base: *VALUE0*'),
            ('ABANDONPERCENTAGE', 'Abandoning: *VALUE0*'),
            ('SCUTTLEPERCENTAGE', 'Scuttling: *VALUE0*'),
            ('HYPERPSACEMOVE_CLEARINGORBIT', '*VALUE0* Clearing orbit for *VALUE1* *VALUE2*'),
            ('HYPERPSACEMOVE_WAITINGFORFORMATION', '*VALUE0* Waiting for the formation'),
            ('HYPERPSACEMOVE_HYPERSPACECHARGING', '*VALUE0* Charging for *VALUE1* *VALUE2*'),
            ('HYPERPSACEMOVE_HYPERSPACEINTRANSIT', '*VALUE0* Jumping to *VALUE1* *VALUE2*'),
            ('ORDERATTACK', '*VALUE0* Attacking *VALUE1* *VALUE2*'),
            ('QUEUEDORDERATTACK', 'Then attack *VALUE0* *VALUE1*'),
            ('ORDERATTACKAUTO', '*VALUE0* Engaging *VALUE1* *VALUE2*'),
            ('QUEUEDORDERATTACKAUTO', 'Then engage *VALUE0* *VALUE1*'),
            ('ORDERBOMB', '*VALUE0* Bombing *VALUE1* *VALUE2*'),
            ('QUEUEDORDERBOMB', 'Then bomb *VALUE0* *VALUE1*'),
            ('ORDERBOMBAUTO', '*VALUE0* Bombarding *VALUE1* *VALUE2*'),
            ('QUEUEDORDERBOMBAUTO', 'Then bombard *VALUE0* *VALUE1*'),
            ('ORDERMOVETOLERANCE', '*VALUE0* Moving to *VALUE1* *VALUE2*'),
            ('QUEUEDORDERMOVETOLERANCE', 'Then move to *VALUE0* *VALUE1*'),
            ('ORDERMOVEARBITRARY', '*VALUE0* Moving'),
            ('QUEUEDORDERMOVEARBITRARY', 'Then move'),
            ('ORDERMOVEARBITRARYAUTO', '*VALUE0* Moving on its own'),
            ('QUEUEDORDERMOVEARBITRARYAUTO', 'Then move on its own'),
            ('ORDERMOVEARBITRARYAUTOINFLEET', '*VALUE0* Keeping to the fleet'),
            ('QUEUEDORDERMOVEARBITRARYAUTOINFLEET', 'Then keep to the fleet'),
            ('ORDERUSETARGETABILITY', '*VALUE0* Using *VALUE1*'),
            ('QUEUEDORDERUSETARGETABILITY', 'Then use *VALUE0*'),
            ('ORDERUSETARGETABILITYAUTO', '*VALUE0* Casting *VALUE1*'),
            ('QUEUEDORDERUSETARGETABILITYAUTO', 'Then cast *VALUE0*'),
            ('ORDERDOCK', '*VALUE0* Docking'),
            ('QUEUEDORDERDOCK', 'Then dock'),
            ('ORDERLAUNCH', '*VALUE0* Launching'),
            ('QUEUEDORDERLAUNCH', 'Then launch'),
            ('ORDEREXPLORE', '*VALUE0* Exploring'),
            ('ORDERITEMOVERFLOW', 'More orders follow'),
            ('COST', 'Cost: *VALUE0*'),
            ('BUILDTIME', 'Build time: *VALUE0* s'),
            ('PLANETMODULESLOTDETAILS', 'Slots: *VALUE0* *VALUE1*'),
            ('SHIPSLOTDETAILS', 'Supply: *VALUE0*'),
            ('HULL', 'Hull: *VALUE0* / *VALUE1*'),
            ('SHIELDS', 'Shields: *VALUE0* / *VALUE1*'),
            ('ANTIMATTER', 'Antimatter: *VALUE0* / *VALUE1*'),
            ('ARMOR', 'Armor: *VALUE0*'),
            ('SHIELDBONUS', 'Shield mitigation: *VALUE0*'),
            ('MAXHULL', 'Hull: *VALUE0*'),
            ('MAXARMOR', 'Armor: *VALUE0*'),
            ('MAXSHIELDS', 'Shields: *VALUE0*'),
            ('MAXANTIMATTER', 'Antimatter: *VALUE0*'),
            ('CAPITALSHIPEXPERIENCE', 'Experience: *VALUE0* / *VALUE1*'),
            ('CAPITALSHIPCULTUREPROTECTRATE', 'Culture protection: *VALUE0*'),
            ('BOMBINGDAMAGE', 'Bombing damage: *VALUE0*')]:
        S(card + key, text)
    S('IDS_INFOCARD_WEAPONNAMEANDDPS', '*VALUE0*: *VALUE1* damage per second')
    for key, text in [
            ('CANUSEABILITYSTATUS', 'Cannot use: *VALUE0*'),
            ('ABILITYAUTOCASTSTATUS', '*VALUE0* Autocast: *VALUE1*'),
            ('STARBASEPOPULATION', 'Population: *VALUE0*'),
            ('STARBASETAXINCOMERATE', 'Tax income: *VALUE0*'),
            ('STARBASETRADEINCOMERATE', 'Trade income: *VALUE0*'),
            ('CAPITALSHIPABILITYPOINTDETAILSHEADER', 'Abilities *VALUE0*'),
            ('CAPITALSHIPABILITYLEVEL', '*SPACING8*VALUE0*: level *VALUE1*'),
            ('CAPITALSHIPUNSPENTABILITYONEPOINT', '(1 point to spend)'),
            ('CAPITALSHIPUNSPENTABILITYMANYPOINTS', '(%d points to spend)')]:
        S(card + key, text)
    for key in ['IDS_CANBUILDPLANETMODULESTATUS_CAN_BUILD', 'IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCREDITS', 'IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHMETAL', 'IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCRYSTAL', 'IDS_CANBUILDPLANETMODULESTATUS_NOT_RESEARCHED', 'IDS_CANBUILDPLANETMODULESTATUS_NOT_OWNED_BY_PLAYER', 'IDS_CANBUILDPLANETMODULESTATUS_NO_SPACE_AVAILABLE', 'IDS_CANBUILDPLANETMODULESTATUS_NOAVAILABLERESOURCEASTEROIDS', 'IDS_CANBUILDPLANETMODULESTATUS_NOTACTICALSLOTAVAILABLE', 'IDS_CANBUILDPLANETMODULESTATUS_NOCIVILIANSLOTAVAILABLE', 'IDS_CANBUILDPLANETMODULESTATUS_NOSPACEMINESLOTAVAILABLE', 'IDS_CANREQUESTSHIPSTATUS_CANREQUEST', 'IDS_CANREQUESTSHIPSTATUS_NOFRIGATEFACTORIES', 'IDS_CANREQUESTSHIPSTATUS_NOCAPITALSHIPFACTORIES', 'IDS_CANREQUESTSHIPSTATUS_RESEARCHNEEDED', 'IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCREDITS', 'IDS_CANREQUESTSHIPSTATUS_NOTENOUGHMETAL', 'IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCRYSTAL', 'IDS_CANREQUESTSHIPSTATUS_NOTENOUGHSHIPSLOTS', 'IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCAPITALSHIPSLOTS', 'IDS_CANREQUESTSHIPSTATUS_NOPLAYEROWNER']:
        S(key, key.split('STATUS_', 1)[1].replace('_', ' ').lower())
    for key, text in [
            ('PREREQUISITENOTMETONEPOINT', 'Needs level *VALUE0* of *VALUE1*'),
            ('PREREQUISITENOTMETMANYPOINTS', 'Needs level *VALUE0* of *VALUE1*'),
            ('CANBUILDPLANETMODULESTATUS', 'Can build: *VALUE0*'),
            ('CANREQUESTSHIPSTATUS', 'Can build: *VALUE0*'),
            ('EXPERIENCEFORDESTROYING', 'Experience for destroying: *VALUE0*'),
            ('BOUNTYREWARDFORDESTROYING', 'Bounty for destroying: *VALUE0*')]:
        S(card + key, text)
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL', 'Level *VALUE0* of *VALUE1*')
    for key, text in [
            ('PLANETTYPE', 'Planet: *VALUE0*'),
            ('HOMEPLANETTYPE', 'Planet: *VALUE0* *VALUE1*'),
            ('HOMEPLANETTYPE_HOMESTRING', '(home world)'),
            ('PLANETUNEXPLORED', 'Unexplored planet'),
            ('STARUNEXPLORED', 'Unexplored star')]:
        S(card + key, text)
    S('IDS_INFOCARD_SQUADOWNER_SQUADDETAILS', '*SPACING8*VALUE0*: *VALUE1*')
    S('IDS_INFOCARD_SQUAD_FIGHTERDETAILS', '*VALUE0*: *VALUE1*')
    S(card + 'CANREQUESTSQUADSTATUS', 'Can build: *VALUE0*')
    S('IDS_INFOCARD_SQUAD_OWNER', 'Carrier: *VALUE0*')
    S('IDSInfoCardArtifactUndiscoveredDesc', 'An artifact lies somewhere in the galaxy. Explore to find it.')
    S('IDSInfoCardArtifactUnownedStatus', 'You do not hold this artifact.')
    S('IDS_INFOCARD_SQUAD_NOOWNER', 'This squad has no carrier.')
    S('IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONSLOWEDDUETOCOMBAT', 'Fighter construction slowed by combat.')
    S('IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONPERC', 'Building *VALUE0*: *VALUE1*')
    S(card + 'SPACEMINECOUNT', 'Your mines here: *VALUE0* of *VALUE1*')
    # The labs a research subject's next level needs, and what was last seen at an orbit body out of sight.
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDED', 'Needs *VALUE0* *VALUE1*')
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDEDPLURAL', 'Needs *VALUE0* labs: *VALUE1*')
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTNEEDEDMANYROLETYPES', 'Needs *VALUE0* labs of each kind')
    S(card + 'PLANETLASTOBSERVEDTIMEELAPSED', 'Last observed *VALUE0* s ago')
    for key, text in [('CANADD', 'ready'), ('SQUADTYPEUNAVAILABLE', 'not available'),
                      ('NOTENOUGHCOMMANDPOINTS', 'no command points left'), ('RESEARCHPREREQUISITESNOTMET', 'research needed')]:
        S('IDS_CANADDSQUADREQUEST_' + key, text)
    S('IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYDESCRIPTION', '*SPACING8*Ability: *VALUE0*')
    # The entity panel's ranking and antimatter card lines.
    S('IDSPlayerRankingString', '*VALUE0*: *VALUE1*')
    S('IDSBottomEntityInfoWindowInfoCardAbilityStatus', '*VALUE0* s until *VALUE1*')
    for sid, text in [('Combined', 'Overall'), ('Diplomacy', 'Diplomacy'), ('CapitalShip', 'Capital ships'),
                      ('Fleet', 'Fleet'), ('TacticalModule', 'Defences'), ('Culture', 'Culture'),
                      ('PlanetsOwned', 'Planets'), ('Research', 'Research'), ('CreditIncome', 'Credit income'),
                      ('MetalIncome', 'Metal income'), ('CrystalIncome', 'Crystal income'),
                      ('Relationship', 'Relations'), ('DiplomaticPoints', 'Diplomatic points'),
                      ('EnvoyBonuses', 'Envoys')]:
        S('IDSPlayerRankingName' + sid, text)
    S('IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST', 'Next level: *VALUE0*')
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME', 'Research time: *VALUE0* s')
    S('IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADEPERC', 'Researched: *VALUE0*')
    S('IDS_INFOCARD_AUTOCAST_ENABLED', 'on')
    S('IDS_INFOCARD_AUTOCAST_DISABLED', 'off')
    S('IDS_INFOCARD_SQUADOWNER_COMMANDPOINTS', 'Command points *VALUE0*')
    S('IDS_INFOCARD_SQUADOWNER_COMMANDPOINTSUNSPENDONEPOINT', '(1 free)')
    S('IDS_INFOCARD_SQUADOWNER_COMMANDPOINTSUNSPENDMANYPOINTS', '(%d free)')
    S('IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONSLOWEDAMOUNT', 'Fighter construction rate: *VALUE0*')
    S('IDS_ENTITYINFOCARD_RESOURCEASTEROID_RATE', 'Extraction rate: *VALUE0*')
    for key, text in [('CANUSE', 'ready'), ('ISPASSIVE', 'passive'), ('INVALIDLEVEL', 'not learned'),
                      ('DISABLEDBYBUFFS', 'disabled'), ('NOTENOUGHANTIMATTER', 'not enough antimatter'),
                      ('NOTENOUGHRESOURCES', 'not enough resources'), ('OWNERNOTBUILT', 'still being built'),
                      ('COOLDOWNNOTEXPIRED', 'cooling down'), ('RESEARCHPREQUISITESNOTMET', 'research needed'),
                      ('ISSQUADNOTIN3DSPACE', 'squad docked'), ('MINEISNOTACTIVATED', 'mine not active'),
                      ('MINELIMITREACHED', 'mine limit reached')]:
        S('IDS_CANUSEABILITYSTATUS_' + key, text)
    S('IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN', 'civilian')
    S('IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL', 'tactical')
    for name in ['AUTOCANNON', 'BEAM', 'CAPITALABILITY', 'CHAOSBOLT', 'DART', 'FLASHBEAM', 'GAUSS', 'ION', 'LASERTECH',
                 'LASERPSI', 'MISSILE', 'PHASEMISSILE', 'PLANETBOMBARDMENT', 'PLASMA', 'PULSEGUN', 'SPIRITBLADE', 'WAVE']:
        S('IDS_WEAPONCLASSTYPE_' + name, name.capitalize())
    for key, text in [
            ('IsStackedButtonName', 'Stack ships'), ('IsStackedStatus', 'Stacking: *VALUE0*'),
            ('IsStackedTrue', 'on'), ('IsStackedFalse', 'off'),
            ('IsStackedButtonDesc', 'Stacks ships of one kind into one row.'),
            ('FinderButtonName', 'Finder'), ('FinderButtonDesc', 'Opens the finder to select groups of your empire.'),
            ('IsPinnedButtonName', 'Pin'), ('IsPinnedButtonDesc', 'Pins the selected entities to the top of the list.'),
            ('HotKeyButtonFormat', 'Group %d'), ('HotKeyButtonNoEntities', 'Group %d holds nothing.'),
            ('SelectEntitiesButtonNoEntities', 'Nothing of this kind.'),
            ('ToggleShowChildrenButton', 'Show contents'), ('ShowChildrenStatus', 'Contents: *VALUE0*'),
            ('AreChildrenVisibleTrue', 'shown'), ('AreChildrenVisibleFalse', 'hidden'),
            ('ToggleShowChildrenButtonDesc', 'Shows or hides what this row holds.')]:
        S('IDSEmpireWindowInfoCard' + key, text)
    S('IDS_INFOCARD_TITLE_CREDITS', 'Credits')
    S('IDS_INFOCARD_TITLE_METAL', 'Metal')
    S('IDS_INFOCARD_TITLE_CRYSTAL', 'Crystal')
    for key, text in [
            ('TotalPlanetIncome', '*VALUE0* Planets: *VALUE1*'),
            ('TotalTradeNetworkIncome', '*VALUE0* Trade: *VALUE1*'),
            ('TotalStarBaseIncome', '*VALUE0* Star bases: *VALUE1*'),
            ('TotalResourceExtractionIncome', '*VALUE0* Extraction: *VALUE1*'),
            ('TotalResourceRefineryIncome', '*VALUE0* Refineries: *VALUE1*'),
            ('IndividualPlanetIncome', '*SPACING16*VALUE0* *VALUE1*: *VALUE2*'),
            ('IndividualPlanetIncomeOverflow', '*SPACING16*and more'),
            ('FleetUpkeep', '*VALUE0* Fleet upkeep (*VALUE1*): *VALUE2*'),
            ('AbilityIncome', 'From abilities: *VALUE0*'),
            ('TotalIncomeRate', 'Income per second: *VALUE0*'),
            ('ShipSlots', 'Fleet supply'),
            ('AvailableShipSlots', 'Available: *VALUE0*'),
            ('UsedShipSlots', 'Used: *VALUE0*'),
            ('ShipSlotsLostToCapitalShipConstruction', 'Capital ships under construction'),
            ('ShipSlotsLostToFrigateConstruction', 'Frigates under construction'),
            ('CapitalShipSlots', 'Capital ship slots'),
            ('AvailableCapitalShipSlots', 'Available: *VALUE0*'),
            ('CapitalShipListHeader', 'Capital ships'),
            ('CapitalShipListItem', '*VALUE0* *VALUE1* (*VALUE2*) *VALUE3*'),
            ('CapitalShipListOverflowItem', 'and more')]:
        S('IDSEconomyInfoCard' + key, text)
entity_and_empire_cards()
# ---------------------------------------------------------------- the options screen and its pages, the statistics screen
def options_and_stats_screens():
    import re
    def button(label, area, text, icon='', indent=''):
        keys = ('area [ %d , %d , %d , %d ]' % area, 'fontId "ButtonLabel"', 'iconOffsetFromLeft 4',
                'textOffsetFromLeft 8', 'underlay ""', 'overlay ""', 'icon "%s"' % icon, 'text "%s"' % text)
        return indent + label + '\n' + ''.join('%s\t%s\n' % (indent, k) for k in keys)
    def tab_window(title, close, prefix, brush):
        t = 'tabWindow\n\ttopLeftOffset [ 32 , 24 ]\n\tbuttonTopLeftOffset [ 8 , 48 ]\n\tbuttonSize [ 150 , 32 ]\n'
        t += '\tbuttonIndicatorArea [ 132 , 10 , 12 , 12 ]\n\tbuttonIndicatorBackdrop ""\n\ttitleStringId "%s"\n' % title
        t += '\ttitleFontId "TabbedScreenTitle"\n\ttitleArea [ 170 , 4 , 600 , 36 ]\n\ttitleOverlayArea [ 170 , 4 , 600 , 36 ]\n'
        t += '\ttitleOverlay ""\n\tbuttonsBackdropArea [ 0 , 40 , 166 , 680 ]\n\tbuttonsBackdropDetailArea [ 0 , 40 , 166 , 32 ]\n'
        t += '\tcontentArea [ 170 , 44 , 780 , 676 ]\n\tbuttonsBackdrop ""\n\tbuttonsBackdropDetail ""\n\tcontentBackdrop ""\n'
        for internals, font in (('nonActiveButtonInternals', 'ButtonLabel'), ('activeButtonInternals', 'WindowTitle')):
            t += ('\t%s\n\t\tfontId "%s"\n\t\ticonOffsetFromLeft 4\n\t\ttextOffsetFromLeft 28\n\t\tunderlay ""\n'
                  '\t\toverlay ""\n' % (internals, font))
        return name_brushes(t + button('closeButton', (920, 0, 40, 36), close, indent='\t'), prefix, brush)

    # The statistics screen: one page per display group of the game statistics.
    pages = [('credits', 'Credits'), ('metal', 'Metal'), ('crystal', 'Crystal'), ('ships', 'Ships'),
             ('capitalShips', 'Capital Ships'), ('modules', 'Modules'), ('planets', 'Planets'),
             ('combat', 'Combat'), ('empire', 'Empire')]
    t = 'TXT\n' + tab_window(S('IDS_STATSSCREEN_TITLE', 'Game Statistics'), S('IDS_STATSSCREEN_CLOSE', 'Close'),
                              'StatsScreen', SB)
    t += 'statsContentWindowSharedDef\n\tgameStatTypeListArea [ 8 , 8 , 250 , 660 ]\n\tgameStatTypeListItemGap 2\n'
    t += '\tminValueArea [ 266 , 560 , 80 , 20 ]\n\tmaxValueArea [ 266 , 8 , 80 , 20 ]\n\tmaxTimeArea [ 680 , 584 , 90 , 20 ]\n'
    t += '\tgraphArea [ 350 , 40 , 420 , 540 ]\n\tgraphBackdropArea [ 346 , 8 , 428 , 600 ]\n'
    t += '\tshowPlayerButtonTopLeft [ 350 , 620 ]\n\tshowPlayerButtonSize [ 38 , 38 ]\n\tshowPlayerButtonStride [ 42 , 0 ]\n'
    t += '\tspacingBetweenGraphLines 1\n'
    for key in ('minValueUnderlay', 'minValueOverlay', 'maxValueUnderlay', 'maxValueOverlay', 'maxTimeUnderlay',
                'maxTimeOverlay', 'graphUnderlay', 'graphOverlay'):
        t += '\t%s ""\n' % key
    for key, text in pages:
        t += '%sStatsContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % (
            key, S('IDS_STATSSCREEN_TAB_%s' % key.upper(), text))
    write('Window/StatsScreen.window', t)
    # The options screen and its pages: every control one row of a column.
    def rows():
        y = 40
        while True:
            yield y
            y += 26
    def check_boxes(entries, row):
        return ''.join('%s\n\tarea [ 8 , %d , 360 , 22 ]\n\ttext "%s"\n' % (key, next(row), S(sid, text))
                       for key, sid, text in entries)
    def scroll_bars(entries, row):
        return ''.join('%s\n\tarea [ 8 , %d , 360 , 22 ]\n\ttext "%s"\n' % (key, next(row), S(sid, text))
                       for key, sid, text in entries)
    def page(name, tab_id, tab_text, body):
        write('Window/%s.window' % name, 'TXT\ntabButtonIcon ""\ntabButtonText "%s"\n%s' % (S(tab_id, tab_text), body))
    t = 'TXT\n' + tab_window(S('IDS_OPTIONSSCREEN_TITLE', 'Options'), S('IDS_OPTIONSSCREEN_CLOSE', 'Close'),
                              'OptionsScreen', FB)
    t += ('sharedDef\n\tscreenCheckBoxDef\n\t\tboxWidth 18\n\t\ttextFontId "Label"\n\t\ttextLeftOffset 24\n'
          '\t\tboxBackdrop ""\n\t\tboxOverlayWhenOn ""\n\t\tboxOverlayWhenOff ""\n'
          '\tscreenScrollBarDef\n\t\tlabelFontId "Label"\n\t\tlabelWidth 160\n\tanchorOffset [ 16 , 16 ]')
    write('Window/OptionsScreen.window', t)
    reset = button('resetButton', (8, 4, 160, 28), S('IDS_OPTIONS_RESET', 'Restore Defaults'))
    row = rows()
    body = reset + check_boxes([
        ('stopSoundsWhenWindowLosesFocusCheckBox', 'IDS_OPTIONS_STOPSOUNDSWHENWINDOWLOSESFOCUS', 'Mute in the background'),
        ('changeMusicVolumeInBattleCheckBox', 'IDS_OPTIONS_CHANGEMUSICVOLUMEINBATTLE', 'Battle music')], row)
    body += scroll_bars([
        ('musicVolumeScrollBar', 'IDS_OPTIONS_MUSICVOLUME', 'Music'),
        ('effectVolumeScrollBar', 'IDS_OPTIONS_EFFECTVOLUME', 'Effects'),
        ('dialogueVolumeScrollBar', 'IDS_OPTIONS_DIALOGUEVOLUME', 'Voices'),
        ('uiVolumeScrollBar', 'IDS_OPTIONS_UIVOLUME', 'Interface')], row)
    page('SoundOptionsTabContent', 'IDS_OPTIONS_TAB_SOUND', 'Sound', body)
    ui = [('showInfoCards', 'Info cards'), ('showGavWell', 'Gravity wells'), ('showConnections', 'Phase lanes'),
          ('showNames', 'Names'), ('showTeamColors', 'Team colours'), ('showMainViewIcons', 'Icons'),
          ('showMeshPlayerOwnerIconAlways', 'Owner icons'), ('showEmpireWindowAllies', 'Allies in the empire list'),
          ('showEmpireWindowBackdrop', 'Empire list backdrop'), ('showEmpireWindowFleets', 'Fleets in the empire list'),
          ('alwaysShowEmpireWindowFleets', 'Always list fleets'), ('autoPinPlanets', 'Pin planets'),
          ('autoPinCapitalShips', 'Pin capital ships'), ('autoPinFrigates', 'Pin frigates'),
          ('showCargoShipMainViewIcons', 'Cargo ship icons'), ('showTacticalGrid', 'Tactical grid'),
          ('alwaysAutoPlaceExtractors', 'Place extractors'),
          ('invertCameraHorizontalRotation', 'Invert horizontal rotation'),
          ('invertCameraVerticalRotation', 'Invert vertical rotation'), ('isCameraZoomToCursor', 'Zoom to cursor'),
          ('isCameraFreeRotateEnabled', 'Free rotation'), ('enableAutoStrafe', 'Auto strafe'),
          ('showQuickNPCWindow', 'Quick NPC window')]
    row = rows()
    body = reset + button('toggleScreenShotModeButton', (180, 4, 160, 28), '')[:-len('\ticon ""\n\ttext ""\n')]
    body += '\tonIcon ""\n\toffIcon ""\n\tonText "%s"\n\toffText "%s"\n' % (
        S('IDS_OPTIONS_SCREENSHOTMODE_ON', 'Show Overlays'), S('IDS_OPTIONS_SCREENSHOTMODE_OFF', 'Hide Overlays'))
    body += check_boxes([(k + 'CheckBox', 'IDS_OPTIONS_' + k.upper(), text) for k, text in ui], row)
    body += scroll_bars([('zoomSensitivityScrollBar', 'IDS_OPTIONS_ZOOMSENSITIVITY', 'Zoom speed')], row)
    page('UserInterfaceOptionsTabContent', 'IDS_OPTIONS_TAB_USERINTERFACE', 'Interface', body)
    effects = [('showAsteroids', 'Asteroids'), ('showDustClouds', 'Dust clouds'), ('showElevators', 'Elevators'),
               ('showPlanetRings', 'Planet rings'), ('showDebris', 'Debris'), ('useColoredSkyboxes', 'Coloured skies'),
               ('useDeepSpaceSkyboxes', 'Deep space skies'), ('shakeCamera', 'Camera shake'),
               ('isPostProcessSceneEnabled', 'Bloom'), ('isShipBrighteningEnabled', 'Ship brightening'),
               ('showMeshTeamColor', 'Team colour on hulls')]
    row = rows()
    body = reset + button('applyChangesButton', (180, 4, 160, 28), S('IDS_OPTIONS_APPLY', 'Apply'))
    body += check_boxes([(k + 'CheckBox', 'IDS_OPTIONS_' + k.upper(), text) for k, text in effects], row)
    body += scroll_bars([('exhaustTrailDetailScrollBar', 'IDS_OPTIONS_EXHAUSTTRAILDETAIL', 'Exhaust trails')], row)
    levels = [(level, S('IDS_OPTIONS_TEXTUREQUALITY_' + level.upper(), level)) for level in ('Low', 'Medium', 'High', 'Highest')]
    for key in ('planetColor', 'shipColor', 'shipData', 'shipBump', 'moduleColor', 'moduleData', 'moduleBump'):
        body += button(key + 'TextureQualityButton', (8, next(row), 360, 22), '')[:-len('\ticon ""\n\ttext ""\n')]
        body += ''.join('\ttextureQualityInfo-%s\n\t\ttext "%s"\n\t\ticon ""\n' % level for level in levels)
    page('EffectOptionsTabContent', 'IDS_OPTIONS_TAB_EFFECTS', 'Effects', body)
    row = rows()
    body = ''.join('%sListArea [ %d , 72 , 200 , 240 ]\n' % (key, x)
                   for key, x in (('resolution', 8), ('refreshRate', 216), ('multiSampleType', 424)))
    body += reset + button('applyChangesButton', (180, 4, 160, 28), S('IDS_OPTIONS_APPLY', 'Apply'))
    for key, x, text in (('resolutionListLabel', 8, 'Resolution'), ('refreshRateListLabel', 216, 'Refresh Rate'),
                         ('multiSampleTypeListLabel', 424, 'Antialiasing')):
        body += '%s\n\tarea [ %d , 44 , 200 , 24 ]\n\tfontId "Label"\n\ttext "%s"\n' % (key, x, S('IDS_OPTIONS_' + key.upper(), text))
    for y in range(12):
        next(row)
    body += check_boxes([('isWindowedCheckBox', 'IDS_OPTIONS_ISWINDOWED', 'Windowed')], row)
    body += scroll_bars([('gammaScrollBar', 'IDS_OPTIONS_GAMMA', 'Brightness')], row)
    body += check_boxes([('useSystemCursorCheckBox', 'IDS_OPTIONS_USESYSTEMCURSOR', 'System cursor')], row)
    page('VideoOptionsTabContent', 'IDS_OPTIONS_TAB_VIDEO', 'Video', body)
    t = ('TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\ntitleOverlayBrush ""\nsize [ 360 , 180 ]\n'
         'contentRefArea [ 10 , 40 , 340 , 90 ]\ntitleRefArea [ 0 , 0 , 360 , 30 ]\ntitleOverlayRefArea [ 0 , 0 , 360 , 30 ]\n')
    t += button('cancelButton', (20, 140, 120, 30), S('IDS_OPTIONS_VIDEO_REVERT', 'Revert'))
    t += button('acceptButton', (220, 140, 120, 30), S('IDS_OPTIONS_VIDEO_KEEP', 'Keep'))
    t += 'titleTextId "%s"\nlabel\n\tarea [ 10 , 40 , 340 , 90 ]\n\tfontId "Label"\n\ttext "%s"' % (
        S('IDS_OPTIONS_VIDEO_CONFIRMTITLE', 'Keep This Mode?'),
        S('IDS_OPTIONS_VIDEO_CONFIRMTEXT', 'The previous mode comes back in 15 seconds.'))
    write('Window/ConfirmVideoChangesDialog.window', t)
    body = ('uiMappingList\n\tarea [ 8 , 40 , 740 , 520 ]\n\tfontId "ListItem"\n\titemHeight 20\n'
            '\titemTextOffsetFromLeft 6\n\tnameWidth 300\n\tscrollBarWidth 14\n\tscrollWheelDelta 20\n'
            '\tscrollBarDelta 20\n\tselectedItemBackdrop ""\n')
    for i, (key, text) in enumerate([('resetAllMappingsButton', 'Restore Defaults'), ('addMappingButton', 'Add Binding'),
                                     ('clearMappingButton', 'Clear Bindings')]):
        body += button(key, (8 + i * 168, 4, 160, 28), S('IDS_OPTIONS_' + key.upper(), text))
    body += check_boxes([('showMappingsOnInfoCardsCheckBox', 'IDS_OPTIONS_SHOWMAPPINGSONINFOCARDS',
                          'Show bindings on cards')], iter([570]))
    page('KeyBindingsTabContent', 'IDS_OPTIONS_TAB_KEYBINDINGS', 'Key Bindings', body)
    page('CinematicOptionsTabContent', 'IDS_OPTIONS_TAB_CINEMATIC', 'Cinematic', check_boxes(
        [('showOpeningCinematicCheckBox', 'IDS_OPTIONS_SHOWOPENINGCINEMATIC', 'Play the opening cinematic')], rows()))
    body = ''.join('%s\n\tarea [ %d , 40 , 300 , 500 ]\n\titemGap 2\n' % (key, x)
                   for key, x in (('availableModNameList', 8), ('enabledModNameList', 330)))
    for i, (key, text) in enumerate([('enableModButton', 'Enable'), ('disableModButton', 'Disable'),
                                     ('increaseModPriorityButton', 'Raise'), ('decreaseModPriorityButton', 'Lower'),
                                     ('showModPathButton', 'Mods Folder'), ('applyModChangesButton', 'Apply')]):
        body += button(key, (8 + i * 106, 552, 100, 28), S('IDS_MODS_' + key.upper(), text))
    for key, x, text in (('availableModNameListLabel', 8, 'Available'), ('enabledModNameListLabel', 330, 'Enabled'),
                         ('enabledModChecksumHeaderLabel', 8, 'Checksum')):
        body += '%s\n\tarea [ %d , %d , 300 , 24 ]\n\tfontId "Label"\n\ttext "%s"\n' % (
            key, x, 590 if 'Checksum' in key else 8, S('IDS_MODS_' + key.upper(), text))
    body += 'enabledModChecksumValueLabel\n\tarea [ 330 , 590 , 300 , 24 ]\n\tfontId "Label"\n'
    body += 'showModPathDialogTitleStringId "%s"\nshowModPathDialogContentFontId "Label"' % S('IDS_MODS_PATHTITLE', 'Mods Folder')
    page('ManageMods', 'IDS_OPTIONS_TAB_MODS', 'Mods', body)
    # The achievements page of the single-player screen.
    t = 'TXT\ntabButtonIcon ""\ntabButtonText "%s"\nachievementsWindow\n' % S('IDS_ACHIEVEMENTS_TAB', 'Achievements')
    t += '\tachievementsList\n\t\tarea [ 8 , 40 , 360 , 560 ]\n\t\titemGap 2\n'
    t += '\tpercCompleteLabel\n\t\tarea [ 8 , 8 , 200 , 24 ]\n\t\tfontId "Label"\n\t\ttext "%s"\n' % S(
        'IDS_ACHIEVEMENTS_PERCENTCOMPLETE', 'Completed')
    for key, y in (('percCompleteValue', 8), ('selectedName', 40), ('selectedIsCompletedLabel', 72),
                   ('selectedIsCompletedValue', 72)):
        x = 216 if key == 'percCompleteValue' else (560 if key == 'selectedIsCompletedValue' else 380)
        t += '\t%s\n\t\tarea [ %d , %d , 180 , 24 ]\n\t\tfontId "Label"\n' % (key, x, y)
    t += '\tselectedDesc\n\t\tarea [ 380 , 180 , 360 , 200 ]\n\t\tfont "Label"\n'
    t += '\tselectedIsCompletedLabelString "%s"\n\tisCompletedString "%s"\n\tisNotCompletedString "%s"\n' % (
        S('IDS_ACHIEVEMENTS_STATE', 'State'), S('IDS_ACHIEVEMENTS_COMPLETED', 'Completed'),
        S('IDS_ACHIEVEMENTS_NOTCOMPLETED', 'Not completed'))
    t += '\ticonBackdrop ""\n\tnotCompletedIcon ""\n\ticonArea [ 384 , 104 , 64 , 64 ]\n'
    t += '\ticonBackdropArea [ 380 , 100 , 72 , 72 ]'
    write('Window/AchievementsTabContent.window', t)
    # The statistics' own names, as the lists show them (the envoy count has none).
    header = open(os.path.join(ROOT, 'src/Game/Core/GameStatType.h')).read()
    block = header[header.index('#define KVAR_GAME_STAT_TYPE'):]
    block = block[:block.index('\n\n')]
    for name in re.findall(r'X\((\w+)\)', block):
        if name != 'FrigateEnvoyBuilt':
            S('IDS_GameStat_' + name, re.sub(r'(?<=[a-z])(?=[A-Z])', ' ', name))
    # The card of one sample under the graph's cursor.
    S('IDS_INFOCARD_STRINGINFO_STATISTICSNAME', '*VALUE0*')
    S('IDS_INFOCARD_STRINGINFO_STATISTICSTIME', 'Time: *VALUE0*')
    S('IDS_INFOCARD_STRINGINFO_STATISTICVALUE', '*VALUE0*: *VALUE1*')
options_and_stats_screens()


# ---------------------------------------------------------------- the single-player and LAN lobby screens
def profile_tab(key):
    # The profile page's tab, read from the definition of each screen that holds the page.
    return '%s\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % (key, S('IDS_PLAYERSETUP_PROFILE_TAB', 'Profile'))

def lobby_screens():
    def button(label, x, y, text):
        return (label + '\n' + rect('area', x, y, 200, 36) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
                '\ttextOffsetFromLeft 0\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
    write('Window/SinglePlayerGameLobbyScreen.window', 'TXT\nbackdrop ""\n' +
          button('backButton', 24, 712, S('IDS_GAMELOBBY_BACK', 'Back')) +
          button('startGameButton', 800, 712, S('IDS_GAMELOBBY_STARTGAME', 'Start Game')) +
          button('openGameOptionsDialogButton', 576, 712, S('IDS_GAMELOBBY_GAMEOPTIONS', 'Game Options')) +
          rect('playerSetupWindow', 24, 24, 760, 300, '') + rect('galaxyInfoWindow', 24, 340, 440, 360, ''))
    # The single-player setup: its tab window and the pages its definition holds.
    t = 'TXT\n' + screen_tab_window(S('IDS_SINGLEPLAYERSETUP_TITLE', 'Single Player'))
    def page_button(label, x, y, text):
        return button(label, x, y, text).replace('\n\t', '\n\t\t').replace(label + '\n', '\t' + label + '\n', 1)
    t += 'newGame\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_SINGLEPLAYERSETUP_NEWGAME_TAB', 'New Game')
    t += page_button('playNewGameButton', 620, 640, S('IDS_SINGLEPLAYERSETUP_PLAYNEWGAME', 'Play'))
    t += file_pages['loadSavedGame'] + file_pages['loadRecordedGame']
    t += 'tutorial\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_SINGLEPLAYERSETUP_TUTORIAL_TAB', 'Tutorials')
    t += '\ttitleLabel\n' + rect('area', 20, 20, 600, 36, '\t\t') + '\t\tfontId "WindowTitle"\n\t\ttext "%s"\n' % S(
        'IDS_SINGLEPLAYERSETUP_TUTORIAL_TITLE', 'Learn to Play')
    for i, (key, text) in enumerate((('basicGameplayButton', 'Basic Gameplay'), ('resourcingButton', 'Resourcing'),
                                     ('advancedInterfaceButton', 'Advanced Interface'),
                                     ('advancedLogisticsButton', 'Advanced Logistics'))):
        t += page_button(key, 20, 80 + 50 * i, S('IDS_SINGLEPLAYERSETUP_TUTORIAL_' + key.upper(), text))
    t += profile_tab('playerSetup')
    write('Window/SinglePlayerSetupScreen.window', t)
lobby_screens()

def orvix_screens():
    # The online lobby's login screen and lobby screen, their pages and dialogs.
    def button(label, x, y, text, w=200, h=30, indent='\t'):
        i = indent
        return ('%s%s\n' % (i[:-1], label) + rect('area', x, y, w, h, i) +
                ''.join('%s%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0',
                                                     'textOffsetFromLeft 8', 'underlay ""', 'overlay ""', 'icon ""'])
                + '%stext "%s"\n' % (i, text))
    def entry(label, x, y, text, w=320, indent='\t'):
        return '%s%s\n' % (indent[:-1], label) + rect('area', x, y, w, 24, indent) + \
            '%slabelWidth 110\n%slabelText "%s"\n' % (indent, indent, text)
    def text_list(label, x, y, w, h, indent='\t'):
        return '%s%s\n' % (indent[:-1], label) + rect('area', x, y, w, h, indent) + '%sitemGap 2\n' % indent
    def label_(label, x, y, w, text=None, indent='\t'):
        t = '%s%s\n' % (indent[:-1], label) + rect('area', x, y, w, 24, indent) + '%sfontId "Label"\n' % indent
        return t + ('%stext "%s"\n' % (indent, text) if text is not None else '')
    def check_box(label, x, y, text, indent='\t'):
        return '%s%s\n' % (indent[:-1], label) + rect('area', x, y, 300, 24, indent) + '%stext "%s"\n' % (indent, text)
    check_box_def = '\tboxWidth 20\n\ttextFontId "Label"\n\ttextLeftOffset 28\n\tboxBackdrop ""\n' \
        '\tboxOverlayWhenOn ""\n\tboxOverlayWhenOff ""\n'
    entry_def = '\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n'
    def dialog(title, w, h, cancel, accept=None, extra=''):
        t = ('TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\ntitleOverlayBrush ""\nsize [ %d , %d ]\n' % (w, h) +
             rect('contentRefArea', 10, 40, w - 20, h - 90, '') + rect('titleRefArea', 0, 0, w, 30, '') +
             rect('titleOverlayRefArea', 0, 0, w, 30, '') +
             dialog_button('cancelButton', 20, cancel).replace('330', str(h - 40)))
        if accept is not None:
            t += dialog_button('acceptButton', w - 120, accept).replace('330', str(h - 40))
        return t + 'titleTextId "%s"\n' % title + extra
    cancel = S('IDS_ORVIXDIALOG_CANCEL', 'Cancel')
    ok = S('IDS_ORVIXDIALOG_ACCEPT', 'OK')
    # The login screen.
    t = 'TXT\n' + screen_tab_window(S('IDS_ORVIXLOGINSCREEN_TITLE', 'Online Lobby')) + 'textEntryDef\n' + entry_def
    t += 'loginContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_ORVIXLOGINSCREEN_TAB', 'Log In')
    t += entry('accountNameTextEntry', 20, 20, S('IDS_ORVIXLOGINSCREEN_ACCOUNTNAME', 'Account'), indent='\t\t')
    t += entry('accountPasswordTextEntry', 20, 50, S('IDS_ORVIXLOGINSCREEN_PASSWORD', 'Password'), indent='\t\t')
    t += button('loginButton', 20, 90, S('IDS_ORVIXLOGINSCREEN_LOGIN', 'Log In'), indent='\t\t')
    t += button('logoutButton', 240, 90, S('IDS_ORVIXLOGINSCREEN_LOGOUT', 'Log Out'), indent='\t\t')
    t += label_('playerListLabel', 20, 200, 300, S('IDS_ORVIXLOGINSCREEN_PLAYERS', 'Players'), indent='\t\t')
    t += text_list('playerList', 20, 230, 300, 300, indent='\t\t')
    t += button('manageAccountButton', 460, 20, S('IDS_ORVIXLOGINSCREEN_MANAGEACCOUNT', 'Manage Account'), indent='\t\t')
    t += button('recoverPasswordButton', 460, 60, S('IDS_ORVIXLOGINSCREEN_RECOVERPASSWORD', 'Recover Password'),
                indent='\t\t')
    t += '\trecoverCommandLine ""\n\trecoverCommandLineParam ""\n'
    t += button('addPlayerButton', 340, 230, S('IDS_ORVIXLOGINSCREEN_ADDPLAYER', 'Add Player'), indent='\t\t')
    t += button('removePlayerButton', 340, 270, S('IDS_ORVIXLOGINSCREEN_REMOVEPLAYER', 'Remove Player'), indent='\t\t')
    t += button('usePlayerButton', 340, 500, S('IDS_ORVIXLOGINSCREEN_USEPLAYER', 'Play'), indent='\t\t')
    t += '\tisAccountNameSavedCheckBoxDef\n' + check_box_def.replace('\t', '\t\t')
    t += check_box('isAccountNameSavedCheckBox', 20, 130, S('IDS_ORVIXLOGINSCREEN_REMEMBERNAME', 'Remember account name'),
                   indent='\t\t')
    write('Window/OrvixLoginScreen.window', t)
    def dialog_entry(label, y, text, w=300):
        return label + '\n' + rect('area', 10, y, w, 24) + '\tlabelWidth 110\n\tlabelText "%s"\n' % text
    write('Window/OrvixManageAccountDialog.window', dialog(
        S('IDS_ORVIXMANAGEACCOUNT_TITLE', 'Manage Account'), 420, 280, cancel, None,
        dialog_entry('passwordTextEntry', 40, S('IDS_ORVIXMANAGEACCOUNT_PASSWORD', 'New password')) +
        dialog_entry('confirmPasswordTextEntry', 70, S('IDS_ORVIXMANAGEACCOUNT_CONFIRM', 'Confirm')) +
        dialog_entry('emailTextEntry', 140, S('IDS_ORVIXMANAGEACCOUNT_EMAIL', 'E-mail')) +
        button('changePasswordButton', 210, 100, S('IDS_ORVIXMANAGEACCOUNT_CHANGEPASSWORD', 'Change password'), 180) +
        button('changeEmailButton', 210, 170, S('IDS_ORVIXMANAGEACCOUNT_CHANGEEMAIL', 'Change e-mail'), 180)))
    write('Window/OrvixAddPlayerDialog.window', dialog(
        S('IDS_ORVIXADDPLAYER_TITLE', 'Add Player'), 360, 160, cancel, ok,
        dialog_entry('nameTextEntry', 50, S('IDS_ORVIXADDPLAYER_NAME', 'Name'))))
    write('Window/OrvixRemovePlayerDialog.window', dialog(
        S('IDS_ORVIXREMOVEPLAYER_TITLE', 'Type the player name to remove it'), 360, 160, cancel, ok,
        dialog_entry('confirmNameTextEntry', 50, S('IDS_ORVIXREMOVEPLAYER_NAME', 'Name'))))
    # The lobby screen.
    t = 'TXT\n' + screen_tab_window(S('IDS_ORVIXLOBBYSCREEN_TITLE', 'Online Lobby'))
    t += 'textEntryDef\n' + entry_def + 'chatEntryDef\n' + entry_def + 'checkBoxDef\n' + check_box_def
    t += 'chatContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_ORVIXLOBBYSCREEN_CHAT_TAB', 'Chat')
    t += label_('orvixUsersCountLabel', 20, 10, 300, indent='\t\t')
    S('IDSOrvixLobbyScreenOrvixUsersCountLabelFormat', '%d players online')
    t += text_list('chatMessageList', 20, 40, 560, 520, indent='\t\t')
    t += entry('chatTextEntry', 20, 570, S('IDS_ORVIXLOBBYSCREEN_CHAT_SAY', 'Say'), 560, indent='\t\t')
    t += text_list('channelPlayerNameList', 600, 80, 220, 440, indent='\t\t')
    t += ('\tchannelNameWindow\n' + rect('area', 600, 40, 220, 30, '\t\t') + rect('labelArea', 0, 0, 90, 30, '\t\t') +
          rect('valueArea', 90, 0, 130, 30, '\t\t') + '\t\tlabelFontId "Label"\n\t\tvalueFontId "Label"\n'
          '\t\tlabelStringId "%s"\n' % S('IDS_ORVIXLOBBYSCREEN_CHANNEL', 'Channel:'))
    t += button('changeChannelButton', 600, 530, S('IDS_ORVIXLOBBYSCREEN_CHANGECHANNEL', 'Change channel'), 220,
                indent='\t\t')
    t += button('showPlayerInfoButton', 600, 570, S('IDS_ORVIXLOBBYSCREEN_PLAYERINFO', 'Player info'), 220,
                indent='\t\t')
    t += check_box('showChannelPlayerChangesCheckBox', 20, 610,
                   S('IDS_ORVIXLOBBYSCREEN_SHOWCHANNELCHANGES', 'Show players joining and leaving'), indent='\t\t')
    t += 'manageFriendsContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S(
        'IDS_ORVIXLOBBYSCREEN_FRIENDS_TAB', 'Friends')
    t += label_('friendNameListLabel', 20, 10, 300, S('IDS_ORVIXLOBBYSCREEN_FRIENDS', 'Friends'), indent='\t\t')
    t += text_list('friendNameList', 20, 40, 300, 480, indent='\t\t')
    for i, (key, text) in enumerate((('addFriendButton', 'Add friend'), ('removeFriendButton', 'Remove friend'),
                                     ('joinFriendChannel', "Join friend's channel"),
                                     ('joinFriendGame', "Join friend's game"))):
        t += button(key, 20 + 210 * (i % 2), 540 + 40 * (i // 2), S('IDS_ORVIXLOBBYSCREEN_' + key.upper(), text),
                    indent='\t\t')
    # The host and join pages follow the friends page (orvix_game_pages writes the file).
    global orvix_lobby_screen_head
    orvix_lobby_screen_head, t = t, ''
    t += 'hostSetupContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S(
        'IDS_ORVIXLOBBYSCREEN_HOSTSETUP_TAB', 'Host Setup')
    t += check_box('hostGameOnProxyServerCheckBox', 20, 20,
                   S('IDS_ORVIXLOBBYSCREEN_HOSTONPROXY', 'Host games through the lobby server'), indent='\t\t')
    t += button('testHostCapabilityButton', 20, 60, S('IDS_ORVIXLOBBYSCREEN_TESTHOST', 'Test hosting'), indent='\t\t')
    t += label_('hostCapabilityLabel', 20, 100, 200, S('IDS_ORVIXLOBBYSCREEN_HOSTSTATUS', 'Hosting:'), indent='\t\t')
    t += label_('hostCapabilityStatus', 230, 100, 500, indent='\t\t')
    for key, text in (('Testing', 'Testing...'), ('Unknown', 'Not tested yet'),
                      ('OutsideClientsCanJoin', 'Other players can join your games'),
                      ('OutsideClientsCannotJoin', 'Other players cannot join your games directly')):
        t += '\thostCapabilityStatusString%s "%s"\n' % (key, S('IDS_ORVIXLOBBYSCREEN_HOSTSTATUS_' + key.upper(), text))
    t += profile_tab('playerSetupContentWindow')
    global orvix_lobby_screen_tail
    orvix_lobby_screen_tail = t
    channels = [S('IDS_ORVIXCHANNEL_DEFAULT_%d' % i, name) for i, name in enumerate(['General', 'Newcomers', 'Trading'])]
    write('Window/OrvixChangeChannelDialog.window', dialog(
        S('IDS_ORVIXCHANGECHANNEL_TITLE', 'Change Channel'), 400, 360, cancel, ok,
        dialog_entry('channelNameTextEntry', 40, S('IDS_ORVIXCHANGECHANNEL_NAME', 'Channel')) +
        'visitedChannelNamesTextList\n' + rect('area', 10, 80, 380, 210) + '\titemGap 2\n' +
        'defaultChannelNameStringIdCount %d\n' % len(channels) + ''.join('channelName "%s"\n' % c for c in channels)))
    write('Window/OrvixAddFriendDialog.window', dialog(
        S('IDS_ORVIXADDFRIEND_TITLE', 'Add Friend'), 360, 160, cancel, ok,
        dialog_entry('friendNameTextEntry', 50, S('IDS_ORVIXADDFRIEND_NAME', 'Name'))))
orvix_screens()
# ---------------------------------------------------------------- the online lobby's game pages, game lobby and player dialog
# The lobby screen's host and join pages are sub-objects of its definition:
# orvix_game_page_defs() gives their texts, keyed by the screen's page keys
# ("hostNewGameContentWindow", ...), each line indented one tab, to follow
# its key at the top level of "OrvixLobbyScreen.window".
def orvix_button(label, x, y, text, w=200, h=30, indent=''):
    i = indent
    return ('%s%s\n' % (i, label) + rect('area', x, y, w, h, i + '\t') +
            ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0', 'textOffsetFromLeft 8',
                                                 'underlay ""', 'overlay ""', 'icon ""']) +
            '%s\ttext "%s"\n' % (i, text))

def orvix_label(label, x, y, w, text=None, indent='\t'):
    t = '%s%s\n' % (indent, label) + rect('area', x, y, w, 22, indent + '\t') + '%s\tfontId "Label"\n' % indent
    return t + ('%s\ttext "%s"\n' % (indent, text) if text is not None else '')

def orvix_friends_only_button(x, y, indent='\t'):
    i = indent
    t = ('%sfriendsOnlyButton\n' % i + rect('area', x, y, 200, 30, i + '\t') +
         ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0', 'textOffsetFromLeft 8',
                                              'underlay ""', 'overlay ""']))
    for name, text in [('FriendsOnly', 'Friends only'), ('Anyone', 'Anyone may join')]:
        t += '%s\t%s\n%s\t\ticon ""\n%s\t\ttext "%s"\n' % (i, name, i, i, S('IDSOrvixFriendsOnlyState' + name, text))
    return t

def orvix_game_page_defs():
    pages = {}
    status = ('\ttestGameHostingStatusWindow\n' + rect('area', 420, 640, 400, 24, '\t\t') + '\t\tfontId "Label"\n'
              '\t\tisTestingStringId "%s"\n' % S('IDSOrvixHostingTestRunning', 'Testing whether others can join...'))
    pages['hostNewGameContentWindow'] = (
        '\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDSOrvixLobbyScreenHostNewGameTab', 'Host New Game') +
        rect('gameNameAndPasswordEntryWindow', 0, 0, 300, 54, '\t') + rect('galaxySetupWindow', 0, 0, 360, 420, '\t') +
        orvix_button('hostNewGameButton', 620, 600, S('IDSOrvixLobbyScreenHostNewGame', 'Host Game'), indent='\t') +
        orvix_friends_only_button(400, 0) + status)
    pages['hostSavedGameContentWindow'] = (
        '\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDSOrvixLobbyScreenHostSavedGameTab', 'Host Saved Game') +
        rect('gameNameAndPasswordEntryWindow', 0, 0, 300, 54, '\t') +
        orvix_button('hostSavedGameButton', 620, 600, S('IDSOrvixLobbyScreenHostSavedGame', 'Host Game'), indent='\t') +
        orvix_friends_only_button(400, 0) + status + orvix_label('fileNameListLabel', 0, 100, 380) +
        '\tfileNameList\n' + rect('area', 0, 124, 380, 460, '\t\t') + '\t\titemGap 2\n' +
        rect('selectGameSaveTypeWindow', 0, 64, 380, 30, '\t') + rect('galaxyInfoWindow', 400, 60, 420, 520, '\t'))
    # The join page: the list at the left, the game's settings at the right.
    info = '\tcustomGameInfoWindow\n' + rect('area', 400, 60, 420, 560, '\t\t')
    rows = ['humanPlayerCount', 'aiPlayerCount', 'availableSlotCount', 'availableForFriendSlotCount', 'areTeamsLocked',
            'arePiratesActive', 'isBlackMarketActive', 'useQuickStart', 'diplomaticVictoryEnabled', 'numberOfVictors',
            'diplomaticPointsSpeed', 'buildSpeed', 'cultureSpeed', 'fleetSupplyScalar', 'incomeSpeed', 'researchSpeed',
            'shipPhysicsSpeed', 'scenarioName', 'hasPassword']
    for n, row in enumerate(rows):
        info += ('\t\t%sAreas\n' % row + rect('area', 0, 26 * n, 420, 24, '\t\t\t') +
                 '\t\t\tlabelOffsetFromLeft -220\n\t\t\tvalueOffsetFromLeft 0\n\t\t\ticonOffsetFromLeft 4\n'
                 '\t\t\ticonWidth 24\n')
    for icon in ['humanPlayerCountIcon', 'aiPlayerCountIcon', 'availableSlotCountIcon', 'availableForFriendSlotCountIcon']:
        info += '\t\t%s ""\n' % icon
    speeds = ['Slow', 'Normal', 'Fast', 'Faster']
    for option, values in [('buildSpeed', speeds), ('cultureSpeed', speeds), ('fleetSupplyScalar', ['Small', 'Normal', 'Large']),
                           ('incomeSpeed', speeds), ('researchSpeed', speeds), ('shipPhysicsSpeed', speeds)]:
        info += ''.join('\t\t%sIcon-%s ""\n' % (option, v) for v in values)
        info += ''.join('\t\t%sStringId-%s "%s"\n' % (option, v, S('IDSOrvixCustomGameInfoValue' + v, v)) for v in values)
    victors = ['One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Locked']
    info += ''.join('\t\tnumberOfVictorsStringId-%s "%s"\n' % (v, S('IDSOrvixCustomGameInfoValue' + v, v)) for v in victors)
    info += ''.join('\t\tdiplomaticPointsSpeedStringId-%s "%s"\n' % (v, S('IDSOrvixCustomGameInfoValue' + v, v))
                    for v in speeds)
    def entry(label, y, w, text):
        return '\t%s\n' % label + rect('area', 0, y, w, 24, '\t\t') + '\t\tlabelWidth 0\n\t\tlabelText "%s"\n' % text
    pages['joinGameContentWindow'] = (
        '\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDSOrvixLobbyScreenJoinGameTab', 'Join Game') +
        orvix_label('gamesAvailableToJoinCountLabel', 0, 0, 380) + orvix_label('gamesStartedCountLabel', 0, 24, 380) +
        orvix_button('joinGameButton', 620, 640, S('IDSOrvixLobbyScreenJoinGame', 'Join Game'), indent='\t') +
        orvix_button('refreshButton', 0, 640, S('IDSOrvixLobbyScreenRefresh', 'Refresh'), indent='\t') +
        orvix_label('gameNameTextListLabel', 0, 60, 380, S('IDSOrvixLobbyScreenGameList', 'Games')) +
        '\tgameNameTextList\n' + rect('area', 0, 84, 380, 420, '\t\t') + '\t\titemGap 2\n' +
        orvix_label('gameNameTextEntryLabel', 0, 512, 380, S('IDSOrvixLobbyScreenGameName', 'Game name')) +
        entry('gameNameTextEntry', 536, 380, '') + orvix_friends_only_button(0, 570) +
        entry('minPlayerCountTextEntry', 604, 40, '') + entry('maxPlayerCountTextEntry', 604, 40, '').replace(
            '[ 0 , 604', '[ 60 , 604') +
        orvix_label('filtersLabel', 110, 604, 260, S('IDSOrvixLobbyScreenFilters', 'Players from / to')) + info)
    return pages

def orvix_game_pages():
    S('IDSOrvixLobbyScreenGamesAvailableToJoinCountLabelFormat', 'Games to join: %d')
    S('IDSOrvixLobbyScreenGamesStartedCountLabelFormat', 'Games started: %d')
    for key, text in [('HumanPlayerCount', 'Human players'), ('AiPlayerCount', 'Computer players'),
                      ('AvailableSlotCount', 'Open slots'), ('AvailableForFriendSlotCount', 'Open slots for friends'),
                      ('AreTeamsLocked', 'Teams locked'), ('AreTeamsLockedTrue', 'Yes'), ('AreTeamsLockedFalse', 'No'),
                      ('ArePiratesActive', 'Pirates'), ('ArePiratesActiveTrue', 'On'), ('ArePiratesActiveFalse', 'Off'),
                      ('UseQuickStart', 'Quick start'), ('UseQuickStartTrue', 'On'), ('UseQuickStartFalse', 'Off'),
                      ('DiplomaticVictory', 'Diplomatic victory'), ('DiplomaticVictoryEnabledTrue', 'On'),
                      ('DiplomaticVictoryEnabledFalse', 'Off'), ('AlliedVictory', 'Allied victors'),
                      ('BuildSpeed', 'Build speed'), ('CultureSpeed', 'Culture speed'),
                      ('FleetSupplyScalar', 'Fleet supply'), ('IncomeSpeed', 'Income speed'),
                      ('ResearchSpeed', 'Research speed'), ('ShipPhysics', 'Ship speed'),
                      ('DiplomaticPointsSpeed', 'Diplomatic points speed'), ('ScenarioName', 'Galaxy'),
                      ('LoadFileName', 'Saved game'), ('HasPassword', 'Password'),
                      ('HasPasswordTrueValue', 'Required'), ('HasPasswordFalse', 'None')]:
        S('IDSOrvixCustomGameInfo' + key, text)
    pages = orvix_game_page_defs()
    # The player dialog: its buttons at the left, the player's lines at the right.
    pair = lambda key, y: (orvix_label(key + 'Label', 0, y, 120, S('IDSOrvixPlayerInfo' + key[0].upper() + key[1:], {
        'status': 'Status', 'latency': 'Latency', 'gameCounts': 'Games', 'channelName': 'Channel',
        'gameName': 'Game'}[key]), '\t') + orvix_label(key, 130, y, 150, None, '\t'))
    player_info = lambda key, x, y: (
        key + '\n' + rect('area', x, y, 290, 140) +
        pair('status', 0) + pair('latency', 24) + pair('gameCounts', 48) + pair('channelName', 72) +
        pair('gameName', 96) +
        ''.join('\tstatusStringId-%s "%s"\n' % (n, S('IDSOrvixPlayerState' + n, t)) for n, t in
                [('NotLoggedIn', 'Offline'), ('InChatLobby', 'Chatting'), ('InGameLobby', 'Waiting for a game'),
                 ('InStartedGame', 'Playing')]) +
        '\tgameCountsTextFormat "%s"\n' % S('IDSOrvixPlayerInfoGameCountsFormat', '%d won, %d lost, %d left'))
    # The friends page's information window, the last key of that page.
    friend_info = ''.join('\t' + line + '\n' for line in player_info('friendInfoWindow', 340, 40).splitlines())
    write('Window/OrvixLobbyScreen.window', orvix_lobby_screen_head + friend_info +
          ''.join(key + '\n' + pages[key] for key in ['hostNewGameContentWindow', 'hostSavedGameContentWindow',
                                                      'joinGameContentWindow']) + orvix_lobby_screen_tail)
    write('Window/OrvixPlayerInfoDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 480 , 260 ]\n' + rect('contentRefArea', 10, 40, 460, 170, '') +
          rect('titleRefArea', 0, 0, 480, 30, '') + rect('titleOverlayRefArea', 0, 0, 480, 30, '') +
          dialog_button('cancelButton', 360, S('IDSOrvixPlayerInfoClose', 'Close')).replace('330', '220') +
          orvix_button('addFriendButton', 10, 40, S('IDSOrvixPlayerInfoAddFriend', 'Add friend'), 160) +
          orvix_button('joinChannelButton', 10, 80, S('IDSOrvixPlayerInfoJoinChannel', 'Join channel'), 160) +
          orvix_button('joinGameButton', 10, 120, S('IDSOrvixPlayerInfoJoinGame', 'Join game'), 160) +
          orvix_button('sendWhisperButton', 10, 160, S('IDSOrvixPlayerInfoWhisper', 'Whisper'), 160) +
          player_info('playerInfoWindow', 180, 40))
    # The game lobby: the single-player lobby's layout with the chat below the players.
    write('Window/OrvixGameLobbyScreen.window', 'TXT\nbackdrop ""\n'
          'textEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "ChatTextEntry"\n' +
          orvix_button('backButton', 24, 712, S('IDS_GAMELOBBY_BACK', 'Back'), 200, 36) +
          orvix_button('startGameButton', 800, 712, S('IDS_GAMELOBBY_STARTGAME', 'Start Game'), 200, 36) +
          orvix_button('openGameOptionsDialogButton', 576, 712, S('IDS_GAMELOBBY_GAMEOPTIONS', 'Game Options'), 200, 36) +
          'chatReceivedTextList\n' + rect('area', 480, 340, 520, 300) + '\titemGap 2\n' +
          'chatEntry\n' + rect('area', 480, 648, 520, 24) + '\tlabelWidth 0\n\tlabelText ""\n' +
          rect('playerSetupWindow', 24, 24, 760, 300, '') + rect('galaxyInfoWindow', 24, 340, 440, 360, '') +
          'channelNameWindow\n' + rect('area', 480, 312, 300, 24) + rect('labelArea', 0, 0, 90, 24) +
          rect('valueArea', 90, 0, 210, 24) + '\tlabelFontId "Label"\n\tvalueFontId "Label"\n'
          '\tlabelStringId "IDS_ORVIXLOBBYSCREEN_CHANNEL"\n' +
          orvix_button('changeChannelButton', 800, 308, S('IDSOrvixGameLobbyChangeChannel', 'Channel...'), 200, 30))
orvix_game_pages()
def lan_screens():
    # The LAN setup screen, its join page's password dialog and the LAN lobby.
    def button(label, x, y, text, indent=''):
        i = indent
        return ('%s%s\n' % (i, label) + rect('area', x, y, 200, 36, i + '\t') +
                ''.join('%s\t%s\n' % (i, k) for k in ['fontId "ButtonLabel"', 'iconOffsetFromLeft 0',
                                                        'textOffsetFromLeft 0', 'underlay ""', 'overlay ""', 'icon ""'])
                + '%s\ttext "%s"\n' % (i, text))
    def entry(label, x, y, w, text, indent):
        return ('%s%s\n' % (indent, label) + rect('area', x, y, w, 24, indent + '\t') +
                '%s\tlabelWidth 120\n%s\tlabelText "%s"\n' % (indent, indent, text))
    t = 'TXT\n' + screen_tab_window(S('IDS_MULTIPLAYERSETUP_TITLE', 'Local Network'))
    t += 'sharedScreenTextEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n'
    t += 'newGameContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_MULTIPLAYERSETUP_NEWGAME_TAB', 'Host Game')
    t += button('playNewGameButton', 620, 640, S('IDS_MULTIPLAYERSETUP_PLAYNEWGAME', 'Host'), '\t')
    # The saved-game page: the name and password over the selector and the list, the panel at the right.
    t += ('loadGameContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n'
          % S('IDS_MULTIPLAYERSETUP_SAVEDGAME_TAB', 'Saved Game') + rect('gameNameAndPasswordEntryWindow', 0, 0, 300, 54, '\t')
          + '\tfileNameListLabel\n' + rect('area', 0, 100, 360, 24, '\t\t') + '\t\tfontId "Label"\n'
          + '\tfileNameList\n' + rect('area', 0, 128, 360, 500, '\t\t') + '\t\titemGap 2\n'
          + rect('selectGameSaveTypeWindow', 0, 64, 360, 30, '\t')
          + button('loadButton', 620, 640, S('IDS_MULTIPLAYERSETUP_LOADSAVEDGAME', 'Host'), '\t')
          + rect('galaxyInfoWindow', 390, 0, 440, 460, '\t'))
    t += 'joinGameContentWindow\n\ttabButtonIcon ""\n\ttabButtonText "%s"\n' % S('IDS_MULTIPLAYERSETUP_JOIN_TAB', 'Join Game')
    t += entry('hostAddressTextEntry', 20, 20, 400, S('IDS_MULTIPLAYERSETUP_HOSTADDRESS', 'Address'), '\t')
    t += entry('hostPortTextEntry', 20, 50, 220, S('IDS_MULTIPLAYERSETUP_HOSTPORT', 'Port'), '\t')
    t += ('\tgameBroadcastResponseLabel\n' + rect('area', 20, 90, 400, 24, '\t\t') + '\t\tfontId "Label"\n'
          '\t\ttext "%s"\n' % S('IDS_MULTIPLAYERSETUP_FOUNDGAMES', 'Games on the local network'))
    t += '\tgameBroadcastResponseList\n' + rect('area', 20, 120, 500, 400, '\t\t') + '\t\titemGap 2\n'
    t += button('resetGameBroadcastButton', 20, 540, S('IDS_MULTIPLAYERSETUP_REFRESH', 'Search again'), '\t')
    t += button('joinGameButton', 620, 640, S('IDS_MULTIPLAYERSETUP_JOIN', 'Join'), '\t')
    t += profile_tab('playerSetupContentWindow')
    write('Window/MultiPlayerSetupScreen.window', t)
    write('Window/EnterPasswordDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 360 , 160 ]\n' + rect('contentRefArea', 10, 40, 340, 60, '') +
          rect('titleRefArea', 0, 0, 360, 30, '') + rect('titleOverlayRefArea', 0, 0, 360, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_ENTERPASSWORD_CANCEL', 'Cancel')).replace('330', '120') +
          dialog_button('acceptButton', 240, S('IDS_ENTERPASSWORD_ACCEPT', 'Join')).replace('330', '120') +
          'titleTextId "%s"\n' % S('IDS_ENTERPASSWORD_TITLE', 'This game asks for a password') +
          'passwordTextEntry\n' + rect('area', 0, 10, 340, 24) + '\tlabelWidth 100\n\tlabelText "%s"\n'
          % S('IDS_ENTERPASSWORD_PASSWORD', 'Password'))
    write('Window/MultiPlayerGameLobbyScreen.window', 'TXT\nbackdrop ""\n'
          'textEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n' +
          button('backButton', 24, 712, 'IDS_GAMELOBBY_BACK') +
          button('startGameButton', 800, 712, 'IDS_GAMELOBBY_STARTGAME') +
          button('openGameOptionsDialogButton', 576, 712, 'IDS_GAMELOBBY_GAMEOPTIONS') +
          'chatReceivedTextList\n' + rect('area', 480, 340, 520, 320) + '\titemGap 2\n' +
          'chatEntry\n' + rect('area', 480, 668, 520, 24) + '\tlabelWidth 60\n\tlabelText "%s"\n'
          % S('IDS_GAMELOBBY_CHAT', 'Say') +
          rect('playerSetupWindow', 24, 24, 760, 300, '') + rect('galaxyInfoWindow', 24, 340, 440, 360, ''))
lan_screens()

def galaxy_randomizer():
    # The random galaxy editor's page: the file list and its buttons, and the rename dialog.
    def button(label, x, y, text):
        return (label + '\n' + rect('area', x, y, 160, 32) + '\tfontId "ButtonLabel"\n\ticonOffsetFromLeft 0\n'
                '\ttextOffsetFromLeft 0\n\tunderlay ""\n\toverlay ""\n\ticon ""\n\ttext "%s"\n' % text)
    t = 'TXT\ntabButtonIcon ""\ntabButtonText "%s"\n' % S('IDS_GALAXYRANDOMIZER_TAB', 'Random Galaxies')
    t += 'textEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n'
    t += 'scrollBarDef\n\tlabelFontId "Label"\n\tlabelWidth 120\n'
    t += ('fileListLabel\n' + rect('area', 20, 20, 300, 24) + '\tfontId "Label"\n\ttext "%s"\n'
          % S('IDS_GALAXYRANDOMIZER_FILES', 'Your random galaxies'))
    t += 'fileList\n' + rect('area', 20, 50, 300, 420) + '\titemGap 2\n'
    for i, (key, text) in enumerate([('previewButton', 'Preview'), ('createScenarioButton', 'New'),
                                     ('deleteScenarioButton', 'Delete'), ('copyScenarioButton', 'Copy'),
                                     ('renameScenarioButton', 'Rename'), ('saveScenarioButton', 'Save')]):
        t += button(key, 20 + 170 * (i % 3), 490 + 40 * (i // 3), S('IDS_GALAXYRANDOMIZER_' + key.upper(), text))
    def bar(key, x, y, text, indent=''):
        return key + '\n' + rect('area', x, y, 300, 24) + '\ttext "%s"\n' % text
    t += 'galaxyScaleScrollBarDef\n\tlabelFontId "Label"\n\tlabelWidth 120\n'
    t += bar('galaxyScaleScrollBar', 20, 580, S('IDS_GALAXYRANDOMIZER_GALAXYSCALE', 'Galaxy scale'))
    def label(key, x, y, w, text=None):
        return (key + '\n' + rect('area', x, y, w, 24) + '\tfontId "Label"\n' +
                ('\ttext "%s"\n' % text if text is not None else ''))
    t += label('galaxyPlayerCountLabel', 360, 20, 160, S('IDS_GALAXYRANDOMIZER_PLAYERS', 'Players'))
    t += label('galaxyPlanetCountLabel', 360, 50, 160, S('IDS_GALAXYRANDOMIZER_PLANETS', 'Planets'))
    t += label('galaxyPlayerCount', 530, 20, 120) + label('galaxyPlanetCount', 530, 50, 120)
    t += label('starListLabel', 360, 90, 300, S('IDS_GALAXYRANDOMIZER_STARS', 'Stars'))
    t += 'starList\n' + rect('area', 360, 120, 300, 200) + '\titemGap 2\n'
    t += button('addStarButton', 360, 330, S('IDS_GALAXYRANDOMIZER_ADDSTAR', 'Add star'))
    t += button('removeStarButton', 530, 330, S('IDS_GALAXYRANDOMIZER_REMOVESTAR', 'Remove star'))
    t += button('selectStarTypeButton', 360, 620, S('IDS_GALAXYRANDOMIZER_STARTYPE', 'Star kind...'))
    t += ('starPlayerCountTextEntry\n' + rect('area', 360, 370, 300, 24) + '\tlabelWidth 200\n\tlabelText "%s"\n'
          % S('IDS_GALAXYRANDOMIZER_STARPLAYERS', 'Players at this star'))
    t += 'starRadiusScrollBar\n' + rect('area', 360, 400, 300, 24) + '\ttext "%s"\n' % S('IDS_GALAXYRANDOMIZER_STARRADIUS', 'Size')
    t += bar('starConnectionsRangeScrollBar', 360, 428, S('IDS_GALAXYRANDOMIZER_STARLANERANGE', 'Lane reach'))
    t += bar('starConnectionsChanceScrollBar', 360, 456, S('IDS_GALAXYRANDOMIZER_STARLANECHANCE', 'Lane chance'))
    # The selected star's rings, and the selected ring's planet groups, to the right.
    t += label('ringListLabel', 680, 20, 150, S('IDS_GALAXYRANDOMIZER_RINGS', 'Rings'))
    t += 'ringList\n' + rect('area', 680, 50, 150, 120) + '\titemGap 2\n'
    t += button('addRingButton', 680, 180, S('IDS_GALAXYRANDOMIZER_ADDRING', 'Add ring')).replace('160, 32', '150, 32')
    t += button('removeRingButton', 680, 216, S('IDS_GALAXYRANDOMIZER_REMOVERING', 'Remove ring')).replace('160, 32', '150, 32')
    t += bar('ringMinRangeScrollBar', 360, 490, S('IDS_GALAXYRANDOMIZER_RINGMIN', 'Ring from'))
    t += bar('ringMaxRangeScrollBar', 360, 518, S('IDS_GALAXYRANDOMIZER_RINGMAX', 'Ring to'))
    t += bar('militiaColonizationPercScrollBar', 360, 546, S('IDS_GALAXYRANDOMIZER_MILITIA', 'Militia worlds'))
    t += label('planetListLabel', 680, 260, 150, S('IDS_GALAXYRANDOMIZER_PLANETGROUPS', 'Planets'))
    t += 'planetList\n' + rect('area', 680, 290, 150, 120) + '\titemGap 2\n'
    t += button('addPlanetButton', 680, 420, S('IDS_GALAXYRANDOMIZER_ADDPLANET', 'Add planets')).replace('160, 32', '150, 32')
    t += button('removePlanetButton', 680, 456, S('IDS_GALAXYRANDOMIZER_REMOVEPLANET', 'Remove planets')).replace('160, 32', '150, 32')
    t += button('selectPlanetTypeButton', 530, 620, S('IDS_GALAXYRANDOMIZER_PLANETTYPE', 'Planet kind...'))
    for key, y, text in [('planetMinCountTextEntry', 580, 'At least'), ('planetMaxCountTextEntry', 608, 'At most')]:
        t += (key + '\n' + rect('area', 360, y, 300, 24) + '\tlabelWidth 200\n\tlabelText "%s"\n'
              % S('IDS_GALAXYRANDOMIZER_' + key.upper(), text))
    t += 'minGalaxyScale 1\nmaxGalaxyScale 10\nminStarRadius 500\nmaxStarRadius 4000\n'
    t += 'starListItemStringId "%s"\n' % S('IDS_GALAXYRANDOMIZER_STARITEM', 'Star %d')
    t += 'ringListItemStringId "%s"\n' % S('IDS_GALAXYRANDOMIZER_RINGITEM', 'Ring %d')
    t += 'newScenarioTemplateName "Random-Small"\n'
    t += ('newStarTemplate\n\ttype "StarYellow"\n\tradius 1000.000000\n\tconnectionStarRadiusRange 0.600000\n'
          '\tconnectionChance 0.700000\n\tmaxPlayerCount 2\n\tringCount 0\n')
    t += ('newRingTemplate\n\tstarRadiusRange\n\t\tminPercentage 0.300000\n\t\tmaxPercentage 0.600000\n'
          '\tmilitiaColonizationPerc 0.200000\n\tplanetGroupCount 0\n')
    t += 'newPlanetTemplate\n\tminCount 1\n\tmaxCount 2\n\tplanetTypeCount 1\n\tplanetType "PlanetTerran"\n'
    write('Window/GalaxyRandomizer.window', t)
    write('Window/GalaxyRandomizerRenameFileDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 360 , 160 ]\n' + rect('contentRefArea', 10, 40, 340, 60, '') +
          rect('titleRefArea', 0, 0, 360, 30, '') + rect('titleOverlayRefArea', 0, 0, 360, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_GALAXYRANDOMIZER_RENAME_CANCEL', 'Cancel')).replace('330', '120') +
          dialog_button('acceptButton', 240, S('IDS_GALAXYRANDOMIZER_RENAME_ACCEPT', 'Rename')).replace('330', '120') +
          'titleTextId "%s"\n' % S('IDS_GALAXYRANDOMIZER_RENAME_TITLE', 'New name') +
          'textEntryDef\n\tlabelFontId "Label"\n\ttextEntryFontId "Label"\n'
          'textEntry\n' + rect('area', 0, 10, 340, 24) + '\tlabelWidth 80\n\tlabelText "%s"\n'
          % S('IDS_GALAXYRANDOMIZER_RENAME_NAME', 'Name'))
    write('Window/GalaxyRandomizerEntityTypeDialog.window', 'TXT\nbackdropDimPercentage 0.500000\nbackdropBrush ""\n'
          'titleOverlayBrush ""\nsize [ 360 , 360 ]\n' + rect('contentRefArea', 10, 40, 340, 260, '') +
          rect('titleRefArea', 0, 0, 360, 30, '') + rect('titleOverlayRefArea', 0, 0, 360, 30, '') +
          dialog_button('cancelButton', 20, S('IDS_GALAXYRANDOMIZER_TYPE_CANCEL', 'Cancel')).replace('330', '310') +
          dialog_button('acceptButton', 240, S('IDS_GALAXYRANDOMIZER_TYPE_ACCEPT', 'Choose')).replace('330', '310') +
          'titleTextId "%s"\n' % S('IDS_GALAXYRANDOMIZER_TYPE_TITLE', 'Choose a kind') +
          'typeList\n' + rect('area', 0, 0, 340, 250) + '\titemGap 2\n')
galaxy_randomizer()

# ---------------------------------------------------------------- the views' data (views.py)
views.write_all(S, rect, dialog_button)

# ---------------------------------------------------------------- the string table, last: every file above adds to it
st = 'TXT\nNumStrings %d\n' % len(strings)
for k in sorted(strings):
    st += 'StringInfo\n\tID "%s"\n\tValue "%s"\n' % (k, strings[k])
write('String/English.str', st)
