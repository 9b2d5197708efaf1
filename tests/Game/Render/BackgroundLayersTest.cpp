/*
 * Tests the background rendering code: far stars, blinking stars, lens flare, asteroids, dust
 * clouds and planet elevators. Definitions enter as text, usually through ReadInto, which wraps a
 * loader's own reader in a Body. Random use is measured by copying the stream before a call and
 * letting DrawsBetween step the copy until it meets the original. Reports collect in the fixture's
 * capture, so a test takes out or names the expected ones before it asks for none. Drawing is
 * checked through a recording device, from its log of calls or its vertex bytes.
 */
#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Pool.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/Asteroids.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/DustClouds.h"
#include "Game/Render/FarStarSystem.h"
#include "Game/Render/LensFlare.h"
#include "Game/Render/PlanetDustCloud.h"
#include "Game/Render/PlanetElevatorSet.h"
#include "Game/Render/PlanetElevators.h"
#include "Game/Render/PlanetLayers.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Render/Starscape.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/SoundDataFolder.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Reads a text body through a loader's own entry.
        class Body final : public Archivable
        {
        public:
            explicit Body(std::function<bool(Archive&)> reader) : m_Reader(std::move(reader)) {}
            // The reader's own result is dropped here, so what ReadInto returns is the verdict of
            // ReadTextBody alone.
            void Read(Archive& archive) override { m_Reader(archive); }
            void Write(Archive&) override {}

        private:
            std::function<bool(Archive&)> m_Reader;
        };

        // Takes the text without a file header. The Body lives only for this call, so a reader may
        // capture the caller's locals by reference.
        bool ReadInto(std::function<bool(Archive&)> reader, const std::string& body)
        {
            Body record(std::move(reader));
            return ReadTextBody(record, body);
        }

        // A fixed seed makes each run draw the same numbers, which the exact counts and positions
        // below rely on.
        RandomStream Seeded(int seed)
        {
            RandomStream stream;
            stream.Seed(seed);
            return stream;
        }

        // Counts the draws made between two states of one stream by stepping the earlier state
        // until the seeds agree. The first argument is a copy, so the caller's saved state stays
        // where it was. Equal states give 0; -1 means no match within a million steps, which also
        // keeps a mismatch from looping forever. The largest count expected here, 40000, is well
        // inside that limit.
        int DrawsBetween(RandomStream before, const RandomStream& after)
        {
            for (int draws = 0; draws < 1000000; ++draws)
            {
                if (before.GetSeed() == after.GetSeed())
                {
                    return draws;
                }
                before.NextUnit();
            }
            return -1;
        }

        // Only the values the tests vary are parameters. With a distance multiplier of 1 and a
        // deltaDist of 2 the points of an arm are evenly spaced at 2, 4, 6 and so on.
        // std::to_string writes floats with six decimals, the form the fixed values are written in
        // too.
        std::string FarStarBody(int arms, int points, float randomDist, float distMult = 1.0f)
        {
            return "numArms " + std::to_string(arms) + "\r\nnumPointsOnArm " + std::to_string(points) +
                   "\r\ndeltaAngle 0.300000\r\ndeltaAngleMult 1.000000\r\ndeltaDist 2.000000\r\ndeltaDistMult " +
                   std::to_string(distMult) + "\r\nrandomDist " + std::to_string(randomDist) +
                   "\r\nmaxPointWidth 4.000000\r\nminPointWidth 1.000000\r\nstarPseudoCameraSpaceMultiplier 1.000000\r\n"
                   "planetPseudoCameraSpaceMultiplier 1.000000\r\nstarCoronaWidth 1.000000\r\nstarIconWidth 1.000000\r\n";
        }

        class BackgroundLayersTest : public ::testing::Test
        {
        protected:
            // GoogleTest builds a new fixture for each test, so no report carries over from one
            // test to the next.
            ReportCapture capture;
        };
    }

    TEST_F(BackgroundLayersTest, FarStarsLieOnArchimedeanArmsAndEveryPointCostsFourDraws)
    {
        struct Case
        {
            int arms;
            int points;
            // -1 means that the exact number kept is not checked, only the upper limit of 120.
            int kept;
            int draws;
        };
        // Draws are arms x points x 4: 1 x 5 x 4 = 20 and 4 x 40 x 4 = 640. With no arms or no
        // points nothing is generated and the stream must not move.
        for (const Case& c : {Case{0, 40, 0, 0}, Case{4, 0, 0, 0}, Case{1, 5, -1, 20}, Case{4, 40, -1, 640}})
        {
            FarStarSystem farStars;
            ASSERT_TRUE(ReadInto([&](Archive& a) { return farStars.ReadInfo(a); }, FarStarBody(c.arms, c.points, 0.0f)));
            RandomStream stream = Seeded(7);
            const RandomStream before = stream;
            farStars.GeneratePoints(stream);
            EXPECT_EQ(c.draws, DrawsBetween(before, stream)) << c.arms << " x " << c.points;
            if (c.kept >= 0)
            {
                EXPECT_EQ(c.kept, farStars.GetPointCount());
            }
            // The last case generates 160 points and pays for all of them, but no more than 120
            // may be kept.
            EXPECT_LE(farStars.GetPointCount(), 120);
            for (int g = 0; g < FarStarSystem::GROUP_COUNT; ++g)
            {
                for (const FarStarPoint& point : farStars.points[g])
                {
                    EXPECT_EQ(0.0f, point.y) << "randomDist 0 keeps every point in the plane";
                }
            }
        }

        // One arm: point i at distance (i + 1) x deltaDist and angle (i + 1) x deltaAngle.
        FarStarSystem farStars;
        // The three points should lie at distances 2, 4 and 6 with angles 0.3, 0.6 and 0.9 and
        // widths 4, 3 and 2.
        ASSERT_TRUE(ReadInto([&](Archive& a) { return farStars.ReadInfo(a); }, FarStarBody(1, 3, 0.0f)));
        RandomStream stream = Seeded(3);
        farStars.GeneratePoints(stream);
        int found = 0;
        for (int g = 0; g < FarStarSystem::GROUP_COUNT; ++g)
        {
            for (const FarStarPoint& point : farStars.points[g])
            {
                const float distance = std::sqrt(point.x * point.x + point.z * point.z);
                // The points are spread over groups, so the index on the arm is worked back from
                // the distance instead of the place in the list. A distance of 4 gives 4 / 2 - 1 =
                // 1, hence angle 0.6, x = 4 cos 0.6 = 3.30 and width 4 - 3 x 1 / 3 = 3.
                const int i = int(std::lround(distance / 2.0f)) - 1;
                ASSERT_GE(i, 0);
                EXPECT_NEAR(std::cos(0.3f * float(i + 1)) * distance, point.x, 1e-4f);
                EXPECT_NEAR(std::sin(0.3f * float(i + 1)) * distance, point.z, 1e-4f);
                EXPECT_FLOAT_EQ(4.0f + (1.0f - 4.0f) * float(i) / 3.0f, point.width);
                ++found;
            }
        }
        // Guards against the loops above passing because the groups hold no points at all.
        EXPECT_EQ(3, found);
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, FarStarGenerationStopsAfterTenThousandPoints)
    {
        FarStarSystem farStars;
        // The product of these two numbers is 16 million million, too large for 32 bits, so the
        // limit has to hold without trusting a plain int multiplication.
        ASSERT_TRUE(ReadInto([&](Archive& a) { return farStars.ReadInfo(a); }, FarStarBody(4000000, 4000000, 1.0f)));
        RandomStream stream = Seeded(5);
        const RandomStream before = stream;
        farStars.GeneratePoints(stream);
        // Generation ends at the limit rather than running on without keeping: ten thousand points
        // at four draws each make 40000 draws.
        EXPECT_EQ(4 * FarStarSystem::MAX_GENERATED_POINTS, DrawsBetween(before, stream));
        EXPECT_EQ(120, farStars.GetPointCount());
        // Reaching the limit is reported once, not once per point. Taking the report out also lets
        // the final check for none pass.
        EXPECT_EQ(1u, capture.TakeAll().size());
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, StarscapeBlinksAtItsRateAndFadesOutAndIn)
    {
        Starscape starscape;
        // Two blinks per second put the starts half a second apart. A fade of 0.5 s each way makes
        // one blink last a full second.
        starscape.starBlinksPerSecond = 2.0f;
        starscape.starFadeDuration = 0.5f;
        RandomStream stream = Seeded(11);
        int ticks = 0;
        auto blinking = [&] {
            int count = 0;
            for (int i = 0; i < Starscape::STAR_COUNT; ++i)
            {
                count += starscape.GetStar(i).blinking ? 1 : 0;
            }
            return count;
        };
        // The limit of 100 ticks ends the loop if no star ever blinks; the tick count after it
        // then fails instead of the test hanging.
        while (blinking() == 0 && ticks < 100)
        {
            RandomStream before = stream;
            starscape.Update(stream, 0.01f);
            ++ticks;
            // An update that starts no blink leaves the stream alone, and starting one costs a
            // single draw.
            EXPECT_EQ(blinking() == 0 ? 0 : 1, DrawsBetween(before, stream));
        }
        EXPECT_EQ(51, ticks) << "the clock must exceed 0.5 strictly";
        // The star is picked at random, so it is looked up. The loop needs no bound of its own
        // because the tick check above already fails when nothing blinks, and with this seed one
        // does.
        int star = 0;
        while (!starscape.GetStar(star).blinking)
        {
            ++star;
        }
        // The blink started at its first update; 0.25 s, 0.5 s and 0.75 s into it.
        for (int i = 0; i < 24; ++i)
        {
            starscape.Update(stream, 0.01f);
        }
        // The starting update counts as the first tick, so 1 + 24 = 25 ticks make 0.25 s, half of
        // the fade. Each tick moves the alpha by 0.01 / 0.5 = 0.02, so the tolerance of 0.03
        // allows for one tick of difference.
        EXPECT_NEAR(0.5f, starscape.GetStar(star).blinkAlpha, 0.03f);
        for (int i = 0; i < 25; ++i)
        {
            starscape.Update(stream, 0.01f);
        }
        EXPECT_NEAR(1.0f, starscape.GetStar(star).blinkAlpha, 0.03f);
        for (int i = 0; i < 25; ++i)
        {
            starscape.Update(stream, 0.01f);
        }
        // 75 ticks are 0.25 s past the peak, so the alpha is back at one half on its way down.
        EXPECT_NEAR(0.5f, starscape.GetStar(star).blinkAlpha, 0.03f);
        // One tick more than the remaining 25, so that the blink is past its full second even when
        // the summed float steps fall slightly short.
        for (int i = 0; i < 26; ++i)
        {
            starscape.Update(stream, 0.01f);
        }
        EXPECT_FALSE(starscape.GetStar(star).blinking);

        // No rate, or a negative one, starts nothing and draws nothing.
        for (float rate : {0.0f, -2.0f})
        {
            Starscape still;
            still.starBlinksPerSecond = rate;
            RandomStream before = stream;
            // The step is very long on purpose: with any positive rate it would start blinks.
            still.Update(stream, 1000.0f);
            EXPECT_EQ(0, DrawsBetween(before, stream)) << rate;
        }
        // A huge step starts at most 50 blinks.
        Starscape busy;
        busy.starBlinksPerSecond = 1000000.0f;
        RandomStream before = stream;
        busy.Update(stream, 1000.0f);
        // A thousand seconds at a million per second would owe a thousand million blinks. Since
        // each start costs one draw, the draw count shows how many were started.
        EXPECT_EQ(Starscape::MAX_BLINK_STARTS_PER_UPDATE, DrawsBetween(before, stream));
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, LensFlareCentreFactorOverlapsAndOcclusion)
    {
        // A 1000 x 800 screen: the half-diagonal is |(500, 400)|.
        struct Centre
        {
            // How far the star lies from the screen's centre towards its top right corner, where 1
            // is the corner itself.
            float along;
            float factor;
        };
        // The factor stays 1 up to half of the way and reaches 0 at 1.1, which is already outside
        // the screen. At 0.8 the star is at (900, 80) and the factor is halfway, (1.1 - 0.8) /
        // (1.1 - 0.5) = 0.5.
        for (const Centre& c : {Centre{0.0f, 1.0f}, Centre{0.5f, 1.0f}, Centre{0.8f, 0.5f}, Centre{1.1f, 0.0f},
                                Centre{1.5f, 0.0f}})
        {
            const Point star(500 + int(std::lround(500.0f * c.along)), 400 - int(std::lround(400.0f * c.along)));
            // Rounding the star to whole pixels shifts the factor a little, hence the tolerance.
            EXPECT_NEAR(c.factor, LensFlare::GetCenterFactor(star, 1000, 800), 0.01f) << c.along;
        }
        struct Overlap
        {
            // The order is that of the GetOverlap arguments, with the ends of the two ranges
            // interleaved: the star's range runs from a0 to a1 and the other one from b0 to b1.
            // Swapping two of them gives a different case without any compile error.
            int a0, b1, a1, b0;
            float result;
        };
        // The result is the share of a that b covers. In the second case b runs from -5 to 5 and
        // covers 5 of the 10 units, so 0.5. Ranges that only touch give 0, an a of no length gives
        // 0 instead of a division by zero, and a larger b counts no more than 1.
        for (const Overlap& o : {Overlap{0, 10, 10, 0, 1.0f}, Overlap{0, 5, 10, -5, 0.5f}, Overlap{0, 0, 10, -5, 0.0f},
                                 Overlap{0, 30, 10, 10, 0.0f}, Overlap{5, 10, 5, 0, 0.0f}, Overlap{0, 40, 10, -40, 1.0f}})
        {
            EXPECT_FLOAT_EQ(o.result, LensFlare::GetOverlap(o.a0, o.b1, o.a1, o.b0))
                << o.a0 << " " << o.b1 << " " << o.a1 << " " << o.b0;
        }
        LensFlare flare;
        const Rectangle star(100, 100, 120, 120);
        // Against the star from 100 to 120 this covers x from 100 to 110, half of the width, and
        // the full height, so it hides 0.5 of the area.
        const LensFlare::Occluder half{Rectangle(90, 90, 110, 130), 1.0f};
        const LensFlare::Occluder halves[] = {half, half, half};
        EXPECT_FLOAT_EQ(0.5f, flare.GetOcclusionFactor(star, std::span(halves, 1)));
        // Covered shares are added even when the rectangles hide the same part: 1 - 0.5 - 0.5 = 0,
        // where a product would leave 0.25. The third one would bring the sum to -0.5, so the
        // result is held at 0.
        EXPECT_FLOAT_EQ(0.0f, flare.GetOcclusionFactor(star, std::span(halves, 2)));
        EXPECT_FLOAT_EQ(0.0f, flare.GetOcclusionFactor(star, std::span(halves, 3)));
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, LensFlareFadesThreePerRealSecond)
    {
        FakeClock clock;
        LensFlare flare;
        ASSERT_TRUE(ReadInto([&](Archive& a) { return flare.ReadData(a); },
                             "planetModuleSizeScale 1.0\r\ncapitalShipSizeScale 1.0\r\nfrigateSizeScale 0.5\r\n"
                             "planetSizeScale 1.0\r\nfighterSizeScale 1.0\r\nnumHalos 0\r\n"));
        // The one scale that differs from the rest shows that the value reached its own field.
        EXPECT_EQ(0.5f, flare.frigateSizeScale);
        flare.Load(); // no data folder: the timer starts, nothing else changes
        capture.TakeAll();
        const Point centre(500, 400);
        const Rectangle star(495, 395, 505, 405);
        clock.SetRealTime(100);
        // The star is central and nothing covers it, so the target is 1. The clock counts
        // milliseconds: 0.1 s at three per second gives 0.3.
        EXPECT_NEAR(0.3f, flare.UpdateIntensity(true, centre, star, {}, 1000, 800, 0.0f), 1e-4f);
        clock.SetRealTime(1100);
        // A full second would add 3, but the intensity stops at its target.
        EXPECT_FLOAT_EQ(1.0f, flare.UpdateIntensity(true, centre, star, {}, 1000, 800, 0.0f));
        clock.SetRealTime(1200);
        EXPECT_NEAR(0.7f, flare.UpdateIntensity(false, centre, star, {}, 1000, 800, 0.0f), 1e-4f)
            << "without meshes the target is 0";
        // A whole step would go from 0.7 to 0.4; the fade must stop at the target of 0.5 and not
        // pass it.
        clock.SetRealTime(1300);
        EXPECT_NEAR(0.5f, flare.UpdateIntensity(false, centre, star, {}, 1000, 800, 0.5f), 1e-4f)
            << "the override sets the target";
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, AsteroidFieldsFillFromTemplatesUpToFiveHundred)
    {
        Asteroids asteroids;
        // Belt asks for 2 x 300 asteroids, 100 more than a field may hold. Its second cluster has
        // equal minimum and maximum distances and angles, which makes its positions predictable.
        // Lost names a mesh group that is not defined. Rocks has no meshes, so no mesh files are
        // needed.
        ASSERT_TRUE(ReadInto([&](Archive& a) { return asteroids.ReadDefs(a); },
                             "meshGroupCount 1\r\nmeshGroup\r\n\tname \"Rocks\"\r\n\tmeshNameCount 0\r\n"
                             "templateCount 2\r\n"
                             "template\r\n\tname \"Belt\"\r\n\tclusterCount 2\r\n"
                             "\tcluster\r\n\t\tmeshGroupName \"Rocks\"\r\n\t\tasteroidCount 300\r\n\t\tminDistance 0.1\r\n"
                             "\t\tmaxDistance 0.2\r\n\t\tmaxZOffset 0.1\r\n\t\tminAngle 0.0\r\n\t\tmaxAngle 360.0\r\n"
                             "\t\tminAngularSpeed 0.1\r\n\t\tmaxAngularSpeed 0.5\r\n"
                             "\tcluster\r\n\t\tmeshGroupName \"Rocks\"\r\n\t\tasteroidCount 300\r\n\t\tminDistance 0.3\r\n"
                             "\t\tmaxDistance 0.3\r\n\t\tmaxZOffset 0.0\r\n\t\tminAngle 45.0\r\n\t\tmaxAngle 45.0\r\n"
                             "\t\tminAngularSpeed 0.1\r\n\t\tmaxAngularSpeed 0.5\r\n"
                             "template\r\n\tname \"Lost\"\r\n\tclusterCount 1\r\n"
                             "\tcluster\r\n\t\tmeshGroupName \"Nowhere\"\r\n\t\tasteroidCount 3\r\n\t\tminDistance 0.1\r\n"
                             "\t\tmaxDistance 0.2\r\n\t\tmaxZOffset 0.1\r\n\t\tminAngle 0.0\r\n\t\tmaxAngle 360.0\r\n"
                             "\t\tminAngularSpeed 0.1\r\n\t\tmaxAngularSpeed 0.5\r\n"));
        Pool pool(sizeof(Asteroid), 2000);
        // Makes the element count a hard limit; the small pool further down depends on this to run
        // out.
        pool.SetCanExceedMaxNumElements(false);
        {
            AsteroidField field;
            AsteroidField again;
            RandomStream stream = Seeded(21);
            const RandomStream before = stream;
            asteroids.CreateField(u"Belt", field, stream, pool, 10.0f, 1000.0f);
            EXPECT_EQ(500, field.Size());
            // Eight draws per asteroid without meshes; the 100 refused draw nothing.
            EXPECT_EQ(500 * 8, DrawsBetween(before, stream));
            RandomStream same = before;
            // Starting from the same stream state must give the same field, asteroid by asteroid.
            asteroids.CreateField(u"Belt", again, same, pool, 10.0f, 1000.0f);
            ASSERT_EQ(field.Size(), again.Size());
            for (int i = 0; i < field.Size(); ++i)
            {
                EXPECT_EQ(field[i].x, again[i].x);
                EXPECT_EQ(field[i].z, again[i].z);
                EXPECT_EQ(field[i].angularSpeed, again[i].angularSpeed);
            }
            // The second cluster is a radial line at 45 degrees and distance 10 + 300.
            const Asteroid& last = field[499];
            EXPECT_NEAR(310.0f, std::sqrt(last.x * last.x + last.z * last.z), 1e-3f);
            EXPECT_NEAR(-last.x, last.z, 1e-3f);
            EXPECT_EQ(0.0f, last.y);
            // Both fields draw on the one pool, 500 each. Clearing the first must give back its
            // own 500 and leave the other's alone.
            EXPECT_EQ(1000u, pool.GetFixedElementCount());
            Asteroids::UpdateField(field, 0.5f);
            Asteroids::ClearField(field);
            EXPECT_EQ(500u, pool.GetFixedElementCount());

            // Missing names are reported and leave the field empty.
            RandomStream other = Seeded(2);
            asteroids.CreateField(u"Absent", field, other, pool, 10.0f, 1000.0f);
            asteroids.CreateField(u"Lost", field, other, pool, 10.0f, 1000.0f);
            // The reports are matched in order: the absent template first, then the absent mesh
            // group. In the second call the template is found, and only its cluster is refused.
            capture.Expect({u"Asteroid Template not found: Absent\n", u"Asteroid MeshGroup not found: Nowhere\n"});
            EXPECT_EQ(0, field.Size());
        }
        // This has to come after the inner scope, where the second field still held 500 asteroids.
        // The pool is declared outside that scope because the fields return their elements to it
        // when they are destroyed.
        EXPECT_EQ(0u, pool.GetFixedElementCount()) << "a field gives its asteroids back when it goes";

        // A nearly empty pool stops a cluster early.
        Pool small(sizeof(Asteroid), 7);
        small.SetCanExceedMaxNumElements(false);
        AsteroidField field;
        RandomStream stream = Seeded(4);
        // The pool is empty after seven asteroids of the first cluster, so the second gets none.
        // Running out is no error and must not be reported.
        asteroids.CreateField(u"Belt", field, stream, small, 10.0f, 1000.0f);
        EXPECT_EQ(7, field.Size());
        field.Clear();
        EXPECT_EQ(0u, small.GetFixedElementCount());
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, DustCloudsDropWhatTheyCannotKeepButTakeTheSameDraws)
    {
        DustClouds clouds;
        const std::string body =
            "fullVisibilityDistance 0.5\r\nfullAlphaDistance 1.5\r\n"
            "textureGroupCount 1\r\ntextureGroup\r\n\tname \"Haze\"\r\n\ttextureNameCount 0\r\n"
            "templateCount 1\r\ntemplate\r\n\tname \"Thin\"\r\n\tclumpCount 2\r\n"
            "\tclump\r\n\t\tinstanceCount 70000\r\n\t\ttextureGroupName \"Missing\"\r\n\t\tminDistance 0.1\r\n"
            "\t\tmaxDistance 0.2\r\n\t\tradius 5.0\r\n\t\tminParticleWidth 1.0\r\n\t\tmaxParticleWidth 2.0\r\n"
            "\t\tminParticles 3\r\n\t\tmaxParticles 3\r\n"
            "\tclump\r\n\t\tinstanceCount 2\r\n\t\ttextureGroupName \"Haze\"\r\n\t\tminDistance 0.1\r\n"
            "\t\tmaxDistance 0.2\r\n\t\tradius 5.0\r\n\t\tminParticleWidth 1.0\r\n\t\tmaxParticleWidth 2.0\r\n"
            "\t\tminParticles 3\r\n\t\tmaxParticles 3\r\n";
        // The two clumps stand for two ways to place nothing: the first names a group that does
        // not exist, the second one that exists but has no textures.
        ASSERT_TRUE(ReadInto([&](Archive& a) { return clouds.ReadDefs(a); }, body));
        ASSERT_EQ(1u, capture.TakeAll().size()) << "the instance count above 65535 is reported";
        EXPECT_EQ(DustClouds::MAX_COUNT, clouds.templates[0].clumps[0].instanceCount);
        // The distances in the definitions are multiples of the last argument, counted from the
        // planet's surface: 0.5 x 100 + 10 = 60 is still fully opaque and 1.5 x 100 + 10 = 160 is
        // fully transparent.
        EXPECT_FLOAT_EQ(1.0f, clouds.GetAlpha(0.5f * 100.0f + 10.0f, 10.0f, 100.0f));
        EXPECT_FLOAT_EQ(0.0f, clouds.GetAlpha(1.5f * 100.0f + 10.0f, 10.0f, 100.0f));

        Pool pool(sizeof(DustParticle), 10);
        pool.SetCanExceedMaxNumElements(false);
        PlanetDustCloud cloud;
        RandomStream stream = Seeded(8);
        const RandomStream before = stream;
        clouds.CreateCloud(u"Thin", cloud, stream, pool, 10.0f, 100.0f);
        // One report for the clump, although it asks for 65535 instances.
        capture.Expect({u"DustCloud TextureGroup not found: Missing\n"});
        // A group without textures places no particle and draws nothing.
        EXPECT_EQ(0, DrawsBetween(before, stream));
        EXPECT_EQ(0, cloud.GetParticleCount());
        capture.ExpectNone();
    }

    // A texture holds 200 particles and the pool what it was given: the rest
    // are dropped after their draws, so the stream moves the same.
    TEST_F(BackgroundLayersTest, DroppedDustParticlesStillTakeTheirDraws)
    {
        TextureFolder textures;
        textures.Add("Haze.dds");
        DustClouds clouds;
        // Minimum and maximum particles are equal, so the single clump asks for exactly 300, more
        // than either limit under test allows.
        ASSERT_TRUE(ReadInto([&](Archive& a) { return clouds.ReadDefs(a); },
                             "fullVisibilityDistance 0.5\r\nfullAlphaDistance 1.5\r\n"
                             "textureGroupCount 1\r\ntextureGroup\r\n\tname \"Haze\"\r\n\ttextureNameCount 1\r\n"
                             "\ttextureName \"Haze\"\r\n"
                             "templateCount 1\r\ntemplate\r\n\tname \"Thick\"\r\n\tclumpCount 1\r\n"
                             "\tclump\r\n\t\tinstanceCount 1\r\n\t\ttextureGroupName \"Haze\"\r\n\t\tminDistance 0.1\r\n"
                             "\t\tmaxDistance 0.2\r\n\t\tradius 5.0\r\n\t\tminParticleWidth 1.0\r\n"
                             "\t\tmaxParticleWidth 2.0\r\n\t\tminParticles 300\r\n\t\tmaxParticles 300\r\n"));
        struct Case
        {
            uint32_t poolSize;
            int kept;
        };
        // In the first case the pool has room to spare and the texture's 200 decide; in the second
        // the pool runs out at 10.
        for (const Case& c : {Case{1000, 200}, Case{10, 10}})
        {
            Pool pool(sizeof(DustParticle), c.poolSize);
            pool.SetCanExceedMaxNumElements(false);
            PlanetDustCloud cloud;
            RandomStream stream = Seeded(8);
            const RandomStream before = stream;
            clouds.CreateCloud(u"Thick", cloud, stream, pool, 10.0f, 100.0f);
            // The clump's distance, direction and count; per particle its
            // distance, direction, width, angle and texture.
            EXPECT_EQ(5 + 300 * 7, DrawsBetween(before, stream)) << c.poolSize;
            EXPECT_EQ(c.kept, cloud.GetParticleCount()) << c.poolSize;
            EXPECT_EQ(1, cloud.GetTextureCount());
            cloud.Clear();
            EXPECT_EQ(0u, pool.GetFixedElementCount());
        }
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, ElevatorStationsFollowThePopulationAndLinkToFive)
    {
        struct Wanted
        {
            float population;
            int count;
        };
        // One station stands for 17.5 of population, but the exact multiples do not all fall on
        // the same side: 17.5 and 35 give 0 and 1, while 175 and 350 give the full 10 and 20.
        // Neither a plain floor nor a strict comparison meets every row.
        for (const Wanted& w : {Wanted{17.5f, 0}, Wanted{17.6f, 1}, Wanted{35.0f, 1}, Wanted{175.0f, 10},
                                Wanted{349.0f, 19}, Wanted{350.0f, 20}})
        {
            EXPECT_EQ(w.count, PlanetElevatorSet::GetWantedCount(w.population, true)) << w.population;
        }
        EXPECT_EQ(0, PlanetElevatorSet::GetWantedCount(350.0f, false));
        int counts[PlanetElevatorSet::KIND_COUNT];
        PlanetElevatorSet::SpreadCount(20, counts);
        // 20 over seven kinds is 2 each with 6 left over, and the first six kinds take one more.
        EXPECT_EQ((std::vector<int>{3, 3, 3, 3, 3, 3, 2}), std::vector<int>(counts, counts + 7));

        PlanetElevatorSet set;
        RandomStream stream = Seeded(9);
        PlanetElevatorSet::SpreadCount(20, counts);
        set.Update(counts, 10.0f, 100.0f, stream);
        ASSERT_EQ(20, set.GetStationCount());
        for (int i = 0; i < set.GetStationCount(); ++i)
        {
            // With 20 stations there are enough others for each one to fill its five links.
            EXPECT_EQ(5, set.GetStation(i).neighbourCount);
            EXPECT_NEAR(103.0f, set.GetStation(i).position.GetLength(), 1e-3f);
        }
        // One TaxCenter fewer, watched: the first one goes with an explosion
        // and the clusters after it point one lower.
        counts[0] = 2;
        // Only half a second after the previous update, which is what makes the change count as
        // watched; the update at 30.0 comes 19.5 s later and counts as a pause.
        set.Update(counts, 10.5f, 100.0f, stream);
        EXPECT_EQ(19, set.GetStationCount());
        EXPECT_EQ(1, set.GetExplosions().Size());
        for (int c = 0; c < set.GetStationCount(); ++c)
        {
            // Cluster and station numbers must still match after the removal. Had the clusters not
            // moved down, the later ones would each point one station too far.
            EXPECT_EQ(c, set.GetClusterStation(c));
        }
        // Unowned after a pause: every station goes, none explodes.
        int none[PlanetElevatorSet::KIND_COUNT] = {};
        set.Update(none, 30.0f, 100.0f, stream);
        EXPECT_EQ(0, set.GetStationCount());
        EXPECT_EQ(0, set.GetExplosions().Size());
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, ElevatorCarsNeedATravelTimeAndBadPathValuesAreClamped)
    {
        PlanetElevators elevators;
        ASSERT_TRUE(ReadInto([&](Archive& a) { return elevators.ReadValues(a); },
                             "carWidth 1.0\r\ncarHeight 1.0\r\nnumCars 2\r\ncarPathMinTDelta 1.5\r\n"
                             "carPathOffsetDist 0.5\r\ncarPathMaxTravelTimeOffset -3.0\r\n"
                             "explosionEffectName \"Boom\"\r\nmaxTravelTime 0.005\r\n"));
        // One report for each value out of range: 1.5 is brought down to 1 and -3 up to 0.
        EXPECT_EQ(2u, capture.TakeAll().size());
        EXPECT_EQ(1.0f, elevators.carPathMinTDelta);
        EXPECT_EQ(0.0f, elevators.carPathMaxTravelTimeOffset);
        RandomStream stream = Seeded(6);
        const RandomStream before = stream;
        elevators.BuildCarPaths(stream);
        EXPECT_EQ(400, DrawsBetween(before, stream));
        const Vector3 a(0.0f, 0.0f, 10.0f);
        const Vector3 b(10.0f, 0.0f, 0.0f);
        for (int tick = 0; tick < 10; ++tick)
        {
            // With a travel time of only 0.005 no car may appear at any of these ticks.
            EXPECT_FALSE(elevators.GetCarPlace(1, 0, 0, a, b, tick).isShown);
        }
        elevators.maxTravelTime = 1.0f;
        elevators.carPathMinTDelta = 0.0f;
        // The new values are set before the paths are built again, so that building and placing
        // both work with them. The seed is the same as before.
        elevators.Release();
        RandomStream paths = Seeded(6);
        elevators.BuildCarPaths(paths);
        int shown = 0;
        for (int tick = 0; tick < 100; ++tick)
        {
            shown += elevators.GetCarPlace(1, 0, 0, a, b, tick).isShown ? 1 : 0;
        }
        // A car is on its way for part of the time only, so it must be seen at some ticks and
        // missing at others. The exact number is left open.
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 100);
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, TheFiftyFirstStationIsRefused)
    {
        PlanetElevatorSet set;
        RandomStream stream = Seeded(12);
        // All 51 are of one kind, so it is the limit for the whole set that refuses the last one.
        int counts[PlanetElevatorSet::KIND_COUNT] = {51, 0, 0, 0, 0, 0, 0};
        // A large sphere leaves room for every try.
        set.Update(counts, 1.0f, 10000.0f, stream);
        EXPECT_EQ(PlanetElevatorSet::MAX_STATIONS, set.GetStationCount());
        const std::vector<CapturedReport> lines = capture.TakeAll();
        // Stops the test here if nothing was reported, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::u16string::npos, lines.back().text.find(u"*** Ran out of space to add planet elevators ***"));
        capture.ExpectNone();
    }

    TEST_F(BackgroundLayersTest, TheContentSetsLayerFilesReadWhole)
    {
        auto body = [](const std::string& name) {
            // Binary mode keeps the line ends as they are in the file. The path starts at the test
            // source folder, so the working directory does not matter.
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/GameInfo/" + name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string all = bytes.str();
            // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
            // lambda returns a string. A file that cannot be opened reads as empty and fails here
            // under its name.
            EXPECT_EQ(0u, all.find(TEXT_FILE_HEADER)) << name;
            // ReadInto takes the body alone, so the header is cut off once it has been checked.
            return all.substr(TEXT_FILE_HEADER.size());
        };
        FarStarSystem farStars;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return farStars.ReadInfo(a); }, body("FarStar.data")));
        EXPECT_EQ(4u, farStars.info.numArms);
        Starscape starscape;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return starscape.ReadValues(a); }, body("Starscape.starscapedata")));
        EXPECT_EQ(2.0f, starscape.starBlinksPerSecond);
        LensFlare flare;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return flare.ReadData(a); }, body("LensFlare.lensflaredata")));
        Asteroids asteroids;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return asteroids.ReadDefs(a); }, body("AsteroidDef.asteroidDef")));
        EXPECT_NE(nullptr, asteroids.FindTemplate(u"WideBelt"));
        DustClouds clouds;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return clouds.ReadDefs(a); }, body("DustCloudsDef.renderingDef")));
        EXPECT_NE(nullptr, clouds.FindTemplate(u"LightHaze"));
        PlanetElevators elevators;
        EXPECT_TRUE(ReadInto([&](Archive& a) { return elevators.ReadValues(a); }, body("PlanetElevators.data")));
        EXPECT_EQ(6.0f, elevators.maxTravelTime);
        capture.ExpectNone();
    }

    // Through the planet's render hooks: the stations follow the wanted
    // counts, a planet that never wanted one keeps no layers, and the layers
    // go with the planet.
    TEST_F(BackgroundLayersTest, APlanetsStationsFollowItsPipsThroughTheViewData)
    {
        TestWorld world;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.radius = 100.0f;
        BackgroundLayers layers;
        int none[PlanetElevatorSet::KIND_COUNT] = {};
        layers.SetPlanetElevatorPips(planet, none, PlanetElevatorSet::KIND_COUNT);
        layers.StepPlanetAsteroidField(planet, 1.0f);
        layers.StepPlanetDustClouds(planet);
        // Zero counts and both step calls must not create layers on a planet that has none.
        EXPECT_EQ(nullptr, planet.GetLayers()) << "nothing to keep, nothing made";

        int counts[PlanetElevatorSet::KIND_COUNT];
        PlanetElevatorSet::SpreadCount(PlanetElevatorSet::GetWantedCount(175.0f, true), counts);
        layers.SetPlanetElevatorPips(planet, counts, PlanetElevatorSet::KIND_COUNT);
        ASSERT_NE(nullptr, planet.GetLayers());
        // The reference stays usable below because going back to zero stations empties the set but
        // keeps the planet's layers.
        const PlanetElevatorSet& set = planet.GetLayers()->elevatorSet;
        EXPECT_EQ(10, set.GetStationCount());
        EXPECT_NEAR(103.0f, set.GetRadius(), 1e-3f) << "a planet without a mesh stands on its radius";
        layers.SetPlanetElevatorPips(planet, none, PlanetElevatorSet::KIND_COUNT);
        EXPECT_EQ(0, set.GetStationCount());
        // Without definitions started, a made planet gets no field or cloud.
        layers.BuildPlanetLayers(planet);
        EXPECT_EQ(0, planet.GetLayers()->asteroidField.Size());
        capture.ExpectNone();
    }

    // Each texture draws floor(50 / textures) stars in one batch; an empty
    // name between others is skipped and the rest keep their order.
    TEST_F(BackgroundLayersTest, TheStarFieldDrawsWholeSharesOfTheStarsPerTexture)
    {
        TextureFolder textures;
        textures.Add("StarA.dds");
        textures.Add("StarB.dds");
        textures.Add("StarC.dds");
        RecordingDeviceSetup setup;
        setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect(
            {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0", "g_TextureDiffuse1"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        Starscape starscape;
        // Name 1 is left empty on purpose, so that a gap lies between used names.
        starscape.textureNames[0] = u"StarA";
        starscape.textureNames[2] = u"StarB";
        starscape.textureNames[3] = u"StarC";
        starscape.starDistance = 100.0f;
        RandomStream stream = Seeded(1);
        starscape.Load(stream); // no data file: the values held place the stars
        capture.TakeAll();
        EXPECT_EQ(3, starscape.GetTextureCount());
        // Forgets the calls made so far, so that only those of Render are counted.
        device.Device().ClearLog();
        starscape.Render(Matrix33());
        std::vector<std::string> draws;
        for (const std::string& line : device.Device().Log())
        {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // test for the prefix.
            if (line.rfind("DrawIndexedPrimitive", 0) == 0)
            {
                draws.push_back(line);
            }
        }
        ASSERT_EQ(3u, draws.size());
        for (const std::string& draw : draws)
        {
            // 16 quads: 64 vertices, 32 triangles.
            EXPECT_NE(std::string::npos, draw.find(" 64 0 32")) << draw;
        }
        starscape.Release();
        capture.ExpectNone();
    }

    // The halos lie on the line from the star through the screen's centre at
    // their length scale: -1 mirrors the star's point through the centre.
    TEST_F(BackgroundLayersTest, LensFlareHalosLieAtTheirScaleAlongTheLineThroughTheCentre)
    {
        SoundDataFolder data;
        // Here the values come from a file and not through ReadInto, because Load has to find them
        // itself; so the text needs its header.
        data.AddGameInfo("LensFlare.lensflaredata",
                         TEXT_FILE_HEADER +
                             "planetModuleSizeScale 1.0\r\ncapitalShipSizeScale 1.0\r\nfrigateSizeScale 1.0\r\n"
                             "planetSizeScale 1.0\r\nfighterSizeScale 1.0\r\nnumHalos 2\r\n"
                             "halo\r\n\ttextureName \"Halo\"\r\n\tlengthScale -1.0\r\n\timageScale 1.0\r\n"
                             "\timageColor 80ffffff\r\n"
                             "halo\r\n\ttextureName \"Halo\"\r\n\tlengthScale 1.0\r\n\timageScale 1.0\r\n"
                             "\timageColor ffffffff\r\n");
        TextureFolder textures;
        textures.Add("Halo.dds");
        RecordingDeviceSetup setup;
        setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect(
            {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0", "g_TextureDiffuse1"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim2D}, setup);
        LensFlare flare;
        ASSERT_TRUE(flare.Load());
        ASSERT_EQ(2, flare.GetHalos().Size());
        capture.TakeAll(); // the texture file holds no image
        // From the centre (500, 400) the star lies at (200, -100). Scale -1 gives (300, 500) and
        // scale 1 gives the star's own point (700, 300).
        flare.RenderHalos(Point(700, 300), 1000, 800, 1.0f);
        // Without an image the halos have no size: each sits on its point.
        std::vector<Prim2DVertex> vertices(8);
        // Checked before the copy, which would otherwise read past the end of the recorded bytes.
        ASSERT_GE(device.Device().VertexBytes().size(), vertices.size() * sizeof(Prim2DVertex));
        std::memcpy(vertices.data(), device.Device().VertexBytes().data(), vertices.size() * sizeof(Prim2DVertex));
        // Vertices are placed half a pixel up and to the left of the point. Each halo has four of
        // them, so the second one starts at index 4.
        EXPECT_EQ(299.5f, vertices[0].x);
        EXPECT_EQ(499.5f, vertices[0].y);
        // The colour's alpha is 80 in hex, 128 of 255 or 0.502. Squared that is 0.252, and 0.252 x
        // 255 gives about 64.
        EXPECT_NEAR(64.0, double(vertices[0].diffuse >> 24), 1.0) << "the alpha enters squared";
        EXPECT_EQ(699.5f, vertices[4].x);
        EXPECT_EQ(299.5f, vertices[4].y);
        flare.Release();
        capture.TakeAll();
    }

    // A planet's dust takes the current sky's dust colour, its opacity from
    // the camera's distance; without sky properties it is white.
    TEST_F(BackgroundLayersTest, DustCloudsTakeTheSkysDustColourAndTheirDistancesOpacity)
    {
        RecordingDeviceSetup setup;
        setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        TestCamera camera;
        camera.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 0.0f));
        TestWorld world;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.radius = 100.0f;
        planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 1000.0f));
        BackgroundLayers layers;
        PlanetDustCloud cloud;
        Pool pool(sizeof(DustParticle), 2);
        const int texture = cloud.FindOrAddTexture(u"DustA");
        ASSERT_LE(0, texture);
        // A single particle is enough: the colour is read from its first vertex.
        DustParticle* particle = cloud.Take(texture, pool);
        ASSERT_NE(nullptr, particle);
        particle->width = 10.0f;
        capture.TakeAll();

        // Draws the cloud and returns the colour of the first recorded vertex. Camera and planet
        // stay put between calls, so a difference can only come from the sky properties.
        const auto drawnColor = [&]() {
            device.Device().ClearLog();
            layers.RenderPlanetCloud(planet, cloud, camera);
            Prim3DVertex vertex{};
            EXPECT_LE(sizeof(vertex), device.Device().VertexBytes().size());
            std::memcpy(&vertex, device.Device().VertexBytes().data(), sizeof(vertex));
            return vertex.diffuse;
        };
        // Has to run before any properties are set, as this is the case without a sky.
        const uint32_t white = drawnColor();
        SkyboxRenderer::Properties record;
        record.skyboxName = u"SkyDust";
        record.dustCloudColor = Color(0.5f, 0.25f, 1.0f, 0.75f);
        g_SkyboxRenderer.AddProperties(record);
        // The pointer goes to the renderer's own entry, so the record has to be added first and
        // the list kept until the drawing is done.
        g_SkyboxRenderer.SetBackdropProperties(&g_SkyboxRenderer.GetProperties()[0]);
        const uint32_t tinted = drawnColor();
        // The renderer is global, so the entry is removed before it can tint another test's dust.
        g_SkyboxRenderer.ClearProperties();

        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f).GetPacked() & 0x00ffffffu, white & 0x00ffffffu);
        // The mask leaves out the top byte, the alpha, so the 0.75 of the sky's colour plays no
        // part in this comparison.
        EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 1.0f).GetPacked() & 0x00ffffffu, tinted & 0x00ffffffu);
        EXPECT_EQ(white & 0xff000000u, tinted & 0xff000000u) << "the sky's alpha gives way to the distance's";
        // The pool is declared after the cloud and is therefore destroyed first. Clearing here
        // gives the particle back while the pool still exists.
        cloud.Clear();
        capture.ExpectNone();
    }
}
