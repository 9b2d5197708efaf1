/*
 * Turns a module build status into its string-table key by indexing a fixed table, after a range
 * check.
 */
#include "Game/Entity/Support/CanBuildPlanetModuleStatus.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    const char16_t* CanBuildPlanetModuleStatusToStringID(int status)
    {
        // Indexed by the enumeration's value, so the order must match it: NotResearched is 4 and
        // picks the fifth key. A status added to the enumeration needs its key at the same
        // position.
        static constexpr const char16_t* KEYS[] = {
            u"IDS_CANBUILDPLANETMODULESTATUS_CAN_BUILD",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCREDITS",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHMETAL",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCRYSTAL",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOT_RESEARCHED",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOT_OWNED_BY_PLAYER",
            u"IDS_CANBUILDPLANETMODULESTATUS_NO_SPACE_AVAILABLE",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOAVAILABLERESOURCEASTEROIDS",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOTACTICALSLOTAVAILABLE",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOCIVILIANSLOTAVAILABLE",
            u"IDS_CANBUILDPLANETMODULESTATUS_NOSPACEMINESLOTAVAILABLE",
        };
        // The bound follows the table's size: with 11 keys, 0 to 10 pass and 11 is refused.
        if (status < 0 || status >= int(sizeof(KEYS) / sizeof(KEYS[0])))
        {
            VerifyText(false, u"false");
            return nullptr;
        }
        return KEYS[status];
    }
}
