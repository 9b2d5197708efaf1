#include "FuzzSupport.h"

#include "Engine/Debug/Report.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Kvar::Fuzz
{
    namespace
    {
        class SilentReports : public ReportHandler
        {
        public:
            int Report(const char16_t*, int, const char16_t*, bool) override { return 0; }
        };

        std::string s_Folder;

        void RemoveFolder()
        {
            std::error_code error;
            std::filesystem::remove_all(s_Folder, error);
        }
    }

    void SilenceReports()
    {
        static SilentReports s_Reports;
        SetReportHandler(&s_Reports);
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
        if (s_Folder.empty())
        {
            const std::filesystem::path shared("/dev/shm");
            std::error_code error;
            const std::filesystem::path base =
                std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path(error);
            std::string pattern = (base / "kvar-fuzz-XXXXXX").string();
            Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
            s_Folder = pattern;
            std::atexit(RemoveFolder);
        }
        return s_Folder;
    }
}
