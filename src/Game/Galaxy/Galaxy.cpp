#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"

namespace Kvar
{
    Galaxy::~Galaxy()
    {
        if (s_pRunningGalaxy == this)
        {
            s_pRunningGalaxy = nullptr;
        }
    }

    Entity* Galaxy::GetPlayer(int) const { return nullptr; }
    void Galaxy::OnEntityOwnerChanged(Entity&, int) {}
    AllPlayerOrbitBodyInfo* Galaxy::CreateAllPlayerOrbitBodyInfo(Entity&) { return nullptr; }
    bool Galaxy::IsEntityBeingReleased(const Entity&) const { return false; }
    Entity* Galaxy::CreateEntity(const EntityDefName&) { return nullptr; }
    int Galaxy::FindPath(EntityList&, const PathFinderParams&) { return PathFindResult::Failed; }
}
