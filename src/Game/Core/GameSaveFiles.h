#pragma once
// Where saved and recorded games live: the full path of a name of a type
// (the type's user folder, the name, ".save" or ".record"), the ".stats"
// file beside a save, and whether a save exists. Every name that reaches a
// path passes GetFullFileName, which takes only plain file names
// (IsPlainFileName) of 1 to 63 characters: a name from a peer or a setup
// never names another folder. The save system, the record system and the
// setups that ask for a save by name read the same rules here.

#include "Engine/String/FixedString.h"
#include "Game/Core/GameSaveType.h"

namespace Kvar
{
    class GameSaveFiles final
    {
    public:
        static constexpr int MAX_FILENAME_SIZE = 64;
        static constexpr const char16_t* STATS_EXTENSION = u".stats";

        // The record types (4 to 7) are the game record system's files.
        static bool IsRecordType(GameSaveType::Enum type);
        static bool IsValidType(int type);

        // A file (not a folder) of that full name exists.
        static bool DoesSavedGameExist(GameSaveType::Enum type, const char16_t* name);
        // The type's user folder, the name and the type's extension. False,
        // reported, for an invalid type or a name that is not a plain file
        // name of 1 to 63 characters. The copy suffix " - copy" is added when
        // asked for on a second instance.
        static bool GetFullFileName(GameSaveType::Enum type, const char16_t* name, bool copyName,
                                    FixedString<260>& path);
        // The full name with ".stats" for its extension.
        static void GetStatsFileName(const FixedString<260>& savePath, FixedString<260>& statsPath);
    };
}
