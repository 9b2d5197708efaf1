/*
 * Installs the game's command table and creates a command for each id below CommandID::COUNT,
 * checking that it reports that same id and a sender index of -1.
 */
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/GameCommands.h"
#include "Support/ScopedCommandFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar::Test
{
    TEST(GameCommands, EachInstalledRowMakesItsOwnClass)
    {
        // The rows other tests installed, given back at the end.
        ScopedCommandFactory saved;
        // The second pass installs over rows already there, which must work as well.
        for (int pass = 0; pass < 2; ++pass)
        {
            InstallGameCommands();
            for (int id = 0; id < CommandID::COUNT; ++id)
            {
                std::unique_ptr<Command> command(CommandID::CreateCommand(id));
                ASSERT_NE(nullptr, command) << "id " << id;
                EXPECT_EQ(id, command->GetCommandID()) << "id " << id;
                EXPECT_EQ(-1, command->GetSenderPlayerIndex()) << "id " << id;
            }
        }
    }
}
