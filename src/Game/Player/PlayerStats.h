#pragma once
// The statistics part of a player: every change of its stocks booked under
// its reason, its units and structures counted by type (now, built, lost,
// destroyed of others), 45 miscellaneous statistics and the ship types it
// built and abilities it upgraded for the game summary. Saved with the
// player; not part of its checksum.
//
// Counting and miscellaneous statistics reach the players through the
// entities' owners: an entity is counted for the player that owns it, a kill
// for the player owning the killer. Statistics added through AddMiscStat
// change only while the galaxy's simulation runs; the counts, and the
// entries events add directly (GetPlayerMiscStats().Add), change at any time.
//
// PlayerStats books every stock change as a magnitude under its
// ResourceChangeContext (ResourceChangeTotals: contexts 0 to 17 form the
// gained section, 18 to 30 the lost one, and a share is taken of its section's
// total), counts units by EntityCountType for their owner (built, current,
// lost, killed of others' through RecordLoss/RecordKill), and keeps the 45
// misc statistics: AddMiscStat adds only while GalaxyGame::IsSimulationRunning,
// events that always count add through GetPlayerMiscStats(). It is saved
// between the ship resurrection and the owned entities and stays out of the
// checksum; a sync error file (CheckSumSystem::IsWritingSyncErrorFile) holds 0
// user actions. PlayerEconomyDetails writes the ".stats" summary at shut-down
// through the file layer into the Stats user folder. PlayerTradeNetwork keeps
// the longest route the galaxy's path finder gives between the player's trade-
// port orbit bodies ("playerTradeNetworkDef" from GameplayConstants);
// PlayerRanking::UpdateRankings ranks the players in the game every 5000 ticks
// (IsRankingTick).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Player/PlayerEntityCounts.h"
#include "Game/Player/PlayerMiscStats.h"
#include "Game/Player/ResourceChangeContext.h"
#include "Game/Player/ResourceChangeTotals.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    class PlayerStats : public Archivable
    {
    public:
        // Entries of the miscellaneous statistics that code outside events names.
        enum MiscStat
        {
            MISC_CREDIT_INCOME_RATE = 0,
            MISC_CREDITS_AVAILABLE = 1,
            MISC_METAL_INCOME_RATE = 2,
            MISC_METAL_AVAILABLE = 3,
            MISC_CRYSTAL_INCOME_RATE = 4,
            MISC_CRYSTAL_AVAILABLE = 5,
            MISC_PLANETS_ACQUIRED = 6,
            MISC_PLANETS_OWNED = 7,
            MISC_PLANETS_LOST = 8,
            MISC_PLANETS_DESTROYED = 9,
            MISC_PLANETS_EXPLORED = 10,
            MISC_PLANET_POPULATION = 11,
            MISC_PIRATES_KILLED = 12,
            MISC_PLANET_BOMBING_DAMAGE_DONE = 13,
            MISC_HULL_DAMAGE_DONE = 15,
            MISC_HULL_DAMAGE_TAKEN = 16,
            MISC_SHIELD_DAMAGE_DONE = 17,
            MISC_SHIELD_DAMAGE_TAKEN = 18,
            MISC_HIGHEST_CAPITAL_SHIP_LEVEL = 19,
            MISC_MAX_SHIP_SLOTS = 22,
            MISC_USED_SHIP_SLOTS = 23,
            MISC_MAX_CAPITAL_SHIP_SLOTS = 24,
            MISC_BOUNTY_ON_HEAD = 25,
            MISC_CHOSEN_AS_PIRATE_TARGET = 26,
            MISC_OVERALL_CULTURE_PERCENTAGE = 27,
            MISC_QUESTS_RECEIVED = 41,
            MISC_QUESTS_COMPLETED = 42,
            MISC_QUESTS_FAILED = 43,
            MISC_USER_ACTIONS = PlayerMiscStats::USER_ACTIONS,
        };
        static constexpr int BUILT_SHIP_CAPACITY = 15;
        static constexpr int UPGRADED_ABILITY_CAPACITY = 20;

        explicit PlayerStats(Entity* owner = nullptr) : m_pOwner(owner) {}
        virtual ~PlayerStats() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Resource changes. A gain (amount above 0) or a loss of one
        // resource, booked in this player's totals; a context of -1 books
        // nothing.
        virtual void AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount);
        static void AddResourceChange(ResourceChangeContext::Enum context, ResourceChangeTotals& totals,
                                      Resource::Enum resource, float amount);
        const ResourceChangeTotals& GetResourceChangeTotals() const { return m_ResourceChangeTotals; }

        // Entity counts. A new unit or structure, counted for its owner
        // (an entity without one is reported and skipped).
        virtual void CountEntity(Entity& entity);
        // A unit died: lost for its owner, killed for the killer's owner.
        static void OnEntityDestroyed(Entity& victim, Entity* killer);
        // The two halves, for this player: one of its own was lost; it
        // destroyed one of another player's (a pirate raider's counts as a
        // pirate killed).
        virtual void RecordLoss(Entity& deadEntity);
        virtual void RecordKill(Entity& deadEntity);
        // The count types of an entity, -1 where it has none.
        static int GetSpecificEntityCountType(const Entity& entity);
        static int GetKindEntityCountType(const Entity& entity);
        static int GetModuleSlotEntityCountType(const Entity& entity);
        const PlayerEntityCounts& GetPlayerEntityCounts() const { return m_PlayerEntityCounts; }

        // Miscellaneous statistics. The player of the index adds the value
        // to the entry while the simulation runs (nothing for -1 or an
        // index without a player).
        static void AddMiscStat(int playerIndex, int entry, float value);
        static void AddMiscStatForEntityOwner(const Entity* entity, int entry, float value);
        // The same for this player.
        virtual void AddMiscStat(int entry, float value);
        float GetMiscStat(int entry) const { return m_PlayerMiscStats.Get(entry); }
        // For the events that add regardless of the simulation.
        PlayerMiscStats& GetPlayerMiscStats() { return m_PlayerMiscStats; }
        const PlayerMiscStats& GetPlayerMiscStats() const { return m_PlayerMiscStats; }

        // The game summary's lists (definition name indexes); an add to a
        // full list is dropped.
        virtual void AddBuiltShipType(int definitionIndex);
        virtual void AddUpgradedAbility(int definitionIndex);
        const FixedVector<int, BUILT_SHIP_CAPACITY>& GetBuiltShipTypes() const { return m_BuiltShipTypes; }
        const FixedVector<int, UPGRADED_ABILITY_CAPACITY>& GetUpgradedAbilities() const { return m_UpgradedAbilities; }

        // The refreshers the game statistics run at each sample, in this order.
        void UpdatePlanetsOwnedStat();
        void UpdatePopulationStat();
        void UpdateHighestCapitalShipLevelStat();
        void UpdateShipSlotStats();
        void UpdateIncomeStats();
        void UpdateResourceStats();
        void UpdateBountyStat();
        // Once per sample, before the refreshers: every normal player's
        // share of the culture the galaxy's planet connections can hold
        // (entry 27); nothing without connections.
        static void UpdateCulturePercentages(Galaxy& galaxy);

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedVector<int, BUILT_SHIP_CAPACITY> m_BuiltShipTypes;
        FixedVector<int, UPGRADED_ABILITY_CAPACITY> m_UpgradedAbilities;
        // The player entity; not owned.
        Entity* m_pOwner;
        ResourceChangeTotals m_ResourceChangeTotals;
        PlayerEntityCounts m_PlayerEntityCounts;
        PlayerMiscStats m_PlayerMiscStats;
    };
}
