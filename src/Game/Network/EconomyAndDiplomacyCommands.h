#pragma once
// The factory rows of the construction, economy and diplomacy commands
// (ConstructionCommands.h, EconomyCommands.h, DiplomacyCommands.h): once
// installed, a received message of their ids makes their classes.

namespace Kvar
{
    void InstallEconomyAndDiplomacyCommands();
}
