#pragma once
// The game setup as the online lobby's pages reach it: the custom game
// creation they ask the lobby server for, the hosting that follows the
// server's acceptance, and leaving the game lobby. The game setup answers
// through its adapter (Game/Program).

namespace Kvar
{
    class GalaxySetup;
    class PlayerSetup;
    struct OrvixCustomGameInfo;

    class OrvixGameSetup
    {
    public:
        // What the creation is for; the game setup keeps it while the
        // server's answer is pending and hands it back with the answer.
        enum Kind
        {
            NewGame = 0,
            SavedGame = 1,
        };

        virtual ~OrvixGameSetup() = default;

        // No creation pending, no game server set up, and the lobby client
        // may set up a custom game.
        virtual bool CanSetupOrvixCustomGame() const = 0;
        virtual void SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int kind) = 0;
        // The setting "OrvixHostGameOnProxyServer".
        virtual bool GetHostGameOnProxyServer() const = 0;
        // Hosts the created game of the kind (through the lobby server's
        // proxy when viaLobbyServer).
        virtual void HostOrvixGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                                   const char16_t* gameName, int kind, bool viaLobbyServer) = 0;
        // The player setup a saved game of the type holds (its header); false
        // when the file cannot be read.
        virtual bool ReadSavedGamePlayerSetup(int saveType, const char16_t* fileName, PlayerSetup& header) = 0;
        // Quits the lobby's custom game, shuts the game server down,
        // disconnects the game client and shows the matching screen.
        virtual void LeaveGame() = 0;
    };
}
