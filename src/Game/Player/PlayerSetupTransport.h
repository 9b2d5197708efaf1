#pragma once
// How a setup reaches the other machines of a game being set up, until the
// network commands exist: the host's slot changes to every machine, a
// screen's slot request to the host, the host's setup type with its build
// identity and settings, the galaxy creation info, the lobby status, a
// message to the user, leaving, the saved-game lookup and this machine's
// identities.
//
// A send executes the matching operation of the receiving machines' setups
// (OnSlotChanged, SendSlotChange, OnHostSetupType). The sender of a request
// is named by the transport from the machine it came from, never by what
// the request holds. The program's transport serves one machine: a send
// executes on the sending setup at once (see LocalPlayerSetupTransport).

#include "Game/Network/ExeStats.h"
#include "Game/Network/HostExeInfo.h"

namespace Kvar
{
    class PlayerSetup;
    class PlayerSetupSlot;

    // The lobby's summary of a setup.
    struct PlayerSetupGameInfo
    {
        bool firstFlag = false;
        bool secondFlag = false;
        int humanCount = 0;
        int aiCount = 0;
        int availableCount = 0;
        int availableForFriendCount = 0;
    };

    class PlayerSetupTransport
    {
    public:
        virtual ~PlayerSetupTransport() = default;

        // The host's change of a slot, executed on every machine.
        virtual void SendSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) = 0;
        // A screen's request for a change of a slot, executed on the host.
        virtual void RequestSlot(PlayerSetup& sender, int slotIndex, const PlayerSetupSlot& slot) = 0;
        // The scenario value of the galaxy to create, to every machine.
        virtual void SendGalaxyCreationInfo(PlayerSetup& sender, int scenarioValue) = 0;
        // The host's setup type and identity, executed on every machine.
        virtual void SendHostSetupType(PlayerSetup& sender, int hostType, const HostExeInfo& info) = 0;
        virtual void UpdateLobbyStatus(const PlayerSetupGameInfo& info) = 0;
        // A message window; the arguments fill the text's format (NULL: none).
        virtual void ShowMessage(const char16_t* titleKey, const char16_t* textKey, const char16_t* argument0,
                                 const char16_t* argument1) = 0;
        // Leaves the game being set up.
        virtual void LeaveGame() = 0;
        // As a saved or an autosaved multiplayer game.
        virtual bool DoesSavedGameExist(const char16_t* name) const = 0;
        // Players a matched game of the lobby's game type needs (teams times
        // team size); -1 for a type the lobby does not know.
        virtual int GetMatchPlayerCount(int gameType) const = 0;

        virtual int GetLocalNetworkPlayerID() const = 0;
        // A game client that is connected.
        virtual bool IsClientConnected() const = 0;
        // A connected client or an active host.
        virtual bool IsNetworked() const = 0;
        virtual bool IsLobbyClientConnected() const = 0;
        virtual ExeStats GetLocalExeStats() const = 0;
        virtual HostSettings GetLocalHostSettings() const = 0;
        virtual void ApplyHostSettings(const HostSettings& settings) = 0;
    };
}
