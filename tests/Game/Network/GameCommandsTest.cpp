#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/GameCommands.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar::Test
{
    namespace
    {
        // The factory is one table for the whole program: the test takes the
        // rows other tests installed and gives them back.
        class SavedFactory
        {
        public:
            SavedFactory()
            {
                for (int id = 0; id < CommandID::COUNT; ++id)
                {
                    m_Rows[id] = CommandID::SetCreator(id, nullptr);
                }
            }
            ~SavedFactory()
            {
                for (int id = 0; id < CommandID::COUNT; ++id)
                {
                    CommandID::SetCreator(id, m_Rows[id]);
                }
            }

        private:
            CommandID::Creator m_Rows[CommandID::COUNT] = {};
        };
    }

    TEST(GameCommands, EachInstalledRowMakesItsOwnClass)
    {
        SavedFactory saved;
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
