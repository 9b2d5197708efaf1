#pragma once
// Finds, lists, loads, saves and deletes ".galaxy" scenario files. The
// three built-in locations share the data folder "Galaxy" and the list in
// "galaxy.manifest", and differ by map size (normal players: Small 1-3,
// Medium 4-7, Large 8-10); the user's scenarios live in the user folder
// "MapDesigner", the Skelder set in "Skelder". Saved scenarios are text.
//
// Names come from hosts and from what the user types, so a name reaches a
// path only when it is plain (IsPlainFileName: no folder, drive, control or
// refused character, not "." or ".."), its whole path fits 259 characters,
// the location is one of the five, and, for a built-in location, the
// manifest lists it. A refused name is reported and opens, writes and
// deletes nothing.
//
// Stateless: free functions.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"

namespace Kvar
{
    class GalaxyScenario;

    namespace GalaxyScenarioFileSystem
    {
        using NameList = DynamicVector<FixedString<260>, 1>;

        inline constexpr const char16_t* MANIFEST_NAME = u"galaxy.manifest";
        inline constexpr const char16_t* EXTENSION = u".galaxy";

        bool IsBuiltIn(int location);
        // The folder's entry of the directory table, or -1 (reported) for a
        // value that is no location.
        int GetFolderIndex(int location);
        // Whether the location's size class takes a scenario of that many
        // normal players.
        bool AcceptsPlayerCount(int location, int normalPlayerCount);

        // The names "galaxy.manifest" lists, in its order; a missing manifest
        // is reported and lists none.
        NameList ReadManifest();
        // The file of the scenario; false, reported, for a name or location
        // that may not become a path, or a built-in name the search does
        // not find.
        bool GetScenarioFilePath(int location, const char16_t* name, FixedString<260>& path);

        // The browsable scenarios of the location, fewest normal players
        // first, then fewest planets, then by name (16-bit code units).
        void GetScenarioList(NameList& out, int location);
        bool DoesScenarioExist(int location, const char16_t* name);
        // True when the file was found, opened and read without a fault;
        // the scenario takes the name and the file's checksum.
        bool LoadScenario(const char16_t* name, int location, GalaxyScenario& scenario);
        // The display name of the scenario file; out is unchanged when it
        // does not load.
        void LoadScenarioInfo(int location, const char16_t* name, FixedString<256>& out);
        // Into the user's folder, in the text form; a folder that cannot be
        // written shows the message window and writes nothing.
        bool SaveScenario(const char16_t* name, GalaxyScenario& scenario);
        bool DeleteScenario(const char16_t* name);
    }
}
