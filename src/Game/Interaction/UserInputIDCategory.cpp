/*
 * Turns a category into the string ID of its text by using the enum value as an array index.
 */
#include "Game/Interaction/UserInputIDCategory.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // Must stay in enum order, since nothing but position ties a text to its category: Camera
        // is 6 and reads the seventh entry.
        constexpr const char16_t* TEXT_IDS[] = {
            u"IDSUserInputIDCategoryScreens",
            u"IDSUserInputIDCategoryActionGrid",
            u"IDSUserInputIDCategoryGlobals",
            u"IDSUserInputIDCategoryEmpireWindow",
            u"IDSUserInputIDCategoryMarket",
            u"IDSUserInputIDCategoryPirates",
            u"IDSUserInputIDCategoryCamera",
            u"IDSUserInputIDCategoryQuickSelect",
            u"IDSUserInputIDCategoryHotKeyGroups",
            u"IDSUserInputIDCategoryOverlays",
            u"IDSUserInputIDCategoryCoreActions",
            u"IDSUserInputIDCategoryFleetActions",
            u"IDSUserInputIDCategoryCapitalShipActions",
            u"IDSUserInputIDCategorySquadActions",
            u"IDSUserInputIDCategoryPlanetCapitalShips",
            u"IDSUserInputIDCategoryPlanetFrigates",
            u"IDSUserInputIDCategoryPlanetModules",
            u"IDSUserInputIDCategoryPlanetUpgrades",
            u"IDSUserInputIDCategoryAIControl",
            u"IDSUserInputIDCategoryStarBaseUpgrades",
        };
        // Catches a category added without a text, or the reverse, but not two entries swapped.
        static_assert(sizeof(TEXT_IDS) / sizeof(TEXT_IDS[0]) == UserInputIDCategory::EnumSize);
    }

    const char16_t* UserInputIDCategory::GetTextId(int category)
    {
        // None (-1) is reported here as well, so test the result of UserInputID::GetCategory for
        // None before passing it on.
        if (category < 0 || category >= EnumSize)
        {
            Verify(false);
            return nullptr;
        }
        return TEXT_IDS[category];
    }
}
