#pragma once
// The factory rows of the unit order, unit setting and build queue commands:
// InstallOrderCommands fills them (CommandID::SetCreator), where the game's
// commands are installed; tests call it themselves.
//
// Shared layouts are shared classes (EntityListCommand, ShipRequestCommand,
// ResearchUpgradeCommand); a list command with more fields lists the list's
// keys through EntityListCommand::TransferList
// (SetGroupHyperspaceStateCommand, which sets the formation member's
// "moveWithFormation"). tests/Support/CommandRoundTrip.h checks a class's
// keys, bit widths and round trips, and that a cut message fails.

namespace Kvar
{
    void InstallOrderCommands();
}
