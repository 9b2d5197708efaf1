#pragma once
// What the game setup panels ask of the game setup that the lobby screens
// hand them: the local player's name and the network the setup runs on.
// The game setup answers through its adapter (Game/Program).

namespace Kvar
{
    class GameSetupNetwork;

    class SetupPanelServices
    {
    public:
        virtual ~SetupPanelServices() = default;

        // The lobby character's name while logged in, else "PlayerName".
        virtual const char16_t* GetLocalPlayerName() const = 0;
        virtual GameSetupNetwork& GetNetwork() const = 0;
        // A game hosted through the lobby service's proxy.
        virtual bool IsHostingOnLobbyProxy() const = 0;
    };
}
