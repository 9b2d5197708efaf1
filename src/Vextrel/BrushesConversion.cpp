#include "Vextrel/BrushesConversion.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Window/BrushSystem.h"

namespace Kvar
{
    ConversionResult ConvertBrushes(const char16_t* source, const char16_t* destination, ArchiveForm form)
    {
        // Read from the path as given: the set's own file name holds fewer
        // characters than a path may have, and a path cut short names another file.
        BrushSystem::BrushSet set;
        ConversionResult result = ConversionResult::SourceFailed;
        if (set.ReadFrom(source))
        {
            result = set.Write(form, destination) ? ConversionResult::Converted : ConversionResult::DestinationFailed;
        }
        // Also after a failed read: what was read holds texture uses.
        set.Clear();
        return result;
    }
}
