// The holders of a target are visited as a walk of the whole list would
// visit them: in list order whatever the order of the notes, with a holder
// that takes the target while an earlier one is visited, and never one that
// left the list or one before the holder being visited.

#include "Game/Galaxy/TargetHolders.h"

#include "Game/Entity/IndexedEntityList.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Who holds what, who was visited, and who takes the target while
        // another is visited; one scene at a time.
        struct HoldingScene
        {
            TargetHolders* holders = nullptr;
            std::set<std::pair<const Entity*, const Entity*>> held;
            std::map<const Entity*, Entity*> takesOnVisit;
            std::vector<int> visited;

            void Take(Entity& holder, const Entity& target)
            {
                held.insert({&holder, &target});
                holders->Note(holder, &target);
            }
        };

        HoldingScene* s_HoldingScene = nullptr;

        bool SceneHolds(const Entity& holder, const Entity& target)
        {
            return s_HoldingScene->held.count({&holder, &target}) != 0;
        }

        void SceneNotesNothing(Entity&, TargetHolders&) {}

        void SceneDrops(Entity& holder, Entity& target)
        {
            s_HoldingScene->visited.push_back(holder.GetEntityID());
            s_HoldingScene->held.erase({&holder, &target});
            const auto taker = s_HoldingScene->takesOnVisit.find(&holder);
            if (taker != s_HoldingScene->takesOnVisit.end())
            {
                s_HoldingScene->Take(*taker->second, target);
            }
        }
    }

    TEST(TargetHolders, HoldersAreVisitedInListOrderWithThoseThatTakeTheTargetOnTheWay)
    {
        ReportCapture capture;
        TestWorld world;
        // Listed in this order; the target is listed between c and d.
        TestEntity& a = world.Create(TestKind::Frigate);
        TestEntity& b = world.Create(TestKind::Frigate);
        TestEntity& c = world.Create(TestKind::Frigate);
        TestEntity& target = world.Create(TestKind::Frigate);
        TestEntity& d = world.Create(TestKind::Frigate);
        TestEntity& e = world.Create(TestKind::Frigate);
        TestEntity& unlisted = world.Create(TestKind::Frigate);
        IndexedEntityList list;
        for (TestEntity* entity : {&a, &b, &c, &target, &d, &e})
        {
            list.PushBack(*entity);
        }
        TargetHolders holders(list, &SceneHolds, &SceneNotesNothing);
        HoldingScene scene;
        scene.holders = &holders;
        s_HoldingScene = &scene;

        scene.Take(e, target);
        scene.Take(d, target);
        scene.Take(b, target);
        scene.Take(unlisted, target);
        // c, behind b, takes it while b is visited and is reached; a, ahead
        // of d, takes it while d is visited and is not.
        scene.takesOnVisit = {{&b, &c}, {&d, &a}};
        // e leaves before the visit.
        list.Erase(e);

        holders.Visit(target, true, &SceneDrops);
        EXPECT_EQ((std::vector<int>{b.GetEntityID(), c.GetEntityID(), target.GetEntityID(), d.GetEntityID()}),
                  scene.visited);

        // Only a still holds it; without the target's own visit, a alone is visited.
        scene.visited.clear();
        scene.takesOnVisit.clear();
        holders.Visit(target, false, &SceneDrops);
        EXPECT_EQ(std::vector<int>{a.GetEntityID()}, scene.visited);

        // A holder listed again is a new holder: its old notes do not reach it.
        list.Erase(b);
        list.PushBack(b);
        scene.held.insert({&b, &target});
        scene.visited.clear();
        holders.Visit(target, false, &SceneDrops);
        EXPECT_TRUE(scene.visited.empty());
        s_HoldingScene = nullptr;
        capture.ExpectNone();
    }
}
