/*
 * Derives the lists kept in each player definition and empties them on Clear, reaching the
 * definitions through the reference entities named in the Players list. Build remembers the system
 * and Clear goes back through that pointer, so the system has to live until Clear has run.
 */
#include "Game/Entity/PlayerEntitySystemHelper.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        void ForEachPlayerDef(EntitySystem& system, auto&& visit)
        {
            const auto& players = system.GetDefNames(AllDefNameEntitySystemHelper::List::Players);
            for (const EntityDefName& name : players)
            {
                const Entity* ref = system.GetEntityRef(name);
                const IPlayer* player = ref != nullptr ? ref->GetIPlayerPtr() : nullptr;
                // A name without a reference entity, a player part or a definition is passed over
                // without a report.
                if (IPlayerDef* def = player != nullptr ? player->GetPlayerDef() : nullptr)
                {
                    visit(*def);
                }
            }
        }
    }

    void PlayerEntitySystemHelper::Build(EntitySystem& system)
    {
        m_pSystem = &system;
        ForEachPlayerDef(system, [&](IPlayerDef& def) { def.entities.Build(system, -1); });
    }

    void PlayerEntitySystemHelper::Clear()
    {
        // Clear before the first Build, or a second Clear in a row, does nothing.
        if (m_pSystem == nullptr)
        {
            return;
        }
        ForEachPlayerDef(*m_pSystem, [](IPlayerDef& def) { def.entities.Reset(); });
        m_pSystem = nullptr;
    }
}
