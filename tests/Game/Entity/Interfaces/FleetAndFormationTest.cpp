// Fleets and formations: the layout by kind and rank, readiness before a
// jump, the formation's speed, the leader choice, the hand-over when a leader
// leaves, joining a fleet by itself, and the saved state.

#include "Engine/Core/Settings.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"

#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestFleets.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Kvar::FleetAndFormationTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;
        // Kinds whose names a class or a helper of the kit also has.
        using Kvar::Test::TestKind::Frigate;

        // Kinds are bit flags, so what a ship can do is built by or-ing them together. A test that
        // needs more adds it the same way, as in FRIGATE | Armed, and a ship made with the bare
        // kind goes without Orders.
        constexpr unsigned FRIGATE = Frigate | Orders;
        constexpr unsigned CAPITAL = CapitalShip | Orders;

        // A world with one star as the gravity well, built anew for each test or table row. The
        // order of the members matters: they are built from reports down to star and destroyed the
        // other way round, so the report capture spans the life of the world and the definitions
        // outlive the entities.
        struct FleetWorld
        {
            // Binding definitions calls Load, which fills definitionsStore. That works only
            // because the store is declared, and so built, before the reference, and the reference
            // before the world.
            FleetWorld() : definitions(Load(definitionsStore)), world(2), star(world.Create(Star))
            {
                star.radius = 100.0f;
            }

            // Static because it runs in the middle of construction, when world and star do not
            // exist yet. It returns its argument so that the initializer list can load the store
            // and bind the reference in one step.
            static TestDefinitions& Load(TestDefinitions& store)
            {
                // The fleet and formation values have to be in the store before it is loaded.
                UseFleetsAndFormations(store);
                store.Load();
                return store;
            }

            // Makes a ship of the given kinds and files it under a well, by default the world's
            // star. The player is 0 unless the test wants an enemy.
            TestEntity& Ship(unsigned kinds, const Vector3& at, int player = 0, TestEntity* well = nullptr)
            {
                TestEntity& ship = world.Create(kinds);
                // The owner first: the well files its children by owner.
                ship.SetPlayerIndex(player, 0);
                ship.SetParent(well != nullptr ? well : &star);
                // The place is an offset from the well and not a galaxy position, so the same
                // vector works for ships at any star.
                ship.basis.m_Position = (well != nullptr ? well : &star)->basis.m_Position + at;
                return ship;
            }

            // Keeps the order of its arguments. Several tests rely on that, since the first of
            // equal ships becomes the leader and the places are handed out along the list.
            static EntityList ListOf(std::initializer_list<TestEntity*> ships)
            {
                EntityList list;
                for (TestEntity* ship : ships)
                {
                    list.PushBack(ship);
                }
                return list;
            }

            IFleet& FleetOf(const TestEntity& ship) { return *ship.GetFleet()->GetIFleetPtr(); }
            // Follows the ship's formation pointer without a test, so it may only be called for a
            // ship that is in a formation.
            IFormation& FormationOf(const TestEntity& ship) { return *ship.GetFormation()->GetIFormationPtr(); }

            // Declared first so that it is already listening while the definitions load and the
            // world is built.
            ReportCapture reports;
            TestDefinitions definitionsStore;
            TestDefinitions& definitions;
            TestWorld world;
            TestEntity& star;
        };

        // Each ship's place across and up, relative to the leader.
        std::vector<std::pair<float, float>> Places(const std::vector<TestEntity*>& ships)
        {
            // Only x and y are compared here. The distance behind the leader, which comes from the
            // rank, is in z and has tests of its own.
            std::vector<std::pair<float, float>> places;
            for (const TestEntity* ship : ships)
            {
                places.emplace_back(ship->GetOffset().x, ship->GetOffset().y);
            }
            return places;
        }

        // The ships fill a row before the next one starts. With two across, ship i sits at x = 250
        // * (i / 2) and y = 250 * (i % 2), so ship 5 is at (500, 250).
        TEST(FormationTest, FrigatesFormFilesOfTheirSquareRootAcross)
        {
            struct Case
            {
                int count;
                std::vector<std::pair<float, float>> expected;
            };
            const Case cases[] = {
                // floor(sqrt(5 / 2)) = 1 across: one file 250 apart.
                {5, {{0, 0}, {250, 0}, {500, 0}, {750, 0}, {1000, 0}}},
                // floor(sqrt(10 / 2)) = 2 across: five rows of two.
                {10, {{0, 0}, {0, 250}, {250, 0}, {250, 250}, {500, 0}, {500, 250}, {750, 0}, {750, 250}, {1000, 0}, {1000, 250}}},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.count);
                // A new world for each row, so that ships and reports of the row before cannot
                // leak into this one.
                FleetWorld w;
                std::vector<TestEntity*> ships;
                EntityList list;
                for (int i = 0; i < c.count; ++i)
                {
                    // The ships start 10 apart, while the expected places are 250 apart, so a
                    // layout that merely kept the starting distances would fail.
                    ships.push_back(&w.Ship(FRIGATE, Vector3(10.0f * float(i), 0.0f, 0.0f)));
                    list.PushBack(ships.back());
                }
                // The leader is passed in by hand. Its own place is the origin of all the others,
                // which is why the first expected pair is (0, 0).
                Entity* formation = IFormation::CreateForShips(list, ships.front());
                ASSERT_NE(formation, nullptr);
                EXPECT_EQ(Places(ships), c.expected);
                w.reports.ExpectNone();
            }
        }

        // Within each kind the places are 1250 apart, and the two kinds alternate across the rank
        // with gaps of 750 and 500. All values are whole numbers that a float holds exactly, so
        // they can be compared for equality.
        TEST(FormationTest, FrigatesAndCapitalShipsShareARankCentredAcross)
        {
            FleetWorld w;
            std::vector<TestEntity*> frigates;
            std::vector<TestEntity*> capitalShips;
            EntityList list;
            for (int i = 0; i < 4; ++i)
            {
                // The list alternates between the kinds and starts with a capital ship. With equal
                // experience the first capital ship should lead, and the assertion below makes
                // sure of that, since every expected place is measured from it.
                capitalShips.push_back(&w.Ship(CAPITAL, Vector3(10.0f * float(i), 0.0f, 0.0f)));
                frigates.push_back(&w.Ship(FRIGATE, Vector3(10.0f * float(i), 0.0f, 5.0f)));
                list.PushBack(capitalShips.back());
                list.PushBack(frigates.back());
            }
            IFormation::CreateForShips(list, IFormation::ChooseLeader(list));
            ASSERT_EQ(w.FormationOf(*frigates[0]).GetLeader(), capitalShips[0]);
            // Centred at -2250, -1000, 250, 1500 and -1500, -250, 1000, 2250,
            // then moved so that the leading capital ship sits at 0.
            const float leader = -1500.0f;
            // With the leader at -1500, the frigates come to -750, 500, 1750 and 3000, and the
            // capital ships below to 0, 1250, 2500 and 3750. A frigate therefore ends up on the
            // far side of the leader, at a negative x.
            const std::vector<std::pair<float, float>> frigatePlaces = {
                {-2250 - leader, 0}, {-1000 - leader, 0}, {250 - leader, 0}, {1500 - leader, 0}};
            const std::vector<std::pair<float, float>> capitalPlaces = {
                {-1500 - leader, 0}, {-250 - leader, 0}, {1000 - leader, 0}, {2250 - leader, 0}};
            EXPECT_EQ(Places(frigates), frigatePlaces);
            EXPECT_EQ(Places(capitalShips), capitalPlaces);
            w.reports.ExpectNone();
        }

        TEST(FormationTest, ARankOneShipFliesBehindAndTheFormationFollowsTheLeadersFrame)
        {
            FleetWorld w;
            TestEntity& leader = w.Ship(FRIGATE, Vector3());
            TestEntity& rear = w.Ship(FRIGATE, Vector3(0.0f, 0.0f, -50.0f));
            // The rank must be set before the formation is made, because the layout reads it then.
            // One rank is 1500 behind the leader, and rank 2 in the save test below gives 3000.
            rear.formationMemberDefinition.SetFormationRank(1);
            IFormation::CreateForShips(FleetWorld::ListOf({&leader, &rear}), &leader);
            EXPECT_EQ(rear.GetOffset(), Vector3(0.0f, 0.0f, -1500.0f));
            EXPECT_EQ(leader.GetOffset(), Vector3());

            // Facing along x, "behind" is -x in the galaxy.
            leader.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            // Read after the leader has turned, the offset is still 1500 along -z: this value is
            // not rotated into the galaxy.
            const Vector3 offset = rear.IFormationMember::GetFormationOffset();
            EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
            EXPECT_NEAR(offset.z, -1500.0f, 1e-3f);
            // An order segment brings a direction of its own, and the offset is turned to match
            // it. Behind a heading of +x, the 1500 units move from z to x with the sign kept,
            // giving (-1500, 0, 0).
            IOrder::OrderSegment eastward;
            eastward.formationDirection = Vector3(1.0f, 0.0f, 0.0f);
            const Vector3 turned = rear.GetFormationOffsetForOrder(&eastward);
            EXPECT_NEAR(turned.x, -1500.0f, 1e-3f);
            EXPECT_NEAR(turned.z, 0.0f, 1e-3f);
            // Rebuilt from the offset read above and compared by distance, because the sums of
            // floats need not match to the last bit.
            const GalaxyPosition expected = leader.basis.m_Position + offset;
            EXPECT_EQ(rear.GetTargetPosition().GetVectorTo(expected).GetLength() < 1e-3f, true);
            w.reports.ExpectNone();
        }

        // Readiness is weighed by slots and not by ships, so the test gives each ship one slot to
        // make the counts and the percentages agree.
        TEST(FormationTest, NinetyPercentOfTheSlotsReadyLetTheLeaderJump)
        {
            struct Case
            {
                const char* name;
                int ready;
                bool moveWithFormation;
                bool expected;
            };
            // The first two rows stand on either side of the limit, at 90 and 80 percent. The last
            // has no ship charging at all, and passes only because the leader does not move with
            // the formation.
            const Case cases[] = {
                {"nine of ten", 9, true, true},
                {"eight of ten", 8, true, false},
                {"none, but the leader keeps its own pace", 0, false, true},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                FleetWorld w;
                std::vector<TestEntity*> ships;
                EntityList list;
                for (int i = 0; i < 10; ++i)
                {
                    ships.push_back(&w.Ship(FRIGATE | Hyperspace | Move, Vector3(10.0f * float(i), 0.0f, 0.0f)));
                    ships.back()->frigateDefinition.slotCount = 1.0f;
                    list.PushBack(ships.back());
                }
                // One far from home counts for nothing here.
                TestEntity& elsewhere = w.world.Create(Star);
                // Its 50 slots would spoil the first row if they counted: 9 of 60 is 15 percent,
                // far under the limit. It is left out because its parent is another star, even
                // though it belongs to the same formation.
                TestEntity& straggler = w.Ship(FRIGATE | Hyperspace | Move, Vector3(), 0, &elsewhere);
                straggler.frigateDefinition.slotCount = 50.0f;
                list.PushBack(&straggler);
                IFormation::CreateForShips(list, ships[0]);
                // Marks the ships from the back of the list: 9 marks ships 9 down to 1, and 8
                // marks 9 down to 2. The leader at index 0 is thus never charging itself.
                for (int i = 0; i < c.ready; ++i)
                {
                    ships[size_t(9 - i)]->hyperspaceState = HyperspaceState::Charging;
                }
                ships[0]->SetMoveWithFormation(c.moveWithFormation);
                EXPECT_EQ(w.FormationOf(*ships[0]).AreAllMembersReady(ships[0]), c.expected);
                w.reports.ExpectNone();
            }
        }

        // Only the leader is expected to carry a follow order inside a formation. A member that
        // does so anyway raises a report, but must not hold up the others' jump.
        TEST(FormationTest, AFollowingMemberOtherThanTheLeaderIsReportedAndLeftOut)
        {
            FleetWorld w;
            TestEntity& leader = w.Ship(FRIGATE | Hyperspace | Move, Vector3());
            TestEntity& follower = w.Ship(FRIGATE | Hyperspace | Move, Vector3(10.0f, 0.0f, 0.0f));
            leader.frigateDefinition.slotCount = 1.0f;
            follower.frigateDefinition.slotCount = 1.0f;
            TestEntity& target = w.Ship(Frigate, Vector3(500.0f, 0.0f, 0.0f), 1);
            IFormation::CreateForShips(FleetWorld::ListOf({&leader, &follower}), &leader);
            follower.PushMoveToPosition(&target, false, 0.0f, true, true, false);
            // Makes sure that the order really produced a following segment. Without it the report
            // expected below would have no cause, and the test would fail far from the reason.
            ASSERT_NE(follower.IMove::GetFirstMoveSegment(), nullptr);
            ASSERT_TRUE(follower.IMove::GetFirstMoveSegment()->m_follow);
            leader.hyperspaceState = HyperspaceState::Charging;
            // The follower is not charging, so if it were counted only 1 of 2 slots would be
            // ready, which is 50 percent. The answer is true because the leader's slot alone is
            // weighed.
            EXPECT_TRUE(w.FormationOf(leader).AreAllMembersReady(&leader));
            // The report carries the text of the condition that failed, so a change to that
            // expression has to be repeated here. The ExpectNone after it shows that nothing else
            // was reported.
            w.reports.Expect({u"!following || GetLeader() == ship"});
            w.reports.ExpectNone();
        }

        TEST(FormationTest, TheFormationKeepsTheSlowestPositiveSpeed)
        {
            FleetWorld w;
            TestEntity& a = w.Ship(FRIGATE, Vector3());
            TestEntity& b = w.Ship(FRIGATE, Vector3(10.0f, 0.0f, 0.0f));
            IFormation::CreateForShips(FleetWorld::ListOf({&a, &b}), &a);
            // Neither ship has ShipPhysics, so no member sets a limit and the largest float stands
            // for "no limit".
            EXPECT_EQ(w.FormationOf(a).GetFormationSpeed(), std::numeric_limits<float>::max());

            FleetWorld s;
            TestEntity& fast = s.Ship(FRIGATE | ShipPhysics, Vector3());
            TestEntity& slow = s.Ship(FRIGATE | ShipPhysics, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& parked = s.Ship(FRIGATE | ShipPhysics, Vector3(20.0f, 0.0f, 0.0f));
            fast.shipPhysicsDefinition.maxSpeedLinear = 300.0f;
            slow.shipPhysicsDefinition.maxSpeedLinear = 120.0f;
            // A ship that cannot move has a top speed of 0. If it took part in the minimum, the
            // whole formation would stand still, so of 300, 120 and 0 the answer is the one of
            // 120.
            parked.shipPhysicsDefinition.maxSpeedLinear = 0.0f;
            IFormation::CreateForShips(FleetWorld::ListOf({&fast, &slow, &parked}), &fast);
            EXPECT_EQ(s.FormationOf(fast).GetFormationSpeed(), slow.GetMaxSpeedLinear());
            // These two checks keep the equality above meaningful. The slow ship's speed lies
            // strictly between zero and the fast one's, so neither of the others could have given
            // the same answer.
            EXPECT_GT(slow.GetMaxSpeedLinear(), 0.0f);
            EXPECT_LT(slow.GetMaxSpeedLinear(), fast.GetMaxSpeedLinear());
            w.reports.ExpectNone();
        }

        TEST(FormationTest, AMemberMovesToItsPlaceAtTheSlowestShipsPace)
        {
            FleetWorld w;
            // Moving takes more than the layout tests need: a body and physics for the motion
            // step, and Move for the segments.
            constexpr unsigned MOVER = FRIGATE | RigidBody | ShipPhysics | Move;
            TestEntity& leader = w.Ship(MOVER, Vector3());
            TestEntity& wing = w.Ship(MOVER, Vector3(10.0f, 0.0f, 0.0f));
            for (TestEntity* ship : {&leader, &wing})
            {
                ship->shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
            }
            leader.shipPhysicsDefinition.maxSpeedLinear = 300.0f;
            // The wing is the slowest ship, so the formation's pace is its own top speed. The test
            // can therefore compare the restriction with the wing's GetMaxSpeedLinear.
            wing.shipPhysicsDefinition.maxSpeedLinear = 120.0f;
            TestEntity& target = w.Ship(Frigate, Vector3(0.0f, 0.0f, 5000.0f), 1);
            IFormation::CreateForShips(FleetWorld::ListOf({&leader, &wing}), &leader);
            EXPECT_EQ(wing.GetOffset(), Vector3(250.0f, 0.0f, 0.0f));

            wing.PushMoveArbitraryOrder(Vector3(), &target, 2);
            const IMove::MoveSegment* segment = wing.IMove::GetFirstMoveSegment();
            ASSERT_NE(segment, nullptr);
            // The move segment holds the member's place as its offset from the target, so each
            // ship heads for its own spot and not for the leader's.
            EXPECT_EQ(segment->m_offset, wing.GetFormationOffsetForOrder(wing.GetFirstOrderSegment()));
            EXPECT_NEAR(segment->m_offset.x, 250.0f, 1e-3f);
            // The restriction is read from the state after a motion step, and a short one is
            // enough for it to show.
            w.world.MotionStep(0.01f, false);
            EXPECT_TRUE(wing.GetState().RestrictMaxSpeedLinear);
            EXPECT_EQ(wing.GetState().MaxSpeedLinearRestriction, wing.GetMaxSpeedLinear());

            // Out of the formation the pace is the ship's own again.
            wing.PushMoveArbitraryOrder(Vector3(), &target, 0);
            // The order with 0 as its last argument has taken the wing out of the formation, where
            // the one with 2 kept it in. The restriction is checked again only after another step.
            EXPECT_EQ(wing.GetFormation(), nullptr);
            w.world.MotionStep(0.01f, false);
            EXPECT_FALSE(wing.GetState().RestrictMaxSpeedLinear);
            w.reports.ExpectNone();
        }

        // Members leave from the front of the list, so the lead has to be handed on, and the
        // formation must last exactly as long as it has a member.
        TEST(FormationTest, MembersLeaveAndTheLastOneReleasesTheFormation)
        {
            FleetWorld w;
            TestEntity& a = w.Ship(CAPITAL, Vector3());
            TestEntity& b = w.Ship(FRIGATE, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& c = w.Ship(FRIGATE, Vector3(20.0f, 0.0f, 0.0f));
            Entity* formation = IFormation::CreateForShips(FleetWorld::ListOf({&a, &b, &c}), &a);
            a.LeaveFormation();
            // The lead passes to the next remaining ship. The one that left loses its formation
            // pointer and has its offset set back to zero, so no old place can steer it.
            EXPECT_EQ(formation->GetIFormationPtr()->GetLeader(), &b);
            EXPECT_EQ(a.GetFormation(), nullptr);
            EXPECT_EQ(a.GetOffset(), Vector3());
            b.LeaveFormation();
            // One ship is left at this point and the formation stays. The need for two ships
            // applies only when a formation is made, as the last check of this test shows.
            EXPECT_FALSE(w.world.IsEntityBeingReleased(*formation));
            c.LeaveFormation();
            EXPECT_TRUE(w.world.IsEntityBeingReleased(*formation));
            // A single ship makes no formation.
            EXPECT_EQ(IFormation::CreateForShips(FleetWorld::ListOf({&a}), &a), nullptr);
            w.reports.ExpectNone();
        }

        // The choice has two steps: first the well that holds most of the listed ships, then the
        // best ship in that well. A capital ship elsewhere cannot win by its kind alone.
        TEST(FleetTest, TheLeaderComesFromTheWellWithMoreShips)
        {
            FleetWorld w;
            TestEntity& otherStar = w.world.Create(Star);
            TestEntity& capitalShip = w.Ship(CAPITAL, Vector3(), 0, &otherStar);
            TestEntity& weak = w.Ship(FRIGATE | Armed, Vector3());
            TestEntity& strong = w.Ship(FRIGATE | Armed, Vector3(10.0f, 0.0f, 0.0f));
            (void)weak;
            // The capital ship comes first in the list, so a choice by kind or by order alone
            // would pick it. The count is 1 at the other star against 2 here.
            const EntityList ships = FleetWorld::ListOf({&capitalShip, &weak, &strong});
            // Frigates of equal firepower keep their order; a capital ship alone loses to the pair.
            EXPECT_EQ(IFleet::ChooseLeader(ships), &weak);
            // A tie goes to the well met first.
            TestEntity& second = w.Ship(CAPITAL, Vector3(10.0f, 0.0f, 0.0f), 0, &otherStar);
            // Now each well has two ships. The other star is met first, through capitalShip, and
            // of its two equal capital ships the first listed leads.
            EXPECT_EQ(IFleet::ChooseLeader(FleetWorld::ListOf({&capitalShip, &weak, &strong, &second})), &capitalShip);
            // An empty list gives null and no report, so callers may ask without testing the list
            // first.
            EXPECT_EQ(IFleet::ChooseLeader(EntityList()), nullptr);
            w.reports.ExpectNone();
        }

        // Among capital ships the most experienced leads, the first of equals
        // keeps the lead, and a frigate never outranks a capital ship; the
        // formation's own choice follows the same order.
        TEST(FleetTest, TheMostExperiencedCapitalShipLeads)
        {
            FleetWorld w;
            TestEntity& rookie = w.Ship(CAPITAL, Vector3());
            TestEntity& veteran = w.Ship(CAPITAL, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& twin = w.Ship(CAPITAL, Vector3(20.0f, 0.0f, 0.0f));
            TestEntity& frigate = w.Ship(FRIGATE | Armed, Vector3(30.0f, 0.0f, 0.0f));
            // The veteran and the twin get the same level, so only their order in the list can
            // decide between them.
            veteran.SetExperienceLevel(3, false);
            twin.SetExperienceLevel(3, false);
            struct Case
            {
                std::vector<TestEntity*> ships;
                TestEntity* leader;
            };
            // The first two rows swap the twin and the veteran to show that the earlier one keeps
            // the lead. The third puts an armed frigate ahead of a capital ship without
            // experience, which leads all the same.
            const Case cases[] = {
                {{&rookie, &veteran, &twin}, &veteran},
                {{&twin, &rookie, &veteran}, &twin},
                {{&frigate, &rookie}, &rookie},
                {{&frigate, &rookie, &veteran}, &veteran},
            };
            for (const Case& c : cases)
            {
                EntityList list;
                for (TestEntity* ship : c.ships)
                {
                    list.PushBack(ship);
                }
                EXPECT_EQ(IFleet::ChooseLeader(list), c.leader);
                EXPECT_EQ(IFormation::ChooseLeader(list), c.leader);
            }
            w.reports.ExpectNone();
        }

        // The leader's icon stands for its fleet: it shows no owner icon of
        // its own, its followers do.
        TEST(FleetTest, AFleetLeaderShowsNoOwnerIcon)
        {
            FleetWorld w;
            TestEntity& leader = w.Ship(FRIGATE | Armed, Vector3());
            TestEntity& follower = w.Ship(FRIGATE | Armed, Vector3(10.0f, 0.0f, 0.0f));
            // With the setting on, both ships show their icon as long as they have no fleet. The
            // check before the fleet is made proves this, so the later false can only come from
            // the lead.
            g_Settings.SetBool(Settings::Index::ShowMeshPlayerOwnerIconAlways, true);
            EXPECT_TRUE(IMainViewIcon::IsOwnerIconShown(leader));
            ASSERT_NE(IFleet::CreateFleetAt(FleetWorld::ListOf({&leader, &follower}), &w.star), nullptr);
            ASSERT_TRUE(leader.IsFleetLeader());
            EXPECT_FALSE(IMainViewIcon::IsOwnerIconShown(leader));
            EXPECT_TRUE(IMainViewIcon::IsOwnerIconShown(follower));
            // The settings are global and outlive this world, so the value is put back for the
            // tests that follow.
            g_Settings.SetBool(Settings::Index::ShowMeshPlayerOwnerIconAlways, false);
            w.reports.ExpectNone();
        }

        TEST(FleetTest, RemovingTheLeaderOfTwoHandsOverTheLeadAndTheAutoAttackRange)
        {
            FleetWorld w;
            TestEntity& leader = w.Ship(FRIGATE | Armed, Vector3());
            TestEntity& follower = w.Ship(FRIGATE | Armed, Vector3(10.0f, 0.0f, 0.0f));
            // The two ranges differ on purpose. When the follower later has GravityWell, it can
            // only have taken it over from the leader, since its own was None.
            leader.AdoptAutoAttackRange(AutoAttackRange::GravityWell);
            follower.AdoptAutoAttackRange(AutoAttackRange::None);
            Entity* fleet = IFleet::CreateFleetAt(FleetWorld::ListOf({&leader, &follower}), &w.star);
            ASSERT_NE(fleet, nullptr);
            EXPECT_EQ(fleet->GetIFleetPtr()->GetLeader(), &leader);
            EXPECT_TRUE(follower.IsFollower());
            // A follower's target before automatic actions is its leader. A ship without a fleet,
            // as the former leader is further down, goes back to its gravity well.
            EXPECT_EQ(follower.GetPreAutoActionTarget(), &leader);
            // A follower keeps within the fleet's cohesion ("Near").
            EXPECT_EQ(follower.GetAutoAttackDistance(), 5000.0f);

            // Removing the leader leaves a fleet of one, which lives on under the follower.
            fleet->GetIFleetPtr()->RemoveShip(&leader, true);
            EXPECT_EQ(fleet->GetIFleetPtr()->GetLeader(), &follower);
            EXPECT_EQ(follower.GetAutoAttackRange(), AutoAttackRange::GravityWell);
            // As a leader the ship is no longer held to the 5000 of a follower. The range of the
            // whole gravity well is given as the largest float, meaning no limit.
            EXPECT_EQ(follower.GetAutoAttackDistance(), std::numeric_limits<float>::max());
            EXPECT_EQ(leader.GetFleet(), nullptr);
            EXPECT_EQ(leader.GetPreAutoActionTarget(), &w.star);
            EXPECT_FALSE(w.world.IsEntityBeingReleased(*fleet));
            // The last ship to go takes the fleet with it, just as the last member does with a
            // formation.
            fleet->GetIFleetPtr()->RemoveShip(&follower, true);
            EXPECT_TRUE(w.world.IsEntityBeingReleased(*fleet));
            w.reports.ExpectNone();
        }

        TEST(FleetTest, ANewFleetOfAFormerLeaderKeepsItsIconNumber)
        {
            FleetWorld w;
            TestEntity& a = w.Ship(FRIGATE, Vector3());
            TestEntity& b = w.Ship(FRIGATE, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& c = w.Ship(FRIGATE, Vector3(20.0f, 0.0f, 0.0f));
            Entity* first = IFleet::CreateFleetAt(FleetWorld::ListOf({&a, &b}), &w.star);
            // One ship is enough for a fleet, unlike for a formation, which needs two.
            Entity* second = IFleet::CreateFleetAt(FleetWorld::ListOf({&c}), &w.star);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // The test keeps the first number and compares the others with it, so it does not
            // depend on where the numbering starts.
            const int firstIcon = first->GetIFleetPtr()->GetIconIndex();
            EXPECT_EQ(second->GetIFleetPtr()->GetIconIndex(), firstIcon + 1);
            // The first fleet's leader takes c into a fleet of its own.
            Entity* third = IFleet::CreateFleetAt(FleetWorld::ListOf({&a, &c}), &w.star);
            // The third fleet takes the number of the fleet its leader came from, and not the next
            // new one or that of c's fleet.
            EXPECT_EQ(third->GetIFleetPtr()->GetIconIndex(), firstIcon);
            // Making the third fleet pulled its ships out of their old ones. The first still has
            // b, which now leads it, while the second lost its only ship and is released.
            EXPECT_EQ(first->GetIFleetPtr()->GetLeader(), &b);
            EXPECT_TRUE(w.world.IsEntityBeingReleased(*second));
            w.reports.ExpectNone();
        }

        TEST(FleetTest, OnlyShipsThatMayJoinTheirPlayersFleetsByThemselves)
        {
            struct Case
            {
                const char* name;
                bool enabled;
                bool starBaseConstructor;
                int leaderPlayer;
                bool expected;
                // The last two fields have defaults, so a row names them only when it is about
                // cargo or a role.
                CargoType::Enum cargo = CargoType::Invalid;
                FrigateRoleType::Enum role = FrigateRoleType::Invalid;
            };
            // Each refused row differs from the first in one respect only, so a wrong answer
            // points straight at the rule that failed.
            const Case cases[] = {
                {"a new frigate joins", true, false, 0, true},
                {"switched off", false, false, 0, false},
                {"a star base constructor never joins", true, true, 0, false},
                {"an enemy's fleet is no fleet to join", true, false, 1, false},
                {"a cargo ship on a run never joins", true, false, 0, false, CargoType::TradeCredits},
                {"a module constructor never joins", true, false, 0, false, CargoType::Invalid,
                 FrigateRoleType::ModuleConstructor},
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                FleetWorld w;
                TestEntity& leader = w.Ship(FRIGATE | Armed, Vector3(), c.leaderPlayer);
                TestEntity& follower = w.Ship(FRIGATE | Armed, Vector3(10.0f, 0.0f, 0.0f), c.leaderPlayer);
                // The range and the pace setting are given to the leader before the fleet is made,
                // so that the joining ship has something to take over.
                leader.AdoptAutoAttackRange(AutoAttackRange::LocalArea);
                leader.SetMoveWithFormation(false);
                Entity* fleet = IFleet::CreateFleetAt(FleetWorld::ListOf({&leader, &follower}), &w.star);

                // The ship belongs to player 0 in every row, so giving the fleet to player 1 makes
                // it an enemy's. The CargoShip kind is added only where the row names a cargo.
                TestEntity& joining =
                    w.Ship(FRIGATE | Armed | (c.cargo != CargoType::Invalid ? TestKind::CargoShip : 0u),
                           Vector3(20.0f, 0.0f, 0.0f));
                joining.cargoType = c.cargo;
                joining.SetAutoJoinFleetEnabled(c.enabled);
                if (c.starBaseConstructor)
                {
                    joining.frigateDefinition.roles.Add(FrigateRoleType::StarBaseConstructor);
                }
                if (c.role != FrigateRoleType::Invalid)
                {
                    joining.frigateDefinition.roles.Add(c.role);
                }
                EXPECT_EQ(joining.AutoJoinFleet(), c.expected);
                // A refused ship must end up with no fleet at all, neither the existing one nor a
                // new one of its own.
                EXPECT_EQ(joining.GetFleet(), c.expected ? fleet : nullptr);
                if (c.expected)
                {
                    // On joining, the ship takes over the leader's range and its choice not to
                    // move with the formation, and looks to the leader for its target.
                    EXPECT_EQ(joining.GetAutoAttackRange(), AutoAttackRange::LocalArea);
                    EXPECT_FALSE(joining.GetMoveWithFormation());
                    EXPECT_EQ(joining.GetPreAutoActionTarget(), &leader);
                }
                w.reports.ExpectNone();
            }
        }

        // The rule weighs two things: whether the leader is among the ordered ships, and whether
        // the order goes to the well where the leader is.
        TEST(FleetTest, ShipsOrderedWithoutTheirLeaderLeaveUnlessBoundForIt)
        {
            FleetWorld w;
            TestEntity& otherStar = w.world.Create(Star);
            TestEntity& leader = w.Ship(FRIGATE, Vector3());
            TestEntity& a = w.Ship(FRIGATE, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& b = w.Ship(FRIGATE, Vector3(20.0f, 0.0f, 0.0f));
            IFleet::CreateFleetAt(FleetWorld::ListOf({&leader, &a, &b}), &w.star);
            // The leader is not in the list, but the destination is its own star, so the ship
            // stays. The same list sent to the other star makes it leave.
            IFleetMember::LeaveFleetsForOrder(FleetWorld::ListOf({&a}), &w.star);
            EXPECT_NE(a.GetFleet(), nullptr);
            IFleetMember::LeaveFleetsForOrder(FleetWorld::ListOf({&a}), &otherStar);
            EXPECT_EQ(a.GetFleet(), nullptr);
            // The destination is again the other star, but the leader is ordered along, so the
            // fleet goes as a whole and b stays in it.
            IFleetMember::LeaveFleetsForOrder(FleetWorld::ListOf({&leader, &b}), &otherStar);
            EXPECT_NE(b.GetFleet(), nullptr);
            EXPECT_TRUE(IFleet::AreAllInOneFleet(FleetWorld::ListOf({&leader, &b})));
            // By now a has left, so this pair no longer shares a fleet. The order of the steps
            // above matters for these last checks.
            EXPECT_FALSE(IFleet::AreAllInOneFleet(FleetWorld::ListOf({&leader, &a})));
            EXPECT_TRUE(IFleet::AreFleetLeadersAllListed(FleetWorld::ListOf({&leader, &b})));
            // Here b is listed without its leader, which is what the check must refuse.
            EXPECT_FALSE(IFleet::AreFleetLeadersAllListed(FleetWorld::ListOf({&b, &a})));
            w.reports.ExpectNone();
        }

        TEST(FleetTest, FleetsAndFormationsSaveLoadAndSaveAlike)
        {
            FleetWorld w;
            // With this on, making a fleet also makes a formation of its ships. It has to be set
            // before CreateFleetAt, and the assertion on GetFormation below confirms that there is
            // one to save.
            w.world.isAutomaticFormationOn = true;
            TestEntity& leader = w.Ship(CAPITAL, Vector3());
            TestEntity& a = w.Ship(FRIGATE, Vector3(10.0f, 0.0f, 0.0f));
            TestEntity& b = w.Ship(FRIGATE, Vector3(20.0f, 0.0f, 30.0f));
            // The rank puts this ship at 2 * -1500 = -3000 in z, so the saved offsets include one
            // that is not on the leader's line.
            b.formationMemberDefinition.SetFormationRank(2);
            b.SetAutoJoinFleetEnabled(true);
            Entity* fleet = IFleet::CreateFleetAt(FleetWorld::ListOf({&leader, &a, &b}), &w.star);
            ASSERT_NE(fleet, nullptr);
            ASSERT_NE(leader.GetFormation(), nullptr);
            EXPECT_EQ(a.GetFormation(), leader.GetFormation());
            EXPECT_EQ(b.GetOffset().z, -3000.0f);
            // Finishes pending releases first, so that the save holds no entity that is on its way
            // out.
            w.world.ProcessReleases();
            ExpectSaveLoadSave(w.world);
            w.reports.ExpectNone();
        }
    }
}
