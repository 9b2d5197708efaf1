#pragma once
// A galaxy for the tests: entities by ID in creation order (IDs from 1),
// players 0 to playerCount - 1, the local player, gameplay constants the test
// sets, orbit-body knowledge from TestKnowledge, releases queued to the end
// of the tick and both of Core's random streams seeded by the test. It is
// the running galaxy while it lives.
//
//     TestWorld world(2);                                     // two players
//     TestEntity& star = world.Create(TestKind::Star);
//     TestEntity& ship = world.Create(TestKind::Frigate);
//     ship.SetParent(&star);
//
// Save writes every entity (kinds, ID, state) in creation order; Load builds
// them into an empty world and fixes the saved pointers up. A world is
// destroyed with every child taken out of its parent first.

#include "Engine/Archive/Archivable.h"
#include "Game/Galaxy/Galaxy.h"
#include "Support/TestConstants.h"
#include "Support/TestEntity.h"
#include "Support/TestKnowledge.h"
#include "Support/TestPlayer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kvar::Test
{
    class TestWorld final : public Galaxy, public Archivable
    {
    public:
        explicit TestWorld(int playerCount = 0, int seed = 1);
        ~TestWorld() override;

        TestEntity& Create(unsigned kinds, float mass = 1.0f);
        // As a load makes it: under a given ID.
        TestEntity& CreateWithID(unsigned kinds, float mass, int entityID);
        // NULL for an ID no entity has.
        TestEntity* Find(int entityID) const;
        TestPlayer& Player(int index) { return *m_Players[index]; }
        TestKnowledge& Knowledge(TestEntity& orbitBody);
        const std::vector<std::unique_ptr<TestEntity>>& Entities() const { return m_Entities; }

        // Released at the end of the tick: detached (kind 1) and destroyed.
        void QueueRelease(TestEntity& entity) { m_Releases.push_back(&entity); }
        void Tick();
        int GetTickCount() const { return m_TickCount; }

        // The sum of every entity's checksum.
        uint32_t GetCheckSum() const;

        // Galaxy
        int GetPlayerCount() const override { return int(m_Players.size()); }
        Entity* GetPlayer(int playerIndex) const override;
        int GetLocalPlayerIndex() const override { return localPlayerIndex; }
        bool IsFullVisibilityEnabled() const override { return isFullVisibilityEnabled; }
        void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex) override;
        void OnSelectionChanged() override { ++selectionChanges; }
        void RefreshActionGrid() override { ++actionGridRefreshes; }
        const GameplayConstants* GetGameplayConstants() const override { return &constants; }
        AllPlayerOrbitBodyInfo* CreateAllPlayerOrbitBodyInfo(Entity& orbitBody) override;
        bool IsOrbitBodyViewOffsetEnabled() const override { return isViewOffsetEnabled; }

        // Archivable: the whole world.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int localPlayerIndex = -1;
        bool isFullVisibilityEnabled = false;
        bool isViewOffsetEnabled = false;
        TestConstants constants;
        // What the hooks saw: "ID:old->new" per owner change.
        std::vector<std::string> ownerChanges;
        int selectionChanges = 0;
        int actionGridRefreshes = 0;

    private:
        TestEntity& Add(std::unique_ptr<TestEntity> entity, int entityID);
        void Destroy(TestEntity& entity);

        std::vector<std::unique_ptr<TestPlayer>> m_Players;
        std::vector<std::unique_ptr<TestEntity>> m_Entities;
        std::vector<TestEntity*> m_Releases;
        int m_NextEntityID = 1;
        int m_TickCount = 0;
        Galaxy* m_pPreviousRunningGalaxy;
    };

    // Saves the world in both archive forms, loads each into a fresh world
    // with as many players and saves that again: the same bytes, the same
    // world checksum.
    void ExpectSaveLoadSave(TestWorld& world);

    // The IDs of a list's entities, in list order, for comparing lists.
    std::vector<int> IDs(const EntityList& list);
}
