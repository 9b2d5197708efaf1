#include "Game/Entity/Types/Mission_Explore.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/IsFrigateWithRole.h"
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

    Entity* Mission_Explore::FindExplorer(int role) const
    {
        const IPlayer* owner = PlayerOf(GetPlayerOwner());
        if (owner == nullptr)
        {
            return nullptr;
        }
        const IsFrigateWithRole hasRole(role);
        for (Entity* unit : owner->GetOwnedFrigates())
        {
            // CanRecruit turns dead units away.
            if (hasRole(unit) && IsEntityMobile(*unit) && IMission::CanRecruit(*unit, *this, false, false, false, false))
            {
                return unit;
            }
        }
        return nullptr;
    }

    void Mission_Explore::RecruitExplorer()
    {
        Entity* unit = FindExplorer(FrigateRoleType::Scout);
        if (unit != nullptr)
        {
            SetPriority(EXPLORE_SCOUT_PRIORITY);
        }
        else
        {
            unit = FindExplorer(FrigateRoleType::AntiFighter);
            if (unit == nullptr)
            {
                unit = FindExplorer(FrigateRoleType::Light);
            }
            if (unit == nullptr)
            {
                return;
            }
            SetPriority(EXPLORE_STAND_IN_PRIORITY);
        }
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
