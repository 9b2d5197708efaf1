#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"

#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    Galaxy::~Galaxy()
    {
        if (s_pRunningGalaxy == this)
        {
            s_pRunningGalaxy = nullptr;
        }
    }

    Entity* Galaxy::GetPlayer(int playerIndex) const
    {
        const PlayerSystem* players = GetPlayerSystem();
        return players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                   ? players->GetAnyPlayer(playerIndex)
                   : nullptr;
    }
    void Galaxy::OnEntityOwnerChanged(Entity&, int) {}
    AllPlayerOrbitBodyInfo* Galaxy::CreateAllPlayerOrbitBodyInfo(Entity&) { return nullptr; }
    bool Galaxy::IsEntityBeingReleased(const Entity&) const { return false; }
    Entity* Galaxy::CreateEntity(const EntityDefName&) { return nullptr; }
    int Galaxy::FindPath(EntityList&, const PathFinderParams&) { return PathFindResult::Failed; }
}
