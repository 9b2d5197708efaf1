#include "Vextrel/ConversionTool.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // Kinds whose loaders are not part of this build yet.
        ConversionResult NotAvailable(const char16_t* source, const char16_t*, int)
        {
            ReportError(u"Cannot convert '%s': this kind of content cannot be loaded yet.\n", source);
            return ConversionResult::Failed;
        }
    }

    const ConversionKind ConversionTool::KINDS[] = {
        {u"mesh", NotAvailable},
        {u"MESH", NotAvailable},
        {u"particle", NotAvailable},
        {u"brushes", NotAvailable},
        {u"entity", NotAvailable},
    };
    const int ConversionTool::KIND_COUNT = int(sizeof(KINDS) / sizeof(KINDS[0]));

    int ConversionTool::Run(int argc, const char16_t* const* argv, std::FILE* out)
    {
        if (argc < 4)
        {
            std::fputs("Usage: vextrel type src dest [format]\n", out);
            std::fputs("\t-type can be mesh, particle, brushes, entity\n", out);
            std::fputs("\t-format can be txt, bin. defaults to bin\n", out);
            std::fflush(out);
            return -1;
        }
        const char16_t* formatWord = argc >= 5 ? argv[4] : u"bin";
        const int form = String::Compare(u"txt", formatWord) == 0 ? 0 : 1;

        const char16_t* typeWord = argv[1];
        for (int i = 0; i < KIND_COUNT; ++i)
        {
            if (String::Compare(typeWord, KINDS[i].typeWord) == 0)
            {
                const ConversionResult result = KINDS[i].convert(argv[2], argv[3], form);
                if (result == ConversionResult::Failed)
                {
                    ReportError(u"vextrel: converting '%s' to '%s' failed; nothing was written.\n", argv[2], argv[3]);
                    return 1;
                }
                return 0;
            }
        }
        std::fputs(Platform::ToUtf8(typeWord).c_str(), out);
        std::fputs(" is an unknown convert type", out);
        std::fflush(out);
        return -1;
    }
}
