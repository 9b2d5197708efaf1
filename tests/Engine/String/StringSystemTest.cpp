/*
 * Drives StringSystem through real files in a temporary folder tree and checks what the table
 * holds, what a failed lookup returns and exactly which reports are raised. The fixture writes a
 * text or binary string file into DataSource/String, then loads a table with the working directory
 * set to Run/Here, so that the relative search finds that folder. ReportCapture collects the
 * reports for comparison. The report of a failed lookup is state shared by the whole process,
 * because it goes out only once. Tests that could be disturbed by it use it up first, and the test
 * that checks it runs in a process of its own.
 */
#include "Engine/String/StringSystem.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // A data tree two levels above the working directory, where the data
        // file search looks last ("..\..\DataSource\String").
        class StringFiles : public ::testing::Test
        {
        protected:
            // gtest builds a new fixture object for each test, so files written by one test are
            // not found by the next.
            Kvar::Test::TempFolder folder;
            // Null stands for "not set". Without this, a KVAR_LANGUAGE from the developer's own
            // shell could pick another file than English.str and add reports that the tests do not
            // expect.
            Kvar::Test::ScopedEnvironmentVariable language{"KVAR_LANGUAGE", nullptr};

            // Two levels deep, so that going up twice from Run/Here ends at the root of the
            // folder, where Write puts DataSource/String.
            void SetUp() override { folder.MakeFolder("Run/Here"); }

            // Takes the bytes as they are, so one helper serves both the text form and the binary
            // form with its embedded zeros. Writing the same name again replaces the content,
            // which the reload test relies on.
            void Write(const std::string& fileName, const std::string& bytes)
            {
                folder.WriteBytes("DataSource/String/" + fileName, bytes);
            }

            // Loads a fresh table from inside the tree.
            std::unique_ptr<StringSystem> Load()
            {
                // Has to be in place before Load, because the search path is relative to the
                // working directory.
                Kvar::Test::ScopedWorkingDirectory here(folder.Native("Run/Here"));
                auto table = std::make_unique<StringSystem>();
                table->Load();
                return table;
            }
        };

        // Builds one entry of the text form. The value is not escaped here: "First\\nSecond" in a
        // test reaches the file as a backslash and an n, and it is the loader that turns the pair
        // into a line feed.
        std::string Entry(const std::string& id, const std::string& value)
        {
            return "StringInfo\n\tID \"" + id + "\"\n\tValue \"" + value + "\"\n";
        }

        // Appends a string in the binary form: a 4-byte count of 16-bit units, not of bytes, then
        // the units without a terminator. "IDSBye" becomes the count 6 and 12 bytes; an empty
        // string is just the count 0.
        void AppendUnits(std::string& bytes, const std::u16string& text)
        {
            const int32_t count = int32_t(text.size());
            bytes.append(reinterpret_cast<const char*>(&count), 4);
            bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        }

        // Later misses are silent once one was reported in this process; a
        // test that must not depend on which test ran first spends it here.
        void SpendTheMissReport()
        {
            // This inner capture takes what the lookup on the unstarted table reports, so that
            // nothing of it reaches the capture of the calling test, which goes on to expect no
            // reports.
            Kvar::Test::ReportCapture capture;
            StringSystem empty;
            empty.GetString(u"IDSNothing");
            capture.TakeAll();
        }
    }

    // Of two entries with the same ID the one nearer the start of the file wins. IDs are compared
    // with case and over their whole length: IDSPause and IDSPausedX, one letter short and one
    // letter long, must both miss.
    TEST_F(StringFiles, LookupsTakeTheFirstOfEqualIDsExactly)
    {
        Kvar::Test::ReportCapture capture;
        // The entries take positions 0 to 4 in this order, so the second IDSPaused is at 2 and the
        // lower-case one at 3. Lookup by ID cannot reach position 2, but lookup by position can.
        Write("English.str", "TXT\nNumStrings 5\n" + Entry("IDSPaused", "Paused") +
                                 Entry("IDSTwoLines", "First\\nSecond\\n") + Entry("IDSPaused", "Second copy") +
                                 Entry("idspaused", "lower case") + Entry("IDSEmpty", ""));
        const auto table = Load();
        capture.ExpectNone();
        // Three of the lookups below miss. If this were the first miss of the process, its report
        // would break the ExpectNone after the loop.
        SpendTheMissReport();

        EXPECT_TRUE(table->HasStartedUp());
        EXPECT_EQ(std::u16string(u"English"), table->GetLanguage());
        ASSERT_EQ(5, table->GetStringCount());
        // IDSEmpty shows that an empty value is a hit: it gives an empty string, while an unknown
        // ID gives "String Not Found".
        const struct
        {
            const char16_t* id;
            const char16_t* value;
        } lookups[] = {
            {u"IDSPaused", u"Paused"},
            {u"idspaused", u"lower case"},
            {u"IDSTwoLines", u"First\nSecond\n"},
            {u"IDSEmpty", u""},
            {u"IDSPause", u"String Not Found"},
            {u"IDSPausedX", u"String Not Found"},
            {u"", u"String Not Found"},
        };
        for (const auto& lookup : lookups)
        {
            EXPECT_EQ(std::u16string(lookup.value), table->GetString(lookup.id)) << Kvar::Test::Narrow(lookup.id);
        }
        // Positions follow the file.
        EXPECT_EQ(std::u16string(u"Second copy"), table->GetStringAt(2));
        EXPECT_EQ(std::u16string(u"idspaused"), table->GetIDAt(3));
        capture.ExpectNone();
        // With five entries the last valid position is 4. One past it is reported and answered
        // with an empty string, not with the not-found text.
        EXPECT_EQ(std::u16string(u""), table->GetStringAt(5));
        capture.ExpectWhat({u"i < size"});
    }

    // The binary form follows the same rules as the text form: a backslash and n in a value become
    // a line feed, and an empty value is a valid entry.
    TEST_F(StringFiles, TheBinaryFormReadsAlike)
    {
        Kvar::Test::ReportCapture capture;
        // The line "BIN" names the form. A 4-byte entry count follows, then the ID and the value
        // of each entry in turn.
        std::string bytes = "BIN\n";
        const uint32_t count = 2;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        AppendUnits(bytes, u"IDSHello");
        AppendUnits(bytes, u"Hall\u00F6\\n");
        AppendUnits(bytes, u"IDSBye");
        AppendUnits(bytes, u"");
        Write("English.str", bytes);
        const auto table = Load();
        ASSERT_EQ(2, table->GetStringCount());
        EXPECT_EQ(std::u16string(u"Hall\u00F6\n"), table->GetString(u"IDSHello"));
        EXPECT_EQ(std::u16string(u""), table->GetString(u"IDSBye"));
        capture.ExpectNone();
    }

    // The variable picks the file by name, and English is used whenever the name is refused or has
    // no file. Besides the reports and the language name, the value of IDSYes shows which file was
    // really read.
    TEST_F(StringFiles, TheLanguageComesFromTheEnvironmentWhenItsFileExists)
    {
        Write("English.str", "TXT\nNumStrings 1\n" + Entry("IDSYes", "Yes"));
        Write("German.str", "TXT\nNumStrings 1\n" + Entry("IDSYes", "Ja"));
        struct Case
        {
            const char* variable; // NULL: not set
            const char16_t* language;
            std::vector<std::u16string> reports;
        };
        // One character more than the 127 that are allowed. The string must outlive the cases,
        // which keep only a pointer to its characters.
        const std::string tooLong(128, 'a');
        // An unset and an empty variable both count as no choice and stay silent. A name that
        // passes the check is reported as found before its file is looked for, so French gives two
        // reports and German one.
        const Case cases[] = {
            {nullptr, u"English", {}},
            {"", u"English", {}},
            {"German",
             u"German",
             {u"Found Language in Environment (KVAR_LANGUAGE): German\n"}},
            {"French",
             u"English",
             {u"Found Language in Environment (KVAR_LANGUAGE): French\n",
              u"Language data file not found. Ignoring...\n"}},
            // Anything but a plain name could reach outside the data folder.
            {"../String/German",
             u"English",
             {u"The language '../String/German' in KVAR_LANGUAGE is not a plain name (letters, digits, '_' and '-'); "
              u"it is ignored.\n"}},
            {"Ger man",
             u"English",
             {u"The language 'Ger man' in KVAR_LANGUAGE is not a plain name (letters, digits, '_' and '-'); it is "
              u"ignored.\n"}},
            {"Fran\xC3\xA7" "ais",
             u"English",
             {u"The language 'Fran\u00E7ais' in KVAR_LANGUAGE is not a plain name (letters, digits, '_' and '-'); it "
              u"is ignored.\n"}},
            {tooLong.c_str(),
             u"English",
             {u"The language in KVAR_LANGUAGE is longer than 127 characters; it is ignored.\n"}},
            {"\xFF",
             u"English",
             {u"The language in KVAR_LANGUAGE is not valid UTF-8; it is ignored.\n"}},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ScopedEnvironmentVariable variable("KVAR_LANGUAGE", c.variable);
            const auto table = Load();
            // Compares the whole list, so an extra report or a different order fails as well.
            EXPECT_EQ(c.reports, capture.TakeWhats()) << (c.variable ? c.variable : "(not set)");
            EXPECT_EQ(std::u16string(c.language), table->GetLanguage());
            // Building a std::u16string makes this a comparison of text; two plain char16_t
            // pointers would be compared by address.
            EXPECT_EQ(std::u16string(c.language == std::u16string(u"German") ? u"Ja" : u"Yes"),
                      table->GetString(u"IDSYes"));
        }
    }

    // Having started up means that Load has run, not that a file was found. Without a file the
    // table is started and empty, and the missing file is reported; a file with a count of 0 ends
    // in the same state silently.
    TEST_F(StringFiles, AMissingOrEmptyFileGivesAnEmptyStartedTable)
    {
        Kvar::Test::ReportCapture capture;
        SpendTheMissReport();
        const auto missing = Load();
        capture.ExpectWhat({u"Failed to find data file 'English.str'. (SubPath = String)\n"});
        EXPECT_TRUE(missing->HasStartedUp());
        EXPECT_EQ(0, missing->GetStringCount());
        EXPECT_EQ(std::u16string(u"String Not Found"), missing->GetString(u"IDSYes"));

        Write("English.str", "TXT\nNumStrings 0\n");
        const auto empty = Load();
        EXPECT_TRUE(empty->HasStartedUp());
        EXPECT_EQ(0, empty->GetStringCount());
        capture.ExpectNone();
    }

    // A negative count, or one too large for what is left of the input, is refused as a whole. The
    // good entry that follows it in each case is not kept either, and the table still counts as
    // started.
    TEST_F(StringFiles, ACountTheFileCannotHoldReadsNothing)
    {
        std::string binary = "BIN\n";
        // The largest positive 32-bit signed value, 2147483647, so it is refused for its size and
        // not for its sign.
        const uint32_t count = 0x7FFFFFFF;
        binary.append(reinterpret_cast<const char*>(&count), 4);
        AppendUnits(binary, u"IDSYes");
        AppendUnits(binary, u"Yes");
        const struct
        {
            const char* form;
            std::string bytes;
            const char16_t* report;
        } cases[] = {
            {"binary", binary,
             u"Invalid count 'NumStrings' = 2147483647: negative, or more items than the rest of the input can hold.\n"},
            {"text", "TXT\nNumStrings 5\n" + Entry("IDSYes", "Yes"),
             u"Invalid count 'NumStrings' = 5: negative, or more items than the rest of the input can hold.\n"},
            {"text", "TXT\nNumStrings -1\n" + Entry("IDSYes", "Yes"),
             u"Invalid count 'NumStrings' = -1: negative, or more items than the rest of the input can hold.\n"},
        };
        for (const auto& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            Write("English.str", c.bytes);
            const auto table = Load();
            capture.ExpectWhat({c.report});
            EXPECT_TRUE(table->HasStartedUp()) << c.form;
            EXPECT_EQ(0, table->GetStringCount()) << c.form;
        }
    }

    // One short read spoils the whole file: IDSYes was complete, yet the table ends up empty
    // instead of holding half of the entries.
    TEST_F(StringFiles, ADamagedFileIsNotUsed)
    {
        Kvar::Test::ReportCapture capture;
        // Two entries promised, the second cut short in its Value.
        std::string bytes = "BIN\n";
        const uint32_t count = 2;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        AppendUnits(bytes, u"IDSYes");
        AppendUnits(bytes, u"Yes");
        AppendUnits(bytes, u"IDSNo");
        // The count promises 9 units, or 18 bytes, but only the one unit 'N' follows. The explicit
        // length 6 is needed because append would otherwise stop at the first zero byte.
        bytes.append("\x09\0\0\0N\0", 6);
        Write("English.str", bytes);
        const auto table = Load();
        EXPECT_FALSE(capture.TakeWhats().empty()) << "the archive reports the short read";
        EXPECT_TRUE(table->HasStartedUp());
        EXPECT_EQ(0, table->GetStringCount());
    }

    // Callers could not tell such a value from a failed lookup, so loading it raises a report. The
    // entry still counts.
    TEST_F(StringFiles, AValueEqualToTheNotFoundTextIsReportedAndKept)
    {
        Kvar::Test::ReportCapture capture;
        Write("English.str", "TXT\nNumStrings 1\n" + Entry("IDSOdd", "String Not Found"));
        const auto table = Load();
        capture.ExpectWhat({u"String::Compare(temp, notFoundErrorString) != 0"});
        EXPECT_EQ(1, table->GetStringCount());
    }

    TEST_F(StringFiles, ReloadingReadsTheFileAgain)
    {
        Kvar::Test::ReportCapture capture;
        Write("English.str", "TXT\nNumStrings 1\n" + Entry("IDSYes", "Yes"));
        // Held for the whole test, unlike in the fixture's Load, because this table is loaded
        // three times and each time searches from the working directory.
        Kvar::Test::ScopedWorkingDirectory here(folder.Native("Run/Here"));
        StringSystem table;
        table.Load();
        Write("English.str", "TXT\nNumStrings 1\n" + Entry("IDSYes", "Jawohl"));
        table.Unload();
        EXPECT_FALSE(table.HasStartedUp());
        EXPECT_EQ(0, table.GetStringCount());
        table.Load();
        EXPECT_EQ(std::u16string(u"Jawohl"), table.GetString(u"IDSYes"));

        // Loading over a table that was not emptied is reported, and the table is replaced.
        table.Load();
        capture.ExpectWhat({u"m_Strings.Size() == 0"});
        EXPECT_EQ(1, table.GetStringCount());
        capture.ExpectNone();
    }

    // An entry can be read but not written: Write raises a report and leaves the archive
    // untouched, which the empty trace shows.
    TEST(StringSystem, EntriesAreNeverWritten)
    {
        Kvar::Test::ReportCapture capture;
        StringSystem::StringInfo info;
        info.m_ID = u"IDSYes";
        info.m_Value = u"Yes";
        Kvar::Test::TraceArchive archive;
        info.Write(archive);
        capture.ExpectWhat({u"false"});
        EXPECT_TRUE(archive.GetTrace().empty());
    }

    namespace
    {
        // Three misses in a fresh process: only the first is reported.
        [[noreturn]] void MissThreeTimesAndExit()
        {
            Kvar::Test::ReportCapture capture;
            // Never loaded, so each lookup first reports m_HasStartedUp. Together with the single
            // miss report that makes four reports for three lookups.
            StringSystem table;
            const std::u16string first = table.GetString(u"IDSMissing");
            // A different ID, and then the first one again: the miss report is held back for the
            // process as a whole, not for each ID.
            const std::u16string second = table.GetString(u"IDSAlsoMissing");
            const std::u16string third = table.GetString(u"IDSMissing");
            const std::vector<std::u16string> expected = {
                u"m_HasStartedUp",
                u"Failed to find StringID: 'IDSMissing'.  NOTE: Any following StringID failures will be supressed.\n",
                u"m_HasStartedUp",
                u"m_HasStartedUp",
            };
            const bool asExpected = capture.TakeWhats() == expected && first == u"String Not Found" &&
                                    second == first && third == first;
            // Carries the result to the parent process as the exit code. _Exit ends the process at
            // once, without running destructors or exit handlers that could still change the
            // outcome.
            std::_Exit(asExpected ? 0 : 1);
        }
    }

    // The miss report belongs to the process, so this runs in a new one.
    TEST(StringSystemDeathTest, OnlyTheFirstMissOfTheProcessIsReported)
    {
        // The threadsafe style starts the test program anew for the child. A plain fork would copy
        // this process, in which an earlier test may already have used up the miss report.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(MissThreeTimesAndExit(), ::testing::ExitedWithCode(0), "");
    }
}
