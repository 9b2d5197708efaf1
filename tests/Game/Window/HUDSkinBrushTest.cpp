// The HUD skin's names and the tables that turn game values into skin
// brush indices; without a local player every brush is NULL.

#include "Game/Core/GameEventDef.h"
#include "Game/Entity/Support/Order.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/Interaction/UserInputID.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    // Pins both ends of the name table and points between them, so an entry inserted, dropped or
    // moved ahead of a sampled index shifts that name and fails here. The valid indices run from 0
    // to 173.
    TEST(HUDSkinBrushTest, NamesFollowTheRaceDefinitionsOrder)
    {
        // Has to exist before the lookups, since the two out-of-range calls below raise reports
        // that are checked at the end.
        Kvar::Test::ReportCapture capture;
        // Wrapping the expected name in a std::u16string makes the comparison go by text; two raw
        // pointers would be compared by address.
        EXPECT_EQ(std::u16string(u"Bandbox"), HUDSkinBrushToString(0));
        EXPECT_EQ(std::u16string(u"AllianceHUDIconMetalCrystlPact"), HUDSkinBrushToString(59));
        EXPECT_EQ(std::u16string(u"OrderInfoCardIconRetreat"), HUDSkinBrushToString(93));
        EXPECT_EQ(std::u16string(u"UserActionIconDecreaseGameSpeed"), HUDSkinBrushToString(173));
        // 174 is one past the last name and -1 is just below the first: each gives null instead of
        // reading outside the table.
        EXPECT_EQ(nullptr, HUDSkinBrushToString(174));
        EXPECT_EQ(nullptr, HUDSkinBrushToString(-1));
        // The two bad calls fail the same range check, so its text is expected twice; the four
        // good lookups must add nothing.
        capture.Expect({u"index >= 0 && index < SkinID::EnumSize", u"index >= 0 && index < SkinID::EnumSize"});
    }

    // A result of -1 means no brush, and it comes in two forms: a quiet one for values that simply
    // have no picture, and a reported one for values a caller should not pass.
    TEST(HUDSkinBrushTest, EachMappingGivesItsBrushAndReportsOnlyWhatNoCallerShouldPass)
    {
        using Index = int (*)(int);
        struct Row
        {
            const char* table;
            // The mappings share one signature, int to int, so a single loop can run them all.
            Index map;
            int value;
            int expected;
            // Tells the two forms of -1 apart: auto attack -1 and 4 both map to -1, but only 4 is
            // reported.
            bool reported;
        };
        // The same number can mean different things to different tables: 9 gives no brush as a
        // ship status, 40 as a module status and 121 in the empire window's find. Results index
        // the name table above, so pact 11 gives 59, the metal and crystal pact icon.
        const Row rows[] = {
            {"action", HUDSkinBrushIndex::OfUserAction, UserInputID::ActionIncreaseGameSpeed, 172, false},
            {"action", HUDSkinBrushIndex::OfUserAction, UserInputID::ActionOpenRenameWindow, 162, false},
            {"action", HUDSkinBrushIndex::OfUserAction, UserInputID::ActionSetRallyPoint, 127, false},
            {"action", HUDSkinBrushIndex::OfUserAction, UserInputID::ToggleHUD, -1, true},
            {"group move", HUDSkinBrushIndex::OfGroupMoveState, 2, 24, false},
            {"group move", HUDSkinBrushIndex::OfGroupMoveState, 3, -1, true},
            {"auto attack", HUDSkinBrushIndex::OfAutoAttackRangeState, 3, 17, false},
            {"auto attack", HUDSkinBrushIndex::OfAutoAttackRangeState, -1, -1, false},
            {"auto attack", HUDSkinBrushIndex::OfAutoAttackRangeState, 4, -1, true},
            {"cohesion", HUDSkinBrushIndex::OfCohesionRangeState, 0, 18, false},
            {"event category", HUDSkinBrushIndex::OfGameEventCategory, GameEventCategory::Threat, 30, false},
            {"event category", HUDSkinBrushIndex::OfGameEventCategory, GameEventCategory::Default, -1, true},
            {"resource", HUDSkinBrushIndex::OfResource, 2, 73, false},
            {"resource", HUDSkinBrushIndex::OfResource, 3, -1, false},
            {"resource card", HUDSkinBrushIndex::OfResourceInfoCard, 0, 74, false},
            {"pact", HUDSkinBrushIndex::OfPact, 11, 59, false},
            {"pact", HUDSkinBrushIndex::OfPact, 23, -1, true},
            {"quest", HUDSkinBrushIndex::OfQuestStatus, 6, 88, false},
            {"quest", HUDSkinBrushIndex::OfQuestStatus, 1, -1, true},
            {"order", HUDSkinBrushIndex::OfOrderInfoCard, Order::Retreat, 93, false},
            {"order", HUDSkinBrushIndex::OfOrderInfoCard, Order::BOMBAUTO, 90, false},
            {"order", HUDSkinBrushIndex::OfOrderInfoCard, Order::USETARGETABILITYAUTO, 92, false},
            {"order", HUDSkinBrushIndex::OfOrderInfoCard, Order::DOCK, 91, false},
            {"order", HUDSkinBrushIndex::OfOrderInfoCard, 18, -1, true},
            {"ship status", HUDSkinBrushIndex::OfCanRequestShipStatus, 3, 36, false},
            {"ship status", HUDSkinBrushIndex::OfCanRequestShipStatus, 9, -1, false},
            {"module status", HUDSkinBrushIndex::OfCanBuildPlanetModuleStatus, 9, 40, false},
            {"module status", HUDSkinBrushIndex::OfCanBuildPlanetModuleStatus, 5, -1, false},
            {"planet upgrade", HUDSkinBrushIndex::OfPlanetUpgradeStatus, 6, 37, false},
            {"star base upgrade", HUDSkinBrushIndex::OfStarBaseUpgradeStatus, 7, 36, false},
            {"empire find", HUDSkinBrushIndex::OfEmpireWindowFind, 9, 121, false},
            {"empire find", HUDSkinBrushIndex::OfEmpireWindowFind, 10, -1, false},
        };
        for (const Row& row : rows)
        {
            // A new capture for each row keeps one row's report from being counted against the
            // next.
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(row.expected, row.map(row.value)) << row.table << " " << row.value;
            // Must follow the mapping call, because it takes whatever reports that call left
            // behind.
            EXPECT_EQ(row.reported, !capture.TakeAll().empty()) << row.table << " " << row.value;
        }
    }

    // No world or player is set up here, so even values with a valid index, such as pact 11 (59)
    // and Retreat (93), come back null.
    TEST(HUDSkinBrushTest, WithoutALocalPlayerEveryBrushIsNull)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(nullptr, GetHUDSkinBrush(HUDSkinBrushID::FogOfWar));
        EXPECT_EQ(nullptr, GetPactHUDSkinBrush(11));
        EXPECT_EQ(nullptr, GetOrderInfoCardHUDSkinBrush(Order::Retreat));
        // -1 is the quiet no-brush case of this mapping, so it too must give null without a
        // report.
        EXPECT_EQ(nullptr, GetAutoAttackRangeStateHUDSkinBrush(-1));
        // A missing local player is an ordinary state for these getters: null is the whole answer,
        // with no report.
        capture.ExpectNone();
    }
}
