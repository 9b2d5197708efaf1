#pragma once
// The key bindings page's changes, made on a user input system (the
// program's g_UserInputSystem).

#include "Game/Window/Screens/KeyBindingsEditor.h"

namespace Kvar
{
    class UserInputSystem;

    class UserInputKeyBindings final : public KeyBindingsEditor
    {
    public:
        explicit UserInputKeyBindings(UserInputSystem& system) : m_System(system) {}

        void SetDefaultMappings() override;
        void ClearMappings(int userInputId) override;
        void AwaitMapping(int userInputId) override;
        void SaveMappings() override;

    private:
        UserInputSystem& m_System;
    };
}
