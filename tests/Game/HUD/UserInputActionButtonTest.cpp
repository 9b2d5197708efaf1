// The single-action buttons: the brush each kind shows ("on" unless its
// setting or its own state says "off"), and the action's card on hover.

#include "Engine/Core/Settings.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/UserInputActionButton.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputID.h"
#include "HUDIconFixture.h"
#include "Support/HUDDriver.h"
#include "Support/ScopedSettings.h"

#include <memory>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        using Type = UserInputActionButtonType;

        class UserInputActionButtonTest : public Kvar::Test::HUDIconFixture
        {
        protected:
            // Makes a button with two different brushes, so the brush it returns tells which state
            // it chose. A setting of -1 ties it to no setting, which leaves the decision to its
            // type.
            std::unique_ptr<UserInputActionButton> Button(int action, Type type, int setting = -1)
            {
                auto button = std::make_unique<UserInputActionButton>(action, setting);
                button->SetType(type);
                button->onBrush = BrushRef(u"Theme");
                button->offBrush = BrushRef(u"OverlayHome");
                return button;
            }

            // On and Off look up the same names that Button assigns, and the tests compare the
            // pointers; a name changed in one place must change in the other.
            Brush* On() { return FindBrush(u"Theme"); }
            Brush* Off() { return FindBrush(u"OverlayHome"); }

            Kvar::Test::ScopedSettings settings{Settings::Index::ShowNames};
        };
    }

    TEST_F(UserInputActionButtonTest, TheSettingChoosesTheBrushAndScreenshotModeOverridesIt)
    {
        const auto plain = Button(UserInputID::ActionToggleShowNames, Type::Plain, Settings::Index::ShowNames);
        g_Settings.SetBool(Settings::Index::ShowNames, false);
        EXPECT_EQ(Off(), plain->GetCurrentBrush());
        g_Settings.SetBool(Settings::Index::ShowNames, true);
        EXPECT_EQ(On(), plain->GetCurrentBrush());

        // The screenshot mode decides alone, whatever the setting says.
        const auto screenshot = Button(UserInputID::ActionCameraToggleScreenShotMode, Type::ScreenShotMode, Settings::Index::ShowNames);
        g_Settings.SetBool(Settings::Index::ShowNames, false);
        ASSERT_FALSE(g_Settings.AreOverlaysHidden());
        EXPECT_EQ(Off(), screenshot->GetCurrentBrush());
        g_Settings.ToggleOverlays();
        // The setting is still false here, so the "on" brush can only come from the hidden
        // overlays.
        EXPECT_EQ(On(), screenshot->GetCurrentBrush());
        // Toggled back because the overlay state is global and the scoped settings above are given
        // ShowNames alone.
        g_Settings.ToggleOverlays();
        capture.ExpectNone();
    }

    // Both buttons work out the brush at the time of the call: the same button object changes its
    // answer once the ship is scuttled or the client is connected. With nothing selected the
    // scuttle button shows "on".
    TEST_F(UserInputActionButtonTest, ScuttleFollowsTheSubSelectedEntityAndSpeedFollowsTheConnection)
    {
        const auto scuttle = Button(UserInputID::ActionToggleScuttle, Type::Scuttle);
        g_Selection.SelectOnly(nullptr);
        EXPECT_EQ(On(), scuttle->GetCurrentBrush());
        TestEntity& ship = Ship(0);
        g_Selection.SelectOnly(&ship);
        // Scuttle looks at the sub-selected entity, so the ship must really be that one for the
        // next checks to mean anything.
        ASSERT_EQ(&ship, g_Selection.GetSubSelectedEntity());
        EXPECT_EQ(On(), scuttle->GetCurrentBrush());
        ship.ToggleScuttle(0);
        ASSERT_TRUE(ship.IsScuttled());
        EXPECT_EQ(Off(), scuttle->GetCurrentBrush());
        g_Selection.SelectOnly(nullptr);

        const auto faster = Button(UserInputID::ActionIncreaseGameSpeed, Type::NetworkGameSpeed);
        Kvar::Test::RecordingHUDServices services;
        faster->SetServices(&services);
        EXPECT_EQ(On(), faster->GetCurrentBrush());
        services.isGameClientConnected = true;
        EXPECT_EQ(Off(), faster->GetCurrentBrush());
        capture.TakeAll();
    }

    TEST_F(UserInputActionButtonTest, HoverShowsTheActionsCard)
    {
        const auto button = Button(UserInputID::ActionPing, Type::Plain);
        EXPECT_TRUE(button->OnCursorOver(Point(1, 1)));
        EXPECT_EQ(UserInputID::ActionPing, g_DetailedInfoCardWindow.GetContext().m_Action0);
        // The button has a single action, so the card's second one is -1.
        EXPECT_EQ(-1, g_DetailedInfoCardWindow.GetContext().m_Action1);
        g_DetailedInfoCardWindow.Close();
        capture.TakeAll();
    }

    // Painting is what asks for the overlay, so each state is set first and the button painted
    // after it. The announced raid gives exactly one request by name.
    TEST_F(UserInputActionButtonTest, TheNPCButtonAsksForItsOverlayOnlyWhileARaidIsAnnounced)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        struct Raids final : PirateRaidSystem
        {
            int GetState() const override { return state; }
            int state = PirateRaidSystem::STATE_RAID_ANNOUNCED;
        } raids;
        // The world only borrows this local object. The pointer is reset at the end, because the
        // fixture's world outlives it.
        world.pirateRaids = &raids;
        const auto button = Button(UserInputID::ActionOpenNPCScreen, Type::NPC);
        button->Paint(Point());
        EXPECT_EQ(std::vector<std::u16string>{u"OpenNPCWindowButtonOverlay"}, driver.Services().animationsAsked);
        // Counting down to the warning is no announcement yet.
        driver.Services().animationsAsked.clear();
        // The list of requests was cleared just before, so an empty list after this paint shows
        // that the new state asked for nothing.
        raids.state = PirateRaidSystem::STATE_WAITING_FOR_WARNING;
        button->Paint(Point());
        EXPECT_TRUE(driver.Services().animationsAsked.empty());
        world.pirateRaids = nullptr;
        capture.TakeAll();
    }
}
