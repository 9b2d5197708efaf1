/*
 * Joins two screen interfaces in one object, the general lobby setup and the Orvix game setup,
 * both working on the same game setup. The screens reach the second through the first, by
 * GetOrvixGameSetup.
 */
#pragma once
// The game setup as the lobby screens see it (LobbyScreenSetup).

#include "Game/Program/GameSetupPanelServices.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/OrvixGameSetup.h"

namespace Kvar
{
    class GameSaveSystem;
    class GameSetup;

    class GameLobbyScreenSetup final : public LobbyScreenSetup, public OrvixGameSetup
    {
    public:
        // Neither is used while the program builds them.
        GameLobbyScreenSetup(GameSetup& setup, const GameSaveSystem& saves)
            : m_Setup(setup), m_Saves(saves), m_PanelServices(setup)
        {
        }

        PlayerSetup& GetPlayerSetup() override;
        GalaxySetup& GetGalaxySetup() override;
        const SetupPanelServices& GetPanelServices() const override { return m_PanelServices; }
        void StartGame() override;
        void OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players) override;
        void SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players) override;
        // The result is this same object seen through its other base, so it is never null here and
        // lives only as long as the object does.
        OrvixGameSetup* GetOrvixGameSetup() override { return this; }

        // OrvixGameSetup.
        bool CanSetupOrvixCustomGame() const override;
        void SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int kind) override;
        bool GetHostGameOnProxyServer() const override;
        void HostOrvixGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                           const char16_t* gameName, int kind, bool viaLobbyServer) override;
        bool ReadSavedGamePlayerSetup(int saveType, const char16_t* fileName, PlayerSetup& header) override;
        void LeaveGame() override;

    private:
        // Held by reference and not owned: the setup and the save system must outlive this object.
        GameSetup& m_Setup;
        const GameSaveSystem& m_Saves;
        // Works on the same game setup as m_Setup. GetPanelServices hands out a reference to this
        // member, so callers must not keep it beyond the object's life.
        GameSetupPanelServices m_PanelServices;
    };
}
