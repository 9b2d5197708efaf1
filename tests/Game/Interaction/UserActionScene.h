#pragma once
// What the tests of the user action handler groups share, over a world the
// test made: its local player is player 0, the real command classes send through the
// game's command system (whose local loop keeps what was sent, decoded, as
// the pending commands), a scripted input update (the modifier key) and
// the global selection and user action state put back after each test.

#include "Game/Entity/Entity.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Game/Network/OrderCommands.h"
#include "Game/Program/Game.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace Kvar::Test
{
    class ScriptedInputUpdate final : public InputUpdateState
    {
    public:
        bool IsModifierKeyHeld() const override { return modifierKeyHeld; }
        int GetInputUpdateCounter() const override { return counter; }

        bool modifierKeyHeld = false;
        int counter = -1;
    };

    class UserActionScene
    {
    public:
        explicit UserActionScene(TestWorld& world) : world(world)
        {
            world.localPlayerIndex = 0;
            InstallOrderCommands();
            InstallEconomyAndDiplomacyCommands();
            g_Game.commandSystem.SetGalaxy(&world);
            g_UserActionSystem.SetInputUpdateState(&input);
        }

        ~UserActionScene()
        {
            g_Selection.SelectOnly(nullptr);
            g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
            g_UserActionSystem.SetCursorActionMode(CursorActionMode::None);
            g_UserActionSystem.SetActionGridState(ActionGridState::Main);
            g_UserActionSystem.SetInputUpdateState(nullptr);
            g_Game.commandSystem.Reset();
        }

        // The selection holds these entities, the first sub-selected.
        void Select(std::initializer_list<Entity*> entities)
        {
            g_Selection.SelectOnly(nullptr);
            for (Entity* entity : entities)
            {
                g_Selection.AddEntity(entity);
            }
        }

        // The commands sent since the last call, in order, as the local loop
        // decoded them.
        std::vector<const Command*> Sent()
        {
            std::vector<const Command*> sent;
            const CommandVector& pending = g_Game.commandSystem.GetPendingCommands();
            for (int i = m_Taken; i < pending.Size(); ++i)
            {
                sent.push_back(pending[i]);
            }
            m_Taken = pending.Size();
            return sent;
        }

        // The one command sent since the last call, of the class expected.
        template <class C>
        const C* SentOne(int commandID)
        {
            const std::vector<const Command*> sent = Sent();
            EXPECT_EQ(sent.size(), 1u);
            if (sent.size() != 1u || sent[0]->GetCommandID() != commandID)
            {
                ADD_FAILURE() << "expected one command " << commandID;
                return nullptr;
            }
            return static_cast<const C*>(sent[0]);
        }

        TestWorld& world;
        ScriptedInputUpdate input;

    private:
        int m_Taken = 0;
    };
}
