#pragma once
// Stands in for the user input system's catalogue: every input is in
// category 0 and has no display name unless the test says otherwise; an
// input's mappings text is whatever the test set ("" by default). Category
// c's name is the string ID "IDS_CAT_<c>".

#include "Game/Window/UserInputCatalog.h"

#include <map>
#include <string>

namespace Kvar::Test
{
    class TestUserInputCatalog final : public UserInputCatalog
    {
    public:
        int GetCategory(int userInputId) const override;
        const char16_t* GetDisplayNameId(int userInputId) const override;
        const char16_t* GetCategoryTextId(int category) const override;
        void GetMappingsText(int userInputId, StringBuffer text) const override;

        std::map<int, int> categories;
        std::map<int, std::u16string> displayNameIds;
        std::map<int, std::u16string> mappings;

    private:
        mutable std::u16string m_CategoryTextId;
    };
}
