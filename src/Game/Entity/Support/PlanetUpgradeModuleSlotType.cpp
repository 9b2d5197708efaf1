/*
 * Maps a module slot kind to the string ID of its display name and to the upgrade path that grants
 * it. Other values fail a Verify and yield nullptr or Invalid, which callers must be ready for.
 */
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"

namespace Kvar
{
    const char16_t* PlanetUpgradeModuleSlotType::GetDisplayName(int e)
    {
        switch (e)
        {
        case Civilian: return u"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN";
        case Tactical: return u"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL";
        default: Verify(false); return nullptr;
        }
    }

    PlanetUpgradePathType::Enum PlanetUpgradeModuleSlotType::GetPathType(int e)
    {
        switch (e)
        {
        case Civilian: return PlanetUpgradePathType::CivilianModules;
        case Tactical: return PlanetUpgradePathType::TacticalModules;
        default: Verify(false); return PlanetUpgradePathType::Invalid;
        }
    }
}
