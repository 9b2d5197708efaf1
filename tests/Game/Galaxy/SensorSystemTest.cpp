// What the players detect, on the real galaxy: presence at a planet, the
// vision pacts, the debug switch, hyperspace arrivals, the stamp that
// IsDetected answers from, the local viewer's lists, and the system's saved
// row.

#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Space/GalaxyPosition.h"

#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"
#include "Support/TestEntity.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        void SetSensorTick(int tick)
        {
            // Setting the clock is announced; not these tests' business.
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, tick * 0.01);
            announcement.TakeAll();
        }

        struct DetectAllSwitches final : GalaxyDebugSwitches
        {
            bool AreAllEntitiesDetected() const override { return allDetected; }
            bool AreAllEntitiesVisible() const override { return allVisible; }
            bool allDetected = false;
            bool allVisible = false;
        };

        // Three players; a star with planets A and B; a frigate of player 0
        // at planet A.
        class SensorScene
        {
        public:
            SensorScene()
            {
                // Stars and planets without their meshes say so as they register.
                ReportCapture building;
                SetSensorTick(0);
                TestGalaxyRecords::AddPlayers(galaxy, 3);
                star = &TestGalaxyRecords::Place(galaxy, u"StarA", GalaxyPosition());
                planetA = &TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 0.0f)));
                planetB = &TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition(0, 0, 0, Vector3(-100.0f, 0.0f, 0.0f)));
                frigate = &TestGalaxyRecords::PlaceFrigate(galaxy, 0, GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 5.0f)));
                galaxy.FlushCreatedEntities();
                planetA->GetIChildPtr()->SetParent(star);
                planetB->GetIChildPtr()->SetParent(star);
                frigate->GetIChildPtr()->SetParent(planetA);
                building.TakeAll();
            }
            ~SensorScene() { galaxy.ShutDownAndEmpty(); }

            IPlayer& Player(int index) { return *galaxy.GetPlayer(index)->GetIPlayerPtr(); }
            void Pass(int tick)
            {
                SetSensorTick(tick);
                galaxy.UpdateVisibility();
            }
            // "<player>:<A><B><S>" with 1 for each of planet A, planet B and
            // the star that the player detects now.
            std::string Seen(int index)
            {
                std::string seen = std::to_string(index) + ":";
                for (const Entity* body : {planetA, planetB, star})
                {
                    seen += Player(index).IsDetected(*body) ? "1" : "0";
                }
                return seen;
            }

            TestGalaxyRecords records;
            TestGalaxy galaxy;
            Entity* star = nullptr;
            Entity* planetA = nullptr;
            Entity* planetB = nullptr;
            Entity* frigate = nullptr;
        };

        // Player 1's proxy sensor on the carrier, in force at once.
        void ApplySensorOfPlayer1(SensorScene& s, Entity& carrier)
        {
            IBuffContainer& buffs = *carrier.GetIBuffContainerPtr();
            buffs.ApplyBuff(EntityDefName(u"BuffSensorA"), nullptr, s.galaxy.GetPlayer(1), nullptr, nullptr, 0, 0.0f,
                            0.0f);
            s.galaxy.FlushCreatedEntities();
            buffs.MergeAddedBuffs();
        }

        void FormPact(IPlayer& a, IPlayer& b, AllianceType::Enum type)
        {
            a.ChangeAlliance(b.GetPlayerIndex(), type, true);
            b.ChangeAlliance(a.GetPlayerIndex(), type, true);
        }
    }

    // A unit at a planet shows the planet and what is there from the next
    // pass on, stamped with the pass's tick; between passes the last pass
    // holds, and the next pass follows the unit.
    TEST(SensorSystem, AUnitAtAPlanetDetectsItFromTheNextPass)
    {
        ReportCapture capture;
        SensorScene s;
        EXPECT_EQ("0:000", s.Seen(0));

        s.Pass(50);
        EXPECT_EQ(50u, s.galaxy.GetSensorFrame());
        EXPECT_EQ("0:100", s.Seen(0));
        EXPECT_EQ("1:000", s.Seen(1));
        EXPECT_TRUE(s.Player(0).IsDetected(*s.frigate));
        EXPECT_EQ(50u, s.planetA->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetSensorSystemLastDetectedFrame());
        EXPECT_EQ(std::vector<Entity*>{s.planetA},
                  std::vector<Entity*>(s.Player(0).GetDetectedOrbitBodies().begin(),
                                       s.Player(0).GetDetectedOrbitBodies().end()));

        s.frigate->GetIChildPtr()->SetParent(s.planetB);
        EXPECT_EQ("0:100", s.Seen(0));
        s.Pass(100);
        EXPECT_EQ("0:010", s.Seen(0));
        // A one-off detection stamps the current frame and counts until the next pass.
        s.star->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(1)->MarkDetected();
        EXPECT_EQ("1:001", s.Seen(1));
        s.Pass(150);
        EXPECT_EQ("1:000", s.Seen(1));
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // A vision partner's presence covers the bodies it owns under an
    // internal-vision pact and the others under an external-vision pact.
    TEST(SensorSystem, VisionPactsCoverThePartnersOwnBodiesOrTheOthers)
    {
        // Player 0's frigate is at planet A; the owner of a planet also has
        // presence at its star.
        struct Case
        {
            AllianceType::Enum pact;
            int planetOwner;
            const char* seenBy1;
            const char* seenBy2;
        };
        const Case cases[] = {
            {AllianceType::InternalVision, 0, "1:100", "2:000"},
            {AllianceType::InternalVision, -1, "1:000", "2:000"},
            {AllianceType::ExternalVision, 0, "1:001", "2:000"},
            {AllianceType::ExternalVision, 2, "1:100", "2:101"},
            {AllianceType::ExternalVision, -1, "1:100", "2:000"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(int(c.pact)) + " owner " + std::to_string(c.planetOwner));
            ReportCapture capture;
            SensorScene s;
            FormPact(s.Player(0), s.Player(1), c.pact);
            if (c.planetOwner != -1)
            {
                s.planetA->GetIPlayerOwnedPtr()->SetPlayerIndex(c.planetOwner, 0);
            }
            s.Pass(50);
            EXPECT_EQ(c.seenBy1, s.Seen(1));
            EXPECT_EQ(c.seenBy2, s.Seen(2));
            capture.TakeAll();
        }
    }

    // Presence at a body follows what happens to its units between passes:
    // a unit that changes hands, a planet that changes hands (its star
    // shows it to the new owner), and a proxy sensor on a unit or on a
    // planet (shown to the sensor's player at the unit's planet, at the
    // sensor planet and at its star). Each change comes once after a first
    // pass and once before any pass, while the bodies' counts of their
    // units by owner are only those kept since their first unit came.
    TEST(SensorSystem, PresenceFollowsOwnerChangesAndProxySensors)
    {
        struct Case
        {
            const char* name;
            void (*change)(SensorScene&);
            const char* seenBy0;
            const char* seenBy1;
            const char* seenBy2;
        };
        const Case cases[] = {
            {"nothing", [](SensorScene&) {}, "0:100", "1:000", "2:000"},
            {"the frigate changes hands",
             [](SensorScene& s) { s.frigate->GetIPlayerOwnedPtr()->SetPlayerIndex(2, 0); }, "0:000", "1:000",
             "2:100"},
            {"the frigate leaves", [](SensorScene& s) { s.frigate->GetIChildPtr()->SetParent(nullptr); }, "0:000",
             "1:000", "2:000"},
            {"planet B changes hands",
             [](SensorScene& s) { s.planetB->GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0); }, "0:100", "1:011",
             "2:000"},
            {"a sensor on the frigate", [](SensorScene& s) { ApplySensorOfPlayer1(s, *s.frigate); }, "0:100", "1:100",
             "2:000"},
            {"a sensor on planet B", [](SensorScene& s) { ApplySensorOfPlayer1(s, *s.planetB); }, "0:100", "1:011",
             "2:000"},
        };
        for (const Case& c : cases)
        {
            for (const bool changeFirst : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + (changeFirst ? ", before any pass" : ", after a pass"));
                ReportCapture capture;
                {
                    SensorScene s;
                    if (changeFirst)
                    {
                        c.change(s);
                    }
                    // The first pass finds the bodies' units as they are then.
                    s.Pass(50);
                    if (!changeFirst)
                    {
                        c.change(s);
                    }
                    s.Pass(100);
                    EXPECT_EQ(c.seenBy0, s.Seen(0));
                    EXPECT_EQ(c.seenBy1, s.Seen(1));
                    EXPECT_EQ(c.seenBy2, s.Seen(2));
                }
                // No sensor outlives its galaxy in the count the pass reads.
                EXPECT_EQ(0, IBuffContainer::CountProxySensorsOffPlanets());
                capture.TakeAll();
            }
        }
    }

    // "All Entities Detected" shows every body and every ship in hyperspace
    // to every player; a ship jumping to a planet whose arrivals a player
    // was warned of is detected by that player for the whole jump.
    TEST(SensorSystem, ArrivalsAndTheDebugSwitchShowShipsInHyperspace)
    {
        ReportCapture capture;
        SensorScene s;
        s.planetB->GetIBuffContainerPtr()->GetProxyHyperspaceDetectorPlayers().PushBack(s.galaxy.GetPlayer(1));
        s.frigate->GetIMovePtr()->PushHyperspaceToPosition(s.planetB, s.planetA, false, false);
        s.galaxy.AddShipInHyperspace(*s.frigate, s.planetB);
        for (int tick : {50, 100, 150})
        {
            s.Pass(tick);
            EXPECT_TRUE(s.Player(1).IsDetected(*s.frigate)) << tick;
            EXPECT_FALSE(s.Player(2).IsDetected(*s.frigate)) << tick;
            EXPECT_EQ(1, s.Player(1).GetDetectedShips().Size());
        }

        DetectAllSwitches switches;
        switches.allDetected = true;
        s.galaxy.SetDebugSwitches(&switches);
        s.Pass(200);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(std::to_string(i) + ":111", s.Seen(i));
            EXPECT_TRUE(s.Player(i).IsDetected(*s.frigate));
        }
        s.galaxy.SetDebugSwitches(nullptr);
        s.galaxy.RemoveShipInHyperspace(*s.frigate, *s.planetB);
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // A ship listed in hyperspace without a jump is skipped with one report.
    TEST(SensorSystem, AShipInHyperspaceWithoutAJumpIsSkipped)
    {
        ReportCapture capture;
        SensorScene s;
        s.galaxy.AddShipInHyperspace(*s.frigate, s.planetB);
        TestGalaxyRecords::TakeMeshReports(capture);
        s.Pass(50);
        capture.Expect({u"segment != NULL"});
        EXPECT_EQ(0, s.Player(0).GetDetectedShips().Size());
        s.galaxy.RemoveShipInHyperspace(*s.frigate, *s.planetB);
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Without an active player everything is visible and the potentially
    // visible list is the spatial list; with one, it is what that player
    // detects, what stands there and the bodies it explored.
    TEST(SensorSystem, TheLocalViewersListFollowsItsPlayer)
    {
        ReportCapture capture;
        SensorScene s;
        s.Pass(50);
        EXPECT_TRUE(s.galaxy.IsFullVisibilityEnabled());
        const EntityList& spatial = s.galaxy.GetSystems()->spatial.GetEntities();
        const SensorSystem& sensors = s.galaxy.GetSystems()->sensors;
        EXPECT_EQ(std::vector<Entity*>(spatial.begin(), spatial.end()),
                  std::vector<Entity*>(sensors.GetPotentiallyVisibleEntities().begin(),
                                       sensors.GetPotentiallyVisibleEntities().end()));
        EXPECT_TRUE(s.galaxy.IsVisibleToActivePlayer(*s.planetB));

        s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
        capture.TakeAll();
        s.Pass(100);
        EXPECT_FALSE(s.galaxy.IsFullVisibilityEnabled());
        EXPECT_TRUE(sensors.IsPotentiallyVisible(*s.planetA));
        EXPECT_TRUE(sensors.IsPotentiallyVisible(*s.frigate));
        EXPECT_FALSE(sensors.IsPotentiallyVisible(*s.planetB));
        EXPECT_FALSE(sensors.IsPotentiallyVisible(*s.star));
        EXPECT_TRUE(s.galaxy.IsVisibleToActivePlayer(*s.frigate));
        EXPECT_FALSE(s.galaxy.IsVisibleToActivePlayer(*s.planetB));

        // A cannon shell is shown whoever detects it.
        Entity& shell = *s.galaxy.Make(u"ShellA");
        s.galaxy.FlushCreatedEntities();
        s.Pass(125);
        EXPECT_TRUE(sensors.IsPotentiallyVisible(shell));
        EXPECT_FALSE(s.Player(0).IsDetected(shell));
        s.galaxy.ReleaseEntity(shell);
        s.galaxy.ProcessReleases();
        EXPECT_FALSE(sensors.IsPotentiallyVisible(*s.planetB));

        // An explored body out of sight stays on the list.
        s.planetB->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->Explore();
        capture.TakeAll();
        s.Pass(150);
        EXPECT_TRUE(sensors.IsPotentiallyVisible(*s.planetB));

        DetectAllSwitches switches;
        switches.allVisible = true;
        s.galaxy.SetDebugSwitches(&switches);
        EXPECT_TRUE(s.galaxy.IsFullVisibilityEnabled());
        s.galaxy.SetDebugSwitches(nullptr);

        // A released entity leaves the list at once.
        s.galaxy.ReleaseEntity(*s.frigate);
        s.galaxy.ProcessReleases();
        EXPECT_EQ(2, sensors.GetPotentiallyVisibleEntities().Size());
        s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
        capture.TakeAll();
    }

    // The viewer's list is each pass's own: a unit that moved between passes
    // is listed where it stands at the next pass, a unit an earlier pass
    // listed is not believed listed where its old place now holds another,
    // and a release leaves a hole that walks and counts pass over.
    TEST(SensorSystem, TheViewersListIsEachPassOwn)
    {
        ReportCapture capture;
        SensorScene s;
        Entity* second = nullptr;
        {
            ReportCapture building;
            second = &TestGalaxyRecords::PlaceFrigate(s.galaxy, 0, GalaxyPosition(0, 0, 0, Vector3(100.0f, 0.0f, 9.0f)));
            s.galaxy.FlushCreatedEntities();
            second->GetIChildPtr()->SetParent(s.planetA);
            s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
            building.TakeAll();
        }
        const SensorSystem& sensors = s.galaxy.GetSystems()->sensors;
        const auto expectListed = [&](const std::vector<Entity*>& expected, const std::vector<Entity*>& others) {
            EXPECT_EQ(expected, std::vector<Entity*>(sensors.GetPotentiallyVisibleEntities().begin(),
                                                     sensors.GetPotentiallyVisibleEntities().end()));
            EXPECT_EQ(int(expected.size()), sensors.GetPotentiallyVisibleEntities().Size());
            for (const Entity* entity : expected)
            {
                EXPECT_TRUE(sensors.IsPotentiallyVisible(*entity));
            }
            for (const Entity* entity : others)
            {
                EXPECT_FALSE(sensors.IsPotentiallyVisible(*entity));
            }
        };

        s.Pass(50);
        expectListed({s.planetA, s.frigate, second}, {s.star, s.planetB});
        // Out of every well: listed until the next pass, and then not,
        // though its old place holds the other frigate.
        s.frigate->GetIChildPtr()->SetParent(nullptr);
        expectListed({s.planetA, s.frigate, second}, {s.star, s.planetB});
        s.Pass(100);
        expectListed({s.planetA, second}, {s.star, s.planetB, s.frigate});

        s.frigate->GetIChildPtr()->SetParent(s.planetB);
        s.Pass(150);
        expectListed({s.planetA, second, s.planetB, s.frigate}, {s.star});
        s.galaxy.ReleaseEntity(*second);
        s.galaxy.ProcessReleases();
        expectListed({s.planetA, s.planetB, s.frigate}, {s.star});
        s.Pass(200);
        expectListed({s.planetB, s.frigate}, {s.star, s.planetA});

        s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
        capture.TakeAll();
    }

    // A view keeps what it drew from the viewer's list while the list's stamp
    // stays, so every change of the list must change the stamp (a pass, a
    // release, a launch), a call that leaves the list as it was may keep it,
    // and two galaxies' lists never share one.
    TEST(SensorSystem, EveryChangeOfTheViewersListChangesItsStamp)
    {
        ReportCapture capture;
        TestWorld world{2};
        TestEntity& carrier = world.Create(TestKind::Frigate);
        TestEntity& squad = world.Create(TestKind::Squad | TestKind::Parent);
        TestEntity& fighter = world.Create(TestKind::Fighter);
        TestEntity& other = world.Create(TestKind::Frigate);
        squad.SetOwner(&carrier);
        squad.AddFighter(&fighter);
        SensorSystem& sensors = world.GetSystems()->sensors;
        sensors.UpdateVisibility();
        ASSERT_TRUE(sensors.IsPotentiallyVisible(carrier));
        ASSERT_TRUE(sensors.IsPotentiallyVisible(fighter));

        struct Step
        {
            const char* what;
            std::function<void()> change;
            bool changesTheList;
        };
        const Step steps[] = {
            {"a pass", [&] { sensors.UpdateVisibility(); }, true},
            {"a listed entity leaves", [&] { sensors.RemoveEntity(fighter); }, true},
            {"an unlisted entity leaves", [&] { sensors.RemoveEntity(fighter); }, false},
            {"a fighter launches beside its listed carrier", [&] {
                 fighter.SetIsDocked(true);
                 fighter.SetIsDocked(false);
             }, true},
            {"a listed fighter docks and launches", [&] {
                 fighter.SetIsDocked(true);
                 fighter.SetIsDocked(false);
             }, false},
            {"its carrier leaves", [&] { sensors.RemoveEntity(carrier); }, true},
            {"the docked fighter leaves", [&] {
                 fighter.SetIsDocked(true);
                 sensors.RemoveEntity(fighter);
             }, true},
            {"a fighter launches beside an unlisted carrier", [&] { fighter.SetIsDocked(false); }, false},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.what);
            const uint64_t before = sensors.GetPotentiallyVisibleStamp();
            step.change();
            EXPECT_EQ(step.changesTheList, before != sensors.GetPotentiallyVisibleStamp());
        }
        EXPECT_TRUE(sensors.IsPotentiallyVisible(other));

        TestWorld second{2};
        TestEntity& secondOwn = second.Create(TestKind::Frigate);
        second.GetSystems()->sensors.UpdateVisibility();
        EXPECT_NE(sensors.GetPotentiallyVisibleStamp(), second.GetSystems()->sensors.GetPotentiallyVisibleStamp());
        // Each list answers for its own entities only.
        EXPECT_TRUE(second.GetSystems()->sensors.IsPotentiallyVisible(secondOwn));
        EXPECT_FALSE(second.GetSystems()->sensors.IsPotentiallyVisible(carrier));
        EXPECT_FALSE(sensors.IsPotentiallyVisible(secondOwn));
        squad.RemoveFighter(&fighter, nullptr);
        capture.TakeAll();
    }

    // A viewer who sees everything has every placed entity listed, in the
    // spatial list's order, and a pass brings the last pass's list up to
    // date: whatever happened between two passes (an entity placed, moved to
    // another well, released; a fighter launched before an entity placed
    // ahead of it; a spell of partial sight; more releases than entities
    // left), the pass must list what a walk of the spatial list gives, and
    // between passes the list loses what was released and gains nothing
    // else (a launched fighter aside).
    TEST(SensorSystem, AViewerWhoSeesEverythingListsEveryPlacedEntityInOrder)
    {
        ReportCapture capture;
        TestWorld world{2};
        SensorSystem& sensors = world.GetSystems()->sensors;
        const EntityList& spatial = world.GetSystems()->spatial.GetEntities();
        const auto listed = [&] {
            return std::vector<Entity*>(sensors.GetPotentiallyVisibleEntities().begin(),
                                        sensors.GetPotentiallyVisibleEntities().end());
        };
        const auto expectListed = [&](const std::vector<Entity*>& expected) {
            EXPECT_EQ(expected, listed());
            EXPECT_EQ(int(expected.size()), sensors.GetPotentiallyVisibleEntities().Size());
            for (const Entity* entity : expected)
            {
                EXPECT_TRUE(sensors.IsPotentiallyVisible(*entity));
            }
        };
        const auto passListsSpatial = [&](const char* what) {
            SCOPED_TRACE(what);
            sensors.UpdateVisibility();
            EXPECT_TRUE(world.IsFullVisibilityEnabled());
            expectListed(std::vector<Entity*>(spatial.begin(), spatial.end()));
        };
        // The released entity is destroyed: only its address is compared.
        const auto release = [&](Entity& entity) {
            const Entity* address = &entity;
            world.ReleaseEntity(entity);
            world.ProcessReleases();
            const std::vector<Entity*> left = listed();
            EXPECT_EQ(0, std::count(left.begin(), left.end(), address));
        };

        TestEntity& wellA = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& wellB = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& carrier = world.Create(TestKind::Frigate);
        TestEntity& squad = world.Create(TestKind::Squad | TestKind::Parent);
        TestEntity& mover = world.Create(TestKind::Frigate);
        TestEntity& doomed = world.Create(TestKind::Frigate);
        squad.SetOwner(&carrier);
        for (TestEntity* unit : {&carrier, &mover, &doomed})
        {
            unit->SetParent(&wellA);
        }
        passListsSpatial("the first pass");

        std::vector<Entity*> before = listed();
        TestEntity& placed = world.Create(TestKind::Frigate);
        placed.SetParent(&wellB);
        mover.SetParent(&wellB);
        TestEntity& brief = world.Create(TestKind::Frigate);
        release(brief);
        release(doomed);
        std::erase(before, &doomed);
        expectListed(before);
        EXPECT_FALSE(sensors.IsPotentiallyVisible(placed));
        passListsSpatial("placed, moved and released");

        // Placed first, the frigate stands before the fighter in the spatial
        // list, though the fighter was listed at its launch.
        TestEntity& ahead = world.Create(TestKind::Frigate);
        TestEntity& fighter = world.Create(TestKind::Fighter);
        squad.AddFighter(&fighter);
        fighter.SetIsDocked(true);
        fighter.SetIsDocked(false);
        ASSERT_TRUE(sensors.IsPotentiallyVisible(fighter));
        EXPECT_FALSE(sensors.IsPotentiallyVisible(ahead));
        passListsSpatial("a launch after a placement");

        world.localPlayerIndex = 0;
        sensors.UpdateVisibility();
        ASSERT_FALSE(world.IsFullVisibilityEnabled());
        EXPECT_NE(std::vector<Entity*>(spatial.begin(), spatial.end()), listed());
        TestEntity& meanwhile = world.Create(TestKind::Frigate);
        release(placed);
        world.isFullVisibilityEnabled = true;
        passListsSpatial("back from partial sight");
        EXPECT_TRUE(sensors.IsPotentiallyVisible(meanwhile));
        world.isFullVisibilityEnabled = false;
        world.localPlayerIndex = -1;

        std::vector<TestEntity*> crowd;
        for (int i = 0; i < 12; ++i)
        {
            crowd.push_back(&world.Create(TestKind::Frigate));
        }
        passListsSpatial("a crowd placed");
        for (TestEntity* unit : crowd)
        {
            release(*unit);
        }
        world.Create(TestKind::Frigate);
        passListsSpatial("the crowd released");
        squad.RemoveFighter(&fighter, nullptr);
        capture.TakeAll();
    }

    // Beside the debug switch and a galaxy without a local viewer, a preview
    // shows everything, and so does a defeat while the setup lets the loser
    // see.
    TEST(SensorSystem, APreviewOrADefeatedViewerSeesEverything)
    {
        struct Case
        {
            const char* name;
            bool isPreview;
            bool hasLost;
            bool isFullVisibilityEnabledWhenLost;
            bool expected;
        };
        const Case cases[] = {
            {"playing", false, false, true, false},
            {"preview", true, false, false, true},
            {"lost, loser sees", false, true, true, true},
            {"lost, loser blind", false, true, false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            SensorScene s;
            s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
            capture.TakeAll();
            s.galaxy.GetGalaxySetup().isPreview = c.isPreview;
            s.galaxy.GetGalaxySetup().isFullVisibilityEnabledWhenLost = c.isFullVisibilityEnabledWhenLost;
            if (c.hasLost)
            {
                s.Player(0).SetLost(1);
            }
            EXPECT_EQ(c.expected, s.galaxy.IsFullVisibilityEnabled());
            EXPECT_EQ(c.expected, s.galaxy.IsVisibleToActivePlayer(*s.planetB));
            s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
            capture.TakeAll();
        }
    }

    // A record played back with the playback window's all-visible switch on
    // shows the whole galaxy; the switch alone, or the playback alone, does not.
    TEST(SensorSystem, APlaybackWithItsAllVisibleSwitchSeesEverything)
    {
        class PlaybackGame final : public GalaxyGame
        {
        public:
            bool IsPlayingBackRecording() const override { return isPlayingBack; }
            bool IsPlaybackAllVisible() const override { return isAllVisible; }
            bool isPlayingBack = false;
            bool isAllVisible = false;
        };
        struct Case
        {
            const char* name;
            bool isPlayingBack;
            bool isAllVisible;
            bool expected;
        };
        const Case cases[] = {
            {"playing back, all visible", true, true, true},
            {"playing back", true, false, false},
            {"switch alone", false, true, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            SensorScene s;
            PlaybackGame game;
            game.isPlayingBack = c.isPlayingBack;
            game.isAllVisible = c.isAllVisible;
            s.galaxy.SetGame(&game);
            s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
            capture.TakeAll();
            EXPECT_EQ(c.expected, s.galaxy.IsFullVisibilityEnabled());
            EXPECT_EQ(c.expected, s.galaxy.IsVisibleToActivePlayer(*s.planetB));
            s.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
            s.galaxy.SetGame(nullptr);
            capture.TakeAll();
        }
    }

    // The saved row, the checksum and the dump lines: the pass's tick and
    // the knowledge updater's cursors, saved and summed alike.
    TEST(SensorSystem, TheRowSavesTheFrameAndTheCursors)
    {
        ReportCapture capture;
        SensorScene s;
        for (int tick = 0; tick < 73; ++tick)
        {
            SetSensorTick(tick);
            s.galaxy.Update();
        }
        const SensorSystem& sensors = s.galaxy.GetSystems()->sensors;
        EXPECT_EQ(50u, sensors.GetLastUpdateFrame());
        EXPECT_EQ(2, sensors.GetOrbitBodyUpdater().GetSlowCursorIndex());
        const uint32_t sum = sensors.GetCheckSum();
        const std::string dump = s.galaxy.CaptureDump();
        EXPECT_NE(std::string::npos, dump.find("SensorSystem Checksum: " + std::to_string(int(sum)) + "\n"));
        EXPECT_NE(std::string::npos, dump.find("SensorSystem:" + std::to_string(int(sum)) + "\n"));
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string saved = SaveGalaxy(s.galaxy, form);
            TestGalaxy loaded(false);
            ASSERT_TRUE(LoadGalaxy(saved, loaded));
            EXPECT_EQ(sum, loaded.GetSystems()->sensors.GetCheckSum());
            EXPECT_EQ(saved, SaveGalaxy(loaded, form));
            loaded.ShutDownAndEmpty();
        }
        capture.TakeAll();
    }
}
