#pragma once
// The names of the user inputs: every reaction a player can trigger is one of
// these 331 inputs (0 to 330), and devices reach the game only through them
// (UserInputSystem binds device inputs to them). The names are the labels of
// the mappings file and the vocabulary the user actions and the HUD share;
// the table behind them is UserInputIDTable.h.

#include "Game/Interaction/UserInputIDCategory.h"
#include "Game/Interaction/UserInputIDTable.h"

namespace Kvar
{
    struct UserInputID
    {
#define KVAR_USER_INPUT_ENUM_D(name, suffix, category) name,
#define KVAR_USER_INPUT_ENUM_N(name, category) name,
        enum Enum
        {
            Invalid = -1,
            KVAR_USER_INPUT_IDS(KVAR_USER_INPUT_ENUM_D, KVAR_USER_INPUT_ENUM_N) EnumSize
        };
#undef KVAR_USER_INPUT_ENUM_D
#undef KVAR_USER_INPUT_ENUM_N

        // -1 gives "Invalid"; a value outside -1 to 330 is reported and gives NULL.
        static const char16_t* ToString(int id);
        // The string ID of the text shown for the input; NULL (unreported)
        // for an input without one and for any value outside the table.
        static const char16_t* GetDisplayNameId(int id);
        // UserInputIDCategory::None for an input the key-binding page does
        // not list and for any value outside the table.
        static UserInputIDCategory::Enum GetCategory(int id);
    };
    static_assert(UserInputID::EnumSize == 331);
}
