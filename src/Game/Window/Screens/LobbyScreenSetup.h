#pragma once
// The game setup as the lobby screens reach it: the setups they show and
// edit in place, the services their setup panels ask, and the start of the
// game. The game setup answers through its adapter (Game/Program).

namespace Kvar
{
    class GalaxySetup;
    class OrvixGameSetup;
    class PlayerSetup;
    class SetupPanelServices;

    class LobbyScreenSetup
    {
    public:
        virtual ~LobbyScreenSetup() = default;

        virtual PlayerSetup& GetPlayerSetup() = 0;
        virtual GalaxySetup& GetGalaxySetup() = 0;
        virtual const SetupPanelServices& GetPanelServices() const = 0;
        // Starts the game the setups describe (the setup reports a refusal).
        virtual void StartGame() = 0;
        // Copies both setups in and shows them on the single-player lobby.
        virtual void OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players) = 0;
        // Copies both setups in and starts at once (tutorials, playback).
        virtual void SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players) = 0;
        // The online lobby's custom games; NULL where there is no lobby.
        virtual OrvixGameSetup* GetOrvixGameSetup() { return nullptr; }
    };
}
