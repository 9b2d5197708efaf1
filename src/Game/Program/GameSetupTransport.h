#pragma once
// The machine's part of a networked setup's transport while the game setup
// carries a game: messages in the message window, leaving through the game
// setup, the lobby status to the lobby client. The rest (this machine's
// identity, settings and saved games) is the program's local transport's.

#include "Game/Player/PlayerSetupTransport.h"

namespace Kvar
{
    class GameSetup;

    class GameSetupTransport final : public PlayerSetupTransport
    {
    public:
        // Neither is owned.
        GameSetupTransport(GameSetup& setup, PlayerSetupTransport& local) : m_Setup(setup), m_Local(local) {}

        void SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override
        {
            m_Local.SendSlot(sender, slotIndex, slot);
        }
        void RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) override
        {
            m_Local.RequestSlot(sender, slotIndex, slot);
        }
        void SendGalaxyCreationInfo(PlayerSetup& sender, int scenarioValue) override
        {
            m_Local.SendGalaxyCreationInfo(sender, scenarioValue);
        }
        void SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info) override
        {
            m_Local.SendHostSetupType(sender, hostType, info);
        }
        // Sent only while this machine hosts a lobby custom game (the lobby
        // client decides), with the game setup's options.
        void UpdateLobbyStatus(const PlayerSetupGameInfo& info) override;
        // The looked-up text, filled with the arguments, under the looked-up
        // title, window style 17.
        void ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                         const char16_t* argument1) override;
        void LeaveGame() override;
        bool DoesSavedGameExist(const char16_t* name) const override { return m_Local.DoesSavedGameExist(name); }
        int GetMatchPlayerCount(int gameType) const override { return m_Local.GetMatchPlayerCount(gameType); }

        int GetLocalNetworkPlayerID() const override { return m_Local.GetLocalNetworkPlayerID(); }
        bool IsClientConnected() const override { return m_Local.IsClientConnected(); }
        bool IsNetworked() const override { return m_Local.IsNetworked(); }
        bool IsLobbyClientConnected() const override;
        ExeStats GetLocalExeStats() const override { return m_Local.GetLocalExeStats(); }
        HostSettings GetLocalHostSettings() const override { return m_Local.GetLocalHostSettings(); }
        void ApplyHostSettings(const HostSettings& settings) override { m_Local.ApplyHostSettings(settings); }

    private:
        GameSetup& m_Setup;
        PlayerSetupTransport& m_Local;
    };
}
