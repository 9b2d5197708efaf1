/*
 * Checks the static tables that turn input ids, categories and devices into names, and the value
 * types that carry one input's state. The lookups are called with ids on, at the edges of and
 * beyond their tables, and the results are compared with literal expectations. Every test keeps a
 * ReportCapture alive, so a lookup is judged twice: by what it returns and by whether it reported.
 * Expect takes the reports gathered so far, which is why it stands right after the calls that
 * cause them and ExpectNone can follow it.
 */
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Interaction/UserInput.h"
#include "Game/Interaction/UserInputDevice.h"
#include "Game/Interaction/UserInputID.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Turns a null pointer into a visible text, so that two lookups without a result compare
        // equal and a mismatch prints readable text instead of an address.
        std::u16string Text(const char16_t* text)
        {
            return text != nullptr ? std::u16string(text) : std::u16string(u"(null)");
        }
    }

    TEST(UserInputID, NamesDisplayIdsAndCategoriesFollowTheTable)
    {
        Kvar::Test::ReportCapture capture;
        struct Row
        {
            int id;
            const char16_t* name;
            const char16_t* displayNameId;
            int category;
        };
        // Mostly ids at the edges of ranges: 12 is the first with a category, 316 the last, 317
        // the first after them and 330 the last id that has a name. The category -1 equals
        // UserInputIDCategory::None.
        const Row rows[] = {
            {-1, u"Invalid", nullptr, -1},
            {0, u"CURSOR_MOVE_X", nullptr, -1},
            {5, u"SCROLLWHEEL", nullptr, -1},
            {12, u"TOGGLE_FULLSCREEN", u"IDS_UIMAPPINGNAME_TOGGLE_FULLSCREEN", UserInputIDCategory::Globals},
            {23, u"ActionDoEscapeAction", nullptr, UserInputIDCategory::Globals},
            {24, u"ActionOpenGameMenuScreen", nullptr, UserInputIDCategory::Screens},
            {54, u"ActionCameraZoomInstant2", u"IDS_UIMAPPINGNAME_ZOOMINSTANT2", UserInputIDCategory::Camera},
            {115, u"ActionToggleScuttle", u"IDS_UIMAPPINGNAME_TOGGLESCUTTLE", UserInputIDCategory::CoreActions},
            {188, u"ActionPlanetBuildPlanetModule19", u"IDS_UIMAPPINGNAME_BUILDPLANETMODULE19",
             UserInputIDCategory::PlanetModules},
            // Singular, unlike its neighbours.
            {219, u"ActionPlanetCancelUpgradeCivilianModules",
             u"IDS_UIMAPPINGNAME_PLANETCANCELUPGRADECIVILIANMODULE", UserInputIDCategory::PlanetUpgrades},
            {225, u"ACTION_RESPOND_TO_GALAXYEVENT", u"IDS_UIMAPPINGNAME_RESPONDTOGALAXYEVENT",
             UserInputIDCategory::Globals},
            {226, u"ActionToggleShowInfoCards", u"IDS_UIMAPPINGNAME_TOGGLESHOWINFOCARDS",
             UserInputIDCategory::Overlays},
            {280, u"LeftClickActionGridButton01", u"IDS_UIMAPPINGNAME_LEFTCLICKACTIONGRIDBUTTON01",
             UserInputIDCategory::ActionGrid},
            {316, u"ActionStarBaseCancelBuildUpgrade9", u"IDS_UIMAPPINGNAME_STARBASECANCELBUILDUPGRADE9",
             UserInputIDCategory::StarBaseUpgrades},
            {317, u"DEBUGMENU_TOGGLEOPENCLOSE", nullptr, -1},
            {330, u"DebugNextMusicTrack", nullptr, -1},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(Text(row.name), Text(UserInputID::ToString(row.id))) << row.id;
            EXPECT_EQ(Text(row.displayNameId), Text(UserInputID::GetDisplayNameId(row.id))) << row.id;
            EXPECT_EQ(row.category, UserInputID::GetCategory(row.id)) << row.id;
        }
        // Id -1 is part of the table: it is named "Invalid" without a report, unlike -2 below.
        capture.ExpectNone();

        // Beyond the table: no name (reported), no display id, no category (silent).
        for (int id : {331, -2})
        {
            EXPECT_EQ(nullptr, UserInputID::ToString(id));
            // Taken inside the loop, straight after ToString, so that the one report is tied to
            // that call; the two lookups that follow must add nothing to it.
            capture.Expect({u"false"});
            EXPECT_EQ(nullptr, UserInputID::GetDisplayNameId(id));
            EXPECT_EQ(UserInputIDCategory::None, UserInputID::GetCategory(id));
        }
        capture.ExpectNone();
    }

    TEST(UserInputID, EveryCategoryHoldsItsRangesAndEveryListedInputHasADisplayName)
    {
        Kvar::Test::ReportCapture capture;
        // Starts at zero and is indexed by category. None is -1 and would index before the array,
        // hence the check before the increment.
        int perCategory[UserInputIDCategory::EnumSize] = {};
        int withDisplayName = 0;
        for (int id = 0; id < UserInputID::EnumSize; ++id)
        {
            const int category = UserInputID::GetCategory(id);
            // The ids with a category form one unbroken block, 12 to 316 inclusive, which makes
            // 316 - 12 + 1 = 305 ids.
            EXPECT_EQ(category != UserInputIDCategory::None, id >= 12 && id <= 316) << id;
            if (category != UserInputIDCategory::None)
            {
                ++perCategory[category];
            }
            withDisplayName += UserInputID::GetDisplayNameId(id) != nullptr ? 1 : 0;
        }
        // One count per category in enum order. They add up to 305, the size of the block, so
        // moving an id between categories changes two entries while adding one changes the sum as
        // well.
        const int expected[] = {13, 20, 14, 7, 12, 1, 14, 10, 20, 5, 17, 8, 10, 20, 22, 26, 47, 14, 3, 22};
        for (int category = 0; category < UserInputIDCategory::EnumSize; ++category)
        {
            EXPECT_EQ(expected[category], perCategory[category]) << category;
        }
        // The two without a display name are ids 23 and 24, which the table test above lists with
        // a category but a null display id.
        EXPECT_EQ(305 - 2, withDisplayName);

        EXPECT_EQ(std::u16string(u"IDSUserInputIDCategoryOverlays"),
                  Text(UserInputIDCategory::GetTextId(UserInputIDCategory::Overlays)));
        // 19 is the last category, so 20 below is the first value past the end.
        EXPECT_EQ(std::u16string(u"IDSUserInputIDCategoryStarBaseUpgrades"), Text(UserInputIDCategory::GetTextId(19)));
        capture.ExpectNone();
        EXPECT_EQ(nullptr, UserInputIDCategory::GetTextId(20));
        EXPECT_EQ(nullptr, UserInputIDCategory::GetTextId(-1));
        // One report for each of the two failed lookups, in call order.
        capture.Expect({u"false", u"false"});
    }

    TEST(UserInput, TheKindFollowsTheIdAndAWrongKindIsReportedButStored)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(UserInputType::DELTAVALUE, UserInput::GetType(UserInputID::SCROLLWHEEL));
        EXPECT_EQ(UserInputType::DELTAVALUE, UserInput::GetType(UserInputID::CURSOR_MOVE_Y));
        EXPECT_EQ(UserInputType::ISDOWN, UserInput::GetType(UserInputID::CURSOR_BUTTON_0));
        // An id that names no input still gets a kind, the button kind, and no report.
        EXPECT_EQ(UserInputType::ISDOWN, UserInput::GetType(UserInputID::Invalid));

        UserInput button;
        button.m_ID = UserInputID::CURSOR_BUTTON_0;
        button.SetIsDown(true);
        EXPECT_TRUE(button.IsDown());
        capture.ExpectNone();
        // The id makes this a button, so both setters report the mismatch, yet each still writes
        // its own field: 0.5 and the pair 3, -4 can be read back below.
        button.SetAbsoluteValue(0.5f);
        button.SetPadValue(3, -4);
        capture.Expect({u"GetType() == UserInputType::ABSOLUTEVALUE", u"GetType() == UserInputType::PADVALUE"});
        EXPECT_EQ(0.5f, button.m_AbsoluteValue);
        EXPECT_EQ(-4, button.m_PadValue[1]);
        // Getters check the kind too. The delta is still 0 because the earlier setters wrote to
        // other fields.
        EXPECT_EQ(0.0f, button.GetDeltaValue());
        capture.Expect({u"GetType() == UserInputType::DELTAVALUE"});

        UserInput wheel;
        wheel.m_ID = UserInputID::SCROLLWHEEL;
        wheel.SetDeltaValue(-120.0f);
        EXPECT_EQ(-120.0f, wheel.GetDeltaValue());
        capture.ExpectNone();
        // The same check from the other side: the delta of -120 does not count as being down.
        EXPECT_FALSE(wheel.IsDown());
        capture.Expect({u"GetType() == UserInputType::ISDOWN"});
    }

    TEST(UserInputDevice, NamesAreExactAndCaseSensitive)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(std::u16string(u"MOUSE_BUTTONS"), Text(UserInputDevice::ToName(UserInputDevice::MOUSE_BUTTONS)));
        EXPECT_EQ(std::u16string(u"GAMEPAD_PAD"), Text(UserInputDevice::ToName(5)));
        EXPECT_EQ(UserInputDevice::KEYBOARD, UserInputDevice::FromName(u"KEYBOARD"));
        // "Invalid" is a valid name, so it converts silently. The failed conversion below returns
        // the same value, and just the report tells the two apart.
        EXPECT_EQ(UserInputDevice::Invalid, UserInputDevice::FromName(u"Invalid"));
        capture.ExpectNone();
        EXPECT_EQ(UserInputDevice::Invalid, UserInputDevice::FromName(u"keyboard"));
        capture.Expect({u"Failed to convert 'keyboard' to an enum value.\n"});
        // 5 is the last device, so 6 is the first value without a name.
        EXPECT_EQ(nullptr, UserInputDevice::ToName(6));
        capture.Expect({u"false"});
    }

    TEST(ButtonPressAmount, KeysInOrderAndTheModifierPicksTheLargeAmount)
    {
        Kvar::Test::ReportCapture capture;
        ButtonPressAmount amount;
        amount.m_SmallAmount = 10.0f;
        amount.m_LargeAmount = 100.0f;
        EXPECT_EQ(10.0f, amount.GetAmount(false));
        EXPECT_EQ(100.0f, amount.GetAmount(true));
        // Runs under the same capture, so a report made while writing or reading the amount would
        // fail the ExpectNone below.
        Kvar::Test::ExpectArchiveRoundTrip(amount, u"amount");
        capture.ExpectNone();
    }
}
