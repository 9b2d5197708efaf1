#pragma once
// Finds the game's data files and keeps the list of mods. A data file is
// looked for in each enabled mod (highest priority first), then in the data
// folder below each search path, then anywhere below the source tree
// "..\..\DataSource\" two levels above the working directory. Core owns the
// one instance.

#include "Engine/File/FileSystem.h"
#include "Engine/String/DynamicString.h"
#include "Engine/String/FixedString.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class DataFileLookUpObserver;

    class DataFileSystem
    {
    public:
        DataFileSystem() = default;
        virtual ~DataFileSystem() = default;

        // True, with resultPath set, when the file is found; otherwise
        // reports the miss when asked to. A found path longer than resultPath
        // holds is refused whole (reported, false, resultPath empty), never
        // cut: the candidates themselves have no length limit.
        bool FindDataFile(const char16_t* subPath, StringBuffer resultPath, const char16_t* fileName,
                          bool reportFailure) const;
        // Tests only: the observer hears each FindDataFile after it looked
        // (NULL: none). Returns the one it replaces.
        DataFileLookUpObserver* SetLookUpObserver(DataFileLookUpObserver* observer);
        // Where the lookup tried a data file last before the source tree:
        // below the last search path (without one, the last enabled mod).
        // This is the path a file that is not there yet appears at for the
        // lookup, so a watcher can wait on it; false (resultPath empty) when
        // there is no such place or the path does not fit.
        bool GetLastDataFileCandidate(const char16_t* subPath, StringBuffer resultPath,
                                      const char16_t* fileName) const;

        FixedString<260> GetModsFolder() const;
        // The mods folder, the enabled mod's name and the sub-path, joined by backslashes.
        FixedString<260> GetModFolder(int index, const char16_t* subPath) const;

        // Adds the mod at the end: lowest priority.
        void EnableMod(const char16_t* name);
        void DisableMod(const char16_t* name);
        // Raise or lower a mod's priority by one place; either marks the
        // list changed, also when nothing could move.
        void MoveModUp(int index);
        void MoveModDown(int index);
        bool IsModEnabled(const char16_t* name) const;

        FixedString<260> GetAvailableMod(int index) const;
        FixedString<260> GetEnabledMod(int index) const;
        int GetAvailableModCount() const { return int(m_AvailableMods.size()); }
        int GetEnabledModCount() const { return int(m_EnabledMods.size()); }

        void AddSearchPath(const char16_t* path);
        // Tests only: the search paths at or below folder (a test's own,
        // about to be removed) leave the search, so a later lookup does not
        // look in a folder that is gone.
        void RemoveSearchPathsBelow(const char16_t* folder);
        // Changes to the search paths and the enabled mods so far: a file
        // found earlier may be found elsewhere once it moved, so a cache of
        // lookups holds only while it stays the same.
        uint64_t GetLookUpChangeCount() const { return m_LookUpChangeCount; }
        void AddAvailableMod(const char16_t* name);

        // The enabled mods' folder sizes, each weighted by its place (1 for
        // the first); equal on machines that run the same mods. The build
        // identity measures the folders by their checksums instead.
        int GetModsCheckSum(FolderMeasure measure = FolderMeasure::Size) const;
        // The summed size of the folder below every search path.
        int GetSearchPathFolderSize(const char16_t* folderName, FolderMeasure measure = FolderMeasure::Size) const;

        // Done by the mod manager: the changes so far are applied.
        void ApplyModList();
        bool HaveEnabledModsChanged() const { return m_EnabledModsChanged; }
        bool IsModListApplied() const { return m_ModListApplied; }

    private:
        bool Find(const char16_t* subPath, StringBuffer resultPath, const char16_t* fileName) const;

        DataFileLookUpObserver* m_pLookUpObserver = nullptr;
        // Search paths are whole: a cut one would send the search elsewhere.
        std::vector<DynamicString> m_SearchPaths;
        std::vector<FixedString<260>> m_AvailableMods;
        std::vector<FixedString<260>> m_EnabledMods; // index 0 has the highest priority
        bool m_EnabledModsChanged = false;
        bool m_ModListApplied = false;
        uint64_t m_LookUpChangeCount = 0;
    };
}
