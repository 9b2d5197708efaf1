/*
 * Checks what GameMainViewAnswers tells the main view by changing the game's global state and
 * asking again. The tests set a held input, the selection, the icon key state or the HUD, then
 * compare the answers or the number of entries added to a LayeredItem. The icon key test also
 * installs the object behind MainViewInterface, so a planet's own answer is checked with it. The
 * input system, settings and installed interface outlive a test, so what a test changes there is
 * put back at its end.
 */
#include "Game/Program/GameMainViewAnswers.h"

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Support/MissionGame.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kvar
{
    namespace
    {
        GameFrontEnd* const NO_FRONT_END = nullptr;
    }

    TEST(GameMainViewAnswers, TheIconsReadTheHeldInputsAndTheSubSelection)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        // Declared before the answers built on them, so the records are destroyed after that
        // object.
        const auto records = std::make_unique<PipCloudBrushInfo::Records>();
        const GameMainViewAnswers answers(*records, NO_FRONT_END);
        using Held = MainViewInterface::HeldInput;

        EXPECT_FALSE(answers.IsInputHeld(Held::ShowAllNames));
        g_UserInputSystem.GetUserInput(UserInputID::ShowAllNames)->SetIsDown(true);
        EXPECT_TRUE(answers.IsInputHeld(Held::ShowAllNames));
        // A second input still reads as up, so the held state is looked up per input.
        EXPECT_FALSE(answers.IsInputHeld(Held::ShowAllBars));
        g_UserInputSystem.GetUserInput(UserInputID::ShowAllNames)->SetIsDown(false);

        EXPECT_EQ(nullptr, answers.GetSubSelectedEntity());
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        ship.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        EXPECT_EQ(&ship, answers.GetSubSelectedEntity());
        // Only the release notice is sent here, and it alone must clear the sub-selection.
        g_Selection.OnEntityReleased(&ship);
        EXPECT_EQ(nullptr, answers.GetSubSelectedEntity());
        capture.ExpectNone();
    }

    // The byte the input layer keeps reaches the planet through the answers
    // the game installs; only the value 1 shows the icon.
    TEST(GameMainViewAnswers, ThePlanetShowsItsIconWhileTheIconKeyStateIsOne)
    {
        Kvar::Test::MissionGame m;
        const auto records = std::make_unique<PipCloudBrushInfo::Records>();
        const GameMainViewAnswers answers(*records, NO_FRONT_END);
        const MainViewInterface* previous = MainViewInterface::Install(&answers);
        const bool wasShowingIcons = g_Settings.GetBool(Settings::Index::ShowMainViewIcons);
        // With the setting off, the key state alone decides each expected result.
        g_Settings.SetBool(Settings::Index::ShowMainViewIcons, false);
        const IPlanet& planet = *m.Planet(0).GetIPlanetPtr();

        struct Case
        {
            uint8_t state;
            bool isShown;
        };
        // State 2 tells a comparison with 1 from a test for non-zero, which would also accept 2.
        // The closing 0 leaves the global state cleared.
        for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{0, false}})
        {
            SCOPED_TRACE(int(c.state));
            g_UserInputSystem.SetIconKeyState(c.state);
            EXPECT_EQ(c.isShown, answers.IsIconKeyStateSet());
            EXPECT_EQ(c.isShown, planet.IsMainViewIconShown());
        }

        g_Settings.SetBool(Settings::Index::ShowMainViewIcons, wasShowingIcons);
        // The answers are a local object, so leaving them installed would leave a pointer to a
        // destroyed object.
        MainViewInterface::Install(previous);
    }

    // With the HUD the icons draw HUDIcon's layers, each its fixed number of
    // entries; without it they add nothing.
    TEST(GameMainViewAnswers, TheHUDsIconLayersKeepTheirPlaces)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        world.localPlayerIndex = 0;
        const auto records = std::make_unique<PipCloudBrushInfo::Records>();
        GameMainViewAnswers answers(*records, NO_FRONT_END);
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate | Kvar::Test::TestKind::Damage);
        ship.hasUserInterface = true;
        ship.hasMainViewIcon = true;
        ship.baseMaxHullPoints = 100.0f;
        ship.SetCurrentHullPoints(50.0f);
        const Rectangle area(10, 10, 42, 42);

        struct Case
        {
            const char* what;
            bool hasHUD;
            bool isStatusShown;
            int standard;
            int bars;
            int overlays;
        };
        // Hiding the status keeps the counts at 2, 6 and 1. The row without a HUD asks for the
        // status and still expects 0 throughout.
        for (const Case c : {Case{"no HUD", false, true, 0, 0, 0}, Case{"status shown", true, true, 2, 6, 1},
                             Case{"status hidden", true, false, 2, 6, 1}})
        {
            SCOPED_TRACE(c.what);
            answers.SetHUD(c.hasHUD ? &g_HUD : nullptr);
            LayeredItem list;
            // Reset before each call, so a size counts that call's entries alone; otherwise the
            // bars check would see 2 + 6 = 8.
            list.Reset(1);
            answers.AddStandardIconItem(list, ship, 1.0f);
            EXPECT_EQ(c.standard, list.subItems.Size());
            list.Reset(1);
            answers.AddIconAndBars(list, ship, area, 1.0f, c.isStatusShown);
            // A wrong count ends the test here, before the first entry is read.
            ASSERT_EQ(c.bars, list.subItems.Size());
            if (c.bars > 0)
            {
                // The hull row only while the status is shown.
                EXPECT_EQ(c.isStatusShown ? int(LayeredItem::SubRectangle) : 4, list.subItems[0].kind);
            }
            list.Reset(1);
            answers.AddIconOverlays(list, ship, area, 1.0f, c.isStatusShown);
            EXPECT_EQ(c.overlays, list.subItems.Size());
            g_WindowPainter.Flush();
        }
        capture.ExpectNone();
    }
}
