#pragma once
// Records what the key bindings page asks of the user input system, in
// order ("defaults", "clear 12", "await 12", "save").

#include "Game/Window/Screens/KeyBindingsEditor.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class RecordingKeyBindings final : public KeyBindingsEditor
    {
    public:
        void SetDefaultMappings() override { calls.push_back("defaults"); }
        void ClearMappings(int userInputId) override { calls.push_back("clear " + std::to_string(userInputId)); }
        void AwaitMapping(int userInputId) override { calls.push_back("await " + std::to_string(userInputId)); }
        void SaveMappings() override { calls.push_back("save"); }

        std::vector<std::string> calls;
    };
}
