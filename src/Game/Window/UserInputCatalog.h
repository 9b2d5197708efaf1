#pragma once
// What the key bindings list needs of the user input system: which
// category each input belongs to, the string IDs of the inputs' and
// categories' display names, and the text of an input's current mappings.
// The user input system implements it once it exists
// (Kvar::Test::TestUserInputCatalog stands in).

#include "Engine/String/StringBuffer.h"

namespace Kvar
{
    class UserInputCatalog
    {
    public:
        static constexpr int USER_INPUT_COUNT = 331;
        static constexpr int CATEGORY_COUNT = 20;

        // The category (0 to CATEGORY_COUNT - 1) of an input.
        virtual int GetCategory(int userInputId) const = 0;
        // NULL for an input without a display name.
        virtual const char16_t* GetDisplayNameId(int userInputId) const = 0;
        virtual const char16_t* GetCategoryTextId(int category) const = 0;
        // The input's current key and button mappings, as shown to the player.
        virtual void GetMappingsText(int userInputId, StringBuffer text) const = 0;

    protected:
        ~UserInputCatalog() = default;
    };
}
