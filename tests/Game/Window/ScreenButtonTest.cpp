/*
 * Puts the kit's buttons through construction, definition reading, presses and painting, and
 * judges them by three outlets: the callbacks they call, the reports they leave and the items they
 * queue in g_WindowPainter. The fixture builds three stateful buttons that share one owner, plus
 * an icon button hung on a parent window, and reads the four from a single definition. Reports and
 * painted items pile up within a test, so the tests take or flush them between steps; otherwise a
 * later check would count earlier output. The closing test compares the option buttons' window
 * names and state keys with literal lists.
 */
#include "Game/Window/ScreenButton.h"

#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/StatefulBoolScreenButton.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/StatefulScreenButtonCallback.h"
#include "KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Records the buttons in the order they call, so a test can check who called and how
        // often. Construction already leaves entries here, which is why tests that count presses
        // clear heard first.
        struct Owner : StatefulScreenButtonCallback
        {
            void OnStateChanged(ScreenButton* button) override { heard.push_back(button); }
            std::vector<ScreenButton*> heard;
        };

        // Keeps the source beside the button, which lets a test prove that the press kind reaches
        // the callback unchanged.
        struct Presses : ScreenButtonCallback
        {
            void OnButtonPressed(ScreenButton* button, int source) override { seen.emplace_back(button, source); }
            std::vector<std::pair<ScreenButton*, int>> seen;
        };

        std::u16string Text(ScreenButton& button)
        {
            const char16_t* text = button.GetText();
            return text != nullptr ? text : u"<none>";
        }

        // The buttons of "KitButtons.window", read as one owner reads them.
        class ScreenButtonTest : public Kvar::Test::KitTestWorld
        {
        protected:
            ScreenButtonTest()
            {
                // This switch lives in the global sound system and outlasts the test, so the
                // destructor has to turn it back on.
                g_SoundSystem.SetPlayInterfaceSounds(false);
                // The labels must match the names in the definition file, and the sub-objects are
                // read in the order listed here.
                Kvar::Test::SubObjectsDef def({{u"fleetSupplyScalarButton", &fleet},
                                               {u"numberOfVictorsButton", &victors},
                                               {u"toggleButton", &toggle},
                                               {u"iconButton", &iconButton}});
                Read(def, u"KitButtons");
                parent.SetArea(Rectangle(1000, 2000, 3000, 4000));
                // The parent already has its area when the button joins, and no later SetArea
                // comes before the first check of the button's area. Joining must therefore be
                // enough to place it.
                parent.AddChild(&iconButton);
            }
            ~ScreenButtonTest() override
            {
                // Runs in the destructor body, while both windows are still alive. Members die in
                // reverse order, so parent would go first, with the button still its child.
                parent.RemoveChild(&iconButton);
                g_SoundSystem.SetPlayInterfaceSounds(true);
            }

            // The press log lines of n presses of a button.
            void ExpectPressLines(const char16_t* name, const std::vector<const char16_t*>& sources)
            {
                std::vector<std::u16string> lines;
                for (const char16_t* source : sources)
                {
                    lines.push_back(std::u16string(u"Window(") + name + u") Button Press from " + source + u".\n");
                }
                // Compares everything captured since the last take, so an unexpected extra report
                // fails here too. Taking also empties the capture, which lets a caller follow up
                // with ExpectNone.
                EXPECT_EQ(lines, capture.TakeTexts());
            }

            // Must stay declared above the stateful buttons: their constructors already call
            // OnStateChanged, which pushes into heard, so the vector has to exist by then.
            Owner owner;
            StatefulEnumScreenButton<FleetSupplyScalar> fleet{&owner};
            StatefulEnumScreenButton<NumberOfVictors> victors{&owner};
            StatefulBoolScreenButton toggle{u"toggleButton", &owner};
            Presses presses;
            FixedIconAndTextScreenButton iconButton{u"iconButton", &presses};
            Window parent{u"Parent"};
        };
    }

    TEST_F(ScreenButtonTest, AnOwnerIsToldOnceAtConstructionBeforeAnyPress)
    {
        // The order is that of the fixture's member declarations, so moving those members changes
        // this list. The fixture has read the definition by now, and the list shows that reading
        // added no further call. The icon button is absent because it has a press callback instead
        // of a state owner.
        EXPECT_EQ((std::vector<ScreenButton*>{&fleet, &victors, &toggle}), owner.heard);
        EXPECT_EQ(std::u16string(u"fleetSupplyScalarButton"), fleet.name);
        EXPECT_EQ(std::u16string(u"numberOfVictorsButton"), victors.name);
        StatefulBoolScreenButton alone(u"alone", nullptr);
        StatefulEnumScreenButton<QuestType> quest(u"questTypeButton", nullptr);
        EXPECT_EQ(std::u16string(u"questTypeButton"), quest.name);
        EXPECT_EQ(3u, owner.heard.size()) << "buttons without an owner tell nobody";
        capture.ExpectNone();
    }

    TEST_F(ScreenButtonTest, StateSubObjectsAreReadInValueOrder)
    {
        const std::vector<std::u16string> fleetTexts{u"Small", u"Normal", u"Large"};
        for (int i = 0; i < FleetSupplyScalar::EnumSize; ++i)
        {
            // Sets the value directly rather than through Press, so no press line is logged and
            // the ExpectNone at the end can hold.
            fleet.value = static_cast<FleetSupplyScalar::Enum>(i);
            EXPECT_EQ(fleetTexts[i], Text(fleet));
        }
        EXPECT_EQ(Rectangle(10, 20, 110, 50), fleet.internals.area);
        EXPECT_EQ(int(FontID::ButtonLabel), fleet.internals.fontId);
        // No value was set before this line, so it also pins the starting state of a bool button
        // as false.
        EXPECT_EQ(u"Off", Text(toggle));
        toggle.value = true;
        EXPECT_EQ(u"On", Text(toggle));
        EXPECT_EQ(u"Ok", Text(iconButton));
        capture.ExpectNone();
    }

    TEST_F(ScreenButtonTest, EnumButtonsStepForwardOnPrimaryPressesAndBackOtherwiseWrapping)
    {
        // Starts on the last of the three values so that the first forward step has to wrap: Large
        // (2) goes to Small (0), and the step back wraps from 0 to 2 again.
        fleet.value = FleetSupplyScalar::Large;
        owner.heard.clear();
        fleet.Press(ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(u"Small", Text(fleet));
        fleet.Press(ButtonPressSource::CURSOR_BUTTON_1);
        EXPECT_EQ(u"Large", Text(fleet));
        ExpectPressLines(u"fleetSupplyScalarButton", {u"CURSOR_BUTTON_0", u"CURSOR_BUTTON_1"});
        // Two presses, two calls: a step that wraps tells the owner once, like an ordinary one.
        EXPECT_EQ((std::vector<ScreenButton*>{&fleet, &fleet}), owner.heard);

        struct Case
        {
            int source;
            int expected;
        };
        // From 1 ("Normal"): forward for enter, button 0 and the pad; back for the rest.
        const Case cases[] = {{ButtonPressSource::ENTER_KEY, 2}, {ButtonPressSource::GAMEPAD_ACCEPT, 2},
                              {ButtonPressSource::CURSOR_BUTTON_1, 0}, {7, 0}};
        for (const Case& c : cases)
        {
            // Reset for each case, because the previous one moved the value. From the middle value
            // neither direction wraps, so 2 can only mean forward and 0 only back.
            fleet.value = FleetSupplyScalar::Normal;
            // Calls the handler directly, so the stepping rule is tested apart from Press. The
            // button passes itself because a stateful button reports a call that names another
            // one.
            fleet.OnButtonPressed(&fleet, c.source);
            EXPECT_EQ(c.expected, int(fleet.value)) << c.source;
        }

        std::vector<std::u16string> seen;
        // Ten presses for ten values: the first leaves One for Two, and the tenth wraps from
        // Locked back to One, which proves the full cycle.
        for (int i = 0; i < 10; ++i)
        {
            victors.Press(ButtonPressSource::ENTER_KEY);
            seen.push_back(Text(victors));
        }
        const std::vector<std::u16string> expected{u"Two", u"Three", u"Four", u"Five",   u"Six",
                                                   u"Seven", u"Eight", u"Nine", u"Locked", u"One"};
        EXPECT_EQ(expected, seen);
        // Drops the press lines of the loops above, whose wording was already checked for the
        // first two presses.
        capture.TakeAll();
    }

    TEST_F(ScreenButtonTest, ABoolButtonFlipsOnEveryPressKind)
    {
        owner.heard.clear();
        std::vector<bool> values;
        // The direction that matters to enum buttons has no meaning with two values. From false,
        // the four sources give true, false, true, false.
        for (int source : {0, 1, 2, 3})
        {
            toggle.Press(source);
            values.push_back(toggle.value);
        }
        EXPECT_EQ((std::vector<bool>{true, false, true, false}), values);
        EXPECT_EQ(4u, owner.heard.size());
        capture.TakeAll();

        // Told of another button's press, it still flips, after the report.
        toggle.OnButtonPressed(&fleet, 1);
        // The loop above made four flips and so ended on false; true here shows that the reported
        // call still changed the value.
        EXPECT_TRUE(toggle.value);
        capture.Expect({u"screenButton == this"});
    }

    TEST_F(ScreenButtonTest, APressReachesTheCallbackAndTheAreaFollowsTheParent)
    {
        // The definition's area is relative to the parent's top left corner: an offset of (100,
        // 200) and a size of 200 x 40, added to (1000, 2000), give this rectangle.
        EXPECT_EQ(Rectangle(1100, 2200, 1300, 2240), iconButton.area);
        iconButton.Press(ButtonPressSource::CURSOR_BUTTON_1);
        // The 2 is the numeric value of CURSOR_BUTTON_1, the same source the log line spells out
        // by name.
        EXPECT_EQ((std::vector<std::pair<ScreenButton*, int>>{{&iconButton, 2}}), presses.seen);
        ExpectPressLines(u"iconButton", {u"CURSOR_BUTTON_1"});

        // A button placed by its owner keeps its area.
        iconButton.usesDefinitionArea = false;
        iconButton.SetArea(Rectangle(1, 2, 3, 4));
        parent.SetArea(Rectangle(0, 0, 10, 10));
        // Had the button still followed its definition, the parent's move to (0, 0) would have put
        // it at (100, 200, 300, 240).
        EXPECT_EQ(Rectangle(1, 2, 3, 4), iconButton.area);
        capture.ExpectNone();
    }

    TEST_F(ScreenButtonTest, PaintIsOneLayeredItemOfFourLayersWithTheShiftOnlyWhileHeldInside)
    {
        // Without the skin the button's three brush names would not resolve, and the reports about
        // them would fail the final ExpectNone.
        AddSkin();
        Kvar::Test::ScriptedInput input;
        const Point inside(1150, 2220);
        struct Case
        {
            const char* what;
            bool isEnabled;
            bool isDown;
            Point cursor;
            Point shift;
        };
        // The shift needs three things at once: an enabled button, the mouse button held, and the
        // cursor strictly inside. Each later row breaks one of them. The edge row sits at x 1100,
        // exactly the left edge, and counts as outside.
        const Case cases[] = {
            {"held inside", true, true, inside, Point(2, 3)},
            {"not held", true, false, inside, Point()},
            {"held on the edge", true, true, Point(1100, 2220), Point()},
            {"held outside", true, true, Point(10, 10), Point()},
            {"disabled", false, true, inside, Point()},
        };
        struct Disabler : IsWindowEnabledCallback
        {
            bool IsWindowEnabled(const Window*) const override { return false; }
        } disabler;
        for (const Case& c : cases)
        {
            input.isButton0Down = c.isDown;
            // No callback means enabled, so the enabled cases need no second stub.
            iconButton.enabledCallback = c.isEnabled ? nullptr : &disabler;
            iconButton.Paint(c.cursor);
            const std::vector<const LayeredItem*> items = LayeredItems();
            ASSERT_EQ(1u, items.size()) << c.what;
            const LayeredItem& item = *items[0];
            EXPECT_EQ(58, item.key);
            ASSERT_EQ(4, item.subItems.Size()) << c.what;
            EXPECT_EQ(LayeredItem::SubBrush, item.subItems[0].kind);
            EXPECT_EQ(LayeredItem::SubFontText, item.subItems[2].kind);
            // A sub-item holds an index into the painter's own list for its kind, so brushes and
            // texts are looked up separately. The underlay, icon, text and overlay come in that
            // order.
            const BrushInfo* under = g_WindowPainter.GetBrushInfo(item.subItems[0].index);
            const BrushInfo* icon = g_WindowPainter.GetBrushInfo(item.subItems[1].index);
            const FontTextInfo* text = g_WindowPainter.GetFontTextInfo(item.subItems[2].index);
            const BrushInfo* over = g_WindowPainter.GetBrushInfo(item.subItems[3].index);
            // Stops the test before the null pointers would be read below.
            ASSERT_TRUE(under && icon && text && over) << c.what;
            EXPECT_EQ(FindBrush(u"Underlay"), under->brush);
            // The underlay keeps the button's full area even while held; the shift moves the icon
            // and the text. Held inside, the icon is at (1106, 2203, 1142, 2243).
            EXPECT_EQ(iconButton.area, under->area);
            EXPECT_EQ(c.isEnabled, under->isEnabled) << c.what;
            EXPECT_EQ(FindBrush(u"Overlay"), over->brush);
            // Icon from 4 right of the left edge to the text's offset (40).
            EXPECT_EQ(Rectangle(1104 + c.shift.x, 2200 + c.shift.y, 1140 + c.shift.x, 2240 + c.shift.y), icon->area)
                << c.what;
            // The text starts at 1100 + 40 = 1140, where the icon ends, and runs to the button's
            // right edge.
            EXPECT_EQ(Rectangle(1140 + c.shift.x, 2200 + c.shift.y, 1300 + c.shift.x, 2240 + c.shift.y), text->area)
                << c.what;
            EXPECT_EQ(u"Ok", std::u16string(text->text.Get()));
            EXPECT_EQ(int(FontID::ButtonLabel), text->fontIndex);
            EXPECT_EQ(0, text->format.m_HorizontalAlignment) << "beside an icon";
            const Color expected = c.isEnabled ? Color(1, 1, 1, 1) : Color::FromPacked(0xff808080u);
            EXPECT_EQ(expected, text->colour) << c.what;
            // Empties the queue so that the next case finds its own item at index 0. The info
            // pointers above must not be used after this.
            g_WindowPainter.Flush();
        }
        // The disabler is local to this test while the button belongs to the fixture and lives
        // longer, so the pointer must not stay behind.
        iconButton.enabledCallback = nullptr;
        capture.ExpectNone();
    }

    TEST_F(ScreenButtonTest, TheIconSpansToTheRightEdgeWithoutATextOffsetAndTextAloneIsCentred)
    {
        AddSkin();
        // Overriding both getters lets the test swap text and icon between paints without a
        // definition file.
        struct Button : ScreenButton
        {
            Button() : ScreenButton(u"Button", nullptr) {}
            const char16_t* GetText() override { return text; }
            Brush* GetIconBrush() override { return icon; }
            const char16_t* text = u"T";
            Brush* icon = nullptr;
        } button;
        button.SetArea(Rectangle(0, 0, 100, 20));
        button.internals.iconOffsetFromLeft = 5;
        button.icon = FindBrush(u"Icon");
        button.SetAlpha(0.5f);
        button.Paint(Point());
        const LayeredItem& withIcon = *LayeredItems()[0];
        // With no text offset set, the icon takes the rest of the width: from 0 + 5 to the right
        // edge at 100.
        EXPECT_EQ(Rectangle(5, 0, 100, 20), g_WindowPainter.GetBrushInfo(withIcon.subItems[1].index)->area);
        // The button's alpha of 0.5 has to reach the icon's colour.
        EXPECT_EQ(Color(1, 1, 1, 0.5f), g_WindowPainter.GetBrushInfo(withIcon.subItems[1].index)->colour);
        const FontTextInfo* text = g_WindowPainter.GetFontTextInfo(withIcon.subItems[2].index);
        EXPECT_EQ(0, text->format.m_HorizontalAlignment);
        EXPECT_EQ(1, text->format.m_NoDropShadow);
        EXPECT_EQ(-1, withIcon.subItems[0].index) << "no underlay: an empty first layer";
        EXPECT_EQ(-1, withIcon.subItems[3].index);
        g_WindowPainter.Flush();

        button.icon = nullptr;
        button.Paint(Point());
        const LayeredItem& alone = *LayeredItems()[0];
        ASSERT_EQ(4, alone.subItems.Size()) << "the missing icon keeps its layer";
        EXPECT_EQ(-1, alone.subItems[1].index);
        // The alignment depends on the icon: 0 while there was one, 2 now that the text stands
        // alone.
        EXPECT_EQ(2, g_WindowPainter.GetFontTextInfo(alone.subItems[2].index)->format.m_HorizontalAlignment);
        g_WindowPainter.Flush();

        button.text = nullptr;
        button.Paint(Point());
        // A null text behaves like a missing brush: its layer stays in place with index -1, and
        // nothing is queued in the font text list.
        EXPECT_EQ(-1, LayeredItems()[0]->subItems[2].index);
        EXPECT_EQ(0, g_WindowPainter.GetFontTextCount());
        capture.ExpectNone();
    }

    TEST_F(ScreenButtonTest, AnUnresolvedUnderlayLeavesAnEmptyFirstLayer)
    {
        iconButton.internals.underlay = BrushRef(u"Missing");
        iconButton.Paint(Point());
        // No skin is loaded here, so the icon and overlay fail as well. The list fixes the order
        // of the lookups: underlay, icon, overlay.
        capture.Expect({u"Failed to find brush: Missing\n", u"Failed to find brush: Icon\n",
                        u"Failed to find brush: Overlay\n"});
        const LayeredItem& item = *LayeredItems()[0];
        ASSERT_EQ(4, item.subItems.Size());
        EXPECT_EQ(-1, item.subItems[0].index);
        EXPECT_EQ(-1, item.subItems[1].index);
        // Failed brushes do not stop the paint; the text is still queued in its usual third layer.
        EXPECT_NE(nullptr, g_WindowPainter.GetFontTextInfo(item.subItems[2].index));
        EXPECT_EQ(-1, item.subItems[3].index);
    }

    TEST_F(ScreenButtonTest, TheDebugOutlineBordersTheIconAndTheText)
    {
        AddSkin();
        struct Outlines final : WindowDebugOptions
        {
            bool IsWindowOutlineShown() const override { return true; }
        } outlines;
        const WindowDebugOptions* previous = WindowDebugOptions::Install(&outlines);
        iconButton.Paint(Point());
        // Put back before the first ASSERT, which leaves the test on failure and would otherwise
        // keep a pointer to the dead local installed for later tests.
        WindowDebugOptions::Install(previous);
        ASSERT_EQ(2, g_WindowPainter.GetRectangleBorderCount());
        // The borders match the unshifted icon and text rectangles, icon first.
        EXPECT_EQ(Rectangle(1104, 2200, 1140, 2240), g_WindowPainter.GetRectangleBorder(0)->area);
        EXPECT_EQ(Rectangle(1140, 2200, 1300, 2240), g_WindowPainter.GetRectangleBorder(1)->area);
        EXPECT_EQ(1.0f, g_WindowPainter.GetRectangleBorder(1)->colour.a);
        capture.ExpectNone();
    }
}

namespace Kvar
{
    namespace
    {
        // Holds copies of the strings, so a case can outlive the button it was read from.
        struct OptionButton
        {
            std::u16string windowName;
            std::vector<std::u16string> stateKeys;
        };

        // Builds a button of the enum type just to read its names. It passes a null owner, so
        // construction notifies nobody, and it walks the N states in value order, which makes the
        // position in stateKeys equal to the enum value.
        template <class T>
        OptionButton Describe()
        {
            StatefulEnumScreenButton<T> button(nullptr);
            OptionButton described{button.name, {}};
            for (int i = 0; i < StatefulEnumScreenButton<T>::N; ++i)
            {
                described.stateKeys.emplace_back(T::NAMES[i]);
            }
            return described;
        }
    }

    // The window names and state keys are what definition files hold.
    TEST(StatefulEnumScreenButtonNames, EveryOptionButtonHasItsWindowNameAndStateKeysInValueOrder)
    {
        Kvar::Test::ReportCapture capture;
        // Shared by the six speed enums, which must keep the same four keys in the same order.
        const std::vector<std::u16string> speeds{u"Slow", u"Normal", u"Fast", u"Faster"};
        struct Case
        {
            OptionButton actual;
            std::u16string windowName;
            std::vector<std::u16string> stateKeys;
        };
        const Case cases[] = {
            {Describe<BuildSpeed>(), u"buildSpeedButton", speeds},
            {Describe<CultureSpeed>(), u"cultureSpeedButton", speeds},
            {Describe<ResearchSpeed>(), u"researchSpeedButton", speeds},
            {Describe<IncomeSpeed>(), u"incomeSpeedButton", speeds},
            {Describe<ShipPhysicsSpeed>(), u"shipPhysicsSpeedButton", speeds},
            {Describe<DiplomaticPointsSpeed>(), u"diplomaticPointsSpeedButton", speeds},
            {Describe<FleetSupplyScalar>(), u"fleetSupplyScalarButton", {u"Small", u"Normal", u"Large"}},
            {Describe<NumberOfVictors>(),
             u"numberOfVictorsButton",
             {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight", u"Nine", u"Locked"}},
            {Describe<GalaxyScenarioFileLocation>(),
             u"ScenarioFileLocationButton",
             {u"BuiltInSmall", u"BuiltInMedium", u"BuiltInLarge", u"UserGenerated", u"Skelder"}},
            {Describe<OrvixFriendsOnlyState>(), u"OrvixFriendsOnlyButton", {u"FriendsOnly", u"Anyone"}},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.windowName, c.actual.windowName);
            EXPECT_EQ(c.stateKeys, c.actual.stateKeys) << Kvar::Test::Narrow(c.windowName);
        }
        // The shared text form: "Invalid" is -1, an unknown name is reported.
        EXPECT_EQ(NumberOfVictors::Locked, NumberOfVictorsFromString(u"Locked"));
        EXPECT_EQ(FleetSupplyScalar::Invalid, FleetSupplyScalarFromString(u"Invalid"));
        // Checked before the bad conversion below, so it proves that "Invalid" is an accepted name
        // and is converted without a report.
        capture.ExpectNone();
        // Names are matched by case: the key is "Slow", so "slow" is unknown. The result is the
        // same Invalid as above, and the report is what tells the two apart.
        EXPECT_EQ(BuildSpeed::Invalid, BuildSpeedFromString(u"slow"));
        capture.Expect({u"Failed to convert 'slow' to an enum value.\n"});
    }
}
