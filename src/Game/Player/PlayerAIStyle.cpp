/*
 * Turns a style index into the id of its display string, kept in enum order. An index outside the
 * enum is reported and gives nullptr.
 */
#include "Game/Player/PlayerAIStyle.h"

namespace Kvar
{
    const char16_t* PlayerAIStyle::GetStringID(int e)
    {
        static constexpr const char16_t* STRING_IDS[] = {
            u"IDS_PLAYERAISTYLE_RANDOM",   u"IDS_PLAYERAISTYLE_AGGRESSIVE", u"IDS_PLAYERAISTYLE_DEFENSIVE",
            u"IDS_PLAYERAISTYLE_RESEARCH", u"IDS_PLAYERAISTYLE_ECONOMIC",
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
