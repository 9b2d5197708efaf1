#include "Game/Galaxy/SquadSystem.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    SquadSystem::~SquadSystem()
    {
        VerifyText(squadOwners.Size() == 0, u"squadOwners.Size() == 0");
    }

    void SquadSystem::AddEntity(Entity& entity)
    {
        if (ISquadOwner::EntityHasSquads(&entity))
        {
            squadOwners.PushBack(entity);
        }
    }

    void SquadSystem::RemoveEntity(Entity& entity)
    {
        if (ISquadOwner::EntityHasSquads(&entity))
        {
            squadOwners.Erase(entity);
        }
        // Any unit, not only a carrier: an ability conjures illusion squads
        // for whatever it targets, and none may keep a released one. What is
        // not placed in space (a buff, a weapon, an ability) is no squad's
        // illusion owner, so the many of those released each tick walk no squad.
        const EntityList* squads = m_Galaxy.GetEntityListOfType(EntityType::Squad);
        if (squads == nullptr || entity.GetISpatialPtr() == nullptr)
        {
            return;
        }
        for (Entity* squadEntity : *squads)
        {
            ISquad* squad = squadEntity->GetISquadPtr();
            if (squad != nullptr && squad->GetIllusionOwner() == &entity)
            {
                squad->SetIllusionOwner(nullptr);
                squad->UpdateParent();
            }
        }
    }

    void SquadSystem::Update(float timeStep)
    {
        for (Entity* owner : squadOwners)
        {
            owner->GetISquadOwnerPtr()->Update(timeStep);
        }
        const EntityList* squads = m_Galaxy.GetEntityListOfType(EntityType::Squad);
        if (squads == nullptr)
        {
            return;
        }
        for (Entity* entity : *squads)
        {
            ISquad* squad = entity->GetISquadPtr();
            if (squad == nullptr)
            {
                continue;
            }
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
            squad->DecayWithoutOwner(timeStep);
            squad->ExpireIllusionFighters();
            squad->UpdateParent();
        }
    }

    void SquadSystem::UpdatePositions()
    {
        const EntityList* squads = m_Galaxy.GetEntityListOfType(EntityType::Squad);
        if (squads == nullptr)
        {
            return;
        }
        for (Entity* entity : *squads)
        {
            if (ISquad* squad = entity->GetISquadPtr())
            {
                squad->UpdateLastKnownBasis();
            }
        }
    }
}
