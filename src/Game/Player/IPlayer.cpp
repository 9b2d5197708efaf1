#include "Game/Player/IPlayer.h"

namespace Kvar
{
    bool IPlayer::IsEnemy(int) const { return false; }
    bool IPlayer::IsFriendlyPlayer(int) const { return false; }
    bool IPlayer::HasExternalVisionWith(int) const { return false; }
    float IPlayer::GetResearchFloatModifier(ResearchFloatModifierType::Enum) const { return 0.0f; }
}
