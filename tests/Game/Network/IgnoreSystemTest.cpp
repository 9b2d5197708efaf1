// The ignore list on a user folder of its own: names matched ignoring case,
// "ignore.txt" rewritten whole with exactly the list after each change, and
// the list read back by a fresh list, as at the next start.

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "Support/UserFolderFile.h"

#include "Engine/File/Directories.h"
#include "Game/Network/IgnoreSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class IgnoreList : public ::testing::Test
        {
        protected:
            // "ignore.txt" in the "Setting" folder below the user data root.
            std::string FileRelative() const
            {
                return UserFolderFileRelative(folder, Directories::Index::Setting, "ignore.txt");
            }
            std::string File() const { return folder.ReadBytes(FileRelative()); }

            static std::string FileOf(const std::vector<std::string>& names)
            {
                std::string text = TEXT_FILE_HEADER + "nameCount " + std::to_string(names.size()) + "\r\n";
                for (const std::string& name : names)
                {
                    text += "name \"" + name + "\"\r\n";
                }
                return text;
            }

            static std::vector<std::u16string> Names(const IgnoreSystem& list)
            {
                std::vector<std::u16string> names;
                for (int i = 0; i < list.GetIgnoredNameCount(); ++i)
                {
                    names.emplace_back(list.GetIgnoredName(i));
                }
                return names;
            }

            ReportCapture capture;
            TempFolder folder;
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
            IgnoreSystem list;
        };
    }

    TEST_F(IgnoreList, EachChangeRewritesTheFileWithExactlyTheListAndNamesIgnoreCase)
    {
        list.AddIgnoredName(u"Vossa");
        EXPECT_EQ(FileOf({"Vossa"}), File());
        list.AddIgnoredName(u"Tarrow");
        list.AddIgnoredName(u"Quill");
        EXPECT_EQ(FileOf({"Vossa", "Tarrow", "Quill"}), File());

        EXPECT_TRUE(list.IsIgnored(u"vOSSA"));
        EXPECT_EQ(1, list.GetIgnoredNameIndex(u"TARROW"));
        EXPECT_EQ(-1, list.GetIgnoredNameIndex(u"Tarro"));

        // Removed in another case; the others keep their order.
        list.RemoveIgnoredName(u"tarrow");
        EXPECT_EQ(FileOf({"Vossa", "Quill"}), File());
        capture.ExpectNone();

        // An unlisted name: reported, and neither the list nor the file changes.
        folder.WriteBytes(FileRelative(), "untouched");
        list.RemoveIgnoredName(u"Nobody");
        capture.Expect({u"index != -1"});
        EXPECT_EQ("untouched", File());
        EXPECT_EQ((std::vector<std::u16string>{u"Vossa", u"Quill"}), Names(list));

        // The last name gone: an empty list is a count of 0 and no items.
        list.RemoveIgnoredName(u"VOSSA");
        list.RemoveIgnoredName(u"quill");
        EXPECT_EQ(FileOf({}), File());
        EXPECT_EQ(0, list.GetIgnoredNameCount());
        capture.ExpectNone();
    }

    TEST_F(IgnoreList, AFreshListReadsTheNamesBack)
    {
        IgnoreSystem nothingYet;
        EXPECT_FALSE(nothingYet.Load()) << "no file yet: an empty list, without a word";
        EXPECT_EQ(0, nothingYet.GetIgnoredNameCount());
        capture.ExpectNone();

        list.AddIgnoredName(u"Vossa");
        list.AddIgnoredName(u"Name With Spaces");
        IgnoreSystem restarted;
        EXPECT_TRUE(restarted.Load());
        EXPECT_EQ((std::vector<std::u16string>{u"Vossa", u"Name With Spaces"}), Names(restarted));
        EXPECT_TRUE(restarted.IsIgnored(u"vossa"));
        capture.ExpectNone();

        // A count the file cannot hold is refused before anything is made;
        // the read reports it and the list stays empty.
        folder.WriteBytes(FileRelative(), TEXT_FILE_HEADER + "nameCount 1000000000\r\nname \"Vossa\"\r\n");
        IgnoreSystem hostile;
        EXPECT_FALSE(hostile.Load());
        EXPECT_EQ(0, hostile.GetIgnoredNameCount());
        EXPECT_FALSE(capture.TakeAll().empty());
    }
}
