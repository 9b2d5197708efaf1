#include "Game/Galaxy/Galaxy.h"

#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/Types/EmpireWindowNodeDef.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"
#include "Support/TestGalaxy.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The game of a real galaxy built from the mini galaxy's scenario.
        class MiniGalaxyGame final : public GalaxyGame
        {
        public:
            explicit MiniGalaxyGame(MiniGalaxy& mini) : m_Mini(mini) {}
            const GalaxyScenarioDef* GetScenarioDef() const override { return &m_Mini.def; }
            std::span<const int> GetStarNames() const override { return m_Mini.starNames; }
            std::span<const int> GetPlanetNames() const override { return m_Mini.planetNames; }
            const PlayerSetup* GetPlayerSetup() const override { return &m_Mini.players; }

        private:
            // The pointers and spans handed out above lead straight into this object, so it must
            // outlive the game and the galaxy that asks the game for them.
            MiniGalaxy& m_Mini;
        };

        // A galaxy over a pool of stand-in entities, its systems started
        // (no generator, no pip clouds). A destruction may ask for further
        // releases (onDestroy), as an owner's destructor would.
        class PoolGalaxy final : public Galaxy
        {
        public:
            // The base is built before the member pool, so at that point it gets no more than the
            // address of an object still to be constructed. The capacities are set in the body,
            // where the pool exists.
            PoolGalaxy() : Galaxy(&pool) { pool.SetPoolCapacities(); }
            // Owned types (buffs, weapons) go with their owners in a game; here every entity goes.
            ~PoolGalaxy() override
            {
                // Done here and not left to the base: by the time the base destructor runs, the
                // pool is gone and the DestroyEntity override below is no longer reached. A test
                // that has already shut its galaxy down skips this.
                if (IsStartedUp())
                {
                    ShutDownEmpty();
                }
                pool.FreeAll();
            }

            void ShutDownEmpty()
            {
                // The hook may capture locals of the test by reference. Those declared after the
                // galaxy are already destroyed when this runs from the destructor, so it must not
                // be called any more.
                onDestroy = nullptr;
                // Entities still waiting for their flush are in no type list, so the loop below
                // would miss them.
                FlushCreatedEntities();
                for (int type = 0; type < EntityType::EnumSize; ++type)
                {
                    // Releasing while walking the list is possible because a release only marks
                    // the entity; it leaves the list when the releases are processed. One that was
                    // released earlier is not queued twice.
                    for (Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
                    {
                        ReleaseEntity(*entity);
                    }
                }
                ProcessReleases();
                // The players' shut-down announces the active player's reset.
                ReportCapture announcement;
                Shutdown(false);
                const std::vector<std::u16string> whats = announcement.TakeWhats();
                // The one announcement is demanded and not just swallowed, so a second report
                // during the shut-down fails the test. The emptiness check below guards the index
                // 0.
                EXPECT_EQ(1u, whats.size());
                EXPECT_TRUE(!whats.empty() && whats[0].starts_with(u"SetActivePlayerIndex:-1"));
            }

            using Galaxy::SetInReadContents;
            using Galaxy::StartUpSystems;

            // The new entity has its ID at once, but neither the type lists nor GetEntityByID know
            // it before the next FlushCreatedEntities.
            Entity* Make(EntityType::Enum type) { return CreateEntity(EntityDefName(StandInDefName(type).c_str())); }

            void DestroyEntity(Entity& entity) override
            {
                ++destroyed;
                // Read before the base call, since the entity must not be touched once it has been
                // destroyed.
                const int id = entity.GetEntityID();
                Galaxy::DestroyEntity(entity);
                if (onDestroy)
                {
                    onDestroy(id);
                }
            }

            EntityPool pool;
            int destroyed = 0;
            // Called after the entity is gone, hence with its ID only. It may release further
            // entities and may even process releases again from inside the running flush.
            std::function<void(int id)> onDestroy;
        };

        // The lookup as a walk of the type lists: in type order, the first
        // match of each list, the last list's match winning; a match being
        // released answers NULL.
        Entity* FindByWalk(const Galaxy& galaxy, int id)
        {
            Entity* found = nullptr;
            for (int type = 0; type < EntityType::EnumSize; ++type)
            {
                for (Entity* entity : *galaxy.GetEntityListOfType(EntityType::Enum(type)))
                {
                    if (entity->GetEntityID() == id)
                    {
                        // Leaves the inner loop only. If a frigate and a buff both carry ID 3, the
                        // walk goes on to the later type, whose match replaces the earlier one.
                        found = entity;
                        break;
                    }
                }
            }
            // The winning match alone decides: if it is being released the answer is NULL, even
            // when another entity with the same ID is still alive.
            return found != nullptr && galaxy.IsEntityBeingReleased(*found) ? nullptr : found;
        }

        // Turns the steps of a tick into text, one entry per step with its name and time step, so
        // that a whole tick can be compared as a string.
        struct StepRecorder final : GalaxyTickObserver
        {
            void OnStep(const char16_t* name, float timeStep) override
            {
                std::string line;
                for (const char16_t* c = name; *c != 0; ++c)
                {
                    // Keeps the low byte of each character, which is enough for the plain ASCII
                    // step names.
                    line += char(*c);
                }
                // std::to_string prints six decimals, so a step of 0.01 becomes "0.010000", the
                // form the expected strings use.
                steps.push_back(line + " " + std::to_string(timeStep));
            }
            std::vector<std::string> steps;
        };

        // What the galaxy itself tells the game object, its options and the
        // tutorial, in order.
        struct GalaxyOwnerRecorder final : GalaxyGame, GalaxyGameOptions, GalaxyTutorialNotices
        {
            // Any value other than -1 would do, as -1 is what the galaxy's neutral game answers
            // when none is installed.
            int GetLocalPlayerIndex() const override { return 4; }
            void OnEntityReleased(Entity& entity) override
            {
                lines.push_back("released " + std::to_string(entity.GetEntityID()));
            }
            void StopLoadScreen() override { lines.push_back("load screen stopped"); }
            void OnGalaxyStartup() override { lines.push_back("tutorial started"); }
            void OnGalaxyShutdown() override { lines.push_back("tutorial shut down"); }
            // Shared by all three interfaces, so the order of calls across them can be checked and
            // not only the order within each.
            std::vector<std::string> lines;
        };

        // Moves the global clock at 0.01 s a tick, so tick 50 is 0.5 s. The change of time is
        // announced as a report, which the local capture takes so that it does not show up in the
        // test's own.
        void SetTick(int tick)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            announcement.TakeAll();
        }
    }

    TEST(Galaxy, AnIdleGalaxyHoldsNothingAndGoesSilently)
    {
        ReportCapture capture;
        {
            // Lives in an inner scope, so that anything its destructor reported would be caught by
            // the check after it.
            Galaxy galaxy;
            // Before start-up there is no list at all, as opposed to an empty one, so a caller
            // must not dereference the answer.
            EXPECT_EQ(nullptr, galaxy.GetEntityListOfType(EntityType::Star));
            EXPECT_EQ(nullptr, galaxy.GetSystems());
            EXPECT_EQ(nullptr, galaxy.GetEntityByID(0));
            EXPECT_EQ(nullptr, galaxy.FindNearestStar(GalaxyPosition()));
            // An update before start-up only hides a pending load screen.
            galaxy.RequestLoadScreenStop();
            galaxy.Update();
            EXPECT_FALSE(galaxy.IsLoadScreenStopPending());
            EXPECT_EQ(nullptr, galaxy.GetSystems());
        }
        capture.ExpectNone();
    }

    TEST(Galaxy, CreatedIsFoundFromTheFlushAndReleasedAnswersNullUntilDestroyed)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        galaxy.StartUpSystems();

        Entity* frigate = galaxy.Make(EntityType::Frigate);
        ASSERT_NE(nullptr, frigate);
        EXPECT_EQ(0, frigate->GetEntityID());
        EXPECT_EQ(&galaxy, frigate->GetGalaxy());
        EXPECT_EQ(1, frigate->GetDef()->instanceCount);
        // Between creation and flush the entity has its ID, galaxy and definition, but no lookup
        // finds it yet.
        EXPECT_EQ(nullptr, galaxy.GetEntityByID(0));
        EXPECT_EQ(0, galaxy.GetEntityListOfType(EntityType::Frigate)->Size());

        galaxy.FlushCreatedEntities();
        EXPECT_EQ(frigate, galaxy.GetEntityByID(0));
        EXPECT_EQ(1, galaxy.GetEntityListOfType(EntityType::Frigate)->Size());

        galaxy.ReleaseEntity(*frigate);
        // Releasing twice is harmless: the count below stays at 1, and the entity is destroyed
        // once.
        galaxy.ReleaseEntity(*frigate);
        EXPECT_TRUE(galaxy.IsEntityBeingReleased(*frigate));
        EXPECT_EQ(1, galaxy.GetReleasedEntityCount());
        EXPECT_EQ(nullptr, galaxy.GetEntityByID(0));
        // A released entity stays in its type list until the releases are processed, so code that
        // walks a list has to ask IsEntityBeingReleased, while a lookup by ID already answers
        // NULL.
        EXPECT_EQ(1, galaxy.GetEntityListOfType(EntityType::Frigate)->Size());

        galaxy.ProcessReleases();
        EXPECT_EQ(0, galaxy.GetEntityListOfType(EntityType::Frigate)->Size());
        EXPECT_EQ(1, galaxy.destroyed);
        // The entity was also handed back to the pool, not just taken out of the lists.
        EXPECT_EQ(0, galaxy.pool.GetNumEntitiesCreated());
        // IDs are never reused while the galaxy runs.
        EXPECT_EQ(1, galaxy.Make(EntityType::Frigate)->GetEntityID());
        capture.ExpectNone();
    }

    // A release flushed before the entity's creation was: reported, and the
    // destroyed entity is never registered by a later flush.
    TEST(Galaxy, AnEntityReleasedBeforeItsFlushIsDestroyedAndNeverRegistered)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        galaxy.StartUpSystems();
        Entity* early = galaxy.Make(EntityType::Frigate);
        Entity* kept = galaxy.Make(EntityType::Frigate);
        ASSERT_NE(nullptr, early);
        galaxy.ReleaseEntity(*early);
        galaxy.ProcessReleases();
        // The text of the condition that failed: the entity to be destroyed was still among the
        // created ones.
        capture.Expect({u"!m_CreatedEntities.Contains(*i)"});
        EXPECT_EQ(1, galaxy.destroyed);
        // The destroyed entity was taken out of the waiting ones as well, or the flush below would
        // register a dangling pointer. Only the second one is left.
        EXPECT_EQ(1, galaxy.GetCreatedEntityCount());
        galaxy.FlushCreatedEntities();
        const EntityList& frigates = *galaxy.GetEntityListOfType(EntityType::Frigate);
        ASSERT_EQ(1, frigates.Size());
        EXPECT_EQ(kept, *frigates.ConstBegin());
        capture.ExpectNone();
    }

    // Each destruction releases the next of a long chain: the one release
    // flush of the tick keeps going, in a loop, until nothing is left.
    TEST(Galaxy, ACascadeOfReleasesDuringDestructionEndsInOneTick)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        galaxy.StartUpSystems();
        // Long enough that a flush calling itself for each new release would nest 5000 deep on the
        // stack.
        constexpr int CHAIN = 5000;
        for (int i = 0; i < CHAIN; ++i)
        {
            galaxy.Make(EntityType::Debris);
        }
        galaxy.FlushCreatedEntities();
        // Entity 0 releases 1, 1 releases 2 and so on. Destroying 4999 looks for 5000, finds
        // nothing and so ends the chain.
        galaxy.onDestroy = [&](int id) {
            if (Entity* next = galaxy.GetEntityByID(id + 1))
            {
                galaxy.ReleaseEntity(*next);
            }
        };
        galaxy.ReleaseEntity(*galaxy.GetEntityByID(0));
        galaxy.ProcessReleases();
        EXPECT_EQ(CHAIN, galaxy.destroyed);
        EXPECT_EQ(0, galaxy.GetEntityListOfType(EntityType::Debris)->Size());
        // Nothing may be left queued, since a leftover release would be put off to a later tick.
        EXPECT_EQ(0, galaxy.GetReleasedEntityCount());
        capture.ExpectNone();
    }

    // A flush asked for inside a destruction destroys what was released
    // since; the outer flush goes on with its own batch, each entity destroyed
    // once and in release order, and the next flush starts afresh.
    TEST(Galaxy, AFlushInsideADestructionLeavesTheOuterBatchToTheOuterFlush)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        galaxy.StartUpSystems();
        // IDs 0 to 2 form the outer batch, 5 to 7 the inner one, and 3 goes in a flush of its own.
        // Entity 4 is never released and is the one left in the list at the end.
        for (int i = 0; i < 8; ++i)
        {
            galaxy.Make(EntityType::Debris);
        }
        galaxy.FlushCreatedEntities();
        std::vector<int> order;
        galaxy.onDestroy = [&](int id) {
            order.push_back(id);
            // As many as the outer batch: a batch shared with the inner
            // flush would be overwritten in place, and lose entity 2.
            if (id == 1)
            {
                for (int released : {5, 6, 7})
                {
                    galaxy.ReleaseEntity(*galaxy.GetEntityByID(released));
                }
                // Runs while the outer flush is between entities 1 and 2. It destroys 5, 6 and 7
                // before it returns, and only then does the outer flush go on to 2.
                galaxy.ProcessReleases();
            }
        };
        for (int id : {0, 1, 2})
        {
            galaxy.ReleaseEntity(*galaxy.GetEntityByID(id));
        }
        galaxy.ProcessReleases();
        EXPECT_EQ((std::vector<int>{0, 1, 5, 6, 7, 2}), order);
        galaxy.ReleaseEntity(*galaxy.GetEntityByID(3));
        galaxy.ProcessReleases();
        EXPECT_EQ((std::vector<int>{0, 1, 5, 6, 7, 2, 3}), order);
        // Seven destructions for seven releases: no entity was destroyed twice and none was
        // skipped.
        EXPECT_EQ(7, galaxy.destroyed);
        EXPECT_EQ(1, galaxy.GetEntityListOfType(EntityType::Debris)->Size());
        EXPECT_EQ(0, galaxy.GetReleasedEntityCount());
        capture.ExpectNone();
    }

    // Random scripts of creations (some under IDs a saved game gave:
    // duplicates, negatives, huge ones), releases and flushes: the index
    // answers every ID as the walk of the type lists does.
    TEST(Galaxy, TheIndexAgreesWithTheWalkOnRandomScripts)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        const EntityType::Enum types[] = {EntityType::Frigate, EntityType::Debris, EntityType::Buff,
                                          EntityType::Weapon, EntityType::Fighter};
        // The 3 is listed twice to make duplicates more frequent, and 0, 3 and 7 can also clash
        // with IDs the galaxy counts out itself. A billion and the largest int are far beyond what
        // an array indexed by ID could reasonably span, and -5 has no place in one.
        const int savedIDs[] = {3, 3, 7, -5, 2147483647, 1000000000, 0};
        for (int seed = 1; seed <= 4; ++seed)
        {
            SCOPED_TRACE(seed);
            PoolGalaxy galaxy;
            galaxy.StartUpSystems();
            RandomStream random;
            // Fixed seeds make a failing script repeatable; the trace names the seed and the
            // assertion the step.
            random.Seed(seed);
            // The entities not yet released, flushed or not. One is dropped from here as soon as
            // it is released, so the script never touches a pointer whose entity may have been
            // destroyed.
            std::vector<Entity*> live;
            for (int step = 0; step < 400; ++step)
            {
                // Of ten actions four create, two create under a saved ID, two release, one
                // flushes and one flushes and destroys. A release drawn while nothing is alive
                // falls through to the last branch.
                const int action = random.RandomIndex(10);
                if (action < 4)
                {
                    live.push_back(galaxy.Make(types[random.RandomIndex(5)]));
                }
                else if (action < 6)
                {
                    // The script plays the part of a loader: it sets the ID and the galaxy itself,
                    // before the next flush registers the entity. The flag goes off again at once,
                    // so that later creations count as ordinary ones.
                    galaxy.SetInReadContents(true);
                    Entity* read = galaxy.Make(types[random.RandomIndex(5)]);
                    galaxy.SetInReadContents(false);
                    read->SetEntityID(savedIDs[random.RandomIndex(7)]);
                    read->SetGalaxy(&galaxy);
                    live.push_back(read);
                }
                else if (action < 8 && !live.empty())
                {
                    const int index = random.RandomIndex(int(live.size()));
                    // The entity may still be waiting for its flush, so a release ahead of
                    // registration is part of the scripts too.
                    galaxy.ReleaseEntity(*live[index]);
                    live.erase(live.begin() + index);
                }
                else if (action == 8)
                {
                    galaxy.FlushCreatedEntities();
                }
                else
                {
                    // The flush has to come first: processing the release of an entity not yet
                    // registered is reported, and this test expects no reports.
                    galaxy.FlushCreatedEntities();
                    galaxy.ProcessReleases();
                }
                // Compared after each step, not just at the end, so states between a release and
                // its processing count too. The list mixes saved IDs, counted ones and -1, which
                // no entity is given here.
                for (int id : {0, 1, 2, 3, 7, 20, 100, -5, 2147483647, 1000000000, -1})
                {
                    // Stops at the first difference, because the steps after it would go on from a
                    // state that is already wrong.
                    ASSERT_EQ(FindByWalk(galaxy, id), galaxy.GetEntityByID(id)) << "step " << step << " id " << id;
                }
            }
            galaxy.FlushCreatedEntities();
        }
        capture.ExpectNone();
    }

    // The table's steps at the chosen ticks: their order, their intervals
    // and time steps (10 ticks 0.1 s, 50 ticks 0.5 s, 100 ticks 1 s).
    TEST(Galaxy, TheTickRunsItsTableInOrderAtItsIntervals)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        galaxy.StartUpSystems();
        StepRecorder recorder;
        galaxy.GetSystems()->SetTickObserver(&recorder);
        // The steps with an interval of one tick. They run on each tick tried below, with the
        // slower ones slotted in between at their fixed places.
        const std::string every = "spatial 0.010000,sensor 0.010000,ai 0.010000,stars 0.010000,starBases 0.010000,"
                                  "damage 0.010000,debris 0.010000,planetModules 0.010000,market 0.010000,diplomaticVictory 0.010000,victoryConditions 0.010000";
        // An interval is due when it divides the tick: at 10 the steps of 0.1 s join, and at 50, a
        // multiple of 10, both these and the steps of 0.5 s.
        const std::vector<std::pair<int, std::string>> expected = {
            {1, every},
            {10, "spatial 0.010000,sensor 0.010000,ai 0.010000,stars 0.010000,starBases 0.010000,"
                 "squadPositions 0.100000,entryVehicles 0.100000,damage 0.010000,shipPhysics 0.100000,"
                 "collisions 0.100000,smallShipPhysics 0.100000,cannonShells 0.100000,debris 0.010000,"
                 "planetModules 0.010000,market 0.010000,diplomaticVictory 0.010000,victoryConditions 0.010000"},
            {50, "spatial 0.010000,sensor 0.010000,orbit 0.500000,planets 0.500000,ai 0.010000,stars 0.010000,"
                 "starBases 0.010000,squads 0.500000,squadPositions 0.100000,entryVehicles 0.100000,"
                 "damage 0.010000,shipPhysics 0.100000,collisions 0.100000,smallShipPhysics 0.100000,"
                 "antiMatterPools 0.500000,buffs 0.500000,cannonShells 0.100000,abilities 0.500000,"
                 "debris 0.010000,planetModules 0.010000,market 0.010000,diplomaticVictory 0.010000,victoryConditions 0.010000"},
        };
        // 100 is a multiple of 1, 10, 50 and 100, so everything runs except the rankings.
        const std::string at100 =
            "spatial 0.010000,sensor 0.010000,research 1.000000,players 1.000000,capitalShips 1.000000,"
            "orbit 0.500000,planets 0.500000,ai 0.010000,spaceMines 1.000000,stars 0.010000,starBases 0.010000,"
            "squads 0.500000,squadPositions 0.100000,entryVehicles 0.100000,frigates 1.000000,damage 0.010000,"
            "shipPhysics 0.100000,collisions 0.100000,smallShipPhysics 0.100000,antiMatterPools 0.500000,"
            "buffs 0.500000,cannonShells 0.100000,abilities 0.500000,cargoShips 1.000000,pirateRaids 1.000000,"
            "debris 0.010000,planetModules 0.010000,market 0.010000,diplomaticVictory 0.010000,victoryConditions 0.010000";
        // The rankings come only every 5000 ticks, with a time step of 50 s. Tick 0 gives the same
        // list, as 0 is a multiple of each interval.
        const std::string at5000 =
            "spatial 0.010000,sensor 0.010000,research 1.000000,players 1.000000,rankings 50.000000,"
            "capitalShips 1.000000,orbit 0.500000,planets 0.500000,ai 0.010000,spaceMines 1.000000,"
            "stars 0.010000,starBases 0.010000,squads 0.500000,squadPositions 0.100000,entryVehicles 0.100000,"
            "frigates 1.000000,damage 0.010000,shipPhysics 0.100000,collisions 0.100000,"
            "smallShipPhysics 0.100000,antiMatterPools 0.500000,buffs 0.500000,cannonShells 0.100000,"
            "abilities 0.500000,cargoShips 1.000000,pirateRaids 1.000000,debris 0.010000,planetModules 0.010000,"
            "market 0.010000,diplomaticVictory 0.010000,victoryConditions 0.010000";
        // Game time only goes forward.
        std::vector<std::pair<int, std::string>> cases = {{0, at5000}};
        // Inserted in rising order, giving the ticks 0, 1, 10, 50, 100, 150 and 5000.
        cases.insert(cases.end(), expected.begin(), expected.end());
        cases.emplace_back(100, at100);
        // 150 divides by 50 but not by 100, so the steps of tick 50 are expected again and those
        // of 1 s must stay out.
        cases.emplace_back(150, expected[2].second);
        cases.emplace_back(5000, at5000);
        for (const auto& [tick, steps] : cases)
        {
            SCOPED_TRACE(tick);
            // Cleared before each update, as the recorder keeps adding to the same list.
            recorder.steps.clear();
            SetTick(tick);
            galaxy.Update();
            std::string joined;
            for (const std::string& step : recorder.steps)
            {
                joined += (joined.empty() ? "" : ",") + step;
            }
            EXPECT_EQ(steps, joined);
        }
        // The clock is global, so it is put back for whatever test runs next.
        SetTick(0);
        capture.ExpectNone();
    }

    // Distances in one sector; of two stars at the same distance the first
    // listed wins, and an empty list gives NULL.
    TEST(Galaxy, TheNearestEntityIsTheFirstOfTheClosest)
    {
        ReportCapture capture;
        TestWorld world;
        EntityList stars;
        EXPECT_EQ(nullptr, Galaxy::FindNearestEntity(stars, GalaxyPosition()));
        // Seen from the origin the distances are 50, 20, 20 and 90, so the second and third star
        // tie.
        const float xs[] = {50.0f, -20.0f, 20.0f, 90.0f};
        for (float x : xs)
        {
            TestEntity& star = world.Create(TestKind::Star);
            star.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
            stars.PushBack(&star);
        }
        // A copy in the list's own order, so the checks can name a star by its place there.
        const std::vector<Entity*> listed(stars.begin(), stars.end());
        EXPECT_EQ(listed[1], Galaxy::FindNearestEntity(stars, GalaxyPosition()));
        // From 60 the distances are 10, 80, 40 and 30, so the first star wins.
        EXPECT_EQ(listed[0], Galaxy::FindNearestEntity(stars, GalaxyPosition(0, 0, 0, Vector3(60.0f, 0.0f, 0.0f))));
        // From 1000 they are 950, 1020, 980 and 910: the nearest is found however far away it is.
        EXPECT_EQ(listed[3], Galaxy::FindNearestEntity(stars, GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f))));
        capture.ExpectNone();
    }

    // The galaxy's own steps reach what its owner installed; taking it out
    // again leaves the neutral answers.
    TEST(Galaxy, ItsOwnStepsReachTheInstalledGameOptionsAndTutorial)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        GalaxyOwnerRecorder owner;
        // The same object is installed in three roles, each through its own setter, and each has
        // to be taken out separately.
        galaxy.SetGame(&owner);
        galaxy.SetGameOptions(&owner);
        galaxy.SetTutorialNotices(&owner);
        EXPECT_EQ(4, galaxy.GetGame().GetLocalPlayerIndex());

        galaxy.StartUpSystems();
        Entity* frigate = galaxy.Make(EntityType::Frigate);
        ASSERT_NE(nullptr, frigate);
        galaxy.FlushCreatedEntities();
        // The request only sets a mark; the load screen is stopped by the next update.
        galaxy.RequestLoadScreenStop();
        SetTick(1);
        galaxy.Update();
        galaxy.ReleaseEntity(*frigate);
        galaxy.ProcessReleases();
        // Called here and not left to the destructor, so that the tutorial's shut-down is recorded
        // while the owner is still installed. The frigate is already gone, so there is no second
        // "released" line.
        galaxy.ShutDownEmpty();
        SetTick(0);
        EXPECT_EQ(
            (std::vector<std::string>{"tutorial started", "load screen stopped", "released 0", "tutorial shut down"}),
            owner.lines);

        // The owner is declared after the galaxy and so is destroyed first; the galaxy must not
        // keep pointers to it.
        galaxy.SetGame(nullptr);
        galaxy.SetGameOptions(nullptr);
        galaxy.SetTutorialNotices(nullptr);
        EXPECT_EQ(-1, galaxy.GetGame().GetLocalPlayerIndex());
        galaxy.RequestLoadScreenStop();
        galaxy.Update();
        // Still the four lines from before: the request and the update after the removal no longer
        // reach the former owner.
        EXPECT_EQ(4u, owner.lines.size());
        capture.ExpectNone();
    }

    // A new game's music: allowed, and a theme change due at once. The last
    // planet lost by bombing is kept until the galaxy shuts down.
    TEST(Galaxy, StartUpResetsTheMusicAndShutDownForgetsTheLostPlanet)
    {
        ReportCapture capture;
        ScopedStandInEntities standIns;
        PoolGalaxy galaxy;
        // Switched off beforehand, so that the check below can only pass if the start-up switches
        // it on.
        g_MusicSystem.SetAllowMusic(false);
        galaxy.StartUpSystems();
        EXPECT_TRUE(g_MusicSystem.IsMusicAllowed());
        EXPECT_TRUE(g_MusicSystem.IsTrackChangePending());
        // The music system is global and outlives the galaxy, so the permission and the pending
        // change left by the start-up are cleared again.
        g_MusicSystem.SetAllowMusic(false);
        g_MusicSystem.RestartChangeTimer();

        EXPECT_FALSE(galaxy.IsPlanetLost());
        EXPECT_EQ(-1, galaxy.GetLostPlanetPlayerIndex());
        galaxy.OnPlanetLostByBombing(3);
        // The later loss replaces the earlier one, so player 1 is the answer and not 3.
        galaxy.OnPlanetLostByBombing(1);
        EXPECT_TRUE(galaxy.IsPlanetLost());
        EXPECT_EQ(1, galaxy.GetLostPlanetPlayerIndex());
        galaxy.ShutDownEmpty();
        EXPECT_FALSE(galaxy.IsPlanetLost());
        EXPECT_EQ(-1, galaxy.GetLostPlanetPlayerIndex());
        capture.ExpectNone();
    }

    // Start-up builds the galaxy from a copy of the setup, whose options are
    // the game's; a second start-up keeps the first; shut-down puts a
    // default one back.
    TEST(Galaxy, StartUpBuildsFromACopyOfTheSetupUntilShutDown)
    {
        ReportCapture capture;
        // Declared before the game and the galaxy, because the game keeps a reference to it and
        // must find it alive until the galaxy is gone.
        MiniGalaxy mini;
        // The pip clouds' node, which the start-up makes.
        mini.Records().Add<EmpireWindowNodeDef>(EntityType::EmpireWindowNode, u"EmpireWindowNode");
        // A copy of its own, so the changes here do not touch the setup kept in the mini galaxy.
        // Both flags are set so that their return to false after the shut-down can be seen.
        GalaxySetup setup = mini.setup;
        setup.gameOptions.areTeamsLocked = true;
        setup.isOutOfPlaneMovementEnabled = true;
        mini.Prepare(setup);
        MiniGalaxyGame game(mini);
        TestGalaxy galaxy(false);
        galaxy.SetGame(&game);
        {
            // The player system names the active player as it takes the setup.
            ReportCapture quiet;
            galaxy.GetPlayerSystem()->SetPlayerSetup(mini.players);
            quiet.TakeAll();
        }

        galaxy.Startup(setup);
        // Stops here if the start-up failed, since the entity lists read below would then be
        // missing.
        ASSERT_TRUE(galaxy.IsStartedUp());
        EXPECT_EQ(2, galaxy.GetStarEntities()->Size());
        EXPECT_EQ(6, galaxy.GetPlanetEntities()->Size());
        // The route finder's storage holds every body before the first search.
        EXPECT_EQ(galaxy.GetOrbitBodyEntities()->Size(), galaxy.GetPathFinder().GetOpenNodeCapacity());
        // The two stars and six planets counted above make at least eight bodies. The check also
        // keeps the equality before it from holding on two empty values.
        EXPECT_GE(galaxy.GetPathFinder().GetOpenNodeCapacity(), 8);
        // Changes the caller's setup after the start-up. The galaxy still names the mini galaxy's
        // scenario, so it works on its own copy.
        setup.scenarioFileName = u"MapB";
        EXPECT_EQ(std::u16string(MiniGalaxy::SCENARIO_NAME), galaxy.GetGalaxySetup().scenarioFileName.Get());
        EXPECT_TRUE(galaxy.GetGalaxySetup().isOutOfPlaneMovementEnabled);
        EXPECT_TRUE(galaxy.AreTeamsLocked());
        capture.ExpectNone();

        galaxy.Startup(setup);
        // Not empty, not restarted: said as the first and the last report.
        const std::vector<std::u16string> restart = capture.TakeWhats();
        ASSERT_FALSE(restart.empty());
        // Only the first and last reports are pinned down, so others may come in between.
        EXPECT_EQ(u"m_IsStartedUp == false", restart.front());
        EXPECT_EQ(u"!m_IsStartedUp", restart.back());
        // The second start-up was given MapB, so the old name and the unchanged star count show
        // that the running galaxy was kept.
        EXPECT_EQ(std::u16string(MiniGalaxy::SCENARIO_NAME), galaxy.GetGalaxySetup().scenarioFileName.Get());
        EXPECT_EQ(2, galaxy.GetStarEntities()->Size());

        galaxy.ShutDownAndEmpty();
        EXPECT_TRUE(galaxy.GetGalaxySetup().scenarioFileName.IsEmpty());
        EXPECT_FALSE(galaxy.GetGalaxySetup().isOutOfPlaneMovementEnabled);
        EXPECT_FALSE(galaxy.AreTeamsLocked());
        galaxy.SetGame(nullptr);
        capture.ExpectNone();
    }
}
