#include "Game/Entity/Support/ShipBuilderOrders.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/GalaxyPositionOffset.h"

namespace Kvar::ShipBuilderOrders
{
    bool TryAutoJoinFleet(Entity& ship)
    {
        IFleetMember* member = ship.GetIFleetMemberPtr();
        return member != nullptr && member->AutoJoinFleet();
    }
    void PushRallyMoveToOffset(Entity&, Entity&, const Vector3&) {}
    void PushRallyMoveWithTolerance(Entity&, Entity&, float, const Vector3&) {}
    bool IsInFormation(const Entity& ship)
    {
        const IFormationMember* member = ship.GetIFormationMemberPtr();
        return member != nullptr && member->GetFormation() != nullptr;
    }

    void FormUpWithFactory(Entity& factory, Entity& ship, bool placeAtOnce)
    {
        const IFormationMember* factoryMember = factory.GetIFormationMemberPtr();
        IFormationMember* shipMember = ship.GetIFormationMemberPtr();
        if (factoryMember == nullptr || shipMember == nullptr)
        {
            return;
        }
        Entity* formation = factoryMember->GetFormation();
        if (formation == nullptr)
        {
            EntityList pair;
            pair.PushBack(&factory);
            pair.PushBack(&ship);
            formation = IFormation::CreateForShips(pair, &factory);
        }
        else
        {
            shipMember->SetFormation(formation);
            formation->GetIFormationPtr()->UpdateLayout();
        }
        if (!VerifyText(formation != nullptr, u"formation != 0"))
        {
            return;
        }
        const IFormation& shape = *formation->GetIFormationPtr();
        Entity* leader = shape.GetLeader();
        for (Entity* member : shape.GetShips())
        {
            IOrder* orders = member->GetIOrderPtr();
            ISpatialModification* place = member->GetISpatialModificationPtr();
            const IFormationMember* formationMember = member->GetIFormationMemberPtr();
            if (member == leader || member->GetIMovePtr() == nullptr || orders == nullptr || place == nullptr)
            {
                continue;
            }
            orders->SetPreAutoAction(leader, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE,
                                                                  formationMember->GetOffset()));
            if (placeAtOnce)
            {
                place->GetModifiableBasis().m_Position = formationMember->GetTargetPosition();
            }
            else
            {
                orders->PushMoveArbitraryAutoOrder(Vector3(), leader, 1);
            }
        }
    }
    void CacheCurrentOrbitBody(Entity&) {}
    void ClearOrdersAndLeaveFormation(Entity&) {}
    void PushMoveToModule(Entity&, Entity&, float) {}
    void PrepareNewShipSteering(Entity&) {}
    void TellTutorialOfNewFrigate() {}
    void PinInEmpireWindow(Entity&) {}
}
