#pragma once
// Saved games: the whole state of a running game in one archive file
// (".save", header version 23; version 22 reads too, its header telling the
// archive that the records' later keys are absent) read back into a stopped
// galaxy, their names, folders, lists and deletion, the autosave every
// "AutoSaveTickFrequency" game seconds, and the statistics history in a
// ".stats" file beside a save.
//
// A save's body, in order: "gameSaveInfo" (GameSaveInfo), "playerSetup",
// "quorvathVersion", "gameTick", "gameSeconds", the five per-machine parts
// ("cameraSystem", "selection", "userInterface", "hud", "gameEventSystem"),
// "galaxy", "randomStream" (Core's deterministic stream), "checkSum" (the
// galaxy's full checksum), "hasMostRecentGameStats" and, when that is true
// (the setting "SaveStats" off), the statistics' save part. With "SaveStats"
// on the ".stats" file holds the whole history instead, always in binary.
// The save is in the form of "SavedGameFileFormat" (0 text, 1 binary);
// saving, loading and saving again gives the same bytes in either form.
//
// Reading: the header of another version stops the read; the galaxy is read
// inside the entity archive's registry (NULL under -1), its pointers are
// resolved in reading order and its derived state rebuilt; a stored checksum
// that differs from the loaded galaxy's is reported and the game goes on.
// A save that does not read whole is refused (Load answers false, its first
// fault reported once with where it stands): a value that does not read, a
// key it lacks or a line no key read, a count beyond what it holds, or an
// entity of its galaxy that refers to one the save does not hold. The
// refused galaxy leaves nothing behind (Game::StartSimulation).
//
// Every name that reaches a path (save, load, delete, lists, headers) passes
// GameSaveFiles::GetFullFileName (Game/Core), so a name from a peer or a
// setup never names another folder. The record types (4 to 7) are the game
// record system's files and go to it.
//
// The game object owns one; the simulation start loads (Load), every tick
// after the game events runs UpdateAutoSave, a new game calls OnGameCreated.
//
// The galaxy's part is ReadGalaxy, also the tests' LoadGalaxy. The
// per-machine parts are empty objects until their owners install their saved
// form (SetSavedPart); the snapshots and record files go to SyncSnapshots and
// GameRecordFiles (Game/Network). It is the periphery windows' SavedGames
// (lists newest first).

#include "Engine/String/FixedString.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Window/SavedGames.h"

namespace Kvar
{
    class Archivable;
    class Archive;
    class Galaxy;
    class GameNetwork;
    class GameRecordFiles;
    class GameSaveInfo;
    class GameStats;
    class PlayerSetup;
    class SyncSnapshots;

    class GameSaveSystem final : public SavedGames
    {
    public:
        static constexpr int TICKS_PER_SECOND = 100;
        // Saved and recorded games keep every float's bits in text too.
        static constexpr bool EXACT_FLOATS = true;

        // The per-machine parts a save holds before the galaxy, in order.
        enum class Part
        {
            CameraSystem,
            Selection,
            UserInterface,
            Hud,
            GameEventSystem,
            Count
        };

        // The network answers whether an autosave is a multiplayer one; the
        // pointer is read at each autosave (the game object's member, which
        // its owner replaces).
        GameSaveSystem(GameStats& stats, GameNetwork* const& network);

        // The owners' saved forms; NULL (the start) writes and reads an empty
        // object under the part's key.
        void SetSavedPart(Part part, Archivable* saved);
        void SetSyncSnapshots(SyncSnapshots* snapshots);
        void SetRecordFiles(GameRecordFiles* records);

        // False, reported, when nothing was written (a refused name, a file
        // that cannot be created: the message window says so).
        bool Save(const char16_t* name, GameSaveType::Enum type, Galaxy& galaxy, bool showMessage);
        // Into a stopped galaxy. False when the name is refused, the file
        // would not open, is of another version or did not read whole (a
        // galaxy read by then is left started for the caller to shut down);
        // the ".stats" file is read when it exists.
        bool Load(const char16_t* name, GameSaveType::Enum type, Galaxy& galaxy);
        void WriteGameState(Archive* archive, Galaxy& galaxy);
        // False when nothing or not all was read (another version, a failed read).
        bool ReadGameState(Archive* archive, Galaxy& galaxy);
        // The galaxy's part of a read: inside a registry of the entity
        // archive, its pointers resolved and its derived state rebuilt.
        // False when its read failed.
        static bool ReadGalaxy(Archive& archive, Galaxy& galaxy);

        // "gameSaveInfo" and, when valid, "playerSetup" into setup.
        bool ReadSaveHeader(GameSaveType::Enum type, const char16_t* name, PlayerSetup& setup) const override;
        // "gameSaveInfo" alone. False when the file would not open.
        bool ReadGameSaveInfo(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info) const override;
        // The save and its ".stats" file.
        bool DeleteSavedGame(GameSaveType::Enum type, const char16_t* name) override;
        // Every tick: saves "AutoSave-<n>" on each multiple of the interval
        // but the first after a game was created.
        void UpdateAutoSave(Galaxy& galaxy);
        void OnGameCreated() { m_IsNewGame = true; }

        // SavedGames: newest last write first.
        void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) override;
        void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override;

    private:
        // "gameSaveInfo", then, when valid and asked for, "playerSetup".
        // False when the name is refused or the file would not open.
        static bool ReadHeader(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info, PlayerSetup* setup);
        void FillSaveInfo(GameSaveInfo& info, Galaxy& galaxy) const;
        void ShowFileError(const char16_t* textKey, const char16_t* path) const;

        GameStats& m_Stats;
        GameNetwork* const& m_pNetwork;
        Archivable* m_SavedParts[int(Part::Count)] = {};
        SyncSnapshots* m_pSnapshots;
        GameRecordFiles* m_pRecords;
        bool m_IsNewGame = true;
    };
}
