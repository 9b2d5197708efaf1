#pragma once
// The definitions that game code reaches by a fixed name: definition (file
// base) names, not type names, so the data set must hold definition files of
// these names (matched without regard to case). The entity system resolves
// them after loading and resets them when it unloads, except the three that
// resolve on first use like any other name (the empty slot, the metal
// extractor and the planet bonus).

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class ConstDefNameEntitySystemHelper
    {
    public:
        struct Index
        {
            enum : int
            {
                Weapon = 0,
                Debris = 1,
                MissionAttackPlanet = 2,
                MissionCaptureResources = 3,
                MissionColonize = 4,
                MissionBuildStarBase = 5,
                MissionBuildMines = 6,
                MissionFosterRelationships = 7,
                MissionExplore = 8,
                MissionRaid = 9,
                EmpireWindowNode = 10,
                Unused = 11,
                ResourceAsteroidMetal = 12,
                ResourceAsteroidCrystal = 13,
                PlanetModuleTechOrbitalMetalExtractor = 14,
                PlanetModuleTechOrbitalCrystalExtractor = 15,
                BuffNeutralCapturableEntity = 16,
                Fleet = 17,
                Formation = 18,
                PlanetBonusSpacePony = 19,
                BuffDecloakMineForMovement = 20,
                Count = 21,
            };
        };

        ConstDefNameEntitySystemHelper();

        const EntityDefName& GetConstDefName(int index) const { return m_ConstDefNames[index]; }

        // Whether the loaded system resolves (and the unload resets) this entry.
        static bool IsResolvedAfterLoad(int index);

    protected:
        ~ConstDefNameEntitySystemHelper() = default;

        FixedArray<EntityDefName, Index::Count> m_ConstDefNames;
    };
}
