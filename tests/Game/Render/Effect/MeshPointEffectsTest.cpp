/*
 * Checks how CollectMeshPointEffects turns the names of a ship's mesh points into callbacks. A
 * name that starts with the tag is passed on without it, and a match beyond the maximum is
 * reported instead. The callback here merely records what it receives, so the tests can compare
 * the list afterwards.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Render/Effect/MeshPointEffectCallback.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test::MeshPointEffectsTests
{
    namespace
    {
        // Stands in for FlairEffects<N>: N places, each filled once.
        template <int N>
        class TestFlairEffects final : public MeshPointEffectCallback
        {
        public:
            static constexpr int SIZE = N;

            void OnMeshPointEffect(int meshPointIndex, const char16_t* effectName) override
            {
                // Stores its own copy of the name and does not check N, so a call beyond the
                // maximum would show up as an extra entry.
                received.emplace_back(meshPointIndex, effectName);
            }

            std::vector<std::pair<int, std::u16string>> received;
        };

        void SetPoints(Mesh& mesh, std::initializer_list<const char16_t*> names)
        {
            // Makes the mesh count as loaded and gives it the file name that the report prints;
            // the points are then replaced.
            mesh.GetData().LoadFromFile(u"Flagship.mesh");
            auto& points = mesh.GetData().GetPoints();
            points.SetSize(int(names.size()));
            int i = 0;
            for (const char16_t* name : names)
            {
                points[i++].m_Name = name;
            }
        }

        class MeshPointEffectsTest : public ::testing::Test
        {
        protected:
            ReportCapture capture;
            TestWorld world;
            // Refers into world, which must therefore be declared before it.
            TestEntity& ship = world.Create(TestKind::Mesh);
            Mesh mesh{Mesh::TextureOptions()};
        };
    }

    TEST_F(MeshPointEffectsTest, PointsBeyondTheMaximumAreReportedAndOnlyNamesStartingWithTheTagCount)
    {
        SetPoints(mesh, {u"Flair-Beacon", u"Exhaust", u"xFlair-a", u"Flair-Glow"});
        // Discards anything reported while loading, so that only the collector's report is
        // compared below.
        capture.TakeAll();
        ship.hasMesh = true;
        ship.currentMesh = &mesh;
        TestFlairEffects<1> flair;
        // Flair-Beacon takes the only place, Exhaust and xFlair-a do not start with the tag, and
        // Flair-Glow is one too many. The result is still true.
        EXPECT_TRUE(CollectMeshPointEffects(ship, u"Flair", u"Flair-", TestFlairEffects<1>::SIZE, flair));
        ASSERT_EQ(1u, flair.received.size());
        EXPECT_EQ(0, flair.received[0].first);
        EXPECT_EQ(u"Beacon", flair.received[0].second);
        capture.Expect({u"*** No more room for 'Flair' effect.\n\nEntity: " +
                        std::u16string(ship.GetDef()->name.GetText()) +
                        u"\nMesh: Flagship.mesh\nMesh Point: Flair-Glow\nEffect Name: Glow\nMax Count: 1\n"});
    }

    TEST_F(MeshPointEffectsTest, NoMeshGivesFalseAndAMeshWithoutPointsTrue)
    {
        TestFlairEffects<10> flair;
        EXPECT_FALSE(CollectMeshPointEffects(ship, u"Build", u"Build-", 10, flair));
        ship.hasMesh = true;
        ship.currentMesh = &mesh;
        // Not loaded yet.
        EXPECT_FALSE(CollectMeshPointEffects(ship, u"Build", u"Build-", 10, flair));
        SetPoints(mesh, {});
        capture.TakeAll();
        // The result tells whether there was a loaded mesh to search, not whether an effect was
        // found.
        EXPECT_TRUE(CollectMeshPointEffects(ship, u"Build", u"Build-", 10, flair));
        EXPECT_TRUE(flair.received.empty());
    }
}
