#pragma once
// What the receiver of a quest must do. Besides its name, each kind has two
// string IDs: the label of a quest made from a player's offer, and its
// progress line on info cards.

#include "Engine/Archive/EnumText.h"
#include "Engine/Debug/Verify.h"

#define KVAR_QUEST_TYPE(X, XN) \
    X(BombAnyPlanet)           \
    X(GiveResources)           \
    X(KillShips)               \
    X(KillCapitalShips)        \
    X(KillCivilianStructures)  \
    X(KillTacticalStructures)  \
    X(SendEnvoy)

namespace Kvar
{
    // Both string ID lookups report "false" and give NULL for a value that is
    // not a quest kind, -1 included.
    KVAR_NAMED_ENUM_WITH_MEMBERS(QuestType, KVAR_QUEST_TYPE, InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetNameStringID(int e);
                                 static const char16_t* GetStatusStringID(int e);)

    namespace QuestTypeDetail
    {
        struct StringIDs
        {
            const char16_t* name;
            const char16_t* status;
        };

        // In QuestType order.
        inline constexpr StringIDs STRING_IDS[] = {
            {u"IDS_QUESTTYPE_BOMBPLANETLABEL", u"IDS_QUESTINFOCARDSTATUS_BOMBPLANET"},
            {u"IDS_QUESTTYPE_GIVERESOURCES", u"IDS_QUESTINFOCARDSTATUS_GIVERESOURCES"},
            {u"IDS_QUESTTYPE_KILLSHIPSLABEL", u"IDS_QUESTINFOCARDSTATUS_KILLSHIPS"},
            {u"IDS_QUESTTYPE_KILLCAPITALSHIPSLABEL", u"IDS_QUESTINFOCARDSTATUS_KILLCAPITALSHIPS"},
            {u"IDS_QUESTTYPE_KILLCIVILIANSTRUCTURES", u"IDS_QUESTINFOCARDSTATUS_KILLCIVILIANSTRUCTURES"},
            {u"IDS_QUESTTYPE_KILLTACTICALSTRUCTURESLABEL", u"IDS_QUESTINFOCARDSTATUS_KILLTACTICALSTRUCTURES"},
            {u"IDS_QUESTTYPE_SENDENVOY", u"IDS_QUESTINFOCARDSTATUS_SENDENVOY"},
        };
        static_assert(sizeof(STRING_IDS) / sizeof(STRING_IDS[0]) == QuestType::EnumSize);

        inline const StringIDs* Find(int e)
        {
            if (!VerifyText(e >= 0 && e < QuestType::EnumSize, u"false"))
            {
                return nullptr;
            }
            return &STRING_IDS[e];
        }
    }

    inline const char16_t* QuestType::GetNameStringID(int e)
    {
        const QuestTypeDetail::StringIDs* ids = QuestTypeDetail::Find(e);
        return ids != nullptr ? ids->name : nullptr;
    }

    inline const char16_t* QuestType::GetStatusStringID(int e)
    {
        const QuestTypeDetail::StringIDs* ids = QuestTypeDetail::Find(e);
        return ids != nullptr ? ids->status : nullptr;
    }
}
