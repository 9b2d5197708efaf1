// The opening view of a started game: the local player's first planet
// alone selected and camera 0 over it, unless the camera already follows
// something.

#include "Game/Interaction/GameInterfaceHooks.h"

#include "Game/Interaction/Selection.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        using StartMove = Kvar::Test::TestCamera::Move;
        namespace TestKind = Kvar::Test::TestKind;

        class GameInterfaceHooksTest : public ::testing::Test
        {
        protected:
            // g_Selection outlives the test's entities: it keeps none of them.
            ~GameInterfaceHooksTest() override
            {
                // Emptying the selection is not enough, as it can still remember the last
                // sub-selected entity, so that one is released as well. The destructor body runs
                // before the members are destroyed, while the world's entities still exist.
                g_Selection.SelectOnly(nullptr);
                g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
            }

            TestEntity& Selectable(unsigned kinds)
            {
                TestEntity& entity = world.Create(kinds);
                entity.hasUserInterface = true;
                entity.SetPlayerIndex(0, 0);
                return entity;
            }

            // Members are destroyed in reverse order, so the capture outlives the world and the
            // hooks.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{1};
            GameInterfaceHooks hooks;
        };
    }

    TEST_F(GameInterfaceHooksTest, TheStartSelectsThePlanetAloneAndPutsTheCameraOverIt)
    {
        TestEntity& planet = Selectable(TestKind::Planet);
        TestEntity& frigate = Selectable(TestKind::Frigate);
        // The camera has to exist before ShowStart, or there is nothing to record the move.
        Kvar::Test::TestCamera camera;
        // With the frigate selected beforehand, a planet merely added to the selection would give
        // a size of 2 and fail below.
        g_Selection.SelectOnly(&frigate);
        ASSERT_FALSE(hooks.HasCameraTarget());

        hooks.ShowStart(&planet, true);

        ASSERT_EQ(1, g_Selection.GetSelectedEntities().Size());
        EXPECT_TRUE(g_Selection.GetSelectedEntities().Contains(&planet));
        // A recorded move carries its entity as a number, the ID converted to float. The next test
        // expects -1 in that place for no entity.
        const std::vector<StartMove> expected{{u"SetStartView", float(planet.GetEntityID())}};
        EXPECT_EQ(expected, camera.moves);
        capture.ExpectNone();
    }

    TEST_F(GameInterfaceHooksTest, WithoutAPlanetTheSelectionEmptiesAndTheViewHasNoEntity)
    {
        TestEntity& frigate = Selectable(TestKind::Frigate);
        Kvar::Test::TestCamera camera;
        g_Selection.SelectOnly(&frigate);

        hooks.ShowStart(nullptr, false);

        EXPECT_TRUE(g_Selection.GetSelectedEntities().IsEmpty());
        const std::vector<StartMove> expected{{u"SetStartView", -1.0f}};
        EXPECT_EQ(expected, camera.moves);
    }

    TEST_F(GameInterfaceHooksTest, TheCameraHasATargetOnlyWhileItFollowsAnEntity)
    {
        // Asked before a camera exists, the hook has to answer false rather than rely on one.
        EXPECT_FALSE(hooks.HasCameraTarget()) << "no camera installed";
        TestEntity& planet = Selectable(TestKind::Planet);
        {
            // The block ends the camera's life, so the ShowStart after it runs without one.
            Kvar::Test::TestCamera camera;
            EXPECT_FALSE(hooks.HasCameraTarget());
            camera.focusEntity = &planet;
            EXPECT_TRUE(hooks.HasCameraTarget());
        }
        // Without a camera the selection still takes the planet.
        hooks.ShowStart(&planet, true);
        EXPECT_TRUE(g_Selection.IsSelected(&planet));
        capture.ExpectNone();
    }
}
