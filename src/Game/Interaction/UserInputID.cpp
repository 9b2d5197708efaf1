/*
 * Expands the input table into two arrays indexed by id, one of display text and category, one of
 * names, and answers the lookups from them. Both come from the same rows as the enum, so a new row
 * reaches all three together.
 */
#include "Game/Interaction/UserInputID.h"

#include "Engine/Archive/EnumText.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        struct UserInputRow
        {
            const char16_t* displayNameId;
            UserInputIDCategory::Enum category;
        };

// The suffix is turned into text and joined to the prefix at compile time: input 18,
// ActionTogglePaused, has the suffix TOGGLEPAUSED and gets IDS_UIMAPPINGNAME_TOGGLEPAUSED.
#define KVAR_USER_INPUT_ROW_D(name, suffix, category) \
    {u"IDS_UIMAPPINGNAME_" #suffix, UserInputIDCategory::category},
#define KVAR_USER_INPUT_ROW_N(name, category) {nullptr, UserInputIDCategory::category},
        constexpr UserInputRow USER_INPUT_ROWS[] = {KVAR_USER_INPUT_IDS(KVAR_USER_INPUT_ROW_D, KVAR_USER_INPUT_ROW_N)};
#undef KVAR_USER_INPUT_ROW_D
#undef KVAR_USER_INPUT_ROW_N
        static_assert(sizeof(USER_INPUT_ROWS) / sizeof(USER_INPUT_ROWS[0]) == UserInputID::EnumSize);

#define KVAR_USER_INPUT_NAME_D(name, suffix, category) u"" #name,
#define KVAR_USER_INPUT_NAME_N(name, category) u"" #name,
        constexpr const char16_t* USER_INPUT_NAMES[] = {KVAR_USER_INPUT_IDS(KVAR_USER_INPUT_NAME_D, KVAR_USER_INPUT_NAME_N)};
#undef KVAR_USER_INPUT_NAME_D
#undef KVAR_USER_INPUT_NAME_N

        // Keeps Invalid (-1) and EnumSize (331) from being used as an index, without a report.
        bool IsInTable(int id) { return id >= 0 && id < UserInputID::EnumSize; }
    }

    const char16_t* UserInputID::ToString(int id)
    {
        return EnumText::ToText(USER_INPUT_NAMES, EnumSize, id, EnumText::InvalidName::Named, EnumText::OutOfRange::Report,
                                KVAR_WIDEN_LITERAL(__FILE__), __LINE__);
    }

    const char16_t* UserInputID::GetDisplayNameId(int id)
    {
        return IsInTable(id) ? USER_INPUT_ROWS[id].displayNameId : nullptr;
    }

    UserInputIDCategory::Enum UserInputID::GetCategory(int id)
    {
        return IsInTable(id) ? USER_INPUT_ROWS[id].category : UserInputIDCategory::None;
    }
}
