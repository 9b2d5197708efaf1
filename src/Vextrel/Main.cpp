#include "Vextrel/ConversionTool.h"

#include "Engine/Platform/ProcessSignals.h"

#include <cstdio>

// The arguments arrive as UTF-8; the system works in UTF-16.
int main(int argc, char** argv)
{
    // A full disk, a file size limit or a reader of standard error that went
    // away must fail a write, not end the tool with its temporary file left.
    Kvar::Platform::IgnoreWriteFailureSignals();
    return Kvar::ConversionTool::RunUtf8(argc, argv, stdout);
}
