#pragma once
// "Give Relationship" and "Take Relationship": each other normal player in
// the game likes the active player by 0.1 more (less), through the lasting
// part of its diplomatic-actions component, so the gift is summed, saved and
// checked like any diplomatic change; its treaty relations and its pacts
// with the active player are then weighed again. "Take" is "Give" with the
// direction reversed.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class AIGiveRelationshipDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr float AMOUNT = 0.1f;

        // give false: "Take Relationship".
        explicit constexpr AIGiveRelationshipDebugMenuItem(bool give)
            : DebugMenuItem2(give ? u"Give Relationship" : u"Take Relationship")
            , m_IsGive(give)
        {
        }

        void Execute(bool forward) override;

    private:
        bool m_IsGive;
    };
}
