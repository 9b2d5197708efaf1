/*
 * Tests how enumeration values are stored in archives: by name, quoted in text files and as a
 * counted UTF-16 string in binary ones. Values go through ArchiveWriter and ArchiveReader, either
 * inside a small object that is written and read back, or from file bytes built by hand so that
 * misspelt names can be tried. Each test sets up a ReportCapture before it touches an archive,
 * then checks the reports along with the values and the archive's failure flags. An integer stored
 * after the enumeration shows whether the read position is still right after a bad name.
 */
#include "Engine/Archive/ArchiveEnumField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Platform/TextConversion.h"

#include "ArchiveTestFiles.h"
#include "Support/ShownPath.h"
#include "Support/ArchiveReports.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Outside an unnamed namespace: an enumeration's conversions are inline
// functions that not every test calls.
namespace Kvar::EnumFieldTestEnums
{
// X stores a value under its own identifier, XN under the string given with it. Plane is therefore
// stored as "plane-tree", and the text "Plane" does not convert.
#define KVAR_TEST_TREE(X, XN) X(Oak) X(Birch) XN(Plane, u"plane-tree")
    KVAR_NAMED_ENUM(Tree, KVAR_TEST_TREE)

    // -1 has no name, as some enumerations have it.
#define KVAR_TEST_SIDE(X, XN) X(FRONT) X(BACK)
    KVAR_NAMED_ENUM_WITH(Side, KVAR_TEST_SIDE, InvalidName::Unnamed, OutOfRange::Report)
}

namespace Kvar::ArchiveEnumFieldTests
{
    namespace
    {
        using EnumFieldTestEnums::Side;
        using EnumFieldTestEnums::Tree;

        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        // Four bytes, so the first value of a binary file starts at offset 4.
        const std::string BINARY_HEADER("BIN\n", 4);

        // One member typed as the enumeration, one stored as an int, and a
        // key after them that must still read.
        class Grove final : public Archivable
        {
        public:
            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }

            Tree::Enum m_Tree = Tree::Oak;
            // Held as a plain int, so the type alone does not say which enumeration names its
            // values.
            int m_Side = Side::BACK;
            int m_After = 0;

        private:
            // Both directions share this one list of fields. The binary form stores no keys, so
            // values are matched by order alone, and separate lists for reading and writing could
            // drift apart.
            template <class IO>
            void Transfer(IO& io)
            {
                io.Enum(u"tree", m_Tree);
                // The empty Side object only tells the call which enumeration's names to use, as
                // m_Side is an int.
                io.Enum(u"side", m_Side, Side{});
                io.Int(u"after", m_After);
            }
        };

        std::string Int32(int32_t value)
        {
            // Copies the value in the machine's own byte order, four bytes without any label,
            // which is how the binary form holds an int.
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // The file holding the name under "tree", then "after" 5, in the form.
        std::string TreeFile(ArchiveForm form, const std::u16string& name)
        {
            if (form == ArchiveForm::Text)
            {
                return TEXT_HEADER + "tree \"" + Platform::ToUtf8(name.c_str()) + "\"\r\nafter 5\r\n";
            }
            // The count is in UTF-16 units while the data is twice that in bytes, with no
            // terminator. "Birch" gives the count 5 and 10 bytes, so the whole file is 4 + 4 + 10
            // + 4 = 22 bytes. An empty name is a count of 0 followed directly by the 5.
            std::string bytes = BINARY_HEADER + Int32(int32_t(name.size()));
            bytes.append(reinterpret_cast<const char*>(name.data()), name.size() * 2);
            return bytes + Int32(5);
        }

        std::u16string Conversion(const std::u16string& text)
        {
            return u"Failed to convert '" + text + u"' to an enum value.";
        }
    }

    TEST(ArchiveEnumField, EveryValueRoundTripsByNameInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        // Tree starts at Invalid because its -1 has a name to store. Side starts at FRONT, since
        // its -1 has none and writing it would raise reports.
        for (int tree = Tree::Invalid; tree < Tree::EnumSize; ++tree)
        {
            for (int side = Side::FRONT; side < Side::EnumSize; ++side)
            {
                Grove grove;
                grove.m_Tree = Tree::Enum(tree);
                grove.m_Side = side;
                grove.m_After = 9;
                Kvar::Test::ExpectArchiveRoundTrip(grove, u"Grove");
                for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
                {
                    Grove read;
                    // The object read into starts with other contents: -7 is no Side value and
                    // m_After is 0, so the matches below can't come from values left untouched.
                    read.m_Tree = Tree::Birch;
                    read.m_Side = -7;
                    Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(grove, u"Grove", form, false), read,
                                                u"Grove", false);
                    EXPECT_EQ(tree, read.m_Tree);
                    EXPECT_EQ(side, read.m_Side);
                    EXPECT_EQ(9, read.m_After);
                }
            }
        }
        capture.ExpectNone();
    }

    TEST(ArchiveEnumField, TextFormIsTheQuotedName)
    {
        Kvar::Test::ReportCapture capture;
        Grove grove;
        grove.m_Tree = Tree::Plane;
        grove.m_Side = Side::FRONT;
        EXPECT_EQ(TEXT_HEADER + "Grove\r\n\ttree \"plane-tree\"\r\n\tside \"FRONT\"\r\n\tafter 0\r\n",
                  Kvar::Test::WriteArchiveFile(grove, u"Grove", ArchiveForm::Text, false));
        // Tree names its -1 like any other value, so it is written as "Invalid" without a report.
        grove.m_Tree = Tree::Invalid;
        EXPECT_EQ(TEXT_HEADER + "Grove\r\n\ttree \"Invalid\"\r\n\tside \"FRONT\"\r\n\tafter 0\r\n",
                  Kvar::Test::WriteArchiveFile(grove, u"Grove", ArchiveForm::Text, false));
    }

    // Only exact names convert; anything else is -1 with one report saying
    // where, and fails the read (written back as "Invalid" it would be lost);
    // the key after it still reads.
    TEST(ArchiveEnumField, StoredNamesConvertExactlyInBothForms)
    {
        struct Row
        {
            std::u16string stored;
            int expected;
            bool reported;
        };
        // "Invalid" and "invalid" both end as -1; only the report and the failed read tell a
        // stored -1 from a name that did not convert. Case, a trailing space and the identifier in
        // place of the XN string each count as a mismatch.
        const Row rows[] = {
            {u"Birch", Tree::Birch, false},
            {u"plane-tree", Tree::Plane, false},
            {u"Invalid", Tree::Invalid, false},
            {u"invalid", Tree::Invalid, true},
            {u"", Tree::Invalid, true},
            {u"Birch ", Tree::Invalid, true},
            {u"birch", Tree::Invalid, true},
            {u"Plane", Tree::Invalid, true},
        };
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            for (const Row& row : rows)
            {
                SCOPED_TRACE(Platform::ToUtf8(row.stored.c_str()) + (form == ArchiveForm::Text ? " text" : " binary"));
                // Made anew for each row, so a report is compared with the row that caused it.
                Kvar::Test::ReportCapture capture;
                Kvar::Test::ArchiveTestFiles files;
                FileArchive* archive = files.Read(TreeFile(form, row.stored));
                ASSERT_NE(nullptr, archive);
                ArchiveReader io{*archive};
                // Starts at Oak, which no row expects, so a read that left the variable alone
                // would be noticed.
                Tree::Enum tree = Tree::Oak;
                int after = 0;
                io.Enum(u"tree", tree);
                io.Int(u"after", after);
                EXPECT_EQ(row.expected, tree);
                EXPECT_EQ(5, after);
                EXPECT_EQ(row.reported, archive->HasReadFailed());
                // A name that fails to convert is still consumed in full; otherwise "after" would
                // be read from the wrong place, above all in the binary form, which has no keys to
                // find it by.
                EXPECT_FALSE(archive->HasUnreadInput());
                if (row.reported)
                {
                    capture.Expect({form == ArchiveForm::Text
                                        ? Kvar::Test::TextReadFailure(Conversion(row.stored), files.Path(), u"tree", 2,
                                                                      u"tree \"" + row.stored + u"\"\n")
                                        : Kvar::Test::BinaryReadFailure(Conversion(row.stored), files.Path(), u"tree",
                                                                        4)});
                }
                files.Close(archive);
            }
        }
    }

    // A missing key does not keep the old value: it gives -1, with the missing
    // label's report alone, and the line is left for the next key.
    TEST(ArchiveEnumField, MissingTextKeyGivesMinusOneAfterItsReport)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        // Only the text form is tried, since a binary file holds no keys that could be missing.
        FileArchive* archive = files.Read(TEXT_HEADER + "after 5\r\n");
        ASSERT_NE(nullptr, archive);
        ArchiveReader io{*archive};
        Tree::Enum tree = Tree::Birch;
        int after = 0;
        io.Enum(u"tree", tree);
        io.Int(u"after", after);
        // Unlike a name that does not convert, a missing key does not mark the read as failed,
        // although the value is lost in both cases.
        EXPECT_FALSE(archive->HasReadFailed());
        files.Close(archive);
        capture.Expect({u"Text FileArchive missing Label.\n\nFile: " + Kvar::Test::ShownPath(files.Path()) +
                        u"\nLabel: tree\nLine Number:2\nLine Contents:after 5\n\n"});
        EXPECT_EQ(Tree::Invalid, tree);
        EXPECT_EQ(5, after);
    }

    // A value with no name is written as "Invalid", so the file still loads
    // (as -1), and the write is marked as not faithful.
    TEST(ArchiveEnumField, ValueWithoutANameIsWrittenAsInvalid)
    {
        struct Row
        {
            const char* name;
            int tree;
            int side;
        };
        // Each row has one bad value and one good one, to show that the bad one does not disturb
        // its neighbour. EnumSize is just past the last Tree value; Side's -1 is in use but has no
        // name.
        const Row rows[] = {
            {"out of range", Tree::EnumSize, Side::BACK},
            {"unnamed -1", Tree::Oak, Side::Invalid},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Write(ArchiveForm::Text);
            ASSERT_NE(nullptr, archive);
            ArchiveWriter io{*archive};
            io.Enum(u"tree", Tree::Enum(row.tree));
            io.Enum(u"side", row.side, Side{});
            // Both kinds of bad value raise the same two reports in this order, and the good value
            // in the row adds none.
            capture.Expect({u"false", u"s != NULL"});
            EXPECT_TRUE(archive->HasWriteFailed());
            const std::string text = files.Finish(archive);
            const std::string tree = row.tree == Tree::EnumSize ? "Invalid" : "Oak";
            const std::string side = row.side == Side::Invalid ? "Invalid" : "BACK";
            EXPECT_EQ(TEXT_HEADER + "tree \"" + tree + "\"\r\nside \"" + side + "\"\r\n", text);

            // Reads back the very bytes just written, to prove that the replacement name loads.
            FileArchive* read = files.Read(text);
            ASSERT_NE(nullptr, read);
            ArchiveReader in{*read};
            Tree::Enum treeRead = Tree::Birch;
            int sideRead = Side::FRONT;
            in.Enum(u"tree", treeRead);
            in.Enum(u"side", sideRead, Side{});
            EXPECT_EQ(row.tree == Tree::EnumSize ? Tree::Invalid : Tree::Oak, treeRead);
            // Side accepts "Invalid" on reading even though it has no name for -1 on writing, so
            // -1 comes back as -1 and the read does not fail.
            EXPECT_EQ(row.side, sideRead);
            EXPECT_FALSE(read->HasReadFailed());
            files.Close(read);
        }
    }
}
