/*
 * Runs one file conversion from command line to exit code. RunUtf8 decodes the arguments and
 * passes them to Run, which looks up the type word in KINDS and calls that entry's function
 * through Convert. The function answers with a result, Convert singles out writes that failed over
 * a value, and Run turns the answer into an exit code and, on failure, a closing line from
 * ReportVerdict. The mesh conversion is here too and works on the global mesh system, which it
 * shuts down when done.
 */
#include "Vextrel/ConversionTool.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/DebugOutput.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Vextrel/BrushesConversion.h"

#include <string>
#include <vector>

namespace Kvar
{
    const ConversionKind ConversionTool::KINDS[] = {
        {u"mesh", ConversionTool::ConvertMesh},
        {u"MESH", ConversionTool::ConvertMesh},
        {u"particle", ConversionTool::ConvertParticle},
        {u"brushes", ConvertBrushes},
        {u"entity", ConversionTool::ConvertEntity},
    };
    // Taken from the table itself, so Run's loop covers a new row at once; the usage text in Run
    // names the types separately.
    const int ConversionTool::KIND_COUNT = int(sizeof(KINDS) / sizeof(KINDS[0]));

    void ConversionTool::ReportVerdict(const char16_t* before, const char16_t* path, const char16_t* after)
    {
        // The last line names the file whole: a path may be longer than a
        // formatted report holds, and a path cut short names another file.
        FixedString<MAX_VERDICT_UNITS> text;
        // Strictly less keeps one unit of the buffer free for the terminating zero; at exactly the
        // capacity the formatted line below is used, which gives the path's length in place of its
        // name.
        if (String::GetLength(before) + String::GetLength(path) + String::GetLength(after) < text.CAPACITY)
        {
            String::Copy(text, before);
            String::Append(text, path);
            String::Append(text, after);
            ReportErrorText(text.Get());
            return;
        }
        ReportError(u"%s(a path of %d characters)%s", before, int(String::GetLength(path)), after);
    }

    ConversionResult ConversionTool::Convert(ConversionFunction convert, const char16_t* source,
                                             const char16_t* destination, ArchiveForm form)
    {
        // Compared with its value after the call, so values refused earlier in the same process
        // have no effect. The difference matters for DestinationFailed alone; other results pass
        // through unchanged.
        const int notStorableBefore = TextFileArchive::GetNotStorableCount();
        const ConversionResult result = convert(source, destination, form);
        return result == ConversionResult::DestinationFailed &&
                       TextFileArchive::GetNotStorableCount() != notStorableBefore
                   ? ConversionResult::ValueNotStorable
                   : result;
    }

    ArchiveForm ConversionTool::GetForm(const char16_t* formatWord)
    {
        return String::Compare(u"txt", formatWord) == 0 ? ArchiveForm::Text : ArchiveForm::Binary;
    }

    int ConversionTool::RunUtf8(int argc, const char* const* argv, std::FILE* out)
    {
        std::vector<std::u16string> arguments;
        arguments.reserve(size_t(argc));
        for (int i = 0; i < argc; ++i)
        {
            arguments.push_back(Platform::ToUtf16(argv[i]));
        }
        // Pointers are taken only after all strings are in place: a short string may keep its
        // characters inside itself, so moving it would leave its pointer dangling. Both vectors
        // must live until Run returns.
        std::vector<const char16_t*> wideArgv;
        wideArgv.reserve(arguments.size());
        for (const std::u16string& argument : arguments)
        {
            wideArgv.push_back(argument.c_str());
        }
        return Run(argc, wideArgv.data(), out);
    }

    int ConversionTool::Run(int argc, const char16_t* const* argv, std::FILE* out)
    {
        g_TextureSystem.SetTextureFolder(g_Core.GetDirectoryPath(Directories::Index::Textures).Get());
        // Program, type, source and destination make four; with just those, the format falls back
        // to "bin".
        if (argc < 4)
        {
            std::fputs("Usage: vextrel type src dest [format]\n", out);
            std::fputs("\t-type can be mesh, particle, brushes, entity\n", out);
            std::fputs("\t-format can be txt, bin. defaults to bin\n", out);
            std::fflush(out);
            return -1;
        }
        const ArchiveForm form = GetForm(argc >= 5 ? argv[4] : u"bin");

        const char16_t* typeWord = argv[1];
        for (int i = 0; i < KIND_COUNT; ++i)
        {
            if (String::Compare(typeWord, KINDS[i].typeWord) == 0)
            {
                const ConversionResult result = Convert(KINDS[i].convert, argv[2], argv[3], form);
                if (result != ConversionResult::Converted && !Platform::IsDebugOutputAtLineStart())
                {
                    // Some reports end without a line break; the verdict gets a line of its own.
                    Platform::OutputDebugString(u"\n");
                }
                switch (result)
                {
                case ConversionResult::Converted:
                    return 0;
                case ConversionResult::SourceFailed:
                    ReportVerdict(u"vextrel: could not read '", argv[2], u"'; nothing was written.\n");
                    return 1;
                case ConversionResult::DestinationFailed:
                    ReportVerdict(u"vextrel: could not write '", argv[3], u"'; it was left as it was.\n");
                    return 1;
                // Names the source, not the destination, because its content is what stopped the
                // write.
                case ConversionResult::ValueNotStorable:
                    ReportVerdict(u"vextrel: '", argv[2],
                                  form == ArchiveForm::Text
                                      ? u"' holds a value that cannot be written as text (named above); nothing was "
                                        u"written.\n"
                                      : u"' holds a value that cannot be written (named above); nothing was written.\n");
                    return 1;
                }
                // Every named result returns above; a value outside them counts as a failure.
                return 1;
            }
        }
        std::fputs(Platform::ToUtf8(typeWord).c_str(), out);
        std::fputs(" is an unknown convert type", out);
        std::fflush(out);
        return -1;
    }

    ConversionResult ConversionTool::ConvertMesh(const char16_t* source, const char16_t* destination,
                                                 ArchiveForm form)
    {
        Mesh* mesh = g_MeshSystem.GetMesh(source, Mesh::TextureOptions());
        ConversionResult result = ConversionResult::SourceFailed;
        if (mesh != NULL)
        {
            // A mesh object can come back although its load failed, so the pointer alone does not
            // prove a good read.
            if (!mesh->GetData().HasLoadFailed())
            {
                result = MeshSystem::SaveMeshToFile(form, destination, mesh->GetData())
                             ? ConversionResult::Converted
                             : ConversionResult::DestinationFailed;
            }
            // Released after both outcomes, but only once saving no longer needs its data, and
            // before the system that owns it shuts down.
            g_MeshSystem.ReleaseMesh(mesh);
        }
        g_MeshSystem.Shutdown();
        return result;
    }
}
