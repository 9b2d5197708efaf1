/*
 * Tests the stored form of several entity definition records: the key order and number formatting
 * of their text output, and what reading reports when a value is out of bounds. Most tests fill a
 * definition, compare the text it writes with a literal, then pass it through a round trip. Where
 * a test needs input of its own or a read that produces reports, ReadRecord puts the bytes in a
 * temporary file and reads them through a real archive. A ReportCapture is created first in each
 * test, so that reports raised by the later reads and writes can be checked at the end.
 */
#include "Game/Entity/Interfaces/IPipCloudDef.h"
#include "Game/Entity/Interfaces/IRefineryDef.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Entity/Interfaces/ITradePortDefinition.h"
#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Text archives begin with the UTF-8 byte-order mark and a TXT line ending in CRLF. The
        // record's label follows on the next line, so expected strings append it directly.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Reads a record that may drop items; checks the whole input was read.
        void ReadRecord(const std::string& bytes, Archivable& record, const char16_t* label)
        {
            // The folder is declared before the archive system, so it is destroyed after it, in
            // reverse order of declaration.
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("record", bytes);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
            // A fatal assertion returns from this helper only. The calling test carries on with
            // its record as it was, so its later checks may fail as well.
            ASSERT_NE(nullptr, archive);
            archive->ReadObject(label, record);
            // Must be asked before CloseArchive, while the archive is still open. Input left over
            // here would mean that a dropped item or an unknown key had not been consumed.
            EXPECT_FALSE(archive->HasUnreadInput());
            archives.CloseArchive(archive);
        }
    }

    TEST(IStarDefinition, WritesCoronaSkyboxListsAndIconInOrder)
    {
        Kvar::Test::ReportCapture capture;
        IStarDefinition def;
        // In the text the fourth component comes first: 1, 1, 0.5, 1 is written as ff ff ff 80,
        // where 0.5 * 255 = 127.5 becomes 128, hex 80. The end color is left unset and is written
        // as a bare 0, without padding to eight digits.
        def.coronaStartColor = Color(1.0f, 1.0f, 0.5f, 1.0f);
        def.coronaStartColorDistance = 100.0f;
        def.coronaEndColorDistance = 400.0f;
        def.farIcon = BrushRef(u"StarFar");
        def.coloredSkyboxMeshNames.Add(FixedString<256>(u"Skybox_Red"));
        def.deepSpaceSkyboxMeshNames.Add(FixedString<256>(u"Skybox_Deep0"));
        def.deepSpaceSkyboxMeshNames.Add(FixedString<256>(u"Skybox_Deep1"));
        def.iconTextureName = u"StarIcon";
        // The whole file is compared, so a moved, renamed or added key fails here. Each list is
        // written as its count followed by one meshName line per item, and both lists use the same
        // item key.
        EXPECT_EQ(TEXT_HEADER + "star\r\n\tcoronaStartColor ffffff80\r\n\tcoronaEndColor 0\r\n"
                                "\tcoronaStartColorDistance 100.000000\r\n\tcoronaEndColorDistance 400.000000\r\n"
                                "\tfarIcon \"StarFar\"\r\n"
                                "\tcoloredSkyboxMeshNameCount 1\r\n\tmeshName \"Skybox_Red\"\r\n"
                                "\tdeepSpaceSkyboxMeshNameCount 2\r\n\tmeshName \"Skybox_Deep0\"\r\n"
                                "\tmeshName \"Skybox_Deep1\"\r\n\ticonTextureName \"StarIcon\"\r\n",
                  Kvar::Test::WriteArchiveFile(def, u"star", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"star");
        capture.ExpectNone();
    }

    TEST(IResourceAsteroidDef, RoundTripsAndChecksPlacementOffsets)
    {
        Kvar::Test::ReportCapture capture;
        IResourceAsteroidDef def;
        def.resource = Resource::Crystal;
        def.mainViewIcon = BrushRef(u"AsteroidIcon");
        def.meshNames.Add(FixedString<256>(u"Asteroid_Crystal0"));
        def.nameStringID = u"IDS_ASTEROID_CRYSTAL";
        def.nearPlacementDistOffset = 10.0f;
        def.farPlacementDistOffset = 20.0f;
        const std::string text = Kvar::Test::WriteArchiveFile(def, u"asteroid", ArchiveForm::Text, false);
        // Finding the text at position 0 pins only the start of the file, up to the mesh count.
        // The remaining keys are left to the round trip below.
        EXPECT_EQ(0u, text.find(TEXT_HEADER + "asteroid\r\n\tresource \"Crystal\"\r\n\thudIcon \"\"\r\n"
                                              "\tsmallHudIcon \"\"\r\n\tinfoCardIcon \"\"\r\n"
                                              "\tmainViewIcon \"AsteroidIcon\"\r\n\tpicture \"\"\r\n"
                                              "\tmeshNameCount 1\r\n"));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"asteroid");
        capture.ExpectNone();

        // Negative offsets are reported when read but not clamped: -2 must come back as -2, not 0.
        // The binary form is used here, so the check is shown to work outside text archives too.
        def.nearPlacementDistOffset = -1.0f;
        def.farPlacementDistOffset = -2.0f;
        IResourceAsteroidDef read;
        ReadRecord(Kvar::Test::WriteArchiveFile(def, u"asteroid", ArchiveForm::Binary, false), read, u"asteroid");
        capture.ExpectWhat({u"An asteroid's near placement offset is below 0 (kept as read).\n",
                            u"An asteroid's far placement offset is below 0 (kept as read).\n"});
        EXPECT_FLOAT_EQ(-2.0f, read.farPlacementDistOffset);
    }

    TEST(IResourceAsteroidDef, ThirdMeshNameIsDroppedInStep)
    {
        Kvar::Test::ReportCapture capture;
        IResourceAsteroidDef def;
        // Three names are supplied where two fit. The third line still has to be consumed,
        // otherwise the reader would meet meshName "C" where it expects nameStringID and the
        // following fields would be out of step.
        ReadRecord(TEXT_HEADER + "asteroid\r\n\tresource \"Metal\"\r\n\thudIcon \"\"\r\n\tsmallHudIcon \"\"\r\n"
                                 "\tinfoCardIcon \"\"\r\n\tmainViewIcon \"\"\r\n\tpicture \"\"\r\n"
                                 "\tmeshNameCount 3\r\n\tmeshName \"A\"\r\n"
                                 "\tmeshName \"B\"\r\n\tmeshName \"C\"\r\n\tnameStringID \"N\"\r\n"
                                 "\tdescStringID \"D\"\r\n\tnearPlacementDistOffset 1.000000\r\n"
                                 "\tfarPlacementDistOffset 2.000000\r\n",
                   def, u"asteroid");
        capture.ExpectWhat({u"meshNameCount exceeds the maximum allowed. 3 requested but only 2 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        // Fatal on purpose, because the next line indexes the second item. The checks on N and 2.0
        // then show that the fields after the list were read from their own lines.
        ASSERT_EQ(2, def.meshNames.Size());
        EXPECT_EQ(std::u16string(u"B"), def.meshNames[1].Get());
        EXPECT_EQ(std::u16string(u"N"), def.nameStringID.Get());
        EXPECT_FLOAT_EQ(2.0f, def.farPlacementDistOffset);
    }

    TEST(IPipCloudDef, WritesTheTypeByNameAndTheIconArea)
    {
        Kvar::Test::ReportCapture capture;
        IPipCloudDef def;
        def.pipCloudType = PipCloudType::FriendlyShips;
        // The integer rectangle is stored as its corner and size.
        def.mainViewIconAreaOffsetFromCenter = Rectangle(-4, -3, 4, 3);
        def.mainViewIconMaxEntityCount = 12;
        def.empireWindowPipIcon = BrushRef(u"PipFriendly");
        def.mainViewOverlayUnderCursor = BrushRef(u"OverlayHover");
        // The rectangle's corners (-4, -3) and (4, 3) appear as corner plus size: 4 - -4 = 8 wide
        // and 3 - -3 = 6 high. The enum is written as its quoted name, and the unset overlay brush
        // as an empty string.
        EXPECT_EQ(TEXT_HEADER + "pipCloud\r\n\tpipCloudType \"FriendlyShips\"\r\n"
                                "\tempireWindowPipIcon \"PipFriendly\"\r\n"
                                "\tmainViewIconAreaOffsetFromCenter [ -4 , -3 , 8 , 6 ]\r\n"
                                "\tmainViewOverlay \"\"\r\n\tmainViewOverlayUnderCursor \"OverlayHover\"\r\n"
                                "\tmainViewIconMaxEntityCount 12\r\n",
                  Kvar::Test::WriteArchiveFile(def, u"pipCloud", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"pipCloud");
        capture.ExpectNone();
    }

    TEST(PipCloudEmpireWindowRenderDef, ReadsItsKeysAndRefusesToWrite)
    {
        Kvar::Test::ReportCapture capture;
        PipCloudEmpireWindowRenderDef def;
        ReadRecord(TEXT_HEADER + "render\r\n\tpipRootOffset [ 4 , 5 ]\r\n\tpipSize [ 6 , 7 ]\r\n\tpipSpacing 2\r\n"
                                 "\tborderSize [ 1 , 1 ]\r\n\tminHPips 3\r\n\tmaxVPips 8\r\n"
                                 "\tcloudBackdropCursorOver \"BackdropHover\"\r\n\tcloudBackdropSelected \"\"\r\n",
                   def, u"render");
        EXPECT_EQ(5, def.pipRootOffset.y);
        EXPECT_EQ(6, def.pipSize.x);
        EXPECT_EQ(8u, def.maxVPips);
        EXPECT_EQ(std::u16string(u"BackdropHover"), def.cloudBackdropCursorOver.GetName());
        // Checked before the write, so that a report from reading cannot be mistaken for the one
        // the write is expected to raise.
        capture.ExpectNone();
        // The returned text is ignored; what counts is the report the attempt leaves behind. This
        // record has no round trip because it can only be read.
        Kvar::Test::WriteArchiveFile(def, u"render", ArchiveForm::Text, false);
        capture.ExpectWhat({u"false"});
    }

    // Both parts are the cargo ship controller's three keys, at the level of
    // the record, and nothing more.
    TEST(CargoShipParts, RefineryAndTradePortHoldTheControllersKeysOnly)
    {
        Kvar::Test::ReportCapture capture;
        IRefineryDef refinery;
        refinery.cargoShipControllerDef.cargoShipType = EntityDefName(u"FrigateRefineryShip");
        refinery.cargoShipControllerDef.maxCargoShipCount = 2;
        refinery.cargoShipControllerDef.cargoShipRespawnTime = 30.0f;
        ITradePortDefinition tradePort;
        tradePort.cargoShipControllerDef = refinery.cargoShipControllerDef;
        const std::string expected = "\tcargoShipType \"FrigateRefineryShip\"\r\n\tmaxCargoShipCount 2\r\n"
                                     "\tcargoShipRespawnTime 30.000000\r\n";
        // The keys sit one tab deep, directly under the label. An extra heading or deeper
        // indentation for the controller would break the match, and both parts must give the same
        // bytes.
        EXPECT_EQ(TEXT_HEADER + "part\r\n" + expected,
                  Kvar::Test::WriteArchiveFile(refinery, u"part", ArchiveForm::Text, false));
        EXPECT_EQ(TEXT_HEADER + "part\r\n" + expected,
                  Kvar::Test::WriteArchiveFile(tradePort, u"part", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(refinery, u"part");
        Kvar::Test::ExpectArchiveRoundTrip(tradePort, u"part");
        capture.ExpectNone();
    }
}
