/*
 * Checks that a mission's kind survives being written to an archive and read back, for each kind
 * and for the invalid one. A kind name the reader does not know is reported and becomes Invalid,
 * but the record still loads. That second check goes through real text files in a temporary folder
 * and compares the saved bytes.
 */
#include "Game/Entity/Interfaces/IMissionDefinition.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/MissionDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    TEST(MissionDefinition, RoundTripsEveryKindAndInvalid)
    {
        Kvar::Test::ReportCapture capture;
        // Starting at -1 brings the invalid value into the loop along with the real kinds.
        for (int kind = -1; kind < MissionType::EnumSize; ++kind)
        {
            IMissionDefinition mission{MissionType::Enum(kind)};
            Kvar::Test::ExpectArchiveRoundTrip(mission, u"mission");
        }
        capture.ExpectNone();
    }

    TEST(MissionDefinition, AnUnknownKindReadsAsInvalidAndIsWrittenSo)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        DataFileSystem dataFiles;
        EntitySystem system(archives, dataFiles);
        // The text form begins with the UTF-8 byte order mark and ends its lines with CRLF. The
        // saved file must repeat this header byte for byte.
        const std::string header = "\xEF\xBB\xBFTXT\r\nentityType \"MissionRaid\"\r\n";
        folder.WriteBytes("Raid.entity", header + "missionType \"Plunder\"\r\n");
        const std::unique_ptr<EntityDef> def(system.LoadDefFromFile(folder.Path("Raid.entity").c_str()));
        ASSERT_NE(nullptr, def);
        EXPECT_EQ(MissionType::Invalid, static_cast<MissionDef&>(*def).missionDef.missionType)
            << "the file's kind replaces the record's own";
        capture.ExpectWhat({u"Failed to convert 'Plunder' to an enum value.\n"});

        ASSERT_TRUE(system.SaveDefToFile(folder.Path("Out.entity").c_str(), ArchiveForm::Text, def.get()));
        EXPECT_EQ(header + "missionType \"Invalid\"\r\n", folder.ReadBytes("Out.entity"));
        capture.ExpectNone();
    }
}
