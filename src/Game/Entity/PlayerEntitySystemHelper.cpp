#include "Game/Entity/PlayerEntitySystemHelper.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    void PlayerEntitySystemHelper::Build(EntitySystem& system)
    {
        m_pSystem = &system;
    }

    void PlayerEntitySystemHelper::Clear()
    {
        if (m_pSystem == nullptr)
        {
            return;
        }
        const auto& players = m_pSystem->GetDefNames(AllDefNameEntitySystemHelper::List::Players);
        for (const EntityDefName& name : players)
        {
            const Entity* ref = m_pSystem->GetEntityRef(name);
            const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
            if (IPlayerDef* def = player != nullptr ? player->GetPlayerDef() : nullptr)
            {
                def->entities.Reset();
            }
        }
        m_pSystem = nullptr;
    }
}
