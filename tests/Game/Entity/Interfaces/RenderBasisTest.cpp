// The render basis: samples every 10 or 50 ticks, interpolation by the
// real time since the tick, the per-camera fallbacks and the screen size
// with its hysteresis.

#include "Game/Entity/Interfaces/IRender.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Core/SimulationTickTime.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Kvar::RenderBasisTests
{
    namespace
    {
        using Kvar::Test::TestKind::Frigate;
        using Kvar::Test::TestKind::Planet;

        // The simulation tick as the time system holds it, put back at the end.
        class TickScope
        {
        public:
            ~TickScope() { Set(0); }
            // Setting the game time is announced; that is not what is tested.
            static void Set(int tick)
            {
                Kvar::Test::ReportCapture announcement;
                g_TimeSystem.SetGameTime(tick, tick * 0.01);
                announcement.TakeAll();
            }
        };

        // The entity at x = position along the x axis.
        void PlaceAt(Kvar::Test::TestEntity& entity, float x)
        {
            entity.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
        }

        float X(const GalaxyBasis& basis)
        {
            return basis.m_Position.m_SectorPosition.x;
        }
    }

    TEST(RenderBasis, SamplesEveryTenOrFiftyTicks)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        TickScope ticks;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        Kvar::Test::TestEntity& planet = world.Create(Planet);
        ASSERT_EQ(10, ship.GetTicksPerBasisSample());
        ASSERT_EQ(50, planet.GetTicksPerBasisSample());
        for (int tick = 0; tick <= 120; ++tick)
        {
            SCOPED_TRACE(tick);
            ticks.Set(tick);
            // Each entity stands at its tick's number: a sample shows which tick it was taken in.
            PlaceAt(ship, float(tick));
            PlaceAt(planet, float(tick));
            ship.SampleBasis();
            planet.SampleBasis();
            for (Kvar::Test::TestEntity* entity : {&ship, &planet})
            {
                const int period = entity->GetTicksPerBasisSample();
                const int last = tick / period * period;
                EXPECT_EQ(last, entity->GetLastSampleTick());
                EXPECT_EQ(float(last), X(entity->GetCurrentSample()));
                EXPECT_EQ(float(last == 0 ? 0 : last - period), X(entity->GetPreviousBasis()));
            }
        }

        // Two samples in one tick: the previous sample moves once, the current one twice.
        ticks.Set(130);
        PlaceAt(ship, 130.0f);
        ship.SampleBasis();
        PlaceAt(ship, 131.0f);
        ship.SampleBasis();
        EXPECT_EQ(120.0f, X(ship.GetPreviousBasis()));
        EXPECT_EQ(131.0f, X(ship.GetCurrentSample()));
        EXPECT_EQ(120.0f, X(ship.GetVisibility(CameraID::Main).m_RenderBasis));
        capture.ExpectNone();
    }

    TEST(RenderBasis, TheFractionGrowsWithTheRealTimeSinceTheTickAndStopsAtOne)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        Kvar::Test::TestWorld world;
        TickScope ticks;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        Kvar::Test::TestEntity& planet = world.Create(Planet);
        for (int tick : {0, 50})
        {
            ticks.Set(tick);
            PlaceAt(ship, float(tick) * 2.0f);
            PlaceAt(planet, float(tick) * 2.0f);
            ship.SampleBasis();
            planet.SampleBasis();
        }
        clock.SetRealTime(1000);
        SimulationTickTime::MarkTick();
        struct Case
        {
            int tick;
            uint32_t realTime;
            float ship;
            float planet;
        };
        // (ticks since the sample x 0.01 + real seconds since the tick) / (ticks per sample x 0.01)
        const Case cases[] = {
            {50, 1000, 0.0f, 0.0f}, {50, 1050, 0.5f, 0.1f},  {53, 1000, 0.3f, 0.06f},
            {55, 1025, 0.75f, 0.15f}, {60, 1000, 1.0f, 0.2f}, {99, 1990, 1.0f, 1.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.tick);
            ticks.Set(c.tick);
            clock.SetRealTime(c.realTime);
            EXPECT_NEAR(c.ship, ship.GetInterpolationFraction(), 1e-5f);
            EXPECT_NEAR(c.planet, planet.GetInterpolationFraction(), 1e-5f);
        }

        // The view's interpolation: the planet drawn a tenth of the way from
        // its sample at 0 (x 0) to its sample at 50 (x 100).
        Kvar::Test::TestCamera camera;
        camera.frame = 7;
        ticks.Set(50);
        clock.SetRealTime(1050);
        RenderVisibility& visibility = planet.GetVisibility(CameraID::Main);
        planet.InterpolateRenderBasis(visibility, camera.frame);
        EXPECT_EQ(7, visibility.m_RenderBasisFrame);
        EXPECT_NEAR(10.0f, X(visibility.m_RenderBasis), 1e-3f);
        EXPECT_NEAR(10.0f, X(planet.GetRenderBasis()), 1e-3f);
        capture.ExpectNone();
    }

    TEST(RenderBasis, OrientationsTurnSphericallyBetweenTheSamples)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        GalaxyBasis previous;
        GalaxyBasis current;
        current.m_Orientation = Matrix33::MakeRotationZ(1.0f);
        GalaxyBasis out;
        ship.UpdateRenderBasis(out, previous, current, 0.0f, 0.5f, 0.0f);
        const Matrix33 half = Matrix33::MakeRotationZ(0.5f);
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                EXPECT_NEAR(half(row, column), out.m_Orientation(row, column), 1e-5f);
            }
        }
        capture.ExpectNone();
    }

    // An entity whose two samples are equal is interpolated once and its
    // basis kept (StillRenderBasis): every later frame must draw exactly
    // what the plain interpolation draws, whatever the fraction, and a new
    // sample must end the keeping.
    TEST(RenderBasis, AKeptStillBasisIsBitForBitThePlainInterpolation)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        TickScope ticks;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        RenderVisibility& visibility = ship.GetVisibility(CameraID::Main);
        const auto sameBits = [](const GalaxyBasis& a, const GalaxyBasis& b) {
            const GalaxyPosition& p = a.m_Position;
            const GalaxyPosition& q = b.m_Position;
            return p.m_SectorIndexX == q.m_SectorIndexX && p.m_SectorIndexY == q.m_SectorIndexY &&
                   p.m_SectorIndexZ == q.m_SectorIndexZ &&
                   std::memcmp(&p.m_SectorPosition, &q.m_SectorPosition, sizeof(Vector3)) == 0 &&
                   std::memcmp(a.m_Orientation.m_Elements, b.m_Orientation.m_Elements,
                               sizeof(a.m_Orientation.m_Elements)) == 0;
        };
        const auto basisOf = [](const Matrix33& orientation, float x, float y) {
            GalaxyBasis basis;
            basis.m_Orientation = orientation;
            basis.m_Position = GalaxyPosition(1, 0, -2, Vector3(x, y, 7.5f));
            return basis;
        };
        struct Row
        {
            const char* what;
            GalaxyBasis still;
        };
        const Row rows[] = {
            // A zero coordinate and zero matrix entries whose signs a
            // fraction's sign decides.
            {"negative zeros", basisOf(Matrix33(1.0f, -0.0f, 0.0f, 0.0f, 1.0f, -0.0f, -0.0f, 0.0f, 1.0f), -0.0f, 3.0f)},
            {"a turned ship", basisOf(Matrix33::MakeRotationZ(2.5f), 12345.678f, -0.125f)},
            // No rotation: slerp takes its sine branch, which moves with the fraction.
            {"a shrunk matrix", basisOf(Matrix33(0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f), 1.0f, 2.0f)},
        };
        // Seconds since the tick, over one sample period of 0.1 s: the
        // fraction's sign changes, it stops at 1, and a NaN is never kept.
        const double realTimes[] = {0.03, 0.07, 0.5, -0.02, -0.06, 0.0, std::nan(""), 0.01};
        int frame = 0;
        const auto expectPlain = [&](const char* what) {
            for (double realTime : realTimes)
            {
                SCOPED_TRACE(testing::Message() << what << " at " << realTime);
                ship.InterpolateRenderBasis(visibility, ++frame, realTime);
                GalaxyBasis plain;
                ship.UpdateRenderBasis(plain, ship.GetPreviousBasis(), ship.GetCurrentSample(), 0.0f,
                                       ship.GetInterpolationFraction(realTime), 0.0f);
                EXPECT_TRUE(sameBits(plain, visibility.m_RenderBasis));
                EXPECT_EQ(frame, visibility.m_RenderBasisFrame);
                // A NaN fraction is interpolated in full each time (by the
                // pass and by the plain rule here), and its position reported.
                const std::vector<std::u16string> texts = capture.TakeTexts();
                const size_t expected = std::isnan(realTime) ? 2 : 0;
                EXPECT_EQ(expected, texts.size());
                for (const std::u16string& text : texts)
                {
                    EXPECT_EQ(u"finite sector position within the sector index range", text);
                }
            }
        };
        for (const Row& row : rows)
        {
            ship.basis = row.still;
            ship.ResetBasisSamples();
            expectPlain(row.what);
            // The next sample moves the ship: nothing kept may be drawn.
            ship.basis = basisOf(Matrix33::MakeRotationZ(0.25f), 20.0f, 3.0f);
            ticks.Set(ship.GetLastSampleTick() + ship.GetTicksPerBasisSample());
            ship.SampleBasis();
            expectPlain(row.what);
        }
        capture.ExpectNone();
    }

    TEST(RenderBasis, WithoutARecordOfTheCurrentFrameTheSpatialBasisIsDrawn)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        PlaceAt(ship, 5.0f);
        RenderVisibility& visibility = ship.GetVisibility(CameraID::Main);
        visibility.m_RenderBasis.m_Position = GalaxyPosition(0, 0, 0, Vector3(9.0f, 0.0f, 0.0f));
        visibility.m_RenderBasisFrame = 4;

        // No camera: nothing is of its frame.
        EXPECT_EQ(5.0f, X(ship.GetRenderBasis()));
        Kvar::Test::TestCamera camera;
        struct Case
        {
            int cameraFrame;
            float render;
            float forRender;
            float forCamera;
        };
        const Case cases[] = {
            {4, 9.0f, 9.0f, 9.0f}, // this frame's
            {5, 5.0f, 5.0f, 9.0f}, // one frame old: only the lenient query takes it
            {6, 5.0f, 5.0f, 5.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.cameraFrame);
            camera.frame = c.cameraFrame;
            EXPECT_EQ(c.render, X(ship.GetRenderBasis()));
            EXPECT_EQ(c.forRender, X(ship.GetBasisForRender(visibility)));
            EXPECT_EQ(c.forCamera, X(ship.GetBasisForCamera(visibility)));
        }
        GalaxyBasis basis;
        ship.GetCurrentBasis(basis, false);
        EXPECT_EQ(5.0f, X(basis));
        capture.ExpectNone();
    }

    TEST(RenderBasis, ScreenSizeKeepsToItsDirectionUnlessTheChangeIsLarge)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        Kvar::Test::TestCamera camera;
        camera.projection.isOnScreen = true;
        camera.projection.screenPoint = Point(100, 50);
        camera.projection.depth = 0.25f;
        camera.sphereSizes = {40, 42, 40, 42, 38, 41};
        RenderVisibility& visibility = ship.GetVisibility(CameraID::Main);
        // 40, 42 grow; 40 against the growth by 2 is ignored; 42 again;
        // 38 is a drop of 4, taken at once; 41 against it by 3 is ignored.
        const int expected[] = {40, 42, 42, 42, 38, 38};
        for (int step = 0; step < 6; ++step)
        {
            SCOPED_TRACE(step);
            camera.frame = step + 1;
            ship.InterpolateRenderBasis(visibility, camera.frame);
            ship.UpdateScreenSpaceInfo(camera, visibility);
            EXPECT_EQ(expected[step], visibility.m_ScreenSize);
            EXPECT_TRUE(ship.IsScreenSpaceInfoValid(visibility));
        }
        EXPECT_EQ(0.25f, ship.GetScreenSpaceInfo(visibility));
        EXPECT_EQ(Rectangle(81, 31, 119, 69), visibility.m_ScreenRectangle);

        // An odd size: the rectangle uses the integer half.
        camera.sphereSizes = {45};
        camera.sphereSizeCalls = 0;
        camera.frame = 10;
        ship.InterpolateRenderBasis(visibility, camera.frame);
        ship.UpdateScreenSpaceInfo(camera, visibility);
        EXPECT_EQ(45, visibility.m_ScreenSize);
        EXPECT_EQ(Rectangle(78, 28, 122, 72), visibility.m_ScreenRectangle);

        // Off screen: stamped, but no size asked and the record not valid.
        camera.projection.isOnScreen = false;
        camera.frame = 11;
        ship.InterpolateRenderBasis(visibility, camera.frame);
        const size_t calls = camera.sphereSizeCalls;
        ship.UpdateScreenSpaceInfo(camera, visibility);
        EXPECT_EQ(calls, camera.sphereSizeCalls);
        EXPECT_EQ(11, visibility.m_ScreenSpaceFrame);
        EXPECT_FALSE(ship.IsScreenSpaceInfoValid(visibility));

        // A disabled camera has no valid screen-space information.
        camera.projection.isOnScreen = true;
        ship.UpdateScreenSpaceInfo(camera, visibility);
        camera.isEnabled = false;
        EXPECT_FALSE(ship.IsScreenSpaceInfoValid(visibility));
        capture.ExpectNone();
    }

    TEST(RenderBasis, AccessorsOfAStaleFrameReportAndStillAnswer)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& ship = world.Create(Frigate);
        Kvar::Test::TestCamera camera;
        camera.frame = 3;
        RenderVisibility& visibility = ship.GetVisibility(CameraID::Main);
        visibility.m_DistanceToCamera = 12.0f;
        visibility.m_DistanceFrame = 2;
        EXPECT_EQ(12.0f, ship.GetDistanceToCamera(visibility));
        capture.Expect({u"IsDistanceToCameraValid()"});
        EXPECT_EQ(-1.0f, ship.GetScreenSpaceInfo(visibility));
        capture.Expect({u"IsScreenSpaceInfoValid()"});
        // The screen update of a frame without a render basis.
        ship.UpdateScreenSpaceInfo(camera, visibility);
        capture.Expect({u"IsRenderBasisValid()"});
        capture.ExpectNone();
    }

    TEST(MeshVisibilityHelper, TurnsVisibleAndHiddenTenUnitsPastTheThreshold)
    {
        Kvar::Test::ReportCapture capture;
        MeshVisibilityHelper::Cache cache;
        struct Case
        {
            float distance;
            bool visible;
        };
        // Threshold 100: visible below 90, hidden above 110, unchanged between.
        const Case cases[] = {{95, false}, {89, true}, {105, true}, {110, true}, {111, false}, {91, false}, {50, true}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.distance);
            EXPECT_EQ(c.visible, MeshVisibilityHelper::UpdateCachedInfo(cache, CameraID::Main, c.distance, 100.0f));
            EXPECT_EQ(c.distance / 100.0f, cache[0].ratio);
        }
        // No threshold: nothing changes.
        EXPECT_TRUE(MeshVisibilityHelper::UpdateCachedInfo(cache, CameraID::Main, 500.0f, 0.0f));
        EXPECT_EQ(0.5f, cache[0].ratio);
        capture.ExpectNone();
    }

    TEST(IName, ChecksumIsTheSumOfTheCodeUnits)
    {
        EXPECT_EQ(0u, IName::GetCheckSum(FixedString<26>(u"")));
        EXPECT_EQ(uint32_t(u'A' + u'b' + 0x4e2d), IName::GetCheckSum(FixedString<26>(u"Ab\u4e2d")));
        IName name(nullptr);
        EXPECT_EQ(24, name.GetMaxNameLength());
    }
}

namespace Kvar::RenderBasisTests
{
    TEST(OrbitBodyChildIcons, BeyondTheChildIconDistanceWithTenUnitsOfHysteresis)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        Kvar::Test::TestEntity& planet = world.Create(Kvar::Test::TestKind::Planet);
        planet.radius = 100.0f; // child icons from 200
        // No distance found this frame (no camera at all).
        EXPECT_FALSE(planet.IsBeyondChildIconDistance(CameraID::Main));
        Kvar::Test::TestCamera camera;
        RenderVisibility& visibility = planet.GetVisibility(CameraID::Main);
        visibility.m_DistanceToCamera = 500.0f;
        visibility.m_DistanceFrame = camera.frame - 1;
        EXPECT_FALSE(planet.IsBeyondChildIconDistance(CameraID::Main));
        visibility.m_DistanceFrame = camera.frame;
        for (auto [distance, beyond] :
             {std::pair{150.0f, false}, {205.0f, false}, {215.0f, true}, {195.0f, true}, {185.0f, false}})
        {
            SCOPED_TRACE(distance);
            visibility.m_DistanceToCamera = distance;
            EXPECT_EQ(beyond, planet.IsBeyondChildIconDistance(CameraID::Main));
        }
        capture.ExpectNone();
    }
}
