#include "Game/Entity/Types/Mission_Explore.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/FrigateRoleCounts.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // A scout is what exploring is for; the stand-ins run at the lowest
        // priority so that any other mission may take them back.
        constexpr float EXPLORE_SCOUT_PRIORITY = 15.0f;
        constexpr float EXPLORE_STAND_IN_PRIORITY = 1.0f;
    }

    Mission_Explore::Mission_Explore(Mission_ExploreDef& def)
        : MissionEntity(def, u"Mission_Explore:%d\n")
    {
    }

    void Mission_Explore::UpdateMission(float)
    {
        VerifyText(GetTarget() == nullptr, u"IMission::GetTarget() == NULL");
        if (GetRoster().IsEmpty())
        {
            RecruitExplorer();
        }
        for (Entity* member : GetRoster())
        {
            IOrder* order = member->GetIOrderPtr();
            // A jump under way keeps its order; the explorer is sent again once it has arrived.
            if (order != nullptr && order->GetCurrentOrder() != Order::EXPLORE &&
                IHyperspace::StateOf(member) == HyperspaceState::None)
            {
                order->PushExploreOrder();
            }
        }
    }

    Entity* Mission_Explore::FindExplorer(bool& isScout) const
    {
        isScout = false;
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (owner == nullptr)
        {
            return nullptr;
        }
        // Only these three roles explore: a player who owns none of them
        // has no frigate worth reading.
        const FrigateRoleCounts roles = owner->GetOwnedFrigateRoleCounts();
        if (roles.Get(FrigateRoleType::Scout) == 0 && roles.Get(FrigateRoleType::AntiFighter) == 0 &&
            roles.Get(FrigateRoleType::Light) == 0)
        {
            return nullptr;
        }
        // One walk for the three roles: whether a unit may join depends on
        // the unit and this mission only, and neither changes during the walk.
        Entity* antiFighter = nullptr;
        Entity* light = nullptr;
        for (Entity* unit : PrefetchAheadRange(owner->GetOwnedFrigates()))
        {
            const IFrigate* frigate = unit != nullptr ? unit->GetIFrigatePtr() : nullptr;
            const IFrigateDefinition* definition = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
            if (definition == nullptr)
            {
                continue;
            }
            const bool scout = definition->HasRole(FrigateRoleType::Scout);
            const bool wantedAntiFighter = antiFighter == nullptr && definition->HasRole(FrigateRoleType::AntiFighter);
            const bool wantedLight = antiFighter == nullptr && light == nullptr && definition->HasRole(FrigateRoleType::Light);
            // CanRecruit turns dead units away.
            if (!(scout || wantedAntiFighter || wantedLight) || !IsEntityMobile(*unit) ||
                !IMission::CanRecruit(*unit, *this, false, false, false, false))
            {
                continue;
            }
            if (scout)
            {
                isScout = true;
                return unit;
            }
            if (wantedAntiFighter)
            {
                antiFighter = unit;
            }
            if (wantedLight)
            {
                light = unit;
            }
        }
        return antiFighter != nullptr ? antiFighter : light;
    }

    void Mission_Explore::RecruitExplorer()
    {
        bool isScout = false;
        Entity* unit = FindExplorer(isScout);
        if (unit == nullptr)
        {
            return;
        }
        SetPriority(isScout ? EXPLORE_SCOUT_PRIORITY : EXPLORE_STAND_IN_PRIORITY);
        AssignToRoster(*unit);
    }

    void Mission_Explore::FinishMission()
    {
        for (Entity* member : GetRoster())
        {
            // Left to itself the explorer stops, out of its formation; a jump under way goes on.
            if (IOrder* order = member->GetIOrderPtr())
            {
                order->ClearOrdersAndLeaveFormation();
            }
        }
        ClearRoster();
    }
}

KVAR_ENTITY_CLASS_FACTORY(MissionExplore, Mission_Explore, Mission_ExploreDef)
