// The entity files of the records, through the entity system as the tool's
// "entity" conversion uses it. Fixtures/<EntityType>.entity is a hand-written
// text file per type with a record: it survives text -> binary -> text byte
// for byte, its binary form survives binary -> text -> binary, and reading
// makes the calls writing makes. Fixtures/<EntityType>.defaults.entity, where
// present, is what a record built without reading writes (otherwise the
// hand-written file is).

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefFactory.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/EntityFixtures.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Type names are ASCII; gtest prints narrow text.
        std::string TypeName(int type)
        {
            const std::u16string name = EntityTypeToString(type) != nullptr ? EntityTypeToString(type) : u"?";
            return std::string(name.begin(), name.end());
        }

        struct Fixture
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            std::unique_ptr<EntityDef> Load(const std::string& bytes)
            {
                folder.WriteBytes("Def.entity", bytes);
                bool hasReadFailed = true;
                std::unique_ptr<EntityDef> def(
                    system.LoadDefFromFile(folder.Path("Def.entity").c_str(), &hasReadFailed));
                EXPECT_FALSE(hasReadFailed);
                return def;
            }

            std::string Save(EntityDef& def, ArchiveForm form)
            {
                EXPECT_TRUE(system.SaveDefToFile(folder.Path("Saved.entity").c_str(), form, &def));
                return folder.ReadBytes("Saved.entity");
            }
        };

        struct RecordFile
        {
            EntityType::Enum type;
            std::string fixture;
            std::string defaults;
        };

        std::vector<RecordFile> LoadRecordFiles()
        {
            std::vector<RecordFile> files;
            for (const std::filesystem::path& path : Kvar::Test::HandWrittenEntityFiles())
            {
                const std::string name = path.stem().string();
                const int type = EntityTypeFromString(std::u16string(name.begin(), name.end()).c_str());
                EXPECT_GE(type, 0) << "a fixture named after no entity type: " << path;
                if (type < 0)
                {
                    continue;
                }
                const std::filesystem::path defaults = Kvar::Test::EntityDefaultsFile(path);
                files.push_back({static_cast<EntityType::Enum>(type), Kvar::Test::ReadFileBytes(path),
                                 Kvar::Test::ReadFileBytes(std::filesystem::exists(defaults) ? defaults : path)});
            }
            return files;
        }

        const std::vector<RecordFile>& RecordFiles()
        {
            static const std::vector<RecordFile> files = LoadRecordFiles();
            return files;
        }
    }

    TEST(DefinitionRecordFile, EachFixtureSurvivesBothFormsByteForByte)
    {
        for (const RecordFile& r : RecordFiles())
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> fromText = f.Load(r.fixture);
            ASSERT_NE(nullptr, fromText);
            EXPECT_EQ(r.type, fromText->type);

            // text -> binary -> text
            const std::string binary = f.Save(*fromText, ArchiveForm::Binary);
            const std::unique_ptr<EntityDef> fromBinary = f.Load(binary);
            ASSERT_NE(nullptr, fromBinary);
            EXPECT_EQ(r.fixture, f.Save(*fromBinary, ArchiveForm::Text));

            // binary -> text -> binary
            const std::unique_ptr<EntityDef> again = f.Load(r.fixture);
            ASSERT_NE(nullptr, again);
            EXPECT_EQ(binary, f.Save(*again, ArchiveForm::Binary));

            // Reading makes the calls writing made, label by label.
            const std::unique_ptr<EntityDef> fresh(EntityDefFactory::Create(r.type));
            Kvar::Test::ExpectSameTrace(*fromText, *fresh);
            capture.ExpectNone();
        }
    }

    TEST(DefinitionRecordFile, ARecordBuiltWithoutReadingWritesItsDefaultsInKeyOrder)
    {
        for (const RecordFile& r : RecordFiles())
        {
            SCOPED_TRACE(TypeName(r.type));
            Kvar::Test::ReportCapture capture;
            Fixture f;
            const std::unique_ptr<EntityDef> def(f.system.CreateEntityDef(r.type, u"Unread"));
            ASSERT_NE(nullptr, def);
            EXPECT_EQ(r.defaults, f.Save(*def, ArchiveForm::Text));
            // An ability built unread has no action or cost kind yet: it is
            // written as it is, with nothing said.
            capture.ExpectNone();
        }
    }

    TEST(DefinitionRecordFile, EveryRecordHasAHandWrittenFile)
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            if (EntityDefFactory::GetCreateFunction(type) == nullptr)
            {
                continue;
            }
            const bool hasFile = std::any_of(RecordFiles().begin(), RecordFiles().end(),
                                             [type](const RecordFile& r) { return r.type == type; });
            EXPECT_TRUE(hasFile) << "no file in " << Kvar::Test::EntityFixtureFolder() << " for " << TypeName(type);
        }
    }
}
