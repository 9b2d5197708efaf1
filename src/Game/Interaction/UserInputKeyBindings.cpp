#include "Game/Interaction/UserInputKeyBindings.h"

#include "Game/Interaction/UserInputSystem.h"

namespace Kvar
{
    void UserInputKeyBindings::SetDefaultMappings() { m_System.SetDefaultMappings(); }

    void UserInputKeyBindings::ClearMappings(int userInputId)
    {
        if (UserInputSystem::UserInputMappings* mappings = m_System.GetMappings(userInputId))
        {
            mappings->m_Mappings.Clear();
        }
    }

    void UserInputKeyBindings::AwaitMapping(int userInputId)
    {
        // Neutral until S9: the user input system does not yet bind the next key pressed; the input is only kept.
        awaitingUserInputId = userInputId;
    }

    void UserInputKeyBindings::SaveMappings() { m_System.SaveMappings(); }
}
