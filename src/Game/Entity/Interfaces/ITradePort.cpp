/*
 * Computes what a trade port earns per second as a product of independent factors. The derived
 * class supplies the base rate and whether trade is possible, the cargo ship controller supplies
 * the share of live ships, and the planet, owner and game options scale the result. Planet factors
 * fall back to 1 when the port has no planet, so they then leave the income unchanged.
 */
#include "Game/Entity/Interfaces/ITradePort.h"

#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ITradePortDefinition.h"
#include "Game/Entity/Support/PlanetBonusType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    // A NULL definition passes a NULL controller definition on to the other constructor.
    ITradePort::ITradePort(Entity* owner, const ITradePortDefinition* definition)
        : ITradePort(owner, definition != nullptr ? &definition->cargoShipControllerDef : nullptr)
    {
    }

    const Entity* ITradePort::GetPortPlanet() const
    {
        const IChild* child = m_pOwner != nullptr ? m_pOwner->GetIChildPtr() : nullptr;
        return child != nullptr ? child->GetPlanet() : nullptr;
    }

    float ITradePort::GetPlanetTradeBonusFactor() const
    {
        const Entity* planet = GetPortPlanet();
        const IPlanet* iPlanet = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        return iPlanet != nullptr
                   ? GameplayConstants::ModifierAsMultiplier(
                         iPlanet->GetPlanetFloatBonus(PlanetBonusType::AdditiveTradeIncomePerc))
                   : 1.0f;
    }

    float ITradePort::GetPlanetTradeIncomeModifier() const
    {
        const Entity* planet = GetPortPlanet();
        const IBuffContainer* buffs = planet != nullptr ? planet->GetIBuffContainerPtr() : nullptr;
        return buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::TradeIncome) : 1.0f;
    }

    float ITradePort::GetTradeIncome() const
    {
        if (!CanTrade() || m_pOwner == nullptr)
        {
            return 0.0f;
        }
        // The factors multiply, so with no live ships the share is 0 and so is the income. With
        // half the ships alive, a base rate of 4 and planet factors of 1, the income is 2 before
        // the owner's bonus and the speed scaling.
        const float ships = m_CargoShipController.GetLiveCargoShipShare();
        float income = GetPlanetTradeIncomeModifier() * ships * GetPlanetTradeBonusFactor() * GetBaseTradeIncomeRate();
        const IPlayerOwned* owned = m_pOwner->GetIPlayerOwnedPtr();
        const Entity* ownerEntity = owned != nullptr ? owned->GetPlayer() : nullptr;
        // A port without an owning player skips this bonus and keeps the income computed so far.
        if (const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr)
        {
            income *= owner->GetIncomeBonusFactor();
        }
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or its constants the speed modifier passed is 0; the galaxy is
        // dereferenced only when constants were found, which implies that it exists.
        return income * GameplayConstants::ModifierAsMultiplier(
                            constants != nullptr ? constants->GetIncomeRateGameSpeedScalar(*galaxy) : 0.0f);
    }
}
