/*
 * Turns game events and periodic samples into per-player statistics. For unit events, an entity is
 * sorted into up to three count types, and each valid one is booked in the counts of the player
 * found through the owner of the entity or of its killer. Miscellaneous entries change in two
 * ways: AddMiscStat accumulates while the simulation runs, and the Update methods overwrite an
 * entry with a value read from the player, the galaxy or the player system. The Update methods do
 * not test whether the simulation runs, and they leave the old value standing when the object they
 * read from is not there.
 */
#include "Game/Player/PlayerStats.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Accepts null, so callers can pass the result of a galaxy lookup unchecked and may use
        // the pointer once this returned true.
        bool IsSimulationRunning(const Galaxy* galaxy)
        {
            return galaxy != nullptr && galaxy->GetGame().IsSimulationRunning();
        }

        // The three count types of an entity, -1 for those it has none of.
        struct CountTypes
        {
            int types[3];
        };

        // One entity can count under several headings at once: a civilian module counts under its
        // definition's own type, AllModules and AllCivilianModules. The lookups are independent,
        // so an invalid result in one does not stop the others.
        CountTypes CountTypesOf(const Entity& entity)
        {
            return {{PlayerStats::GetSpecificEntityCountType(entity), PlayerStats::GetKindEntityCountType(entity),
                     PlayerStats::GetModuleSlotEntityCountType(entity)}};
        }

        // Null stands both for an entity that is no module and for a module without a definition.
        // Callers that must tell the two apart also test GetIPlanetModulePtr.
        const IPlanetModuleDefinition* PlanetModuleDefinitionOf(const Entity& entity)
        {
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            return module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        }
    }

    template <class IO>
    void PlayerStats::Transfer(IO& io)
    {
        // These keys and their order are the saved layout for both directions. The lists of built
        // ship types and upgraded abilities are not transferred, so reading leaves them as they
        // were.
        io.Object(u"resourceChangeTotals", m_ResourceChangeTotals);
        io.Object(u"playerEntityCounts", m_PlayerEntityCounts);
        io.Object(u"playerMiscStats", m_PlayerMiscStats);
    }

    void PlayerStats::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerStats::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PlayerStats::AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount)
    {
        AddResourceChange(context, m_ResourceChangeTotals, resource, amount);
    }

    void PlayerStats::AddResourceChange(ResourceChangeContext::Enum context, ResourceChangeTotals& totals,
                                        Resource::Enum resource, float amount)
    {
        // Works on whichever totals object is passed in; the member overload above hands over this
        // player's own.
        totals.Book(context, resource, amount);
    }

    // The type comes from the entity's definition data. The first interface found decides: if its
    // definition is null the result is Invalid, and later interfaces are not tried. Starbases and
    // space mines have no branch here, so they get a specific type only through one of the
    // interfaces tested.
    int PlayerStats::GetSpecificEntityCountType(const Entity& entity)
    {
        if (const ICapitalShip* capitalShip = entity.GetICapitalShipPtr())
        {
            const ICapitalShipDefinition* def = capitalShip->GetCapitalShipDef();
            return def != nullptr ? def->statCountType : EntityCountType::Invalid;
        }
        if (const IFrigate* frigate = entity.GetIFrigatePtr())
        {
            const IFrigateDefinition* def = frigate->GetFrigateDef();
            return def != nullptr ? def->statCountType : EntityCountType::Invalid;
        }
        if (const ISquad* squad = entity.GetISquadPtr())
        {
            const ISquadDef* def = squad->GetSquadDef();
            return def != nullptr ? def->statCountType : EntityCountType::Invalid;
        }
        if (const IFighter* fighter = entity.GetIFighterPtr())
        {
            const IFighterDef* def = fighter->GetFighterDef();
            return def != nullptr ? def->statCountType : EntityCountType::Invalid;
        }
        if (entity.GetIPlanetModulePtr() != nullptr)
        {
            const IPlanetModuleDefinition* def = PlanetModuleDefinitionOf(entity);
            return def != nullptr ? def->statCountType : EntityCountType::Invalid;
        }
        return EntityCountType::Invalid;
    }

    int PlayerStats::GetKindEntityCountType(const Entity& entity)
    {
        // The order of these tests decides the kind when an entity offers several interfaces. A
        // starbase that is also a capital ship or frigate counts as a starbase only, because this
        // test comes first.
        if (entity.GetIStarBasePtr() != nullptr)
        {
            return EntityCountType::AllStarbases;
        }
        if (entity.GetICapitalShipPtr() != nullptr)
        {
            return EntityCountType::AllCapitalShips;
        }
        if (entity.GetIFrigatePtr() != nullptr)
        {
            // Cargo ships and module constructors are the economy's tools, not the fleet's.
            const bool isModuleConstructor = IsFrigateWithRole{FrigateRoleType::ModuleConstructor}(&entity);
            // Such a frigate returns Invalid at once and does not fall through to the kinds below.
            // It can still be counted under its specific type, which is looked up separately.
            return IsEntityCargoShip(&entity) || isModuleConstructor ? int(EntityCountType::Invalid)
                                                                     : int(EntityCountType::AllFrigates);
        }
        if (entity.GetISquadPtr() != nullptr)
        {
            return EntityCountType::AllSquads;
        }
        if (entity.GetIFighterPtr() != nullptr)
        {
            return EntityCountType::AllFighters;
        }
        const IPlanetModuleDefinition* moduleDef = PlanetModuleDefinitionOf(entity);
        // Must stay ahead of the module test: a mine built as a planet module has the SPACEMINE
        // role and would otherwise be counted under AllModules.
        if (entity.GetISpaceMinePtr() != nullptr ||
            (moduleDef != nullptr && moduleDef->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE))
        {
            return EntityCountType::AllMines;
        }
        if (entity.GetIPlanetModulePtr() != nullptr)
        {
            return EntityCountType::AllModules;
        }
        return EntityCountType::Invalid;
    }

    int PlayerStats::GetModuleSlotEntityCountType(const Entity& entity)
    {
        const IPlanetModuleDefinition* def = PlanetModuleDefinitionOf(entity);
        if (def == nullptr)
        {
            return EntityCountType::Invalid;
        }
        // Only these two slot types have a total of their own; a module of another slot type still
        // counts by its specific type and kind.
        switch (def->planetUpgradeSlotType)
        {
        case PlanetUpgradeModuleSlotType::Civilian:
            return EntityCountType::AllCivilianModules;
        case PlanetUpgradeModuleSlotType::Tactical:
            return EntityCountType::AllTacticalModules;
        default:
            return EntityCountType::Invalid;
        }
    }

    void PlayerStats::CountEntity(Entity& entity)
    {
        // The count goes to the entity's owner, not to the object the method is called on, so
        // ownership has to be set before the entity is counted.
        IPlayer* owner = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(&entity));
        if (!VerifyText(owner != nullptr, u"playerOwner != NULL"))
        {
            return;
        }
        for (const int type : CountTypesOf(entity).types)
        {
            if (type != EntityCountType::Invalid)
            {
                owner->m_PlayerEntityCounts.CountBuilt(type);
            }
        }
    }

    void PlayerStats::OnEntityDestroyed(Entity& victim, Entity* killer)
    {
        // The two halves are independent: a victim without an owner still gives the killer's owner
        // a kill, and a death without an owned killer is still a loss.
        if (IPlayer* owner = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(&victim)))
        {
            owner->RecordLoss(victim);
        }
        if (IPlayer* killerOwner = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(killer)))
        {
            killerOwner->RecordKill(victim);
        }
    }

    void PlayerStats::RecordLoss(Entity& deadEntity)
    {
        for (const int type : CountTypesOf(deadEntity).types)
        {
            if (type != EntityCountType::Invalid)
            {
                m_PlayerEntityCounts.CountLost(type);
            }
        }
    }

    void PlayerStats::RecordKill(Entity& deadEntity)
    {
        for (const int type : CountTypesOf(deadEntity).types)
        {
            if (type != EntityCountType::Invalid)
            {
                m_PlayerEntityCounts.CountKilled(type);
            }
        }
        const IPlayer* victimOwner = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(&deadEntity));
        // Added directly, so it counts even while the simulation is not running. It is also
        // outside the loop: a raider's ship with no valid count type still adds 1, and one with
        // three types adds 1, not 3.
        if (victimOwner != nullptr && victimOwner->IsPirateRaider())
        {
            m_PlayerMiscStats.Add(MISC_PIRATES_KILLED, 1.0f);
        }
    }

    void PlayerStats::AddMiscStat(int playerIndex, int entry, float value)
    {
        Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        // The galaxy test comes first because GetPlayer is called on the pointer below; -1 is
        // turned away before it can be used as a player index.
        if (!IsSimulationRunning(galaxy) || playerIndex == -1)
        {
            return;
        }
        if (IPlayer* player = PlayerOf(galaxy->GetPlayer(playerIndex)))
        {
            player->m_PlayerMiscStats.Add(entry, value);
        }
    }

    void PlayerStats::AddMiscStatForEntityOwner(const Entity* entity, int entry, float value)
    {
        // An owner index of -1 needs no test here, since AddMiscStat ignores it.
        AddMiscStat(IPlayerOwned::GetEntityPlayerOwnerIndex(entity), entry, value);
    }

    void PlayerStats::AddMiscStat(int entry, float value)
    {
        if (IsSimulationRunning(GalaxyOf(m_pOwner)))
        {
            m_PlayerMiscStats.Add(entry, value);
        }
    }

    void PlayerStats::AddBuiltShipType(int definitionIndex)
    {
        // The first 15 adds are kept in order. Repeats are not filtered here, so a type added
        // twice takes two places.
        if (!m_BuiltShipTypes.IsFull())
        {
            m_BuiltShipTypes.Add(definitionIndex);
        }
    }

    void PlayerStats::AddUpgradedAbility(int definitionIndex)
    {
        if (!m_UpgradedAbilities.IsFull())
        {
            // Same rule as for the ship types, with room for 20.
            m_UpgradedAbilities.Add(definitionIndex);
        }
    }

    void PlayerStats::UpdatePlanetsOwnedStat()
    {
        if (const IPlayer* player = PlayerOf(m_pOwner))
        {
            // Set replaces the entry, so the statistic follows the current number of planets down
            // as well as up.
            m_PlayerMiscStats.Set(MISC_PLANETS_OWNED, float(player->GetOwnedPlanets().Size()));
        }
    }

    void PlayerStats::UpdatePopulationStat()
    {
        if (const IPlayer* player = PlayerOf(m_pOwner))
        {
            m_PlayerMiscStats.Set(MISC_PLANET_POPULATION, player->GetPopulation());
        }
    }

    void PlayerStats::UpdateHighestCapitalShipLevelStat()
    {
        const IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        // Starting from the stored value makes this a record: losing the best ship does not lower
        // it.
        float highest = m_PlayerMiscStats.Get(MISC_HIGHEST_CAPITAL_SHIP_LEVEL);
        for (const Entity* ship : player->GetOwnedCapitalShips())
        {
            if (const ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
            {
                // Stored one higher than the experience level, so a ship at level 0 shows as 1 and
                // one at level 5 as 6.
                highest = std::max(highest, float(capitalShip->GetExperienceLevel() + 1));
            }
        }
        m_PlayerMiscStats.Set(MISC_HIGHEST_CAPITAL_SHIP_LEVEL, highest);
    }

    void PlayerStats::UpdateShipSlotStats()
    {
        const IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        const PlayerShipSlots slots = player->GetShipSlots();
        m_PlayerMiscStats.Set(MISC_MAX_SHIP_SLOTS, slots.maxSupplySlots);
        // The entry holds one figure for both kinds: 120 slots taken by frigates and 50 by capital
        // ships give 170.
        m_PlayerMiscStats.Set(MISC_USED_SHIP_SLOTS, slots.usedSupplySlotsByFrigates + slots.usedSupplySlotsByCapitalShips);
        m_PlayerMiscStats.Set(MISC_MAX_CAPITAL_SHIP_SLOTS, slots.maxCapitalShipSlots);
    }

    void PlayerStats::UpdateIncomeStats()
    {
        const IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        // Credits have a single income rate, while the other two resources are summed from two
        // sources below.
        m_PlayerMiscStats.Set(MISC_CREDIT_INCOME_RATE, player->GetIncomeRate(Resource::Credits, true));
        // Metal and crystal come from extractors and refineries alike.
        const auto resourceIncome = [player](Resource::Enum resource)
        { return player->GetExtractionRate(resource, true) + player->GetRefineryIncomeRate(resource, true); };
        m_PlayerMiscStats.Set(MISC_METAL_INCOME_RATE, resourceIncome(Resource::Metal));
        m_PlayerMiscStats.Set(MISC_CRYSTAL_INCOME_RATE, resourceIncome(Resource::Crystal));
    }

    void PlayerStats::UpdateResourceStats()
    {
        const IPlayer* player = PlayerOf(m_pOwner);
        if (player == nullptr)
        {
            return;
        }
        // These are the stocks at the moment of the sample, not running totals; what was gained or
        // spent is booked through AddResourceChange.
        m_PlayerMiscStats.Set(MISC_CREDITS_AVAILABLE, player->GetResourceAmount(Resource::Credits));
        m_PlayerMiscStats.Set(MISC_METAL_AVAILABLE, player->GetResourceAmount(Resource::Metal));
        m_PlayerMiscStats.Set(MISC_CRYSTAL_AVAILABLE, player->GetResourceAmount(Resource::Crystal));
    }

    void PlayerStats::UpdateBountyStat()
    {
        const IPlayer* player = PlayerOf(m_pOwner);
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        // The bounty is kept by the player system, not by the player, so it is reached through the
        // owner's galaxy and looked up by player index.
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (player != nullptr && players != nullptr)
        {
            m_PlayerMiscStats.Set(MISC_BOUNTY_ON_HEAD,
                                  players->GetBountyOnPlayer(player->GetPlayerIndex(), UISimulationContext::Simulation));
        }
    }

    void PlayerStats::UpdateCulturePercentages(Galaxy& galaxy)
    {
        const EntityList* connections = galaxy.GetPlanetConnections();
        // Besides having nothing to measure, an empty list would make the capacity 0 and the
        // division below invalid. Returning here keeps each player's previous percentage.
        if (connections == nullptr || connections->Size() == 0)
        {
            return;
        }
        float sums[PlayerSetup::SLOT_COUNT] = {};
        for (const Entity* entity : *connections)
        {
            const IPlanetConnection* connection = entity->GetIPlanetConnectionPtr();
            if (connection == nullptr)
            {
                continue;
            }
            // Sums are gathered for every slot, with or without a player, so the connections are
            // walked only once. The same index selects the player further down.
            for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
            {
                // A connection keeps two point values per player, selected by the flag, and both
                // count towards the share.
                sums[index] += connection->GetCulturePoints(index, true) + connection->GetCulturePoints(index, false);
            }
        }
        // The most culture points one connection holds.
        const float capacity = float(connections->Size()) * 100.0f;
        for (int index = 0; index < PlayerSetup::SLOT_COUNT; ++index)
        {
            if (IPlayer* player = PlayerOf(galaxy.GetPlayer(index)))
            {
                // With 4 connections the capacity is 400, so a player holding 100 points in total
                // gets 100 / 400 * 100 = 25 percent.
                player->m_PlayerMiscStats.Set(MISC_OVERALL_CULTURE_PERCENTAGE, sums[index] / capacity * 100.0f);
            }
        }
    }
}
