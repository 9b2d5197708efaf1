/*
 * Fills a temporary folder with files, folders and links, then opens a scan on it, pulls entries
 * with Next until it returns false and closes it. Names, kinds, the hidden flag and sizes must
 * match a fixed list in order, and a scan that never opened must yield nothing.
 */
#include "Engine/Platform/FolderScan.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    TEST(FolderScanTest, ListsEntriesSortedWithTheirKinds)
    {
        TempFolder folder;
        folder.WriteBytes("b.txt", "bb");
        folder.WriteBytes("A.txt", "a");
        folder.WriteBytes(".hidden", "");
        folder.MakeFolder("sub");
        folder.MakeLink("to-file", folder.Native("b.txt"));
        folder.MakeLink("to-folder", folder.Native("sub"));
        folder.MakeLink("dangling", folder.Native("none"));

        Platform::FolderScan scan;
        ASSERT_TRUE(scan.Open(folder.Path().c_str()));
        struct Seen
        {
            std::u16string name;
            FindData::Kind kind;
            bool hidden;
            uint64_t size;
            bool operator==(const Seen&) const = default;
        };
        std::vector<Seen> seen;
        FindData data;
        while (scan.Next(data))
        {
            seen.push_back({data.m_Name.Get(), data.m_Kind, data.m_IsHidden, data.m_Size});
        }
        EXPECT_TRUE(scan.Close());
        using K = FindData::Kind;
        // Order is by character code, not alphabet: '.' (0x2E), then 'A' (0x41), then the
        // lower-case names. A link to a file counts as that file, with its 2 bytes, while a link
        // to a folder or to nothing is Other with size 0.
        const std::vector<Seen> expected = {
            {u".hidden", K::File, true, 0},   {u"A.txt", K::File, false, 1},    {u"b.txt", K::File, false, 2},
            {u"dangling", K::Other, false, 0}, {u"sub", K::Folder, false, 0},    {u"to-file", K::File, false, 2},
            {u"to-folder", K::Other, false, 0},
        };
        EXPECT_TRUE(seen == expected);
        EXPECT_FALSE(scan.Next(data));
    }

    TEST(FolderScanTest, MissingFolderDoesNotOpen)
    {
        TempFolder folder;
        Platform::FolderScan scan;
        EXPECT_FALSE(scan.Open(folder.Path("none").c_str()));
        FindData data;
        EXPECT_FALSE(scan.Next(data));
        EXPECT_FALSE(scan.Close());
    }
}
