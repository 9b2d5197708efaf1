#pragma once
// The table of the system's named folders. Data folders hold the game's
// content and are names relative to the working directory; user folders
// hold what the system writes for the user and live below the user's
// application data folder ("Pellimor Games\Quorvath\<name>"), made the first
// time their path is asked for.

#include "Engine/String/FixedString.h"

#include <array>

namespace Kvar
{
    class Directories
    {
    public:
        static constexpr int MAX_SIZE = 32;
        static constexpr int DATA_FOLDER = 0;
        static constexpr int USER_FOLDER = 1;

        // The edition's version label, part of the mods folder's name.
        static constexpr const char16_t* VERSION_LABEL = u"1.0";

        // The entries by name: Directories::Index::Mesh and so on.
        struct Index
        {
            enum : int
            {
                MiniDump = 1,
                Setting = 2,
                Font = 3,
                Mesh = 4,
                Textures = 5,
                Particle = 6,
                PipelineEffect = 7,
                String = 8,
                Sound = 9,
                Movie = 10,
                Window = 11,
                GameInfo = 12,
                ScreenShot = 13,
                Checksum = 14,
                SaveSinglePlayer = 15,
                SaveMultiPlayer = 16,
                AutoSaveSinglePlayer = 17,
                AutoSaveMultiPlayer = 18,
                RecordSinglePlayer = 19,
                RecordMultiPlayer = 20,
                AutoRecordSinglePlayer = 21,
                AutoRecordMultiPlayer = 22,
                Tutorial = 23,
                Stats = 24,
                Galaxy = 25,
                MapDesigner = 26,
                Skelder = 27,
                TextureAnimations = 28,
                Debug = 29,
                Mods = 30,
                Cache = 31,
            };
        };

        struct DirectoryInfo
        {
            int m_Kind = DATA_FOLDER;
            FixedString<260> m_Name;
        };

        Directories();

        const DirectoryInfo& GetInfo(int index) const;

        // A data folder's name as it stands, or the full path of a user
        // folder, which is created when missing.
        FixedString<260> GetPath(int index) const;

    private:
        // Becomes FixedArray<DirectoryInfo, 32> when the containers arrive.
        std::array<DirectoryInfo, MAX_SIZE> m_Entries;
    };

    extern Directories g_Directories;
}
