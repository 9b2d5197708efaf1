#pragma once
// The command factory is one table for the whole process: a test that
// installs its own rows takes the rows other tests installed, leaves the
// factory empty (or with the rows its installer puts in) and gives the taken
// rows back when it ends.
//
//     ScopedCommandFactory installed(InstallEconomyAndDiplomacyCommands);

#include "Game/Network/CommandID.h"

namespace Kvar::Test
{
    class ScopedCommandFactory
    {
    public:
        explicit ScopedCommandFactory(void (*install)() = nullptr);
        ~ScopedCommandFactory();
        ScopedCommandFactory(const ScopedCommandFactory&) = delete;
        ScopedCommandFactory& operator=(const ScopedCommandFactory&) = delete;

    private:
        CommandID::Creator m_Previous[CommandID::COUNT] = {};
    };
}
