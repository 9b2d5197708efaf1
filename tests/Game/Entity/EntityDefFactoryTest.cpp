/*
 * Checks which record is created for an entity type, and that a record with nothing but its type
 * survives being loaded and saved. The first two tests use the factory directly; its create
 * functions are shared by the whole program, so a replacement has to be undone before the test
 * ends. The last test goes through an entity system, which reads the type from the file and sets
 * it on the record.
 */
#include "Game/Entity/EntityDefFactory.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntityRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar
{
    TEST(EntityDefFactory, BuildsTheRegisteredRecordOfEachType)
    {
        const std::unique_ptr<EntityDef> connection(EntityDefFactory::Create(EntityType::PlanetConnection));
        EXPECT_NE(nullptr, dynamic_cast<PlanetConnectionDef*>(connection.get()));
        EXPECT_EQ(EntityType::Invalid, connection->type) << "the entity system names and types the record";

        // The values just outside the range, -1 and EnumSize, must give null like the two types
        // inside it that have no record.
        for (int type : {-1, int(EntityType::PlanetModuleSpaceMine), int(EntityType::PlanetModuleUserAbilityModule),
                         int(EntityType::EnumSize)})
        {
            EXPECT_EQ(nullptr, EntityDefFactory::Create(type)) << type;
            EXPECT_EQ(nullptr, EntityDefFactory::GetCreateFunction(type)) << type;
        }
    }

    TEST(EntityDefFactory, AReplacementLastsUntilThePreviousFunctionIsPutBack)
    {
        const EntityDefFactory::CreateFunction original = EntityDefFactory::GetCreateFunction(EntityType::Star);
        {
            // The replacement lasts as long as this object, so the inner block has to close before
            // the original function is compared.
            Kvar::Test::ScopedTestRecord gadget(EntityType::Star);
            const std::unique_ptr<EntityDef> def(EntityDefFactory::Create(EntityType::Star));
            EXPECT_NE(nullptr, dynamic_cast<Kvar::Test::GadgetDef*>(def.get()));
            EXPECT_NE(nullptr, EntityClassFactory::GetCreateFunction(EntityType::Star));
        }
        EXPECT_EQ(original, EntityDefFactory::GetCreateFunction(EntityType::Star));

        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(nullptr, EntityDefFactory::Replace(EntityType::Enum(-1), &Kvar::Test::CreateGadgetDef));
        capture.Expect({u"IsType(type)"});
    }

    TEST(EntityDefFactory, AnEmptyRecordsFileIsItsTypeAlone)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        DataFileSystem dataFiles;
        EntitySystem system(archives, dataFiles);
        // The byte order mark and the CRLF line ends matter, because the saved text is compared
        // with this byte for byte.
        const std::string text = "\xEF\xBB\xBFTXT\r\nentityType \"PlanetConnection\"\r\n";
        folder.WriteBytes("Lane.entity", text);
        const std::unique_ptr<EntityDef> def(system.LoadDefFromFile(folder.Path("Lane.entity").c_str()));
        ASSERT_NE(nullptr, def);
        EXPECT_EQ(EntityType::PlanetConnection, def->type);
        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Binary.entity").c_str(), ArchiveForm::Binary, def.get()));
        // The second record comes from the binary file alone, so the text written from it shows
        // that the binary form lost nothing.
        const std::unique_ptr<EntityDef> again(system.LoadDefFromFile(folder.Path("Binary.entity").c_str()));
        ASSERT_NE(nullptr, again);
        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Text.entity").c_str(), ArchiveForm::Text, again.get()));
        EXPECT_EQ(text, folder.ReadBytes("Text.entity"));
        capture.ExpectNone();
    }
}
