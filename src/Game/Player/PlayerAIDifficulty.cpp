/*
 * Turns a difficulty index into the id of its display string, with the ids kept in enum order. An
 * index outside the enum is reported and gives nullptr, which callers must handle.
 */
#include "Game/Player/PlayerAIDifficulty.h"

namespace Kvar
{
    const char16_t* PlayerAIDifficulty::GetStringID(int e)
    {
        static constexpr const char16_t* STRING_IDS[] = {
            u"IDS_PLAYERAIDIFFICULTY_EASY",   u"IDS_PLAYERAIDIFFICULTY_MEDIUM",    u"IDS_PLAYERAIDIFFICULTY_HARD",
            u"IDS_PLAYERAIDIFFICULTY_UNFAIR", u"IDS_PLAYERAIDIFFICULTY_NIGHTMARE", u"IDS_PLAYERAIDIFFICULTY_IMPOSSIBLE",
        };
        static_assert(sizeof(STRING_IDS) / sizeof(STRING_IDS[0]) == EnumSize);
        if (e < 0 || e >= EnumSize)
        {
            Verify(false);
            return nullptr;
        }
        return STRING_IDS[e];
    }
}
