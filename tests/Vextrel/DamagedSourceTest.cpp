// Damaged sources, as a user's typing or a broken copy leaves them, through
// the tool as a process: whatever the damage, the conversion fails (exit 1),
// writes nothing, and says once what failed and where (the file, the line and
// the key, or the key and the byte offset), then gives its closing line.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        std::string ReadSample(const std::string& relative)
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/" + relative, std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        struct Kind
        {
            const char* typeWord;
            const char* sample;
            const char* extension;
        };
        const Kind MESH{"mesh", "Mesh/Sample.mesh", ".mesh"};
        const Kind PARTICLE{"particle", "Particle/EngineTrail.particle", ".particle"};
        const Kind BRUSHES{"brushes", "Brushes/Sample.brushes", ".brushes"};
        const Kind ENTITY{"entity", "Entity/Overcharge.entity", ".entity"};

        // The tool run in a folder whose "..\..\DataSource" does not exist.
        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunProcess(VEXTREL_PATH, arguments, folder.Native("run/here"));
        }

        size_t CountOf(const std::string& text, const std::string& part)
        {
            size_t count = 0;
            for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            {
                ++count;
            }
            return count;
        }

        std::string LastLine(const std::string& text)
        {
            const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
            const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
            return text.substr(start == std::string::npos ? 0 : start + 1,
                               end - (start == std::string::npos ? 0 : start + 1));
        }

        // The number the text reader gives the line holding `part` (the
        // header is line 0).
        int LineNumberOf(const std::string& file, const std::string& part)
        {
            const size_t at = file.find(part);
            return at == std::string::npos ? -1 : int(CountOf(file.substr(0, at), "\n"));
        }

        std::string Replaced(std::string text, const std::string& from, const std::string& to)
        {
            const size_t at = text.find(from);
            EXPECT_NE(std::string::npos, at) << from;
            if (at != std::string::npos)
            {
                text.replace(at, from.size(), to);
            }
            return text;
        }

        // Fails, writes nothing and names the place once: one report with the
        // file, one with the label and line (or key and offset), and the
        // closing line last.
        void ExpectRefused(const Kvar::Test::TempFolder& folder, const Kind& kind, const std::string& source,
                           const std::string& where, const std::string& name)
        {
            const std::string sourcePath = folder.Native(std::string("source") + kind.extension);
            folder.WriteBytes(std::string("source") + kind.extension, source);
            for (const char* form : {"txt", "bin"})
            {
                SCOPED_TRACE(std::string(kind.typeWord) + ", " + name + ", " + form);
                const Kvar::Test::ProcessResult run =
                    RunTool(folder, {kind.typeWord, sourcePath, folder.Native("out"), form});
                EXPECT_EQ(1, run.exitCode) << run.standardError;
                EXPECT_FALSE(folder.Exists("out"));
                EXPECT_EQ("", run.standardOutput);
                EXPECT_EQ(1u, CountOf(run.standardError, "\nFile: ")) << run.standardError;
                EXPECT_EQ(1u, CountOf(run.standardError, where)) << where << "\n" << run.standardError;
                EXPECT_EQ("vextrel: could not read '" + sourcePath + "'; nothing was written.",
                          LastLine(run.standardError));
                for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount"})
                {
                    EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
                }
            }
        }

        std::string TextWhere(const std::string& label, int lineNumber)
        {
            return "\nLabel: " + label + "\nLine Number:" + std::to_string(lineNumber) + "\n";
        }

        std::string Utf16(const std::string& ascii)
        {
            std::string units;
            for (char c : ascii)
            {
                units += c;
                units += '\0';
            }
            return units;
        }
    }

    TEST(DamagedSource, EveryKindOfDamageFailsOnceWithWhereItIs)
    {
        struct Damage
        {
            const char* name;
            const Kind* kind;
            std::string from;  // text of the sample
            std::string to;    // what it becomes
            std::string label; // the key the report names
        };
        const std::string longName(300, 'x');
        const std::string nul("a\0b", 3);
        const Damage damages[] = {
            // A misspelt count key: no later key reads its line.
            {"a misspelt count key", &MESH, "NumMaterials 2", "NumMaterialz 2", "NumMaterials"},
            {"a misspelt count key", &PARTICLE, "NumEmitters 3", "NumEmitterz 3", "NumEmitters"},
            {"a misspelt count key", &BRUSHES, "brushCount 4", "brushCounts 4", "brushCount"},
            {"a misspelt count key", &ENTITY, "NumResearchPrerequisites 0", "NumResearchPrerequisitez 0",
             "NumResearchPrerequisites"},
            // 2^32 + n would wrap to n.
            {"an integer out of range", &MESH, "NumMaterials 2", "NumMaterials 4294967298", "NumMaterials"},
            {"an integer out of range", &PARTICLE, "NumEmitters 3", "NumEmitters 4294967299", "NumEmitters"},
            {"an integer out of range", &BRUSHES, "brushCount 4", "brushCount 4294967300", "brushCount"},
            {"an integer out of range", &ENTITY, "maxNumLevels 3", "maxNumLevels -2147483649", "maxNumLevels"},
            {"text after the value", &MESH, "BoundingRadius 2.000000", "BoundingRadius 2,5", "BoundingRadius"},
            {"text after the value", &PARTICLE, "TotalLifeTime 4.500000", "TotalLifeTime 4.5x", "TotalLifeTime"},
            {"text after the value", &BRUSHES, "left 8", "left 8zz", "left"},
            {"text after the value", &ENTITY, "needsToFaceTarget FALSE", "needsToFaceTarget FALSE!",
             "needsToFaceTarget"},
            {"an unknown enumeration word", &PARTICLE, "EmitterType \"Point\"", "EmitterType \"NoSuchValue\"",
             "EmitterType"},
            {"an unknown enumeration word", &BRUSHES, "content \"Simple\"", "content \"Weird\"", "content"},
            {"an unknown enumeration word", &ENTITY, "levelSourceType \"FixedLevel0\"",
             "levelSourceType \"NoSuchValue\"", "levelSourceType"},
            {"a string longer than its field", &MESH, "\"SampleHull-cl.dds\"", "\"" + longName + "\"",
             "DiffuseTextureFileName"},
            {"a string longer than its field", &PARTICLE, "\"Flare\"", "\"" + longName + "\"", "Name"},
            {"a string longer than its field", &BRUSHES, "\"CloseButton\"", "\"" + longName + "\"", "name"},
            {"a string longer than its field", &ENTITY, "\"IDS_ABILITY_NAME\"", "\"" + longName + "\"",
             "nameStringID"},
            {"a string holding a NUL", &MESH, "\"SampleHull-cl.dds\"", "\"" + nul + "\"", "DiffuseTextureFileName"},
            {"a string holding a NUL", &PARTICLE, "\"Flare\"", "\"" + nul + "\"", "Name"},
            {"a string holding a NUL", &BRUSHES, "\"CloseButton\"", "\"" + nul + "\"", "name"},
            {"a string holding a NUL", &ENTITY, "\"IDS_ABILITY_NAME\"", "\"" + nul + "\"", "nameStringID"},
        };
        Kvar::Test::TempFolder folder;
        for (const Damage& damage : damages)
        {
            const std::string sample = ReadSample(damage.kind->sample);
            ASSERT_FALSE(sample.empty()) << damage.kind->sample;
            const std::string damaged = Replaced(sample, damage.from, damage.to);
            // A NUL ends the line as a report shows it, not its number.
            ExpectRefused(folder, *damage.kind, damaged, TextWhere(damage.label, LineNumberOf(damaged, damage.to)),
                          damage.name);
        }
    }

    TEST(DamagedSource, AFileOfAnotherKindOrAHeaderAloneHoldsNoObject)
    {
        struct Case
        {
            const Kind* kind;
            const char* foreignSample; // a file of another kind
            std::string firstKey;
        };
        const Case cases[] = {
            {&MESH, "Brushes/Sample.brushes", "MeshData"},
            {&PARTICLE, "Mesh/Sample.mesh", "ParticleSimulation"},
            {&BRUSHES, "Mesh/Sample.mesh", "onlyLoadOnDemand"},
            {&BRUSHES, "Entity/Overcharge.entity", "onlyLoadOnDemand"},
            {&ENTITY, "Particle/EngineTrail.particle", "entityType"},
        };
        Kvar::Test::TempFolder folder;
        for (const Case& c : cases)
        {
            // The first line of the other kind is where the keys stop matching.
            ExpectRefused(folder, *c.kind, ReadSample(c.foreignSample), TextWhere(c.firstKey, 1),
                          std::string("a file of another kind: ") + c.foreignSample);
        }
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY})
        {
            const std::string firstKey = kind == &MESH       ? "MeshData"
                                         : kind == &PARTICLE ? "ParticleSimulation"
                                         : kind == &BRUSHES  ? "onlyLoadOnDemand"
                                                             : "entityType";
            ExpectRefused(folder, *kind, TEXT_HEADER, TextWhere(firstKey, 0), "a header alone");
        }
        // A root label and nothing after it: the file ends before its keys.
        ExpectRefused(folder, MESH, TEXT_HEADER + "MeshData\r\n", TextWhere("hasValidTangents", 1),
                      "cut after the root label");
        ExpectRefused(folder, PARTICLE, TEXT_HEADER + "ParticleSimulation\r\n", TextWhere("HasInfiniteLifeTime", 1),
                      "cut after the root label");
    }

    TEST(DamagedSource, BinaryDamageFailsOnceWithTheKeyAndOffset)
    {
        Kvar::Test::TempFolder folder;
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY})
        {
            // The binary form of the sample, as the tool writes it.
            folder.WriteBytes(std::string("sample") + kind->extension, ReadSample(kind->sample));
            const Kvar::Test::ProcessResult run = RunTool(
                folder, {kind->typeWord, folder.Native(std::string("sample") + kind->extension), folder.Native("sample.bin")});
            ASSERT_EQ(0, run.exitCode) << run.standardError;
            const std::string binary = folder.ReadBytes("sample.bin");
            folder.WriteBytes("sample.bin", "");

            // "BIN" and zeros: no object of the kind, whatever reads as zero.
            ExpectRefused(folder, *kind, "BIN\n" + std::string(4096, '\0'), "\nByte Offset: ", "BIN and zeros");
            // Bytes after the object: the file held more than was carried over.
            ExpectRefused(folder, *kind, binary + "tail", "\nByte Offset: " + std::to_string(binary.size()) + "\n",
                          "bytes after the object");
        }
        // A zero unit inside a stored string.
        const struct
        {
            const Kind* kind;
            std::string name;
            std::string key;
        } strings[] = {
            {&MESH, "SampleHull-cl.dds", "DiffuseTextureFileName"},
            {&PARTICLE, "Flare", "Name"},
            {&BRUSHES, "CloseButton", "name"},
            {&ENTITY, "IDS_ABILITY_NAME", "nameStringID"},
        };
        for (const auto& s : strings)
        {
            folder.WriteBytes(std::string("sample") + s.kind->extension, ReadSample(s.kind->sample));
            ASSERT_EQ(0, RunTool(folder, {s.kind->typeWord, folder.Native(std::string("sample") + s.kind->extension),
                                          folder.Native("sample.bin")})
                             .exitCode);
            std::string binary = folder.ReadBytes("sample.bin");
            folder.WriteBytes("sample.bin", "");
            const size_t at = binary.find(Utf16(s.name));
            ASSERT_NE(std::string::npos, at) << s.name;
            binary[at + 2] = '\0';
            // The string starts with its count, four bytes before its units.
            ExpectRefused(folder, *s.kind, binary, "\nKey: " + s.key + "\nByte Offset: " + std::to_string(at - 4) + "\n",
                          "a NUL in a string");
        }
    }

    TEST(DamagedSource, ATruncatedBinaryFileIsOneReport)
    {
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("sample.mesh", ReadSample(MESH.sample));
        ASSERT_EQ(0, RunTool(folder, {"mesh", folder.Native("sample.mesh"), folder.Native("sample.bin")}).exitCode);
        const std::string binary = folder.ReadBytes("sample.bin");
        // Cut inside the bounding values, before any count: every value after
        // the cut is missing, and only the first is said.
        const std::string cut = binary.substr(0, 9);
        folder.WriteBytes("cut.mesh", cut);
        const Kvar::Test::ProcessResult run = RunTool(folder, {"mesh", folder.Native("cut.mesh"), folder.Native("out")});
        EXPECT_EQ(1, run.exitCode);
        EXPECT_FALSE(folder.Exists("out"));
        EXPECT_EQ(1u, CountOf(run.standardError, "Failed to Read File")) << run.standardError;
        EXPECT_EQ(1u, CountOf(run.standardError, "\nByte Offset: ")) << run.standardError;
        EXPECT_EQ("vextrel: could not read '" + folder.Native("cut.mesh") + "'; nothing was written.",
                  LastLine(run.standardError));
    }

    TEST(DamagedSource, AFullDiskIsOneReport)
    {
        // A mesh large enough to take several of the archive's writes to the
        // file: its vertices repeated. The file size limit stands in for a
        // full disk (the signal it raises is ignored, so writes fail instead).
        const std::string sample = ReadSample(MESH.sample);
        const size_t first = sample.find("\tVertex\r\n");
        const size_t last = sample.find("\tNumTriangles");
        ASSERT_NE(std::string::npos, first);
        ASSERT_NE(std::string::npos, last);
        const std::string vertices = sample.substr(first, last - first);
        std::string big = sample.substr(0, first);
        const int copies = 2000;
        for (int i = 0; i < copies; ++i)
        {
            big += vertices;
        }
        big += sample.substr(last);
        big = Replaced(big, "NumVertices 4", "NumVertices " + std::to_string(4 * copies));
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("big.mesh", big);
        for (const char* form : {"txt", "bin"})
        {
            SCOPED_TRACE(form);
            const Kvar::Test::ProcessResult run =
                Kvar::Test::RunProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 256; exec \"$0\" \"$@\"", VEXTREL_PATH,
                                             "mesh", folder.Native("big.mesh"), folder.Native("out"), form});
            EXPECT_EQ(1, run.exitCode) << run.standardError;
            EXPECT_FALSE(folder.Exists("out"));
            EXPECT_EQ(1u, CountOf(run.standardError, "assert! [")) << run.standardError;
            EXPECT_EQ("vextrel: could not write '" + folder.Native("out") + "'; it was left as it was.",
                      LastLine(run.standardError));
        }
    }
}

namespace Kvar
{
    // A path longer than a report holds: the closing line still names it
    // whole, and the open failure keeps the system's reason.
    TEST(DamagedSource, ALongPathIsNamedWholeWithTheReason)
    {
        std::string path = "/tmp";
        for (int i = 0; i < 12; ++i)
        {
            path += "/" + std::string(200, char('a' + i));
        }
        path += "/x.particle";
        const Kvar::Test::ProcessResult run = Kvar::Test::RunProcess(VEXTREL_PATH, {"particle", path, "/tmp/out"});
        EXPECT_EQ(1, run.exitCode);
        const std::string verdict = "vextrel: could not read '" + path + "'; nothing was written.";
        EXPECT_EQ(verdict + "\n", run.standardError.substr(run.standardError.size() - verdict.size() - 1));
        EXPECT_NE(std::string::npos, run.standardError.find("/x.particle'\nNo such file or directory\n")) << run.standardError;
    }
}
