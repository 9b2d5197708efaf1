// Damaged sources, as a user's typing or a broken copy leaves them, through
// the tool's entry point: whatever the damage, the conversion fails (exit 1),
// writes nothing, and says once what failed and where (the file, the line and
// the key, or the key and the byte offset), then gives its closing line. The
// tables run the tool in process (ToolInProcess.h); what a damaged source
// leaves at a process's exit is seen by GlobalsTest.cpp, a full disk and a
// path too long for a report here, with the tool as a process.

#include "Support/EntityFixtures.h"
#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::DamagedSourceTests
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // A sample, or a hand-written record file ("Fixtures/<name>").
        std::string ReadSample(const std::string& relative)
        {
            const std::string fixtures = "Fixtures/";
            if (relative.compare(0, fixtures.size(), fixtures) == 0)
            {
                return Kvar::Test::ReadFileBytes(Kvar::Test::EntityFixtureFolder() / relative.substr(fixtures.size()));
            }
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
        const Kind AURA{"entity", "Entity/Aura.entity", ".entity"};
        const Kind PHASE_LANE{"entity", "Entity/PhaseLane.entity", ".entity"};
        const Kind PIP_CLOUD{"entity", "Fixtures/PipCloud.entity", ".entity"};
        const Kind CAPITAL_SHIP{"entity", "Fixtures/CapitalShip.entity", ".entity"};
        const Kind FRIGATE{"entity", "Fixtures/Frigate.entity", ".entity"};
        const Kind QUEST{"entity", "Fixtures/Quest.entity", ".entity"};
        const Kind RESEARCH_SUBJECT{"entity", "Fixtures/ResearchSubject.entity", ".entity"};
        const Kind PLANET_MODULE{"entity", "Fixtures/PlanetModuleStandard.entity", ".entity"};

        // The tool run in a folder whose "..\..\DataSource" does not exist.
        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments)
        {
            folder.MakeFolder("run/here");
            return Kvar::Test::RunToolInProcess(arguments, folder.Native("run/here"));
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

        // The number of the line holding `part`, as an editor counts (the
        // header is line 1).
        int LineNumberOf(const std::string& file, const std::string& part)
        {
            const size_t at = file.find(part);
            return at == std::string::npos ? -1 : int(CountOf(file.substr(0, at), "\n")) + 1;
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
        // file (fileMark, or the file's own line for a header no form has),
        // one with the label and line (or key and offset), and the closing
        // line last.
        void ExpectRefused(const Kvar::Test::TempFolder& folder, const Kind& kind, const std::string& source,
                           const std::string& where, const std::string& name,
                           const std::string& fileMark = "\nFile: ")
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
                EXPECT_EQ(1u, CountOf(run.standardError, fileMark)) << run.standardError;
                EXPECT_EQ(1u, CountOf(run.standardError, where)) << where << "\n" << run.standardError;
                EXPECT_EQ("vextrel: could not read '" + sourcePath + "'; nothing was written.",
                          LastLine(run.standardError));
                // No assertion beside the report (the sanitizers' findings end
                // the test, and what is left open fails it, in RunTool).
                EXPECT_EQ(std::string::npos, run.standardError.find("assert!")) << run.standardError;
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
            // The text form writes every 32-bit field as the signed number:
            // past 2147483647 a number would wrap to a negative one.
            {"an integer that would wrap", &MESH, "iMaterial 0", "iMaterial 2147483648", "iMaterial"},
            {"an integer that would wrap", &MESH, "iMaterial 1", "iMaterial -2147483649", "iMaterial"},
            {"an integer that would wrap", &PARTICLE, "MaxEmitCount 120", "MaxEmitCount 2147483648", "MaxEmitCount"},
            {"an integer that would wrap", &PARTICLE, "MaxEmitCount 1", "MaxEmitCount -2147483649", "MaxEmitCount"},
            {"an integer that would wrap", &BRUSHES, "left 8", "left 4294967295", "left"},
            {"an integer that would wrap", &BRUSHES, "top 12", "top -2147483649", "top"},
            {"an integer that would wrap", &AURA, "stackingLimit 0", "stackingLimit 2147483648", "stackingLimit"},
            {"an integer that would wrap", &PIP_CLOUD, "[ -16 , -8 , 32 , 16 ]", "[ -16 , -8 , 32 , 2147483648 ]",
             "mainViewIconAreaOffsetFromCenter"},
            {"a vector without its closing bracket", &MESH, "MaxBoundingExtents [ 1.000000 0.500000 1.000000 ]",
             "MaxBoundingExtents [ 1.000000 0.500000 1.000000", "MaxBoundingExtents"},
            {"a vector without its closing bracket", &PARTICLE,
             "MeshParticleRotationAxis [ 0.000000 0.100000 0.000000 ]",
             "MeshParticleRotationAxis [ 0.000000 0.100000 0.000000", "MeshParticleRotationAxis"},
            {"a box without its closing bracket", &BRUSHES, "pixelBox [ 0 , 0 , 16 , 16 ]",
             "pixelBox [ 0 , 0 , 16 , 16", "pixelBox"},
            {"a box without its closing bracket", &PIP_CLOUD, "[ -16 , -8 , 32 , 16 ]", "[ -16 , -8 , 32 , 16 ,",
             "mainViewIconAreaOffsetFromCenter"},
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
            {"a string without its opening quote", &MESH, "DataString \"Weapon:0\"", "DataString Weapon:0",
             "DataString"},
            {"a string without its opening quote", &PARTICLE, "\"Flare\"", "Flare", "Name"},
            {"a string without its opening quote", &BRUSHES, "\"CloseButton\"", "CloseButton", "name"},
            {"a string without its opening quote", &ENTITY, "\"IDS_ABILITY_NAME\"", "IDS_ABILITY_NAME",
             "nameStringID"},
            {"a number that does not parse", &AURA, "stackingLimit 0", "stackingLimit abc", "stackingLimit"},
            {"a number that does not parse", &MESH, "Glossiness 0.750000", "Glossiness high", "Glossiness"},
            {"a vector short of a number", &PARTICLE, "MeshParticleRotationAxis [ 0.000000 0.100000 0.000000 ]",
             "MeshParticleRotationAxis [ 0.000000 0.100000 ]", "MeshParticleRotationAxis"},
            {"a bool that is no word", &ENTITY, "needsToFaceTarget FALSE", "needsToFaceTarget MAYBE",
             "needsToFaceTarget"},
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
            ExpectRefused(folder, *c.kind, ReadSample(c.foreignSample), TextWhere(c.firstKey, 2),
                          std::string("a file of another kind: ") + c.foreignSample);
        }
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY})
        {
            const std::string firstKey = kind == &MESH       ? "MeshData"
                                         : kind == &PARTICLE ? "ParticleSimulation"
                                         : kind == &BRUSHES  ? "onlyLoadOnDemand"
                                                             : "entityType";
            ExpectRefused(folder, *kind, TEXT_HEADER, TextWhere(firstKey, 1), "a header alone");
        }
        // A root label and nothing after it: the file ends before its keys.
        ExpectRefused(folder, MESH, TEXT_HEADER + "MeshData\r\n", TextWhere("hasValidTangents", 2),
                      "cut after the root label");
        ExpectRefused(folder, PARTICLE, TEXT_HEADER + "ParticleSimulation\r\n", TextWhere("HasInfiniteLifeTime", 2),
                      "cut after the root label");
    }

    TEST(DamagedSource, AFileCutShortFailsWhereItEnds)
    {
        struct Cut
        {
            const char* name;
            const Kind* kind;
            std::string source;
            std::string label; // the first key the file does not hold
            int lineNumber;    // its last line
        };
        // The brush set cut after its third brush, its count of 4 kept.
        std::string cutBrushes;
        {
            const std::string sample = ReadSample(BRUSHES.sample);
            size_t at = 0;
            for (int line = 0; line < 41; ++line)
            {
                at = sample.find('\n', at) + 1;
            }
            cutBrushes = sample.substr(0, at);
        }
        // A list whose count says one item more than the file holds: its
        // missing item is where the next key, or the end of the file, stands.
        const std::string aura = ReadSample(AURA.sample);
        const std::string particle = ReadSample(PARTICLE.sample);
        const std::string longerAttached = Replaced(particle, "numAttachedEmitters 1", "numAttachedEmitters 2");
        // The sample's lines from..to (1 is the header), each with its break.
        const auto linesOf = [](const std::string& sample, int from, int to) {
            std::string lines;
            size_t at = 0;
            for (int line = 1; line <= to && at < sample.size(); ++line)
            {
                const size_t next = sample.find('\n', at) + 1;
                if (line >= from)
                {
                    lines += sample.substr(at, next - at);
                }
                at = next;
            }
            return lines;
        };
        const std::string overcharge = ReadSample(ENTITY.sample);
        const Cut cuts[] = {
            {"a count the items do not fill", &BRUSHES, cutBrushes, "brush", 41},
            // Keys out of step: the first key that does not find its line.
            {"a duplicated key", &AURA, linesOf(aura, 1, 5) + linesOf(aura, 5, 18), "buffExclusivityForAIType", 6},
            {"the type line missing", &AURA, linesOf(aura, 1, 1) + linesOf(aura, 3, 18), "entityType", 2},
            {"a key after the last", &PHASE_LANE, ReadSample(PHASE_LANE.sample) + "extra 1\r\n", "", 3},
            {"cut inside a list", &AURA, linesOf(aura, 1, 9), "numInstantActions", 9},
            {"cut between keys", &ENTITY, linesOf(overcharge, 1, 20), "isAutoCastOnByDefault", 20},
            // Last in the file: the count is more than the rest of the file holds.
            {"a count the items do not fill", &AURA, Replaced(aura, "numFinishConditions 0", "numFinishConditions 1"),
             "numFinishConditions", LineNumberOf(aura, "numFinishConditions")},
            {"a count the items do not fill", &AURA,
             Replaced(aura, "numEntityBoolModifiers 1", "numEntityBoolModifiers 2"), "entityBoolModifier",
             LineNumberOf(aura, "numFinishConditions")},
            {"a count the items do not fill", &PARTICLE, longerAttached, "attachedEmitterName",
             LineNumberOf(longerAttached, "numAttachedEmitters 2") + 2},
            {"a lone key", &MESH, TEXT_HEADER + "MeshData\r\n\thasValidTangents TRUE\r\n", "BoundingRadius", 3},
            {"a lone key", &PARTICLE, TEXT_HEADER + "ParticleSimulation\r\n\tHasInfiniteLifeTime FALSE\r\n",
             "TotalLifeTime", 3},
            {"a lone key", &BRUSHES, TEXT_HEADER + "onlyLoadOnDemand FALSE\r\n", "brushCount", 2},
            {"a lone key", &AURA, TEXT_HEADER + "entityType \"Buff\"\r\n", "onReapplyDuplicateType", 2},
        };
        Kvar::Test::TempFolder folder;
        for (const Cut& cut : cuts)
        {
            ExpectRefused(folder, *cut.kind, cut.source, TextWhere(cut.label, cut.lineNumber), cut.name);
        }
    }

    TEST(DamagedSource, AHeaderIsTheLineTXTAndNothingElse)
    {
        // What stands before or after "TXT" or "BIN" and what the report
        // shows of the first bytes (the byte-order mark is part of a text
        // file's).
        const struct
        {
            std::string from;
            std::string to;
            std::string shown;
        } headers[] = {
            {"TXT\r\n", "TXTjunk\r\n", "EF BB BF 54 58 54 6A 75"},
            {"TXT\r\n", "TXT x\r\n", "EF BB BF 54 58 54 20 78"},
            {"TXT\r\n", "TXT\x01\r\n", "EF BB BF 54 58 54 01 0D"},
            {"TXT\r\n", "BINTXT\r\n", "EF BB BF 42 49 4E 54 58"},
            {"TXT\r\n", "XYZTXT\r\n", "EF BB BF 58 59 5A 54 58"},
            {"TXT\r\n", "TXTTXT\r\n", "EF BB BF 54 58 54 54 58"},
            {"\xEF\xBB\xBFTXT\r\n", "\xEF\xAB\xBFTXT\r\n", "EF AB BF 54 58 54 0D 0A"},
            {"\xEF\xBB\xBFTXT\r\n", "BINTXT\r\n", "42 49 4E 54 58 54 0D 0A"},
        };
        Kvar::Test::TempFolder folder;
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY})
        {
            const std::string sample = ReadSample(kind->sample);
            const std::string sourcePath = folder.Native(std::string("source") + kind->extension);
            const std::string expected = "\nIt starts with %s; expected the line \"TXT\" (text, after a byte-order "
                                         "mark) or the bytes 42 49 4E 0A (\"BIN\" and a line break, binary).\n";
            for (const auto& header : headers)
            {
                const size_t mark = expected.find("%s");
                ExpectRefused(folder, *kind, Replaced(sample, header.from, header.to),
                              expected.substr(0, mark) + header.shown + expected.substr(mark + 2), "header junk",
                              "Could not detect if Archive File is Binary or Text: " + sourcePath + "\n");
            }
            // The binary form with a byte other than the line feed after "BIN".
            folder.WriteBytes(std::string("sample") + kind->extension, sample);
            ASSERT_EQ(0, RunTool(folder, {kind->typeWord, folder.Native(std::string("sample") + kind->extension),
                                          folder.Native("sample.bin")})
                             .exitCode);
            std::string binary = folder.ReadBytes("sample.bin");
            folder.WriteBytes("sample.bin", "");
            binary[3] = 'x';
            ExpectRefused(folder, *kind, binary, "\nIt starts with 42 49 4E 78 ", "a binary header with junk",
                          "Could not detect if Archive File is Binary or Text: " + sourcePath + "\n");
        }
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
            const std::string where = "\nKey: " + s.key + "\nByte Offset: " + std::to_string(at - 4) + "\n";
            ExpectRefused(folder, *s.kind, binary, where, "a NUL in a string");
            // A count no writer makes: negative, or far beyond the field.
            for (const char* count : {"\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\x7F"})
            {
                binary.replace(at - 4, 4, count, 4);
                ExpectRefused(folder, *s.kind, binary, where, "a string count no writer makes");
            }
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
            // The system's reason, in words, and no assertion.
            EXPECT_EQ(0u, CountOf(run.standardError, "assert! [")) << run.standardError;
            EXPECT_EQ(1u, CountOf(run.standardError, "': File too large\n")) << run.standardError;
            EXPECT_EQ("vextrel: could not write '" + folder.Native("out") + "'; it was left as it was.",
                      LastLine(run.standardError));
        }
    }
}

namespace Kvar::DamagedSourceTests
{
    // A value that converts but is odd, or that its reader repairs, is said
    // once, with the file, the line and the key, and the conversion goes on.
    TEST(DamagedSource, AnOddOrRepairedValueConvertsWithOneReport)
    {
        struct Odd
        {
            const Kind* kind;
            std::string from;
            std::string to;
            std::string label; // the line the report names is the one holding `to`
            std::string what;
            std::string at = ""; // or, where the check needs later keys, the one holding this
        };
        const std::string autoCastAt = "useCostType \"Passive\"";
        const Odd odds[] = {
            {&CAPITAL_SHIP, "mass 500.000000", "mass 0.000000", "mass",
             "Mass below 0.001, infinite or not a number: raised to 0.001, the least mass an entity moves with."},
            {&CAPITAL_SHIP, "mass 500.000000", "mass -3.000000", "mass",
             "Mass below 0.001, infinite or not a number: raised to 0.001, the least mass an entity moves with."},
            {&PARTICLE, "TotalLifeTime 4.500000", "TotalLifeTime -1.000000", "TotalLifeTime",
             "Particle simulation life time below 0 (kept as read)."},
            {&PARTICLE, "TotalLifeTime 4.500000", "TotalLifeTime 0.000000", "TotalLifeTime",
             "Particle simulation life time not above 0 for a simulation that does not live forever "
             "(kept as read)."},
            {&PARTICLE, "ParticleMaxStartLinearSpeed 55.000000", "ParticleMaxStartLinearSpeed 39.000000",
             "ParticleMaxStartLinearSpeed",
             "Particle emitter start linear speed: the minimum is above the maximum (both kept as read)."},
            {&PARTICLE, "ParticleMaxStartAngularSpeed 0.750000", "ParticleMaxStartAngularSpeed -1.000000",
             "ParticleMaxStartAngularSpeed",
             "Particle emitter start angular speed: the minimum is above the maximum (both kept as read)."},
            {&PARTICLE, "ParticleFacing 0", "ParticleFacing 9", "ParticleFacing",
             "Particle emitter facing names no facing (kept as read)."},
            {&PARTICLE, "BillboardAnchor 0", "BillboardAnchor 99", "BillboardAnchor",
             "Particle emitter billboard anchor names no anchor (kept as read)."},
            {&ENTITY, "instantActionTriggerType \"AlwaysPerform\"", "instantActionTriggerType \"OnAbilityUsed\"",
             "instantActionTriggerType",
             "An ability's action is performed when it is used: its trigger is not \"AlwaysPerform\" (kept as read).",
             "moveThruTarget FALSE"},
            {&ENTITY, "needsToFaceTarget FALSE", "needsToFaceTarget TRUE", "needsToFaceTarget",
             "Facing or moving through a target, for an action that has no single target (kept as read).",
             "moveThruTarget FALSE"},
            {&ENTITY, "aiUseTime \"Invalid\"", "aiUseTime \"Anytime\"", "aiUseTime",
             "An AI use time for an ability that is not cast automatically (kept as read).", autoCastAt},
            {&ENTITY, "isAutoCastOnByDefault FALSE", "isAutoCastOnByDefault TRUE", "isAutoCastOnByDefault",
             "Cast automatically by default, but not castable automatically (kept as read).", autoCastAt},
            {&ENTITY, autoCastAt, "useCostType \"Invalid\"", "useCostType",
             "Use cost type names no cost (kept as read)."},
            {&AURA, "buffInstantActionType \"MakeDead\"", "buffInstantActionType \"Invalid\"",
             "buffInstantActionType",
             "Buff instant action type names no action: the action has no keys after its trigger (kept as read).",
             "instantActionTriggerType \"AlwaysPerform\""},
            {&QUEST, "duration 600.000000", "duration 0.000000", "duration",
             "A quest's duration is not above 0 (kept as read)."},
            {&RESEARCH_SUBJECT, "Tier 3", "Tier 4", "Tier",
             "A research subject's tier is not its column on the research screen (kept as read)."},
            {&FRIGATE, "PointStaggerDelay 0.000000", "PointStaggerDelay -1.000000", "PointStaggerDelay",
             "A weapon's point stagger delay is below 0 (kept as read)."},
            {&PLANET_MODULE, "spawnCount 1", "spawnCount 0", "spawnCount",
             "A module spawns no module: its spawn count is not above 0 (kept as read)."},
            // Two rows of the frame swapped: said where the matrix ends.
            {&MESH, "\t\t\t [ 1.000000 0.000000 0.000000 ]\r\n\t\t\t [ 0.000000 1.000000 0.000000 ]",
             "\t\t\t [ 0.000000 1.000000 0.000000 ]\r\n\t\t\t [ 1.000000 0.000000 0.000000 ]", "Orientation",
             "Mesh point orientation is not a left-handed frame of unit rows (kept as read).",
             "\t\t\t [ 0.000000 0.000000 1.000000 ]"},
        };
        Kvar::Test::TempFolder folder;
        for (const Odd& odd : odds)
        {
            const std::string source = Replaced(ReadSample(odd.kind->sample), odd.from, odd.to);
            const std::string sourcePath = folder.Native(std::string("odd") + odd.kind->extension);
            folder.WriteBytes(std::string("odd") + odd.kind->extension, source);
            const std::string where = odd.what + "\n\nFile: " + sourcePath + "\nLabel: " + odd.label +
                                      "\nLine Number:" +
                                      std::to_string(LineNumberOf(source, odd.at.empty() ? odd.to : odd.at)) + "\n";
            for (const char* form : {"txt", "bin"})
            {
                SCOPED_TRACE(odd.to + ", " + form);
                folder.WriteBytes("out", "");
                const Kvar::Test::ProcessResult run =
                    RunTool(folder, {odd.kind->typeWord, sourcePath, folder.Native("out"), form});
                EXPECT_EQ(0, run.exitCode) << run.standardError;
                EXPECT_NE("", folder.ReadBytes("out"));
                EXPECT_EQ(1u, CountOf(run.standardError, where)) << run.standardError;
                EXPECT_EQ(1u, CountOf(run.standardError, "\nFile: ")) << run.standardError;
                EXPECT_EQ(std::string::npos, run.standardError.find("assert!")) << run.standardError;
            }
        }
    }

    // Every sample converts from a path longer than a file name used to
    // hold, and from a copy without its final line break, with nothing said
    // but what the samples always say (the brush set's missing textures).
    // A mesh keeps its path, and is refused for a longer one, by name.
    TEST(DamagedSource, LongPathsAndALastLineWithoutItsBreakConvertQuietly)
    {
        Kvar::Test::TempFolder folder;
        const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
        folder.MakeFolder(deep);
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY, &AURA})
        {
            const std::string sample = ReadSample(kind->sample);
            const std::string cut = sample.substr(0, sample.size() - 2);
            const std::string name = std::string(kind->sample).substr(std::string(kind->sample).rfind('/') + 1);
            ASSERT_EQ("\r\n", sample.substr(cut.size()));
            const struct
            {
                std::string name;
                std::string bytes;
                std::string at;
            } sources[] = {
                {"a long path", sample, deep + "/" + name},
                {"no final line break", cut, std::string("cut") + kind->extension},
            };
            for (const auto& source : sources)
            {
                folder.WriteBytes(source.at, source.bytes);
                const std::string sourcePath = folder.Native(source.at);
                for (const char* form : {"txt", "bin"})
                {
                    SCOPED_TRACE(std::string(kind->sample) + ", " + source.name + ", " + form);
                    const Kvar::Test::ProcessResult run =
                        RunTool(folder, {kind->typeWord, sourcePath, folder.Native("out"), form});
                    if (kind == &MESH && source.name == "a long path")
                    {
                        EXPECT_EQ(1, run.exitCode);
                        EXPECT_EQ("Mesh path is too long (" + std::to_string(sourcePath.size()) +
                                      " characters, at most 255): " + sourcePath + "\nvextrel: could not read '" +
                                      sourcePath + "'; nothing was written.\n",
                                  run.standardError);
                        continue;
                    }
                    EXPECT_EQ(0, run.exitCode) << run.standardError;
                    std::string said = run.standardError;
                    for (size_t at = said.find("*** TextureSystem could not find file ("); at != std::string::npos;
                         at = said.find("*** TextureSystem could not find file ("))
                    {
                        said.erase(at, said.find('\n', at) + 1 - at);
                    }
                    EXPECT_EQ("", said);
                }
            }
        }
    }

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

    // A float that six decimals would change is written with the decimals it
    // needs (and never with an exponent, though the reader takes one), so
    // binary -> text -> binary gives the same bytes, in every type that
    // holds floats: plain values, vectors and a mesh's vertices alike.
    TEST(DamagedSource, AValueSixDecimalsWouldChangeComesBackExactly)
    {
        struct Precise
        {
            const Kind* kind;
            std::string from;    // text of the sample
            std::string to;      // what the source says instead
            std::string written; // the line the text written holds
        };
        const Precise values[] = {
            {&MESH, "Glossiness 0.750000", "Glossiness 1e-7", "\tGlossiness 0.0000001\r\n"},
            {&MESH, "Position [ 0.000000 0.500000 1.000000 ]", "Position [ 0.000000 0.5000001 1.000000 ]",
             "\tPosition [ 0.000000 0.5000001 1.000000 ]\r\n"},
            {&MESH, "U0 0.000000", "U0 0.12345678", "\tU0 0.12345678\r\n"},
            {&PARTICLE, "TotalLifeTime 4.500000", "TotalLifeTime 1e-7", "\tTotalLifeTime 0.0000001\r\n"},
            {&PARTICLE, "MeshParticleRotationAxis [ 0.000000 0.100000 0.000000 ]",
             "MeshParticleRotationAxis [ 0.000000 0.1000001 -0.000000000000000000000000000000000000000000001 ]",
             "MeshParticleRotationAxis [ 0.000000 0.1000001 -0.000000000000000000000000000000000000000000001 ]\r\n"},
            {&ENTITY, "onlyAutoCastWhenDamageTakenExceedsPerc 0.000000",
             "onlyAutoCastWhenDamageTakenExceedsPerc 0.33333334", "\nonlyAutoCastWhenDamageTakenExceedsPerc 0.33333334\r\n"},
        };
        Kvar::Test::TempFolder folder;
        for (const Precise& value : values)
        {
            SCOPED_TRACE(value.to);
            const std::string extension = value.kind->extension;
            folder.WriteBytes("precise" + extension, Replaced(ReadSample(value.kind->sample), value.from, value.to));
            const auto convert = [&](const std::string& from, const std::string& to, const char* form) {
                const Kvar::Test::ProcessResult run =
                    RunTool(folder, {value.kind->typeWord, folder.Native(from), folder.Native(to), form});
                EXPECT_EQ(0, run.exitCode) << run.standardError;
                EXPECT_EQ(std::string::npos, run.standardError.find("assert!")) << run.standardError;
            };
            convert("precise" + extension, "first.bin", "bin");
            convert("first.bin", "text" + extension, "txt");
            convert("text" + extension, "second.bin", "bin");
            const std::string text = folder.ReadBytes("text" + extension);
            EXPECT_EQ(1u, CountOf(text, value.written)) << text;
            EXPECT_EQ(folder.ReadBytes("first.bin"), folder.ReadBytes("second.bin"));
            // And the text the tool wrote comes back as itself.
            convert("second.bin", "again" + extension, "txt");
            EXPECT_EQ(text, folder.ReadBytes("again" + extension));
        }
    }

    // A destination whose folders are longer than a file name used to
    // hold is written like any other, with nothing left beside it.
    TEST(DamagedSource, ALongDestinationFolderIsWritten)
    {
        Kvar::Test::TempFolder folder;
        const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e');
        folder.MakeFolder(deep);
        for (const Kind* kind : {&MESH, &PARTICLE, &BRUSHES, &ENTITY})
        {
            folder.WriteBytes(std::string("sample") + kind->extension, ReadSample(kind->sample));
            const std::string source = folder.Native(std::string("sample") + kind->extension);
            for (const char* form : {"txt", "bin"})
            {
                SCOPED_TRACE(std::string(kind->typeWord) + ", " + form);
                const std::string destination = folder.Native(deep + "/out" + kind->extension);
                ASSERT_GE(destination.rfind('/'), 300u);
                const Kvar::Test::ProcessResult run = RunTool(folder, {kind->typeWord, source, destination, form});
                EXPECT_EQ(0, run.exitCode) << run.standardError;
                EXPECT_EQ(0, RunTool(folder, {kind->typeWord, source, folder.Native("near"), form}).exitCode);
                EXPECT_EQ(folder.ReadBytes("near"), folder.ReadBytes(deep + "/out" + kind->extension));
                // The destinations alone: no temporary file left beside them.
                for (const auto& entry : std::filesystem::directory_iterator(folder.Native(deep)))
                {
                    EXPECT_EQ(0u, entry.path().filename().string().rfind("out.", 0)) << entry.path();
                }
            }
        }
    }
}

namespace Kvar::DamagedSourceTests
{
    namespace
    {
        // A file of the content set by lines as an editor numbers them (the
        // header is line 1), each with its line break.
        std::vector<std::string> ContentSetLines(const std::string& name)
        {
            const std::string bytes = ReadSample("Game/GameInfo/" + name + ".entity");
            std::vector<std::string> lines;
            for (size_t at = 0; at < bytes.size();)
            {
                const size_t next = bytes.find('\n', at);
                const size_t end = next == std::string::npos ? bytes.size() : next + 1;
                lines.push_back(bytes.substr(at, end - at));
                at = end;
            }
            return lines;
        }
    }

    // The game's own entity files, damaged as an editor's slip or a broken
    // copy leaves them: a refusal is one report in words and the closing
    // line; a file that converts brings no assertion either, and what is odd
    // in it is said once, in words.
    TEST(DamagedSource, DamagedContentSetEntitiesAreSaidInWordsOnce)
    {
        using Lines = std::vector<std::string>;
        const auto deleteLine = [](int number) {
            return [number](Lines& lines) { lines.erase(lines.begin() + (number - 1)); };
        };
        const auto swapLines = [](int number) {
            return [number](Lines& lines) { std::swap(lines[size_t(number - 1)], lines[size_t(number)]); };
        };
        const auto replace = [](std::string from, std::string to) {
            return [from, to](Lines& lines) {
                bool isFound = false;
                for (std::string& line : lines)
                {
                    if (!isFound && line.find(from) != std::string::npos)
                    {
                        line.replace(line.find(from), from.size(), to);
                        isFound = true;
                    }
                }
                EXPECT_TRUE(isFound) << from;
            };
        };
        struct Damage
        {
            const char* file;
            const char* name;
            std::function<void(Lines&)> damage;
            int exitCode;
            std::string label; // the key the one report names
            std::string what = ""; // for a conversion that succeeds: its report
        };
        const Damage damages[] = {
            // A mesh level without its criterion selects its mesh never or always.
            {"FrigateKestariAntiFighter", "the mesh criterion deleted", deleteLine(112), 1, "criteriaType"},
            {"FrigateKestariAntiFighter", "the mesh criterion \"Invalid\"", replace("\"None\"", "\"Invalid\""), 1,
             "criteriaType"},
            // A weapon's damage of no kind (its object's key gone, or one kind).
            {"FrigateKestariAntiFighter", "the damage kinds' key deleted", deleteLine(44), 1, "AttackType"},
            {"FrigateKestariAntiFighter", "a damage kind deleted", deleteLine(47), 1, "DamageApplyType"},
            {"FrigateKestariAntiFighter", "an ability's attack type on a weapon",
             replace("\"ANTIVERYLIGHT\"", "\"CAPITALABILITY\""), 1, "AttackType"},
            {"FrigateKestariAntiFighter", "a rank past the last", replace("formationRank 0", "formationRank 4"), 1,
             "formationRank"},
            // A star base property of no type: its value would be dropped.
            {"StarBaseUpgradeArmor", "a property's type deleted", deleteLine(19), 1, "propertyType"},
            {"StarBaseUpgradeArmor", "a property's type \"Invalid\"", replace("\"MaxHullPoints\"", "\"Invalid\""), 1,
             "propertyType"},
            // One wrong key: the reading loses step with the file once.
            {"ModuleKestariRefinery", "a key renamed to a later one", replace("MaxAntiMatter", "renderShield"), 1,
             "renderShield"},
            {"Weapon", "its two lines swapped", swapLines(1), 1, ""},
            {"AbilityColonize", "two lines swapped", swapLines(36), 1, ""},
            // Read as the file says, and said in words.
            {"AbilityColonize", "a target filter without an object",
             [](Lines& lines) {
                 lines.erase(lines.begin() + 8);
                 lines[7] = "\tnumObjects 0\r\n";
             },
             0, "numObjects", "TargetFilter without an object accepts no target."},
            {"PlanetBonusCrystalCaves", "a minimum level above the maximum",
             replace("minUpgradeLevelNeeded 0", "minUpgradeLevelNeeded 3"), 0, "maxUpgradeLevelNeeded",
             "PlanetBonus minUpgradeLevelNeeded is above maxUpgradeLevelNeeded: it applies at no level."},
        };
        Kvar::Test::TempFolder folder;
        for (const Damage& damage : damages)
        {
            SCOPED_TRACE(std::string(damage.file) + ": " + damage.name);
            Lines lines = ContentSetLines(damage.file);
            ASSERT_GE(lines.size(), 2u);
            damage.damage(lines);
            std::string source;
            for (const std::string& line : lines)
            {
                source += line;
            }
            folder.WriteBytes("source.entity", source);
            const std::string sourcePath = folder.Native("source.entity");
            const Kvar::Test::ProcessResult run =
                RunTool(folder, {"entity", sourcePath, folder.Native("out"), "txt"});
            EXPECT_EQ(damage.exitCode, run.exitCode) << run.standardError;
            EXPECT_EQ(std::string::npos, run.standardError.find("assert!")) << run.standardError;
            // A file whose header is damaged is said without a line ("File:").
            EXPECT_EQ(1u, CountOf(run.standardError, "\nFile: ") +
                              CountOf(run.standardError, "Could not detect if Archive File is Binary or Text: "))
                << run.standardError;
            if (!damage.label.empty())
            {
                EXPECT_EQ(1u, CountOf(run.standardError, "\nLabel: " + damage.label + "\n")) << run.standardError;
            }
            if (damage.exitCode == 0)
            {
                EXPECT_EQ(0u, run.standardError.find(damage.what + "\n\nFile: ")) << run.standardError;
                EXPECT_TRUE(folder.Exists("out"));
            }
            else
            {
                EXPECT_EQ("vextrel: could not read '" + sourcePath + "'; nothing was written.",
                          LastLine(run.standardError));
                EXPECT_FALSE(folder.Exists("out"));
            }
            std::filesystem::remove(folder.Native("out"));
        }
    }
}
