/*
 * Answers two questions about a path type index, whether its stages are kept per player and which
 * string key names it; an index outside the enumeration is reported and gets false or null.
 */
#include "Game/Entity/Support/PlanetUpgradePathType.h"

namespace Kvar
{
    bool PlanetUpgradePathType::IsStagePerPlayer(int e)
    {
        if (e < 0 || e >= EnumSize)
        {
            Verify(false);
            return false;
        }
        return e == ArtifactLevel;
    }

    const char16_t* PlanetUpgradePathType::GetDisplayName(int e)
    {
        // Entries follow the enumeration's order; the assertion below checks only their number.
        static constexpr const char16_t* DISPLAY_NAMES[] = {
            u"IDS_PLANETUPGRADEPATHTYPE_POPULATION",    u"IDS_PLANETUPGRADEPATHTYPE_CIVILIANMODULES",
            u"IDS_PLANETUPGRADEPATHTYPE_TACTICALMODULES", u"IDS_PLANETUPGRADEPATHTYPE_HOME",
            u"IDS_PLANETUPGRADEPATHTYPE_ARTIFACTLEVEL", u"IDS_PLANETUPGRADEPATHTYPE_INFRASTRUCTURE",
        };
        static_assert(sizeof(DISPLAY_NAMES) / sizeof(DISPLAY_NAMES[0]) == EnumSize);
        if (e < 0 || e >= EnumSize)
        {
            Verify(false);
            return nullptr;
        }
        return DISPLAY_NAMES[e];
    }
}
