/*
 * Turns a data file's name into a path by trying folders in a fixed order: the enabled mods, the
 * search paths, then the DataSource tree; the first file that exists ends the search. FindDataFile
 * wraps that search with the null handling, the observer and the failure report. The mod and
 * search path lists are the shared state: changing what a search reads raises a change count, and
 * edits of the enabled mods also set a flag that ApplyModList takes over. The order of the enabled
 * mods decides both which file wins and the checksum.
 */
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/DataFileLookUpObserver.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FindData.h"
#include "Engine/Platform/FolderScan.h"
#include "Engine/Platform/NativePath.h"
#include "Engine/String/DynamicString.h"
#include "Engine/String/String.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace Kvar
{
    namespace
    {
        // Both bounds are tested before either result is used, so the size check runs for a
        // negative index too. An index outside the list gives an empty name instead of an element.
        FixedString<260> GetEntry(const std::vector<FixedString<260>>& list, int index)
        {
            const bool isAboveFirst = VerifyText(index >= 0, u"i >= 0");
            const bool isBelowEnd = VerifyText(index < int(list.size()), u"i < m_CurrentSize");
            return isAboveFirst && isBelowEnd ? list[size_t(index)] : FixedString<260>();
        }

        // The parts joined by single backslashes, as the folders of a
        // candidate are ("..\\..\\DataSource\\" keeps its own, so a second
        // follows it).
        DynamicString JoinFolders(std::initializer_list<const char16_t*> parts)
        {
            DynamicString folder;
            bool isFirst = true;
            for (const char16_t* part : parts)
            {
                if (!isFirst)
                {
                    // An empty last part still gets its separator: "Mods", "A" and "" give
                    // "Mods\A\", to which MakeCandidate adds no second one.
                    folder.Append(u"\\");
                }
                folder.Append(part);
                isFirst = false;
            }
            return folder;
        }

        // FileSystem::MakePath without its cap: a separator only where the
        // folder does not end in one.
        void MakeCandidate(DynamicString& path, const char16_t* folder, const char16_t* fileName)
        {
            path = folder;
            const int length = String::GetLength(folder);
            // An empty folder gets no separator, since a leading one would turn a relative name
            // into a rooted path. The length test also guards the read of the last character.
            if (length != 0 && folder[length - 1] != u'\\' && folder[length - 1] != u'/')
            {
                path.Append(u"\\");
            }
            path.Append(fileName);
        }

        // The search of FileSystem::FindFileInFolderTree (the folder, then
        // its visible sub-folders depth first), with every path whole.
        bool FindInFolderTree(DynamicString& found, const DynamicString& folder, const char16_t* fileName)
        {
            // The result buffer doubles as the work buffer: after a failed search it holds some
            // path that was tried, so it means something only when true is returned.
            MakeCandidate(found, folder.Get(), fileName);
            if (g_FileSystem.DoesFileExist(found.Get(), false))
            {
                return true;
            }
            Platform::FolderScan scan;
            // A folder that cannot be opened, such as one that does not exist, counts as holding
            // no match and is not reported.
            if (!scan.Open(folder.Get()))
            {
                return false;
            }
            bool isFound = false;
            FindData entry;
            // The flag is tested before the next entry is fetched, so a hit stops the scan on
            // every level and the found path is not overwritten.
            while (!isFound && scan.Next(entry))
            {
                if (entry.m_Kind == FindData::Kind::Folder && !entry.m_IsHidden)
                {
                    isFound = FindInFolderTree(found, JoinFolders({folder.Get(), entry.m_Name.Get()}), fileName);
                }
            }
            // Reached after a hit as well as a miss, so every opened scan is closed. While a
            // sub-folder is searched, the scans of its parents stay open.
            const bool bFindCloseOK = scan.Close();
            VerifyText(bFindCloseOK, u"bFindCloseOK == TRUE");
            return isFound;
        }

        // A found path the caller's buffer cannot hold whole is refused: a
        // cut one would name another file, or none.
        bool Deliver(StringBuffer resultPath, const DynamicString& path)
        {
            const int length = String::GetLength(path.Get());
            // The terminator needs a place too: a buffer of 260 takes 259 characters, and a path
            // of 260 is refused.
            if (length >= resultPath.m_BufferSize)
            {
                ReportError(u"The data file '%s' has a path of %d characters, more than the %d this use holds; it is not used.\n",
                            path.Get(), length, resultPath.m_BufferSize - 1);
                // A buffer of size zero has no room even for the terminator, so it is not written.
                if (resultPath.m_BufferSize >= 1)
                {
                    resultPath.m_Buffer[0] = 0;
                }
                return false;
            }
            String::Copy(resultPath, path.Get());
            return true;
        }
    }

    bool DataFileSystem::FindDataFile(const char16_t* subPath, StringBuffer resultPath, const char16_t* fileName,
                                      bool reportFailure) const
    {
        subPath = subPath != nullptr ? subPath : u"";
        fileName = fileName != nullptr ? fileName : u"";
        // False also stands for a file that exists but whose path did not fit; with reportFailure
        // set, that case is reported twice, first by Deliver and then here.
        const bool isFound = Find(subPath, resultPath, fileName);
        if (m_pLookUpObserver != nullptr)
        {
            // The observer is told before the failure report, and also when reportFailure is off.
            // The found path it gets is the caller's own buffer, not a copy.
            m_pLookUpObserver->OnDataFileLookedUp(subPath, fileName, isFound ? resultPath.m_Buffer : nullptr);
        }
        if (!isFound && reportFailure)
        {
            ReportText shownName, shownSubPath;
            Platform::ShowPath(fileName, shownName);
            Platform::ShowPath(subPath, shownSubPath);
            ReportError(u"Failed to find data file '%s'. (SubPath = %s)\n", shownName.Get(), shownSubPath.Get());
        }
        return isFound;
    }

    // Hands back the observer set before, so that a caller can restore it later; null turns the
    // calls off. The observer is not owned here.
    DataFileLookUpObserver* DataFileSystem::SetLookUpObserver(DataFileLookUpObserver* observer)
    {
        DataFileLookUpObserver* previous = m_pLookUpObserver;
        m_pLookUpObserver = observer;
        return previous;
    }

    bool DataFileSystem::Find(const char16_t* subPath, StringBuffer resultPath, const char16_t* fileName) const
    {
        // Candidates are built whole, however long; only one that exists
        // meets the caller's buffer, and it fits or is refused.
        DynamicString candidate;
        // The mod at index 0 is asked first, so its file hides one of the same name in later mods
        // and in every search path.
        for (int i = 0; i < int(m_EnabledMods.size()); ++i)
        {
            const DynamicString folder = JoinFolders({GetModsFolder().Get(), m_EnabledMods[size_t(i)].Get(), subPath});
            MakeCandidate(candidate, folder.Get(), fileName);
            if (g_FileSystem.DoesFileExist(candidate.Get(), false))
            {
                // The first existing file settles the search even when Deliver refuses it: no
                // later folder is tried in its place.
                return Deliver(resultPath, candidate);
            }
        }
        // Search paths are tried in the order they were added, and only the folder itself is
        // looked in, not its sub-folders.
        for (const DynamicString& searchPath : m_SearchPaths)
        {
            const DynamicString folder = JoinFolders({searchPath.Get(), subPath});
            MakeCandidate(candidate, folder.Get(), fileName);
            if (g_FileSystem.DoesFileExist(candidate.Get(), false))
            {
                return Deliver(resultPath, candidate);
            }
        }
        // The source tree comes last and is the one place searched with its sub-folders, so a file
        // there may lie deeper than subPath says.
        const DynamicString sourceFolder = JoinFolders({u"..\\..\\DataSource\\", subPath});
        if (FindInFolderTree(candidate, sourceFolder, fileName))
        {
            return Deliver(resultPath, candidate);
        }
        return false;
    }

    // Builds a path without asking whether the file exists: in the last search path or, when there
    // is none, in the last enabled mod. The DataSource folder is not considered. It fails with an
    // empty result when both lists are empty, or when the path does not fit.
    bool DataFileSystem::GetLastDataFileCandidate(const char16_t* subPath, StringBuffer resultPath,
                                                  const char16_t* fileName) const
    {
        subPath = subPath != nullptr ? subPath : u"";
        fileName = fileName != nullptr ? fileName : u"";
        DynamicString folder;
        if (!m_SearchPaths.empty())
        {
            folder = JoinFolders({m_SearchPaths.back().Get(), subPath});
        }
        else if (!m_EnabledMods.empty())
        {
            folder = JoinFolders({GetModsFolder().Get(), m_EnabledMods.back().Get(), subPath});
        }
        else
        {
            if (resultPath.m_BufferSize >= 1)
            {
                resultPath.m_Buffer[0] = 0;
            }
            return false;
        }
        DynamicString candidate;
        MakeCandidate(candidate, folder.Get(), fileName);
        return Deliver(resultPath, candidate);
    }

    FixedString<260> DataFileSystem::GetModsFolder() const
    {
        return g_Directories.GetPath(Directories::Index::Mods);
    }

    // An empty subPath leaves a trailing backslash, as in "Mods\A\". An index outside the list
    // puts an empty name between the separators.
    FixedString<260> DataFileSystem::GetModFolder(int index, const char16_t* subPath) const
    {
        FixedString<260> folder;
        String::Format(folder, u"%s\\%s\\%s", GetModsFolder(), GetEntry(m_EnabledMods, index), subPath);
        return folder;
    }

    // The new mod goes to the end and so is searched after those already enabled. Names are not
    // compared, so enabling one twice lists it twice.
    void DataFileSystem::EnableMod(const char16_t* name)
    {
        m_EnabledMods.emplace_back(name);
        m_EnabledModsChanged = true;
        ++m_LookUpChangeCount;
    }

    void DataFileSystem::DisableMod(const char16_t* name)
    {
        for (auto entry = m_EnabledMods.begin(); entry != m_EnabledMods.end(); ++entry)
        {
            if (*entry == name)
            {
                m_EnabledMods.erase(entry);
                // Erasing makes the iterator invalid, so the loop must end here. Only the first
                // entry of that name goes.
                break;
            }
        }
        // Marked as changed even when no entry had the name.
        m_EnabledModsChanged = true;
        ++m_LookUpChangeCount;
    }

    void DataFileSystem::MoveModUp(int index)
    {
        // The first mod has nowhere to go and is skipped without a check failing; an index past
        // the end fails the check. Moving index 2 of A, B, C gives A, C, B.
        if (index >= 1 && VerifyText(index < int(m_EnabledMods.size()), u"i < m_CurrentSize"))
        {
            std::swap(m_EnabledMods[size_t(index)], m_EnabledMods[size_t(index - 1)]);
        }
        m_EnabledModsChanged = true;
        ++m_LookUpChangeCount;
    }

    void DataFileSystem::MoveModDown(int index)
    {
        // The size is made signed before the subtraction: for an empty list the unsigned result
        // would wrap to a huge number and let the swap run outside the list.
        if (index < int(m_EnabledMods.size()) - 1 && VerifyText(index >= 0, u"i >= 0"))
        {
            std::swap(m_EnabledMods[size_t(index)], m_EnabledMods[size_t(index + 1)]);
        }
        m_EnabledModsChanged = true;
        ++m_LookUpChangeCount;
    }

    bool DataFileSystem::IsModEnabled(const char16_t* name) const
    {
        for (const FixedString<260>& mod : m_EnabledMods)
        {
            if (mod == name)
            {
                return true;
            }
        }
        return false;
    }

    FixedString<260> DataFileSystem::GetAvailableMod(int index) const
    {
        return GetEntry(m_AvailableMods, index);
    }

    FixedString<260> DataFileSystem::GetEnabledMod(int index) const
    {
        return GetEntry(m_EnabledMods, index);
    }

    void DataFileSystem::AddSearchPath(const char16_t* path)
    {
        m_SearchPaths.emplace_back(path != nullptr ? path : u"");
        ++m_LookUpChangeCount;
    }

    // Removes the folder's own entry and those below it. The comparison is exact, so letter case
    // and the kind of slash must match the way the path was added, and the folder is expected
    // without a trailing backslash.
    void DataFileSystem::RemoveSearchPathsBelow(const char16_t* folder)
    {
        const std::u16string_view root(folder != nullptr ? folder : u"");
        const auto isBelow = [root](const DynamicString& path) {
            const std::u16string_view searched(path.Get());
            return !root.empty() && searched.starts_with(root) &&
                   (searched.size() == root.size() || searched[root.size()] == u'\\');
        };
        // The change count moves only when a path was really removed.
        if (std::erase_if(m_SearchPaths, isBelow) > 0)
        {
            ++m_LookUpChangeCount;
        }
    }

    // The search does not read the available mods, so neither the change count nor the changed
    // flag is touched.
    void DataFileSystem::AddAvailableMod(const char16_t* name)
    {
        m_AvailableMods.emplace_back(name);
    }

    int DataFileSystem::GetModsCheckSum(FolderMeasure measure) const
    {
        const Directories::DirectoryInfo& gameInfo = g_Directories.GetInfo(Directories::Index::GameInfo);
        const Directories::DirectoryInfo& mesh = g_Directories.GetInfo(Directories::Index::Mesh);
        // Unsigned, so that large folders wrap the same way on every machine.
        uint32_t checkSum = 0;
        for (int i = 0; i < int(m_EnabledMods.size()); ++i)
        {
            const FixedString<260> modFolder = GetModFolder(i, u"");
            FixedString<260> folder;
            String::Format(folder, u"%s\\%s", modFolder, gameInfo.m_Name);
            uint32_t modCheckSum = g_FileSystem.MeasureFolder(folder.Get(), measure);
            String::Format(folder, u"%s\\%s", modFolder, mesh.m_Name);
            modCheckSum += g_FileSystem.MeasureFolder(folder.Get(), measure);
            // The weight is the position in the list, so the same mods in another order give
            // another sum: measures of 10 and 20 give 10 + 40 = 50, swapped 20 + 20 = 40.
            checkSum += modCheckSum * uint32_t(i + 1);
        }
        return int(checkSum);
    }

    // Adds up the named folder below every search path. Unlike the mods' checksum it has no
    // weights, so the order of the paths does not matter; the sum is unsigned and wraps when it
    // overflows.
    int DataFileSystem::GetSearchPathFolderSize(const char16_t* folderName, FolderMeasure measure) const
    {
        uint32_t size = 0;
        for (const DynamicString& searchPath : m_SearchPaths)
        {
            size += g_FileSystem.MeasureFolder(JoinFolders({searchPath.Get(), folderName}).Get(), measure);
        }
        return int(size);
    }

    // Records whether the enabled mods were edited since the last call, then starts afresh. The
    // flag must be copied before it is cleared, and a second call without an edit between sets the
    // record back to false.
    void DataFileSystem::ApplyModList()
    {
        m_ModListApplied = m_EnabledModsChanged;
        m_EnabledModsChanged = false;
    }
}
