#pragma once
// The game's command classes take their rows of the command factory
// (CommandID::SetCreator) once, at the game's start-up: one install function
// per family of commands. Calling it again changes nothing.

namespace Kvar
{
    void InstallGameCommands();
}
