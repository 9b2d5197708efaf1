#pragma once
// Where a received message came from, as the connection it arrived on says
// (never as the message claims): this machine's own local loop, the host
// (through the game client or the lobby proxy), or a client connection of
// this machine's game server, named by its network player ID.
//
// The lobby's relay is the one connection that names nobody: a game hosted
// through it hears every player's data on one lobby connection. There the
// command system takes the sender the message names, and only when the
// network says it is a relayed human player other than this machine's own
// (CommandNetwork::GetRelayedPlayerOfSlot); the message then counts as that
// player's connection.

namespace Kvar
{
    struct CommandOrigin
    {
        enum Kind
        {
            ThisMachine,
            Host,
            Client,
            RelayedClient,
        };

        Kind kind = ThisMachine;
        int networkPlayerID = 0;

        static CommandOrigin FromThisMachine() { return {ThisMachine, 0}; }
        static CommandOrigin FromHost() { return {Host, 0}; }
        static CommandOrigin FromClient(int networkPlayerID) { return {Client, networkPlayerID}; }
        static CommandOrigin FromRelayedClient() { return {RelayedClient, 0}; }
    };
}
