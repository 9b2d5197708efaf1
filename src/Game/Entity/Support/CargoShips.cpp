/*
 * Answers questions about cargo ships for other code and pays out for a killed one.
 * GetCargoShipCapacity starts from the ship's own maximum and multiplies it by the research of the
 * ship's player. GiveCargoToKiller uses that same figure as the credits paid to the killer's
 * player.
 */
#include "Game/Entity/Support/CargoShips.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        // A modifier of 0.25 gives 1.25 and one of -0.25 gives 1 / 1.25 = 0.8, so the factor stays
        // above zero however negative the modifier is.
        float Raise(float modifier) { return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier); }
    }

    bool IsEntityCargoShip(const Entity* entity)
    {
        const ICargoShip* cargo = entity != nullptr ? entity->GetICargoShipPtr() : nullptr;
        return cargo != nullptr && cargo->GetCargoType() != CargoType::Invalid;
    }

    CargoShipController* GetCargoShipControllerOf(Entity& home)
    {
        if (IRefinery* refinery = home.GetIRefineryPtr())
        {
            return &refinery->GetCargoShipController();
        }
        ITradePort* port = home.GetITradePortPtr();
        return port != nullptr ? &port->GetCargoShipController() : nullptr;
    }

    float GetCargoShipCapacity(const Entity& cargoShip)
    {
        const ICargoShip* cargo = cargoShip.GetICargoShipPtr();
        if (cargo == nullptr)
        {
            return 0.0f;
        }
        float capacity = cargo->GetMaxCargoCapacity();
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(&cargoShip);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return capacity;
        }
        // The factors multiply: a maximum of 100 with a general modifier of 0.5 and a refinery
        // modifier of 0.2 gives 100 * 1.5 * 1.2 = 180. A cargo type outside the two branches gets
        // the general factor alone.
        capacity *= Raise(player->GetResearchFloatModifier(ResearchFloatModifierType::CargoShipCapacityAdjustment));
        if (cargo->GetCargoType() == CargoType::RefineryResources)
        {
            capacity *=
                Raise(player->GetResearchFloatModifier(ResearchFloatModifierType::RefineryShipCapacityAdjustment));
        }
        else if (cargo->GetCargoType() == CargoType::TradeCredits)
        {
            capacity *= Raise(player->GetResearchFloatModifier(ResearchFloatModifierType::TradeGoodsValueAdjustment));
        }
        return capacity;
    }

    void GiveCargoToKiller(const Entity* killer, const Entity& cargoShip)
    {
        Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(killer);
        IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return;
        }
        // The amount follows the research of the ship's owner, not the killer's, and is paid in
        // credits whatever the cargo type.
        const float amount = GetCargoShipCapacity(cargoShip);
        player->AddResourceAmount(Resource::Credits, amount, ResourceChangeContext::GainedFromCargoShipKilling);
    }
}
