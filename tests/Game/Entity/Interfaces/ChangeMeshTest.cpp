/*
 * Checks how an entity picks its mesh from a list of conditional entries, when star base level
 * requirements count as met, and how an entity's orbit body and star are found. The mesh test
 * drives IChangeMesh through a subclass that only logs its hooks, so both the chosen index and the
 * order of load, release, apply and clear can be compared. Its steps share one ship, one
 * definition and one log, so their order matters.
 */
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Records what the entity type is asked to do, in order.
        class LevelMeshes final : public IChangeMesh<10>
        {
        public:
            explicit LevelMeshes(const IChangeMeshDef<10>* definition) : IChangeMesh<10>(definition) {}

            void LoadMesh(const char16_t* meshName) override { calls.push_back("load " + Narrow(meshName)); }
            void ReleaseMesh() override { calls.push_back("release"); }
            void ApplyMeshInfo(int index) override { calls.push_back("apply " + std::to_string(index)); }
            void ClearMeshInfo() override { calls.push_back("clear"); }

            // Shared by the four hooks above. It grows until a test empties it, so expected lists
            // must cover everything since the last clear.
            std::vector<std::string> calls;
        };

        MeshNameInfo<10> Entry(const char16_t* mesh, MeshLevelSourceType::Enum criteria, const char16_t* subject)
        {
            MeshNameInfo<10> info;
            info.meshName = mesh;
            info.criteriaType = criteria;
            // A null subject leaves the prerequisite list empty, which is how the Base entry comes
            // to fit with no research at all.
            if (subject != nullptr)
            {
                info.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(subject), 1));
            }
            return info;
        }
    }

    TEST(ChangeMesh, TheLastEntryWhoseResearchIsMetWins)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.SetPlayerIndex(0, 0);
        IChangeMeshDef<10> def;
        def.meshNameInfos.Add(Entry(u"Base", MeshLevelSourceType::None, nullptr));
        def.meshNameInfos.Add(Entry(u"ArmorA", MeshLevelSourceType::Research, u"Research_A"));
        def.meshNameInfos.Add(Entry(u"ArmorB", MeshLevelSourceType::Research, u"Research_B"));
        LevelMeshes meshes(&def);

        struct Case
        {
            const char* name;
            std::map<std::u16string, int> research;
            int index;
        };
        // With both researched, entries 1 and 2 both qualify and 2 is expected, so a definition's
        // order is its priority.
        const Case cases[] = {
            {"neither", {}, 0},
            {"A only", {{u"Research_A", 1}}, 1},
            {"B only", {{u"Research_B", 1}}, 2},
            {"both", {{u"Research_A", 1}, {u"Research_B", 1}}, 2},
        };
        for (const Case& c : cases)
        {
            // Replaces the whole map, so no research carries over from the case before.
            world.Player(0).researchLevels = c.research;
            EXPECT_EQ(meshes.GetMeshIndex(ship), c.index) << c.name;
        }

        // The first choice loads without a change; a loss of research swaps back down.
        world.Player(0).researchLevels = {{u"Research_A", 1}, {u"Research_B", 1}};
        meshes.UpdateMesh(ship);
        // Research is unchanged here, so this call must log nothing: the list below holds one
        // group of four for ArmorB, not two.
        meshes.UpdateMesh(ship);
        world.Player(0).researchLevels = {};
        meshes.UpdateMesh(ship);
        EXPECT_EQ(meshes.GetMeshIndexInUse(), 0);
        EXPECT_EQ(meshes.calls, (std::vector<std::string>{"clear", "release", "load ArmorB", "apply 2", "clear",
                                                          "release", "load Base", "apply 0"}));
        // Without an owner no research counts.
        ship.SetPlayerIndex(-1, 0);
        // Research_A alone gave index 1 in the table above, so the 0 expected here comes from the
        // missing owner.
        world.Player(0).researchLevels = {{u"Research_A", 1}};
        EXPECT_EQ(meshes.GetMeshIndex(ship), 0);

        // Drops the eight calls logged so far, which would otherwise shift the count and the
        // position checked below.
        meshes.calls.clear();
        meshes.PrecacheMeshes();
        EXPECT_EQ(meshes.calls.size(), 12u);
        EXPECT_EQ(meshes.calls[4], "load ArmorA");
        capture.ExpectNone();
    }

    TEST(ChangeMesh, StarBaseRequirementsCountWholeLevelsOfEveryProperty)
    {
        StarBaseLevelRequirements requirements;
        // An empty list is met even when every property reads zero.
        EXPECT_TRUE(requirements.AreMetBy([](StarBaseUpgradePropertyType::Enum) { return 0.0f; }));
        StarBaseLevelRequirements::StarBaseLevelRequirement first;
        first.upgradePropertyType = static_cast<StarBaseUpgradePropertyType::Enum>(0);
        first.upgradeLevel = 2;
        StarBaseLevelRequirements::StarBaseLevelRequirement second;
        second.upgradePropertyType = static_cast<StarBaseUpgradePropertyType::Enum>(1);
        second.upgradeLevel = 3;
        requirements.requirements.Add(first);
        requirements.requirements.Add(second);
        struct Case
        {
            float firstValue;
            float secondValue;
            bool met;
        };
        // Levels are not rounded up: in the second case 2.9 satisfies the required 2, but the
        // other 2.9 falls short of 3. In the third, 3.5 cannot make up for 1.9 against 2.
        // Exceeding a level, as 5.0 does, is fine.
        const Case cases[] = {{2.0f, 3.0f, true}, {2.9f, 2.9f, false}, {1.9f, 3.5f, false}, {5.0f, 3.0f, true}};
        for (const Case& c : cases)
        {
            EXPECT_EQ(requirements.AreMetBy([&c](StarBaseUpgradePropertyType::Enum type) {
                return int(type) == 0 ? c.firstValue : c.secondValue;
            }),
                      c.met)
                << c.firstValue << " " << c.secondValue;
        }
    }

    TEST(ChangeMesh, WellAndStarOfAnEntity)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::Frigate);
        // Builds the chain ship, planet, star. The ship's star is thus two parents up, while a
        // planet counts as its own orbit body.
        planet.SetParent(&star);
        ship.SetParent(&planet);
        EXPECT_EQ(GetEntityOrbitBody(&ship), &planet);
        EXPECT_EQ(GetEntityOrbitBody(&planet), &planet);
        EXPECT_EQ(GetEntityStar(&ship), &star);
        EXPECT_EQ(GetEntityOrbitBody(nullptr), nullptr);
        EXPECT_EQ(GetEntityStar(nullptr), nullptr);
        capture.ExpectNone();
    }
}
