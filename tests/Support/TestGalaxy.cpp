/*
 * Builds a galaxy over its own entity pool, makes it the running one and tears it down again. The
 * steps are ordered: pool, galaxy, swap of the running galaxy, then start-up; on the way out the
 * entities are released, the pool is freed and the earlier running galaxy comes back last, so
 * nested galaxies must end in reverse order. A saved galaxy travels as a byte string, which
 * loading puts in a temporary file for the archive reader to open.
 */
#include "Support/TestGalaxy.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Program/GameSaveSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

namespace Kvar::Test
{
    TestGalaxyPool::TestGalaxyPool()
    {
        ReportCapture unusedPools;
        m_pPool = std::make_unique<EntityPool>();
        m_pPool->SetPoolCapacities();
        unusedPools.TakeAll();
    }

    // The pool's base class is listed before Galaxy, so m_pPool is already filled when Galaxy's
    // constructor receives it. The earlier running galaxy is read here because the body replaces
    // it.
    TestGalaxy::TestGalaxy(bool start) : Galaxy(m_pPool.get()), m_pPreviousRunningGalaxy(Galaxy::GetRunningGalaxy())
    {
        Galaxy::SetRunningGalaxy(this);
        SetCheckSumSystem(&syncLog);
        if (start)
        {
            StartUpSystems();
        }
    }

    TestGalaxy::~TestGalaxy()
    {
        ShutDownAndEmpty();
        m_pPool->FreeAll();
        Galaxy::SetRunningGalaxy(m_pPreviousRunningGalaxy);
    }

    Entity* TestGalaxy::Make(const char16_t* definitionName) { return CreateEntity(EntityDefName(definitionName)); }

    std::string TestGalaxy::CaptureDump()
    {
        syncLog.text.clear();
        DumpCheckSums();
        return syncLog.text;
    }

    void TestGalaxy::ShutDownAndEmpty()
    {
        if (!IsStartedUp())
        {
            return;
        }
        // What the entities and the players say as they go is theirs to test.
        ReportCapture quiet;
        // Entities made since the last flush are not in the type lists yet; without this the loop
        // below would miss them.
        FlushCreatedEntities();
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            for (Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
            {
                // An entity already on its way out is still listed, and releasing it again would
                // be a second release of the same entity.
                if (!IsEntityBeingReleased(*entity))
                {
                    ReleaseEntity(*entity);
                }
            }
        }
        ProcessReleases();
        Shutdown(false);
        quiet.TakeAll();
    }

    void TestGalaxy::RefreshBoundingSpheres()
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            for (Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
            {
                if (ISpatial* spatial = entity->GetISpatialPtr())
                {
                    spatial->RefreshBoundingSphere();
                }
            }
        }
    }

    std::string SaveGalaxy(Galaxy& galaxy, ArchiveForm form) { return WriteArchiveFile(galaxy, u"galaxy", form, true); }

    bool LoadGalaxy(const std::string& bytes, Galaxy& galaxy)
    {
        TempFolder folder;
        folder.WriteBytes("galaxy", bytes);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("galaxy").c_str(), true);
        if (archive == nullptr)
        {
            return false;
        }
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        const bool isRead = GameSaveSystem::ReadGalaxy(*archive, galaxy);
        // The result is held in isRead so that the archive is closed after a failed read as well.
        archives.CloseArchive(archive);
        return isRead;
    }
}
