/*
 * Reads and writes an input's values, checking first that the accessor fits the kind GetType
 * derives from m_ID. Each kind has its own field, so a write through one setter leaves the other
 * values as they were, and m_ID has to be set before the accessors are used.
 */
#include "Game/Interaction/UserInput.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    UserInputType::Enum UserInput::GetType(int id)
    {
        switch (id)
        {
        case UserInputID::CURSOR_MOVE_X:
        case UserInputID::CURSOR_MOVE_Y:
        case UserInputID::SCROLLWHEEL:
            return UserInputType::DELTAVALUE;
        // Invalid (-1) and ids outside the table land here too, so a default-constructed UserInput
        // passes the IsDown check and reads false.
        default:
            return UserInputType::ISDOWN;
        }
    }

    bool UserInput::IsDown() const
    {
        VerifyText(GetType() == UserInputType::ISDOWN, u"GetType() == UserInputType::ISDOWN");
        return m_IsDown;
    }

    void UserInput::SetIsDown(bool isDown)
    {
        VerifyText(GetType() == UserInputType::ISDOWN, u"GetType() == UserInputType::ISDOWN");
        m_IsDown = isDown;
    }

    float UserInput::GetDeltaValue() const
    {
        VerifyText(GetType() == UserInputType::DELTAVALUE, u"GetType() == UserInputType::DELTAVALUE");
        return m_DeltaValue;
    }

    void UserInput::SetDeltaValue(float value)
    {
        VerifyText(GetType() == UserInputType::DELTAVALUE, u"GetType() == UserInputType::DELTAVALUE");
        m_DeltaValue = value;
    }

    void UserInput::SetAbsoluteValue(float value)
    {
        VerifyText(GetType() == UserInputType::ABSOLUTEVALUE, u"GetType() == UserInputType::ABSOLUTEVALUE");
        m_AbsoluteValue = value;
    }

    void UserInput::SetPadValue(int x, int y)
    {
        VerifyText(GetType() == UserInputType::PADVALUE, u"GetType() == UserInputType::PADVALUE");
        m_PadValue[0] = x;
        m_PadValue[1] = y;
    }
}
