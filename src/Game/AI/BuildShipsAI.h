#pragma once
// The ships updater of a computer player's build AI: frigates and capital
// ships, and experience levels for the capital ships it owns. Two lists of
// ship reference entities (saved by definition name; a type may stand in
// them several times): priorityBuildList, rebuilt at every build AI refresh
// from what the player needs now (a capital ship, scouts, colony ships,
// siege ships for a running attack, star base constructors, mine layers,
// envoys, a fleet for the first attack mission still assembling), and
// extraBuildList, rebuilt and shuffled when the updater becomes current with
// nothing urgent, and built from only while no other updater wants to run.
//
// The fleet for an attack mission is drawn against what the player last saw
// at the target: frigates of the roles that counter the enemy's unit kinds
// (the counter table) until the fleet is expected to win, at most
// MAX_ATTACK_PICKS picks and no further once the picks outgrow the free
// supply (a fleet that can never hurt the enemy would draw forever).
//
// Every draw is on Core's deterministic stream.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/AI/BuildAIUpdater.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/FleetInfoRole.h"
#include "Game/Entity/Support/FrigateRoleType.h"

#include <cstdint>

namespace Kvar
{
    class FleetInfo;


    class BuildShipsAI : public BuildAIUpdater
    {
    public:
        static constexpr int MAX_ATTACK_PICKS = 50;
        using CounterRoles = FixedVector<FrigateRoleType::Enum, 5>;

        using BuildAIUpdater::BuildAIUpdater;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        void Refresh() override;
        bool WantsToRun() const override { return !m_PriorityBuildList.IsEmpty() && !m_StateSkipped; }
        bool Step() override;
        void Begin() override;

        // What the attack mission and the research updater ask.
        Entity* GetNextShipToBuild() const;
        // 5 x the supply of a drawn AntiMine frigate, 10 x that of a drawn
        // AntiModule one; the largest float for another role or no frigate.
        float GetWantedRoleSupply(FrigateRoleType::Enum role) const;
        // The research the list's first ship lacks (its first prerequisite
        // only); NULL for none or an empty list.
        Entity* GetUnmetResearchOfNextShip(bool priority) const;
        bool NextShipExceedsFreeSupply(bool priority) const;
        static float GetShipSupplyCost(const Entity& ship);
        // A uniformly drawn frigate of the race's role group (usable for the
        // mission, when given); NULL, without a draw, when none qualifies.
        Entity* PickRandomShipOfRole(FrigateRoleType::Enum role, const Entity* mission) const;
        // The frigate roles that counter an enemy fleet role, in table order.
        static const CounterRoles& GetCounterRoles(FleetInfoRole::Enum enemyRole);

        const EntityList& GetPriorityBuildList() const { return m_PriorityBuildList; }
        const EntityList& GetExtraBuildList() const { return m_ExtraBuildList; }
        // Wanted counts, with have(role) taken off where the rule says so.
        int GetScoutCount(bool priority) const;
        int GetColonyShipCount(bool priority) const;
        int GetSiegeShipCount() const;
        int GetSupportShipCount() const;
        int GetStarBaseConstructorCount(bool priority) const;
        int GetMineLayerCount() const;
        int GetEnvoyCount() const;
        bool ShouldBuildCapitalShip() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        const EntityList& ListOf(bool priority) const { return priority ? m_PriorityBuildList : m_ExtraBuildList; }
        void RebuildExtraList();
        void AppendRoleShips(bool priority, EntityList& list) const;
        void AppendShipsOfRole(int count, FrigateRoleType::Enum role, EntityList& list) const;
        Entity* PickRandomCapitalShip() const;
        bool IsShipResearchReachable(const Entity& ship) const;
        bool IsUsableForAttackMission(const Entity* mission, const Entity& ship) const;
        void AddFleetShipsForAttack(EntityList& list) const;
        void AddShipsForAttackMission(const Entity& mission, EntityList& out) const;
        Entity* PickShipForAttack(const FleetInfo& fleet, const FleetInfo& enemy, const Entity& mission) const;
        bool TryBuildFrom(EntityList& list, bool priority);
        Entity* GetRandomFactoryPlanet(bool isCapitalShip) const;
        int TryRequestShip(Entity& factory, const Entity& ship);
        void BuyCapitalShipLevels() const;
        int CountMissions(int missionType) const;
        // Owned frigates of the role and those requested.
        int Have(FrigateRoleType::Enum role) const;
        int CountOwnedWithRole(FrigateRoleType::Enum role) const;
        float GetFreeSupply() const;

        EntityList m_PriorityBuildList;
        EntityList m_ExtraBuildList;
    };
}
