/*
 * Keeps one entry per player and changes it as the body's children come and go. Write and Read
 * carry the entries through an archive in player order, each wrapped in a SavedPlayerKnowledge
 * that names the fields to be saved. GetCheckSum is worked out from those same fields.
 */
#include "Support/TestKnowledge.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"

namespace Kvar::Test
{
    namespace
    {
        // Gives the archive an object for one player's entry without making the entry itself
        // Archivable. It holds a reference, so Read writes straight into the entry, and the names
        // and their order must stay the same in Read and Write.
        class SavedPlayerKnowledge final : public Archivable
        {
        public:
            explicit SavedPlayerKnowledge(TestPlayerKnowledge& knowledge) : m_Knowledge(knowledge) {}

            void Read(Archive& archive) override
            {
                archive.ReadBool(u"isExplored", m_Knowledge.isExplored);
                archive.ReadInt(u"lastDetectedPlayerOwnerIndex", m_Knowledge.lastDetectedOwner);
                archive.ReadInt(u"attackableEnemyChildCount", m_Knowledge.attackableEnemyChildCount);
            }

            void Write(Archive& archive) override
            {
                archive.WriteBool(u"isExplored", m_Knowledge.isExplored);
                archive.WriteInt(u"lastDetectedPlayerOwnerIndex", m_Knowledge.lastDetectedOwner);
                archive.WriteInt(u"attackableEnemyChildCount", m_Knowledge.attackableEnemyChildCount);
            }

        private:
            TestPlayerKnowledge& m_Knowledge;
        };
    }

    void TestKnowledge::OnEntityAdded(Entity& child)
    {
        notices.push_back("+" + std::to_string(child.GetEntityID()));
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&child);
        // A mine whose owner is outside 0 to Size() - 1 has no entry to count in; it still leaves
        // its notice.
        if (child.GetISpaceMinePtr() != nullptr && owner >= 0 && owner < Size())
        {
            ++m_Players[size_t(owner)].spaceMineCount;
        }
    }

    void TestKnowledge::OnEntityRemoved(Entity& child)
    {
        notices.push_back("-" + std::to_string(child.GetEntityID()));
    }

    uint32_t TestKnowledge::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const TestPlayerKnowledge& player : m_Players)
        {
            // Explored, last owner 2 and 3 attackable children give 1 + 2 * 3 + 4 * 3 = 19. The +
            // 1 makes the owner -1 count as 0, so an untouched entry adds nothing.
            sum += (player.isExplored ? 1u : 0u) + 2u * uint32_t(player.lastDetectedOwner + 1) +
                   4u * uint32_t(player.attackableEnemyChildCount);
        }
        return sum;
    }

    void TestKnowledge::Write(Archive& archive)
    {
        int count = Size();
        archive.WriteInt(u"playerCount", count);
        for (TestPlayerKnowledge& player : m_Players)
        {
            SavedPlayerKnowledge saved(player);
            archive.WriteObject(u"player", saved);
        }
    }

    void TestKnowledge::Read(Archive& archive)
    {
        int count = 0;
        archive.ReadInt(u"playerCount", count);
        // The galaxy made one entry per player of the loading world; a save
        // of another player count is a fault of the test.
        if (!Verify(count == Size()))
        {
            // Leaves before any player object is read, so the entries keep the values they had.
            return;
        }
        for (TestPlayerKnowledge& player : m_Players)
        {
            SavedPlayerKnowledge saved(player);
            archive.ReadObject(u"player", saved);
        }
    }
}
