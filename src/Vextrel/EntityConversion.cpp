#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Vextrel/ConversionTool.h"

namespace Kvar
{
    // One entity file through a private entity system: its record is read
    // (the type from "entityType", the name from the file name) and written
    // back in the chosen form. The manifest is never loaded.
    ConversionResult ConversionTool::ConvertEntity(const char16_t* source, const char16_t* destination,
                                                   ArchiveForm form)
    {
        EntitySystem entitySystem;
        bool hasReadFailed = false;
        EntityDef* def = entitySystem.LoadDefFromFile(source, &hasReadFailed);
        ConversionResult result = ConversionResult::SourceFailed;
        if (def != nullptr && !hasReadFailed)
        {
            result = entitySystem.SaveDefToFile(destination, form, def) ? ConversionResult::Converted
                                                                         : ConversionResult::DestinationFailed;
        }
        delete def;
        return result;
    }
}
