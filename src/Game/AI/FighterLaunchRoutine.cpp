/*
 * Places a fighter at its hangar point, gives it the carrier's velocity and sends it to its launch
 * slot. The start does the placing once; later updates only test for the end and, if it is not
 * reached, push the move to the slot again.
 */
#include "Game/AI/FighterLaunchRoutine.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    void FighterLaunchRoutine::OnStart()
    {
        Entity& unit = *GetOwner();
        IFighter* fighter = unit.GetIFighterPtr();
        if (fighter == nullptr)
        {
            return;
        }
        // The flag is cleared even when no hangar point is found; the fighter then launches from
        // where it is.
        fighter->SetIsDocked(false);
        GalaxyBasis dock;
        const Entity* carrier = fighter->GetSquadOwner();
        if (fighter->GetDockPoint(dock))
        {
            if (ISpatialModification* place = unit.GetISpatialModificationPtr())
            {
                // Writing the whole basis sets position and orientation together, so the fighter
                // starts out aligned with its hangar.
                place->GetModifiableBasis() = dock;
            }
            const ILinearVelocity* carrierVelocity = carrier != nullptr ? carrier->GetILinearVelocityPtr() : nullptr;
            if (IRigidBody* body = unit.GetIRigidBodyPtr(); body != nullptr && carrierVelocity != nullptr)
            {
                // Without the carrier's velocity the fighter would start at its old speed, and a
                // moving carrier could run away from it or into it.
                body->SetLinearVelocity(carrierVelocity->GetLinearVelocity());
            }
        }
        LaunchStep();
    }

    void FighterLaunchRoutine::Update(float)
    {
        if (IsLaunchDone())
        {
            Finish();
        }
        else
        {
            LaunchStep();
        }
    }

    void FighterLaunchRoutine::OnFinish()
    {
        UnitAI::CacheSquadOrbitBodyIfLead(*GetOwner());
        UnitAI::StopMoving(*GetOwner());
    }

    void FighterLaunchRoutine::LaunchStep()
    {
        const Entity& unit = *GetOwner();
        Entity* carrier = UnitAI::CarrierOfFighter(unit);
        IMove* move = GetOwner()->GetIMovePtr();
        if (carrier == nullptr || move == nullptr || move->GetCanMoveToStatus(carrier, false, true) != 0)
        {
            return;
        }
        move->PushGoToPosition(UnitAI::LaunchSlotOffsetOf(unit), carrier);
        UnitAI::CacheSquadOrbitBodyIfLead(unit);
    }

    bool FighterLaunchRoutine::IsLaunchDone() const
    {
        const Entity& unit = *GetOwner();
        const Entity* carrier = UnitAI::CarrierOfFighter(unit);
        // A fighter at rest counts as launched, which also ends a launch whose step could push no
        // move. The carrier test must come before the slot is worked out, since that needs the
        // carrier's position.
        if (!UnitAI::IsMoving(unit) || UnitAI::SquadOfFighter(unit) == nullptr || carrier == nullptr)
        {
            return true;
        }
        const GalaxyPosition slot = ISpatial::PositionOf(carrier) + UnitAI::LaunchSlotOffsetOf(unit);
        // The margin widens with the carrier's speed: speed 100 and a tolerance of 5 give 50 + 20
        // = 70. The fighter may therefore be done while still flying.
        return GetEntityDistanceToPosition(unit, slot, false) <
               0.5f * UnitAI::SpeedOf(*carrier) + 4.0f * UnitAI::PositionToleranceOf(unit);
    }
}
