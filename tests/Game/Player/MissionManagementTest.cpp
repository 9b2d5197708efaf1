// A computer player's missions: made, run in priority order, finished and
// released, found, and saved as a list of IDs.

#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Player/MissionManagement.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/DebugTextCapture.h"
#include "Support/MissionGame.h"
#include "Support/TestAttackPlanetMission.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Reads the IDs off in list order, so comparing two results checks the order of the
        // entities as well as which ones are there. An empty list gives an empty vector.
        std::vector<int> MissionIDsOf(const EntityList& list)
        {
            std::vector<int> ids;
            for (const Entity* entity : list)
            {
                ids.push_back(entity->GetEntityID());
            }
            return ids;
        }
    }

    // Each creation operation makes a started mission of its kind for the
    // owner, with the kind's priority, target and source.
    TEST(MissionManagement, TheCreationOperationsMakeStartedMissionsOfTheirKind)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        Entity& home = m.Planet(0);
        MissionManagement& missions = m.Missions(0);
        struct Case
        {
            const char* name;
            Entity* mission;
            MissionType::Enum type;
            Entity* target;
            int source;
            float priority;
        };
        // Building the table is what creates the missions: a braced list is evaluated from left to
        // right, so the six start operations run in row order. The checks after the loop pick rows
        // 3, 4 and 5 by index, so a row added or moved above them means changing those indexes
        // too.
        const Case cases[] = {
            {"mines", missions.StartBuildMinesMission(&planet), MissionType::BuildMines, &planet, 0, 14.0f},
            {"foster", missions.StartFosterRelationshipsMission(&planet), MissionType::FosterRelationships, &planet, 0,
             15.0f},
            {"explore", missions.StartExploreMission(), MissionType::Explore, nullptr, 0, 15.0f},
            {"own raid", missions.StartRaidMission(-1, &planet, &home, true), MissionType::Raid, &planet, 0, 5.0f},
            {"quest raid", missions.StartRaidMission(1, &planet, &home, false), MissionType::Raid, &planet, 1, 5.0f},
            {"attack", missions.StartAttackPlanetMission(&planet, AIAttackType::AttackQuest, 1, true),
             MissionType::AttackPlanet, &planet, 1, 20.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ASSERT_NE(nullptr, c.mission);
            const IMission& mission = *c.mission->GetIMissionPtr();
            EXPECT_EQ(c.type, mission.GetMissionType());
            EXPECT_FALSE(mission.IsDone());
            EXPECT_EQ(0, mission.GetPlayerOwnerIndex());
            // The own raid is started with -1 as its source and still expects 0, the owner's
            // index, while the quest raid is started with 1 and keeps it. The mines, foster and
            // explore operations take no source at all and also end with the owner's.
            EXPECT_EQ(c.source, mission.GetSourcePlayerIndex());
            EXPECT_EQ(c.priority, mission.GetPriority());
            EXPECT_EQ(c.target, mission.GetTarget());
            EXPECT_EQ(m.World().GetPlayer(0), mission.GetPlayerOwner());
        }
        // The raid's start names the raided player; the creation then its return planet and quest flag.
        const IMissionRaid& raid = *cases[3].mission->GetIMissionRaidPtr();
        EXPECT_EQ(1, raid.GetTargetPlayerIndex());
        EXPECT_EQ(&home, raid.GetReturnPlanet());
        EXPECT_TRUE(raid.IsPirateQuest());
        EXPECT_FALSE(cases[4].mission->GetIMissionRaidPtr()->IsPirateQuest());
        const IMissionAttackPlanet& attack = *cases[5].mission->GetIMissionAttackPlanetPtr();
        EXPECT_EQ(AIAttackType::AttackQuest, attack.GetAttackType());
        EXPECT_TRUE(attack.IsTargetFixed());
        EXPECT_EQ(Mission_AttackPlanet::AssembleForLaunch, dynamic_cast<Mission_AttackPlanet&>(*cases[5].mission).GetState());
        EXPECT_EQ(6, missions.GetMissions().Size());

        // CreateMission alone makes a mission that is not started.
        Entity* made = missions.CreateMission(EntityDefName(u"MissionColonize"), &planet, 0, 3.0f);
        ASSERT_NE(nullptr, made);
        // A mission that has not been started reads as done. An Update at this point would
        // therefore remove it without running it, so a caller of CreateMission has to start the
        // mission first.
        EXPECT_TRUE(made->GetIMissionPtr()->IsDone());
        m.capture.ExpectNone();
    }

    // Update runs the missions by priority, equal priorities in their order
    // (attack missions of different types too), removes a done one without
    // running it and one that finished in its update in the same pass.
    TEST(MissionManagement, UpdateRunsByPriorityAndRemovesWhatFinishes)
    {
        MissionGame m{MissionGame::AttackClass::StandIn};
        Entity& planet = m.Planet(1);
        MissionManagement& missions = m.Missions(0);
        std::vector<int> log;
        // The missions are created from low to high priority, the reverse of the order they must
        // run in, so creation order alone cannot give the expected log. The three at 12 differ in
        // attack type, which must not affect their order among themselves.
        TestAttackPlanetMission& low = m.StandInAttack(0, &planet, AIAttackType::AttackPlanet, 10.0f);
        TestAttackPlanetMission& first = m.StandInAttack(0, &planet, AIAttackType::ClearOrbit, 12.0f);
        TestAttackPlanetMission& finishing = m.StandInAttack(0, &planet, AIAttackType::DefendPlanet, 12.0f);
        TestAttackPlanetMission& last = m.StandInAttack(0, &planet, AIAttackType::AttackQuest, 12.0f);
        TestAttackPlanetMission& high = m.StandInAttack(0, &planet, AIAttackType::DefendPlanet, 20.0f);
        TestAttackPlanetMission& done = m.StandInAttack(0, &planet, AIAttackType::AttackQuest, 30.0f);
        for (TestAttackPlanetMission* mission : {&low, &first, &finishing, &last, &high, &done})
        {
            mission->updateLog = &log;
        }
        finishing.finishOnUpdate = true;
        // Finished before the update and given the highest priority, 30: if a done mission were
        // still run, its ID would stand first in the log.
        done.Finish();
        // The IDs are copied now because the final look-up comes after ProcessReleases, when the
        // mission objects may no longer be read.
        const int finishingID = finishing.GetEntityID();
        const int doneID = done.GetEntityID();

        missions.Update();
        // From the priorities 20, 12, 12, 12 and 10: the one at 20 runs first, the three at 12
        // follow in creation order, and the one at 10 comes last. The mission that finishes itself
        // is logged, as it did run, and the one behind it must not be skipped when it is taken
        // out.
        EXPECT_EQ((std::vector<int>{high.GetEntityID(), first.GetEntityID(), finishingID, last.GetEntityID(),
                                    low.GetEntityID()}),
                  log);
        EXPECT_EQ((std::vector<int>{high.GetEntityID(), first.GetEntityID(), last.GetEntityID(), low.GetEntityID()}),
                  MissionIDsOf(missions.GetMissions()));
        // Both removed missions were finished once and wait for the release flush, reset.
        for (int id : {finishingID, doneID})
        {
            auto* removed = dynamic_cast<TestAttackPlanetMission*>(m.World().Find(id));
            ASSERT_NE(nullptr, removed);
            // The count is 1 for two different reasons: one mission finished itself during the
            // update, the other was finished by the test beforehand. Removal must not finish
            // either of them a second time.
            EXPECT_EQ(1, removed->finishes);
            EXPECT_TRUE(m.World().IsEntityBeingReleased(*removed));
            EXPECT_EQ(-1.0f, removed->GetPriority());
            EXPECT_EQ(-1, removed->GetPlayerOwnerIndex());
            EXPECT_EQ(-1, removed->GetSourcePlayerIndex());
            EXPECT_EQ(nullptr, removed->GetTarget());
        }
        // Removal only marks an entity for release, and the object stays findable until this call.
        // That is why the loop above could still look both up and read their fields.
        m.World().ProcessReleases();
        EXPECT_EQ(nullptr, m.World().Find(finishingID));
        m.capture.ExpectNone();
    }

    // Removing a running mission finishes it; releasing every mission empties
    // the list and every roster, so nothing is reported as unreleased.
    TEST(MissionManagement, RemovingFinishesOnceAndReleasingEmptiesEverything)
    {
        MissionGame m{MissionGame::AttackClass::StandIn};
        Entity& planet = m.Planet(1);
        MissionManagement& missions = m.Missions(0);
        TestAttackPlanetMission& attack = m.StandInAttack(0, &planet, AIAttackType::AttackPlanet, 10.0f);
        Entity& ship = m.Ship(u"FrigateScout", 0);
        attack.AddToRoster(ship);
        // AddToRoster also sets the ship's own pointer to its mission, and it is this pointer that
        // removal has to clear; left set, it would outlive the mission.
        EXPECT_EQ(&attack, ship.GetIMissionRosterMemberPtr()->GetMission());

        missions.RemoveMission(attack);
        EXPECT_EQ(1, attack.finishes);
        EXPECT_EQ(nullptr, ship.GetIMissionRosterMemberPtr()->GetMission());
        EXPECT_TRUE(missions.GetMissions().IsEmpty());

        missions.StartExploreMission();
        Entity* mines = missions.StartBuildMinesMission(&planet);
        mines->GetIMissionPtr()->AddToRoster(m.Ship(u"FrigateMiner", 0));
        missions.ReleaseAllMissions();
        EXPECT_TRUE(missions.GetMissions().IsEmpty());
        m.World().ProcessReleases();
        m.capture.ExpectNone();
    }

    // The look-ups go in list order and the counts agree with them;
    // finishing attack missions off a target list leaves the next update to
    // remove them.
    TEST(MissionManagement, FindCollectCountAndFinishAttackMissionsNotTargeted)
    {
        MissionGame m{MissionGame::AttackClass::StandIn};
        Entity& planetA = m.Planet(1);
        Entity& planetB = m.Planet(1);
        MissionManagement& missions = m.Missions(0);
        TestAttackPlanetMission& clearA = m.StandInAttack(0, &planetA, AIAttackType::ClearOrbit, 10.0f);
        // planetB has two attack missions of different types. The three attack missions share the
        // priority 10, so they stay in creation order, and this one is what a search by planet and
        // mission type must find first.
        TestAttackPlanetMission& attackB = m.StandInAttack(0, &planetB, AIAttackType::AttackPlanet, 10.0f);
        TestAttackPlanetMission& clearB = m.StandInAttack(0, &planetB, AIAttackType::ClearOrbit, 10.0f);
        Entity* minesB = missions.StartBuildMinesMission(&planetB);

        EXPECT_EQ(&clearA, missions.FindMission(&planetA, MissionType::AttackPlanet));
        EXPECT_EQ(&attackB, missions.FindMission(&planetB, MissionType::AttackPlanet));
        EXPECT_EQ(minesB, missions.FindMission(&planetB, MissionType::BuildMines));
        EXPECT_EQ(nullptr, missions.FindMission(&planetA, MissionType::BuildMines));
        EntityList found;
        missions.CollectMissions(found, MissionType::AttackPlanet);
        EXPECT_EQ((std::vector<int>{clearA.GetEntityID(), attackB.GetEntityID(), clearB.GetEntityID()}),
                  MissionIDsOf(found));
        // The counts are the lists' sizes.
        EXPECT_EQ(3, missions.CountMissions(MissionType::AttackPlanet));
        EXPECT_EQ(1, missions.CountMissions(MissionType::BuildMines));
        EXPECT_EQ(0, missions.CountMissions(MissionType::Explore));
        found.Clear();
        missions.CollectAttackMissions(found, AIAttackType::ClearOrbit);
        EXPECT_EQ((std::vector<int>{clearA.GetEntityID(), clearB.GetEntityID()}), MissionIDsOf(found));

        EntityList targets;
        targets.PushBack(&planetB);
        // A mission is finished when its attack type matches and its target is not on the list.
        // clearA meets both conditions; clearB's target is listed; attackB has another type and a
        // listed target. Finishing only marks the mission as done, and Update takes it out of the
        // list.
        missions.FinishAttackMissionsNotTargeting(AIAttackType::ClearOrbit, targets);
        EXPECT_TRUE(clearA.IsDone());
        EXPECT_FALSE(clearB.IsDone());
        EXPECT_FALSE(attackB.IsDone());
        missions.Update();
        EXPECT_EQ(0, clearA.updates);
        EXPECT_EQ(nullptr, missions.FindMission(&planetA, MissionType::AttackPlanet));
        m.capture.ExpectNone();
    }

    // An entity leaving the galaxy leaves every roster it is on and every
    // target; ClearTarget drops only targets.
    TEST(MissionManagement, AnEntityRemovedLeavesRostersAndTargets)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        Entity& home = m.Planet(0);
        MissionManagement& missions = m.Missions(0);
        Mission_AttackPlanet& attack = m.Attack(0, &planet, AIAttackType::AttackPlanet, 10.0f);
        Entity* mines = missions.StartBuildMinesMission(&home);
        Entity& ship = m.Ship(u"FrigateScout", 0);
        attack.AddToRoster(ship);

        missions.ClearTarget(home);
        EXPECT_EQ(nullptr, mines->GetIMissionPtr()->GetTarget());
        // The ship is on a roster and the planet is a target, so the same call is tried in both
        // roles. For the ship both ends of the link must go: the roster entry and the ship's
        // pointer to the mission.
        missions.OnEntityRemoved(ship);
        missions.OnEntityRemoved(planet);
        EXPECT_TRUE(attack.GetRoster().IsEmpty());
        EXPECT_EQ(nullptr, ship.GetIMissionRosterMemberPtr()->GetMission());
        EXPECT_EQ(nullptr, attack.GetTarget());
        m.capture.ExpectNone();
    }

    // The list saves as "Missions" of IDs in both forms; an ID that found no
    // entity is reported by the loader and dropped, and the missions learn
    // whose they are again.
    TEST(MissionManagement, TheListSavesAsIDsAndDropsOneThatFindsNothing)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        MissionManagement& missions = m.Missions(0);
        Entity* explore = missions.StartExploreMission();
        Entity* mines = missions.StartBuildMinesMission(&planet);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = WriteArchiveFile(missions, u"missions", form, true);
            // Each saved form is read twice, once with both missions known to the archive's map
            // and once with the mines mission left out, which makes its saved ID one that finds
            // nothing.
            for (bool withMines : {true, false})
            {
                // This second list gets the same mission objects as the first, not copies, because
                // the IDs resolve to the entities registered below. Hence the clean-up at the end
                // of each pass.
                MissionManagement loaded(m.World().GetPlayer(0));
                // The order matters: the map must exist and be filled before the fixups are
                // resolved, and they must be resolved before the map is destroyed. PostLoad comes
                // last, when the list holds real entities, and tells them which list they belong
                // to.
                g_EntityArchive.CreateUIDMap();
                g_EntityArchive.RegisterEntity(nullptr, -1);
                g_EntityArchive.RegisterEntity(explore, explore->GetEntityID());
                if (withMines)
                {
                    g_EntityArchive.RegisterEntity(mines, mines->GetEntityID());
                }
                ReadArchiveFile(saved, loaded, u"missions", true);
                g_EntityArchive.ResolveFixups();
                g_EntityArchive.DestroyUIDMap();
                loaded.PostLoad();
                if (withMines)
                {
                    EXPECT_EQ(MissionIDsOf(missions.GetMissions()), MissionIDsOf(loaded.GetMissions()));
                    EXPECT_EQ(WriteArchiveFile(loaded, u"missions", form, true), saved);
                }
                else
                {
                    m.capture.Expect({u"pInfo != 0"});
                    EXPECT_EQ((std::vector<int>{explore->GetEntityID()}), MissionIDsOf(loaded.GetMissions()));
                }
                EXPECT_EQ(&loaded, explore->GetIMissionPtr()->GetManagement());
                // The missions stay the original list's to release.
                while (!loaded.GetMissions().IsEmpty())
                {
                    // GetMissions gives a const list, hence the cast. Popping changes only the
                    // list, not the missions, and has to happen before loaded goes out of scope at
                    // the end of this pass.
                    const_cast<EntityList&>(loaded.GetMissions()).PopFront();
                }
                // PostLoad pointed the missions at loaded, which is about to be destroyed; without
                // these calls they would keep a dangling pointer to it.
                explore->GetIMissionPtr()->SetManagement(&missions);
                mines->GetIMissionPtr()->SetManagement(&missions);
            }
        }
        m.capture.ExpectNone();
    }

    // The debug view shows the first 21 missions' lines a quarter of the
    // screen from the left.
    TEST(MissionManagement, TheDebugViewShowsAtMostTwentyOneMissions)
    {
        MissionGame m;
        Entity& planet = m.Planet(1);
        MissionManagement& missions = m.Missions(0);
        DebugTextCapture text;
        missions.RenderDebug();
        EXPECT_TRUE(text.Blocks().empty());
        for (int i = 0; i < 22; ++i)
        {
            missions.StartBuildMinesMission(&planet);
        }
        missions.RenderDebug();
        ASSERT_EQ(1u, text.Blocks().size());
        // Two lines per mission: the summary and the roster size.
        EXPECT_EQ(42u, text.Blocks()[0].lines.size());
        EXPECT_EQ(20, text.Blocks()[0].position.y);
        EXPECT_EQ(u"     Roster Size: 0", text.Blocks()[0].lines[1].text);
        m.capture.ExpectNone();
    }
}
