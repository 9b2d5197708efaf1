/*
 * Keeps a list of names in memory and mirrors it to a text file. Adding and removing change the
 * list first and then call Save, which writes all of it; Load empties the list and fills it from
 * the file. Save and Load go through the same Transfer and both give up with false when there is
 * no archive system or no usable path.
 */
#include "Game/Network/IgnoreSystem.h"

#include "Engine/Archive/ArchiveFileWriter.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/PathText.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // Empty when the path does not fit.
        FixedString<260> GetFilePath()
        {
            FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Setting);
            // An empty path is the signal on which Save and Load give up, so the bare directory
            // path is not taken for the file.
            if (!VerifyText(Platform::AppendPath(path, IgnoreSystem::FILE_NAME), u"fullFileName != NULL"))
            {
                path.Clear();
            }
            return path;
        }
    }

    template <class IO>
    void IgnoreSystem::Transfer(IO& io)
    {
        io.Counted(u"nameCount", u"name", m_IgnoredNames);
    }

    int IgnoreSystem::GetIgnoredNameIndex(const char16_t* name) const
    {
        // The first match wins, so a name listed twice has to be removed twice before IsIgnored
        // turns false.
        for (int i = 0; i < m_IgnoredNames.Size(); ++i)
        {
            if (String::IsEqualNoCase(m_IgnoredNames[i].Get(), name))
            {
                return i;
            }
        }
        return -1;
    }

    void IgnoreSystem::AddIgnoredName(const char16_t* name)
    {
        VerifyText(!IsIgnored(name), u"!IsIgnored(name)");
        // A name from a peer is cut to what the list holds, not reported.
        FixedString<256> entry;
        entry.SetTruncated(name);
        m_IgnoredNames.Add(entry);
        // The result is not looked at: the name stays ignored in memory even when the file cannot
        // be written.
        Save();
    }

    void IgnoreSystem::RemoveIgnoredName(const char16_t* name)
    {
        const int index = GetIgnoredNameIndex(name);
        // Returning here keeps -1 from being added to Begin() below, which would point before the
        // list.
        if (!VerifyText(index != -1, u"index != -1"))
        {
            return;
        }
        m_IgnoredNames.Erase(m_IgnoredNames.Begin() + index);
        Save();
    }

    bool IgnoreSystem::Save()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        const FixedString<260> path = GetFilePath();
        if (archives == nullptr || path.IsEmpty())
        {
            return false;
        }
        ArchiveFileWriter writer(*archives, path.Get(), ArchiveForm::Text, false);
        // Without an archive nothing is transferred, and Commit alone gives the result.
        if (FileArchive* archive = writer.GetArchive())
        {
            ArchiveWriter io{*archive};
            Transfer(io);
        }
        return writer.Commit();
    }

    bool IgnoreSystem::Load()
    {
        // Cleared ahead of the early returns, so a missing file leaves an empty list and not the
        // names held before.
        m_IgnoredNames.Clear();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        const FixedString<260> path = GetFilePath();
        if (archives == nullptr || path.IsEmpty() || !g_FileSystem.DoesFileExist(path.Get()))
        {
            return false;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return false;
        }
        ArchiveReader io{*archive};
        Transfer(io);
        // Asked while the archive is still open, as the pointer is not used again once it has been
        // closed.
        const bool isRead = !archive->HasReadFailed();
        archives->CloseArchive(archive);
        return isRead;
    }
}
