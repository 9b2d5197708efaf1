/*
 * Keeps the IDs of recorded pointers in one process-wide list and finds those the entity archive's
 * registry does not hold. Positions count from 0 in recording order.
 */
#include "Game/Entity/Support/SavedReferences.h"

#include "Game/Entity/Support/EntityArchive.h"

#include <vector>

namespace Kvar
{
    namespace
    {
        // The ID of every pointer recorded in the registry, in its order.
        std::vector<int32_t> s_RecordedIDs;
    }

    void SavedReferences::Record(int32_t entityID) { s_RecordedIDs.push_back(entityID); }

    // Only shortens: with 5 IDs recorded, a count of 3 keeps the first three, while 7 or -1
    // changes nothing.
    void SavedReferences::Truncate(int count)
    {
        if (count >= 0 && size_t(count) < s_RecordedIDs.size())
        {
            s_RecordedIDs.resize(size_t(count));
        }
    }

    void SavedReferences::Clear()
    {
        s_RecordedIDs.clear();
        s_RecordedIDs.shrink_to_fit();
    }

    // A negative first starts at 0. The result is -1 both when every ID is registered and when
    // there is no registry.
    int SavedReferences::FindUnregistered(int first)
    {
        const UIDMap<Entity>* registry = g_EntityArchive.GetUIDMap();
        for (size_t i = size_t(first < 0 ? 0 : first); registry != nullptr && i < s_RecordedIDs.size(); ++i)
        {
            if (registry->Find(s_RecordedIDs[i]) == nullptr)
            {
                return int(i);
            }
        }
        return -1;
    }

    int32_t SavedReferences::GetID(int position)
    {
        return position >= 0 && size_t(position) < s_RecordedIDs.size() ? s_RecordedIDs[size_t(position)] : -1;
    }

    void SavedReferences::RegisterUnregisteredAsNull(int first)
    {
        // Searching on from i + 1 passes each ID once, even if Find still gives NULL for one just
        // registered as null, so the loop ends.
        for (int i = FindUnregistered(first); i >= 0; i = FindUnregistered(i + 1))
        {
            g_EntityArchive.RegisterEntity(nullptr, s_RecordedIDs[size_t(i)]);
        }
    }
}
