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
#include <random>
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

namespace Kvar::Test
{
    namespace
    {
        // Holders that take, re-take and drop targets (some without a word),
        // leave the list and join it again, between releases; entities are
        // named by their place in the script's pool.
        struct ScriptedHolding
        {
            std::vector<TestEntity*> pool;
            std::set<std::pair<int, int>> held;
            std::vector<int> visited;

            int IndexOf(const Entity& entity) const
            {
                for (int i = 0; i < int(pool.size()); ++i)
                {
                    if (pool[i] == &entity)
                    {
                        return i;
                    }
                }
                return -1;
            }

            // The holders of a target as a walk of the list meets them.
            std::vector<int> HoldersInListOrder(const IndexedEntityList& list, int target) const
            {
                std::vector<int> holders;
                for (const Entity* listed : list.GetList())
                {
                    const int index = IndexOf(*listed);
                    if (held.count({index, target}) != 0)
                    {
                        holders.push_back(index);
                    }
                }
                return holders;
            }
        };

        ScriptedHolding* s_Scripted = nullptr;

        bool ScriptHolds(const Entity& holder, const Entity& target)
        {
            return s_Scripted->held.count({s_Scripted->IndexOf(holder), s_Scripted->IndexOf(target)}) != 0;
        }

        void ScriptNotesHeld(Entity& holder, TargetHolders& notes)
        {
            const int index = s_Scripted->IndexOf(holder);
            for (const auto& [from, to] : s_Scripted->held)
            {
                if (from == index)
                {
                    notes.Note(holder, s_Scripted->pool[size_t(to)]);
                }
            }
        }

        // Only a visit that finds the target held counts: a visit of a
        // holder that let go finds nothing to drop.
        void ScriptDrops(Entity& holder, Entity& target)
        {
            const std::pair<int, int> key{s_Scripted->IndexOf(holder), s_Scripted->IndexOf(target)};
            if (s_Scripted->held.erase(key) != 0)
            {
                s_Scripted->visited.push_back(key.first);
            }
        }
    }

    // Every release reaches exactly the listed holders that hold the target,
    // in list order, as a walk of the whole list would, however often the
    // same holder noted the same target before (a repeated note is skipped
    // or kept, and the notes pruned, without changing who is reached).
    TEST(TargetHolders, RandomScriptOfNotesAndReleasesReachesWhatAWalkOfTheListReaches)
    {
        ReportCapture capture;
        TestWorld world;
        constexpr int POOL = 14;
        ScriptedHolding script;
        IndexedEntityList list;
        for (int i = 0; i < POOL; ++i)
        {
            script.pool.push_back(&world.Create(TestKind::Frigate));
            list.PushBack(*script.pool.back());
        }
        TargetHolders holders(list, &ScriptHolds, &ScriptNotesHeld);
        s_Scripted = &script;
        std::mt19937 random(76);
        const auto draw = [&random](int count) { return int(random() % uint32_t(count)); };
        int releases = 0;
        int reached = 0;
        for (int step = 0; step < 6000; ++step)
        {
            const int holder = draw(POOL);
            // Few targets, so that many holders share one and re-take it often.
            const int target = draw(4);
            const int kind = draw(100);
            if (kind < 55)
            {
                if (holder != target)
                {
                    script.held.insert({holder, target});
                    holders.Note(*script.pool[size_t(holder)], script.pool[size_t(target)]);
                }
            }
            else if (kind < 70)
            {
                script.held.erase({holder, target});
            }
            else if (kind < 80)
            {
                Entity& entity = *script.pool[size_t(holder)];
                if (list.Contains(entity))
                {
                    list.Erase(entity);
                }
                else
                {
                    list.PushBack(entity);
                    holders.NoteHeld(entity);
                }
            }
            else
            {
                const std::vector<int> expected = script.HoldersInListOrder(list, target);
                script.visited.clear();
                holders.Visit(*script.pool[size_t(target)], kind % 2 == 0, &ScriptDrops);
                ASSERT_EQ(expected, script.visited) << "step " << step;
                ++releases;
                reached += int(expected.size());
            }
        }
        // The script did reach holders, many of them more than once.
        EXPECT_GT(releases, 1000);
        EXPECT_GT(reached, releases);
        s_Scripted = nullptr;
        capture.ExpectNone();
    }

    // MakeRoom, run between ticks, moves no notes: targets noted before it
    // (in the first block of notes, the map at its old size) and after it
    // (in the block it adds) are reached as a walk of the list reaches them.
    TEST(TargetHolders, NotesTakenBeforeAndAfterMakeRoomAreReachedInListOrder)
    {
        ReportCapture capture;
        TestWorld world;
        // More targets than the first block of notes has places, fewer first.
        constexpr int FIRST = 40;
        constexpr int ALL = 150;
        ScriptedHolding script;
        IndexedEntityList list;
        for (int i = 0; i < ALL; ++i)
        {
            script.pool.push_back(&world.Create(TestKind::Frigate));
        }
        TargetHolders holders(list, &ScriptHolds, &ScriptNotesHeld);
        s_Scripted = &script;
        // The holders join, room is made between ticks, then each takes a
        // target of its own and the one all share.
        const auto join = [&](int from, int to) {
            for (int i = from; i < to; ++i)
            {
                list.PushBack(*script.pool[size_t(i)]);
                holders.NoteHeld(*script.pool[size_t(i)]);
            }
            holders.MakeRoom();
            for (int i = from; i < to; ++i)
            {
                for (int target : {(i + 1) % ALL, 0})
                {
                    script.held.insert({i, target});
                    holders.Note(*script.pool[size_t(i)], script.pool[size_t(target)]);
                }
            }
        };
        join(0, FIRST);
        join(FIRST, ALL);
        for (int target = ALL - 1; target >= 0; --target)
        {
            const std::vector<int> expected = script.HoldersInListOrder(list, target);
            script.visited.clear();
            holders.Visit(*script.pool[size_t(target)], false, &ScriptDrops);
            EXPECT_EQ(expected, script.visited) << "target " << target;
        }
        EXPECT_TRUE(script.held.empty());
        s_Scripted = nullptr;
        capture.ExpectNone();
    }
}
