/*
 * Turns a location and a scenario name into a file path, and lists, loads, saves and deletes
 * scenarios through it. Calls that take a name from outside go through GetScenarioFilePath, which
 * checks built-in names against the manifest and leaves the other checks to BuildScenarioPath.
 * GetScenarioList calls BuildScenarioPath directly, since its candidates already come from the
 * manifest or the folder. Listing and loading share LoadScenarioFrom, which reads the file and its
 * checksum. Nothing is cached here, so the manifest and the scenario files are read again whenever
 * they are needed.
 */
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Window/MessageWindow.h"

#include <algorithm>

namespace Kvar::GalaxyScenarioFileSystem
{
    namespace
    {
        // Counts the terminating zero, so a path holds at most 259 characters. It has to match the
        // FixedString<260> that the paths are built in.
        constexpr int SCENARIO_PATH_CAPACITY = 260;
        // The option value the scenario save passes to the message window.
        constexpr int SAVE_FAILED_MESSAGE_OPTION = 17;

        // Always returns false, so a caller can report and refuse in one return statement. A null
        // name is printed as empty text.
        bool RefuseScenarioName(const char16_t* name, const char16_t* why)
        {
            ReportError(u"Scenario name refused: '%s' (%s).\n", name != nullptr ? name : u"", why);
            return false;
        }

        bool IsListedInManifest(const NameList& manifest, const char16_t* name)
        {
            for (const FixedString<260>& listed : manifest)
            {
                if (listed == name)
                {
                    return true;
                }
            }
            return false;
        }

        // The path without the manifest check (the caller has made it).
        bool BuildScenarioPath(int location, const char16_t* name, FixedString<260>& path)
        {
            // Cleared first, so that a refused name leaves an empty path and not whatever the
            // caller's string held before.
            path.Clear();
            if (name == nullptr || !IsPlainFileName(name))
            {
                return RefuseScenarioName(name, u"not a plain file name");
            }
            const int folder = GetFolderIndex(location);
            if (folder == -1)
            {
                return RefuseScenarioName(name, u"no such location");
            }
            const FixedString<260> folderPath = g_Core.GetDirectoryPath(folder);
            FixedString<260> fileName;
            const int nameLength = String::GetLength(name) + String::GetLength(EXTENSION);
            // The whole path must fit, folder and separator included.
            if (folderPath.GetLength() + 1 + nameLength >= SCENARIO_PATH_CAPACITY)
            {
                return RefuseScenarioName(name, u"the path is too long");
            }
            // The length check above has already shown that name and extension fit, so the
            // formatted file name is not cut short to name a different file.
            String::Format(fileName, u"%s%s", name, EXTENSION);
            if (IsBuiltIn(location))
            {
                DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
                // For a built-in scenario the data file search supplies the path, so a file it
                // cannot find fails here.
                return dataFiles != nullptr && dataFiles->FindDataFile(folderPath.Get(), path, fileName.Get(), true);
            }
            // In the other folders the path is only put together. The file need not exist yet,
            // which is what lets SaveScenario use this for a new name.
            FileSystem::MakePath(path, folderPath.Get(), fileName.Get());
            return true;
        }

        // What the list is sorted by, kept instead of a whole scenario.
        struct ListedScenario
        {
            int normalPlayerCount = 0;
            int planetCount = 0;
            bool isBrowsable = false;
            FixedString<260> name;
        };

        // Each key decides only when the ones before it are equal: 3 players with 20 planets come
        // before 3 players with 25, and both come before 4 players with 5. Equal entries give
        // false in both directions, as the sort requires.
        bool IsListedBefore(const ListedScenario& a, const ListedScenario& b)
        {
            if (a.normalPlayerCount != b.normalPlayerCount)
            {
                return a.normalPlayerCount < b.normalPlayerCount;
            }
            if (a.planetCount != b.planetCount)
            {
                return a.planetCount < b.planetCount;
            }
            return String::Compare(a.name.Get(), b.name.Get()) < 0;
        }

        // Reads the scenario at a path made by this file: the scenario takes
        // the name and the read's checksum. True when read without a fault.
        bool LoadScenarioFrom(const FixedString<260>& path, const char16_t* name, GalaxyScenario& scenario)
        {
            if (!VerifyText(g_FileSystem.DoesFileExist(path.Get(), false),
                            u"g_FileSystem.DoesFileExist(fullFileName, false)"))
            {
                return false;
            }
            FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
            FileArchive* archive = archives != nullptr ? archives->OpenForRead(path.Get(), false) : nullptr;
            if (archive == nullptr)
            {
                return false;
            }
            // The scenario is changed from here on. If the read fails, the function returns false
            // but the scenario keeps the name, the checksum and whatever was read up to then.
            scenario.name.SetTruncated(name);
            scenario.Read(*archive);
            // The checksum and the fault state are taken after the read, when they cover it, and
            // before CloseArchive, after which the archive must not be used.
            scenario.fileChecksum = archive->GetCheckSum();
            const bool isRead = !archive->HasReadFailed();
            archives->CloseArchive(archive);
            return isRead;
        }
    }

    // The range test relies on Small, Medium and Large standing next to each other in the enum, in
    // that order. A value outside the enum is reported and then also gives false.
    bool IsBuiltIn(int location)
    {
        VerifyText(location >= 0 && location < GalaxyScenarioFileLocation::EnumSize, u"false");
        return location >= GalaxyScenarioFileLocation::BuiltInSmall &&
               location <= GalaxyScenarioFileLocation::BuiltInLarge;
    }

    int GetFolderIndex(int location)
    {
        switch (location)
        {
        // The three sizes share one folder, so a path does not show a scenario's size; only
        // AcceptsPlayerCount separates them in the list.
        case GalaxyScenarioFileLocation::BuiltInSmall:
        case GalaxyScenarioFileLocation::BuiltInMedium:
        case GalaxyScenarioFileLocation::BuiltInLarge:
            return Directories::Index::Galaxy;
        case GalaxyScenarioFileLocation::UserGenerated:
            return Directories::Index::MapDesigner;
        case GalaxyScenarioFileLocation::Skelder:
            return Directories::Index::Skelder;
        default:
            VerifyText(false, u"false");
            return -1;
        }
    }

    // The built-in ranges meet without overlapping, so a count from 1 to 10 belongs to exactly one
    // size. A count of 0 or 11 fits none, and such a scenario appears in no built-in list.
    bool AcceptsPlayerCount(int location, int normalPlayerCount)
    {
        switch (location)
        {
        case GalaxyScenarioFileLocation::BuiltInSmall:
            return normalPlayerCount >= 1 && normalPlayerCount <= 3;
        case GalaxyScenarioFileLocation::BuiltInMedium:
            return normalPlayerCount >= 4 && normalPlayerCount <= 7;
        case GalaxyScenarioFileLocation::BuiltInLarge:
            return normalPlayerCount >= 8 && normalPlayerCount <= 10;
        default:
            // The other locations take any count, even the 0 of a file that did not open, so there
            // the browsable flag alone decides what is listed.
            return true;
        }
    }

    // With no manifest the result is empty, and GetScenarioFilePath then refuses every built-in
    // name.
    NameList ReadManifest()
    {
        NameList names;
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FixedString<260> path;
        if (dataFiles == nullptr || archives == nullptr || !dataFiles->FindDataFile(u".\\", path, MANIFEST_NAME, true))
        {
            return names;
        }
        if (FileArchive* archive = archives->OpenForRead(path.Get(), false))
        {
            // Bounded by the input that remains before the list is sized.
            ArchiveCountedField::Read(*archive, u"fileCount", u"fileName", names);
            archives->CloseArchive(archive);
        }
        return names;
    }

    bool GetScenarioFilePath(int location, const char16_t* name, FixedString<260>& path)
    {
        // The range is tested first so that IsBuiltIn does not report a bad location;
        // BuildScenarioPath refuses it later. The manifest is read only for built-in locations,
        // and a null name is looked up as empty text.
        if (location >= 0 && location < GalaxyScenarioFileLocation::EnumSize && IsBuiltIn(location) &&
            !IsListedInManifest(ReadManifest(), name != nullptr ? name : u""))
        {
            // BuildScenarioPath, which normally clears the path, is not reached on this branch.
            path.Clear();
            return RefuseScenarioName(name, u"not a built-in scenario");
        }
        return BuildScenarioPath(location, name, path);
    }

    // Gathers candidate names, loads each scenario to learn its player and planet counts, keeps
    // those that suit the location, sorts them and hands out the browsable ones. Every candidate
    // file is read in full, so the cost grows with the size of the folder or manifest.
    void GetScenarioList(NameList& out, int location)
    {
        out.Clear();
        const int folder = GetFolderIndex(location);
        if (folder == -1)
        {
            return;
        }
        NameList candidates;
        if (IsBuiltIn(location))
        {
            // The manifest is read once for the whole list. Going through GetScenarioFilePath for
            // each candidate would read it again every time.
            candidates = ReadManifest();
        }
        else
        {
            FileSystem::FileInfoList files;
            const FixedString<260> folderPath = g_Core.GetDirectoryPath(folder);
            g_FileSystem.FindFiles(&files, folderPath.Get(), EXTENSION, true, 0, false);
            candidates.SetMaxSize(int(files.size()), false);
            for (const FileSystem::FileInfo& file : files)
            {
                // BuildScenarioPath appends the extension itself, so the names gathered here must
                // come without it.
                candidates.Add(file.m_Name);
            }
        }
        DynamicVector<ListedScenario, 1> kept;
        kept.SetMaxSize(candidates.Size(), false);
        for (const FixedString<260>& candidate : candidates)
        {
            // The candidates are the manifest's or the folder's own names. A
            // file that does not open leaves the scenario empty: no players.
            GalaxyScenario scenario(nullptr);
            FixedString<260> path;
            if (BuildScenarioPath(location, candidate.Get(), path))
            {
                // The result is not needed: the player count and the browsable flag below decide
                // whether the candidate stays.
                LoadScenarioFrom(path, candidate.Get(), scenario);
            }
            const int players = scenario.GetNormalPlayerCount();
            if (AcceptsPlayerCount(location, players))
            {
                ListedScenario& listed = kept.AddNew();
                listed.normalPlayerCount = players;
                listed.planetCount = scenario.GetPlanetCount();
                listed.isBrowsable = scenario.isBrowsable;
                listed.name = candidate;
            }
        }
        // A stable sort keeps candidates that compare equal, such as a name listed twice in the
        // manifest, in the order they were found.
        std::stable_sort(kept.begin(), kept.end(), IsListedBefore);
        for (const ListedScenario& listed : kept)
        {
            if (listed.isBrowsable)
            {
                out.Add(listed.name);
            }
        }
    }

    bool DoesScenarioExist(int location, const char16_t* name)
    {
        FixedString<260> path;
        return GetScenarioFilePath(location, name, path) && g_FileSystem.DoesFileExist(path.Get(), false);
    }

    // The size class is not checked here. As the built-in locations share a folder and a manifest,
    // a listed scenario with 9 players also loads when asked for as BuiltInSmall.
    bool LoadScenario(const char16_t* name, int location, GalaxyScenario& scenario)
    {
        FixedString<260> path;
        return GetScenarioFilePath(location, name, path) && LoadScenarioFrom(path, name, scenario);
    }

    // Loads the whole scenario into a temporary object just to ask for its display name, so
    // calling it for many files is costly.
    void LoadScenarioInfo(int location, const char16_t* name, FixedString<256>& out)
    {
        GalaxyScenario scenario(nullptr);
        if (LoadScenario(name, location, scenario))
        {
            scenario.GetDisplayName(out);
        }
    }

    bool SaveScenario(const char16_t* name, GalaxyScenario& scenario)
    {
        FixedString<260> path;
        // The location is fixed, so neither saving nor deleting can reach a built-in or Skelder
        // file through this path.
        if (!GetScenarioFilePath(GalaxyScenarioFileLocation::UserGenerated, name, path))
        {
            return false;
        }
        // Asked before opening, so that the player gets a message naming the path. The other
        // failures in this function return false without showing the window.
        if (!g_FileSystem.CanWriteFile(path.Get()))
        {
            const char16_t* format = g_StringSystem.GetString(u"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE");
            FixedString<256> message;
            String::FormatWithOneText(message, format, path.Get());
            g_MessageWindow.Show(g_StringSystem.GetString(u"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR"), message.Get(),
                                 SAVE_FAILED_MESSAGE_OPTION);
            return false;
        }
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        FileArchive* archive =
            archives != nullptr ? archives->OpenForWrite(path.Get(), ArchiveForm::Text, false) : nullptr;
        if (archive == nullptr)
        {
            return false;
        }
        scenario.Write(*archive);
        // The save counts as done only if closing succeeds, so the result of CloseArchive must be
        // passed on to the caller.
        return archives->CloseArchive(archive);
    }

    // The name passes the same checks as for saving before anything is deleted. The system's error
    // goes only to the debug output; the caller just gets false.
    bool DeleteScenario(const char16_t* name)
    {
        FixedString<260> path;
        if (!GetScenarioFilePath(GalaxyScenarioFileLocation::UserGenerated, name, path))
        {
            return false;
        }
        unsigned errorCode = 0;
        if (!Platform::DeleteFile(path.Get(), errorCode))
        {
            KVAR_DEBUG_PRINT(u"Failed to DeleteFile: %s\n", GetSystemErrorString(errorCode));
            return false;
        }
        return true;
    }
}
