#include "Vextrel/ToolInProcess.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/DebugOutput.h"
#include "Vextrel/ConversionTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Kvar::Test
{
    namespace
    {
        // The globals' and pools' checks at a process's exit report in words
        // and leave the exit code as it was. A tool started for each case
        // was caught by the tests reading its standard error; for the runs
        // in process, the test process's own exit fails instead. Asked only
        // from the end of the tests on, when nothing reports but those
        // checks; trivially destructible, so it outlasts every global.
        class ExitCheckService : public MessageService
        {
        public:
            int Show(const char16_t*, const char16_t*) override
            {
                // The report itself is on standard error already.
                static const char text[] = "\nThe test process's exit checks reported (above): it fails.\n";
                [[maybe_unused]] const ssize_t written = ::write(2, text, sizeof(text) - 1);
                std::_Exit(1);
            }
        };
        ExitCheckService s_ExitCheckService;

        class ExitChecks : public ::testing::Environment
        {
        public:
            void TearDown() override { SetMessageService(&s_ExitCheckService); }
        };
        [[maybe_unused]] ::testing::Environment* const s_pExitChecks =
            ::testing::AddGlobalTestEnvironment(new ExitChecks);

        std::string ReadFrom(std::FILE* file, long from)
        {
            std::string bytes;
            std::fflush(file);
            if (std::fseek(file, from, SEEK_SET) != 0)
            {
                ADD_FAILURE() << "a captured output cannot be read back";
                return bytes;
            }
            char buffer[4096];
            for (size_t n = std::fread(buffer, 1, sizeof(buffer), file); n > 0;
                 n = std::fread(buffer, 1, sizeof(buffer), file))
            {
                bytes.append(buffer, n);
            }
            return bytes;
        }
    }

    ProcessResult RunToolInProcess(const std::vector<std::string>& arguments, const std::string& workingFolder)
    {
        ProcessResult result;
        std::vector<const char*> argv = {VEXTREL_PATH};
        for (const std::string& argument : arguments)
        {
            argv.push_back(argument.c_str());
        }
        std::error_code error;
        const std::filesystem::path before = std::filesystem::current_path(error);
        if (!error && !workingFolder.empty())
        {
            std::filesystem::current_path(workingFolder, error);
        }
        if (error)
        {
            ADD_FAILURE() << "the tool cannot run in '" << workingFolder << "': " << error.message();
            return result;
        }
        std::FILE* out = std::tmpfile();
        std::FILE* errors = std::tmpfile();
        if (out == nullptr || errors == nullptr)
        {
            ADD_FAILURE() << "no temporary file for the tool's output";
            std::filesystem::current_path(before, error);
            if (out != nullptr)
            {
                std::fclose(out);
            }
            if (errors != nullptr)
            {
                std::fclose(errors);
            }
            return result;
        }
        // The debug output writes through the C library's stderr alone (a
        // variable a program may set, in the GNU C library), so pointing that
        // at the capture leaves the descriptor, and with it the sanitizers'
        // reports, where it was.
        std::FILE* const standardError = stderr;
        std::fflush(standardError);
        stderr = errors;
        // A fresh process starts at a line start; an earlier run in this one
        // may not have ended its last line.
        if (!Platform::IsDebugOutputAtLineStart())
        {
            Platform::OutputDebugString(u"\n");
        }
        const long start = std::ftell(errors);
        const int exitCode = ConversionTool::RunUtf8(int(argv.size()), argv.data(), out);
        stderr = standardError;
        std::filesystem::current_path(before, error);
        EXPECT_FALSE(error) << "the test's own folder cannot be made current again: " << error.message();

        result.exitCode = exitCode & 0xFF;
        result.standardOutput = ReadFrom(out, 0);
        result.standardError = ReadFrom(errors, start);
        std::fclose(out);
        std::fclose(errors);
        EXPECT_TRUE(g_FileSystem.GetOpenFiles().empty()) << "a run left a file open\n" << result.standardError;
        EXPECT_EQ(0, g_Core.GetFileArchiveSystem()->GetArchiveCount()) << "a run left an archive open\n"
                                                                        << result.standardError;
        return result;
    }
}
