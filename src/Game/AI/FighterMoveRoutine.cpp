/*
 * Turns the squad's current destination into one for a single fighter and pushes it as a move
 * relative to the orbit body. The destination is read again on each update, so a change in the
 * squad's move reaches the fighter at its next step. Whatever is missing, and arrival too, leads
 * to the same finish.
 */
#include "Game/AI/FighterMoveRoutine.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpatialQueries.h"

namespace Kvar
{
    namespace
    {
        // The squad's first move segment that leads somewhere.
        const IMove::MoveSegment* SquadDestinationSegment(const Entity* squad)
        {
            const IMove* move = squad != nullptr ? squad->GetIMovePtr() : nullptr;
            if (move == nullptr)
            {
                return nullptr;
            }
            for (const IMove::MoveSegment& segment : move->GetMoveSegments())
            {
                // Segments without a destination flag are passed over. The result points into the
                // squad's own segments, so it is used within one update and not kept.
                if (segment.m_goToPosition || segment.m_goThruPosition || segment.m_goToMovingPosition)
                {
                    return &segment;
                }
            }
            return nullptr;
        }
    }

    void FighterMoveRoutine::OnStart() { Update(0.0f); }

    void FighterMoveRoutine::OnFinish()
    {
        UnitAI::StopMoving(*GetOwner());
    }

    void FighterMoveRoutine::Update(float)
    {
        const Entity& unit = *GetOwner();
        const IFighter* fighter = unit.GetIFighterPtr();
        const Entity* squad = UnitAI::SquadOfFighter(unit);
        const IMove::MoveSegment* squadSegment = SquadDestinationSegment(squad);
        Entity* body = UnitAI::CurrentOrbitBodyOf(unit);
        IMove* move = GetOwner()->GetIMovePtr();
        const ISpatial* spatial = unit.GetISpatialPtr();
        if (fighter != nullptr && squadSegment != nullptr && body != nullptr && body != &unit && move != nullptr &&
            spatial != nullptr)
        {
            const GalaxyPosition slot = squadSegment->GetDestinationPosition(false) + fighter->GetFormationOffset();
            // A fighter of radius 3 is there once it is within 3 of its slot.
            if (GetEntityDistanceToPosition(unit, slot, false) > spatial->GetRadius())
            {
                // The slot is a galaxy position, but moves are pushed as an offset from an entity,
                // so it is measured from the body: a slot 200 beyond the body becomes an offset of
                // 200.
                const Vector3 offset = ISpatial::PositionOf(body).GetVectorTo(slot);
                // A squad segment that goes to a moving position takes the plain branch too;
                // pushing again on each update is what follows its motion.
                if (squadSegment->m_goThruPosition)
                {
                    move->PushGoThruPosition(offset, body);
                }
                else
                {
                    move->PushGoToPosition(offset, body);
                }
                return;
            }
        }
        Finish();
    }
}
