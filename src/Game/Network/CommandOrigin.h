#pragma once
// Where a received message came from, as the connection it arrived on says
// (never as the message claims): this machine's own local loop, the host
// (through the game client or the lobby proxy), or a client connection of
// this machine's game server, named by its network player ID.

namespace Kvar
{
    struct CommandOrigin
    {
        enum Kind
        {
            ThisMachine,
            Host,
            Client,
        };

        Kind kind = ThisMachine;
        int networkPlayerID = 0;

        static CommandOrigin FromThisMachine() { return {ThisMachine, 0}; }
        static CommandOrigin FromHost() { return {Host, 0}; }
        static CommandOrigin FromClient(int networkPlayerID) { return {Client, networkPlayerID}; }
    };
}
