#include "Support/TestWorld.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Kvar::Test
{
    TestWorld::TestWorld(int playerCount, int seed)
        : m_pPreviousRunningGalaxy(Galaxy::GetRunningGalaxy())
    {
        for (int i = 0; i < playerCount; ++i)
        {
            m_Players.push_back(std::make_unique<TestPlayer>(i));
            m_Players.back()->SetGalaxy(this);
        }
        g_Core.GetDeterministicRandomStream().Seed(seed);
        g_Core.GetRandomStream().Seed(seed + 1);
        Galaxy::SetRunningGalaxy(this);
    }

    TestWorld::~TestWorld()
    {
        for (const std::unique_ptr<TestEntity>& entity : m_Entities)
        {
            if (entity->GetIChildPtr() != nullptr && entity->GetParent() != nullptr)
            {
                if (IParent* parent = entity->GetParent()->GetIParentPtr())
                {
                    parent->RemoveChild(entity.get());
                }
            }
            if (entity->GetIOrbitBodyPtr() != nullptr)
            {
                entity->GetIncomingHyperspacers().Clear();
            }
        }
        while (!m_Entities.empty())
        {
            m_Entities.pop_back();
        }
        Galaxy::SetRunningGalaxy(m_pPreviousRunningGalaxy);
    }

    TestEntity& TestWorld::Create(unsigned kinds, float mass)
    {
        return Add(std::make_unique<TestEntity>(kinds, mass), m_NextEntityID);
    }

    TestEntity& TestWorld::Add(std::unique_ptr<TestEntity> entity, int entityID)
    {
        TestEntity& added = *entity;
        added.SetEntityID(entityID);
        added.SetGalaxy(this);
        m_NextEntityID = std::max(m_NextEntityID, entityID + 1);
        m_Entities.push_back(std::move(entity));
        if (added.GetIOrbitBodyPtr() != nullptr)
        {
            added.OnAddedToGalaxy();
        }
        return added;
    }

    TestEntity* TestWorld::Find(int entityID) const
    {
        for (const std::unique_ptr<TestEntity>& entity : m_Entities)
        {
            if (entity->GetEntityID() == entityID)
            {
                return entity.get();
            }
        }
        return nullptr;
    }

    TestKnowledge& TestWorld::Knowledge(TestEntity& orbitBody)
    {
        return static_cast<TestKnowledge&>(*orbitBody.GetAllPlayerOrbitBodyInfo());
    }

    void TestWorld::Tick()
    {
        std::vector<TestEntity*> releases;
        releases.swap(m_Releases);
        for (TestEntity* entity : releases)
        {
            Destroy(*entity);
        }
        ++m_TickCount;
    }

    void TestWorld::Destroy(TestEntity& entity)
    {
        if (entity.GetIChildPtr() != nullptr)
        {
            entity.OnEntityDetached(1);
        }
        const auto found = std::find_if(m_Entities.begin(), m_Entities.end(),
                                        [&](const std::unique_ptr<TestEntity>& e) { return e.get() == &entity; });
        if (Verify(found != m_Entities.end()))
        {
            m_Entities.erase(found);
        }
    }

    uint32_t TestWorld::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const std::unique_ptr<TestEntity>& entity : m_Entities)
        {
            sum += entity->GetCheckSum();
        }
        return sum;
    }

    Entity* TestWorld::GetPlayer(int playerIndex) const
    {
        return playerIndex >= 0 && playerIndex < int(m_Players.size()) ? m_Players[playerIndex].get() : nullptr;
    }

    void TestWorld::OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex)
    {
        ownerChanges.push_back(std::to_string(entity.GetEntityID()) + ":" + std::to_string(oldPlayerIndex) + "->" +
                               std::to_string(entity.GetIPlayerOwnedPtr()->GetPlayerIndex()));
    }

    AllPlayerOrbitBodyInfo* TestWorld::CreateAllPlayerOrbitBodyInfo(Entity&)
    {
        return new TestKnowledge(GetPlayerCount());
    }

    namespace
    {
        // One saved entity: its kinds and ID first, so that the entity can be
        // made and registered before its state (and the pointers in it) is read.
        class SavedEntity final : public Archivable
        {
        public:
            SavedEntity(TestWorld& world, TestEntity* entity) : m_World(world), m_pEntity(entity) {}

            void Write(Archive& archive) override
            {
                unsigned kinds = m_pEntity->GetKinds();
                int entityID = m_pEntity->GetEntityID();
                float mass = m_pEntity->rigidBodyDefinition.GetMass();
                archive.WriteUnsignedInt(u"kinds", kinds);
                archive.WriteInt(u"entityID", entityID);
                archive.WriteFloat(u"mass", mass);
                m_pEntity->Save(archive);
            }

            void Read(Archive& archive) override
            {
                unsigned kinds = 0;
                int entityID = -1;
                float mass = 1.0f;
                archive.ReadUnsignedInt(u"kinds", kinds);
                archive.ReadInt(u"entityID", entityID);
                archive.ReadFloat(u"mass", mass);
                m_pEntity = &m_World.CreateWithID(kinds, mass, entityID);
                g_EntityArchive.RegisterEntity(m_pEntity, entityID);
                m_pEntity->Load(archive);
            }

        private:
            TestWorld& m_World;
            TestEntity* m_pEntity;
        };
    }

    TestEntity& TestWorld::CreateWithID(unsigned kinds, float mass, int entityID)
    {
        return Add(std::make_unique<TestEntity>(kinds, mass), entityID);
    }

    void TestWorld::Write(Archive& archive)
    {
        int count = int(m_Entities.size());
        archive.WriteInt(u"entityCount", count);
        for (const std::unique_ptr<TestEntity>& entity : m_Entities)
        {
            SavedEntity saved(*this, entity.get());
            archive.WriteObject(u"entity", saved);
        }
    }

    void TestWorld::Read(Archive& archive)
    {
        Verify(m_Entities.empty());
        int count = 0;
        archive.ReadInt(u"entityCount", count);
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            SavedEntity saved(*this, nullptr);
            archive.ReadObject(u"entity", saved);
        }
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        // The bounding spheres are not saved: the loaded world refreshes them
        // as the saving world did before it saved.
        for (const std::unique_ptr<TestEntity>& entity : m_Entities)
        {
            entity->RefreshBoundingSphere();
        }
    }

    void ExpectSaveLoadSave(TestWorld& world)
    {
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = WriteArchiveFile(world, u"world", form, true);
            TestWorld loaded(world.GetPlayerCount());
            ReadArchiveFile(saved, loaded, u"world", true);
            EXPECT_EQ(WriteArchiveFile(loaded, u"world", form, true), saved);
            EXPECT_EQ(loaded.GetCheckSum(), world.GetCheckSum());
        }
    }

    std::vector<int> IDs(const EntityList& list)
    {
        std::vector<int> ids;
        for (const Entity* entity : list)
        {
            ids.push_back(entity->GetEntityID());
        }
        return ids;
    }
}
