#pragma once
// Stands in for every player's knowledge of an orbit body: per player an
// explored flag, the owner last detected, the count of attackable enemy
// children and the number of route-cache clears, and the notices of children
// entering and leaving the body's lists ("+ID" and "-ID", in order). It saves
// "playerCount" and per player a "player" object ("isExplored",
// "lastDetectedPlayerOwnerIndex", "attackableEnemyChildCount"); the notices
// and cache clears are not saved. Its checksum counts the saved values.

#include "Game/Player/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestPlayerKnowledge final : public PlayerOrbitBodyInfo
    {
    public:
        bool IsExplored() const override { return isExplored; }
        int GetLastDetectedPlayerOwnerIndex() const override { return lastDetectedOwner; }
        int GetAttackableEnemyChildCount() const override { return attackableEnemyChildCount; }
        int GetSpaceMineCount() const override { return spaceMineCount; }
        void ClearRouteCaches() override { ++routeCacheClears; }
        int GetOwnedChildCount() const override { return ownedChildCount; }
        int GetAttackableFriendlyChildCount() const override { return attackableFriendlyChildCount; }
        void MarkDetected() override { ++detectedMarks; }
        float GetLastDetectedEnemyFleetTotal() const override { return enemyFleetTotal; }
        float GetLastDetectedAlliedFleetTotal() const override { return alliedFleetTotal; }
        const EntityList* GetKnownEntities() const override { return &knownEntities; }

        bool isExplored = false;
        int lastDetectedOwner = -1;
        int attackableEnemyChildCount = 0;
        // Grows as the player's mines join the body (not saved).
        int spaceMineCount = 0;
        int routeCacheClears = 0;
        // Not saved: what the arrival notices read and mark.
        int ownedChildCount = 0;
        int attackableFriendlyChildCount = 0;
        int detectedMarks = 0;
        float enemyFleetTotal = 0.0f;
        float alliedFleetTotal = 0.0f;
        // Not saved: the tests list what the player knows at the body.
        EntityList knownEntities;
        // Not saved: known through a connection (the pings' texts).
        bool isKnownByConnection = false;
        bool IsKnownByConnection() const override { return isKnownByConnection; }
    };

    class TestKnowledge final : public AllPlayerOrbitBodyInfo
    {
    public:
        explicit TestKnowledge(int playerCount) : m_Players(playerCount) {}

        int Size() const override { return int(m_Players.size()); }
        TestPlayerKnowledge& Get(int i) override { return m_Players[i]; }
        const TestPlayerKnowledge& Get(int i) const override { return m_Players[i]; }
        void OnEntityAdded(Entity& child) override;
        void OnEntityRemoved(Entity& child) override;
        uint32_t GetCheckSum() const override;
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        std::vector<std::string> notices;

    private:
        std::vector<TestPlayerKnowledge> m_Players;
    };
}
