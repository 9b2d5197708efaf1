/*
 * Pins the conversion between the engine's UTF-16 paths with backslashes and native UTF-8 paths
 * with slashes, and the lookup that finds entries whose names differ in case. Pure text
 * conversions are checked with literals, while lookups run against real entries in a temporary
 * folder. ResolveNativePath matches the last name too, whereas ResolveNativeFolders leaves it as
 * asked. Results go to fixed-capacity strings in several calls, so overflow is checked as well:
 * some calls fail, ShowPath cuts the text.
 */
#include "Engine/Platform/NativePath.h"
#include "Engine/Platform/PathText.h"

#include "Engine/String/FixedString.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(NativePathTest, BackslashesBecomeSlashesAndTextBecomesUtf8)
    {
        // The doubled separator before Mesh stays doubled: plain conversion changes characters and
        // leaves the structure alone. U+00FC becomes the two bytes C3 BC.
        EXPECT_EQ(Platform::ToNativePath(u"..\\..\\DataSource\\\\Mesh\\Sch\u00FCtz.mesh"),
                  "../../DataSource//Mesh/Sch\xC3\xBCtz.mesh");
        FixedString<64> back;
        EXPECT_TRUE(Platform::FromNativePath("/tmp/a b/\xC3\xBC", back));
        EXPECT_EQ(std::u16string(back.Get()), u"\\tmp\\a b\\\u00FC");
        FixedString<4> small;
        EXPECT_FALSE(Platform::FromNativePath("/tmp/long", small));
    }

    // A report shows a path as the operating system writes it, so a user can
    // paste it: a user folder's path comes back with slashes, names as given.
    TEST(NativePathTest, AShownPathHasTheSystemsSeparators)
    {
        FixedString<64> internal;
        ASSERT_TRUE(Platform::FromNativePath("/tmp/a b", internal));
        ASSERT_TRUE(Platform::AppendPath(internal, u"Setting\\Pilot.user.setting"));
        FixedString<64> shown;
        Platform::ShowPath(internal.Get(), shown);
        EXPECT_EQ(u"/tmp/a b/Setting/Pilot.user.setting", std::u16string(shown.Get()));
        Platform::ShowPath(u"..\\..\\DataSource\\MESH\\x.mesh", shown);
        EXPECT_EQ(u"../../DataSource/MESH/x.mesh", std::u16string(shown.Get()));
        // Six units hold five characters and the terminator, which is just "/tmp/". ShowPath cuts
        // where FromNativePath fails.
        FixedString<6> small;
        Platform::ShowPath(u"\\tmp\\long", small);
        EXPECT_EQ(u"/tmp/", std::u16string(small.Get())) << "cut to fit";
    }

    TEST(NativePathTest, MissingNamesMatchEntriesThatDifferInCase)
    {
        TempFolder folder;
        folder.WriteBytes("Alpha/Beta/File.TXT", "x");
        // Two names differing only in case need a file system that keeps them apart; they give the
        // lookup more than one candidate.
        folder.MakeFolder("Twin");
        folder.MakeFolder("twin");
        const std::string root = folder.Native();
        struct Case
        {
            const char* asked;
            std::string found;
        };
        const Case cases[] = {
            {"Alpha/Beta/File.TXT", root + "/Alpha/Beta/File.TXT"},
            {"alpha/BETA/file.txt", root + "/Alpha/Beta/File.TXT"},
            // A missing last name keeps its spelling below the matched folders.
            {"ALPHA/beta/New.txt", root + "/Alpha/Beta/New.txt"},
            // Below a name that matches nothing, nothing is looked up.
            {"alpha/Gamma/beta", root + "/Alpha/Gamma/beta"},
            // An exact name wins; among case variants the first in byte order.
            {"twin", root + "/twin"},
            {"TWIN", root + "/Twin"},
            {"alpha/./beta/../BETA/file.txt", root + "/Alpha/./Beta/../Beta/File.TXT"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.asked);
            EXPECT_EQ(Platform::ResolveNativePath((folder.Path() + u"\\" + ToSystemPath(c.asked)).c_str()), c.found);
        }
    }

    TEST(NativePathTest, ANewFilesNameKeepsItsCaseBelowMatchedFolders)
    {
        TempFolder folder;
        folder.WriteBytes("Alpha/sample.bin", "x");
        const std::string root = folder.Native();
        struct Case
        {
            const char* asked;
            std::string found;
        };
        // SAMPLE.bin stays as asked although sample.bin exists, since the last name is the one a
        // new file would get. After a trailing slash the last name is empty, so alpha itself
        // counts as a folder and is matched.
        const Case cases[] = {
            {"alpha/SAMPLE.bin", root + "/Alpha/SAMPLE.bin"},
            {"ALPHA/sample.bin", root + "/Alpha/sample.bin"},
            {"alpha/", root + "/Alpha/"},
            {"missing/Name", root + "/missing/Name"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.asked);
            EXPECT_EQ(Platform::ResolveNativeFolders((folder.Path() + u"\\" + ToSystemPath(c.asked)).c_str()),
                      c.found);
        }
        EXPECT_EQ(Platform::ResolveNativeFolders(u"Name"), "Name");
        EXPECT_EQ(Platform::ResolveNativeFolders(u"\\Name"), "/Name");
    }

    TEST(NativePathTest, RelativePathsResolveFromTheWorkingDirectory)
    {
        TempFolder folder;
        folder.WriteBytes("DataSource/Mesh/Ship.mesh", "x");
        folder.MakeFolder("run/bin");
        ScopedWorkingDirectory workingDirectory(folder.Native("run/bin"));
        // Two steps up from run/bin reach the temporary folder. Unlike ToNativePath, the lookup
        // collapses the doubled separator into one slash.
        EXPECT_EQ(Platform::ResolveNativePath(u"..\\..\\datasource\\\\mesh\\SHIP.MESH"),
                  "../../DataSource/Mesh/Ship.mesh");
    }

    TEST(PathTextTest, AppendPutsOneBackslashBetween)
    {
        struct Case
        {
            const char16_t* path;
            const char16_t* more;
            const char16_t* result;
        };
        const Case cases[] = {
            {u"a", u"b", u"a\\b"},
            {u"a\\", u"b", u"a\\b"},
            {u"a", u"\\\\b", u"a\\b"},
            {u"", u"b", u"b"},
            {u"a", u"", u"a"},
            {u"\\tmp\\x", u"Pellimor Games", u"\\tmp\\x\\Pellimor Games"},
        };
        for (const Case& c : cases)
        {
            FixedString<260> path(c.path);
            EXPECT_TRUE(Platform::AppendPath(path, c.more));
            EXPECT_EQ(std::u16string(path.Get()), c.result);
        }
        // abc, a backslash and defg make 8 characters, and the terminator would need a ninth unit.
        // A failed append must leave the old text whole, without even the separator.
        FixedString<8> small(u"abc");
        EXPECT_FALSE(Platform::AppendPath(small, u"defg"));
        EXPECT_EQ(std::u16string(small.Get()), u"abc");
    }
}
