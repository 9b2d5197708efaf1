#include "Game/Debug/ColonizePlanetDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"

namespace Kvar
{
    void ColonizePlanetDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        IPlanet* planet = entity.GetIPlanetPtr();
        IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        const int active = DebugMenuGame::GetActivePlayerIndex();
        const IPlanetDefinition* def = planet != nullptr ? planet->GetPlanetDef() : nullptr;
        if (owned == nullptr || def == nullptr || !def->isColonizable || active < 0)
        {
            return;
        }
        const int owner = owned->GetPlayerIndex();
        if (owner == -1)
        {
            planet->StartColonizing(active, 0.0f, true, true);
        }
        else if (owner != active)
        {
            owned->SetPlayerIndex(active, 0);
        }
        else
        {
            // The active player's own planet is taken away and colonised at
            // once by player 1, without the modules' colonisation set-up, so
            // the planet is never left without an owner.
            owned->SetPlayerIndex(-1, 0);
            planet->StartColonizing(RECOLONIZING_PLAYER_INDEX, 0.0f, true, false);
        }
    }
}
