/*
 * Keeps one process-wide tally of what the code under test reports, and gives targets their trap,
 * seed writer and scratch folder. SilenceReports routes reports to a handler that sorts them into
 * the tally. A target resets the tally before the step it judges and reads it afterwards.
 */
#include "FuzzSupport.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/TextConversion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Kvar::Fuzz
{
    namespace
    {
        ReportCounts s_Counts;

        bool StartsWith(const char16_t* text, const char16_t* prefix)
        {
            // A text shorter than the prefix stops at its own terminator: "ab" against "abc"
            // compares 0 with c and fails, so nothing past the end is read.
            for (; *prefix != 0; ++text, ++prefix)
            {
                if (*text != *prefix)
                {
                    return false;
                }
            }
            return true;
        }

        bool Contains(const char16_t* text, const char16_t* part)
        {
            // An empty text contains nothing, not even an empty part, because the loop never runs.
            for (; *text != 0; ++text)
            {
                if (StartsWith(text, part))
                {
                    return true;
                }
            }
            return false;
        }

        class SilentReports : public ReportHandler
        {
        public:
            // An assertion comes with its source file and line; an error text
            // with neither (line -1); a debug print is no error.
            int Report(const char16_t* file, int line, const char16_t* text, bool isError) override
            {
                if (!isError || text == nullptr)
                {
                    return 0;
                }
                // The old count is compared, so only the first fault since a reset stores its
                // message; later ones are just counted.
                if (s_Counts.faults++ == 0)
                {
                    const std::string place = line >= 0 && file != nullptr
                                                  ? Platform::ToUtf8(file) + ":" + std::to_string(line) + " "
                                                  : std::string();
                    std::snprintf(s_Counts.firstFault, sizeof(s_Counts.firstFault), "%s%s", place.c_str(),
                                  Platform::ToUtf8(text).c_str());
                }
                if (line >= 0 && file != nullptr && s_Counts.asserts++ == 0)
                {
                    std::snprintf(s_Counts.firstAssert, sizeof(s_Counts.firstAssert), "%s:%d %s",
                                  Platform::ToUtf8(file).c_str(), line, Platform::ToUtf8(text).c_str());
                }
                // The folder is looked for anywhere in the path, so a leading build directory does
                // not matter.
                if (line >= 0 && file != nullptr && Contains(file, u"Engine/Archive/"))
                {
                    if (s_Counts.archiveAsserts++ == 0)
                    {
                        const std::string place = Platform::ToUtf8(file) + ":" + std::to_string(line) + " " +
                                                  Platform::ToUtf8(text);
                        // A message longer than the buffer is cut to 255 characters and still
                        // terminated.
                        std::snprintf(s_Counts.firstArchiveAssert, sizeof(s_Counts.firstArchiveAssert), "%s",
                                      place.c_str());
                    }
                }
                else if (StartsWith(text, u"Text FileArchive missing Label."))
                {
                    // Such a report has already counted as a fault: one without a file and line
                    // leaves faults 1, asserts 0 and missingLabels 1.
                    ++s_Counts.missingLabels;
                }
                return 0;
            }
        };

        std::string s_Folder;

        void RemoveFolder()
        {
            std::error_code error;
            // With the error code, a failed removal is ignored instead of throwing out of an exit
            // handler, which would terminate the process.
            std::filesystem::remove_all(s_Folder, error);
        }
    }

    void SilenceReports()
    {
        // Static, because the handler is installed by address and must outlive this call.
        static SilentReports s_Reports;
        SetReportHandler(&s_Reports);
    }

    // This is the live tally, not a snapshot: later reports and resets show through the reference.
    const ReportCounts& GetReportCounts() { return s_Counts; }

    void ResetReportCounts() { s_Counts = ReportCounts(); }

    void WriteSeed(const char* folder, const std::string& name, const std::string& bytes)
    {
        const std::string path = std::string(folder) + "/" + name;
        // Replaces a seed of the same name; the folder must already exist.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        Check(out != nullptr, "a seed file can be created");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }

    void Check(bool condition, const char* what)
    {
        if (!condition)
        {
            std::fprintf(stderr, "fuzz check failed: %s\n", what);
            __builtin_trap();
        }
    }

    const std::string& MakeProcessFolder()
    {
        // An empty path means no folder has been made yet; later calls return the same one.
        if (s_Folder.empty())
        {
            const std::filesystem::path shared("/dev/shm");
            std::error_code error;
            const std::filesystem::path base =
                std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path(error);
            // mkdtemp replaces the six X characters in place, so the pattern must be a writable
            // string.
            std::string pattern = (base / "kvar-fuzz-XXXXXX").string();
            Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
            s_Folder = pattern;
            // Exit handlers run in reverse order, so one registered after this call still finds
            // the folder.
            std::atexit(RemoveFolder);
        }
        return s_Folder;
    }
}
