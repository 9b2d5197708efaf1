#include "Game/AI/FighterDockRoutine.h"

#include "Engine/Archive/Archive.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/GalaxyBasis.h"

namespace Kvar
{
    void FighterDockRoutine::Read(Archive& archive)
    {
        Routine::Read(archive);
        archive.ReadInt(u"state", m_state);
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
        if (IMove* move = GetOwner()->GetIMovePtr())
        {
            move->Stop();
        }
    }

    void FighterDockRoutine::Update(float)
    {
        IFighter* fighter = GetOwner()->GetIFighterPtr();
        if (fighter == nullptr || fighter->IsDocked() || fighter->GetSquadOwner() == nullptr)
        {
            Finish();
            return;
        }
        if (m_state == 0)
        {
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
        const Entity& unit = *GetOwner();
        Entity* carrier = unit.GetIFighterPtr()->GetSquadOwner();
        GalaxyBasis dock;
        if (!unit.GetIFighterPtr()->GetDockPoint(dock))
        {
            return false;
        }
        const ISpatial* carrierSpatial = carrier->GetISpatialPtr();
        const float carrierRadius = carrierSpatial != nullptr ? carrierSpatial->GetRadius() : 0.0f;
        const GalaxyPosition point = dock.m_Position + dock.m_Orientation.GetRow(2) * carrierRadius;
        const float carrierSpeed = UnitAI::SpeedOf(*carrier);
        const float threshold = 4.0f * UnitAI::PositionToleranceOf(unit) + 0.5f * carrierSpeed;
        if (threshold > GetEntityDistanceToPosition(unit, point, false) || carrierSpeed > FAST_CARRIER_SPEED)
        {
            return true;
        }
        MoveTo(*carrier, point);
        return false;
    }

    bool FighterDockRoutine::FinalDock()
    {
        const Entity& unit = *GetOwner();
        Entity* carrier = unit.GetIFighterPtr()->GetSquadOwner();
        GalaxyBasis dock;
        if (!unit.GetIFighterPtr()->GetDockPoint(dock))
        {
            return false;
        }
        const float threshold = 4.0f * UnitAI::PositionToleranceOf(unit) + 0.5f * UnitAI::SpeedOf(*carrier);
        if (threshold >= GetEntityDistanceToPosition(unit, dock.m_Position, false))
        {
            return true;
        }
        MoveTo(*carrier, dock.m_Position);
        return false;
    }

    void FighterDockRoutine::MoveTo(Entity& carrier, const GalaxyPosition& point)
    {
        IMove* move = GetOwner()->GetIMovePtr();
        if (move != nullptr && move->GetCanMoveToStatus(&carrier, false, true) == 0)
        {
            move->PushGoToMovingPosition(ISpatial::PositionOf(&carrier).GetVectorTo(point), &carrier);
        }
    }
}
