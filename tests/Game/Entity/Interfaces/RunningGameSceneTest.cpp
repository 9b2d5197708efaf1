// Answers a running game gives in one scene of real players, planets,
// frigates, fleets, missions and star bases: player 0 is this machine's and
// owns its home planet; player 1 is a computer player that taunts it. Each
// row starts from a fresh scene and asks one question whose answer the
// players see.

#include "Engine/String/StringSystem.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/TargetConstraintTests.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/StarBase.h"
#include "Game/Entity/Types/StarBaseDef.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Passed to MissionGame as a member initialiser of Scene, so these records exist before
        // the first planet or ship is made. The frigate's ModuleConstructor role is what the buff
        // row later tests for.
        void AddSceneRecords(RecordDefinitions& records)
        {
            records.AddPipClouds();
            FrigateDef& constructor = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateConstructor");
            constructor.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            constructor.frigateDef.roles.Add(FrigateRoleType::ModuleConstructor);
            constructor.maxAntiMatter = 0.0f;
            constructor.antiMatterRestoreRate = 0.0f;
            // StarBase needs its entity and definition classes registered here before the record
            // below is added; the frigate above is added without such a step.
            records.Register<StarBase, StarBaseDef>(EntityType::StarBase);
            records.Add<StarBaseDef>(EntityType::StarBase, u"StarBaseA").buildOverTimeDef.baseBuildTime = 10.0f;
        }

        // The home planet "Home" of player 0 and a planet "Yonder" far off
        // that player 1 owns, unseen by player 0; game time 1000 s.
        class Scene
        {
        public:
            // The body runs after the members are built, so the world in m is already complete.
            // Both planets stay valid for the whole row because m owns the world they live in.
            Scene()
            {
                home = &m.Planet(0);
                home->GetINamePtr()->SetName(u"Home");
                yonder = &m.Planet(1, 50000.0f);
                yonder->GetINamePtr()->SetName(u"Yonder");
                World().localPlayerIndex = 0;
                // The two arguments move together at 100 to 1: 100000 with 1000 s here, 100500
                // with 1005 s in the rally row. Keep that ratio when adding a time.
                SetGameTimeQuietly(100000, 1000.0);
                // Drops whatever was reported while the scene was being built, so that the
                // ExpectNone after each row counts only what the row itself caused.
                m.capture.TakeAll();
            }

            TestWorld& World() { return m.World(); }
            // Every ship starts at the home planet, whoever owns it. The fleet and constructor
            // rows depend on that place.
            Entity& Ship(const char16_t* definition, int playerIndex = 0) { return m.Ship(definition, playerIndex, home); }

            // Declared before m, so the string table is there before the game is built and goes
            // away only after the game is gone.
            TestStringTable strings{{{"IDS_TAUNT_RACEA_HostileFleetArrived", "Our fleet reached %s"}}};
            MissionGame m{MissionGame::AttackClass::Real, AddSceneRecords};
            Entity* home = nullptr;
            Entity* yonder = nullptr;
        };

        // Gives -1 for a fleet with no friendly cloud at all, which keeps a lost cloud apart from
        // one that is there but counts 0 ships.
        int FriendlyPips(Entity& fleet)
        {
            const IPipCloud* cloud =
                fleet.GetIPipCloudContainerPtr()->GetPipCloudContainer().GetPipCloud(PipCloudType::FriendlyShips);
            return cloud != nullptr ? cloud->GetEntityCount() : -1;
        }

        // Sends the same taunt twice with different planets and compares the whole chat log, so an
        // extra or missing line fails as surely as a wrong name.
        void TauntNamesItsSubject(Scene& s)
        {
            s.m.HearTaunts(0, {1});
            s.m.game.Player(1).SendTaunt(TauntType::HostileFleetArrived, *s.home);
            // A name the player typed is text, never a format.
            s.yonder->GetINamePtr()->SetName(u"Yon%s%dder");
            // Moves the clock from 1000 s to 2000 s, so that the second taunt is not sent at the
            // same moment as the first.
            SetGameTimeQuietly(200000, 2000.0);
            s.m.game.Player(1).SendTaunt(TauntType::HostileFleetArrived, *s.yonder);
            // The planet name replaces the %s of the template once. If the finished line were
            // formatted again, the %s and %d inside the second name would ask for arguments that
            // nobody passed.
            EXPECT_EQ((std::vector<std::string>{"1 5 Our fleet reached Home", "1 5 Our fleet reached Yon%s%dder"}),
                      s.World().chatPlayerMessages);
        }

        // Counts the pips before the save and again in a second world read from it. Both counts
        // must be 2, one for each ship put in the fleet.
        void FleetKeepsItsCloudThroughASave(Scene& s)
        {
            EntityList ships;
            ships.PushBack(&s.Ship(u"FrigateLight"));
            ships.PushBack(&s.Ship(u"FrigateRaider"));
            Entity* fleet = IFleet::CreateFleetAt(ships, s.home);
            ASSERT_NE(nullptr, fleet);
            s.World().FlushCreatedEntities();
            // Asserted before saving: otherwise a fleet that never had its two pips would look
            // like a fault of the archive.
            ASSERT_EQ(2, FriendlyPips(*fleet));

            const std::string saved = WriteArchiveFile(s.World(), u"world", ArchiveForm::Binary, true);
            // Has as many players as the saved world, so the owner indices in the archive find
            // their players.
            TestWorld loaded(s.World().GetTestPlayerCount());
            loaded.localPlayerIndex = 0;
            ReadArchiveFile(saved, loaded, u"world", true);
            // Looks the fleet up by its ID, which the archive carries over. The pointer in fleet
            // still leads to the first world and would prove nothing about the load.
            Entity* copy = loaded.Find(fleet->GetEntityID());
            ASSERT_NE(nullptr, copy);
            EXPECT_EQ(2, FriendlyPips(*copy));
            // What the load says of the scene's meshless records is not this row's business.
            s.m.capture.TakeAll();
        }

        // Makes the ship through a buff action instead of a shipyard, then reads the planet's list
        // of constructors to see that this path enters it there too.
        void BuffMadeConstructorJoinsItsPlanet(Scene& s)
        {
            Entity& colonist = s.Ship(u"FrigateColony");
            BuffInstantActionParams params;
            // The colonist stands at Home and fills the roles of owner, first spawner and last
            // spawner, so whichever of them the action reads leads to the same place and player.
            params.owner = &colonist;
            params.firstSpawner = &colonist;
            params.firstSpawnerPlayerOwner = s.World().GetPlayer(0);
            params.lastSpawner = &colonist;
            params.level = 0;
            BuffInstantAction action;
            action.buffInstantActionType = BuffInstantActionType::CreateFrigate;
            action.entityTypeToCreate = EntityDefName(u"FrigateConstructor");
            action.spawnCount.SetAllLevels(1.0f);
            BuffReferenceToEffect reference;
            PerformBuffInstantAction(params, action, reference);
            s.World().FlushCreatedEntities();
            // Relies on the new ship being the last entity in the world, which holds only after
            // the flush and as long as nothing else is created in between.
            Entity* made = s.World().Entities().back();
            ASSERT_TRUE(IsModuleConstructor(made));
            const EntityList& constructors = s.home->GetIPlanetPtr()->GetModules()->GetModuleConstructors();
            // Comparing the whole list shows that the ship is in it exactly once, and that the
            // colonist is not.
            EXPECT_EQ(std::vector<int>{made->GetEntityID()}, IDs(constructors));
        }

        // Asks the same ship the same question twice with the same mine report in place. Only its
        // mission changes in between, so the mission alone must turn the answer from true to
        // false.
        void ExplorerPassesMines(Scene& s)
        {
            Entity& ship = s.Ship(u"FrigateAntiMine");
            FleetInfo mines;
            mines.SetRoleValue(FleetInfoRole::Mine, 1.0f);
            s.home->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFleetInfoOfEnemyEntities(mines);
            EXPECT_TRUE(ship.GetIAttackerPtr()->IsAutoAttackForced()) << "reported mines draw a mine clearer";
            Entity* explore = s.m.Missions(0).StartExploreMission();
            ASSERT_NE(nullptr, explore);
            explore->GetIMissionPtr()->AddToRoster(ship);
            // Makes sure the roster really took the ship; without this, the last check could fail
            // for want of a mission.
            ASSERT_EQ(MissionType::Explore, ship.GetIMissionRosterMemberPtr()->GetMissionType());
            EXPECT_FALSE(ship.GetIAttackerPtr()->IsAutoAttackForced());
        }

        void ColonisabilityAsThePlayerKnowsIt(Scene& s)
        {
            const PlayerOrbitBodyInfo* known = s.yonder->GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(0);
            ASSERT_EQ(-1, known->GetLastDetectedPlayerOwnerIndex()) << "player 0 has not seen Yonder's owner";
            // Both calls build the same query apart from the context, so a difference in the
            // answers can come from nowhere else.
            const auto isColonizable = [&](UISimulationContext::Enum context) {
                const TargetConstraintQuery query{*s.yonder, nullptr, s.World().GetPlayer(0), context, false};
                return IsTargetConstraintMet(TargetConstraint::IsColonizable, query);
            };
            // Player 0 knows of no owner (-1), so its interface may offer Yonder for colonising.
            // The simulation goes by the real owner, player 1, and refuses.
            EXPECT_TRUE(isColonizable(UISimulationContext::UserInterface));
            EXPECT_FALSE(isColonizable(UISimulationContext::Simulation));
        }

        void RallyTargetMarksItsIcon(Scene& s)
        {
            IShipBuilder& builder = *s.home->GetIShipBuilderPtr();
            const IMainViewIcon& yonderIcon = *s.yonder->GetIMainViewIconPtr();
            ASSERT_FALSE(yonderIcon.IsRallyPointRecentlySet());
            // Another player's rally point is not this machine's to show.
            builder.SetRallyTarget(1, s.yonder, 1);
            EXPECT_FALSE(yonderIcon.IsRallyPointRecentlySet());
            // The same call as before except for the player, which is now the local one: player 0
            // commands its own rally point and the icon is marked.
            builder.SetRallyTarget(0, s.yonder, 0);
            EXPECT_TRUE(yonderIcon.IsRallyPointRecentlySet());
            EXPECT_FLOAT_EQ(1000.0f, yonderIcon.GetRallyPointTime());
            // A point beside a target marks the target too; clearing marks nothing.
            SetGameTimeQuietly(100500, 1005.0);
            // The clock has moved on 5 s before this clear, so the 1005 read at the end can come
            // only from the SetRallyPoint call and not from the first mark at 1000.
            builder.SetRallyTarget(0, nullptr, 0);
            EXPECT_FALSE(yonderIcon.IsRallyPointRecentlySet());
            builder.SetRallyPoint(0, s.yonder, Vector3(100.0f, 0.0f, 0.0f), 0);
            EXPECT_FLOAT_EQ(1005.0f, yonderIcon.GetRallyPointTime());
        }

        void NewStarBaseIsPinned(Scene& s)
        {
            std::vector<std::string> expected;
            // Player 1's star base comes first: were it pinned by mistake, its notice would stand
            // ahead of the expected one and the comparison at the end would fail.
            for (const int player : {1, 0})
            {
                StarBase& starBase = s.World().Create<StarBase>(u"StarBaseA");
                // The star base takes its owner from the ship handed in here, as the assertion
                // after it checks.
                starBase.OnCreated(&s.Ship(u"FrigateColony", player));
                ASSERT_EQ(player, IPlayerOwned::GetEntityPlayerOwnerIndex(&starBase));
                if (player == 0)
                {
                    expected.push_back("pin " + std::to_string(starBase.GetEntityID()));
                }
            }
            EXPECT_EQ(expected, s.World().planetNotices);
        }
    }

    // Runs the rows from a table of functions. An ASSERT that fails in a row returns from that
    // row's function only, so the capture is still checked and the later rows still run.
    TEST(RunningGameScene, EachAnswerIsTheOneThePlayersSee)
    {
        struct Row
        {
            const char* name;
            void (*run)(Scene&);
        };
        const Row rows[] = {
            {"a taunt names its subject", TauntNamesItsSubject},
            {"a fleet keeps its pip cloud through a save", FleetKeepsItsCloudThroughASave},
            {"a constructor a buff makes counts against its planet's cap", BuffMadeConstructorJoinsItsPlanet},
            {"an exploring mine clearer passes mines", ExplorerPassesMines},
            {"colonisability in the interface is what the player knows", ColonisabilityAsThePlayerKnowsIt},
            {"a rally target's icon is marked for this machine's player", RallyTargetMarksItsIcon},
            {"this machine's new star base is pinned", NewStarBaseIsPinned},
        };
        for (const Row& row : rows)
        {
            // Puts the row's name into each failure raised below it, including those inside the
            // row's function, which does not know its own name.
            SCOPED_TRACE(row.name);
            // Built inside the loop, so clock changes, notices and reports of one row cannot reach
            // the next.
            Scene scene;
            row.run(scene);
            scene.m.capture.ExpectNone();
        }
    }
}
