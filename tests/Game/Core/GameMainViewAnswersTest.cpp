/*
 * Shows that the answers object looks up g_UserInputSystem and g_Selection at the time of each
 * call, so changes made after its construction show at once. Holding one input down leaves another
 * one reported as not held. The sub-selected entity is null before a selection and again once the
 * selection is told of the entity's release.
 */
#include "Game/Core/GameMainViewAnswers.h"

#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputSystem.h"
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
        // The input system is global and outlives the test, so the input is put back up.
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
}
