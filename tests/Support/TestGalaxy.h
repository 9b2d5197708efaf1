#pragma once
// The real galaxy for the tests that need its own lists, systems and saved
// form: the game's entity classes are made through its own EntityPool from
// the definitions of g_EntitySystem (RecordDefinitions), its systems start
// without generator or pip clouds, and a sync log in memory is its check-sum
// system (the dump and every entity's lines land there). It is the running
// galaxy while it lives; going, it releases every entity and shuts down.
//
//     RecordDefinitions records;   // with the classes' records
//     records.Load();
//     TestGalaxy galaxy;
//     Entity* star = galaxy.Make(u"StarA");
//     galaxy.FlushCreatedEntities();
//     const std::string saved = SaveGalaxy(galaxy, ArchiveForm::Binary);
//     TestGalaxy loaded(false);
//     LoadGalaxy(saved, loaded);
//
// SaveGalaxy and LoadGalaxy are the saved-game writer's and reader's parts of
// a galaxy: the read runs inside a registry of the entity archive (NULL under
// -1) and then GameSaveSystem::ReadGalaxy, the saved-game reader's own step
// (the pointers resolved, whose end runs the galaxy's post-load pass, then
// the derived state and the owners' refresh).

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Galaxy/Galaxy.h"
#include "Support/TestSyncLog.h"

#include <memory>
#include <string>

namespace Kvar::Test
{
    // The galaxy's pool, made before the galaxy: the pools of the types no
    // test class is registered for tell that they hold nothing, which no
    // test is about (no test makes one of those).
    class TestGalaxyPool
    {
    protected:
        TestGalaxyPool();
        std::unique_ptr<EntityPool> m_pPool;
    };

    class TestGalaxy final : private TestGalaxyPool, public Galaxy
    {
    public:
        // Started unless a load is to fill it.
        explicit TestGalaxy(bool start = true);
        ~TestGalaxy() override;

        // A new entity of the definition (NULL, reported, for none).
        Entity* Make(const char16_t* definitionName);
        // The dump's text alone (the log's earlier text is dropped first).
        std::string CaptureDump();
        // Every entity released and the galaxy shut down; the players'
        // announcement of it is not the test's business.
        void ShutDownAndEmpty();
        // The cached bounding spheres (part of the entities' checksums, not
        // saved) as a load leaves them: refreshed from the bases.
        void RefreshBoundingSpheres();

        const EntityPool& GetPool() const { return *m_pPool; }

        using Galaxy::SetInReadContents;
        using Galaxy::StartUpSystems;

        mutable TestSyncLog syncLog;

    private:
        Galaxy* m_pPreviousRunningGalaxy;
    };

    // The galaxy under the label "galaxy" in a file of the form.
    std::string SaveGalaxy(Galaxy& galaxy, ArchiveForm form);
    // False when the read failed (the failure is reported by the archive).
    bool LoadGalaxy(const std::string& bytes, Galaxy& galaxy);
}
