/*
 * Checks rules that decide what the main view shows: which bodies may be drawn as meshes, how
 * icons are ordered, and how far they are dimmed. The first two run on a mini galaxy started by
 * the fixture and go through the entities' render interfaces, for the main camera. The debug
 * switches are replaced by an object whose set the test fills. The dimming factors are plain
 * arithmetic on distances and need neither galaxy nor fixture.
 */
#include "Game/Render/VisibilitySystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Render/MainViewIconSystem.h"

#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/TestMainView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The debug menu's mesh switches, as a test sets them.
        class MeshSwitches final : public GalaxyViewDebugOptions
        {
        public:
            // Install hands back the options in force until now, and the destructor puts them
            // back, so the replacement lasts as long as this object. The set is declared before
            // the pointer and so is already built when the object is installed.
            MeshSwitches() : m_pPrevious(Install(this)) {}
            ~MeshSwitches() override { Install(m_pPrevious); }
            // A kind is forced only if its number is in the set, so assigning the set states all
            // the switches at once.
            bool IsMeshForcedVisible(ForcedMesh kind) const override { return forced.count(int(kind)) != 0; }

            std::set<int> forced;

        private:
            const GalaxyViewDebugOptions* m_pPrevious;
        };

        class VisibilityRulesTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure here keeps gtest from running the test body on a galaxy that did
                // not start. The reports made while starting are then dropped, so that ExpectNone
                // speaks for the test alone.
                ASSERT_TRUE(mini.Start());
                capture.TakeAll();
            }

            // Needs a started world with at least one star, as it dereferences the first element.
            Entity& Star() { return **mini.World().GetStarEntities()->begin(); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::MiniGalaxy mini;
            Kvar::Test::TestMainView view;
            // Declared last and so destroyed first: the earlier options are back in force before
            // the view and the galaxy go.
            MeshSwitches switches;
        };

        // The mini galaxy's constants draw no mesh at any distance, so only
        // the front end and the debug switches make candidates of its bodies.
        TEST_F(VisibilityRulesTest, StarsAndPlanetsBecomeMeshCandidatesByTheirOwnSwitchesAndTheFrontEnd)
        {
            using Forced = GalaxyViewDebugOptions::ForcedMesh;
            Entity& planet = mini.Planet(u"West1");
            struct Row
            {
                const char* what;
                std::set<int> forced;
                bool isFrontEndOpen;
                bool star;
                bool planet;
            };
            // Each switch acts on its own kind of body. The open front end makes the planet a
            // candidate but not the star.
            const Row rows[] = {
                {"nothing", {}, false, false, false},
                {"stars forced", {int(Forced::Star)}, false, true, false},
                {"planets forced", {int(Forced::Planet)}, false, false, true},
                {"others forced", {int(Forced::Other)}, false, false, false},
                {"front end", {}, true, false, true},
            };
            for (const Row& row : rows)
            {
                switches.forced = row.forced;
                EXPECT_EQ(row.star, VisibilitySystem::IsMeshCandidate(Star(), CameraID::Main, row.isFrontEndOpen))
                    << row.what;
                EXPECT_EQ(row.planet, VisibilitySystem::IsMeshCandidate(planet, CameraID::Main, row.isFrontEndOpen))
                    << row.what;
            }
            // Hidden from rendering: a star is still forced, never by its own mesh.
            switches.forced = {};
            planet.GetIRenderPtr()->SetHidden(true);
            EXPECT_FALSE(VisibilitySystem::IsMeshVisible(planet, CameraID::Main));
            planet.GetIRenderPtr()->SetHidden(false);
            capture.ExpectNone();
        }

        // The ties matter here: West1 and East1 share 9, and West0, West2 and East2 share 5. An
        // unstable sort could swap them; the expected order keeps each group as it was listed and
        // puts East0, at 1, last.
        TEST_F(VisibilityRulesTest, IconsAreSortedFarthestFirstAndEqualDistancesKeepTheirOrder)
        {
            const char16_t* const names[] = {u"West0", u"West1", u"West2", u"East0", u"East1", u"East2"};
            const float distances[] = {5.0f, 9.0f, 5.0f, 1.0f, 9.0f, 5.0f};
            std::vector<Entity*> list;
            for (int i = 0; i < 6; ++i)
            {
                Entity& planet = mini.Planet(names[i]);
                // The sort reads the distance stored for the camera it is given, so setting the
                // main camera's entry is enough.
                planet.GetIRenderPtr()->GetVisibility(CameraID::Main).m_DistanceToCamera = distances[i];
                list.push_back(&planet);
            }
            std::vector<Entity*> scratch;
            VisibilitySystem::SortFarthestFirst(list, scratch, CameraID::Main);
            const std::vector<Entity*> expected = {&mini.Planet(u"West1"), &mini.Planet(u"East1"),
                                                   &mini.Planet(u"West0"), &mini.Planet(u"West2"),
                                                   &mini.Planet(u"East2"), &mini.Planet(u"East0")};
            EXPECT_EQ(expected, list);
            // The result is in the list itself; the caller's scratch list comes back empty.
            EXPECT_TRUE(scratch.empty());
            capture.ExpectNone();
        }

        TEST(MainViewIconDimming, TheFactorsAreTheirLimitsWhereTheDataGivesNoRange)
        {
            struct Row
            {
                float distance;
                float radius;
                float expected;
            };
            // The factor rises in a straight line from 0.2 at the centre to 1 at the radius and
            // stays there. At 50 of 100 it is 0.2 + 0.8 * 0.5 = 0.6.
            const Row nearWell[] = {
                {0.0f, 100.0f, 0.2f}, {50.0f, 100.0f, 0.6f}, {100.0f, 100.0f, 1.0f}, {400.0f, 100.0f, 1.0f},
                // A well of no size: the camera is at its edge or beyond.
                {0.0f, 0.0f, 1.0f},   {30.0f, 0.0f, 1.0f},
            };
            for (const Row& row : nearWell)
            {
                const float factor = MainViewIconSystem::GetNearWellAlphaFactor(row.distance, row.radius);
                EXPECT_FLOAT_EQ(row.expected, factor) << row.distance << " " << row.radius;
            }
            struct Band
            {
                float distance;
                float nearThreshold;
                float farThreshold;
                float expected;
            };
            // Between the thresholds the factor is the share of the way covered: (2000 - 1000) /
            // (3000 - 1000) = 0.5. Outside them it is held at 0 or 1. With equal thresholds the
            // threshold itself already counts as far, so 999 gives 0 and 1000 gives 1.
            const Band distant[] = {
                {0.0f, 1000.0f, 3000.0f, 0.0f},    {1000.0f, 1000.0f, 3000.0f, 0.0f},
                {2000.0f, 1000.0f, 3000.0f, 0.5f}, {3000.0f, 1000.0f, 3000.0f, 1.0f},
                {9000.0f, 1000.0f, 3000.0f, 1.0f},
                // Equal thresholds: a step, never a division by zero.
                {999.0f, 1000.0f, 1000.0f, 0.0f},  {1000.0f, 1000.0f, 1000.0f, 1.0f},
                {0.0f, 0.0f, 0.0f, 1.0f},
            };
            for (const Band& row : distant)
            {
                const float factor =
                    MainViewIconSystem::GetDistantSystemAlphaFactor(row.distance, row.nearThreshold, row.farThreshold);
                // Zero divided by zero would give NaN; testing for it separately makes a failure
                // name its cause.
                EXPECT_FALSE(std::isnan(factor));
                EXPECT_FLOAT_EQ(row.expected, factor) << row.distance << " " << row.nearThreshold;
            }
        }
    }
}
