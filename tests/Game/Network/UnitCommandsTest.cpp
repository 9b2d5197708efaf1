// The unit order and unit setting commands on the test world's real
// interfaces: their wire form, what they do for their sender, and that a
// sender naming units it does not own, or another player's slot, changes
// nothing.

#include "Support/CommandRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestDefinitions.h"
#include "Support/TestFleets.h"
#include "Support/TestWorld.h"

#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Network/ChangeAutoAttackRangeCommand.h"
#include "Game/Network/ChangeCohesionRangeCommand.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/CreateFleetCommand.h"
#include "Game/Network/DisbandFleetCommand.h"
#include "Game/Network/LaunchOrDockSquadCommand.h"
#include "Game/Network/MoveToRallyPointCommand.h"
#include "Game/Network/OrderCommands.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"
#include "Game/Network/SetAbilityAutoCastCommand.h"
#include "Game/Network/SetCapitalShipsStopCommand.h"
#include "Game/Network/SetGroupHyperspaceStateCommand.h"
#include "Game/Network/SetShipsRetreatCommand.h"
#include "Game/Network/ToggleAutoAttackCommand.h"
#include "Game/Network/ToggleAutoJoinFleetCommand.h"
#include "Game/Network/ToggleCapitalShipItemCommand.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace Kvar::Test
{
    namespace
    {
        // Two entries, so the keys of a list must show the count once and the ID key twice.
        // LIST_OF_TWO relies on exactly this number.
        void TwoIDs(EntityIDList& ids)
        {
            ids.Add(7);
            ids.Add(12);
        }

        // Works for the commands that keep their units in entityIDs. The C++ field is shared but
        // the wire keys are not: the same list is expected as MoverID, ShipID or entityID,
        // depending on the class.
        template <class C>
        std::function<void(Command&)> FillList()
        {
            return FillAs<C>([](C& command) { TwoIDs(command.entityIDs); });
        }

        // A 32-bit count and two 32-bit IDs, 96 bits. The rows below add their further fields to
        // this.
        constexpr int LIST_OF_TWO = 32 + 2 * 32;
    }

    TEST(UnitCommandWire, EachClassKeepsItsKeysBitsAndRoundTrips)
    {
        ReportCapture capture;
        InstallOrderCommands();
        const std::vector<CommandWireRow> rows = {
            {CommandID::SetCapitalShipsStop, FillList<SetCapitalShipsStopCommand>(), {u"MoverIDCount", u"MoverID", u"MoverID"}, LIST_OF_TWO},
            {CommandID::SetShipsRetreat, FillList<SetShipsRetreatCommand>(), {u"MoverIDCount", u"MoverID", u"MoverID"}, LIST_OF_TWO},
            {CommandID::CreateFleet,
             FillAs<CreateFleetCommand>([](CreateFleetCommand& c) {
                 // The leader is sent on its own ahead of the list, although it is one of the
                 // listed ships too: 32 + 96 = 128 bits.
                 c.leaderID = 7;
                 TwoIDs(c.shipIDs);
             }),
             {u"leaderID", u"ShipIDCount", u"ShipID", u"ShipID"},
             32 + LIST_OF_TWO},
            {CommandID::SetCapitalShipsAttackTarget,
             FillAs<SetCapitalShipsAttackTargetCommand>([](SetCapitalShipsAttackTargetCommand& c) {
                 // The attackers travel under the key EntityID, not under their field name. The 64
                 // in the size is the target list, a count and one ID, and the flag takes a single
                 // bit: 96 + 64 + 1 = 161.
                 TwoIDs(c.attackerIDs);
                 c.targetIDs.Add(30);
                 c.stopAllOrders = true;
             }),
             {u"EntityIDCount", u"EntityID", u"EntityID", u"TargetIDCount", u"TargetID", u"m_stopAllOrders"},
             LIST_OF_TWO + 64 + 1},
            {CommandID::SetCapitalShipsMoveToTarget,
             FillAs<SetCapitalShipsMoveToTargetCommand>([](SetCapitalShipsMoveToTargetCommand& c) {
                 // stopAllOrders is not set here, yet the row expects its key and its bit. The sum
                 // is 32 + 96 + 32 + 1 + 96 + 1 = 258, where the second 96 is the offset's three
                 // floats.
                 c.subSelectedID = 7;
                 TwoIDs(c.moverIDs);
                 c.targetID = 30;
                 c.useTargetOffset = true;
                 c.targetOffset = Vector3(5.0f, 0.0f, -1.0f);
             }),
             {u"subSelectedID", u"MoverIDCount", u"MoverID", u"MoverID", u"TargetID", u"UseTargetOffset",
              u"TargetOffset", u"stopAllOrders"},
             32 + LIST_OF_TWO + 32 + 1 + 96 + 1},
            {CommandID::DisbandFleet, FillList<DisbandFleetCommand>(), {u"ShipIDCount", u"ShipID", u"ShipID"}, LIST_OF_TWO},
            {CommandID::ChangeCohesionRange, FillList<ChangeCohesionRangeCommand>(), {u"entityIDCount", u"entityID", u"entityID"}, LIST_OF_TWO},
            {CommandID::ChangeAutoAttackRange, FillList<ChangeAutoAttackRangeCommand>(), {u"entityIDCount", u"entityID", u"entityID"}, LIST_OF_TWO},
            {CommandID::ToggleAutoAttack, FillList<ToggleAutoAttackCommand>(), {u"entityIDCount", u"entityID", u"entityID"}, LIST_OF_TWO},
            {CommandID::ToggleAutoJoinFleet, FillList<ToggleAutoJoinFleetCommand>(), {u"entityIDCount", u"entityID", u"entityID"}, LIST_OF_TWO},
            {CommandID::SetGroupHyperspaceState,
             FillAs<SetGroupHyperspaceStateCommand>([](SetGroupHyperspaceStateCommand& c) {
                 TwoIDs(c.entityIDs);
                 c.isEnabled = true;
             }),
             {u"entityCount", u"entity", u"entity", u"isEnabled"},
             LIST_OF_TWO + 1},
            {CommandID::SetAbilityAutoCast,
             FillAs<SetAbilityAutoCastCommand>([](SetAbilityAutoCastCommand& c) {
                 TwoIDs(c.abilityEntityIDs);
                 c.isAutoCastEnabled = true;
             }),
             {u"abilityEntityIDCount", u"abilityEntityID", u"abilityEntityID", u"isAutoCastEnabled"},
             LIST_OF_TWO + 1},
            {CommandID::LaunchOrDockSquad,
             FillAs<LaunchOrDockSquadCommand>([](LaunchOrDockSquadCommand& c) {
                 // One carrier makes a list of 32 + 32 bits. The closing m_stopAllOrders has no
                 // value set here but still counts for one bit: 64 + 32 + 1 + 1 = 98 plus nothing
                 // else would be too few only if the list grew.
                 c.entityIDs.Add(4);
                 c.squadTypeIndex = 2;
                 c.isLaunch = true;
             }),
             {u"entityIDCount", u"entityID", u"squadTypeIndex", u"isLaunch", u"m_stopAllOrders"},
             32 + 32 + 32 + 1 + 1},
            {CommandID::MoveToRallyPoint,
             FillAs<MoveToRallyPointCommand>([](MoveToRallyPointCommand& c) {
                 // Three 32-bit fields, one flag bit and three floats: 96 + 1 + 96 = 193. The flag
                 // is set, and the row expects the offset to follow it.
                 c.shipBuilderID = 3;
                 c.rallySettingPlayerIndex = 1;
                 c.targetID = 9;
                 c.useTargetOffset = true;
                 c.targetOffset = Vector3(1.5f, -2.0f, 300.0f);
             }),
             {u"shipBuilderID", u"rallySettingPlayerIndex", u"targetID", u"useTargetOffset", u"targetOffset"},
             3 * 32 + 1 + 3 * 32},
            {CommandID::ToggleCapitalShipItem,
             FillAs<ToggleCapitalShipItemCommand>([](ToggleCapitalShipItemCommand& c) { c.shipID = 5; }),
             {u"ShipID", u"Item"},
             64},
            {CommandID::ToggleScuttleCapitalShip,
             FillAs<ToggleScuttleCapitalShipCommand>([](ToggleScuttleCapitalShipCommand& c) { c.entityID = 5; }),
             {u"EntityID"},
             32},
            {CommandID::RenameEntity,
             FillAs<RenameEntityCommand>([](RenameEntityCommand& c) {
                 // The seven letters of the name cost 7 * 32 bits after an 8-bit length: 32 + 8 +
                 // 224 = 264. Another name length needs another size in the row.
                 c.entityID = 5;
                 c.newName = u"Lantern";
             }),
             {u"EntityID", u"NewName"},
             32 + 8 + 7 * 32},
        };
        for (const CommandWireRow& row : rows)
        {
            ExpectCommandWire(row);
        }
        capture.ExpectNone();
    }

    namespace
    {
        // The kinds are bit flags. The ships in these tests are frigates, although several of the
        // commands are named after capital ships; those commands are expected to act on them all
        // the same.
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Orders | TestKind::Move | TestKind::Armed |
                                  TestKind::Damage | TestKind::Buffs | TestKind::Hyperspace;

        // A ship of the player in the well, x along its sector.
        TestEntity& ShipIn(TestWorld& galaxy, TestEntity& well, int player, float x = 0.0f)
        {
            // The world is a parameter rather than the fixture's own, because the last test builds
            // a second galaxy with the same function.
            TestEntity& ship = galaxy.Create(SHIP);
            ship.SetParent(&well);
            ship.basis.m_Position.m_SectorPosition = Vector3(x, 0.0f, 0.0f);
            ship.SetPlayerIndex(player, 0);
            ship.baseScuttleTime = 30.0f;
            return ship;
        }

        class UnitCommands : public ::testing::Test
        {
        protected:
            UnitCommands()
            {
                // Has to run before Load(), which can only load what has been added to the
                // definitions by then.
                UseFleetsAndFormations(definitions);
                definitions.Load();
                InstallOrderCommands();
                // Enmity is stored with each player separately, so it is entered from both sides.
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
            }

            TestEntity& Ship(int player, float x = 0.0f) { return ShipIn(world, star, player, x); }

            Entity* Fleet(std::initializer_list<TestEntity*> ships)
            {
                EntityList list;
                for (TestEntity* ship : ships)
                {
                    list.PushBack(ship);
                }
                // EXPECT and not ASSERT: ASSERT returns without a value and so cannot be used in a
                // function that returns a pointer.
                Entity* fleet = IFleet::CreateFleetAt(list, &star);
                EXPECT_NE(nullptr, fleet);
                return fleet;
            }

            template <class C>
            C Sent(int sender, std::initializer_list<const Entity*> entities = {})
            {
                C command;
                command.SetSenderPlayerIndex(sender);
                // Commands that derive from EntityListCommand have entityIDs; for other classes
                // this branch is not compiled. Entities passed for such a class would be dropped
                // silently, so the tests fill attackerIDs, moverIDs or shipIDs themselves.
                if constexpr (std::is_base_of_v<EntityListCommand, C>)
                {
                    for (const Entity* entity : entities)
                    {
                        command.entityIDs.Add(entity->GetEntityID());
                    }
                }
                return command;
            }

            ReportCapture capture;
            TestDefinitions definitions;
            // Declared ahead of star, whose initialiser calls Create on it.
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
        };
    }

    // A toggle carries no target state, just the units. What it does depends on the state it
    // finds, so the second press must see the pending result of the first, and at the ticks both
    // must come to the same answers again.
    TEST_F(UnitCommands, TwoQuickAutoAttackTogglesShowOnThenOffAndEndWhereTheyStarted)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0);
        // The two ships start in opposite states. If each flipped its own state, b would go off at
        // the first press; since a decides, both go on.
        ASSERT_TRUE(a.SetAutoAttackEnabled(0, false));
        ASSERT_TRUE(b.SetAutoAttackEnabled(0, true));
        ToggleAutoAttackCommand first = Sent<ToggleAutoAttackCommand>(0, {&a, &b});
        ToggleAutoAttackCommand second = Sent<ToggleAutoAttackCommand>(0, {&a, &b});

        first.PreExecute(&world);
        // The first attacker decides for all.
        EXPECT_TRUE(a.IsAutoAttackEnabled(UISimulationContext::UserInterface));
        EXPECT_TRUE(b.IsAutoAttackEnabled(UISimulationContext::UserInterface));
        // The interface now shows a as on through the first press, so this press turns both off.
        // Had it read the simulation's state, it would have shown on a second time.
        second.PreExecute(&world);
        EXPECT_FALSE(a.IsAutoAttackEnabled(UISimulationContext::UserInterface));
        EXPECT_FALSE(b.IsAutoAttackEnabled(UISimulationContext::UserInterface));
        // Still the state set at the start: two presses have shown their effect and neither has
        // reached the simulation.
        EXPECT_FALSE(a.IsAutoAttackEnabled(UISimulationContext::Simulation));

        RunAsSentAtItsTick(first, world);
        // The simulation is now where the interface was after the first press, while the interface
        // stays one press ahead.
        EXPECT_TRUE(a.IsAutoAttackEnabled(UISimulationContext::Simulation));
        EXPECT_TRUE(b.IsAutoAttackEnabled(UISimulationContext::Simulation));
        EXPECT_FALSE(a.IsAutoAttackEnabled(UISimulationContext::UserInterface)) << "the second press still shows";
        RunAsSentAtItsTick(second, world);
        EXPECT_FALSE(a.IsAutoAttackEnabled(UISimulationContext::Simulation));
        // b follows a here as well and is off, although it was switched on at the start.
        EXPECT_FALSE(b.IsAutoAttackEnabled(UISimulationContext::Simulation));
        // Nothing pending is left: the interface shows the committed state again.
        ASSERT_TRUE(a.SetAutoAttackEnabled(0, true));
        // The state is changed directly, without a command. A pending entry left behind by either
        // press would still say off and cover the new value.
        EXPECT_TRUE(a.IsAutoAttackEnabled(UISimulationContext::UserInterface));
        capture.ExpectNone();
    }

    // The first listed unit gives the starting value, that value moves one step, and the result is
    // set for the others whatever they had before.
    TEST_F(UnitCommands, RangesStepFromTheFirstListedUnitForAll)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0);
        TestEntity& c = Ship(0);
        TestEntity& d = Ship(0);
        Entity* far = Fleet({&a, &b});
        Entity* near = Fleet({&c, &d});
        // The fleets start at different values so that a shared result can be told from two
        // separate steps.
        far->GetIFleetPtr()->SetCohesionRange(CohesionRange::Far);
        near->GetIFleetPtr()->SetCohesionRange(CohesionRange::Near);
        // Two members of the first fleet: it is entered twice, with the same value.
        ChangeCohesionRangeCommand cohesion = Sent<ChangeCohesionRangeCommand>(0, {&a, &b, &c});
        cohesion.Execute(&world);
        EXPECT_EQ(CohesionRange::None, far->GetIFleetPtr()->GetCohesionRange());
        // Near steps to Far, so a fleet stepping from its own value would end at Far. It gets
        // None, the step after the first fleet's Far.
        EXPECT_EQ(CohesionRange::None, near->GetIFleetPtr()->GetCohesionRange());

        // a starts at GravityWell and c at LocalArea. The steps run from a: GravityWell to None
        // with the first command, None to LocalArea with the second.
        ASSERT_TRUE(a.SetAutoAttackRange(0, AutoAttackRange::GravityWell));
        ASSERT_TRUE(c.SetAutoAttackRange(0, AutoAttackRange::LocalArea));
        ChangeAutoAttackRangeCommand first = Sent<ChangeAutoAttackRangeCommand>(0, {&a, &c});
        ChangeAutoAttackRangeCommand second = Sent<ChangeAutoAttackRangeCommand>(0, {&a, &c});
        first.PreExecute(&world);
        second.PreExecute(&world);
        // Shows both presses: the pending None of the first is where the second steps from.
        EXPECT_EQ(AutoAttackRange::LocalArea, c.GetAutoAttackRange(UISimulationContext::UserInterface));
        RunAsSentAtItsTick(first, world);
        // Read without a context, this is the committed value: None after one tick, while the
        // interface already shows LocalArea.
        EXPECT_EQ(AutoAttackRange::None, c.GetAutoAttackRange());
        RunAsSentAtItsTick(second, world);
        EXPECT_EQ(AutoAttackRange::LocalArea, a.GetAutoAttackRange());
        EXPECT_EQ(AutoAttackRange::LocalArea, c.GetAutoAttackRange(UISimulationContext::UserInterface));

        // The command is made before the two flags are set, which does not matter: it holds IDs,
        // and the state is read when it executes.
        ToggleAutoJoinFleetCommand join = Sent<ToggleAutoJoinFleetCommand>(0, {&a, &c});
        a.SetAutoJoinFleetEnabled(true);
        c.SetAutoJoinFleetEnabled(true);
        join.Execute(&world);
        EXPECT_FALSE(a.IsAutoJoinFleetEnabled());
        EXPECT_FALSE(c.IsAutoJoinFleetEnabled());
        capture.ExpectNone();
    }

    // Both commands find their start value in the first listed unit, cohesion through that unit's
    // fleet. The entries of a press must all be gone after its tick, also when two of them belong
    // to one fleet.
    TEST_F(UnitCommands, TwoQuickCohesionAndAutoJoinPressesShowTwoStepsAndLeaveNothingPending)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0);
        TestEntity& c = Ship(0);
        IFleet& fleet = *Fleet({&a, &b})->GetIFleetPtr();
        fleet.SetCohesionRange(CohesionRange::Near);
        // c is listed first in the join commands, so its setting is the one that decides; a just
        // receives the result.
        c.SetAutoJoinFleetEnabled(true);
        // Two members of one fleet: two entries per press, all taken back.
        ChangeCohesionRangeCommand first = Sent<ChangeCohesionRangeCommand>(0, {&a, &b});
        ChangeCohesionRangeCommand second = Sent<ChangeCohesionRangeCommand>(0, {&a, &b});
        ToggleAutoJoinFleetCommand joinOff = Sent<ToggleAutoJoinFleetCommand>(0, {&c, &a});
        ToggleAutoJoinFleetCommand joinOn = Sent<ToggleAutoJoinFleetCommand>(0, {&c, &a});
        // The counter is compared by difference, since building the scene may already have moved
        // it.
        const int refreshes = world.actionGridRefreshes;

        first.PreExecute(&world);
        // One step, Near to Far, although two members lead to the same fleet. Stepping once per
        // member would already show None.
        EXPECT_EQ(CohesionRange::Far, fleet.GetCohesionRange(UISimulationContext::UserInterface));
        second.PreExecute(&world);
        EXPECT_EQ(CohesionRange::None, fleet.GetCohesionRange(UISimulationContext::UserInterface));
        EXPECT_EQ(CohesionRange::Near, fleet.GetCohesionRange(UISimulationContext::Simulation));
        // Two members per press would give four rebuilds if they were asked for per entry.
        EXPECT_EQ(refreshes + 2, world.actionGridRefreshes) << "one rebuild per press";
        joinOff.PreExecute(&world);
        EXPECT_FALSE(c.IsAutoJoinFleetEnabled(UISimulationContext::UserInterface));
        // a takes over the off state that follows from c being on, whatever its own setting was.
        EXPECT_FALSE(a.IsAutoJoinFleetEnabled(UISimulationContext::UserInterface)) << "the first member decides";
        joinOn.PreExecute(&world);
        EXPECT_TRUE(c.IsAutoJoinFleetEnabled(UISimulationContext::UserInterface));

        RunAsSentAtItsTick(first, world);
        EXPECT_EQ(CohesionRange::Far, fleet.GetCohesionRange());
        // The first press has taken back its own two entries and left those of the second, so the
        // interface still shows the second step.
        EXPECT_EQ(CohesionRange::None, fleet.GetCohesionRange(UISimulationContext::UserInterface));
        RunAsSentAtItsTick(second, world);
        EXPECT_EQ(CohesionRange::None, fleet.GetCohesionRange());
        RunAsSentAtItsTick(joinOff, world);
        EXPECT_FALSE(c.IsAutoJoinFleetEnabled());
        EXPECT_TRUE(c.IsAutoJoinFleetEnabled(UISimulationContext::UserInterface)) << "the second press still shows";
        RunAsSentAtItsTick(joinOn, world);
        EXPECT_TRUE(c.IsAutoJoinFleetEnabled());
        EXPECT_TRUE(a.IsAutoJoinFleetEnabled());

        // Nothing pending is left: the interface shows the committed values again.
        fleet.SetCohesionRange(CohesionRange::Far);
        // The last committed value was None. Far is set directly, so an entry that outlived its
        // command would still show None here.
        EXPECT_EQ(CohesionRange::Far, fleet.GetCohesionRange(UISimulationContext::UserInterface));
        c.SetAutoJoinFleetEnabled(false);
        // The same check for the join flag: both presses ended at on, so a leftover entry would
        // hide this off.
        EXPECT_FALSE(c.IsAutoJoinFleetEnabled(UISimulationContext::UserInterface));
        capture.ExpectNone();
    }

    // A mixed list must be worked through to its end: entries that cannot be switched are passed
    // over and do not stop the walk.
    TEST_F(UnitCommands, GroupHyperspaceSwitchesTheSendersFormationMembersOnly)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0);
        TestEntity& theirs = Ship(1);
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetParent(&star);
        planet.SetPlayerIndex(0, 0);
        // The planet belongs to the sender, so ownership would let it through. This makes sure it
        // really covers the case of a listed unit without the formation interface.
        ASSERT_EQ(nullptr, planet.GetIFormationMemberPtr());
        const int refreshes = world.actionGridRefreshes;

        // b stands behind the foreign ship and the planet, so it is switched off only if those two
        // are skipped rather than ending the command.
        SetGroupHyperspaceStateCommand off = Sent<SetGroupHyperspaceStateCommand>(0, {&a, &theirs, &planet, &b});
        // An ID that belongs to no entity here, as when a unit was destroyed between the sending
        // of the command and its tick.
        off.entityIDs.Add(999);
        RunAsSentAtItsTick(off, world);
        EXPECT_FALSE(a.GetMoveWithFormation());
        EXPECT_FALSE(b.GetMoveWithFormation());
        EXPECT_TRUE(theirs.GetMoveWithFormation()) << "another player's unit is not the sender's to set";
        // The list has five entries, of which two are set: the foreign ship, the planet and the
        // unknown ID cause no rebuild.
        EXPECT_EQ(refreshes + 2, world.actionGridRefreshes) << "one rebuild per member set";

        SetGroupHyperspaceStateCommand on = Sent<SetGroupHyperspaceStateCommand>(0, {&b});
        on.isEnabled = true;
        RunAsSentAtItsTick(on, world);
        // a is not in the second list and so keeps the off state from the first command.
        EXPECT_FALSE(a.GetMoveWithFormation());
        EXPECT_TRUE(b.GetMoveWithFormation());
        capture.ExpectNone();
    }

    TEST_F(UnitCommands, StopRetreatAndDisbandActOnTheSendersShips)
    {
        TestEntity& leader = Ship(0);
        TestEntity& member = Ship(0);
        TestEntity& alone = Ship(0);
        Entity* fleet = Fleet({&leader, &member});
        // The leader is set explicitly, because the rest of the test depends on which of the two
        // ships leads.
        fleet->GetIFleetPtr()->SetLeader(&leader);
        TestEntity& enemy = Ship(1, 100.0f);
        alone.PushAttackOrder(&enemy, 0);
        // The stop below proves something only if there is an order to clear, so the test ends
        // here if there is none.
        ASSERT_EQ(Order::ATTACK, alone.GetCurrentOrderType());

        SetCapitalShipsStopCommand stop = Sent<SetCapitalShipsStopCommand>(0, {&alone});
        stop.Execute(&world);
        EXPECT_EQ(Order::NONE, alone.GetCurrentOrderType());

        // A lone member ordered without its leader leaves the fleet.
        SetShipsRetreatCommand retreat = Sent<SetShipsRetreatCommand>(0, {&member});
        retreat.Execute(&world);
        EXPECT_EQ(nullptr, member.GetFleet());
        // The fleet outlives the member's leaving and keeps its leader, even though that leaves a
        // single ship in it.
        EXPECT_EQ(fleet, leader.GetFleet());

        // Naming one ship of a fleet is enough to disband it; here that is the leader, the last
        // ship left.
        DisbandFleetCommand disband = Sent<DisbandFleetCommand>(0, {&leader});
        disband.Execute(&world);
        EXPECT_EQ(nullptr, leader.GetFleet());
        capture.ExpectNone();
    }

    TEST_F(UnitCommands, AnAttackKeepsAListedLeadersFleetAndALoneMemberLeavesIt)
    {
        TestEntity& leader = Ship(0);
        TestEntity& member = Ship(0);
        TestEntity& other = Ship(0);
        Entity* fleet = Fleet({&leader, &member});
        fleet->GetIFleetPtr()->SetLeader(&leader);
        TestEntity& enemy = Ship(1, 100.0f);

        // Targets that are gone: no orders, the fleet as it was.
        SetCapitalShipsAttackTargetCommand nothing = Sent<SetCapitalShipsAttackTargetCommand>(0);
        // The attackers are in a list of their own, so Sent() cannot fill them and they are added
        // by hand.
        nothing.attackerIDs.Add(member.GetEntityID());
        nothing.targetIDs.Add(999);
        nothing.Execute(&world);
        EXPECT_EQ(Order::NONE, member.GetCurrentOrderType());
        // The member is ordered without its leader, which can make it leave. That must not happen
        // when no target is found, so the targets have to be settled before the fleet is touched.
        EXPECT_EQ(fleet, member.GetFleet());

        // With the leader in the list this is an order to the fleet, so the member stays in it.
        SetCapitalShipsAttackTargetCommand withLeader = Sent<SetCapitalShipsAttackTargetCommand>(0);
        for (const TestEntity* ship : {&leader, &member})
        {
            withLeader.attackerIDs.Add(ship->GetEntityID());
        }
        withLeader.targetIDs.Add(enemy.GetEntityID());
        withLeader.stopAllOrders = true;
        withLeader.Execute(&world);
        EXPECT_EQ(fleet, member.GetFleet());

        // A lone member keeps its fleet when the target is in its leader's
        // well; with the leader elsewhere it leaves.
        TestEntity& elsewhere = world.Create(TestKind::Star);
        SetCapitalShipsAttackTargetCommand alone = Sent<SetCapitalShipsAttackTargetCommand>(0);
        alone.attackerIDs.Add(member.GetEntityID());
        // The enemy is listed as an attacker and is the target as well. As player 1's ship it must
        // get no order from player 0.
        alone.attackerIDs.Add(enemy.GetEntityID());
        // A ship without a fleet. The member still counts as alone, because its leader is not in
        // the list.
        alone.attackerIDs.Add(other.GetEntityID());
        alone.targetIDs.Add(enemy.GetEntityID());
        // The same command runs twice, and just the leader's place changes in between: first in
        // the target's well, then under another star. So the different outcome comes from the
        // leader's place.
        leader.SetParent(&star);
        alone.Execute(&world);
        EXPECT_EQ(fleet, member.GetFleet());
        leader.SetParent(&elsewhere);
        alone.Execute(&world);
        EXPECT_EQ(nullptr, member.GetFleet());
        EXPECT_EQ(Order::NONE, enemy.GetCurrentOrderType()) << "another player's unit is not the sender's to order";
        capture.ExpectNone();
    }

    TEST_F(UnitCommands, AMoveLeavesTheTargetAmongTheMoversAndRefusesAnOffsetThatIsNotANumber)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0, 50.0f);
        TestEntity& theirs = Ship(1, 80.0f);
        // An order that differs from the move, so that b being left alone shows as ATTACK. Without
        // it, a wrongly cleared order and no order would look the same.
        b.PushAttackOrder(&theirs, 0);

        SetCapitalShipsMoveToTargetCommand move = Sent<SetCapitalShipsMoveToTargetCommand>(0);
        for (const TestEntity* ship : {&a, &b, &theirs})
        {
            move.moverIDs.Add(ship->GetEntityID());
        }
        // b is a mover and the target at once, so it would be told to move to itself.
        move.targetID = b.GetEntityID();
        move.Execute(&world);
        EXPECT_EQ(Order::MOVETOLERANCE, a.GetCurrentOrderType());
        EXPECT_EQ(Order::ATTACK, b.GetCurrentOrderType()) << "the target among the movers stays";
        EXPECT_EQ(Order::NONE, theirs.GetCurrentOrderType());

        // Clears the move from the first run. Otherwise a would still have an order after the
        // refused command, and the refusal could not be seen.
        a.ClearOrders(true);
        move.targetID = theirs.GetEntityID();
        move.useTargetOffset = true;
        // A NaN compares false with every number, itself included, so it has to be recognised as
        // such; once in a position it would spread through each calculation that uses it.
        move.targetOffset = Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
        move.Execute(&world);
        EXPECT_EQ(Order::NONE, a.GetCurrentOrderType());
        move.targetOffset = Vector3(10.0f, 0.0f, 0.0f);
        // The same command with a finite offset is accepted, so the refusal before was due to the
        // NaN. The order type also differs from the one without an offset: MOVEARBITRARY, not
        // MOVETOLERANCE.
        move.Execute(&world);
        EXPECT_EQ(Order::MOVEARBITRARY, a.GetCurrentOrderType());
        capture.ExpectNone();
    }

    TEST_F(UnitCommands, ANewFleetTakesTheSendersShipsAndReplacesALeaderThatIsGone)
    {
        TestEntity& a = Ship(0);
        TestEntity& b = Ship(0);
        TestEntity& theirs = Ship(1);
        CreateFleetCommand create = Sent<CreateFleetCommand>(0);
        // No entity has this ID, so the fleet must find its leader among the listed ships.
        create.leaderID = 999;
        for (const TestEntity* ship : {&a, &b, &theirs})
        {
            create.shipIDs.Add(ship->GetEntityID());
        }
        create.Execute(&world);
        // ASSERT, because the next line compares two fleet pointers and would also pass if both
        // were null.
        ASSERT_NE(nullptr, a.GetFleet());
        EXPECT_EQ(a.GetFleet(), b.GetFleet());
        // The test asks for some leader and leaves open which of the two ships it is.
        EXPECT_NE(nullptr, a.GetFleetLeader());
        EXPECT_EQ(nullptr, theirs.GetFleet());

        // With no member of the sender's left, no fleet is made.
        CreateFleetCommand none = Sent<CreateFleetCommand>(0);
        // The foreign ship is both the leader and the one listed ship, so nothing of the sender's
        // remains once it is left out.
        none.leaderID = theirs.GetEntityID();
        none.shipIDs.Add(theirs.GetEntityID());
        none.Execute(&world);
        EXPECT_EQ(nullptr, theirs.GetFleet());
        capture.ExpectNone();
    }

    TEST_F(UnitCommands, ScuttleAndAutoSpendToggleTheSendersUnitOnly)
    {
        TestEntity& own = Ship(0);
        ToggleScuttleCapitalShipCommand scuttle = Sent<ToggleScuttleCapitalShipCommand>(0);
        scuttle.entityID = own.GetEntityID();
        scuttle.Execute(&world);
        EXPECT_TRUE(own.IsScuttled());
        // The same command object is executed again. It holds just an ID, so the second run reads
        // the new state and reverses it.
        scuttle.Execute(&world);
        EXPECT_FALSE(own.IsScuttled());

        // An item the ships do not have changes nothing: made here, it is
        // this code's fault; heard from the host, the host's, said and counted.
        ToggleCapitalShipItemCommand item = Sent<ToggleCapitalShipItemCommand>(0);
        // A ship of its own kind for this part: the frigates made by Ship() are not capital ships,
        // and the setting belongs to those.
        TestEntity& capital = world.Create(TestKind::CapitalShip);
        capital.SetParent(&star);
        capital.SetPlayerIndex(0, 0);
        item.shipID = capital.GetEntityID();
        item.Execute(&world);
        // The item still has its default value here, which is the one that switches auto-spend.
        // The flag is now on, so a further toggle by mistake would show as off.
        EXPECT_TRUE(capital.IsAutoSpendAbilityPointsEnabled());
        item.item = 1;
        item.Execute(&world);
        EXPECT_TRUE(capital.IsAutoSpendAbilityPointsEnabled());
        // Without a receipt the command counts as made on this machine, and the bad item is
        // reported as a failed check with the text of its condition.
        capture.Expect({u"item == AUTO_SPEND_ABILITY_POINTS"});
        CommandSystem receiver;
        // From here on the same command counts as received from the host. The refusal then goes to
        // the receiver's log and count instead of being a failed check.
        item.SetReceipt(&receiver, CommandOrigin::FromHost());
        item.Execute(&world);
        EXPECT_TRUE(capital.IsAutoSpendAbilityPointsEnabled());
        const std::vector<CapturedReport> reports = capture.TakeAll();
        // ASSERT, because the next lines read the first report and must not do so on an empty
        // list.
        ASSERT_EQ(1u, reports.size());
        EXPECT_FALSE(reports[0].isError);
        EXPECT_EQ(u"CommandSystem: Refused Command [ID=30] from the host (1 dropped from it): item == "
                  u"AUTO_SPEND_ABILITY_POINTS\n",
                  reports[0].text);
        EXPECT_EQ(1, receiver.GetDroppedCount(CommandOrigin::FromHost()));
        // Said once for the command, however often it is refused.
        item.Execute(&world);
        // TakeAll has emptied the capture, so this speaks of the repeated refusal alone: it is
        // neither reported nor counted again.
        capture.ExpectNone();
        EXPECT_EQ(1, receiver.GetDroppedCount(CommandOrigin::FromHost()));
    }

    // Player 0 names player 1's units, or player 1's rally slot: a hostile or
    // broken peer. On the sender's machine (with its provisional effects)
    // and on another machine holding the same galaxy, nothing the galaxy
    // sums changes, so both stay in step.
    TEST_F(UnitCommands, AnotherPlayersUnitsOrSlotChangeNothingOnEitherMachine)
    {
        struct Scene
        {
            TestEntity* theirs;
            TestEntity* other;
            TestEntity* own;
            Entity* fleet;
            TestEntity* planet;
            TestEntity* capital;
        };
        // Built the same way in each galaxy, so every entity has the same ID in both.
        auto build = [](TestWorld& galaxy, TestEntity& well) {
            // The fixture set this up for its own world alone; the second galaxy gets its enmities
            // here.
            galaxy.Player(0).enemies.insert(1);
            galaxy.Player(1).enemies.insert(0);
            Scene scene{};
            scene.theirs = &ShipIn(galaxy, well, 1);
            scene.other = &ShipIn(galaxy, well, 1);
            scene.own = &ShipIn(galaxy, well, 0);
            EntityList ships;
            ships.PushBack(scene.theirs);
            ships.PushBack(scene.other);
            // The Fleet() helper is tied to the fixture's star, so the fleet is made directly in
            // the well passed in.
            scene.fleet = IFleet::CreateFleetAt(ships, &well);
            scene.fleet->GetIFleetPtr()->SetLeader(scene.theirs);
            TestEntity& enemy = ShipIn(galaxy, well, 0, 100.0f);
            // Gives the foreign ship an order that a stop or a retreat accepted by mistake would
            // remove.
            scene.theirs->PushAttackOrder(&enemy, 0);
            scene.planet = &galaxy.Create(TestKind::Planet);
            scene.planet->SetParent(&well);
            scene.planet->SetPlayerIndex(1, 0);
            scene.capital = &galaxy.Create(TestKind::CapitalShip);
            scene.capital->SetParent(&well);
            scene.capital->SetPlayerIndex(1, 0);
            return scene;
        };
        // The fixture's world plays the sender's machine, where the provisional effects are
        // applied too.
        world.localPlayerIndex = 0;
        const Scene scene = build(world, star);
        TestWorld elsewhere{2};
        TestEntity& elsewhereStar = elsewhere.Create(TestKind::Star);
        const Scene mirror = build(elsewhere, elsewhereStar);
        // Player 1's machine: the units the commands name are its own there.
        elsewhere.localPlayerIndex = 1;
        // The commands name their units by bare ID, so the same ID must mean the same unit in both
        // galaxies. The capital ship, created last, stands for the rest.
        ASSERT_EQ(scene.capital->GetEntityID(), mirror.capital->GetEntityID());
        TestEntity& theirs = *scene.theirs;
        TestEntity& other = *scene.other;
        TestEntity& own = *scene.own;
        TestEntity& planet = *scene.planet;
        TestEntity& capital = *scene.capital;
        Entity* fleet = scene.fleet;
        const uint32_t before = world.GetCheckSum();
        // Both galaxies must start from the same sum, or the comparison with before would say
        // nothing about the second one.
        ASSERT_EQ(before, elsewhere.GetCheckSum());

        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::vector<std::pair<const char*, std::unique_ptr<Command>>> cases;
        // Takes the command by value and stores a copy with its concrete type. That is why rally
        // can be changed and added again below: the cases already stored keep their own values.
        auto add = [&](const char* name, auto command) {
            using C = decltype(command);
            cases.emplace_back(name, std::make_unique<C>(command));
        };
        add("stop", Sent<SetCapitalShipsStopCommand>(0, {&theirs}));
        add("retreat", Sent<SetShipsRetreatCommand>(0, {&other}));
        add("disband", Sent<DisbandFleetCommand>(0, {&theirs, &other}));
        add("cohesion", Sent<ChangeCohesionRangeCommand>(0, {&other}));
        add("auto-attack range", Sent<ChangeAutoAttackRangeCommand>(0, {&theirs}));
        add("auto-attack", Sent<ToggleAutoAttackCommand>(0, {&theirs}));
        add("auto-join", Sent<ToggleAutoJoinFleetCommand>(0, {&theirs}));
        add("group hyperspace", Sent<SetGroupHyperspaceStateCommand>(0, {&theirs}));
        auto launch = Sent<LaunchOrDockSquadCommand>(0);
        // isLaunch stays at its default, so this is the order to dock.
        launch.entityIDs.Add(theirs.GetEntityID());
        add("dock", launch);
        auto scuttle = Sent<ToggleScuttleCapitalShipCommand>(0);
        scuttle.entityID = theirs.GetEntityID();
        add("scuttle", scuttle);
        auto item = Sent<ToggleCapitalShipItemCommand>(0);
        item.shipID = capital.GetEntityID();
        add("auto-spend", item);
        auto rally = Sent<MoveToRallyPointCommand>(0);
        rally.shipBuilderID = planet.GetEntityID();
        // Player 0 sends, but the slot is player 1's, who also owns the planet.
        rally.rallySettingPlayerIndex = 1;
        rally.targetID = own.GetEntityID();
        add("another player's rally slot", rally);
        // The world has two players, so 12 is no valid slot and must not be used as an index.
        rally.rallySettingPlayerIndex = 12;
        add("rally slot 12", rally);
        // Back to the sender's own slot, so that the slot itself is in order and the offset is
        // what is wrong with this case.
        rally.rallySettingPlayerIndex = 0;
        rally.useTargetOffset = true;
        rally.targetOffset = Vector3(nan, 0.0f, 0.0f);
        add("a rally offset that is not a number", rally);
        // The ship is player 0's, but a sender index of -1 is no player and so owns nothing.
        add("own ship, system sender", Sent<SetCapitalShipsStopCommand>(-1, {&own}));

        for (auto& [name, command] : cases)
        {
            SCOPED_TRACE(name);
            // The provisional step runs on the sending machine alone; the other one goes straight
            // to Execute. An effect that escaped from the provisional step into the simulation
            // would make the two sums differ.
            command->PreExecute(&world);
            RunAsSentAtItsTick(*command, world);
            command->Execute(&elsewhere);
            // Compared after each case, so the trace names the command at fault. The scene is not
            // rebuilt in between: once one case changes something, the later ones fail as well.
            EXPECT_EQ(before, world.GetCheckSum());
            EXPECT_EQ(before, elsewhere.GetCheckSum());
        }
        // Looks at the units themselves in addition to the sums, so the main results also hold for
        // state that the checksum might not cover.
        EXPECT_EQ(Order::ATTACK, theirs.GetCurrentOrderType());
        EXPECT_EQ(fleet, other.GetFleet());
        EXPECT_FALSE(theirs.IsScuttled());
        // None of these refusals may be reported, the NaN offset and slot 12 included.
        capture.ExpectNone();
    }
}
