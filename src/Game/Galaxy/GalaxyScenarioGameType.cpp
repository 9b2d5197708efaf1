/*
 * Turns a game type value into the string ID of its display name by using the value as an index
 * into a fixed table.
 */
#include "Game/Galaxy/GalaxyScenarioGameType.h"

namespace Kvar
{
    const char16_t* GalaxyScenarioGameType::GetNameStringID(int value)
    {
        static constexpr const char16_t* IDS[] = {
            u"IDS_GalaxyScenarioGameType_Solo",
            u"IDS_GalaxyScenarioGameType_TwoTeamsOfTwo",
            u"IDS_GalaxyScenarioGameType_TwoTeamsOfThree",
            u"IDS_GalaxyScenarioGameType_TwoTeamsOfFour",
            u"IDS_GalaxyScenarioGameType_TwoTeamsOfFive",
            u"IDS_GalaxyScenarioGameType_ThreeTeamsOfTwo",
            u"IDS_GalaxyScenarioGameType_ThreeTeamsOfThree",
            u"IDS_GalaxyScenarioGameType_FourTeamsOfTwo",
            u"IDS_GalaxyScenarioGameType_FiveTeamsOfTwo",
            u"IDS_GalaxyScenarioGameType_FFA",
        };
        // Ties the table's length to the enum, but not its order: a type added to the list needs
        // its ID at the same position here.
        static_assert(sizeof(IDS) / sizeof(IDS[0]) == EnumSize);
        if (!VerifyText(value >= 0 && value < EnumSize, u"false"))
        {
            return nullptr;
        }
        return IDS[value];
    }
}
