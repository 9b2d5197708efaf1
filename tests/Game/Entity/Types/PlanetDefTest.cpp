#include "Game/Entity/Types/PlanetDef.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ShownPath.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

    // A key whose default would wreck a game (a planet type that drains every
    // planet of it, a frigate that cannot move, a race whose ships never
    // arrive from a jump) is no different to the loader: removed from a
    // file, it gives one report naming the file, the line the loader stood
    // at and the key, and every other key still reads.
    TEST(PlanetDef, AKeyWhoseDefaultWouldWreckAGameIsReportedWhenMissing)
    {
        struct Row
        {
            const char* file;
            const char* line;
            const char16_t* key;
        };
        const Row rows[] = {
            {"Planet.entity", "healthRegenRate ", u"healthRegenRate"},
            {"Frigate.entity", "maxSpeedLinear ", u"maxSpeedLinear"},
            {"Player.entity", "\tbaseHyperspaceSpeed ", u"baseHyperspaceSpeed"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.file);
            Kvar::Test::ReportCapture capture;
            std::string text = ReadFixture(row.file);
            const size_t at = text.find(row.line);
            ASSERT_NE(std::string::npos, at);
            const size_t lineStart = text.rfind('\n', at) + 1;
            const size_t lineEnd = text.find('\n', at) + 1;
            text.erase(lineStart, lineEnd - lineStart);
            // The line after the removed one takes its number (the header is line 1).
            const int lineNumber = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(lineStart), '\n')) + 1;

            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};
            folder.WriteBytes(row.file, text);
            bool hasReadFailed = false;
            const std::u16string path = folder.Path(row.file);
            const std::unique_ptr<EntityDef> def(system.LoadDefFromFile(path.c_str(), &hasReadFailed));
            EXPECT_FALSE(hasReadFailed);
            EXPECT_NE(nullptr, def);
            const std::vector<std::u16string> reports = capture.TakeTexts();
            ASSERT_EQ(1u, reports.size());
            const std::u16string& report = reports[0];
            EXPECT_NE(std::u16string::npos, report.find(u"missing Label")) << "a missing key";
            EXPECT_NE(std::u16string::npos, report.find(u"File: " + Kvar::Test::ShownPath(path) + u"\n"));
            EXPECT_NE(std::u16string::npos, report.find(u"Label: " + std::u16string(row.key) + u"\n"));
            const std::string number = "Line Number:" + std::to_string(lineNumber) + "\n";
            EXPECT_NE(std::u16string::npos, report.find(std::u16string(number.begin(), number.end())));
        }
    }
}
