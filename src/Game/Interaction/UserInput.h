#pragma once
// The state of one user input as the input system last set it. What kind of
// value an input carries follows from its id alone: the cursor movements and
// the scroll wheel are deltas, every other input a button that is held or
// not. Each accessor checks the kind, reports a mismatch and goes on, so a
// gamepad axis or pad value can still be stored though no input is of those
// kinds.

#include "Game/Interaction/UserInputID.h"

namespace Kvar
{
    struct UserInputType
    {
        enum Enum
        {
            ISDOWN,
            DELTAVALUE,
            ABSOLUTEVALUE,
            PADVALUE,
        };
    };

    struct UserInput
    {
        static UserInputType::Enum GetType(int id);
        UserInputType::Enum GetType() const { return GetType(m_ID); }

        bool IsDown() const;
        void SetIsDown(bool isDown);
        float GetDeltaValue() const;
        void SetDeltaValue(float value);
        void SetAbsoluteValue(float value);
        void SetPadValue(int x, int y);

        UserInputID::Enum m_ID = UserInputID::Invalid;
        bool m_IsDown = false;
        int m_PadValue[2] = {0, 0};
        float m_DeltaValue = 0.0f;
        float m_AbsoluteValue = 0.0f;
    };
}
