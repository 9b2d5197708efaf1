/*
 * Sends one capturing unit to a planet for as long as the planet still has a resource asteroid the
 * owner can capture. The target is tested first on each update; SingleUnitMission then supplies
 * the unit and moves it.
 */
#include "Game/Entity/Types/Mission_CaptureResources.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_CaptureResources::Mission_CaptureResources(Mission_CaptureResourcesDef& def)
        : MissionEntity(def, u"Mission_CaptureResources:%d\n")
    {
    }

    bool Mission_CaptureResources::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        // The last argument is false, so the target itself can count as dangerous, unlike in the
        // mine and star base missions, which pass true.
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, false);
    }

    bool Mission_CaptureResources::IsValidTarget(const Entity* target, int playerIndex)
    {
        const IPlanet* planet = target != nullptr ? target->GetIPlanetPtr() : nullptr;
        return planet != nullptr && planet->HasCaptureableResourceAsteroid(playerIndex);
    }

    void Mission_CaptureResources::UpdateMission(float)
    {
        // Returning right after Finish keeps an ended mission from preparing or moving a unit in
        // the same update.
        if (!IsValidTarget(GetTarget(), GetPlayerOwnerIndex()))
        {
            Finish();
            return;
        }
        // Inside the target's well the unit's own ability use does the capturing.
        if (Entity* unit = SingleUnitMission::PrepareRouteSecuredUnit(
                *this, FrigateRoleType::ResourceCapturer, AIAttackType::ClearOrbitForCaptureResources, false))
        {
            SingleUnitMission::MoveToTarget(*this, *unit);
        }
    }

    void Mission_CaptureResources::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionCaptureResources, Mission_CaptureResources, Mission_CaptureResourcesDef)
