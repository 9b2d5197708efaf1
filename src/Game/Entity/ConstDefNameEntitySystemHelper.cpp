/*
 * Fills the table of fixed definition names and tells which of its entries are resolved as part of
 * loading.
 */
#include "Game/Entity/ConstDefNameEntitySystemHelper.h"

namespace Kvar
{
    ConstDefNameEntitySystemHelper::ConstDefNameEntitySystemHelper()
    {
        // Matched to Index by position alone: entry 14 is the metal extractor and 15 the crystal
        // one, so a name added or moved here needs the same change in the enum.
        static const char16_t* const NAMES[Index::Count] = {
            u"Weapon",
            u"Debris",
            u"MissionAttackPlanet",
            u"MissionCaptureResources",
            u"MissionColonize",
            u"MissionBuildStarBase",
            u"MissionBuildMines",
            u"MissionFosterRelationships",
            u"MissionExplore",
            u"MissionRaid",
            u"EmpireWindowNode",
            u"",
            u"ResourceAsteroidMetal",
            u"ResourceAsteroidCrystal",
            u"PLANETMODULE_TECHORBITALMETALEXTRACTOR",
            u"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR",
            u"BuffNeutralCapturableEntity",
            u"Fleet",
            u"Formation",
            u"PlanetBonusSpacePony",
            u"BuffDecloakMineForMovement",
        };
        for (int i = 0; i < Index::Count; ++i)
        {
            m_ConstDefNames[i] = EntityDefName(NAMES[i]);
        }
    }

    // False for 11, 14 and 19; the crystal extractor, 15, is resolved after loading although its
    // metal counterpart is not. The index is not range-checked.
    bool ConstDefNameEntitySystemHelper::IsResolvedAfterLoad(int index)
    {
        return index != Index::Unused && index != Index::PlanetModuleTechOrbitalMetalExtractor &&
               index != Index::PlanetBonusSpacePony;
    }
}
