// What the tool does when its files are not what a conversion expects: a
// destination that is no regular file, a write the system refuses, a source
// that would block. Run as a process, as its users run it, files in a
// temporary folder.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Kvar::FileFaultsTests
{
    namespace
    {
        // Put at a destination before the run. Finding it again afterwards shows that the old file
        // was neither cut short nor replaced.
        const std::string OLD_CONTENT = "what was there before";

        // Reads the bytes as they are. The sample must be in the very form the tool writes as
        // text, because one row below expects a text conversion to give it back unchanged. A
        // sample that cannot be opened comes back empty.
        std::string ReadSample()
        {
            std::ifstream file(std::string(VEXTREL_SAMPLES) + "/Mesh/Sample.mesh", std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            return bytes.str();
        }

        // In a folder of the temporary tree whose "..\..\DataSource" does not
        // exist, so that no data file is found by accident.
        Kvar::Test::ProcessResult RunTool(const Kvar::Test::TempFolder& folder, const std::vector<std::string>& arguments,
                                          Kvar::Test::ProcessOptions options = {})
        {
            folder.MakeFolder("run/here");
            // The options are a copy, so setting the folder here leaves the caller's row of the
            // table as it was.
            options.workingFolder = folder.Native("run/here");
            return Kvar::Test::RunProcess(VEXTREL_PATH, arguments, options);
        }

        // For "a\nb\n" end is 3, the newline is found at 1 and the result is "b". An empty text
        // gives an empty line.
        std::string LastLine(const std::string& text)
        {
            const size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
            const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
            const size_t from = start == std::string::npos ? 0 : start + 1;
            return text.substr(from, end - from);
        }

        // The folder's entries (but the run folder), sorted: a failed run
        // must leave no temporary file.
        std::vector<std::string> ListFolder(const Kvar::Test::TempFolder& folder)
        {
            // Lists the top level alone, so files inside "in" do not show. The directory iterator
            // promises no order, hence the sort before names are compared.
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Native()))
            {
                // RunTool makes this folder itself, so it says nothing about what the tool left
                // behind.
                if (entry.path().filename() != "run")
                {
                    names.push_back(entry.path().filename().string());
                }
            }
            std::sort(names.begin(), names.end());
            return names;
        }

        mode_t StatusOf(const std::string& native)
        {
            // lstat does not follow links, so a destination replaced by a link would show as a
            // link. A path that cannot be looked up gives 0, which matches none of the file types
            // tested for.
            struct stat info = {};
            return ::lstat(native.c_str(), &info) == 0 ? info.st_mode : 0;
        }

        // Searches standard error for the listed signs and leaves the exit code to the caller,
        // since failing runs are checked here as well.
        void ExpectNoSanitizerReport(const Kvar::Test::ProcessResult& run)
        {
            for (const char* sign : {"Sanitizer", "runtime error", "openFiles", "fileArchiveCount"})
            {
                EXPECT_EQ(std::string::npos, run.standardError.find(sign)) << run.standardError;
            }
        }
    }

    // Each row prepares a destination, runs one mesh conversion onto it and then looks at three
    // things: the exit code and reports, the destination itself, and the names left in the folder.
    TEST(FileFaults, ADestinationIsReplacedOnlyWhenItIsARegularFileAndOnlyWhole)
    {
        struct Case
        {
            const char* name;
            // Prepares the folder (which holds "in/Sample.mesh") and gives the destination.
            std::function<std::string(const Kvar::Test::TempFolder&)> prepare;
            // Left at {} by the rows that need no special limits. RunTool adds the working folder
            // to its own copy.
            Kvar::Test::ProcessOptions options;
            const char* form;
            int exitCode;
            // The report before the last line; empty: none looked for.
            std::function<std::string(const std::string& destination)> report;
            // Checks the folder afterwards (the destination given).
            std::function<void(const Kvar::Test::TempFolder&, const std::string&)> check;
            std::vector<std::string> entries; // the folder's entries afterwards, "in" apart
        };
        // These two lines come before the closing "could not write" line. The device, the pipe and
        // the folder share them, as the tool is expected to turn down all three for the same
        // reason.
        const auto refused = [](const std::string& destination) {
            return "Failed to Open File: '" + destination + "'\nIt is not a regular file, so it is not replaced.\n";
        };
        Kvar::Test::ProcessOptions sizeLimit;
        sizeLimit.fileSizeLimit = 1024; // the sample's text is larger
        // Starts from the limit above, so the write still fails; what changes is that nobody
        // receives the reports.
        Kvar::Test::ProcessOptions sizeLimitWithoutStandardError = sizeLimit;
        sizeLimitWithoutStandardError.closeStandardError = true;
        const auto keptOld = [](const Kvar::Test::TempFolder& folder, const std::string&) {
            EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("out.txt"));
        };

        // A row's last list names what must remain beside "in". It is empty for the device, which
        // lies outside the temporary folder.
        const Case cases[] = {
            {"a device",
             [](const Kvar::Test::TempFolder&) { return std::string("/dev/null"); },
             {}, "bin", 1, refused,
             [](const Kvar::Test::TempFolder&, const std::string& destination) {
                 // Still a character device: a tool that wrote a temporary file and renamed it
                 // over the destination would have left a regular file here.
                 EXPECT_TRUE(S_ISCHR(StatusOf(destination)));
             },
             {}},
            {"a named pipe",
             [](const Kvar::Test::TempFolder& folder) {
                 // Opening a pipe for writing waits until a reader comes, and there is none, so
                 // the tool has to look at the file type before it opens the destination.
                 EXPECT_EQ(0, ::mkfifo(folder.Native("out.bin").c_str(), 0600));
                 return folder.Native("out.bin");
             },
             {}, "bin", 1, refused,
             [](const Kvar::Test::TempFolder&, const std::string& destination) {
                 EXPECT_TRUE(S_ISFIFO(StatusOf(destination)));
             },
             {"out.bin"}},
            {"a folder",
             [](const Kvar::Test::TempFolder& folder) {
                 folder.MakeFolder("out.bin");
                 return folder.Native("out.bin");
             },
             {}, "bin", 1, refused,
             [](const Kvar::Test::TempFolder&, const std::string& destination) {
                 EXPECT_TRUE(S_ISDIR(StatusOf(destination)));
             },
             {"out.bin"}},
            {"a file only its owner may read",
             [](const Kvar::Test::TempFolder& folder) {
                 folder.WriteBytes("out.txt", OLD_CONTENT);
                 // Set with chmod because the mode a new file gets depends on the umask of whoever
                 // runs the tests.
                 EXPECT_EQ(0, ::chmod(folder.Native("out.txt").c_str(), 0600));
                 return folder.Native("out.txt");
             },
             {}, "txt", 0, nullptr,
             [](const Kvar::Test::TempFolder& folder, const std::string& destination) {
                 // Compares file type and permissions together. The new content must not make the
                 // file readable to others, as a freshly created file with common default
                 // permissions would.
                 EXPECT_EQ(mode_t(S_IFREG | 0600), StatusOf(destination));
                 EXPECT_EQ(ReadSample(), folder.ReadBytes("out.txt"));
             },
             {"out.txt"}},
            {"a name that differs only in case from a file's",
             [](const Kvar::Test::TempFolder& folder) {
                 // Relies on a file system that tells upper from lower case. The tool must take
                 // the destination's name literally: matching it to "sample.bin" would overwrite
                 // the wrong file.
                 folder.WriteBytes("sample.bin", OLD_CONTENT);
                 return folder.Native("SAMPLE.bin");
             },
             {}, "bin", 0, nullptr,
             [](const Kvar::Test::TempFolder& folder, const std::string&) {
                 EXPECT_EQ(OLD_CONTENT, folder.ReadBytes("sample.bin"));
                 EXPECT_EQ("BIN\n", folder.ReadBytes("SAMPLE.bin").substr(0, 4));
             },
             {"SAMPLE.bin", "sample.bin"}},
            // The system's reason, however the file system words it; a full
            // disk gives "No space left on device".
            {"a file size limit",
             [](const Kvar::Test::TempFolder& folder) {
                 folder.WriteBytes("out.txt", OLD_CONTENT);
                 return folder.Native("out.txt");
             },
             sizeLimit, "txt", 1,
             [](const std::string& destination) {
                 // The wording is taken from the C library through strerror and not written out,
                 // so the row does not depend on how a system phrases EFBIG.
                 return "Failed to write '" + destination + "': " + std::strerror(EFBIG) + "\n";
             },
             keptOld, {"out.txt"}},
            // Every report goes into a closed pipe; the tool still cleans up
            // and fails in its own way.
            {"a file size limit and nobody reading standard error",
             [](const Kvar::Test::TempFolder& folder) {
                 // Writing to a pipe without a reader raises SIGPIPE, which ends a process by
                 // default. Exit code 1 and a folder without leftovers show that the tool outlives
                 // this.
                 folder.WriteBytes("out.txt", OLD_CONTENT);
                 return folder.Native("out.txt");
             },
             sizeLimitWithoutStandardError, "txt", 1, nullptr, keptOld, {"out.txt"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("in/Sample.mesh", ReadSample());
            // Runs after the source is in place and before the tool starts. The path it returns is
            // used for the run, the expected reports and the later check.
            const std::string destination = c.prepare(folder);
            const Kvar::Test::ProcessResult run =
                RunTool(folder, {"mesh", folder.Native("in/Sample.mesh"), destination, c.form}, c.options);
            EXPECT_EQ(c.exitCode, run.exitCode) << run.standardError;
            ExpectNoSanitizerReport(run);
            // The closing line can be asked for when the run fails and its standard error is open
            // to be read.
            if (c.exitCode != 0 && !c.options.closeStandardError)
            {
                EXPECT_EQ("vextrel: could not write '" + destination + "'; it was left as it was.",
                          LastLine(run.standardError));
            }
            // A row that passes nullptr holds an empty function, which tests as false here.
            if (c.report)
            {
                EXPECT_NE(std::string::npos, run.standardError.find(c.report(destination))) << run.standardError;
            }
            c.check(folder, destination);
            std::vector<std::string> entries = c.entries;
            // Sorted again after the insertion because capitals come first in byte order:
            // "SAMPLE.bin", "in", "sample.bin".
            entries.insert(entries.begin(), "in");
            std::sort(entries.begin(), entries.end());
            // An exact match, so a temporary file left behind by the tool fails the row even when
            // the destination is right.
            EXPECT_EQ(entries, ListFolder(folder));
        }
    }

    TEST(FileFaults, ANamedPipeAsSourceOfEachKindFailsAtOnce)
    {
        struct Case
        {
            const char* kind;
            const char* source;
            // The mesh row has its own wording, while the other three kinds name the file type as
            // the reason.
            const char* report; // on standard error
        };
        const Case cases[] = {
            {"mesh", "source.mesh", "Could not find Mesh: "},
            {"particle", "source.particle", "It is not a regular file.\n"},
            {"brushes", "source.brushes", "It is not a regular file.\n"},
            {"entity", "source.entity", "It is not a regular file.\n"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.kind);
            Kvar::Test::TempFolder folder;
            // Must stop the test on failure: without the pipe the source would merely be missing,
            // and the run would fail quickly for the wrong reason.
            ASSERT_EQ(0, ::mkfifo(folder.Native(c.source).c_str(), 0600));
            // Nobody ever writes to the pipe: a tool that opened it the usual
            // way would wait for ever, and is stopped after the limit.
            Kvar::Test::ProcessOptions options;
            // Twice the time allowed below, so a run that hangs until it is stopped also fails the
            // check on its duration, and a slow but finished one can be told apart.
            options.timeoutSeconds = 10;
            const Kvar::Test::ProcessResult run =
                RunTool(folder, {c.kind, folder.Native(c.source), folder.Native("out")}, options);
            EXPECT_EQ(1, run.exitCode) << run.standardError;
            EXPECT_LT(run.seconds, 5.0);
            ExpectNoSanitizerReport(run);
            EXPECT_NE(std::string::npos, run.standardError.find(c.report)) << run.standardError;
            EXPECT_EQ("vextrel: could not read '" + folder.Native(c.source) + "'; nothing was written.",
                      LastLine(run.standardError));
            // The pipe is still there and nothing has joined it, neither "out" nor a temporary
            // file. "in" is missing from the list because this test does not create it.
            EXPECT_EQ(std::vector<std::string>{c.source}, ListFolder(folder));
        }
    }
}
