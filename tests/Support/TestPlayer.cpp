#include "Support/TestPlayer.h"

#include "Support/StandInEntities.h"

namespace Kvar::Test
{
    namespace
    {
        EntityDef& PlayerDef()
        {
            static StandInDef def;
            return def;
        }
    }

    TestPlayer::TestPlayer(int playerIndex)
        : Entity(&PlayerDef())
        , m_PlayerIndex(playerIndex)
    {
    }

    TestPlayer::~TestPlayer() = default;

    float TestPlayer::GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const
    {
        return type >= 0 && type < ResearchFloatModifierType::EnumSize ? research[type] : 0.0f;
    }
}
