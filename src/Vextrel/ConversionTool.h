#pragma once
// The conversion tool: one content file in, the same content out in the
// chosen archive form. It parses nothing itself: the system that owns the
// kind of content loads the source (recognising its form) and writes the
// object back.
//
// Standard output carries only the tool's own lines (usage, unknown type);
// every diagnostic goes to the debug output, which is standard error. A
// conversion that cannot read its source, or cannot write its destination,
// writes nothing, says so on standard error and ends with 1.

#include <cstdio>

namespace Kvar
{
    enum class ConversionResult
    {
        Converted,
        Failed,
    };

    // One kind of content: reads source and writes it to destination in the
    // given form (0 text, 1 binary).
    using ConversionFunction = ConversionResult (*)(const char16_t* source, const char16_t* destination, int form);

    struct ConversionKind
    {
        const char16_t* typeWord;
        ConversionFunction convert;
    };

    class ConversionTool
    {
    public:
        // The type words in the order they are compared; "mesh" and "MESH"
        // name one conversion.
        static const ConversionKind KINDS[];
        static const int KIND_COUNT;

        // argv[0] is the program; the result is the process exit code.
        static int Run(int argc, const char16_t* const* argv, std::FILE* out);
    };
}
