#pragma once
// The transport of a networked game being set up: each send is a lobby setup
// command through this machine's command system, so it executes on the
// receiving machines' LobbySetup (see LobbySetupCommands.h): a slot change
// and the host's setup type on every machine, a slot request on the host,
// judged by the connection it arrived on.
//
// Whether this machine is connected and its network player ID are the
// command system's network's. Everything else (messages, leaving, the saved
// games, the lobby service, this machine's identity and settings) is the
// machine's own, answered by the transport it is given: the game setup's
// GameSetupTransport (over the program's LocalPlayerSetupTransport), a
// recording one in tests.
//
// The game setup makes one whenever a game is hosted or joined.

#include "Game/Player/PlayerSetupTransport.h"

namespace Kvar
{
    class CommandSystem;
    class LobbySetup;

    class NetworkPlayerSetupTransport final : public PlayerSetupTransport
    {
    public:
        // None is owned. The lobby names the galaxy setup the host announces.
        NetworkPlayerSetupTransport(CommandSystem& commands, LobbySetup& lobby, PlayerSetupTransport& machine);

        void SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        void RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        // The lobby's galaxy setup and the checksum of its scenario file as
        // this machine reads it; the scenario value travels inside the setup.
        void SendGalaxyCreationInfo(PlayerSetup& sender, int scenarioValue) override;
        // With a copy of the lobby's game options.
        void SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info) override;
        void UpdateLobbyStatus(const PlayerSetupGameInfo& info) override { m_Machine.UpdateLobbyStatus(info); }
        void ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                         const char16_t* argument1) override
        {
            m_Machine.ShowMessage(titleKey, textKey, argument0, argument1);
        }
        void LeaveGame() override { m_Machine.LeaveGame(); }
        bool DoesSavedGameExist(const char16_t* name) const override { return m_Machine.DoesSavedGameExist(name); }
        int GetMatchPlayerCount(int gameType) const override { return m_Machine.GetMatchPlayerCount(gameType); }

        int GetLocalNetworkPlayerID() const override;
        bool IsClientConnected() const override;
        bool IsNetworked() const override;
        bool IsLobbyClientConnected() const override { return m_Machine.IsLobbyClientConnected(); }
        ExeStats GetLocalExeStats() const override { return m_Machine.GetLocalExeStats(); }
        HostSettings GetLocalHostSettings() const override { return m_Machine.GetLocalHostSettings(); }
        void ApplyHostSettings(const HostSettings& settings) override { m_Machine.ApplyHostSettings(settings); }

    private:
        CommandSystem& m_Commands;
        LobbySetup& m_Lobby;
        PlayerSetupTransport& m_Machine;
    };
}
