#pragma once
// What the game debug menu's entries ask of the game object: the running
// galaxy, the single steps and the load screen's developer step. The game
// object installs its answer while it is started up; the answer here is a
// program without a game: no galaxy, so the entries change nothing.
//
// Every entry acts on this machine only and sends no command.

namespace Kvar
{
    class Galaxy;
    class IPlayer;

    class DebugMenuGame
    {
    public:
        virtual ~DebugMenuGame() = default;

        // The galaxy of the game created on this machine; NULL for none.
        virtual Galaxy* GetRunningGalaxy() const { return nullptr; }
        // Played over the network: the developer powers stay off.
        virtual bool IsNetworkGame() const { return false; }
        // One more tick while the game is paused; nothing otherwise.
        virtual void RequestSingleStep() {}
        // "Force Show Load Screen": shows, fills, then closes the screen.
        virtual void ForceShowLoadScreenStep() {}
        // "Change Race": this machine's interface drops what it showed of
        // the active player's old race (chat, empire window, full-screen and
        // tutorial windows, detail card) and rebuilds its grid and screens.
        virtual void RefreshInterfaceForNewRace() {}

        // The installed answer, never NULL; installing NULL puts the neutral
        // one back. The previous one is returned.
        static DebugMenuGame& Get();
        static DebugMenuGame* Install(DebugMenuGame* game);

        // What the entries share. A line in the chat of this machine.
        static void PostChatMessage(const char16_t* text);
        // The running galaxy's player of a normal index (0 to 9) that takes
        // part in the game; NULL otherwise.
        static IPlayer* GetPlayerInGame(int playerIndex);
        // The active player of the running galaxy; -1 without one or above 9.
        static int GetActivePlayerIndex();
    };
}
