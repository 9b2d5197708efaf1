/*
 * Sends one envoy to the mission's target and then leaves it alone. An update that finds the
 * roster empty asks SingleUnitMission for an envoy and, if one joined, gives it a move order; an
 * update that finds a member returns at once.
 */
#include "Game/Entity/Types/Mission_FosterRelationships.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_FosterRelationships::Mission_FosterRelationships(Mission_FosterRelationshipsDef& def)
        : MissionEntity(def, u"Mission_FosterRelationships:%d\n")
    {
    }

    void Mission_FosterRelationships::UpdateMission(float)
    {
        // An envoy on its way is sent once; only a lost one is replaced.
        if (!GetRoster().IsEmpty())
        {
            return;
        }
        SingleUnitMission::RecruitSingleUnit(*this, FrigateRoleType::Envoy);
        // Recruiting may bring nobody; the roster's first element must not be read then, and the
        // next update tries again.
        if (GetRoster().IsEmpty())
        {
            return;
        }
        Entity& envoy = **GetRoster().begin();
        Entity* target = GetTarget();
        IOrder* order = envoy.GetIOrderPtr();
        const IMove* move = envoy.GetIMovePtr();
        if (order != nullptr)
        {
            // An envoy without a move interface gets tolerance 0.
            order->PushMoveToleranceOrder(target, move != nullptr ? move->GetArrivalDistance(target) : 0.0f, 0);
        }
    }
}

KVAR_ENTITY_CLASS_FACTORY(MissionFosterRelationships, Mission_FosterRelationships, Mission_FosterRelationshipsDef)
