// The AI update system's schedule on the real galaxy: which updater takes
// which entity, when each step runs, what a dead unit gets, and that a load
// in the middle of the lists goes on with the same sequence of steps.

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Galaxy/AIUpdateSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyPosition.h"

#include "Support/EndOfGameIgnoredSwitches.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The recording AI: every step that runs, as "<step> <entity ID>".
        struct AIStepRecorder final : AIStepObserver
        {
            void OnAIStep(Step step, Entity& entity) override
            {
                steps.push_back(std::to_string(int(step)) + " " + std::to_string(entity.GetEntityID()));
                ++counts[step][entity.GetEntityID()];
                ticks[step][entity.GetEntityID()].push_back(g_TimeSystem.GetGameTimeTick());
            }
            int Count(Step step, const Entity& entity) const
            {
                const auto kind = counts.find(step);
                if (kind == counts.end())
                {
                    return 0;
                }
                const auto found = kind->second.find(entity.GetEntityID());
                return found != kind->second.end() ? found->second : 0;
            }
            std::vector<std::string> steps;
            std::map<Step, std::map<int, int>> counts;
            std::map<Step, std::map<int, std::vector<int>>> ticks;
        };

        void SetAITick(int tick)
        {
            // Setting the clock is announced; not these tests' business.
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            announcement.TakeAll();
        }

        // Ticks first .. last - 1 of the galaxy.
        void RunAITicks(TestGalaxy& galaxy, int first, int last)
        {
            for (int tick = first; tick < last; ++tick)
            {
                SetAITick(tick);
                galaxy.Update();
            }
        }

        const EntityStaggerUpdater& Updater(TestGalaxy& galaxy, AIUpdateSystem::UpdaterKind kind)
        {
            return galaxy.GetSystems()->ai.GetUpdater(kind);
        }
    }

    // Ten players each get their AI step once per 1000 ticks, one every 100
    // ticks; the player of index 10 gets its step but is never among those
    // that make alliance offers.
    TEST(AIUpdateSystem, EveryPlayerThinksOncePerThousandTicksAndOnlyNormalOnesMakeOffers)
    {
        ReportCapture capture;
        SetAITick(0);
        TestGalaxyRecords records;
        EndOfGameIgnoredSwitches switches;
        TestGalaxy galaxy;
        galaxy.SetDebugSwitches(&switches);
        TestGalaxyRecords::AddPlayers(galaxy, 10, 1);
        Entity& other = *galaxy.GetPlayer(10);
        AIStepRecorder recorder;
        galaxy.GetSystems()->ai.SetStepObserver(&recorder);

        EXPECT_EQ(11, Updater(galaxy, AIUpdateSystem::AllPlayers).GetEntityCount());
        EXPECT_EQ(10, Updater(galaxy, AIUpdateSystem::NormalPlayers).GetEntityCount());
        EXPECT_FALSE(Updater(galaxy, AIUpdateSystem::NormalPlayers).GetEntities().Contains(&other));

        RunAITicks(galaxy, 0, 3000);
        const EntityList& players = *galaxy.GetPlayerEntities();
        ASSERT_EQ(11, players.Size());
        for (const Entity* player : players)
        {
            // The carried share of a player per tick is a float: a step may
            // fall one tick late.
            const std::vector<int>& at = recorder.ticks[AIStepObserver::PlayerAIStep][player->GetEntityID()];
            ASSERT_GE(at.size(), 2u) << player->GetEntityID();
            for (size_t i = 1; i < at.size(); ++i)
            {
                EXPECT_NEAR(1000, at[i] - at[i - 1], 1) << player->GetEntityID();
            }
        }
        // No player is computer controlled here, so none makes offers.
        EXPECT_EQ(0, int(recorder.counts.count(AIStepObserver::AllianceOffers)));
        galaxy.GetSystems()->ai.SetStepObserver(nullptr);
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Units go to the first updater of their kinds; a unit that died keeps
    // its place until its release but gets no step; a planet gets its step
    // every 5 ticks.
    TEST(AIUpdateSystem, UnitsGetTheirStepsWhileAliveAndPlanetsEveryFifthTick)
    {
        ReportCapture capture;
        SetAITick(0);
        TestGalaxyRecords records;
        EndOfGameIgnoredSwitches switches;
        TestGalaxy galaxy;
        galaxy.SetDebugSwitches(&switches);
        TestGalaxyRecords::AddPlayers(galaxy, 1);
        Entity& planet = TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition());
        Entity& alive = TestGalaxyRecords::PlaceFrigate(galaxy, 0, GalaxyPosition());
        Entity& dying = TestGalaxyRecords::PlaceFrigate(galaxy, 0, GalaxyPosition());
        galaxy.FlushCreatedEntities();
        EXPECT_EQ(2, Updater(galaxy, AIUpdateSystem::Frigates).GetEntityCount());
        EXPECT_EQ(1, Updater(galaxy, AIUpdateSystem::Planets).GetEntityCount());
        for (AIUpdateSystem::UpdaterKind kind : {AIUpdateSystem::CapitalShips, AIUpdateSystem::Squads,
                                                 AIUpdateSystem::Fighters, AIUpdateSystem::Modules,
                                                 AIUpdateSystem::StarBases, AIUpdateSystem::SpaceMines})
        {
            EXPECT_EQ(0, Updater(galaxy, kind).GetEntityCount()) << int(kind);
        }
        AIStepRecorder recorder;
        galaxy.GetSystems()->ai.SetStepObserver(&recorder);

        RunAITicks(galaxy, 0, 100);
        // Each unit's order step once per 50 ticks (the carried float share
        // may put the second one past tick 99), one unit's slow step a tick.
        EXPECT_NEAR(2, recorder.Count(AIStepObserver::FastOrder, alive), 1);
        EXPECT_NEAR(2, recorder.Count(AIStepObserver::FastOrder, dying), 1);
        EXPECT_EQ(50, recorder.Count(AIStepObserver::SlowOrder, alive));
        EXPECT_EQ(50, recorder.Count(AIStepObserver::SlowOrder, dying));
        EXPECT_EQ(20, recorder.Count(AIStepObserver::SlowPlanet, planet));

        // Killed in a tick whose slow step falls on it: until its release at
        // the end of the tick it keeps its place and is skipped.
        int dyingIndex = 0;
        for (const Entity* listed : Updater(galaxy, AIUpdateSystem::Frigates).GetEntities())
        {
            if (listed == &dying)
            {
                break;
            }
            ++dyingIndex;
        }
        if (Updater(galaxy, AIUpdateSystem::Frigates).GetSlowCursorIndex() != dyingIndex)
        {
            RunAITicks(galaxy, 100, 101);
        }
        ASSERT_EQ(dyingIndex, Updater(galaxy, AIUpdateSystem::Frigates).GetSlowCursorIndex());
        dying.GetIDamagePtr()->ApplyDamage(nullptr, 1000.0f, true, false, DamageInfo());
        ASSERT_TRUE(dying.GetIDamagePtr()->IsDead());
        const int dyingID = dying.GetEntityID();
        recorder.counts.clear();
        RunAITicks(galaxy, 101, 102);
        EXPECT_EQ(0, recorder.counts[AIStepObserver::FastOrder][dyingID]);
        EXPECT_EQ(0, recorder.counts[AIStepObserver::SlowOrder][dyingID]);
        EXPECT_EQ(0, recorder.Count(AIStepObserver::SlowOrder, alive));
        // Released, it leaves its updater.
        if (Updater(galaxy, AIUpdateSystem::Frigates).GetEntityCount() == 2)
        {
            galaxy.ReleaseEntity(dying);
            galaxy.ProcessReleases();
        }
        EXPECT_EQ(1, Updater(galaxy, AIUpdateSystem::Frigates).GetEntityCount());
        galaxy.GetSystems()->ai.SetStepObserver(nullptr);
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Saved with the cursors in the middle of the lists, the loaded galaxy
    // goes on with the same steps in the same order as the one that ran on.
    TEST(AIUpdateSystem, CursorsSavedMidListContinueTheSameSequence)
    {
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            ReportCapture capture;
            SetAITick(0);
            TestGalaxyRecords records;
            std::string saved;
            std::vector<std::string> expected;
            {
                TestGalaxy galaxy;
                TestGalaxyRecords::AddPlayers(galaxy, 3);
                for (int i = 0; i < 7; ++i)
                {
                    TestGalaxyRecords::PlaceFrigate(galaxy, i % 3, GalaxyPosition());
                }
                TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition());
                TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition());
                galaxy.FlushCreatedEntities();
                RunAITicks(galaxy, 0, 333);
                EXPECT_NE(0, Updater(galaxy, AIUpdateSystem::Frigates).GetSlowCursorIndex());
                saved = SaveGalaxy(galaxy, form);
                AIStepRecorder recorder;
                galaxy.GetSystems()->ai.SetStepObserver(&recorder);
                RunAITicks(galaxy, 333, 1400);
                galaxy.GetSystems()->ai.SetStepObserver(nullptr);
                expected = recorder.steps;
                galaxy.ShutDownAndEmpty();
            }
            SetAITick(333);
            TestGalaxy loaded(false);
            ASSERT_TRUE(LoadGalaxy(saved, loaded));
            EXPECT_EQ(saved, SaveGalaxy(loaded, form));
            AIStepRecorder recorder;
            loaded.GetSystems()->ai.SetStepObserver(&recorder);
            RunAITicks(loaded, 333, 1400);
            loaded.GetSystems()->ai.SetStepObserver(nullptr);
            EXPECT_EQ(expected, recorder.steps);
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }
}
