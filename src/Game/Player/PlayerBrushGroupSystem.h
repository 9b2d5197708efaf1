#pragma once
// What the theme and the picture systems share: the groups listed by a
// manifest ("fileCount", then that many "fileName", each a group file in the
// data folder "Window"), found by name, unloaded and reloaded.
//
// A reload generation rises whenever the list of groups may change (every
// load and unload); references that cache a group index resolve again when
// it differs, so a reload that leaves fewer groups is never indexed past.
//
// Player themes and pictures (src/Game/Player/) are groups of brushes cut by
// BrushLayouts from group files listed in a manifest; the two systems share
// PlayerBrushGroup and PlayerBrushGroupSystem. References cache a group index
// tied to the system's reload generation, so a reload that drops groups never
// leaves a reference indexing past them. The pip cloud brush layouts
// (PipCloudBrushInfo) hold texture uses through their brushes until released.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archivable;

    template <class Group>
    class PlayerBrushGroupSystem
    {
    public:
        // Index of the first group of that name (exact, case-sensitive), else -1.
        int FindGroupIndex(const char16_t* groupName) const;
        int GetGroupCount() const { return m_Groups.Size(); }
        // NULL for an index out of range.
        const Group* GetGroup(int index) const;
        unsigned GetGeneration() const { return m_Generation; }

    protected:
        PlayerBrushGroupSystem() = default;
        ~PlayerBrushGroupSystem() = default;
        PlayerBrushGroupSystem(const PlayerBrushGroupSystem&) = delete;
        PlayerBrushGroupSystem& operator=(const PlayerBrushGroupSystem&) = delete;

        // Reads the definition file (data folder "Window") into the record;
        // a missing or unreadable file leaves it as it was. The path found
        // is kept for the hot reload.
        void ReadDefinition(const char16_t* fileName, Archivable& definition);
        // Reads the manifest and loads each group it lists that is found.
        void LoadGroups(const char16_t* manifestName, const char16_t* groupsText);
        void UnloadGroups();
        // The group whose file this is, cleared and loaded again in place;
        // false when no group has that path.
        bool ReloadGroup(const char16_t* path);
        bool IsDefinitionOrManifest(const char16_t* path) const;

        DynamicVector<Group*, 0> m_Groups;

    private:
        FixedString<260> m_DefinitionPath;
        FixedString<260> m_ManifestPath;
        unsigned m_Generation = 0;
    };
}
