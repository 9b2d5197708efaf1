/*
 * Drives a camera controller frame by frame on a small galaxy and a clock set by hand, and checks
 * its zoom, rotation, zoom focus, front-end flights, shake and handling of released entities.
 * Input and zoom calls only prepare a change; Update applies it and moves the camera the
 * controller was given. Tests therefore make their calls, run a frame, then read the controller's
 * getters and the camera's position. Settings, the galaxy's local player and its options are
 * shared state, which the tests put back or leave to the fixture.
 */
#include "Game/Render/CameraController.h"

#include "Engine/Core/Settings.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/GalaxyCamera.h"

#include "Support/FakeClock.h"
#include "Support/MiniGalaxy.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestMainView.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Radians in one degree, pi / 180; the controller's angles are in radians.
        constexpr float DEGREE = 0.017453293f;

        bool IsFinite(const GalaxyPosition& position)
        {
            // Measured from the default position, so a NaN or an infinity in the position shows up
            // in at least one component of the vector.
            const Vector3 v = GalaxyPosition().GetVectorToPrecise(position);
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        }

        TEST(CameraControllerDrag, VelocitiesFallTowardsZeroAndNeverCrossIt)
        {
            struct Row
            {
                float velocity;
                float dt;
                float rate;
                float expected;
            };
            // Drag takes off velocity * dt * rate: 10 - 10 * 0.02 * 10 = 8. With a rate of 100 the
            // same sum gives 1 - 2 = -1, which would cross zero, so the result is 0. A speed below
            // 0.001 is set to 0 even when no time passes, while 0.001 itself stays.
            const Row rows[] = {
                {0.0009f, 0.0f, 0.0f, 0.0f},  {-0.0009f, 0.0f, 0.0f, 0.0f}, {10.0f, 0.02f, 10.0f, 8.0f},
                {-10.0f, 0.02f, 10.0f, -8.0f}, {1.0f, 0.02f, 100.0f, 0.0f},  {-1.0f, 0.02f, 100.0f, 0.0f},
                {0.001f, 0.0f, 10.0f, 0.001f},
            };
            for (const Row& row : rows)
            {
                // A copy, because ApplyDrag changes its argument in place and the row is still
                // needed for the message.
                float velocity = row.velocity;
                CameraController::ApplyDrag(velocity, row.dt, row.rate);
                EXPECT_FLOAT_EQ(row.expected, velocity) << row.velocity << " " << row.rate;
            }
        }

        // A controller started on the mini galaxy (two stars 40,000 apart),
        // its camera on a 1024 x 768 viewport, on a clock the test moves.
        class CameraControllerTest : public ::testing::Test
        {
        protected:
            // Names the settings that the tests below change, so that the scope covers each of
            // them.
            CameraControllerTest()
                : settings({int(Settings::Index::ZoomSensitivity), int(Settings::Index::ShakeCamera),
                            int(Settings::Index::IsCameraFreeRotateEnabled),
                            int(Settings::Index::IsCameraZoomToCursor)})
            {
            }

            void SetUp() override
            {
                ASSERT_TRUE(mini.Start());
                // Drops what starting the galaxy reported, so that a later ExpectNone speaks only
                // of the controller.
                capture.TakeAll();
                controller.StartUp(&mini.World());
                GalaxyCamera::Viewport viewport;
                viewport.width = 1024;
                viewport.height = 768;
                viewport.maxDepth = 1.0f;
                camera.SetViewport(viewport);
            }

            // Runs before the members are destroyed, so the controller lets go of the galaxy while
            // the galaxy still exists.
            void TearDown() override { controller.ShutDown(); }

            // One frame of 16 ms.
            void Frame()
            {
                // The clock has to move before Update, which would otherwise see no time pass.
                now += 16;
                clock.SetRealTime(now);
                controller.Update();
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::FakeClock clock;
            Kvar::Test::ScopedSettings settings;
            Kvar::Test::MiniGalaxy mini;
            GalaxyCamera camera;
            // Declared after the camera it points to, so the camera is built first and outlives
            // it.
            CameraController controller{0, &camera};
            uint32_t now = 1000;
        };

        TEST_F(CameraControllerTest, SensitivityRunsTheZoomPowerConstantFromTheLeastToTheMost)
        {
            g_Settings.SetFloat(Settings::Index::ZoomSensitivity, 0.0f);
            // The two ends of the setting give the two ends of the range: 0 gives
            // minZoomPowerConstant, 1 gives maxZoomPowerConstant.
            EXPECT_EQ(100.0f, controller.GetZoomPowerConstant());
            g_Settings.SetFloat(Settings::Index::ZoomSensitivity, 1.0f);
            EXPECT_EQ(5000.0f, controller.GetZoomPowerConstant());
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, AZoomOutIsRefusedBeyondTheFarthestDistanceAndAZoomInIsNot)
        {
            g_Settings.SetBool(Settings::Index::IsCameraZoomToCursor, false);
            Entity& planet = mini.Planet(u"West1");
            // With the third argument true, the fourth is the distance asked for, so the zoom
            // starts from a known 1000.
            controller.ZoomToEntity(planet, false, true, 1000.0f);
            Frame();
            ASSERT_FALSE(controller.IsZoomOutBlocked());
            controller.BeginWheelZoom(false);
            Frame();
            const float widened = controller.GetDistanceToTarget();
            EXPECT_GT(widened, 1000.0f);

            // The limit grows with the galaxy: maxDistanceMult times its radius. The setter does
            // not hold to that limit, which lets the test start at twice the farthest distance.
            const float farthest = controller.GetConstants().maxDistanceMult * mini.World().GetSpatialRadius();
            controller.SetDistanceToTarget(farthest * 2.0f);
            // Clears what is left of the first zoom out, which would otherwise still be running in
            // the next frame.
            controller.SetZoomSpeed(0.0f);
            // The block is worked out in Update, so a frame has to pass before it can be asked
            // for.
            Frame();
            ASSERT_TRUE(controller.IsZoomOutBlocked());
            const float before = controller.GetDistanceToTarget();
            controller.BeginWheelZoom(false);
            for (int i = 0; i < 10; ++i)
            {
                Frame();
            }
            // Measured again from the camera each step, but never widened.
            EXPECT_NEAR(before, controller.GetDistanceToTarget(), before * 1.0e-5f);
            // The refused zoom still slows down.
            EXPECT_LT(controller.GetZoomSpeed(), controller.GetConstants().zoomMult);
            // The way back in stays open while the way out is blocked; otherwise a camera beyond
            // the limit would be stuck there.
            controller.BeginWheelZoom(true);
            Frame();
            EXPECT_LT(controller.GetDistanceToTarget(), before);
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, TheOrbitingAngleStaysWithin89DegreesWhateverTheInput)
        {
            RandomStream stream;
            // A fixed seed makes the 300 inputs the same on every run, so a failure can be
            // repeated from the step number it prints.
            stream.Seed(17);
            for (int i = 0; i < 300; ++i)
            {
                controller.AddVerticalRotationInput(stream.RandomFloat(-60.0f, 60.0f));
                controller.AddHorizontalRotationInput(stream.RandomFloat(-60.0f, 60.0f));
                Frame();
                // Inputs of up to 60 either way would soon carry the angle past the pole. The
                // small margin allows for rounding in 89 * DEGREE, about 1.553 radians.
                ASSERT_LE(std::fabs(controller.GetVerticalAngle()), 89.0f * DEGREE + 1.0e-6f) << i;
                ASSERT_LE(std::fabs(controller.GetPitchVelocity()), controller.GetConstants().maxRotationSpeed);
            }
            EXPECT_TRUE(IsFinite(camera.GetPosition()));
        }

        // The galaxy's options as a load screen answers them.
        class LoadScreenOptions final : public GalaxyGameOptions
        {
        public:
            bool IsLoadScreenShown() const override { return isShown; }
            bool isShown = true;
        };

        TEST_F(CameraControllerTest, WhileTheLoadScreenIsUpTheRotationAndZoomStop)
        {
            LoadScreenOptions options;
            mini.World().SetGameOptions(&options);
            controller.AddHorizontalRotationInput(30.0f);
            controller.AddVerticalRotationInput(30.0f);
            // All three are set before the frame, so the frame has to throw away input already
            // given, not just refuse new input.
            controller.SetZoomSpeed(5.0f);
            const float yaw = controller.GetHorizontalAngle();
            Frame();
            EXPECT_EQ(0.0f, controller.GetYawVelocity());
            EXPECT_EQ(0.0f, controller.GetPitchVelocity());
            EXPECT_EQ(0.0f, controller.GetZoomSpeed());
            EXPECT_EQ(yaw, controller.GetHorizontalAngle());

            // Once it is down, input turns the camera again.
            options.isShown = false;
            // The input is given anew, as the earlier input went with the load screen's frame.
            controller.AddHorizontalRotationInput(30.0f);
            Frame();
            EXPECT_NE(0.0f, controller.GetYawVelocity());
            // The options are a local of this test and die before the galaxy does, so the galaxy
            // must not keep the pointer.
            mini.World().SetGameOptions(nullptr);
            capture.ExpectNone();
        }

        // The far candidate is the well drawn nearest the cursor (at -1, -1
        // with no input layer) in the last frame; a zoom step gives it up for
        // a unit the user interface found nearer the cursor, in the focus's
        // well or in none.
        TEST_F(CameraControllerTest, AZoomStepTakesAUnitNearerTheCursorThanTheFarWell)
        {
            Kvar::Test::TestCamera view;
            view.frame = 5;
            Kvar::Test::TestMainView mainView;
            Entity& well = **mini.World().GetStarEntities()->begin();
            RenderVisibility& drawn = well.GetIRenderPtr()->GetVisibility(CameraID::Main);
            // Stamped with frame 4 while the view is at frame 5, as the far candidate is looked
            // for among what the last frame drew.
            drawn.m_FrustumHitFrame = view.frame - 1;
            drawn.m_ScreenSpaceFrame = view.frame - 1;
            // The cursor is at (-1, -1), so the well lies 19 - (-1) = 20 pixels from it. The rows
            // below use 5 as nearer and 25 as farther.
            drawn.m_ScreenPoint = Point(19, -1);
            // The local player knows the far well but has not explored the
            // focus's, so no close candidate stands in the way.
            mini.World().localPlayerIndex = 0;
            well.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->Explore();
            Entity& planet = mini.Planet(u"East2");
            Entity& elsewhere = mini.Planet(u"West1");
            planet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
            controller.ZoomToEntity(planet, false, true, 1000.0f);
            for (Entity* unit : {&planet, &elsewhere})
            {
                // The units, unlike the well, need a render basis of the current frame, so both
                // are stamped with 5 and differ only in the well they belong to.
                unit->GetIRenderPtr()->GetVisibility(CameraID::Main).m_RenderBasisFrame = view.frame;
            }

            struct Row
            {
                const char* what;
                Entity* nearest;
                float distance;
                bool isZoomStep;
                Entity* expected; // NULL: the far well
            };
            const Row rows[] = {
                {"nearer, in the focus's well", &planet, 5.0f, true, &planet},
                {"farther than the well", &planet, 25.0f, true, nullptr},
                {"in another well", &elsewhere, 5.0f, true, nullptr},
                {"not a zoom step", &planet, 5.0f, false, nullptr},
                {"nothing near", nullptr, 0.0f, true, nullptr},
            };
            for (const Row& row : rows)
            {
                // The main view is where the controller gets the unit nearest the cursor and its
                // distance, so each row sets them before asking.
                mainView.nearest = row.nearest;
                mainView.nearestDistance = row.distance;
                const CameraController::ZoomFocusPos focus = controller.GetZoomFocusPos(1.0f, row.isZoomStep);
                // A focus is found in each row, even with no unit near, because the far well
                // remains.
                ASSERT_TRUE(focus.isValid) << row.what;
                if (row.expected != nullptr)
                {
                    EXPECT_EQ(ZoomFocusType::Entity, focus.type) << row.what;
                    EXPECT_EQ(row.expected, focus.zoomTarget) << row.what;
                    // The focus carries the unit's own distance, not the 20 pixels of the well it
                    // replaced.
                    EXPECT_EQ(row.distance, focus.screenDistance) << row.what;
                }
                else
                {
                    EXPECT_EQ(ZoomFocusType::Far, focus.type) << row.what;
                    EXPECT_EQ(&well, focus.orbitBody) << row.what;
                }
            }
            // Takes back the local player set above, so that the galaxy ends with none.
            mini.World().localPlayerIndex = -1;
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, InTheGameAZoomToAnEntityJumpsThereAndNeverFlies)
        {
            Entity& planet = mini.Planet(u"East2");
            const GalaxyPosition& at = planet.GetISpatialPtr()->GetPosition();
            // The second argument asks for a flight, but outside the front end the move is made at
            // once. The third is false, so the distance of 0 is not used.
            controller.ZoomToEntity(planet, true, false, 0.0f);
            EXPECT_FALSE(controller.IsMovingToEntity());
            EXPECT_TRUE(controller.GetTargetBasis().m_Position == at);
            // The distance only shrinks to the camera's distance from the entity.
            const float toEntity = camera.GetPosition().GetVectorToPrecise(at).GetLength();
            EXPECT_FLOAT_EQ(toEntity, controller.GetDistanceToTarget());
            EXPECT_TRUE(controller.GetZoomFocus().IsEntityFocus());
            EXPECT_EQ(&planet, controller.GetZoomFocus().zoomTarget);
            // Asked to come closer than the least distance, it stops there.
            controller.ZoomToEntity(planet, false, true, 0.5f);
            EXPECT_EQ(controller.GetMinimumDistance(&planet), controller.GetDistanceToTarget());
            EXPECT_GT(controller.GetDistanceToTarget(), 0.5f);
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, AFrontEndFlightToWhereTheTargetAlreadyIsMovesAndTurnsNothing)
        {
            Entity& planet = mini.Planet(u"West0");
            // Puts the target at the planet first, so that the flight asked for below starts and
            // ends at the same point. A path of no length has no direction, and dividing by its
            // length would give NaN.
            controller.ZoomToEntity(planet, false, true, 3000.0f);
            Frame();
            controller.EnterFrontEnd();
            const GalaxyBasis before = controller.GetTargetBasis();
            const float heading = controller.GetHorizontalAngle();
            controller.ZoomToEntity(planet, true, true, 3000.0f);
            ASSERT_TRUE(controller.IsMovingToEntity());
            // 100 frames of 16 ms are 1.6 seconds, well short of the default 7.5 second
            // transition, so the flight is still under way when the front end is left and has to
            // be ended there.
            for (int i = 0; i < 100; ++i)
            {
                Frame();
                ASSERT_TRUE(IsFinite(controller.GetTargetBasis().m_Position)) << i;
                ASSERT_TRUE(std::isfinite(controller.GetHorizontalAngle())) << i;
                ASSERT_TRUE(IsFinite(camera.GetPosition())) << i;
            }
            EXPECT_TRUE(controller.GetTargetBasis().m_Position == before.m_Position);
            EXPECT_NEAR(heading, controller.GetHorizontalAngle(), 1.0e-4f);
            controller.LeaveFrontEnd();
            EXPECT_FALSE(controller.IsMovingToEntity());
            capture.ExpectNone();
        }

        // The side offset follows the transition timer: it grows in on the
        // menu screens and is pulled back on the logo and cinematic screens
        // (0 to 2), never faster than the timer allows either way.
        TEST_F(CameraControllerTest, TheFrontEndSideOffsetGrowsOnMenuScreensAndIsPulledBackOnTheLogoScreens)
        {
            Kvar::Test::TestMainView view;
            Entity& planet = mini.Planet(u"West0");
            controller.ZoomToEntity(planet, false, true, 3000.0f);
            Frame();
            // Kept from before the front end opens, as the view without any side offset.
            const GalaxyPosition straight = camera.GetPosition();
            controller.EnterFrontEnd();
            view.isFrontEndActive = true;
            // The timer runs from the flight's start; a flight to where the
            // target already is moves nothing, so only the offset changes.
            auto restartTimer = [&] {
                controller.ZoomToEntity(planet, true, true, 3000.0f);
            };
            uint32_t start = now;
            auto at = [&](float fraction) {
                // The time is set from the start rather than added up: at the default 7.5 seconds,
                // a quarter is 1875 ms after start. One Update makes the whole jump, so the blend
                // has to come from the timer, not from the number of frames.
                now = start + uint32_t(fraction * controller.GetConstants().transitionTime * 1000.0f);
                clock.SetRealTime(now);
                controller.Update();
                return controller.GetFrontEndOffsetBlend();
            };

            restartTimer();
            // The start must be reset with each restart, as the lambda counts its fractions from
            // it.
            start = now;
            view.frontEndScreen = 3;
            EXPECT_NEAR(0.25f, at(0.25f), 0.01f);
            EXPECT_NEAR(0.5f, at(0.5f), 0.01f);
            // Past the end of the flight the blend stops at exactly 1.
            EXPECT_EQ(1.0f, at(1.5f));
            EXPECT_FALSE(camera.GetPosition() == straight);

            struct Row
            {
                int screen;
                float blendAtHalf;
            };
            // From a full offset, half way through a new flight.
            const Row rows[] = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 1.0f}, {8, 1.0f}, {11, 1.0f}, {-1, 1.0f}};
            for (const Row& row : rows)
            {
                // Each row first runs a whole flight on a menu screen, because the row before may
                // have left the offset at one half.
                view.frontEndScreen = 4;
                restartTimer();
                start = now;
                ASSERT_EQ(1.0f, at(1.0f)) << row.screen;
                restartTimer();
                start = now;
                view.frontEndScreen = row.screen;
                EXPECT_NEAR(row.blendAtHalf, at(0.5f), 0.01f) << row.screen;
            }

            // Pulled all the way back, the camera looks straight at the target again.
            view.frontEndScreen = 1;
            // The last row left the offset full at half time; the same flight now runs on to its
            // end.
            EXPECT_EQ(0.0f, at(1.0f));
            EXPECT_NEAR(0.0f, straight.GetVectorToPrecise(camera.GetPosition()).GetLength(), 1.0f);

            // With the front end closed the offset stays where it was.
            view.frontEndScreen = 3;
            // Screen 3 would let the offset grow if the front end were active, so a blend of 0
            // after a full flight time shows that the closed front end stops it.
            view.isFrontEndActive = false;
            restartTimer();
            start = now;
            EXPECT_EQ(0.0f, at(1.0f));
            controller.LeaveFrontEnd();
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, AShakeLastsItsLengthWhileShakingIsOnAndMovesNothingWhileOff)
        {
            // Settles the camera first, so that the basis kept for comparison is one the
            // controller has set.
            Frame();
            const GalaxyBasis still = camera.GetBasis();
            // At the camera: full falloff, so no duration given lasts the longest.
            controller.Shake(nullptr, camera.GetPosition(), 1000.0f, 1.0f, 0.0f);
            EXPECT_EQ(controller.GetConstants().shakeMaxDuration, controller.GetShake().duration);
            // Half the strength gives half the duration, and the new shake replaces the one
            // before.
            controller.Shake(nullptr, camera.GetPosition(), 1000.0f, 0.5f, 0.0f);
            EXPECT_EQ(controller.GetConstants().shakeMaxDuration * 0.5f, controller.GetShake().duration);

            g_Settings.SetBool(Settings::Index::ShakeCamera, false);
            Frame();
            EXPECT_TRUE(camera.GetPosition() == still.m_Position);
            // Switching the setting off hides the shake but does not drop it: switched on again,
            // the same shake moves the camera in the next frame.
            g_Settings.SetBool(Settings::Index::ShakeCamera, true);
            Frame();
            EXPECT_FALSE(camera.GetPosition() == still.m_Position);
            // Past its end the camera rests again.
            now += 2500;
            Frame();
            EXPECT_TRUE(camera.GetPosition() == still.m_Position);
            capture.ExpectNone();
        }

        TEST_F(CameraControllerTest, AReleasedEntityLeavesNoPointerInTheFocusOrTheShake)
        {
            Entity& planet = mini.Planet(u"West2");
            controller.ZoomToEntity(planet, false, false, 0.0f);
            // Gives the shake the same entity as the focus, so that one release has to clear both
            // places.
            controller.Shake(&planet, planet.GetISpatialPtr()->GetPosition(), 500.0f, 1.0f, 2.0f);
            ASSERT_EQ(&planet, controller.GetShake().entity);
            controller.OnEntityReleased(planet);
            EXPECT_EQ(nullptr, controller.GetShake().entity);
            // The planet was the focus's well too: the whole focus goes.
            EXPECT_FALSE(controller.GetZoomFocus().isValid);
            EXPECT_EQ(nullptr, controller.GetZoomFocus().zoomTarget);
            EXPECT_EQ(nullptr, controller.GetZoomFocus().orbitBody);
            // An update with no focus and no shake entity has to run without touching the released
            // planet.
            Frame();
            capture.ExpectNone();
        }
    }
}
