#include "Game/Entity/Types/PlanetDef.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        std::string ReadFixture(const char* name)
        {
            std::ifstream in(std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "Game/Entity/Types/Fixtures" / name,
                             std::ios::binary);
            EXPECT_TRUE(in.good()) << name;
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }

    // A planet is built from one of its variants. A file without any is read
    // to its end (so what follows is still in place for a diagnosis) and then
    // refused, in either form, so that no planet is built from it and the
    // tool converts nothing.
    TEST(PlanetDef, AFileWithoutVariantsIsReadToItsEndAndRefused)
    {
        Kvar::Test::ReportCapture capture;
        std::string text = ReadFixture("Planet.entity");
        const size_t first = text.find("meshInfoCount 2\r\n");
        const size_t after = text.find("minZoomDistanceMult");
        ASSERT_NE(std::string::npos, first);
        ASSERT_NE(std::string::npos, after);
        text.replace(first, after - first, "meshInfoCount 0\r\n");

        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        DataFileSystem dataFiles;
        EntitySystem system{archives, dataFiles};
        folder.WriteBytes("Text.entity", text);
        bool hasReadFailed = false;
        const std::unique_ptr<EntityDef> fromText(system.LoadDefFromFile(folder.Path("Text.entity").c_str(),
                                                                         &hasReadFailed));
        EXPECT_TRUE(hasReadFailed);
        const char16_t* report = u"meshInfoCount is below the minimum allowed. 0 given but at least 1 required: a "
                                 u"planet needs a meshInfo to be built from.\n";
        capture.ExpectWhat({report});
        ASSERT_NE(nullptr, fromText);

        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Binary.entity").c_str(), ArchiveForm::Binary, fromText.get()));
        hasReadFailed = false;
        const std::unique_ptr<EntityDef> fromBinary(system.LoadDefFromFile(folder.Path("Binary.entity").c_str(),
                                                                           &hasReadFailed));
        EXPECT_TRUE(hasReadFailed);
        capture.ExpectWhat({report});

        for (const EntityDef* def : {fromText.get(), fromBinary.get()})
        {
            const PlanetDef* planet = dynamic_cast<const PlanetDef*>(def);
            ASSERT_NE(nullptr, planet);
            EXPECT_EQ(0, planet->planetDef.meshInfos.Size());
            EXPECT_EQ(EntityDefName(u"AbilityPlanetDefenseGrid"), planet->abilityContainerDef.abilities[0]);
            EXPECT_EQ(EntityDefName(u"AbilityPlanetBombardmentShield"), planet->abilityContainerDef.abilities[2]);
        }
    }
}
