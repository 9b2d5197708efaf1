// The brushes conversion as its users run it: the tool as a process, files
// in a temporary folder. The sample set (samples/Brushes/Sample.brushes: one
// brush of each content kind, four textures) is the text the tool writes for
// it, byte for byte. The table of sources that cannot be read runs the tool
// in process (ToolInProcess.h).

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER = "BIN\n";

        std::string ReadSample()
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/Brushes/Sample.brushes", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        // The tool run two levels below the folder, so that the folder's
        // "DataSource/Textures" is the tool's "..\..\DataSource\Textures".
        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunProcess(VEXTREL_PATH, arguments, folder.Native("run/here"));
        }

        Kvar::Test::ProcessResult ConvertInProcess(const Kvar::Test::TempFolder& folder,
                                                   const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunToolInProcess(arguments, folder.Native("run/here"));
        }

        // The textures the sample names, so that the tool finds every one.
        void AddSampleTextures(const Kvar::Test::TempFolder& folder)
        {
            for (const char* name : {"WindowSkin.dds", "TabSkin.tga", "ScrollSkin.dds", "ScrollSkinLit.tga"})
            {
                folder.WriteBytes(std::string("DataSource/Textures/") + name, "");
            }
        }

        // Nothing but the tool's own lines on standard output; on standard
        // error no sign of the sanitizers and none of the exit-time checks
        // (open files and archives, textures left in the texture system).
        void ExpectCleanExit(const Kvar::Test::ProcessResult& run, int exitCode)
        {
            EXPECT_EQ(exitCode, run.exitCode) << run.standardError;
            EXPECT_EQ("", run.standardOutput);
            for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount", "m_FileTextures",
                                     "refCount", "ElementCount == 0U"})
            {
                EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
            }
        }

        std::string LastLine(const std::string& text)
        {
            std::string trimmed = text;
            while (!trimmed.empty() && trimmed.back() == '\n')
            {
                trimmed.pop_back();
            }
            const size_t start = trimmed.rfind('\n');
            return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
        }

        std::string Int32(int32_t value)
        {
            return std::string(reinterpret_cast<const char*>(&value), 4);
        }

        std::string Utf16(const std::string& ascii)
        {
            std::string bytes = Int32(int32_t(ascii.size()));
            for (char c : ascii)
            {
                bytes += c;
                bytes += '\0';
            }
            return bytes;
        }
    }

    TEST(BrushesConversion, TextToBinaryToTextGivesTheSampleBack)
    {
        Kvar::Test::TempFolder folder;
        AddSampleTextures(folder);
        const std::string sample = ReadSample();
        ASSERT_FALSE(sample.empty());
        folder.WriteBytes("in/Sample.brushes", sample);

        const Kvar::Test::ProcessResult toBinary =
            RunTool(folder, {"brushes", folder.Native("in/Sample.brushes"), folder.Native("Sample.bin")});
        ExpectCleanExit(toBinary, 0);
        EXPECT_EQ("", toBinary.standardError);
        const std::string binary = folder.ReadBytes("Sample.bin");
        // The set's own keys: a one-byte bool, then the count.
        EXPECT_EQ(BINARY_HEADER + std::string(1, '\0') + Int32(4) + Utf16("CloseButton") + Utf16("Simple"),
                  binary.substr(0, 4 + 1 + 4 + 26 + 16));

        const Kvar::Test::ProcessResult toText =
            RunTool(folder, {"brushes", folder.Native("Sample.bin"), folder.Native("Back.brushes"), "txt"});
        ExpectCleanExit(toText, 0);
        EXPECT_EQ("", toText.standardError);
        EXPECT_EQ(sample, folder.ReadBytes("Back.brushes"));
    }

    TEST(BrushesConversion, BrushesComeBackInTheirSmallestKindWithTheTextureSystemsNames)
    {
        Kvar::Test::TempFolder folder;
        std::string text = TEXT_HEADER + "onlyLoadOnDemand TRUE\r\nbrushCount 1\r\nbrush\r\n\tname \"Tab\"\r\n"
                                         "\tcontent \"States\"\r\n";
        for (const char* state : {"Disabled", "Pressed", "CursorOver", "Focused", "Normal"})
        {
            text += std::string("\t") + state + "\r\n\t\tfileName \"..\\Art\\Tabs.tga\"\r\n"
                                                "\t\tpixelBox [ 0 , 8 , 40 , 16 ]\r\n";
        }
        folder.WriteBytes("Tabs.brushes", text);
        const Kvar::Test::ProcessResult run =
            RunTool(folder, {"brushes", folder.Native("Tabs.brushes"), folder.Native("Out.brushes"), "txt"});
        ExpectCleanExit(run, 0);
        // The texture need not exist: a debug line, and the name is kept.
        EXPECT_EQ("*** TextureSystem could not find file (Tabs) within TextureSystem's working directory "
                  "(Textures).\n",
                  run.standardError);
        EXPECT_EQ(TEXT_HEADER + "onlyLoadOnDemand TRUE\r\nbrushCount 1\r\nbrush\r\n\tname \"Tab\"\r\n"
                                "\tcontent \"Simple\"\r\n\tfileName \"Tabs\"\r\n\tpixelBox [ 0 , 8 , 40 , 16 ]\r\n",
                  folder.ReadBytes("Out.brushes"));
    }

    TEST(BrushesConversion, ASourceThatCannotBeReadWritesNothing)
    {
        Kvar::Test::TempFolder folder;
        const std::string longName = std::string(300, 'n') + ".brushes";
        struct Case
        {
            const char* name;
            std::string file;  // written when not empty
            std::string bytes;
        };
        const Case cases[] = {
            {"missing", "", ""},
            {"not an archive", "junk.brushes", "hello\r\n"},
            {"a count the file cannot hold", "hostile.brushes",
             BINARY_HEADER + std::string(1, '\0') + Int32(1000000) + Utf16("A")},
            {"cut short in a brush", "short.brushes",
             BINARY_HEADER + std::string(1, '\0') + Int32(1) + Utf16("A") + Utf16("Simple") + Int32(3)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const std::string source = folder.Native(c.file.empty() ? "missing.brushes" : c.file);
            if (!c.file.empty())
            {
                folder.WriteBytes(c.file, c.bytes);
            }
            for (const char* form : {"txt", "bin"})
            {
                const Kvar::Test::ProcessResult run =
                    ConvertInProcess(folder, {"brushes", source, folder.Native("out.brushes"), form});
                ExpectCleanExit(run, 1);
                EXPECT_EQ("vextrel: could not read '" + source + "'; nothing was written.", LastLine(run.standardError));
                EXPECT_FALSE(folder.Exists("out.brushes"));
            }
        }

        // An existing destination is left as it was.
        folder.WriteBytes("kept.brushes", "old");
        const Kvar::Test::ProcessResult run =
            RunTool(folder, {"brushes", folder.Native("missing.brushes"), folder.Native("kept.brushes")});
        ExpectCleanExit(run, 1);
        EXPECT_EQ("old", folder.ReadBytes("kept.brushes"));

        // A path longer than the set's file name holds is looked for whole
        // (this one's name is longer than the system takes).
        const Kvar::Test::ProcessResult tooLong = RunTool(folder, {"brushes", longName, folder.Native("out.brushes")});
        ExpectCleanExit(tooLong, 1);
        EXPECT_NE(std::string::npos, tooLong.standardError.find("Failed to Open File: '" + longName + "'\n"))
            << tooLong.standardError;
        EXPECT_FALSE(folder.Exists("out.brushes"));
    }

    TEST(BrushesConversion, ADestinationThatCannotBeWrittenFails)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Empty.brushes", TEXT_HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount 0\r\n");
        folder.MakeFolder("AFolder");
        const Kvar::Test::ProcessResult run =
            RunTool(folder, {"brushes", folder.Native("Empty.brushes"), folder.Native("AFolder")});
        ExpectCleanExit(run, 1);
        EXPECT_EQ("vextrel: could not write '" + folder.Native("AFolder") + "'; it was left as it was.",
                  LastLine(run.standardError));
    }

    TEST(BrushesConversion, AFileCanBeConvertedOntoItself)
    {
        Kvar::Test::TempFolder folder;
        AddSampleTextures(folder);
        folder.WriteBytes("Sample.brushes", ReadSample());
        ExpectCleanExit(RunTool(folder, {"brushes", folder.Native("Sample.brushes"), folder.Native("Sample.brushes")}), 0);
        EXPECT_EQ(BINARY_HEADER, folder.ReadBytes("Sample.brushes").substr(0, 4));
        ExpectCleanExit(
            RunTool(folder, {"brushes", folder.Native("Sample.brushes"), folder.Native("Sample.brushes"), "txt"}), 0);
        EXPECT_EQ(ReadSample(), folder.ReadBytes("Sample.brushes"));
    }
}
