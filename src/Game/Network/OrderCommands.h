#pragma once
// The factory rows of the unit order, unit setting and build queue commands:
// InstallOrderCommands fills them (CommandID::SetCreator), where the game's
// commands are installed; tests call it themselves.

namespace Kvar
{
    void InstallOrderCommands();
}
