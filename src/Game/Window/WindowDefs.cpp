/*
 * Keeps window definitions grouped by file name and fills them from disk. Registering finds or
 * creates the entry for the name, stores the definition and window pointers, then loads at once; a
 * reload repeats that load for the stored pairs. A load finds the file, reads it into the
 * definition, closes it and only then lets the installed layout act on the window. Entries hold
 * raw pointers, so a definition must be unregistered before it is destroyed.
 */
#include "Game/Window/WindowDefs.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/String.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/WindowDefLayout.h"

namespace Kvar
{
    bool WindowDefs::WindowDefFile::RemoveRef(const WindowDef* def)
    {
        for (auto it = refs.begin(); it != refs.end(); ++it)
        {
            if (it->def == def)
            {
                // Erasing invalidates the iterator, so the function returns without touching it
                // again.
                refs.Erase(it);
                return true;
            }
        }
        return false;
    }

    WindowDefs::~WindowDefs()
    {
        Verify(files.Size() == 0);
    }

    void WindowDefs::Register(WindowDef* def, Window* window, const char16_t* name)
    {
        if (!Verify(def != nullptr) || !Verify(name != nullptr))
        {
            return;
        }
        // The size includes the terminator: a name of 255 units is accepted and one of 256 is
        // refused.
        if (String::GetLength(name) >= NAME_SIZE)
        {
            ReportError(u"Window definition name '%s' is too long: at most %d characters.\n", name, NAME_SIZE - 1);
            return;
        }
        int index = FindFile(name);
        if (index == -1)
        {
            index = files.Size();
            files.AddNew().name = name;
        }
        WindowDefRef ref;
        ref.def = def;
        ref.window = window;
        files[index].refs.Add(ref);
        // The registration is stored before loading, so a definition whose file is missing stays
        // registered and a later reload can still fill it.
        LoadDef(files[index], def, window);
    }

    void WindowDefs::Unregister(const WindowDef* def)
    {
        for (auto it = files.begin(); it != files.end(); ++it)
        {
            if (it->RemoveRef(def))
            {
                if (it->refs.Size() == 0)
                {
                    // Later entries move down by one here, which is why callers must not hold on
                    // to an index.
                    files.Erase(it);
                }
                return;
            }
        }
        VerifyText(false, u"foundWindowDef");
    }

    void WindowDefs::ReloadFile(int index)
    {
        // By index, read afresh each time: a layout may register or
        // unregister definitions, which moves entries and refs.
        for (int i = 0; index >= 0 && index < files.Size() && i < files[index].refs.Size(); ++i)
        {
            const WindowDefRef ref = files[index].refs[i];
            LoadDef(files[index], ref.def, ref.window);
        }
    }

    int WindowDefs::FindFile(const char16_t* name) const
    {
        for (int i = 0; i < files.Size(); ++i)
        {
            if (String::IsEqual(files[i].name.Get(), name))
            {
                return i;
            }
        }
        return -1;
    }

    bool WindowDefs::GetDefFilePath(const char16_t* name, FixedString<260>& path, bool reportMiss)
    {
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        if (dataFiles == nullptr)
        {
            return false;
        }
        // Room for the longest name a file entry holds and the extension.
        FixedString<NAME_SIZE + 8> fileName;
        // The longest registered name fits: 255 units, 7 for ".window" and 1 for the terminator
        // make 263 of the 264 available.
        String::Format(fileName, u"%s.window", name);
        return dataFiles->FindDataFile(g_Core.GetDirectoryPath(Directories::Index::Window).Get(), path,
                                       fileName.Get(), reportMiss);
    }

    bool WindowDefs::GetFilePath(int index, FixedString<260>& path, bool reportMiss) const
    {
        if (!Verify(index >= 0 && index < files.Size()))
        {
            return false;
        }
        return GetDefFilePath(files[index].name.Get(), path, reportMiss);
    }

    // The file reference is used only to find the path. It must not be used after the layout call,
    // because a layout that registers or unregisters definitions can move the entries.
    void WindowDefs::LoadDef(const WindowDefFile& file, WindowDef* def, Window* window)
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FixedString<260> path;
        if (archives == nullptr || !GetDefFilePath(file.name.Get(), path))
        {
            // A failed load leaves before the layout as well, so the window keeps its current
            // arrangement.
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return;
        }
        def->Read(*archive);
        // Closed before the layout runs: a layout that registers another
        // definition opens a file of its own.
        archives->CloseArchive(archive);
        if (window != nullptr && m_pLayout != nullptr)
        {
            m_pLayout->LayOutAgain(window);
        }
    }
}
