/*
 * Loads the explosion groups from their data file and finds them by name. LoadDefs locates and
 * opens the file and leaves the parsing to ReadDefs, which works on any open archive; Reload
 * raises the generation, empties the list, runs LoadDefs and reports through the hook. The
 * generation is what tells group references that their pointers are out of date, so code that
 * replaces the groups while references are in use has to raise it.
 */
#include "Game/Render/Effect/ExplosionEffectSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    // A group holds at least its name and its count.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<ExplosionEffectDefGroup> = 8;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<ExplosionEffectDefGroup> = 3;

    bool ExplosionEffectSystem::LoadDefs()
    {
        VerifyText(m_Groups.Size() == 0, u"groups.Size() == 0");
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        if (dataFiles == nullptr || archives == nullptr)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::GameInfo);
        FixedString<260> path;
        // Emptied before the search, so that a failed one does not leave the path of an earlier
        // load for Reload to report.
        m_FilePath = u"";
        if (!dataFiles->FindDataFile(folder.Get(), path, FILE_NAME, true))
        {
            return false;
        }
        // Stored before opening: a file that is found but cannot be opened is still reported by
        // its path.
        m_FilePath = path;
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return false;
        }
        const bool isRead = ReadDefs(*archive);
        // Closed whether or not the read succeeded.
        archives->CloseArchive(archive);
        return isRead;
    }

    bool ExplosionEffectSystem::ReadDefs(Archive& archive)
    {
        ArchiveCountedField::Read(archive, u"explosionEffectGroupCount", u"explosionEffectGroup", m_Groups);
        // Asked once after the whole read; a false result does not remove the groups already read.
        return !archive.HasReadFailed();
    }

    bool ExplosionEffectSystem::Reload()
    {
        // Raised even if the load then fails, since the old groups are gone either way and
        // references must not keep using them.
        ++m_Generation;
        m_Groups.Clear();
        const bool isLoaded = LoadDefs();
        if (s_ReloadMessageHook != nullptr)
        {
            FixedString<512> text;
            // Falls back to the bare file name when the search found no path.
            String::Format(text, isLoaded ? u"ExplosionEffects Reloaded: %s" : u"ExplosionEffects Reload Failed: %s",
                           m_FilePath.IsEmpty() ? FILE_NAME : m_FilePath.Get());
            s_ReloadMessageHook(text.Get());
        }
        return isLoaded;
    }

    ExplosionEffectSystem::ReloadMessageHook ExplosionEffectSystem::SetReloadMessageHook(ReloadMessageHook hook)
    {
        const ReloadMessageHook previous = s_ReloadMessageHook;
        s_ReloadMessageHook = hook;
        return previous;
    }

    ExplosionEffectDefGroup* ExplosionEffectSystem::FindGroup(const char16_t* name)
    {
        if (name == nullptr)
        {
            return nullptr;
        }
        for (ExplosionEffectDefGroup& group : m_Groups)
        {
            if (group.groupName == name)
            {
                // Points into the list itself, so it holds only until the groups are cleared or
                // read again.
                return &group;
            }
        }
        return nullptr;
    }
}
