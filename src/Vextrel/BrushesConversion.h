#pragma once
// The "brushes" conversion: a brush set file in either form, written back in
// the chosen form. Each brush record comes back with its content kind worked
// out again and its texture names as the texture system keys them.

#include "Vextrel/ConversionTool.h"

namespace Kvar
{
    ConversionResult ConvertBrushes(const char16_t* source, const char16_t* destination, ArchiveForm form);
}
