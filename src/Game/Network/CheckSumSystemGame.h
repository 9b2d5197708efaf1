#pragma once
// What the game's checksum system asks of the game object around it: the
// record mode that names an in-game snapshot, the writer of the game state
// that snapshots and sync-error files hold, and the way a detected sync
// error reaches every machine. The game object derives from this class and
// hands itself to the checksum system; tests hand their own.

namespace Kvar
{
    class Archive;
    class Galaxy;
    struct SyncErrorInfo;

    class CheckSumSystemGame
    {
    public:
        virtual ~CheckSumSystemGame() = default;

        // "Recording" or "Playing" while a record is made or played back;
        // NULL otherwise (and without a game).
        virtual const char16_t* GetRecordModeText() const { return nullptr; }

        // The whole game state as a saved game holds it; without a game, the
        // galaxy's saved form alone.
        virtual void WriteGameState(Archive& archive, Galaxy& galaxy);

        // Sends the sync-error command from the host; every machine then runs
        // CheckSumSystem's SaveSyncError when it executes.
        // Without a game nothing is sent.
        virtual void SendSyncErrorDetected(const SyncErrorInfo& /*info*/) {}
    };
}
