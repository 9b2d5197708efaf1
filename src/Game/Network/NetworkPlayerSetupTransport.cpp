/*
 * Turns what a game setup wants to tell the other machines into lobby setup commands. Each send
 * builds its command on the stack and hands it to the command system at once; what a command says
 * about the galaxy or the game options is read from the lobby at that moment, so the lobby must be
 * up to date before the call. The connection queries read the command system's network and keep no
 * state here.
 */
#include "Game/Network/NetworkPlayerSetupTransport.h"

#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/LobbySetup.h"
#include "Game/Network/LobbySetupCommands.h"

namespace Kvar
{
    NetworkPlayerSetupTransport::NetworkPlayerSetupTransport(CommandSystem& commands, LobbySetup& lobby,
                                                             PlayerSetupTransport& machine)
        : m_Commands(commands)
        , m_Lobby(lobby)
        , m_Machine(machine)
    {
    }

    // The commands go as the system's (-1): the connection they travel on,
    // not a sender field, names who sent them.
    void NetworkPlayerSetupTransport::SendSlot(PlayerSetup&, int slotIndex, const PlayerSetupSlot& slot)
    {
        ChangePlayerSetupSlotCommand command(slotIndex, slot);
        m_Commands.SendCommand(command, -1);
    }

    // Carries the same index and slot as SendSlot; the command type alone makes it a request.
    void NetworkPlayerSetupTransport::RequestSlot(PlayerSetup&, int slotIndex, const PlayerSetupSlot& slot)
    {
        RequestChangePlayerSetupSlotCommand command(slotIndex, slot);
        m_Commands.SendCommand(command, -1);
    }

    void NetworkPlayerSetupTransport::SendGalaxyCreationInfo(PlayerSetup&, int)
    {
        const GalaxySetup& setup = m_Lobby.GetGalaxySetup();
        // The checksum is taken from the same setup object the command carries, so both describe
        // one scenario.
        SetGalaxyCreationInfoCommand command(setup, SetGalaxyCreationInfoCommand::GetScenarioFileCheckSum(setup));
        m_Commands.SendCommand(command, -1);
    }

    void NetworkPlayerSetupTransport::SendHostSetupType(PlayerSetup&, int hostType, const HostExeInfo& info)
    {
        ChangeClientPlayerSetupTypeCommand command(hostType, info, m_Lobby.GetGalaxySetup().gameOptions);
        m_Commands.SendCommand(command, -1);
    }

    int NetworkPlayerSetupTransport::GetLocalNetworkPlayerID() const
    {
        return m_Commands.GetNetwork().GetLocalNetworkPlayerID();
    }

    bool NetworkPlayerSetupTransport::IsClientConnected() const { return m_Commands.GetNetwork().IsClientConnected(); }

    // A host counts as networked from the moment its server is set up, even while its own client
    // is not connected yet.
    bool NetworkPlayerSetupTransport::IsNetworked() const
    {
        const CommandNetwork& network = m_Commands.GetNetwork();
        return network.IsClientConnected() || network.IsServerSetUp();
    }
}
