#include "Vextrel/BrushesConversion.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/Window/BrushSystem.h"

namespace Kvar
{
    ConversionResult ConvertBrushes(const char16_t* source, const char16_t* destination, ArchiveForm form)
    {
        BrushSystem::BrushSet set;
        // A path cut to fit the set's file name would name another file.
        if (String::GetLength(source) >= set.fileName.CAPACITY)
        {
            ReportError(u"Brush set path longer than %d characters: %s\n", set.fileName.CAPACITY - 1, source);
            return ConversionResult::SourceFailed;
        }
        set.fileName = source;
        ConversionResult result = ConversionResult::SourceFailed;
        if (set.Read())
        {
            result = set.Write(form, destination) ? ConversionResult::Converted : ConversionResult::DestinationFailed;
        }
        // Also after a failed read: what was read holds texture uses.
        set.Clear();
        return result;
    }
}
