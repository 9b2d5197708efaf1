/*
 * Checks how a unit's sound lists and the minimum zoom distance setting are written to archives
 * and read back, above all when keys are missing, a list is too long or a sound name is unknown.
 * ReadBody carries a text body through a temporary file and an archive into the part's Read. A
 * ReportCapture collects what the read reports, and taking the reports empties it, so a later
 * check in the same test sees only newer ones. The sound name test also fills the global sound
 * data pool and has to release it again.
 */
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Engine/Sound/SoundSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::UnitSoundDefinitionTests
{
    namespace
    {
        // A UTF-8 byte order mark and the TXT line, which start every text archive here. The same
        // constant builds the input files and the expected output.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Reads the text body into the part, as a record reads it: at the
        // level of the file, not as a sub-object.
        template <class Part>
        bool ReadBody(Part& part, const std::string& body)
        {
            // Declared first so that the folder and its file are still there until the archive has
            // been closed.
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("part", TEXT_HEADER + body);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("part").c_str(), false);
            part.Read(*archive);
            // Asked before CloseArchive, because the archive pointer must not be used once it has
            // been given back.
            const bool isWhole = !archive->HasReadFailed();
            archives.CloseArchive(archive);
            return isWhole;
        }

        // Numbers the names from 0: SoundLines(2, "Yes") gives the lines for Yes0 and Yes1. A
        // sound's name therefore tells its place in the list.
        std::string SoundLines(int count, const char* prefix)
        {
            std::string lines;
            for (int i = 0; i < count; ++i)
            {
                lines += std::string("SoundID \"") + prefix + std::to_string(i) + "\"\r\n";
            }
            return lines;
        }
    }

    TEST(IUnitSoundDefinition, WritesEachTypesCountAndSoundsInTypeOrder)
    {
        Kvar::Test::ReportCapture capture;
        IUnitSoundDefinition def;
        def.GetSounds(UnitSoundType::ONCREATION).Add(SoundID(u"Built"));
        def.GetSounds(UnitSoundType::ONSTARTPHASEJUMP).Add(SoundID(u"Jump0"));
        def.GetSounds(UnitSoundType::ONSTARTPHASEJUMP).Add(SoundID(u"Jump1"));
        // Each type writes its count even when it is 0, and its sounds follow directly after that
        // count. The order is that of the types, not of the Add calls.
        EXPECT_EQ(TEXT_HEADER + "Sounds\r\n"
                                "\tNumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                "\tNumSoundsFor:ONCREATION 1\r\n"
                                "\tSoundID \"Built\"\r\n"
                                "\tNumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                "\tNumSoundsFor:ONSELECTED 0\r\n"
                                "\tNumSoundsFor:ONSTARTPHASEJUMP 2\r\n"
                                "\tSoundID \"Jump0\"\r\n"
                                "\tSoundID \"Jump1\"\r\n",
                  Kvar::Test::WriteArchiveFile(def, u"Sounds", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"Sounds");
        capture.ExpectNone();
    }

    TEST(IUnitSoundDefinition, MissingCountsReadAsNoSounds)
    {
        Kvar::Test::ReportCapture capture;
        IUnitSoundDefinition def;
        // A sound from before the read: it must be gone afterwards, which shows that a missing
        // count empties the list instead of leaving it alone.
        def.GetSounds(UnitSoundType::ONCREATION).Add(SoundID(u"Stale"));
        EXPECT_TRUE(ReadBody(def, "NumSoundsFor:ONSELECTED 0\r\n"));
        for (int type = 0; type < UnitSoundType::EnumSize; ++type)
        {
            EXPECT_EQ(0, def.GetSounds(UnitSoundType::Enum(type)).Size()) << type;
        }
        const std::vector<std::u16string> reports = capture.TakeWhats();
        // There are five types and the body names one, so four counts are missing. The read still
        // succeeds, since a missing count is reported but is no failure.
        ASSERT_EQ(4u, reports.size()) << "one per missing count key";
        for (const std::u16string& report : reports)
        {
            EXPECT_EQ(0u, report.find(u"Text FileArchive missing Label.")) << Kvar::Test::Narrow(report);
        }
    }

    TEST(IUnitSoundDefinition, KeepsSixSoundsOfATypeAndReadsOnInStep)
    {
        struct Case
        {
            // How many sounds the file lists; kept is how many of them the list holds afterwards.
            int count;
            int kept;
            std::vector<std::u16string> reports;
        };
        const Case cases[] = {
            {6, 6, {}},
            {7, 6, {u"More items than the list holds.\n"}},
            {20, 6, {u"More items than the list holds.\n"}},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            IUnitSoundDefinition def;
            // The overlong list is followed by another type on purpose. If the dropped sounds were
            // not read past, the ONSTARTPHASEJUMP count would not be found where it is expected.
            const bool isWhole = ReadBody(def, "NumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                               "NumSoundsFor:ONCREATION 0\r\n"
                                               "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                               "NumSoundsFor:ONSELECTED " +
                                                   std::to_string(c.count) + "\r\n" + SoundLines(c.count, "Yes") +
                                                   "NumSoundsFor:ONSTARTPHASEJUMP 1\r\nSoundID \"Jump\"\r\n");
            // Sounds it drops would be lost by writing it again: the read fails.
            EXPECT_EQ(c.count == c.kept, isWhole) << c.count;
            const IUnitSoundDefinition::SoundsVector& selected = def.GetSounds(UnitSoundType::ONSELECTED);
            // An assert, not an expect: the next line indexes element 5 and needs six sounds to be
            // there.
            ASSERT_EQ(c.kept, selected.Size()) << c.count;
            // Yes5 is the sixth name, so the first six are kept and the later ones dropped. With
            // 20 sounds there is still just one report, not one per dropped sound.
            EXPECT_EQ(std::u16string(u"Yes5"), selected[5].GetName()) << c.count;
            ASSERT_EQ(1, def.GetSounds(UnitSoundType::ONSTARTPHASEJUMP).Size()) << c.count;
            EXPECT_EQ(std::u16string(u"Jump"), def.GetSounds(UnitSoundType::ONSTARTPHASEJUMP)[0].GetName());
            EXPECT_EQ(c.reports, capture.TakeWhats()) << c.count;
        }
    }

    TEST(IUnitSoundDefinition, NamesTheLoadedSoundDataLacksAreReportedAndKept)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        data.AddFixture("SoundEffects.sounddata");
        // LASER and laser differ only in case, to show whether the lookup minds it.
        const std::string body = "NumSoundsFor:ONATTACKORDERISSUED 2\r\n"
                                 "SoundID \"LASER\"\r\n"
                                 "SoundID \"NO_SUCH_SOUND\"\r\n"
                                 "NumSoundsFor:ONCREATION 0\r\n"
                                 "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                 "NumSoundsFor:ONSELECTED 1\r\n"
                                 "SoundID \"laser\"\r\n"
                                 "NumSoundsFor:ONSTARTPHASEJUMP 0\r\n";
        IUnitSoundDefinition def;
        EXPECT_TRUE(ReadBody(def, body));
        capture.ExpectNone(); // no sound data loaded: nothing to check against, as in the tool

        SoundDataPool& soundData = g_SoundSystem.GetSoundDataPool();
        // From here on there is data to check names against, so the same body now gives reports.
        soundData.LoadEffects();
        EXPECT_TRUE(ReadBody(def, body));
        // LASER is found and laser is not: names are compared with their case. The reports follow
        // the order of the file.
        capture.Expect({u"SoundData does not exists for: NO_SUCH_SOUND\n", u"SoundData does not exists for: laser\n"});
        EXPECT_EQ(2, def.GetSounds(UnitSoundType::ONATTACKORDERISSUED).Size()) << "the names stay";
        // The pool is global and would otherwise stay filled for later tests. Once it is empty,
        // names are no longer checked.
        soundData.ReleaseAll();
        EXPECT_TRUE(ReadBody(def, body));
        capture.ExpectNone();
    }

    TEST(IUserInterfaceDef, KeepsTheRecordsDefaultWhenTheKeyIsMissing)
    {
        Kvar::Test::ReportCapture capture;
        IUserInterfaceDef def(1.25f);
        EXPECT_EQ(1.25f, def.GetMinZoomDistanceMult());
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            // Both start at 9, so a 1.25 after the read can only have come from the archive.
            IUserInterfaceDef fresh(9.0f);
            IUserInterfaceDef again(9.0f);
            Kvar::Test::ExpectArchiveRoundTripPass(def, fresh, again, u"UI", form, false);
            EXPECT_EQ(1.25f, fresh.GetMinZoomDistanceMult());
        }

        // The body lacks the key: the value stays at 1.25 and the one report says so.
        ReadBody(def, "something 1\r\n");
        EXPECT_EQ(1.25f, def.GetMinZoomDistanceMult());
        EXPECT_EQ(1u, capture.TakeWhats().size());

        ReadBody(def, "minZoomDistanceMult 4.5\r\n");
        EXPECT_EQ(4.5f, def.GetMinZoomDistanceMult());
        capture.ExpectNone();
    }
}
