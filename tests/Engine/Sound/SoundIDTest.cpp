/*
 * Checks a list of sound names that hands its elements out in rotation and can be read from and
 * written to archives. The tests build a list with Sounds or read one from a small file in a
 * TempFolder, then look at the order of the names, the written text and the reports. The position
 * in the rotation belongs to the list and outlives a Read that replaces the elements, which is why
 * shrinking gets a test of its own.
 */
#include "Engine/Sound/SoundIDVector.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The first three bytes are the UTF-8 byte order mark. The last hex escape ends by itself
        // before the T, which is no hex digit.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER("BIN\n", 4);

        // Adding does not move the turn, so a list built here still starts its rotation at the
        // second name.
        SoundIDVector Sounds(std::initializer_list<const char16_t*> names)
        {
            SoundIDVector sounds;
            for (const char16_t* name : names)
            {
                sounds.Add(SoundID(name));
            }
            return sounds;
        }

        // Each call moves the turn, so it is also used as a plain statement to step the list on.
        std::u16string Next(SoundIDVector& sounds) { return sounds.GetNextSoundID().GetName(); }
    }

    TEST(SoundIDVector, HandsTheSoundsOutInTurnStartingAtTheSecond)
    {
        SoundIDVector three = Sounds({u"a", u"b", u"c"});
        // The indexes handed out are 1, 2, 0 and 1 again. With a single element the step wraps
        // straight back to index 0.
        EXPECT_EQ(u"b", Next(three));
        EXPECT_EQ(u"c", Next(three));
        EXPECT_EQ(u"a", Next(three));
        EXPECT_EQ(u"b", Next(three));

        SoundIDVector one = Sounds({u"only"});
        EXPECT_EQ(u"only", Next(one));
        EXPECT_EQ(u"only", Next(one));

        SoundIDVector none;
        EXPECT_EQ(u"", Next(none));
        // An empty list returns a reference as well, to an object that different lists share, so a
        // caller needs no check for emptiness.
        EXPECT_EQ(&none.GetNextSoundID(), &SoundIDVector().GetNextSoundID()) << "one shared empty name";
    }

    TEST(SoundIDVector, KeepsItsTurnWithinAListThatShrank)
    {
        Kvar::Test::ReportCapture capture;
        SoundIDVector sounds = Sounds({u"a", u"b", u"c", u"d"});
        // Three steps on four elements hand out b, c and d.
        Next(sounds);
        Next(sounds);
        Next(sounds); // the turn is now at element 3

        Kvar::Test::TempFolder folder;
        folder.WriteBytes("two", TEXT_HEADER + "soundCount 2\r\nsound \"x\"\r\nsound \"y\"\r\n");
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("two").c_str(), false);
        // Read replaces the four names but keeps the turn, which now points past the end of a list
        // of two. The next call must wrap to x at index 0 and not use the old position.
        sounds.Read(*archive);
        archives.CloseArchive(archive);
        ASSERT_EQ(2, sounds.Size());
        EXPECT_EQ(u"x", Next(sounds));
        EXPECT_EQ(u"y", Next(sounds));
        capture.ExpectNone();
    }

    TEST(SoundIDVector, IsACountedListOfNames)
    {
        Kvar::Test::ReportCapture capture;
        // The empty name in the middle must survive as an element, otherwise the count of 3 would
        // not match the names that follow.
        SoundIDVector sounds = Sounds({u"Explosion_Big", u"", u"Explosion_Small"});
        Kvar::Test::ExpectArchiveRoundTrip(sounds, u"explosionSounds");
        EXPECT_EQ(TEXT_HEADER + "explosionSounds\r\n\tsoundCount 3\r\n\tsound \"Explosion_Big\"\r\n\tsound \"\"\r\n"
                                "\tsound \"Explosion_Small\"\r\n",
                  Kvar::Test::WriteArchiveFile(sounds, u"explosionSounds", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

    TEST(SoundIDVector, RefusesACountTheFileCannotHold)
    {
        Kvar::Test::ReportCapture capture;
        std::string bytes = BINARY_HEADER;
        // The count claims 1073741824 names, but the file ends right after these four bytes.
        const int32_t hostile = 1 << 30;
        bytes.append(reinterpret_cast<const char*>(&hostile), 4);
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("hostile", bytes);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("hostile").c_str(), false);
        SoundIDVector sounds = Sounds({u"old"});
        sounds.Read(*archive);
        // The old element is gone too: a refused count leaves an empty list and marks the archive
        // as failed.
        EXPECT_EQ(0, sounds.Size());
        EXPECT_TRUE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        const std::vector<std::u16string> reports = capture.TakeTexts();
        ASSERT_EQ(1u, reports.size());
        // Position 0 means the report begins with this text; whatever follows it is left open.
        EXPECT_EQ(0u, reports[0].find(u"Invalid count 'soundCount'")) << Kvar::Test::Narrow(reports[0]);
    }

    TEST(SoundIDVector, OwnersReadTheSameListUnderTheirOwnKeys)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("themes", TEXT_HEADER + "musicThemeCount 2\r\nmusicTheme \"Calm\"\r\nmusicTheme \"Battle\"\r\n");
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("themes").c_str(), false);
        DynamicVector<SoundID, 1> themes;
        themes.Add(SoundID(u"discarded"));
        // The caller supplies the keys for the count and for the elements. Whatever the vector
        // held before is dropped, so the size is 2 and not 3.
        ReadSoundIDs(*archive, themes, u"musicThemeCount", u"musicTheme");
        archives.CloseArchive(archive);
        ASSERT_EQ(2, themes.Size());
        EXPECT_EQ(std::u16string(u"Battle"), themes[1].GetName());
        capture.ExpectNone();
    }
}
