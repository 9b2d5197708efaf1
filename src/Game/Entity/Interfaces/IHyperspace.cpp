#include "Game/Entity/Interfaces/IHyperspace.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"

namespace Kvar
{
    namespace
    {
        Entity* OrbitBodyOf(const Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IChild* child = entity->GetIChildPtr())
            {
                return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
            }
            return entity->GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(entity) : nullptr;
        }

        Entity* JumpDestinationOf(const Entity& entity)
        {
            const IMove* move = entity.GetIMovePtr();
            const IMove::MoveSegment* jump = move != nullptr ? move->GetHyperspaceMoveSegment() : nullptr;
            return jump != nullptr ? jump->m_hyperspaceTarget : nullptr;
        }
    }

    GalaxyPosition IHyperspace::GetHyperspaceExitPoint(const Entity&, const Entity&,
                                                       const GalaxyPosition& position) const
    {
        return position;
    }

    GalaxyPosition IHyperspace::GetArrivalPosition(const Entity*, const Entity& destination, bool,
                                                   const Vector3& offsetFromOrbitBody) const
    {
        const ISpatial* spatial = destination.GetISpatialPtr();
        GalaxyPosition arrival = spatial != nullptr ? spatial->GetPosition() : GalaxyPosition();
        arrival += offsetFromOrbitBody;
        arrival.Normalize();
        return arrival;
    }

    HyperspaceState::Enum IHyperspace::StateOf(const Entity* entity)
    {
        const IHyperspace* drive = entity != nullptr ? entity->GetIHyperspacePtr() : nullptr;
        return drive != nullptr ? drive->GetHyperspaceState() : HyperspaceState::None;
    }

    bool IHyperspace::IsInLockedHyperspaceState(const Entity* entity) { return HyperspaceState::IsLocked(StateOf(entity)); }

    bool IHyperspace::CanEntityHyperspace(const Entity& entity)
    {
        return entity.GetIHyperspacePtr() != nullptr && entity.GetISquadPtr() == nullptr &&
               entity.GetIModuleConstructorPtr() == nullptr && IsEntityMobile(entity);
    }

    bool IHyperspace::CanEntityTravelThroughWormhole(const Entity&, const Entity*) { return false; }

    Entity* IHyperspace::GetOrbitBodyOrHyperspaceDestination(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return nullptr;
        }
        if (IsInLockedHyperspaceState(entity))
        {
            return JumpDestinationOf(*entity);
        }
        return OrbitBodyOf(entity);
    }

    Entity* IHyperspace::GetOrbitBodyOfTargetForEntity(const Entity&, const Entity* target)
    {
        // An owner on an automatic move heads for the well of its target's
        // order once the orders answer; until then the target's own well.
        return GetOrbitBodyOrHyperspaceDestination(target);
    }

    bool IHyperspace::IsTargetInOtherGravityWell(const Entity* target, const Entity& owner)
    {
        const Entity* targetWell = GetOrbitBodyOfTargetForEntity(owner, target);
        return targetWell != nullptr && targetWell != OrbitBodyOf(&owner);
    }
}
