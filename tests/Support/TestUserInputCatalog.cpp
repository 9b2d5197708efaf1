/*
 * Answers from the maps a test fills, looking up with find so that a query adds no entry.
 */
#include "Support/TestUserInputCatalog.h"

#include "Engine/String/String.h"

namespace Kvar::Test
{
    int TestUserInputCatalog::GetCategory(int userInputId) const
    {
        const auto found = categories.find(userInputId);
        return found != categories.end() ? found->second : 0;
    }

    const char16_t* TestUserInputCatalog::GetDisplayNameId(int userInputId) const
    {
        const auto found = displayNameIds.find(userInputId);
        // The pointer is into the map's own string, so it lasts until the test changes or erases
        // that entry.
        return found != displayNameIds.end() ? found->second.c_str() : nullptr;
    }

    const char16_t* TestUserInputCatalog::GetCategoryTextId(int category) const
    {
        std::u16string id = u"IDS_CAT_";
        for (const char c : std::to_string(category))
        {
            id += static_cast<char16_t>(c);
        }
        // The member keeps the text alive after the return; the next call overwrites it, even for
        // another category.
        m_CategoryTextId = id;
        return m_CategoryTextId.c_str();
    }

    void TestUserInputCatalog::GetMappingsText(int userInputId, StringBuffer text) const
    {
        const auto found = mappings.find(userInputId);
        // The limit leaves one character for the terminator.
        String::CopySubString(0, text, text.m_BufferSize - 1, found != mappings.end() ? found->second.c_str() : u"");
    }
}
