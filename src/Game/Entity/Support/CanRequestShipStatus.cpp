/*
 * Turns a ship request status into its string-table key by indexing a fixed table, after a range
 * check.
 */
#include "Game/Entity/Support/CanRequestShipStatus.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    const char16_t* CanRequestShipStatusToStringID(int status)
    {
        // The keys stand in the enumeration's order, since the status is the index: ResearchNeeded
        // is 3 and picks the fourth key.
        static constexpr const char16_t* KEYS[] = {
            u"IDS_CANREQUESTSHIPSTATUS_CANREQUEST",
            u"IDS_CANREQUESTSHIPSTATUS_NOFRIGATEFACTORIES",
            u"IDS_CANREQUESTSHIPSTATUS_NOCAPITALSHIPFACTORIES",
            u"IDS_CANREQUESTSHIPSTATUS_RESEARCHNEEDED",
            u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCREDITS",
            u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHMETAL",
            u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCRYSTAL",
            u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHSHIPSLOTS",
            u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCAPITALSHIPSLOTS",
            u"IDS_CANREQUESTSHIPSTATUS_NOPLAYEROWNER",
        };
        // With 10 keys, 0 to 9 pass; -1 and 10 are refused before the table is touched.
        if (status < 0 || status >= int(sizeof(KEYS) / sizeof(KEYS[0])))
        {
            Verify(false);
            return nullptr;
        }
        return KEYS[status];
    }
}
