#pragma once
// The program's transport: one machine, no network. A send executes on the
// sending setup at once; a request comes from this machine, which is the
// host. Messages are reported, the saved games are this machine's, the host
// settings are the program's settings (a host's are adopted for the current
// game only), and this machine's identity is the one the game's start-up
// filled and handed in (empty before).

#include "Game/Player/PlayerSetupTransport.h"

namespace Kvar
{
    class LocalPlayerSetupTransport final : public PlayerSetupTransport
    {
    public:
        static constexpr int LOCAL_NETWORK_PLAYER_ID = 0;

        // The one every setup starts with.
        static LocalPlayerSetupTransport& Get();

        void SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        void RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override;
        void SendGalaxyCreationInfo(PlayerSetup&, int) override {}
        void SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info) override;
        void UpdateLobbyStatus(const PlayerSetupGameInfo&) override {}
        void ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                         const char16_t* argument1) override;
        void LeaveGame() override {}
        // A multiplayer save of that name, else a multiplayer autosave.
        bool DoesSavedGameExist(const char16_t* name) const override;
        int GetMatchPlayerCount(int) const override { return -1; }

        int GetLocalNetworkPlayerID() const override { return LOCAL_NETWORK_PLAYER_ID; }
        bool IsClientConnected() const override { return false; }
        bool IsNetworked() const override { return false; }
        bool IsLobbyClientConnected() const override { return false; }
        ExeStats GetLocalExeStats() const override { return m_LocalExeStats; }
        void SetLocalExeStats(const ExeStats& stats) { m_LocalExeStats = stats; }
        HostSettings GetLocalHostSettings() const override;
        void ApplyHostSettings(const HostSettings& settings) override;

    private:
        ExeStats m_LocalExeStats;
    };
}
