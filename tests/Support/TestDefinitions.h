#pragma once
// Definitions for the test world, from small hand-written entity files, and
// the test classes their entities are made of. While the object lives, each
// registered type has the given record and class (both factory tables are
// replaced together: a class is built from its own record type), and after
// Load its entity system, over a folder of the files added, is
// g_EntitySystem; both are put back when it goes.
//
//     TestDefinitions definitions;
//     definitions.UseTestEntity(EntityType::Frigate);
//     definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 2\r\nradius 5\r\n");
//     definitions.Load();
//     TestEntity& scout = world.Create<TestEntity>(u"Frigate_Scout");
//
// A later subsystem registers its own test class over the game's record
// (Register<TestBuff, BuffDef>(EntityType::Buff)) and writes that record's
// keys in the file.

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"
#include "Support/TempFolder.h"
#include "Support/TestEntity.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestDefinitions
    {
    public:
        TestDefinitions();
        ~TestDefinitions();
        TestDefinitions(const TestDefinitions&) = delete;
        TestDefinitions& operator=(const TestDefinitions&) = delete;

        // Before Load.
        template <class Class, class Record>
        void Register(EntityType::Enum type)
        {
            static constexpr EntityClassFactory::Row ROW = EntityClassFactory::MakeRow<Class, Record>();
            Remember(type, EntityClassFactory::Replace(type, &ROW),
                     EntityDefFactory::Replace(type, []() -> EntityDef* { return new Record(); }));
        }
        // TestEntity over TestEntityDef: its kinds follow the type.
        void UseTestEntity(EntityType::Enum type) { Register<TestEntity, TestEntityDef>(type); }

        // The file "GameInfo/<name>.entity": a text archive's header, then
        // body (lines ending in CR LF). The definition's name is name.
        void Add(const std::string& name, const std::string& body);
        // The files in the order added, as the manifest lists them.
        void Load();

        EntitySystem& GetSystem() { return m_System; }

    private:
        struct Replaced
        {
            EntityType::Enum type;
            const EntityClassFactory::Row* row;
            EntityDefFactory::CreateFunction create;
        };

        void Remember(EntityType::Enum type, const EntityClassFactory::Row* row,
                      EntityDefFactory::CreateFunction create);

        std::vector<Replaced> m_Replaced;
        std::vector<std::string> m_FileNames;
        TempFolder m_Folder;
        FileArchiveSystem m_Archives;
        DataFileSystem m_DataFiles;
        EntitySystem m_System{m_Archives, m_DataFiles};
        EntitySystem* m_pPreviousSystem = nullptr;
        bool m_IsLoaded = false;
    };
}
