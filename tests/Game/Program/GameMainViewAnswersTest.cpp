#include "Game/Program/GameMainViewAnswers.h"

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IPlanet.h"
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
    TEST(GameMainViewAnswers, TheIconsReadTheHeldInputsAndTheSubSelection)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        const auto records = std::make_unique<PipCloudBrushInfo::Records>();
        const GameMainViewAnswers answers(*records);
        using Held = MainViewInterface::HeldInput;

        EXPECT_FALSE(answers.IsInputHeld(Held::ShowAllNames));
        g_UserInputSystem.GetUserInput(UserInputID::ShowAllNames)->SetIsDown(true);
        EXPECT_TRUE(answers.IsInputHeld(Held::ShowAllNames));
        EXPECT_FALSE(answers.IsInputHeld(Held::ShowAllBars));
        g_UserInputSystem.GetUserInput(UserInputID::ShowAllNames)->SetIsDown(false);

        EXPECT_EQ(nullptr, answers.GetSubSelectedEntity());
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        ship.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        EXPECT_EQ(&ship, answers.GetSubSelectedEntity());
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
        const GameMainViewAnswers answers(*records);
        const MainViewInterface* previous = MainViewInterface::Install(&answers);
        const bool wasShowingIcons = g_Settings.GetBool(Settings::Index::ShowMainViewIcons);
        g_Settings.SetBool(Settings::Index::ShowMainViewIcons, false);
        const IPlanet& planet = *m.Planet(0).GetIPlanetPtr();

        struct Case
        {
            uint8_t state;
            bool isShown;
        };
        for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{0, false}})
        {
            SCOPED_TRACE(int(c.state));
            g_UserInputSystem.SetIconKeyState(c.state);
            EXPECT_EQ(c.isShown, answers.IsIconKeyStateSet());
            EXPECT_EQ(c.isShown, planet.IsMainViewIconShown());
        }

        g_Settings.SetBool(Settings::Index::ShowMainViewIcons, wasShowingIcons);
        MainViewInterface::Install(previous);
    }
}
