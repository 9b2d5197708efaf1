#pragma once
// The one authority rule of the game commands, the same on every machine: a
// command acts only for its sender. Its sender is what the message header
// says the connection it came on is (CommandSystem checks that on receipt),
// so a peer that names another player in a field, or another player's unit
// in a list, gets nothing done.
//
//   - Every acting-player field (the requesting, trading, pinging player...)
//     equals the sender (IsSender).
//   - Every unit a command orders, sets, renames, scuttles, levels or
//     upgrades is owned by the sender (IsOwnedBySender), with two
//     exceptions the selection makes too: any ship builder may take a build
//     request or a rally point (MayUseShipBuilder: an ally's planet builds
//     for the requester, and the builder's own request checks decide), and
//     an orbit body's abilities may be used whoever owns it
//     (MayUseAbilitiesOf: the ability's own checks decide).
//   - Targets may be anyone's; nothing here looks at them.
//
// A command that fails the rule does nothing anywhere: the command skips
// the entity (or, for an acting-player field, the whole command), silently,
// as it skips an entity that died meanwhile.
//
// A command sent by the system (sender -1) acts for no player, so it passes
// none of these tests.
//
// The player forms are the same rule for a player given directly: the
// selection asks them for the local player, so the interface offers exactly
// what the commands will do on every machine.

namespace Kvar
{
    class Command;
    class Entity;

    class CommandAuthority
    {
    public:
        // The sender is a player (0 to 15, what a command header may carry
        // for one) and is the acting player the command names.
        static bool IsSender(const Command& command, int actingPlayerIndex);
        // The entity exists and its owner is the sender.
        static bool IsOwnedBySender(const Command& command, const Entity* entity);
        // A ship builder of anyone, or else an entity the sender owns.
        static bool MayUseShipBuilder(const Command& command, const Entity* entity);
        // An orbit body of anyone, or else an entity the sender owns.
        static bool MayUseAbilitiesOf(const Command& command, const Entity* entity);

        // The same three rules for a player index (0 to 15).
        static bool IsOwnedByPlayer(int playerIndex, const Entity* entity);
        static bool MayPlayerUseShipBuilder(int playerIndex, const Entity* entity);
        static bool MayPlayerUseAbilitiesOf(int playerIndex, const Entity* entity);

    private:
        static bool HasPlayerSender(const Command& command);
        static bool IsPlayerIndex(int playerIndex);
    };
}
