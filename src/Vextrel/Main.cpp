#include "Vextrel/ConversionTool.h"

#include "Engine/Platform/ProcessSignals.h"
#include "Engine/Platform/TextConversion.h"

#include <string>
#include <vector>

// The arguments arrive as UTF-8; the system works in UTF-16.
int main(int argc, char** argv)
{
    // A full disk, a file size limit or a reader of standard error that went
    // away must fail a write, not end the tool with its temporary file left.
    Kvar::Platform::IgnoreWriteFailureSignals();
    std::vector<std::u16string> arguments;
    arguments.reserve(size_t(argc));
    for (int i = 0; i < argc; ++i)
    {
        arguments.push_back(Kvar::Platform::ToUtf16(argv[i]));
    }
    std::vector<const char16_t*> wideArgv;
    for (const std::u16string& argument : arguments)
    {
        wideArgv.push_back(argument.c_str());
    }
    return Kvar::ConversionTool::Run(argc, wideArgv.data(), stdout);
}
