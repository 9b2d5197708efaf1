// The entity conversion as its users run it (the tool as a process, on the
// smallest real record, a planet connection, whose file is its type alone),
// and in process with the tests' gadget record, whose keys show the whole
// road: parts, own keys, counted lists. The table of sources that yield no
// definition runs the tool's entry point in process (ToolInProcess.h).

#include "Vextrel/ConversionTool.h"

#include "Support/ProcessRun.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestEntityRecord.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::EntityConversionTests
{
    namespace
    {
        // The hex escapes end at the T, which is no hex digit, so this is eight bytes: the three
        // of the UTF-8 byte order mark, the letters TXT, then CR and LF.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        // Four bytes with a bare LF. The length of 4 is what the checks below cut off or skip when
        // they look past the header.
        const std::string BINARY_HEADER("BIN\n", 4);

        // Opened as binary so that CR LF pairs arrive unchanged, since the tests compare byte for
        // byte. A file that cannot be opened gives an empty string and no failure here, which is
        // why callers check the content before relying on it.
        std::string ReadSample(const std::string& name = "PhaseLane")
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/Entity/" + name + ".entity", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        // Copies the value in the machine's own byte order. On a little-endian machine 2 becomes
        // 02 00 00 00.
        std::string Int32(int32_t value)
        {
            std::string bytes(4, '\0');
            std::memcpy(bytes.data(), &value, 4);
            return bytes;
        }

        // Builds a string as the binary form holds it: a count of UTF-16 units, not bytes, then
        // the units with no terminator. "Debris" gives the count 6 and 12 bytes of text, 16 bytes
        // in all.
        std::string BinaryString(const std::u16string& text)
        {
            std::string bytes = Int32(int32_t(text.size()));
            bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            return bytes;
        }

        // The working folder lies two levels down in the temporary tree, so relative look-ups by
        // the tool stay away from the real data. Files are passed by full path and do not depend
        // on it.
        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunProcess(VEXTREL_PATH, arguments, folder.Native("run/here"));
        }

        // The tables of sources the loader refuses run the tool in process
        // (ToolInProcess.h), in the same kind of folder.
        Kvar::Test::ProcessResult ConvertInProcess(const Kvar::Test::TempFolder& folder,
                                                   const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunToolInProcess(arguments, folder.Native("run/here"));
        }

        // "Clean" is about how the process ends, not about success: the expected code may be 1.
        // Standard output must be empty in both cases, and standard error may hold ordinary
        // reports but none of the listed signs.
        void ExpectCleanExit(const Kvar::Test::ProcessResult& run, int exitCode)
        {
            EXPECT_EQ(exitCode, run.exitCode) << run.standardError;
            EXPECT_EQ("", run.standardOutput);
            for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount", "ref == NULL",
                                     "def == NULL", "entityManifests"})
            {
                EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
            }
        }

        // Gives the last line without its newline. For "a\nb\n" end is 3, the newline before it is
        // found at 1, start is 2 and the result is "b". A text without a final newline works the
        // same way.
        std::string LastLine(const std::string& text)
        {
            const size_t end = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
            // With end at 0 there is nothing to search, and end - 1 would wrap round to the
            // largest size_t.
            const size_t newline = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
            const size_t start = newline == std::string::npos ? 0 : newline + 1;
            return text.substr(start, end - start);
        }

        // The tool in this process, with its reports captured.
        int RunInProcess(const std::vector<std::u16string>& arguments)
        {
            // The array borrows the characters of the strings in arguments, which outlive the call
            // to Run. Its first entry stands for the program name, and its length is passed on, as
            // no null pointer closes it.
            std::vector<const char16_t*> argv = {u"vextrel"};
            for (const std::u16string& argument : arguments)
            {
                argv.push_back(argument.c_str());
            }
            // The tool's output goes into a temporary file that the C library removes on fclose,
            // so it does not mix with the test's own output. Reports are caught by the
            // ReportCapture that the calling test holds.
            std::FILE* out = std::tmpfile();
            const int exitCode = ConversionTool::Run(int(argv.size()), argv.data(), out);
            std::fclose(out);
            return exitCode;
        }
    }

    TEST(EntityConversion, TextToBinaryToTextGivesTheSampleBack)
    {
        Kvar::Test::TempFolder folder;
        const std::string sample = ReadSample();
        // Fixes the sample's exact content, because the expected binary below is built by hand
        // from this one line and not from the file.
        ASSERT_EQ(TEXT_HEADER + "entityType \"PlanetConnection\"\r\n", sample);
        folder.WriteBytes("in/PhaseLane.entity", sample);

        // No form is named here, and binary is what the tool is expected to write then. The way
        // back has to ask for "txt".
        const Kvar::Test::ProcessResult toBinary =
            RunTool(folder, {"entity", folder.Native("in/PhaseLane.entity"), folder.Native("PhaseLane.bin")});
        ExpectCleanExit(toBinary, 0);
        EXPECT_EQ("", toBinary.standardError);
        // The whole file is expected: 4 bytes of header, 4 of count and 32 for the 16 letters of
        // the type, 40 in all.
        EXPECT_EQ(BINARY_HEADER + BinaryString(u"PlanetConnection"), folder.ReadBytes("PhaseLane.bin"));

        const Kvar::Test::ProcessResult back =
            RunTool(folder, {"entity", folder.Native("PhaseLane.bin"), folder.Native("back.entity"), "txt"});
        ExpectCleanExit(back, 0);
        EXPECT_EQ(sample, folder.ReadBytes("back.entity"));
    }

    // One shipped sample per record type: a connection (no keys), a buff and
    // an ability, each text -> binary -> text with a silent standard error.
    TEST(EntityConversion, EverySampleRecordTypeRoundTrips)
    {
        for (const char* name : {"PhaseLane", "Aura", "Overcharge"})
        {
            SCOPED_TRACE(name);
            Kvar::Test::TempFolder folder;
            const std::string sample = ReadSample(name);
            // An empty string means that the sample could not be read. Stopping here keeps that
            // from showing up as a conversion error.
            ASSERT_FALSE(sample.empty());
            folder.WriteBytes("in.entity", sample);
            const Kvar::Test::ProcessResult toBinary =
                RunTool(folder, {"entity", folder.Native("in.entity"), folder.Native("out.bin")});
            ExpectCleanExit(toBinary, 0);
            EXPECT_EQ("", toBinary.standardError);
            // Position 0 means that the file starts with the header. A header found further in
            // would fail.
            EXPECT_EQ(0u, folder.ReadBytes("out.bin").find(BINARY_HEADER));
            const Kvar::Test::ProcessResult toText =
                RunTool(folder, {"entity", folder.Native("out.bin"), folder.Native("back.entity"), "txt"});
            ExpectCleanExit(toText, 0);
            EXPECT_EQ("", toText.standardError);
            EXPECT_EQ(sample, folder.ReadBytes("back.entity"));
        }
    }

    // The longest base name that is accepted, counted without ".entity". The table below holds the
    // other side of the limit, 80 characters. Source and destination are both text here, so the
    // sample must come back unchanged.
    TEST(EntityConversion, ABaseNameOfSeventyNineCharactersConverts)
    {
        Kvar::Test::TempFolder folder;
        const std::string name = std::string(79, 'n') + ".entity";
        folder.WriteBytes(name, ReadSample());
        const Kvar::Test::ProcessResult run = RunTool(folder, {"entity", folder.Native(name), folder.Native("out"), "txt"});
        ExpectCleanExit(run, 0);
        EXPECT_EQ(ReadSample(), folder.ReadBytes("out"));
    }

    TEST(EntityConversion, ASourceThatYieldsNoDefinitionWritesNothing)
    {
        struct Case
        {
            const char* what;
            std::string fileName; // empty: the source does not exist
            std::string bytes;
            // A part of standard error, looked for anywhere in it. Some rows stop at "File: "
            // because the path that follows changes with the temporary folder.
            std::string report;
        };
        // One character more than the longest name that converts. It is used with and without an
        // extension, as the base name is 80 characters long either way.
        const std::string tooLong(80, 'n');
        // The rows go from a file that is not there, through types that cannot be used and names
        // that are too long, to broken content. The overlong type string claims 1000 units, 2000
        // bytes, and is followed by two.
        const Case cases[] = {
            {"missing source", "", "", ""},
            {"unknown type", "Thing.entity", TEXT_HEADER + "entityType \"Oddity\"\r\n",
             "Failed to convert 'Oddity' to an enum value.\n"},
            {"type in the wrong case", "Thing.entity", BINARY_HEADER + BinaryString(u"planetConnection"),
             "Failed to convert 'planetConnection' to an enum value.\n"},
            {"a type without a record", "Thing.entity", TEXT_HEADER + "entityType \"PlanetModuleSpaceMine\"\r\n",
             "Entity file of a type that has no record: nothing can read it.\n\nFile: "},
            {"no type at all", "Thing.entity", TEXT_HEADER + "somethingElse 1\r\n",
             "Entity file without its type: its first key is \"entityType\".\n\nFile: "},
            {"base name of 80 characters", tooLong + ".entity", ReadSample(),
             "EntityDefName is too long: " + tooLong + "\n"},
            {"base name of 80 characters and no extension", tooLong, ReadSample(),
             "EntityDefName is too long: " + tooLong + "\n"},
            {"a type string longer than the file", "Thing.entity", BINARY_HEADER + Int32(1000) + "ab", ""},
            {"not an archive", "Thing.entity", "entityType PlanetConnection\n", "Could not detect"},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::TempFolder folder;
            // For the missing source the path names a file that is not written, so the tool gets a
            // well-formed path with nothing behind it.
            const std::string source = folder.Native(c.fileName.empty() ? "Missing.entity" : "in/" + c.fileName);
            if (!c.fileName.empty())
            {
                folder.WriteBytes("in/" + c.fileName, c.bytes);
            }
            folder.WriteBytes("kept.entity", "kept");
            // Both destinations matter: a failed run must neither create a file nor touch one that
            // exists. The checks after the loop cover the two runs together.
            for (const char* destination : {"new.entity", "kept.entity"})
            {
                const Kvar::Test::ProcessResult run =
                    ConvertInProcess(folder, {"entity", source, folder.Native(destination), "txt"});
                ExpectCleanExit(run, 1);
                // An empty report is found at position 0 of whatever was written, so such a row
                // rests on the last line alone.
                EXPECT_NE(std::string::npos, run.standardError.find(c.report)) << c.what << "\n" << run.standardError;
                EXPECT_EQ("vextrel: could not read '" + source + "'; nothing was written.", LastLine(run.standardError))
                    << c.what;
            }
            EXPECT_FALSE(folder.Exists("new.entity")) << c.what;
            EXPECT_EQ("kept", folder.ReadBytes("kept.entity")) << c.what;
        }
    }

    // Source and destination are the same path, so the tool has to finish reading before it
    // replaces the file. The first run leaves binary in place of the text, and the second reads
    // that binary and must restore the sample.
    TEST(EntityConversion, AFileCanBeConvertedOntoItself)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("PhaseLane.entity", ReadSample());
        const std::string path = folder.Native("PhaseLane.entity");
        ExpectCleanExit(RunTool(folder, {"entity", path, path}), 0);
        EXPECT_EQ(BINARY_HEADER, folder.ReadBytes("PhaseLane.entity").substr(0, 4));
        ExpectCleanExit(RunTool(folder, {"entity", path, path, "txt"}), 0);
        EXPECT_EQ(ReadSample(), folder.ReadBytes("PhaseLane.entity"));
    }

    TEST(EntityConversion, ARecordWithKeysGoesThroughTheTool)
    {
        Kvar::Test::ReportCapture capture;
        // The record is registered in this process for the life of this object. The conversions
        // below therefore go through RunInProcess; a tool started as its own process would not
        // know the gadget.
        Kvar::Test::ScopedTestRecord gadget(EntityType::Debris);
        Kvar::Test::TempFolder folder;
        // A count of 0 is followed by no SoundID line and a count of 1 by one, while "upgrades"
        // holds its count and two names one tab deeper. The text must already be in the form the
        // tool writes, since it is compared whole after the way back.
        const std::string text = TEXT_HEADER +
                                 "entityType \"Debris\"\r\n"
                                 "minZoomDistanceMult 2.250000\r\n"
                                 "NumSoundsFor:ONATTACKORDERISSUED 0\r\n"
                                 "NumSoundsFor:ONCREATION 0\r\n"
                                 "NumSoundsFor:ONGENERALORDERISSUED 0\r\n"
                                 "NumSoundsFor:ONSELECTED 1\r\n"
                                 "SoundID \"Gadget_Yes\"\r\n"
                                 "NumSoundsFor:ONSTARTPHASEJUMP 0\r\n"
                                 "speed 12.500000\r\n"
                                 "EngineSoundID \"Engine_Hum\"\r\n"
                                 "ExplosionName \"Small\"\r\n"
                                 "upgrades\r\n"
                                 "\tcount 2\r\n"
                                 "\tentityDefName \"GadgetMk2\"\r\n"
                                 "\tentityDefName \"GadgetMk3\"\r\n";
        folder.WriteBytes("MyThing.entity", text);
        EXPECT_EQ(0, RunInProcess({u"entity", folder.Path("MyThing.entity"), folder.Path("MyThing.bin")}));
        const std::string binary = folder.ReadBytes("MyThing.bin");
        // 4 bytes of header, 4 of count and 12 for the six letters of "Debris".
        EXPECT_EQ(BINARY_HEADER + BinaryString(u"Debris"), binary.substr(0, 4 + 4 + 12));
        EXPECT_EQ(0, RunInProcess({u"entity", folder.Path("MyThing.bin"), folder.Path("back.entity"), u"txt"}));
        EXPECT_EQ(text, folder.ReadBytes("back.entity"));
        // Has to come before the damaged file is read, as that run is meant to report.
        capture.ExpectNone();

        // The same file with the names' count raised beyond what the file
        // holds: the read fails, so nothing is written.
        std::string hostile = binary;
        // The list ends the file, so its count is found from the back. Each name has 9 letters and
        // takes 4 + 18 = 22 bytes, which puts the 4-byte count 48 bytes before the end. A change
        // to the names or to what follows them must change this sum; the next check catches a
        // miss.
        const size_t countAt = binary.size() - (4 + 2 * 9) - (4 + 2 * 9) - 4;
        ASSERT_EQ(Int32(2), hostile.substr(countAt, 4));
        // Every name needs at least the four bytes of its own count, so this many would take 400
        // million bytes.
        std::memcpy(hostile.data() + countAt, Int32(100000000).data(), 4);
        folder.WriteBytes("Hostile.bin", hostile);
        EXPECT_EQ(1, RunInProcess({u"entity", folder.Path("Hostile.bin"), folder.Path("hostile.entity"), u"txt"}));
        EXPECT_FALSE(folder.Exists("hostile.entity"));
        const std::vector<std::u16string> reports = capture.TakeTexts();
        // The order counts: first the reader's complaint about the count, then the tool's closing
        // line. The latter keeps its newline here, as it does not pass through LastLine.
        ASSERT_EQ(2u, reports.size());
        EXPECT_EQ(0u, reports[0].find(u"Invalid count 'count'")) << Kvar::Test::Narrow(reports[0]);
        EXPECT_EQ(u"vextrel: could not read '" + folder.Path("Hostile.bin") + u"'; nothing was written.\n", reports[1]);
    }
}
