/*
 * Strips the players beyond the normal ones of their ships and planets in the running galaxy. It
 * goes from the galaxy to its player system and on to the player entities, and does nothing when
 * one of these is missing. For each such player the frigates are killed first, then the planets
 * are released.
 */
#include "Game/Debug/KillAllPiratesDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    void KillAllPiratesDebugMenuItem::Execute(bool /*forward*/)
    {
        const Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        const EntityList* entities = players != nullptr ? players->GetPlayerEntities() : nullptr;
        if (entities == nullptr)
        {
            return;
        }
        for (Entity* playerEntity : *entities)
        {
            IPlayer* player = PlayerOf(playerEntity);
            // Normal players hold the indices below the count of 10, so index 9 is skipped and
            // index 10 is handled.
            if (player == nullptr || player->GetPlayerIndex() < PlayerSystem::NORMAL_PLAYER_COUNT)
            {
                continue;
            }
            // Copies: each death and each owner change leaves these lists.
            const EntityList frigates = player->GetOwnedFrigates();
            for (Entity* frigate : frigates)
            {
                IDamage* damage = frigate != nullptr ? frigate->GetIDamagePtr() : nullptr;
                // A frigate already dead may still be listed; it is not killed a second time.
                if (damage != nullptr && !damage->IsDead())
                {
                    damage->SetIsDead();
                }
            }
            const EntityList planets = player->GetOwnedPlanets();
            for (Entity* planet : planets)
            {
                if (IPlayerOwned* owned = planet != nullptr ? planet->GetIPlayerOwnedPtr() : nullptr)
                {
                    // Index -1 stands for no owner.
                    owned->SetPlayerIndex(-1, 0);
                }
            }
        }
    }
}
