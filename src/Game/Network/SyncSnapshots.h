#pragma once
// What the saved games ask of the sync checksum system: a named snapshot of
// the game's state, written beside the sync files when a game is saved or
// loaded (suffix "Save" or "Load") and when a loaded state's checksum differs
// from the stored one (name "InvalidChecksum"). The checksum system derives
// from this class.

namespace Kvar
{
    // Without a game no snapshot is written; the game's GameStateServices
    // writes them through its checksum system.
    class SyncSnapshots
    {
    public:
        virtual ~SyncSnapshots() = default;
        virtual void SaveSnapshot(const char16_t* /*name*/, const char16_t* /*suffix*/) {}
    };
}
