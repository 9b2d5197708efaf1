/*
 * Passes the key bindings page's requests on to the input system: defaults, clearing and saving
 * act on it at once, while awaiting a mapping only records which input gets the next one.
 */
#include "Game/Interaction/UserInputKeyBindings.h"

#include "Game/Interaction/UserInputSystem.h"

namespace Kvar
{
    void UserInputKeyBindings::SetDefaultMappings() { m_System.SetDefaultMappings(); }

    void UserInputKeyBindings::ClearMappings(int userInputId)
    {
        // An id outside the input range yields null, so clearing it does nothing.
        if (UserInputSystem::UserInputMappings* mappings = m_System.GetMappings(userInputId))
        {
            mappings->m_Mappings.Clear();
        }
    }

    void UserInputKeyBindings::AwaitMapping(int userInputId)
    {
        // The system binds the next key or button released to it and saves.
        m_System.m_RemapUserInputID = userInputId >= 0 && userInputId < UserInputID::EnumSize
                                          ? static_cast<UserInputID::Enum>(userInputId)
                                          : UserInputID::Invalid;
    }

    void UserInputKeyBindings::SaveMappings() { m_System.SaveMappings(); }
}
