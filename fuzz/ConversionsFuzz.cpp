// Feeds arbitrary bytes to every conversion of the tool, as its source file:
// the first byte picks the kind (mesh, particle, brushes, entity) and the
// form (its high bit: binary, "BIN\n"; otherwise text, "TXT\r\n"), the rest is
// the file after its header. Every loader of the tool and every record behind
// it meets hostile input here, through the very functions the tool calls.
//
// Besides the sanitizers' findings, a run fails (traps) when
//   - a file is left open after a conversion;
//   - a file the tool wrote as text does not convert to binary, or that
//     binary does not convert back to the same text byte for byte;
//   - converting the text it wrote changes it: the second conversion of a
//     file must give the same bytes as the first.
// A mesh is the one exception, and only for its first text: its cached
// direction lists are rebuilt on every write from the positions in memory,
// which the text form rounds to six decimals, so a text mesh written from a
// more precise source carries the lists of the unrounded positions and
// becomes a fixed point one conversion later. Its checks start from there.
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> and KVAR_FUZZ_SEED_FILES=<folders
// separated by ':'>, the target writes each content file found there (by its
// extension: .mesh, .particle, .brushes, .entity) in both forms as seed
// inputs and exits (scripts/test.sh does this).

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Vextrel/ConversionTool.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Fuzz
{
    namespace
    {
        constexpr uint8_t BINARY_BIT = 0x80;
        // The text header is the byte-order mark and "TXT\r\n", the binary one "BIN\n".
        constexpr size_t TEXT_HEADER_BYTES = 8;
        constexpr size_t BINARY_HEADER_BYTES = 4;

        // One per conversion: the tool lists "mesh" twice, under two words.
        struct Kind
        {
            std::string word;
            ConversionFunction convert;
            // Writes data derived from values the text form rounds.
            bool derivesFromRoundedValues;
        };
        std::vector<Kind> s_Kinds;

        std::string s_Folder;

        std::string ReadBytes(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }

        void WriteBytes(const std::string& path, const std::string& bytes)
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            Check(out.good(), "a file can be written");
        }

        // A file of the kind in the temporary folder; the extension is the
        // kind's word, as the tool's users name them.
        std::string PathOf(const Kind& kind, const char* name)
        {
            return s_Folder + "/" + name + "." + kind.word;
        }

        ConversionResult Convert(const Kind& kind, const std::string& source, const std::string& destination,
                                 ArchiveForm form)
        {
            const ConversionResult result = kind.convert(Platform::ToUtf16(source.c_str()).c_str(),
                                                         Platform::ToUtf16(destination.c_str()).c_str(), form);
            Check(g_FileSystem.GetOpenFiles().empty(), "no file is left open after a conversion");
            return result;
        }

        void ConvertInput(const Kind& kind, const std::string& file)
        {
            const std::string source = PathOf(kind, "Source");
            const std::string text = PathOf(kind, "Text");
            const std::string binary = PathOf(kind, "Binary");
            const std::string again = PathOf(kind, "Again");
            WriteBytes(source, file);
            // A source that does not read cleanly, or content the text form
            // cannot store faithfully, ends here: the tool says so and writes
            // nothing.
            if (Convert(kind, source, text, ArchiveForm::Text) != ConversionResult::Converted)
            {
                return;
            }
            if (kind.derivesFromRoundedValues)
            {
                Check(Convert(kind, text, binary, ArchiveForm::Binary) == ConversionResult::Converted &&
                          Convert(kind, binary, text, ArchiveForm::Text) == ConversionResult::Converted,
                      "a text file the tool wrote converts to binary and back");
            }
            const std::string written = ReadBytes(text);
            Check(Convert(kind, text, binary, ArchiveForm::Binary) == ConversionResult::Converted,
                  "a text file the tool wrote converts to binary");
            Check(Convert(kind, binary, again, ArchiveForm::Text) == ConversionResult::Converted,
                  "a binary file the tool wrote converts to text");
            Check(ReadBytes(again) == written, "text -> binary -> text gives the same bytes");
            Check(Convert(kind, text, again, ArchiveForm::Text) == ConversionResult::Converted,
                  "a text file the tool wrote converts to text");
            Check(ReadBytes(again) == written, "converting a converted text file changes nothing");
        }

        void WriteSeeds(const char* seeds, const std::string& sourceFolders)
        {
            std::istringstream folders(sourceFolders);
            int count = 0;
            for (std::string folder; std::getline(folders, folder, ':');)
            {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                {
                    const std::string extension = entry.path().extension().string();
                    for (size_t k = 0; k < s_Kinds.size(); ++k)
                    {
                        if (extension != "." + s_Kinds[k].word)
                        {
                            continue;
                        }
                        const std::string source = entry.path().string();
                        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
                        {
                            const std::string converted = PathOf(s_Kinds[k], "Seed");
                            if (Convert(s_Kinds[k], source, converted, form) != ConversionResult::Converted)
                            {
                                continue;
                            }
                            const bool isBinary = form == ArchiveForm::Binary;
                            const std::string body =
                                ReadBytes(converted).substr(isBinary ? BINARY_HEADER_BYTES : TEXT_HEADER_BYTES);
                            const char selector = char(k | (isBinary ? BINARY_BIT : 0));
                            WriteBytes(std::string(seeds) + "/seed" + std::to_string(count++), selector + body);
                        }
                    }
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    SilenceReports();
    for (int i = 0; i < Kvar::ConversionTool::KIND_COUNT; ++i)
    {
        const Kvar::ConversionKind& kind = Kvar::ConversionTool::KINDS[i];
        bool isNew = true;
        for (const Kind& known : s_Kinds)
        {
            isNew = isNew && known.convert != kind.convert;
        }
        if (isNew)
        {
            const std::string word = Kvar::Platform::ToUtf8(kind.typeWord);
            s_Kinds.push_back({word, kind.convert, word == "mesh"});
        }
    }

    s_Folder = MakeProcessFolder();

    const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS");
    const char* sourceFolders = std::getenv("KVAR_FUZZ_SEED_FILES");
    if (seeds != nullptr && sourceFolders != nullptr)
    {
        WriteSeeds(seeds, sourceFolders);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    if (size == 0)
    {
        return 0;
    }
    const Kind& kind = s_Kinds[(data[0] & ~BINARY_BIT) % s_Kinds.size()];
    const std::string header = (data[0] & BINARY_BIT) != 0 ? std::string("BIN\n", 4) : std::string("TXT\r\n");
    ConvertInput(kind, header + std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
