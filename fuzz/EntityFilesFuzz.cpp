// Feeds arbitrary bytes to the entity loader as an entity file, in the binary
// form ("BIN\n" and the bytes) and the text form ("TXT\r\n" and the bytes), as
// the tool's "entity" conversion reads them: every record type and every
// definition part it holds meets hostile input here.
//
// Besides the sanitizers' findings, a run fails (traps) when
//   - a file is left open after a read;
//   - a record that read without failure and wrote without failure does not
//     read back from what it wrote, in either form;
//   - converting the text it wrote changes it: the second conversion of a
//     file must give the same bytes as the first.
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> and KVAR_FUZZ_ENTITY_FILES=<a
// folder of text entity files>, the target writes each file's body in both
// forms there as seed inputs and exits (scripts/test.sh does this).

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace Kvar::Fuzz
{
    namespace
    {
        // Hostile input is reported at every turn; the reports are the
        // readers' business, not findings.
        class SilentReports : public ReportHandler
        {
        public:
            int Report(const char16_t*, int, const char16_t*, bool) override { return 0; }
        };

        // The text header is the byte-order mark and "TXT\r\n", the binary one "BIN\n".
        constexpr size_t TEXT_HEADER_BYTES = 8;
        constexpr size_t BINARY_HEADER_BYTES = 4;

        std::string s_Folder;
        std::u16string s_InputPath;
        std::u16string s_OutputPath;

        void Check(bool condition, const char* what)
        {
            if (!condition)
            {
                std::fprintf(stderr, "fuzz check failed: %s\n", what);
                __builtin_trap();
            }
        }

        void RemoveFolder()
        {
            std::error_code error;
            std::filesystem::remove_all(s_Folder, error);
        }

        std::string ReadBytes(const std::u16string& path)
        {
            std::ifstream in(Platform::ToUtf8(path.c_str()), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }

        void WriteBytes(const std::u16string& path, const std::string& bytes)
        {
            std::ofstream out(Platform::ToUtf8(path.c_str()), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            Check(out.good(), "the input file can be written");
        }

        // The record of a file, or NULL when the file did not read cleanly.
        std::unique_ptr<EntityDef> Load(EntitySystem& system, const std::u16string& path)
        {
            bool hasReadFailed = true;
            std::unique_ptr<EntityDef> def(system.LoadDefFromFile(path.c_str(), &hasReadFailed));
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open after a read");
            return hasReadFailed ? nullptr : std::move(def);
        }

        // The file the record writes in a form, or empty when it cannot be
        // stored faithfully (a text string holding a quote, say).
        std::string Save(EntitySystem& system, EntityDef& def, ArchiveForm form)
        {
            const bool saved = system.SaveDefToFile(s_OutputPath.c_str(), form, &def);
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open after a write");
            return saved ? ReadBytes(s_OutputPath) : std::string();
        }

        void Convert(const std::string& header, const uint8_t* data, size_t size)
        {
            WriteBytes(s_InputPath, header + std::string(reinterpret_cast<const char*>(data), size));
            EntitySystem system;
            const std::unique_ptr<EntityDef> def = Load(system, s_InputPath);
            if (def == nullptr)
            {
                return;
            }
            for (const ArchiveForm form : {ArchiveForm::Binary, ArchiveForm::Text})
            {
                const std::string written = Save(system, *def, form);
                if (written.empty())
                {
                    continue;
                }
                WriteBytes(s_InputPath, written);
                const std::unique_ptr<EntityDef> again = Load(system, s_InputPath);
                Check(again != nullptr, "a record reads back from what it wrote");
                if (form == ArchiveForm::Text)
                {
                    Check(Save(system, *again, form) == written, "converting a converted text file changes nothing");
                }
            }
        }

        void WriteSeeds(const char* seeds, const char* entityFiles)
        {
            EntitySystem system;
            for (const auto& entry : std::filesystem::directory_iterator(entityFiles))
            {
                const std::u16string path = Platform::ToUtf16(entry.path().c_str());
                const std::unique_ptr<EntityDef> def = Load(system, path);
                if (def == nullptr)
                {
                    continue;
                }
                const std::string stem = entry.path().stem().string();
                for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
                {
                    const std::string written = Save(system, *def, form);
                    const size_t header = form == ArchiveForm::Text ? TEXT_HEADER_BYTES : BINARY_HEADER_BYTES;
                    if (written.size() < header)
                    {
                        continue;
                    }
                    const std::string name = stem + (form == ArchiveForm::Text ? ".text" : ".binary");
                    std::ofstream out(std::filesystem::path(seeds) / name, std::ios::binary);
                    out << written.substr(header);
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    static SilentReports s_Reports;
    Kvar::SetReportHandler(&s_Reports);

    // A folder of its own per process: parallel runs do not share the files.
    const std::filesystem::path shared("/dev/shm");
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path(error);
    std::string pattern = (base / "kvar-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    s_Folder = pattern;
    std::atexit(RemoveFolder);
    // The record is named after the file's base name.
    s_InputPath = Kvar::Platform::ToUtf16((s_Folder + "/Input.entity").c_str());
    s_OutputPath = Kvar::Platform::ToUtf16((s_Folder + "/Output.entity").c_str());

    const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS");
    const char* entityFiles = std::getenv("KVAR_FUZZ_ENTITY_FILES");
    if (seeds != nullptr && entityFiles != nullptr)
    {
        WriteSeeds(seeds, entityFiles);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    Convert(std::string("BIN\n", 4), data, size);
    Convert("TXT\r\n", data, size);
    return 0;
}
