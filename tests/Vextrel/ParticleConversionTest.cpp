// The particle conversion as its users run it: the tool as a process, files
// in a temporary folder. The sample (samples/Particle/EngineTrail.particle:
// every emitter and affector kind) is the text the tool writes for its data,
// byte for byte; the fixture files come from the table of kinds and keys of
// the particle tests. The table of files that cannot be read whole runs the
// tool in process (ToolInProcess.h).

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Render/Particle/ParticleFileFixture.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"
#include "Vextrel/ToolInProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::ParticleConversionTests
{
    namespace
    {
        namespace Fixture = Kvar::Test::ParticleFixture;

        // A sample that cannot be opened gives an empty string and no failure here, so a caller
        // has to check for that itself.
        std::string ReadSample()
        {
            // Binary mode keeps the line ends as they are stored, which the byte for byte
            // comparisons rely on.
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/Particle/EngineTrail.particle", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        // Writes the fixture through the archive code directly, without running the tool, so the
        // result can serve both as a source for the tool and as the expected content of what it
        // writes.
        std::string Bytes(const Fixture::File& file, ArchiveForm form)
        {
            Fixture::Writer writer(file);
            return Kvar::Test::WriteArchiveFile(writer, u"ParticleSimulation", form, false);
        }

        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments)
        {
            // The folder must exist before a process can start in it. A test may run the tool
            // several times on one TempFolder, so this is repeated for a folder that is already
            // there.
            folder.MakeFolder("run/here");
            return Kvar::Test::RunProcess(VEXTREL_PATH, arguments, folder.Native("run/here"));
        }

        // The tables of sources the loader refuses run the tool in process
        // (ToolInProcess.h), in the same kind of folder.
        Kvar::Test::ProcessResult ConvertInProcess(const Kvar::Test::TempFolder& folder,
                                                   const std::vector<std::string>& arguments)
        {
            // RunToolInProcess makes this the test process's own current folder for the length of
            // the run, and reports a test failure without running the tool if it cannot.
            folder.MakeFolder("run/here");
            return Kvar::Test::RunToolInProcess(arguments, folder.Native("run/here"));
        }

        // Nothing on standard output; on standard error no sign of the
        // sanitizers and none of the exit-time checks.
        void ExpectCleanExit(const Kvar::Test::ProcessResult& run, int exitCode)
        {
            EXPECT_EQ(exitCode, run.exitCode) << run.standardError;
            EXPECT_EQ("", run.standardOutput);
            // The exit-time checks report in words and leave the exit code as it was, so the code
            // compared above cannot show them; their text has to be searched for.
            for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount", "ElementCount == 0U"})
            {
                EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
            }
        }

        // The last line without its newline, whether or not the text ends in one. For "a\nb\n" the
        // size is 4 and end is 3; the search back from index 2 finds the newline at 1, so first is
        // 2 and the result is "b". Text with no earlier newline is returned from its start, and
        // empty text gives an empty string.
        std::string LastLine(const std::string& text)
        {
            const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
            const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
            const size_t first = start == std::string::npos ? 0 : start + 1;
            return text.substr(first, end - first);
        }
    }

    TEST(ParticleConversion, TheSampleComesBackThroughBinary)
    {
        Kvar::Test::TempFolder folder;
        const std::string sample = ReadSample();
        // Stops here when the sample could not be read, before an empty source makes the tool fail
        // for a reason that has nothing to do with the conversion.
        ASSERT_FALSE(sample.empty());
        folder.WriteBytes("EngineTrail.particle", sample);
        Kvar::Test::ProcessResult run =
            RunTool(folder, {"particle", folder.Native("EngineTrail.particle"), folder.Native("EngineTrail.bin")});
        ExpectCleanExit(run, 0);
        EXPECT_EQ("", run.standardError);
        EXPECT_EQ("BIN\n", folder.ReadBytes("EngineTrail.bin").substr(0, 4));

        run = RunTool(folder, {"particle", folder.Native("EngineTrail.bin"), folder.Native("back.particle"), "txt"});
        ExpectCleanExit(run, 0);
        EXPECT_EQ("", run.standardError);
        EXPECT_EQ(sample, folder.ReadBytes("back.particle"));
    }

    TEST(ParticleConversion, EveryKindAndKeyKeepsItsOrderAndValue)
    {
        Kvar::Test::TempFolder folder;
        const Fixture::File file = Fixture::EveryKind(true);
        const std::string text = Bytes(file, ArchiveForm::Text);
        folder.WriteBytes("in.particle", text);
        ExpectCleanExit(RunTool(folder, {"particle", folder.Native("in.particle"), folder.Native("mid.particle")}), 0);
        // The file in the middle is compared too: an error made in writing binary and undone in
        // reading it back would not show in the final text.
        EXPECT_EQ(Bytes(file, ArchiveForm::Binary), folder.ReadBytes("mid.particle"));
        ExpectCleanExit(
            RunTool(folder, {"particle", folder.Native("mid.particle"), folder.Native("out.particle"), "txt"}), 0);
        EXPECT_EQ(text, folder.ReadBytes("out.particle"));
    }

    TEST(ParticleConversion, AFileThatCannotBeReadWholeWritesNothing)
    {
        Kvar::Test::TempFolder folder;
        // Each fault is tried against a destination that does not exist and one that does: the
        // first must not appear, the second must keep its content.
        folder.WriteBytes("kept.particle", "kept");
        for (const Fixture::Fault& fault : Fixture::Faults())
        {
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                // The checks inside ExpectCleanExit know neither the fault nor the form, so the
                // trace adds both to any failure message.
                SCOPED_TRACE(std::string(fault.name) + (form == ArchiveForm::Text ? ", text" : ", binary"));
                folder.WriteBytes("in.particle", Bytes(fault.MakeFile(), form));
                for (const char* destination : {"new.particle", "kept.particle"})
                {
                    const Kvar::Test::ProcessResult run =
                        ConvertInProcess(folder, {"particle", folder.Native("in.particle"), folder.Native(destination), "txt"});
                    ExpectCleanExit(run, 1);
                    // Only the last of the fault's expected reports is looked for, anywhere in the
                    // output. The list must not be empty, and its UTF-16 text is converted to
                    // match the bytes captured from standard error.
                    EXPECT_NE(std::string::npos, run.standardError.find(Platform::ToUtf8(fault.reports.back().c_str())))
                        << run.standardError;
                    EXPECT_EQ("vextrel: could not read '" + folder.Native("in.particle") + "'; nothing was written.",
                              LastLine(run.standardError));
                }
                EXPECT_FALSE(folder.Exists("new.particle"));
                EXPECT_EQ("kept", folder.ReadBytes("kept.particle"));
            }
        }
    }

    TEST(ParticleConversion, AMissingOrForeignSourceWritesNothing)
    {
        Kvar::Test::TempFolder folder;
        // A well-formed text header followed by an object of another kind, so the refusal has to
        // come from the content and not from the header. The empty file lacks even the header, and
        // the first name in the list below is never created.
        folder.WriteBytes("mesh.txt", "\xEF\xBB\xBFTXT\r\nMeshData\r\n\tScale 1.000000\r\n");
        folder.WriteBytes("empty.particle", "");
        for (const char* source : {"NoSuchEffect.particle", "mesh.txt", "empty.particle"})
        {
            const Kvar::Test::ProcessResult run =
                RunTool(folder, {"particle", folder.Native(source), folder.Native("out.particle")});
            ExpectCleanExit(run, 1);
            EXPECT_EQ("vextrel: could not read '" + folder.Native(source) + "'; nothing was written.",
                      LastLine(run.standardError))
                << source;
        }
        // The three runs share one destination, so a single look after the loop covers them all.
        EXPECT_FALSE(folder.Exists("out.particle"));
    }

    TEST(ParticleConversion, AnUnwritableDestinationIsLeftAsItWas)
    {
        Kvar::Test::TempFolder folder;
        // The source is the good sample, so the failure can only come from the destination.
        folder.WriteBytes("in.particle", ReadSample());
        const Kvar::Test::ProcessResult run =
            RunTool(folder, {"particle", folder.Native("in.particle"), folder.Native("no/such/folder/out.particle")});
        ExpectCleanExit(run, 1);
        EXPECT_EQ("vextrel: could not write '" + folder.Native("no/such/folder/out.particle") +
                      "'; it was left as it was.",
                  LastLine(run.standardError));
        // Looking for the topmost folder is enough to show that none of the missing path was
        // created on the way to the failure.
        EXPECT_FALSE(folder.Exists("no"));
    }
}
