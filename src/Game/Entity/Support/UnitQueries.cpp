/*
 * Answers questions about a unit by fetching the interface concerned and passing the question on
 * to it, keeping no state. Where the attacker or move interface is absent, the result is NULL.
 */
#include "Game/Entity/Support/UnitQueries.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    namespace UnitQueries
    {
        Entity* CurrentTargetOf(const Entity& unit)
        {
            const IAttacker* attacker = unit.GetIAttackerPtr();
            return attacker != nullptr ? attacker->GetMainTarget() : nullptr;
        }

        Entity* CurrentOrbitBodyOf(const Entity& unit) { return IChild::OrbitBodyOf(&unit); }

        // Takes the orbit body of the segment's target, not the target itself, so a move towards a
        // ship leads to the well that ship is in.
        Entity* DestinationOrbitBodyOf(const Entity& unit)
        {
            const IMove* move = unit.GetIMovePtr();
            const IMove::MoveSegment* first = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
            return first != nullptr && first->m_target != nullptr ? CurrentOrbitBodyOf(*first->m_target) : nullptr;
        }

        bool CanEntityBombPlanet(const Entity* planet, const Entity& bomber, bool checkRange, bool automatic)
        {
            // The automatic attack setting is consulted only for an automatic bombing, so an
            // ordered one goes ahead to the target test regardless of it.
            if (!IBombPlanet::HasBombingCapability(&bomber) ||
                (automatic && !OrderActions::Get().AreAutoAttacksAllowed(bomber)))
            {
                return false;
            }
            return IBombPlanet::IsValidTarget(&bomber, planet, true, checkRange);
        }

        Vector3 UnitVector(const GalaxyPosition& from, const GalaxyPosition& to)
        {
            return from.GetVectorTo(to).GetNormalized();
        }
    }
}
