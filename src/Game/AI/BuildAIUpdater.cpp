#include "Game/AI/BuildAIUpdater.h"

#include "Game/Entity/Entity.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    IPlayer* BuildAIUpdater::GetPlayer() const { return m_pOwner != nullptr ? m_pOwner->GetIPlayerPtr() : nullptr; }
}
