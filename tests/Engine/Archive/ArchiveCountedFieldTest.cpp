/*
 * Pins down how a counted field, a count followed by that many items, is written and read through
 * ArchiveWriter and ArchiveReader in the text and binary forms. The typed tests run the same
 * checks over ten container types: Put fills one with Sample values, and Contents copies it into a
 * std::vector for comparison. Files come either from the writer or, where a count must be wrong or
 * exact, from strings built on the two headers and Int32. A ReportCapture stands ready in each
 * test, so reports can be compared along with the values and the archive's failed state.
 */
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DataStructures/List.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/String.h"

#include "ArchiveTestFiles.h"
#include "Support/ShownPath.h"
#include "Support/ArchiveReports.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Kvar::CountedFieldTestEnums
{
// The enum's Sample picks a value by i % 3, so a name added here needs that divisor raised as well
// to be covered.
#define KVAR_TEST_METAL(X, XN) X(Iron) X(Copper) X(Tin)
    KVAR_NAMED_ENUM(Metal, KVAR_TEST_METAL)
}

namespace Kvar
{
    namespace
    {
        using CountedFieldTestEnums::Metal;

        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        // The length is given, so exactly these four bytes are taken, without a terminator; the
        // first value then starts at byte 4, the offset expected in binary reports.
        const std::string BINARY_HEADER("BIN\n", 4);

        // Copies the bytes in the machine's own order; on a little-endian machine 3 becomes 03 00
        // 00 00, the layout the golden strings spell out.
        std::string Int32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // An element stored as a sub-object of two lines.
        class Requirement final : public Archivable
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
            bool operator==(const Requirement& other) const
            {
                return m_Level == other.m_Level && m_Name == other.m_Name;
            }

            int m_Level = 0;
            FixedString<32> m_Name;

        private:
            // One body for both directions keeps the reading and writing order the same. In the
            // binary form, which has no labels, that order is all that tells the level from the
            // name.
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(u"level", m_Level);
                io.String(u"name", m_Name);
            }
        };

        // An element stored as one labelled line.
        class DefName final : public SingleLineArchivable
        {
        public:
            // The label comes from the caller, so the element brings no key of its own and fits on
            // the item's line; the capacity passed along bounds what is read into the buffer.
            void Read(const char16_t* label, Archive& archive) override
            {
                archive.ReadString(label, m_Text.GetData(), m_Text.CAPACITY);
            }
            void Write(const char16_t* label, Archive& archive) override { archive.WriteString(label, m_Text.Get()); }
            bool operator==(const DefName& other) const { return m_Text == other.m_Text; }

            FixedString<64> m_Text;
        };

        // The i-th sample value of each element type; samples from 100 on
        // serve as old contents that a read must replace.
        template <class T>
        T Sample(int i);
        template <>
        Requirement Sample<Requirement>(int i)
        {
            Requirement r;
            r.m_Level = 10 + i;
            String::Format(r.m_Name, u"req %d", i);
            return r;
        }
        template <>
        DefName Sample<DefName>(int i)
        {
            DefName name;
            String::Format(name.m_Text, u"Def%d", i);
            return name;
        }
        template <>
        FixedString<256> Sample<FixedString<256>>(int i)
        {
            FixedString<256> text;
            String::Format(text, u"mesh_%d", i);
            return text;
        }
        // Halves like 0.5 and 100.5 are exact in a float and short in decimal, so values can be
        // compared for equality after a trip through text.
        template <>
        float Sample<float>(int i) { return 0.5f + float(i); }
        // Gives -1, 999, 1999, 2999, 3999 for 0 to 4, a negative value included; the FixedArray
        // test draws its expected contents from these numbers.
        template <>
        int Sample<int>(int i) { return i * 1000 - 1; }
        template <>
        bool Sample<bool>(int i) { return i % 2 == 0; }
        template <>
        Metal::Enum Sample<Metal::Enum>(int i) { return Metal::Enum(i % 3); }

        template <class T, int N>
        void Put(FixedVector<T, N>& c, int n, int first)
        {
            c.Clear();
            for (int i = 0; i < n; ++i)
            {
                c.Add(Sample<T>(first + i));
            }
        }
        // Ignores n, because the array always holds N items. A typed test that asks for 0 or 1
        // elements therefore still gets a full array of this kind.
        template <class T, int N>
        void Put(FixedArray<T, N>& c, int, int first)
        {
            for (int i = 0; i < N; ++i)
            {
                c[i] = Sample<T>(first + i);
            }
        }
        template <class T, int G>
        void Put(DynamicVector<T, G>& c, int n, int first)
        {
            c.SetMaxSize(n, false);
            for (int i = 0; i < n; ++i)
            {
                c.Add(Sample<T>(first + i));
            }
        }
        template <class T>
        void Put(DynamicArray<T>& c, int n, int first)
        {
            c.SetSize(n);
            for (int i = 0; i < n; ++i)
            {
                c[i] = Sample<T>(first + i);
            }
        }
        template <class T, class F>
        void Put(List<T, F>& c, int n, int first)
        {
            c.Clear();
            for (int i = 0; i < n; ++i)
            {
                c.PushBack(Sample<T>(first + i));
            }
        }

        // The element type is deduced from the iterator and stripped of reference and const, so
        // the result is an independent copy. That lets a test keep the old contents as a snapshot,
        // or compare a container with a literal list.
        template <class C>
        auto Contents(const C& c)
        {
            std::vector<std::decay_t<decltype(*c.begin())>> values;
            for (const auto& value : c)
            {
                values.push_back(value);
            }
            return values;
        }

        // Marks the one kind that cannot be emptied. Where a read leaves the other containers with
        // size 0, the tests expect a FixedArray to keep its old values.
        template <class C>
        inline constexpr bool IS_FIXED_ARRAY = false;
        template <class T, int N>
        inline constexpr bool IS_FIXED_ARRAY<FixedArray<T, N>> = true;

        // One counted field between two plain keys, so that a field that
        // reads too much or too little shows in the key after it.
        template <class C>
        class Holder final : public Archivable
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

            int m_Before = 0;
            C m_Items;
            int m_After = 0;

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                io.Int(u"before", m_Before);
                io.Counted(u"itemCount", u"item", m_Items);
                io.Int(u"after", m_After);
            }
        };

        // Only the reason part of a report. TextReadFailure and BinaryReadFailure wrap it with the
        // file, the key and the place.
        std::u16string BadCount(const char16_t* key, int count)
        {
            return u"Invalid count '" + std::u16string(key) + u"' = " +
                   Platform::ToUtf16(std::to_string(count).c_str()) +
                   u": negative, or more items than the rest of the input can hold.";
        }

        std::u16string MissingLabel(const std::u16string& path, const char16_t* label, int lineNumber,
                                    const std::u16string& line)
        {
            return u"Text FileArchive missing Label.\n\nFile: " + Kvar::Test::ShownPath(path) + u"\nLabel: " + label + u"\nLine Number:" +
                   Platform::ToUtf16(std::to_string(lineNumber).c_str()) + u"\nLine Contents:" + line + u"\n";
        }
    }

    template <class C>
    class ArchiveCountedFieldKinds : public ::testing::Test
    {
    };

    using ContainerKinds = ::testing::Types<FixedVector<Requirement, 4>, FixedVector<FixedString<256>, 3>,
                                            FixedArray<float, 3>, FixedArray<bool, 2>, DynamicVector<Requirement, 1>,
                                            DynamicVector<int, 0>, DynamicVector<Metal::Enum, 1>,
                                            DynamicArray<DefName>, List<Requirement>, List<int>>;
    // Each TYPED_TEST below runs once per listed type. The sizes go up to 3, so a FixedVector in
    // the list needs room for at least 3 items.
    TYPED_TEST_SUITE(ArchiveCountedFieldKinds, ContainerKinds);

    TYPED_TEST(ArchiveCountedFieldKinds, ReadingBackGivesTheSameElementsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        for (int size : {0, 1, 3})
        {
            Holder<TypeParam> original;
            original.m_Before = 4;
            Put(original.m_Items, size, 0);
            original.m_After = 6;
            Kvar::Test::ExpectArchiveRoundTrip(original, u"Holder");
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
                Holder<TypeParam> read;
                // The target starts with two old items numbered from 100. Reading size 0 must
                // therefore empty a resizable container, size 1 shrink it and size 3 grow it, so
                // contents that are added to rather than replaced would show.
                Put(read.m_Items, 2, 100);
                Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(original, u"Holder", form, false), read,
                                            u"Holder", false);
                EXPECT_EQ(Contents(original.m_Items), Contents(read.m_Items));
                // Still 6 only if the field consumed exactly its own items; one int too few or too
                // many would shift what the binary form reads here.
                EXPECT_EQ(6, read.m_After);
            }
        }
        capture.ExpectNone();
    }

    // A count the rest of the file cannot hold (in the binary form: more items
    // than bytes allow; in the text form: more items than the bytes left hold
    // lines that begin with the item key) is reported
    // once, reads nothing and allocates nothing, and fails the read.
    TYPED_TEST(ArchiveCountedFieldKinds, HostileCountReadsNothingAndFailsTheRead)
    {
        struct Row
        {
            const char* name;
            std::string file;
            int count;
            std::u16string line; // empty for the binary form
        };
        // In the binary rows the two ints after the count leave 8 bytes, so 9 is the smallest
        // count that exceeds them even at one byte per item. The first text row claims 5 with only
        // two item lines. The lowest int is a case of its own, having no positive counterpart.
        const Row rows[] = {
            {"binary, huge", BINARY_HEADER + Int32(0x7FFFFFFF) + Int32(1) + Int32(2), 0x7FFFFFFF, u""},
            {"binary, negative", BINARY_HEADER + Int32(-1) + Int32(1) + Int32(2), -1, u""},
            {"binary, one item more than bytes", BINARY_HEADER + Int32(9) + Int32(1) + Int32(2), 9, u""},
            {"text, beyond the bytes left", TEXT_HEADER + "itemCount 5\r\nitem 1\r\nitem 2\r\n", 5, u"itemCount 5\n"},
            {"text, negative", TEXT_HEADER + "itemCount -1\r\nitem 1\r\n", -1, u"itemCount -1\n"},
            {"text, the lowest", TEXT_HEADER + "itemCount -2147483648\r\nitem 1\r\n", INT32_MIN,
             u"itemCount -2147483648\n"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(row.file);
            ASSERT_NE(nullptr, archive);
            TypeParam items;
            Put(items, 2, 100);
            const auto before = Contents(items);
            ArchiveReader io{*archive};
            io.Counted(u"itemCount", u"item", items);
            // Where: the count's line, or its byte offset after the header.
            capture.Expect({row.line.empty()
                                ? Kvar::Test::BinaryReadFailure(BadCount(u"itemCount", row.count), files.Path(),
                                                                u"itemCount", 4)
                                : Kvar::Test::TextReadFailure(BadCount(u"itemCount", row.count), files.Path(),
                                                              u"itemCount", 2, row.line)});
            EXPECT_TRUE(archive->HasReadFailed());
            if constexpr (IS_FIXED_ARRAY<TypeParam>)
            {
                EXPECT_EQ(before, Contents(items));
            }
            else
            {
                EXPECT_EQ(0, items.Size());
            }
            // Compiled only for containers that offer GetMaxSize. A maximum of 0 shows that the
            // count led to no allocation and that the room Put had made for two items is gone too.
            if constexpr (requires { items.GetMaxSize(); })
            {
                EXPECT_EQ(0, items.GetMaxSize());
            }
            files.Close(archive);
        }
    }

    // A count key missing from a text file reads as 0, and the line stays
    // for the next key.
    TYPED_TEST(ArchiveCountedFieldKinds, MissingTextCountReadsAsZero)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::ArchiveTestFiles files;
        // The file holds nothing but the key after the field, so Counted meets "after" where it
        // looks for "itemCount" and has to leave that line for the Int read that follows.
        FileArchive* archive = files.Read(TEXT_HEADER + "after 6\r\n");
        ASSERT_NE(nullptr, archive);
        TypeParam items;
        Put(items, 2, 100);
        const auto before = Contents(items);
        int after = 0;
        ArchiveReader io{*archive};
        io.Counted(u"itemCount", u"item", items);
        io.Int(u"after", after);
        EXPECT_FALSE(archive->HasReadFailed());
        // The missing key is reported, with the line the next key read, as
        // the file closes.
        const std::u16string missing = MissingLabel(files.Path(), u"itemCount", 2, u"after 6\n");
        files.Close(archive);
        capture.Expect({missing});
        // The FixedArray keeps its values without failing the read, whereas a stored count other
        // than N does fail it, as a later test shows.
        if constexpr (IS_FIXED_ARRAY<TypeParam>)
        {
            EXPECT_EQ(before, Contents(items));
        }
        else
        {
            EXPECT_EQ(0, items.Size());
        }
        EXPECT_EQ(6, after);
    }

    // Every item the file holds is read, kept or not, so the next key reads
    // in both forms: the text form stays in step, the binary form aligned.
    TEST(ArchiveCountedField, FixedVectorKeepsWhatFitsAndReadsTheRest)
    {
        struct Row
        {
            const char* name;
            FixedVectorForm form;
            std::vector<std::u16string> reports;
            // The last report is then the archive's word on the failed read.
            bool fails;
        };
        // The form decides how a surplus is treated: Capped and Plain report it and fail the read,
        // while PlainKept raises the list's own assertion text once, though two items do not fit,
        // and lets the read succeed.
        const Row rows[] = {
            {"capped", FixedVectorForm::Capped,
             {u"levelRequirementCount exceeds the maximum allowed. 5 requested but only 3 allowed. If a larger "
              u"number is needed bug a programmer!"},
             true},
            {"plain", FixedVectorForm::Plain, {u"More items than the list holds."}, true},
            {"kept plain", FixedVectorForm::PlainKept, {u"m_CurrentSize < MAX_SIZE"}, false},
        };
        for (const Row& row : rows)
        {
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                SCOPED_TRACE(std::string(row.name) + (form == ArchiveForm::Text ? " text" : " binary"));
                Kvar::Test::ReportCapture capture;
                Kvar::Test::ArchiveTestFiles files;
                FixedVector<Requirement, 5> five;
                Put(five, 5, 0);
                FileArchive* out = files.Write(form);
                ASSERT_NE(nullptr, out);
                ArchiveWriter writer{*out};
                writer.Counted(u"levelRequirementCount", u"levelRequirement", five);
                writer.Int(u"next", 77);
                FileArchive* archive = files.Read(files.Finish(out));
                ASSERT_NE(nullptr, archive);

                FixedVector<Requirement, 3> three;
                Put(three, 1, 100);
                int next = 0;
                ArchiveReader io{*archive};
                io.Counted(u"levelRequirementCount", u"levelRequirement", three, row.form);
                io.Int(u"next", next);
                // The assertion, if any, then what failed and where: the count.
                std::vector<std::u16string> expected(row.reports.begin(), row.reports.end() - (row.fails ? 1 : 0));
                // The reason in a failing row is matched with its place added, so it was left out
                // of the copied list above. Those rows have a single reason, which makes the copy
                // empty; the kept plain row copies its text as it stands.
                if (row.fails)
                {
                    expected.push_back(form == ArchiveForm::Text
                                           ? Kvar::Test::TextReadFailure(row.reports.back(), files.Path(),
                                                                         u"levelRequirementCount", 2,
                                                                         u"levelRequirementCount 5\n")
                                           : Kvar::Test::BinaryReadFailure(row.reports.back(), files.Path(),
                                                                           u"levelRequirementCount", 4));
                }
                EXPECT_EQ(expected, capture.TakeTexts());
                EXPECT_EQ(Contents(three), (std::vector<Requirement>{Sample<Requirement>(0), Sample<Requirement>(1),
                                                                     Sample<Requirement>(2)}));
                // Proves the two surplus items were consumed: otherwise the binary form would read
                // the level of item 3, which is 13, in place of 77.
                EXPECT_EQ(77, next);
                EXPECT_EQ(row.fails, archive->HasReadFailed());
                EXPECT_FALSE(archive->HasUnreadInput());
                files.Close(archive);
            }
        }
    }

    TEST(ArchiveCountedField, FixedArrayIsAlwaysWrittenWholeAndReadsWhatItIsGiven)
    {
        Kvar::Test::ReportCapture capture;
        // Written whole, whatever it holds.
        Holder<FixedArray<int, 3>> whole;
        whole.m_Items[0] = 5;
        whole.m_Items[1] = -1;
        whole.m_Items[2] = 0;
        EXPECT_EQ(TEXT_HEADER +
                      "Holder\r\n\tbefore 0\r\n\titemCount 3\r\n\titem 5\r\n\titem -1\r\n\titem 0\r\n"
                      "\tafter 0\r\n",
                  Kvar::Test::WriteArchiveFile(whole, u"Holder", ArchiveForm::Text, false));
        // The labels, Holder included, vanish: what remains is before, the count, three items and
        // after, six ints or 24 bytes behind the header.
        EXPECT_EQ(BINARY_HEADER + Int32(0) + Int32(3) + Int32(5) + Int32(-1) + Int32(0) + Int32(0),
                  Kvar::Test::WriteArchiveFile(whole, u"Holder", ArchiveForm::Binary, false));

        // Fewer items than N keep the rest, more are read past, in both
        // forms; either fails the read, since the list always holds N.
        struct Row
        {
            int stored;
            std::vector<int> expected;
        };
        // The target starts as 1999, 2999, 3999 and the file holds -1, 999, 1999 and so on. Two
        // stored items replace the first two and leave 3999; five fill all three places, and the
        // last two, 2999 and 3999, are read past.
        const Row rows[] = {
            {2, {-1, 999, 3999}},
            {5, {-1, 999, 1999}},
        };
        for (const Row& row : rows)
        {
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                SCOPED_TRACE(std::to_string(row.stored) + (form == ArchiveForm::Text ? " text" : " binary"));
                Holder<DynamicVector<int, 0>> stored;
                Put(stored.m_Items, row.stored, 0);
                stored.m_After = 8;
                Holder<FixedArray<int, 3>> read;
                Put(read.m_Items, 3, 2);
                Kvar::Test::ArchiveTestFiles files;
                FileArchive* archive = files.Read(Kvar::Test::WriteArchiveFile(stored, u"Holder", form, false));
                ASSERT_NE(nullptr, archive);
                archive->ReadObject(u"Holder", read);
                capture.ExpectWhat({u"itemCount: the list always holds 3 items, not " +
                                    Platform::ToUtf16(std::to_string(row.stored).c_str()) + u".\n"});
                EXPECT_EQ(row.expected, Contents(read.m_Items));
                EXPECT_EQ(8, read.m_After);
                EXPECT_TRUE(archive->HasReadFailed());
                files.Close(archive);
            }
        }
    }

    // The bound is what the input can hold, no tighter: a count whose items
    // just fit is read, in the text form also when the last line has no break.
    TEST(ArchiveCountedField, CountThatJustFitsIsRead)
    {
        struct Row
        {
            const char* name;
            std::string file;
            bool lastLineWithoutBreak;
        };
        // In the last row item 8 ends with the file. Counting lines by their breaks would find one
        // item line after the count and wrongly refuse 2.
        const Row rows[] = {
            {"binary", BINARY_HEADER + Int32(2) + Int32(7) + Int32(8), false},
            {"text", TEXT_HEADER + "itemCount 2\r\nitem 7\r\nitem 8\r\n", false},
            {"text, no last break", TEXT_HEADER + "itemCount 2\r\nitem 7\r\nitem 8", true},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive = files.Read(row.file);
            ASSERT_NE(nullptr, archive);
            DynamicVector<int, 0> items;
            ArchiveReader io{*archive};
            io.Counted(u"itemCount", u"item", items);
            EXPECT_EQ((std::vector<int>{7, 8}), Contents(items));
            EXPECT_EQ(2, items.GetMaxSize());
            EXPECT_FALSE(archive->HasReadFailed());
            // A last line without its break is harmless, and nothing is said.
            files.Close(archive);
        }
    }

    // The text form counts the lines left once; later counts are bounded by
    // what is left after the lines read since.
    TEST(ArchiveCountedField, LaterTextCountsAreBoundedByTheLinesStillLeft)
    {
        // Both fields use the key "item", and four such lines follow the first count. A second
        // count of 3 is below that total but above the two lines left after the first field took
        // its share, so only a bound that shrinks with reading refuses it.
        for (int second : {2, 3})
        {
            SCOPED_TRACE(second);
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ArchiveTestFiles files;
            FileArchive* archive =
                files.Read(TEXT_HEADER + "firstCount 2\r\nitem 1\r\nitem 2\r\nsecondCount " + std::to_string(second) +
                           "\r\nitem 3\r\nitem 4\r\n");
            ASSERT_NE(nullptr, archive);
            List<int> first;
            DynamicVector<int, 0> rest;
            ArchiveReader io{*archive};
            io.Counted(u"firstCount", u"item", first);
            io.Counted(u"secondCount", u"item", rest);
            EXPECT_EQ((std::vector<int>{1, 2}), Contents(first));
            if (second == 2)
            {
                EXPECT_EQ((std::vector<int>{3, 4}), Contents(rest));
                EXPECT_FALSE(archive->HasReadFailed());
            }
            else
            {
                capture.Expect({Kvar::Test::TextReadFailure(BadCount(u"secondCount", 3), files.Path(), u"secondCount",
                                                            5, u"secondCount 3\n")});
                EXPECT_EQ(0, rest.Size());
                EXPECT_TRUE(archive->HasReadFailed());
            }
            files.Close(archive);
        }
    }

    // The counted form on disk: the count as an unsigned int, then one line
    // (or block) per item under the item key; labels vanish in binary.
    TEST(ArchiveCountedField, GoldenForms)
    {
        Kvar::Test::ReportCapture capture;
        Holder<List<Requirement>> list;
        Put(list.m_Items, 2, 0);
        // A sub-object gets its item key on a line alone, with its own keys one tab deeper; the
        // count is written before the items, so a reader knows the number in advance.
        EXPECT_EQ(TEXT_HEADER +
                      "Holder\r\n\tbefore 0\r\n\titemCount 2\r\n"
                      "\titem\r\n\t\tlevel 10\r\n\t\tname \"req 0\"\r\n"
                      "\titem\r\n\t\tlevel 11\r\n\t\tname \"req 1\"\r\n"
                      "\tafter 0\r\n",
                  Kvar::Test::WriteArchiveFile(list, u"Holder", ArchiveForm::Text, false));

        Holder<DynamicVector<Metal::Enum, 1>> metals;
        Put(metals.m_Items, 2, 1);
        // Enum values are stored by name, quoted like a string, so the file does not depend on
        // their numbers.
        EXPECT_EQ(TEXT_HEADER + "Holder\r\n\tbefore 0\r\n\titemCount 2\r\n\titem \"Copper\"\r\n\titem \"Tin\"\r\n"
                                "\tafter 0\r\n",
                  Kvar::Test::WriteArchiveFile(metals, u"Holder", ArchiveForm::Text, false));
        // A binary string is a four-byte length in characters followed by two bytes for each, with
        // no terminator: 4 + 3 * 2 = 10 here and 4 + 6 * 2 = 16 for Copper. The sizes are passed
        // because the bytes include zeros, at the first of which a plain literal would end.
        const std::string tin("\x03\x00\x00\x00T\x00i\x00n\x00", 10);
        // The literal is split before C and e because both are hexadecimal digits and would
        // otherwise be taken into the \x00 escape in front of them.
        const std::string copper("\x06\x00\x00\x00" "C\x00o\x00p\x00p\x00" "e\x00r\x00", 16);
        EXPECT_EQ(BINARY_HEADER + Int32(0) + Int32(2) + copper + tin + Int32(0),
                  Kvar::Test::WriteArchiveFile(metals, u"Holder", ArchiveForm::Binary, false));
    }
}
