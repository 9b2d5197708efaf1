/*
 * Answers short questions about a unit by fetching the one part that knows the answer, such as its
 * move queue, ship physics or fighter part. Where these functions fetch a part themselves, they
 * test it first, so a caller can ask about a unit that lacks it. The order and owner questions
 * build on each other: the owner's player AI is looked up first, then asked whether it commands
 * the units. No state is kept here, so an answer holds just for the moment of the call.
 */
#include "Game/AI/UnitAIQueries.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/OrderActions.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace UnitAI
    {
        bool IsMoving(const Entity& unit)
        {
            const IMove* move = unit.GetIMovePtr();
            return move != nullptr && move->HasMoveSegments();
        }

        void StopMoving(Entity& unit)
        {
            if (IMove* move = unit.GetIMovePtr())
            {
                move->Stop();
            }
        }

        int CurrentOrderOf(const Entity& unit) { return GetCurrentOrderOf(&unit); }

        bool IsCurrentOrderAuto(const Entity& unit) { return IsAutoOrder(CurrentOrderOf(unit)); }

        const PlayerAI* OwnerPlayerAIOf(const Entity& unit) { return OwnerPlayerOf(&unit); }

        bool AreUnitsOfOwnerAIControlled(const Entity& unit)
        {
            const PlayerAI* player = OwnerPlayerAIOf(unit);
            // A unit without an owning player counts as not commanded by the computer.
            return player != nullptr && player->AreUnitsControlledByAI();
        }

        float PositionToleranceOf(const Entity& unit)
        {
            const IShipPhysics* physics = unit.GetIShipPhysicsPtr();
            return physics != nullptr ? physics->GetSteeringArrivalDistance() : 0.0f;
        }

        float SpeedOf(const Entity& unit)
        {
            const ILinearVelocity* velocity = unit.GetILinearVelocityPtr();
            // The length drops the direction, so a unit flying backwards still reports a positive
            // speed: (3, 0, -4) gives 5.
            return velocity != nullptr ? velocity->GetLinearVelocity().GetLength() : 0.0f;
        }

        Entity* SquadOfFighter(const Entity& fighter)
        {
            const IFighter* part = fighter.GetIFighterPtr();
            return part != nullptr ? part->GetSquad() : nullptr;
        }

        Entity* CarrierOfFighter(const Entity& fighter) { return IFighter::GetFighterSquadOwner(&fighter); }

        Vector3 LaunchSlotOffsetOf(const Entity& fighter)
        {
            const IFighter* part = fighter.GetIFighterPtr();
            return part != nullptr ? part->GetLaunchOffset() : Vector3();
        }

        void CacheSquadOrbitBodyIfLead(const Entity& fighter)
        {
            Entity* squadEntity = SquadOfFighter(fighter);
            const ISquad* squad = squadEntity != nullptr ? squadEntity->GetISquadPtr() : nullptr;
            IOrder* order = squadEntity != nullptr ? squadEntity->GetIOrderPtr() : nullptr;
            // The fighters are compared by address, so when three undocked fighters of one squad
            // call this, the order caches the body for the first one alone. With no undocked
            // fighter nothing matches, because the address of the argument is never null.
            if (squad != nullptr && order != nullptr && squad->GetFirstUndockedFighter() == &fighter)
            {
                order->CacheCurrentOrbitBody();
            }
        }
    }
}
