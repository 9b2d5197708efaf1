// The mesh conversion as its users run it: the tool as a process, files in a
// temporary folder. The sample mesh (samples/Mesh/Sample.mesh: two materials,
// a point, four vertices, two triangles) is the text the tool writes for its
// data, byte for byte. The table of sources that do not read whole runs the
// tool in process (ToolInProcess.h).

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::MeshConversionTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        const std::string BINARY_HEADER = "BIN\n";

        std::string ReadSample()
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/Mesh/Sample.mesh", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        // The tool run in a folder of the temporary tree whose "..\..\DataSource"
        // does not exist, so that no mesh is found by accident.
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

        // Nothing but the tool's own lines on standard output; on standard
        // error no sign of the sanitizers and none of the exit-time checks
        // (open files, open archives, meshes and pooled elements left).
        void ExpectCleanExit(const Kvar::Test::ProcessResult& run, int exitCode)
        {
            EXPECT_EQ(exitCode, run.exitCode) << run.standardError;
            EXPECT_EQ("", run.standardOutput);
            for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount", "m_MeshPtrVector",
                                     "ElementCount == 0U"})
            {
                EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
            }
        }

        std::string LastLine(const std::string& text)
        {
            const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
            const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
            return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
        }

        std::string ConvertToBinary(const Kvar::Test::TempFolder& folder)
        {
            folder.WriteBytes("in/Sample.mesh", ReadSample());
            const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("in/Sample.mesh"), folder.Native("Sample.bin")});
            EXPECT_EQ(0, run.exitCode) << run.standardError;
            return folder.ReadBytes("Sample.bin");
        }
    }

    TEST(MeshConversion, OnlyTxtSelectsTheTextForm)
    {
        struct Case
        {
            std::vector<std::string> formatWord;
            const std::string* header;
        };
        const Case cases[] = {
            {{"txt"}, &TEXT_HEADER},  {{"TXT"}, &BINARY_HEADER}, {{"text"}, &BINARY_HEADER},
            {{"Txt"}, &BINARY_HEADER}, {{"bin"}, &BINARY_HEADER}, {{}, &BINARY_HEADER},
        };
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Sample.mesh", ReadSample());
        for (const Case& c : cases)
        {
            for (const char* typeWord : {"mesh", "MESH"})
            {
                std::vector<std::string> arguments = {typeWord, folder.Native("Sample.mesh"), folder.Native("out")};
                arguments.insert(arguments.end(), c.formatWord.begin(), c.formatWord.end());
                const Kvar::Test::ProcessResult run = RunTool(folder, arguments);
                const std::string word = c.formatWord.empty() ? "(none)" : c.formatWord[0];
                ExpectCleanExit(run, 0);
                EXPECT_EQ("", run.standardError) << word;
                EXPECT_EQ(*c.header, folder.ReadBytes("out").substr(0, c.header->size())) << typeWord << " " << word;
            }
        }
    }

    TEST(MeshConversion, TextToBinaryToTextGivesTheSameKeysAndValues)
    {
        Kvar::Test::TempFolder folder;
        const std::string sample = ReadSample();
        ASSERT_FALSE(sample.empty());
        const std::string binary = ConvertToBinary(folder);
        EXPECT_EQ(BINARY_HEADER, binary.substr(0, 4));

        const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("Sample.bin"), folder.Native("back.mesh"), "txt"});
        ExpectCleanExit(run, 0);
        EXPECT_EQ(sample, folder.ReadBytes("back.mesh"));
    }

    TEST(MeshConversion, TheCachedListsAreRebuiltAndTheVertexColourWrittenAs0)
    {
        // The same mesh with stale direction lists and coloured vertices, as an
        // older writer could have left it: neither survives a conversion.
        const std::string sample = ReadSample();
        std::string stale = sample;
        const auto replace = [&stale](const std::string& from, const std::string& to) {
            const size_t at = stale.find(from);
            ASSERT_NE(std::string::npos, at) << from;
            stale.replace(at, from.size(), to);
        };
        replace("\tNumCachedVertexIndicesInDirection:UP 2\r\n\tIndex 0\r\n\tIndex 1\r\n",
                "\tNumCachedVertexIndicesInDirection:UP 3\r\n\tIndex 3\r\n\tIndex 2\r\n\tIndex 1\r\n");
        replace("\tNumCachedVertexIndicesInDirection:BACK 0\r\n",
                "\tNumCachedVertexIndicesInDirection:BACK 1\r\n\tIndex 7\r\n");
        replace("\t\tColor 0\r\n", "\t\tColor ff336699\r\n");
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("stale.mesh", stale);
        for (const char* form : {"txt", "bin"})
        {
            const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("stale.mesh"), folder.Native("out"), form});
            ExpectCleanExit(run, 0);
            const Kvar::Test::ProcessResult back = RunTool(folder, {"mesh", folder.Native("out"), folder.Native("back.mesh"), "txt"});
            ExpectCleanExit(back, 0);
            EXPECT_EQ(sample, folder.ReadBytes("back.mesh")) << form;
        }
    }

    TEST(MeshConversion, AMeshNameIsLookedForInTheSourceTree)
    {
        // The tool runs in run/here, so "..\..\DataSource" is the folder below;
        // a name that is no file becomes its base name plus ".mesh", found in
        // any folder of that tree.
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("DataSource/Mesh/Ships/Frigate.mesh", ReadSample());
        for (const char* name : {"Frigate", "Frigate.mesh", "Elsewhere/Frigate.obj"})
        {
            const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", name, folder.Native("out.mesh"), "txt"});
            ExpectCleanExit(run, 0);
            EXPECT_EQ("", run.standardError) << name;
            EXPECT_EQ(ReadSample(), folder.ReadBytes("out.mesh")) << name;
        }
    }

    TEST(MeshConversion, AFileCanBeConvertedOntoItself)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Sample.mesh", ReadSample());
        const std::string path = folder.Native("Sample.mesh");
        ExpectCleanExit(RunTool(folder, {"mesh", path, path}), 0);
        EXPECT_EQ(BINARY_HEADER, folder.ReadBytes("Sample.mesh").substr(0, 4));
        ExpectCleanExit(RunTool(folder, {"mesh", path, path, "txt"}), 0);
        EXPECT_EQ(ReadSample(), folder.ReadBytes("Sample.mesh"));
    }

    TEST(MeshConversion, AMissingMeshWritesNothing)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("out.mesh", "kept");
        for (const std::string& destination : {folder.Native("new.mesh"), folder.Native("out.mesh")})
        {
            const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("NoSuchShip"), destination, "txt"});
            ExpectCleanExit(run, 1);
            EXPECT_NE(std::string::npos, run.standardError.find("Could not find Mesh: " + folder.Native("NoSuchShip") + "\n"))
                << run.standardError;
            EXPECT_EQ("vextrel: could not read '" + folder.Native("NoSuchShip") + "'; nothing was written.",
                      LastLine(run.standardError));
        }
        EXPECT_FALSE(folder.Exists("new.mesh"));
        EXPECT_EQ("kept", folder.ReadBytes("out.mesh"));
    }

    TEST(MeshConversion, ASourceThatDoesNotReadWholeWritesNothing)
    {
        Kvar::Test::TempFolder folder;
        const std::string binary = ConvertToBinary(folder);
        // The binary sample cut short at places across the file: after the
        // header, inside the bounding values, inside a count, inside the
        // vertices, inside the cached lists, one byte short.
        std::vector<size_t> cuts = {4, 9, 30, 43, binary.size() / 2, binary.size() - 5, binary.size() - 1};
        struct Source
        {
            std::string name;
            std::string bytes;
        };
        std::vector<Source> sources;
        for (size_t cut : cuts)
        {
            sources.push_back({"cut at " + std::to_string(cut), binary.substr(0, cut)});
        }
        // Counts far beyond what the rest of the file holds: the material
        // count (after the header, a bool, a float and two vectors) and the
        // last cached list's count, the file's last four bytes.
        const auto withCount = [&binary](size_t at, uint32_t count) {
            std::string bytes = binary;
            std::memcpy(bytes.data() + at, &count, sizeof(count));
            return bytes;
        };
        sources.push_back({"a material count of 2^31 - 16", withCount(33, 0x7FFFFFF0u)});
        sources.push_back({"a negative material count", withCount(33, 0xFFFFFFFFu)});
        sources.push_back({"a cached list count of 2^31 - 16", withCount(binary.size() - 4, 0x7FFFFFF0u)});
        const std::string sample = ReadSample();
        sources.push_back({"not an archive", "MESH\nnothing here\n"});
        sources.push_back({"empty", ""});
        sources.push_back({"text without the object", TEXT_HEADER + "Something\r\n\tvalue 1\r\n"});
        sources.push_back({"text with a value that does not parse",
                           [&sample] {
                               std::string bad = sample;
                               bad.replace(bad.find("BoundingRadius 2.000000"), 23, "BoundingRadius two");
                               return bad;
                           }()});

        folder.WriteBytes("out.mesh", "kept");
        for (const Source& source : sources)
        {
            folder.WriteBytes("source.mesh", source.bytes);
            for (const char* destination : {"new.mesh", "out.mesh"})
            {
                const Kvar::Test::ProcessResult run = ConvertInProcess(folder, {"mesh", folder.Native("source.mesh"), folder.Native(destination), "txt"});
                ExpectCleanExit(run, 1);
                EXPECT_EQ("vextrel: could not read '" + folder.Native("source.mesh") + "'; nothing was written.",
                          LastLine(run.standardError))
                    << source.name;
            }
            EXPECT_FALSE(folder.Exists("new.mesh")) << source.name;
            EXPECT_EQ("kept", folder.ReadBytes("out.mesh")) << source.name;
        }
    }

    TEST(MeshConversion, ADestinationThatCannotBeWrittenFails)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("Sample.mesh", ReadSample());
        folder.MakeFolder("folder.mesh");
        for (const std::string& destination : {folder.Native("missing/out.mesh"), folder.Native("folder.mesh")})
        {
            const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("Sample.mesh"), destination});
            ExpectCleanExit(run, 1);
            EXPECT_EQ("vextrel: could not write '" + destination + "'; it was left as it was.", LastLine(run.standardError));
        }
        EXPECT_FALSE(folder.Exists("missing"));
    }
}
