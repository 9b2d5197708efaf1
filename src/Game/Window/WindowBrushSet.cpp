/*
 * Resolves a brush set's name to a file through the data search first, then adds, re-points or
 * empties the set in the brush system to match the outcome. Reading runs that step and then
 * reloads the set; clearing skips the search and goes by name alone. The start-up and shut-down
 * pair run these two over the same list of names.
 */
#include "Game/Window/WindowBrushSet.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"

#include <string>

namespace Kvar
{
    BrushSystem::BrushSet* FindOrAddWindowBrushSet(BrushSystem& brushes, const char16_t* name)
    {
        BrushSystem::BrushSet* set = brushes.FindBrushSet(name);
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        const std::u16string fileName = std::u16string(name) + u".brushes";
        FixedString<256> path;
        // The null test comes first, so a core without a data file system is handled exactly like
        // a missing file.
        if (dataFiles == nullptr ||
            !dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Window).Get(), path,
                                     fileName.c_str(), false))
        {
            // A set added for data that is no longer searched would read a
            // file of that data: it keeps no name, so no one finds it.
            if (set != nullptr)
            {
                brushes.ClearBrushSet(*set);
                set->fileName = u"";
            }
            return nullptr;
        }
        if (set == nullptr)
        {
            // The set is added by its full path, while the lookup above goes by the bare name.
            return &brushes.AddBrushSet(path.Get());
        }
        set->fileName = path.Get();
        return set;
    }

    BrushSystem::BrushSet* ReadWindowBrushSet(BrushSystem& brushes, const char16_t* name)
    {
        BrushSystem::BrushSet* set = FindOrAddWindowBrushSet(brushes, name);
        if (set != nullptr)
        {
            // The step above reads nothing, so this reload fills a newly added set as well as
            // refreshing an old one.
            brushes.ReloadBrushSet(*set);
        }
        return set;
    }

    void ClearWindowBrushSet(BrushSystem& brushes, const char16_t* name)
    {
        if (BrushSystem::BrushSet* set = brushes.FindBrushSet(name))
        {
            brushes.ClearBrushSet(*set);
        }
    }

    void ReadHeldGameBrushSets(BrushSystem& brushes)
    {
        for (const char16_t* name : HELD_GAME_BRUSH_SET_NAMES)
        {
            ReadWindowBrushSet(brushes, name);
        }
    }

    void ClearHeldGameBrushSets(BrushSystem& brushes)
    {
        for (const char16_t* name : HELD_GAME_BRUSH_SET_NAMES)
        {
            ClearWindowBrushSet(brushes, name);
        }
    }
}
