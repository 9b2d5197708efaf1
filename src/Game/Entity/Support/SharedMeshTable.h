#pragma once
// The tables an entity learns from its mesh (hangar, bombing and weapon
// points, ...) live with its definition and are shared by every entity of
// that definition: the first to bind the mesh fills one, each holder counts
// itself in its "setupReferenceCount", and the last to let go empties it.

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // A holder lets go of its table (none held: nothing happens). A count
    // that would go below 0 is reported with the holder's own text and the
    // table is emptied.
    template <class Table, class Empty>
    void ReleaseSharedMeshTable(Table*& table, const char16_t* countCheckText, Empty empty)
    {
        if (table == nullptr)
        {
            return;
        }
        --table->setupReferenceCount;
        VerifyText(table->setupReferenceCount >= 0, countCheckText);
        if (table->setupReferenceCount <= 0)
        {
            table->setupReferenceCount = 0;
            empty(*table);
        }
        table = nullptr;
    }
}
