#include "Game/Player/IPlayer.h"

namespace Kvar
{
    bool IPlayer::IsEnemy(int) const { return false; }
    bool IPlayer::IsFriendlyPlayer(int) const { return false; }
    bool IPlayer::HasExternalVisionWith(int) const { return false; }
}
