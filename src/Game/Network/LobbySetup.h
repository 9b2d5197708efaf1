#pragma once
// The game being set up on one machine, as the lobby setup commands reach it
// when they execute there: its player setup (whose transport shows this
// machine's messages and tells the lobby service), its galaxy setup with the
// game options, the game client's connection to the host and the lobby
// screens. The game setup installs its own on its command system
// (CommandSystem::SetLobbySetup) while a game is hosted or joined; tests
// install one per machine.

namespace Kvar
{
    class GalaxySetup;
    class PlayerSetup;

    class LobbySetup
    {
    public:
        virtual ~LobbySetup() = default;

        virtual PlayerSetup& GetPlayerSetup() = 0;
        virtual GalaxySetup& GetGalaxySetup() = 0;
        // The game client leaves the host: this machine cannot take part.
        virtual void DisconnectFromHost() = 0;
        // The galaxy setup has just been replaced: the lobby screens that
        // exist show it.
        virtual void OnGalaxySetupChanged() = 0;
        // A chat line for the LAN game lobby screen's list; dropped while the
        // front end holds no such screen.
        virtual void AddLobbyChatLine(const char16_t* line) = 0;
    };
}
