/*
 * Forwards the archive, labels and list to ArchiveCountedField::Read, adding no checks of its own.
 */
#include "Engine/Window/ReadStringList.h"

#include "Engine/Archive/ArchiveCountedField.h"

namespace Kvar
{
    void ReadStringList(Archive& archive, const char16_t* countLabel, const char16_t* itemLabel,
                        DynamicVector<FixedString<256>, 1>& list)
    {
        ArchiveCountedField::Read(archive, countLabel, itemLabel, list);
    }
}
