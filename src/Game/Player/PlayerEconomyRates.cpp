/*
 * Keeps a player's income per second, by source, and pays it into the player's stocks. Update
 * clears the rates, gathers them again from the owned planets, ports, star bases and refineries,
 * and then pays each rate times the time step through IPlayer::AddResourceAmount. The stored rates
 * are before any income loss; the getters take the loss off when asked. Between updates the rates
 * keep their last values, which the archive, the checksum and the income queries read. Linking
 * extractors to refineries is a separate job, done by AssignExtractorsToRefineries and not by
 * Update.
 */
#include "Game/Player/PlayerEconomyRates.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficultyValues.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchFloatModifierType.h"

namespace Kvar
{
    // One list serves both reading and writing, so the names and their order cannot drift apart. A
    // change here alters the saved form in both directions.
    template <class IO>
    void PlayerEconomyRates::Transfer(IO& io)
    {
        io.Float(u"planetTaxIncomeRate", m_PlanetTaxIncomeRate);
        io.Float(u"planetUpkeepRate", m_PlanetUpkeepRate);
        io.Float(u"tradeNetworkIncomeRate", m_TradeNetworkIncomeRate);
        io.Float(u"starBaseTaxIncomeRate", m_StarBaseTaxIncomeRate);
        io.Float(u"metalExtractionRate", m_MetalExtractionRate);
        io.Float(u"crystalExtractionRate", m_CrystalExtractionRate);
        io.Float(u"metalRefineryIncomeRate", m_MetalRefineryIncomeRate);
        io.Float(u"crystalRefineryIncomeRate", m_CrystalRefineryIncomeRate);
    }

    void PlayerEconomyRates::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerEconomyRates::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Covers the same eight rates as Transfer; a rate added there needs its term here too, or a
    // difference in it would not show in the sum.
    uint32_t PlayerEconomyRates::GetCheckSum() const
    {
        return CalculateCheckSum(m_PlanetTaxIncomeRate) + CalculateCheckSum(m_PlanetUpkeepRate) +
               CalculateCheckSum(m_TradeNetworkIncomeRate) + CalculateCheckSum(m_StarBaseTaxIncomeRate) +
               CalculateCheckSum(m_MetalExtractionRate) + CalculateCheckSum(m_CrystalExtractionRate) +
               CalculateCheckSum(m_MetalRefineryIncomeRate) + CalculateCheckSum(m_CrystalRefineryIncomeRate);
    }

    // The order matters: clear, gather everything, then pay. The gather steps store amounts per
    // second and take no time step; the time step scales the payment alone, so the rates mean the
    // same whatever the length of the update.
    void PlayerEconomyRates::Update(float timeStep)
    {
        ClearUpdateTotals();
        UpdatePlanetTax();
        UpdateTradeIncome();
        UpdateStarBaseTax();
        UpdateExtraction();
        UpdateRefineryIncome();
        ApplyCreditIncome(timeStep);
        ApplyMetalIncome(timeStep);
        ApplyCrystalIncome(timeStep);
    }

    // The gather steps add to these fields, so a rate left out here would grow from update to
    // update and be paid again each time.
    void PlayerEconomyRates::ClearUpdateTotals()
    {
        m_PlanetTaxIncomeRate = 0.0f;
        m_PlanetUpkeepRate = 0.0f;
        m_StarBaseTaxIncomeRate = 0.0f;
        m_TradeNetworkIncomeRate = 0.0f;
        m_MetalExtractionRate = 0.0f;
        m_CrystalExtractionRate = 0.0f;
        m_MetalRefineryIncomeRate = 0.0f;
        m_CrystalRefineryIncomeRate = 0.0f;
    }

    // Splits the planets by sign into two sums that are both 0 or more: planets giving 5, -2 and 3
    // make a tax of 8 and an upkeep of 2. They stay apart because income loss and the computer
    // player's factor apply to the tax alone, and because upkeep is limited by the credits in
    // stock.
    void PlayerEconomyRates::UpdatePlanetTax()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (const Entity* planet : m_pPlayer->GetOwnedPlanets())
        {
            const IPlanet* iPlanet = planet->GetIPlanetPtr();
            const float tax = iPlanet != nullptr ? iPlanet->GetTaxIncome() : 0.0f;
            if (tax >= 0.0f)
            {
                m_PlanetTaxIncomeRate += tax;
            }
            else
            {
                // The sign is turned here, so upkeep is stored as a positive cost and has to be
                // subtracted by its users.
                m_PlanetUpkeepRate += -tax;
            }
        }
    }

    // Without a player the rate stays at the 0 that ClearUpdateTotals left; the other gather steps
    // do the same.
    void PlayerEconomyRates::UpdateTradeIncome()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (const Entity* port : m_pPlayer->GetOwnedTradePorts())
        {
            if (const ITradePort* tradePort = port->GetITradePortPtr())
            {
                m_TradeNetworkIncomeRate += tradePort->GetTradeIncome();
            }
        }
    }

    // Kept apart from the planet tax although both are booked under one context, because the
    // computer player's factor must not reach it.
    void PlayerEconomyRates::UpdateStarBaseTax()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (const Entity* starBase : m_pPlayer->GetOwnedStarBases())
        {
            m_StarBaseTaxIncomeRate += GetStarBaseTaxIncome(*starBase);
        }
    }

    void PlayerEconomyRates::UpdateExtraction()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        // Extraction is asked for by player index as well as by resource, unlike the tax, which
        // the planet gives as a single figure.
        const int index = m_pPlayer->GetPlayerIndex();
        for (const Entity* planet : m_pPlayer->GetOwnedResourceExtractorPlanets())
        {
            if (const IPlanet* iPlanet = planet->GetIPlanetPtr())
            {
                m_MetalExtractionRate += iPlanet->GetExtractionIncome(Resource::Metal, index);
                m_CrystalExtractionRate += iPlanet->GetExtractionIncome(Resource::Crystal, index);
            }
        }
    }

    void PlayerEconomyRates::UpdateRefineryIncome()
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        for (const Entity* entity : m_pPlayer->GetOwnedRefineries())
        {
            if (const IRefinery* refinery = entity->GetIRefineryPtr())
            {
                m_MetalRefineryIncomeRate += refinery->GetIncome(Resource::Metal);
                m_CrystalRefineryIncomeRate += refinery->GetIncome(Resource::Crystal);
            }
        }
    }

    // The modifier is a fraction of the value: with 0.25 lost, a rate of 8 becomes 6. The stored
    // rate is not touched, so the loss can be taken off on each read without adding up. Without a
    // player there is no modifier to ask for and the value comes back whole.
    float PlayerEconomyRates::AfterLoss(float value, bool withIncomeLoss) const
    {
        if (!withIncomeLoss || m_pPlayer == nullptr)
        {
            return value;
        }
        return value - value * m_pPlayer->GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
    }

    // Gives 1, meaning no change, for anyone but a computer player in one of the ten normal slots.
    // The flag picks which of the difficulty's two multipliers applies: the one for extraction or
    // the one for planet tax.
    float PlayerEconomyRates::GetComputerPlayerFactor(bool resourceIncome) const
    {
        const int index = m_pPlayer != nullptr ? m_pPlayer->GetPlayerIndex() : -1;
        // As an unsigned number -1 is far above 10, so one comparison turns away negative and too
        // large indices alike. It also catches a missing player, whose index was set to -1, before
        // the pointer is used below.
        if (static_cast<unsigned>(index) >= 10u)
        {
            return 1.0f;
        }
        const PlayerSetupSlot* slot = m_pPlayer->GetPlayerSetupSlot();
        if (slot == nullptr || slot->status != PlayerSetupSlotStatus::AI)
        {
            return 1.0f;
        }
        const PlayerAIDifficultyValues& values = PlayerAIDifficultyValues::Get(slot->aiDifficulty);
        return resourceIncome ? values.resourceAsteroidIncomeMultiplier : values.planetIncomeMultiplier;
    }

    // Pays the income first and takes the upkeep last. With a planet tax of 10, a star base tax of
    // 4, a factor of 1.5, no loss and one second, the first payment is 10 * 1.5 + 4 = 19.
    void PlayerEconomyRates::ApplyCreditIncome(float seconds)
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        float tax = GetPlanetTaxIncomeRate(true) * seconds;
        // A loss share above 1 would make the tax negative; the factor is then left out, so it
        // scales gains and not losses.
        if (tax > 0.0f)
        {
            tax *= GetComputerPlayerFactor(false);
        }
        // Star base tax has no context of its own here and shows in the statistics as planet
        // income.
        m_pPlayer->AddResourceAmount(Resource::Credits, GetStarBaseTaxIncomeRate(true) * seconds + tax,
                                     ResourceChangeContext::GainedFromPlanetIncome);
        m_pPlayer->AddResourceAmount(Resource::Credits, GetTradeNetworkIncomeRate(true) * seconds,
                                     ResourceChangeContext::GainedFromCargoShip);
        // Upkeep takes what the player has and never adds credits to one
        // already below 0.
        const float upkeep = m_PlanetUpkeepRate * seconds;
        // Read after the two payments above, so this update's income can pay this update's upkeep.
        // From a stock of 0 with an income of 3 and an upkeep of 5, the upkeep takes 3 and the
        // stock ends at 0.
        const float credits = m_pPlayer->GetResourceAmount(Resource::Credits);
        const float available = credits > 0.0f ? credits : 0.0f;
        // The smaller of the two is taken. At a stock of -4 the available amount is 0, so the debt
        // stays as it is.
        m_pPlayer->AddResourceAmount(Resource::Credits, -(upkeep < available ? upkeep : available),
                                     ResourceChangeContext::LostToPlanetIncome);
    }

    // The two sources are paid separately because they are booked under different contexts, and
    // because the computer player's factor applies to extraction but not to refinery income.
    void PlayerEconomyRates::ApplyMetalIncome(float seconds)
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        float extraction = GetExtractionRate(Resource::Metal, true) * seconds;
        if (extraction > 0.0f)
        {
            extraction *= GetComputerPlayerFactor(true);
        }
        m_pPlayer->AddResourceAmount(Resource::Metal, extraction, ResourceChangeContext::GainedFromResourceAsteroid);
        m_pPlayer->AddResourceAmount(Resource::Metal, GetRefineryIncomeRate(Resource::Metal, true) * seconds,
                                     ResourceChangeContext::GainedFromCargoShip);
    }

    // Follows the same steps as ApplyMetalIncome with the crystal rates; a rule changed in one has
    // to be changed in the other for both resources to be paid alike.
    void PlayerEconomyRates::ApplyCrystalIncome(float seconds)
    {
        if (m_pPlayer == nullptr)
        {
            return;
        }
        float extraction = GetExtractionRate(Resource::Crystal, true) * seconds;
        if (extraction > 0.0f)
        {
            extraction *= GetComputerPlayerFactor(true);
        }
        m_pPlayer->AddResourceAmount(Resource::Crystal, extraction, ResourceChangeContext::GainedFromResourceAsteroid);
        m_pPlayer->AddResourceAmount(Resource::Crystal, GetRefineryIncomeRate(Resource::Crystal, true) * seconds,
                                     ResourceChangeContext::GainedFromCargoShip);
    }

    // The rate as a figure to show or compare, not exactly what is paid. Upkeep counts in full
    // here, so the credit rate can be negative while the payment stops at an empty stock, and the
    // computer player's factor is not included. Another resource gives 0 without a report.
    float PlayerEconomyRates::GetIncomeRate(Resource::Enum resource, bool withIncomeLoss) const
    {
        switch (resource)
        {
        case Resource::Credits:
        {
            // Buff credits are spread over a minute: 120 of them raise the rate by 2 per second.
            // They enter this figure alone; ApplyCreditIncome does not pay them.
            const float buffCredits = m_pPlayer != nullptr ? m_pPlayer->GetBuffCreditsThisMinute() : 0.0f;
            return GetPlanetTaxIncomeRate(withIncomeLoss) - m_PlanetUpkeepRate +
                   GetTradeNetworkIncomeRate(withIncomeLoss) + GetStarBaseTaxIncomeRate(withIncomeLoss) +
                   buffCredits / 60.0f;
        }
        case Resource::Metal:
        case Resource::Crystal:
            return GetExtractionRate(resource, withIncomeLoss) + GetRefineryIncomeRate(resource, withIncomeLoss);
        default:
            return 0.0f;
        }
    }

    float PlayerEconomyRates::GetPlanetTaxIncomeRate(bool withIncomeLoss) const
    {
        return AfterLoss(m_PlanetTaxIncomeRate, withIncomeLoss);
    }

    float PlayerEconomyRates::GetStarBaseTaxIncomeRate(bool withIncomeLoss) const
    {
        return AfterLoss(m_StarBaseTaxIncomeRate, withIncomeLoss);
    }

    float PlayerEconomyRates::GetTradeNetworkIncomeRate(bool withIncomeLoss) const
    {
        return AfterLoss(m_TradeNetworkIncomeRate, withIncomeLoss);
    }

    // Credits have no extraction rate, so asking for them is reported and gives 0. GetIncomeRate
    // sorts the resources before it calls this.
    float PlayerEconomyRates::GetExtractionRate(Resource::Enum resource, bool withIncomeLoss) const
    {
        switch (resource)
        {
        case Resource::Metal:
            return AfterLoss(m_MetalExtractionRate, withIncomeLoss);
        case Resource::Crystal:
            return AfterLoss(m_CrystalExtractionRate, withIncomeLoss);
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
    }

    // Accepts metal and crystal like GetExtractionRate; the credits that trade brings in are kept
    // in the trade network rate instead.
    float PlayerEconomyRates::GetRefineryIncomeRate(Resource::Enum resource, bool withIncomeLoss) const
    {
        switch (resource)
        {
        case Resource::Metal:
            return AfterLoss(m_MetalRefineryIncomeRate, withIncomeLoss);
        case Resource::Crystal:
            return AfterLoss(m_CrystalRefineryIncomeRate, withIncomeLoss);
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
    }

    // Population times the base rate times the owner's research multiplier: 100 people at a rate
    // of 0.02 with a multiplier of 1.5 give 3 credits per second. Income loss is not taken off
    // here but in the getter of the summed rate.
    float PlayerEconomyRates::GetStarBaseTaxIncome(const Entity& starBase) const
    {
        const IStarBase* iStarBase = starBase.GetIStarBasePtr();
        const Galaxy* galaxy = GalaxyOf(&starBase);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        if (iStarBase == nullptr || constants == nullptr)
        {
            return 0.0f;
        }
        // The owner is looked up from the star base and not taken from m_pPlayer, so the result
        // follows the research of whoever holds the star base. Without an owner the adjustment is
        // 0.
        const IPlayerOwned* owned = starBase.GetIPlayerOwnedPtr();
        const Entity* ownerEntity = owned != nullptr ? owned->GetPlayer() : nullptr;
        const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr;
        const float adjustment =
            owner != nullptr ? owner->GetResearchFloatModifier(ResearchFloatModifierType::PopulationTaxRateAdjustment)
                             : 0.0f;
        return iStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::Population, false) *
               constants->GetBaseTaxRatePerPopulation() * GameplayConstants::ModifierAsMultiplier(adjustment);
    }

    // Uses a Price merely as a holder for three rates, so that the player's own conversion can
    // turn metal and crystal into credits. The result is credits per second and can be negative
    // when upkeep outweighs the income.
    float PlayerEconomyRates::GetIncomeValue() const
    {
        if (m_pPlayer == nullptr)
        {
            return 0.0f;
        }
        const Price income(GetIncomeRateAfterLoss(Resource::Credits), GetIncomeRateAfterLoss(Resource::Metal),
                           GetIncomeRateAfterLoss(Resource::Crystal));
        return m_pPlayer->GetPriceValueInCredits(income);
    }

    // The player's own income value plus that of each direct partner. Partners of partners do not
    // count: if A earns 10, B 5 and C 7, and B is partner of both others while A and C are not
    // partners, A reaches 15, B 22 and C 12.
    float PlayerEconomyRates::GetCombinedIncomeValue(const IPlayer& player)
    {
        float value = player.GetIncomeValue();
        const Galaxy* galaxy = GalaxyOf(player.GetEntity());
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // Without a player system no partners can be found, and the player's own value stands
        // alone.
        if (players == nullptr)
        {
            return value;
        }
        const int index = player.GetPlayerIndex();
        for (int other = 0; other < PlayerSystem::NORMAL_PLAYER_COUNT; ++other)
        {
            // The player's own slot is skipped because the sum already started with its value.
            const Entity* entity = other != index ? players->GetNormalPlayer(other) : nullptr;
            const IPlayer* otherPlayer = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (otherPlayer == nullptr)
            {
                continue;
            }
            // One of the three is enough, and a partner that meets several is still added once.
            // Alliances are read as the simulation holds them, without the local player's pending
            // requests, so that the result does not depend on the machine.
            const bool isPartner =
                player.IsAllied(other, AllianceType::CeaseFire, UISimulationContext::Simulation) ||
                player.IsAllied(other, AllianceType::PeaceTreaty, UISimulationContext::Simulation) ||
                player.IsInGracePeriod(other);
            if (isPartner)
            {
                value += otherPlayer->GetIncomeValue();
            }
        }
        return value;
    }

    // Starts from 0, so the result is 0 when there is no player system, no player, or no value
    // above 0. In the example of A, B and C above it would be 22.
    float PlayerEconomyRates::GetHighestCombinedIncomeValue()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        float highest = 0.0f;
        for (int i = 0; players != nullptr && i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            const Entity* entity = players->GetNormalPlayer(i);
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            const float value = player != nullptr ? GetCombinedIncomeValue(*player) : 0.0f;
            highest = value > highest ? value : highest;
        }
        return highest;
    }

    // Adds up this player's trade ports at one orbit body from two lists: the planet's modules, if
    // the body is a planet, and the children the player owns there. The second list lets a body
    // that is not a planet count too.
    float PlayerEconomyRates::GetTradeIncomeAt(const Entity& orbitBody) const
    {
        if (m_pPlayer == nullptr)
        {
            return 0.0f;
        }
        const int index = m_pPlayer->GetPlayerIndex();
        // Gives 0 for an entity that is no trade port or belongs to someone else, so both loops
        // can pass in whatever their lists hold.
        const auto incomeOf = [index](const Entity& entity) {
            const ITradePort* port = entity.GetITradePortPtr();
            return port != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == index
                       ? port->GetTradeIncome()
                       : 0.0f;
        };
        float income = 0.0f;
        const IPlanet* planet = orbitBody.GetIPlanetPtr();
        if (planet != nullptr)
        {
            for (const Entity* module : planet->GetPlanetModules())
            {
                income += incomeOf(*module);
            }
        }
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(index) : nullptr;
        if (info != nullptr)
        {
            for (Entity* entity : info->GetOwnedChildren())
            {
                // The planet's modules are counted above; the body's list
                // holds them too.
                if (planet == nullptr || !planet->GetPlanetModules().Contains(entity))
                {
                    income += incomeOf(*entity);
                }
            }
        }
        return income;
    }

    // Counts a refinery at the planet it stands on, with its whole income, and not at the
    // neighbouring planets whose extractors it may serve.
    float PlayerEconomyRates::GetRefineryIncomeAt(const Entity& planet, Resource::Enum resource) const
    {
        const IPlanet* iPlanet = planet.GetIPlanetPtr();
        if (iPlanet == nullptr)
        {
            return 0.0f;
        }
        float income = 0.0f;
        for (const Entity* module : iPlanet->GetPlanetModules())
        {
            if (const IRefinery* refinery = module->GetIRefineryPtr())
            {
                income += refinery->GetIncome(resource);
            }
        }
        return income;
    }

    namespace
    {
        // Asks the module part first and falls back on the child part when the first names no
        // planet. NULL means that the module is not placed yet, and the caller has to expect it.
        Entity* PlanetOfModule(const Entity& module)
        {
            const IPlanetModule* part = module.GetIPlanetModulePtr();
            if (part != nullptr && part->GetPlanet() != nullptr)
            {
                return part->GetPlanet();
            }
            const IChild* child = module.GetIChildPtr();
            return child != nullptr ? child->GetPlanet() : nullptr;
        }
    }

    // Runs on every change of the owned extractors and refineries, which
    // may come while a module is not yet on its planet or asteroid: such a
    // module is skipped without a report.
    void PlayerEconomyRates::AssignExtractorsToRefineries()
    {
        // Rebuilds the links from nothing on each call instead of following single changes, so
        // repeated calls give the same result. Before the galaxy has started up nothing is
        // touched.
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        if (m_pPlayer == nullptr || galaxy == nullptr || !galaxy->IsStartedUp())
        {
            return;
        }
        const int index = m_pPlayer->GetPlayerIndex();
        // All counts go to 0 before the first refinery is looked at. An extractor can be served by
        // several refineries, so a reset inside the loop below would wipe what earlier refineries
        // had counted.
        for (const Entity* extractor : m_pPlayer->GetOwnedResourceExtractors())
        {
            Entity* asteroid = IResourceAsteroid::FindAsteroidOfExtractor(*extractor);
            IResourceAsteroid* part = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr;
            if (part != nullptr)
            {
                part->SetRefineryCount(0);
            }
        }
        EntityList served;
        for (Entity* refineryEntity : m_pPlayer->GetOwnedRefineries())
        {
            IRefinery* refinery = refineryEntity->GetIRefineryPtr();
            if (refinery == nullptr)
            {
                continue;
            }
            // Cleared before the planet is looked up, so a refinery that is not on a planet ends
            // with an empty list and not with its former extractors.
            refinery->ClearResourceExtractors();
            Entity* planet = PlanetOfModule(*refineryEntity);
            if (planet == nullptr)
            {
                continue;
            }
            // A planet reached by two connections is served once: its
            // extractors would otherwise count the refinery twice.
            served.Clear();
            // The refinery's own planet comes first, and a connection that led back to it would be
            // dropped as a duplicate below.
            served.PushBack(planet);
            if (IOrbitBody* body = planet->GetIOrbitBodyPtr())
            {
                // Reaches one connection far: the neighbours' own connections are not followed.
                // Ends that are not planets are left out.
                for (const Entity* connection : body->GetAllConnections())
                {
                    Entity* other = body->GetOtherEnd(*connection);
                    if (other != nullptr && other->GetIPlanetPtr() != nullptr)
                    {
                        served.PushBackUnique(other);
                    }
                }
            }
            for (const Entity* servedPlanet : served)
            {
                const IParent* well = servedPlanet->GetIParentPtr();
                if (well == nullptr)
                {
                    continue;
                }
                for (Entity* asteroid : well->GetResourceAsteroids())
                {
                    IResourceAsteroid* part = asteroid->GetIResourceAsteroidPtr();
                    Entity* extractor = part != nullptr ? part->GetExtractor() : nullptr;
                    // An extractor on its way out is still named by its
                    // asteroid while the players forget it: it serves no one.
                    if (extractor != nullptr && !galaxy->IsEntityBeingReleased(*extractor) &&
                        IPlayerOwned::GetEntityPlayerOwnerIndex(extractor) == index)
                    {
                        // The count and the link change together, so an owned extractor's count
                        // equals the number of refineries that list it. With two refineries in
                        // reach it ends at 2 and stands in both lists.
                        part->SetRefineryCount(part->GetRefineryCount() + 1);
                        refinery->AddResourceExtractor(*extractor);
                    }
                }
            }
        }
    }
}
