/*
 * Decides for one fighter whether to fly to its place or to turn to the heading of the unit it
 * forms up on. The same step runs at the start and on each update while the fighter is moving. An
 * update that finds it at rest finishes the routine instead.
 */
#include "Game/AI/FighterFormUpRoutine.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Support/SpatialQueries.h"

namespace Kvar
{
    void FighterFormUpRoutine::OnStart() { FormUpStep(); }

    void FighterFormUpRoutine::Update(float)
    {
        if (UnitAI::IsMoving(*GetOwner()))
        {
            FormUpStep();
        }
        else
        {
            Finish();
        }
    }

    void FighterFormUpRoutine::OnFinish()
    {
        UnitAI::CacheSquadOrbitBodyIfLead(*GetOwner());
        UnitAI::StopMoving(*GetOwner());
    }

    void FighterFormUpRoutine::FormUpStep()
    {
        const Entity& unit = *GetOwner();
        const IFighter* fighter = unit.GetIFighterPtr();
        const Entity* squadEntity = UnitAI::SquadOfFighter(unit);
        const ISquad* squad = squadEntity != nullptr ? squadEntity->GetISquadPtr() : nullptr;
        IMove* move = GetOwner()->GetIMovePtr();
        Entity* leader = squad != nullptr ? squad->GetFirstFighter() : nullptr;
        // A missing part pushes no move, so a fighter at rest simply finishes on its next update.
        if (fighter == nullptr || move == nullptr || leader == nullptr)
        {
            return;
        }
        const float tolerance = UnitAI::PositionToleranceOf(unit);
        if (leader != &unit)
        {
            const Vector3 offset = fighter->GetFormationOffset();
            const GalaxyPosition slot = ISpatial::PositionOf(leader) + offset;
            // Both conditions are needed: while the leader is faster than the resting speed, a
            // wingman keeps following even when it is already in its slot, or it would fall behind
            // as soon as it turned to face.
            if (UnitAI::SpeedOf(*leader) <= RESTING_LEADER_SPEED && GetEntityDistanceToPosition(unit, slot, false) <= tolerance)
            {
                move->PushFaceDirection(ISpatial::ForwardOf(leader));
            }
            else
            {
                move->PushGoToMovingPosition(offset, leader);
            }
            return;
        }
        Entity* carrier = UnitAI::CarrierOfFighter(unit);
        if (carrier == nullptr || move->GetCanMoveToStatus(carrier, false, true) != 0)
        {
            return;
        }
        const Vector3 launchOffset = UnitAI::LaunchSlotOffsetOf(unit);
        const GalaxyPosition slot = ISpatial::PositionOf(carrier) + launchOffset;
        // The leader gets ten times the tolerance a wingman gets. With a tolerance of 5 it flies
        // back only when more than 50 from its slot, and otherwise just turns to the carrier's
        // heading.
        if (GetEntityDistanceToPosition(unit, slot, false) > LEADER_SLOT_TOLERANCES * tolerance)
        {
            move->PushGoToPosition(launchOffset, carrier);
        }
        else
        {
            move->PushFaceDirection(ISpatial::ForwardOf(carrier));
        }
    }
}
