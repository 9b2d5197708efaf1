#pragma once
// The game setup as the setup panels see it (SetupPanelServices): the lobby
// screens make one over the game setup they are handed.

#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    class GameSetup;

    class GameSetupPanelServices final : public SetupPanelServices
    {
    public:
        explicit GameSetupPanelServices(GameSetup& setup) : m_Setup(setup) {}

        const char16_t* GetLocalPlayerName() const override;
        GameSetupNetwork& GetNetwork() const override;
        bool IsHostingOnLobbyProxy() const override;

    private:
        GameSetup& m_Setup;
    };
}
