#pragma once
// The entity IDs that the pointers of a load name (EntityArchive::AddFixup
// records each one here too, in the registry's order), checked before any
// pointer is filled: a saved game names only entities it holds, and a
// reader that finds otherwise refuses it in words instead of filling a
// pointer with NULL. The list follows the registry: it is emptied with it
// and rolled back with it (a refused section), so a registry mark's
// pendingPointers is a position in it.

#include <cstdint>

namespace Kvar::SavedReferences
{
    // The entity archive's side: every recorded pointer's ID, in order; the
    // roll-back to a mark's count; the registry's end.
    void Record(int32_t entityID);
    void Truncate(int count);
    void Clear();

    // The first pointer recorded from position first on whose ID no
    // registration holds, or -1.
    int FindUnregistered(int first);
    int32_t GetID(int position);
    // A refused load resolves its pointers all the same, so that what it
    // made is torn down with its own links: the unregistered IDs from
    // position first on are registered as NULL, which fills them quietly.
    void RegisterUnregisteredAsNull(int first);
}
