/*
 * Keeps the list of groups that a manifest names and owns the group objects behind it. LoadGroups
 * opens the manifest, looks up each listed file and creates and loads a group for it; UnloadGroups
 * deletes them all and has to run before the next load. Both raise the generation, which tells
 * holders of a cached index to look it up again. The paths found for the definition and the
 * manifest are remembered, so that a changed file can be recognised later.
 */
#include "Game/Player/PlayerBrushGroupSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/String.h"
#include "Game/Player/PlayerPictureGroup.h"
#include "Game/Player/PlayerThemeGroup.h"

namespace Kvar
{
    namespace
    {
        // Opens a found file as an archive; NULL when it is not found or does not open.
        FileArchive* OpenDataFile(const char16_t* subPath, const char16_t* fileName, FixedString<260>& path)
        {
            DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
            FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
            if (dataFiles == nullptr || archives == nullptr || !dataFiles->FindDataFile(subPath, path, fileName, true))
            {
                return nullptr;
            }
            return archives->OpenForRead(path.Get(), false);
        }
    }

    template <class Group>
    int PlayerBrushGroupSystem<Group>::FindGroupIndex(const char16_t* groupName) const
    {
        for (int i = 0; i < m_Groups.Size(); ++i)
        {
            if (String::Compare(m_Groups[i]->GetName().Get(), groupName) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    template <class Group>
    const Group* PlayerBrushGroupSystem<Group>::GetGroup(int index) const
    {
        // FindGroupIndex answers -1 for an unknown name, and that value may be passed in here
        // unchecked: it gives NULL.
        return index >= 0 && index < m_Groups.Size() ? m_Groups[index] : nullptr;
    }

    template <class Group>
    void PlayerBrushGroupSystem<Group>::ReadDefinition(const char16_t* fileName, Archivable& definition)
    {
        const FixedString<260> window = g_Core.GetDirectoryPath(Directories::Index::Window);
        if (FileArchive* archive = OpenDataFile(window.Get(), fileName, m_DefinitionPath))
        {
            definition.Read(*archive);
            g_Core.GetFileArchiveSystem()->CloseArchive(archive);
        }
    }

    template <class Group>
    void PlayerBrushGroupSystem<Group>::LoadGroups(const char16_t* manifestName, const char16_t* groupsText)
    {
        // Raised before anything can go wrong, so cached indexes are dropped even when the
        // manifest is not found and no group is loaded.
        ++m_Generation;
        DynamicVector<FixedString<260>, 1> names;
        if (FileArchive* archive = OpenDataFile(u".\\", manifestName, m_ManifestPath))
        {
            // Bounded by the input that remains before the list is sized.
            ArchiveCountedField::Read(*archive, u"fileCount", u"fileName", names);
            g_Core.GetFileArchiveSystem()->CloseArchive(archive);
        }
        // The list must be empty here. With 3 old groups and 2 new names, the size check below
        // would turn away both new groups.
        VerifyText(m_Groups.Size() == 0, groupsText);
        m_Groups.SetMaxSize(names.Size(), false);
        const FixedString<260> window = g_Core.GetDirectoryPath(Directories::Index::Window);
        for (const FixedString<260>& listed : names)
        {
            FixedString<260> fileName;
            FixedString<260> path;
            // An entry with an unusable name or without a file is skipped and leaves no gap. If
            // the second of three files is missing, the third group gets index 1, so an index is
            // not a position in the manifest.
            if (!DataFileName::Clean(listed.Get(), fileName, m_ManifestPath.Get(), u"fileName") ||
                fileName.IsEmpty() || !g_Core.GetDataFileSystem()->FindDataFile(window.Get(), path, fileName.Get(), true))
            {
                continue;
            }
            Group* group = new Group(path.Get());
            group->Load();
            // Starting from an empty list this holds for every entry, since a name adds at most
            // one group. Otherwise the group is deleted at once, because nothing else would own
            // it.
            if (m_Groups.Size() < names.Size())
            {
                m_Groups.Add(group);
            }
            else
            {
                Verify(false);
                delete group;
            }
        }
    }

    template <class Group>
    void PlayerBrushGroupSystem<Group>::UnloadGroups()
    {
        // Pointers obtained from GetGroup are dead after this call; the raised generation makes a
        // cached index resolve again.
        ++m_Generation;
        for (Group* group : m_Groups)
        {
            group->Clear();
            delete group;
        }
        m_Groups.Clear();
    }

    template <class Group>
    bool PlayerBrushGroupSystem<Group>::ReloadGroup(const char16_t* path)
    {
        for (Group* group : m_Groups)
        {
            if (group->GetPath() == path)
            {
                // The group object keeps its address and index, so the generation need not rise.
                // Its brushes are made anew, however, and a Brush pointer taken before the reload
                // must not be kept.
                group->Clear();
                group->Load();
                return true;
            }
        }
        return false;
    }

    template <class Group>
    bool PlayerBrushGroupSystem<Group>::IsDefinitionOrManifest(const char16_t* path) const
    {
        // A path that was never found is empty, and without the IsEmpty tests an empty argument
        // would match it.
        return (!m_DefinitionPath.IsEmpty() && m_DefinitionPath == path) ||
               (!m_ManifestPath.IsEmpty() && m_ManifestPath == path);
    }

    // A system for another kind of group needs its own line here, as the template bodies are
    // visible in this source file alone.
    template class PlayerBrushGroupSystem<PlayerThemeGroup>;
    template class PlayerBrushGroupSystem<PlayerPictureGroup>;
}
