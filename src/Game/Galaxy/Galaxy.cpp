#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Player/AllPlayerOrbitBodyInfo.h"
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
    // The last step of an owner change: an orbit body's child is filed again
    // by every player's knowledge of the body, under its new owner.
    void Galaxy::OnEntityOwnerChanged(Entity& entity, int)
    {
        const IChild* child = entity.GetIChildPtr();
        const Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        const IOrbitBody* body = parent != nullptr ? parent->GetIOrbitBodyPtr() : nullptr;
        if (AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr)
        {
            knowledge->OnEntityRemoved(entity);
            knowledge->OnEntityAdded(entity);
        }
    }
    AllPlayerOrbitBodyInfo* Galaxy::CreateAllPlayerOrbitBodyInfo(Entity&) { return nullptr; }
    bool Galaxy::IsEntityBeingReleased(const Entity&) const { return false; }
    Entity* Galaxy::CreateEntity(const EntityDefName&) { return nullptr; }
    int Galaxy::FindPath(EntityList&, const PathFinderParams&) { return PathFindResult::Failed; }
}
