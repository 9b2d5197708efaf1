/*
 * Flies a fighter home in two stages and marks it docked at the end of the second. Both stages use
 * one helper that measures the aim point afresh, names the carrier and tells whether the fighter
 * has arrived. A stage that has not arrived pushes a move towards its point and is tried again on
 * the next update, so the aim keeps up with a moving carrier.
 */
#include "Game/AI/FighterDockRoutine.h"

#include "Engine/Archive/Archive.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    namespace
    {
        // Where a docking fighter flies next and whether it is there: the
        // approach aims a carrier's radius out in front of the hangar point,
        // the final stage at the point itself. No carrier or no hangar point:
        // nowhere, not there.
        struct FighterDockStep
        {
            Entity* carrier = nullptr;
            GalaxyPosition point;
            bool arrived = false;
        };

        FighterDockStep MeasureFighterDockStep(const Entity& unit, bool final)
        {
            FighterDockStep step;
            const IFighter* fighter = unit.GetIFighterPtr();
            GalaxyBasis dock;
            Entity* carrier = fighter != nullptr ? fighter->GetSquadOwner() : nullptr;
            // A carrier is found only through a fighter, so the second test never meets a null
            // fighter.
            if (carrier == nullptr || !fighter->GetDockPoint(dock))
            {
                return step;
            }
            const ISpatial* carrierSpatial = carrier->GetISpatialPtr();
            const float carrierRadius = carrierSpatial != nullptr ? carrierSpatial->GetRadius() : 0.0f;
            step.carrier = carrier;
            // The dock's third orientation row points out of the hangar. With a carrier radius of
            // 200 the approach aims 200 along it, which lines the fighter up before it flies in.
            step.point = final ? dock.m_Position : dock.m_Position + dock.m_Orientation.GetRow(2) * carrierRadius;
            const float carrierSpeed = UnitAI::SpeedOf(*carrier);
            // The allowance grows with the carrier's speed, since a fighter chasing a moving point
            // trails it. A tolerance of 5 and a carrier speed of 60 give 20 + 30 = 50.
            const float threshold = 4.0f * UnitAI::PositionToleranceOf(unit) + 0.5f * carrierSpeed;
            const float distance = GetEntityDistanceToPosition(unit, step.point, false);
            // Only the approach is waived for a fast carrier; the final stage still has to come
            // within the threshold, however fast the carrier flies.
            step.arrived = final ? threshold >= distance
                                 : (threshold > distance || carrierSpeed > FighterDockRoutine::FAST_CARRIER_SPEED);
            return step;
        }
    }

    void FighterDockRoutine::Read(Archive& archive)
    {
        Routine::Read(archive);
        archive.ReadInt(u"state", m_state);
        // Not docking (-1), on the way (0) or docking (1): no other is played.
        if (m_state < -1 || m_state > 1)
        {
            archive.FailRead(u"state", u"The docking state is not one the game plays.");
            m_state = -1;
        }
    }

    void FighterDockRoutine::Write(Archive& archive) const
    {
        Routine::Write(archive);
        archive.WriteInt(u"state", m_state);
    }

    uint32_t FighterDockRoutine::GetCheckSum() const { return Routine::GetCheckSum() + uint32_t(m_state); }

    void FighterDockRoutine::OnStart()
    {
        m_state = 0;
        Update(0.0f);
    }

    void FighterDockRoutine::OnFinish()
    {
        m_state = -1;
        UnitAI::StopMoving(*GetOwner());
    }

    void FighterDockRoutine::Update(float)
    {
        IFighter* fighter = GetOwner()->GetIFighterPtr();
        // Tested on each update, so losing the carrier on the way also ends the routine, with the
        // docked flag left as it was.
        if (fighter == nullptr || fighter->IsDocked() || fighter->GetSquadOwner() == nullptr)
        {
            Finish();
            return;
        }
        if (m_state == 0)
        {
            // The stage changes for the next update; no final move is pushed in this one.
            if (ApproachDockPoint())
            {
                m_state = 1;
            }
        }
        else if (m_state == 1 && FinalDock())
        {
            fighter->SetIsDocked(true);
            Finish();
        }
    }

    bool FighterDockRoutine::ApproachDockPoint()
    {
        const FighterDockStep step = MeasureFighterDockStep(*GetOwner(), false);
        // Without a carrier or hangar point nothing is pushed and the result is false, so the
        // stage stays as it is and is measured again later.
        if (step.carrier != nullptr && !step.arrived)
        {
            MoveTo(*step.carrier, step.point);
        }
        return step.arrived;
    }

    bool FighterDockRoutine::FinalDock()
    {
        const FighterDockStep step = MeasureFighterDockStep(*GetOwner(), true);
        if (step.carrier != nullptr && !step.arrived)
        {
            MoveTo(*step.carrier, step.point);
        }
        return step.arrived;
    }

    void FighterDockRoutine::MoveTo(Entity& carrier, const GalaxyPosition& point)
    {
        IMove* move = GetOwner()->GetIMovePtr();
        if (move != nullptr && move->GetCanMoveToStatus(&carrier, false, true) == 0)
        {
            // The point is turned into an offset from the carrier's position because the move is
            // given relative to the carrier, which may be moving itself.
            move->PushGoToMovingPosition(ISpatial::PositionOf(&carrier).GetVectorTo(point), &carrier);
        }
    }
}
