// A mission's roster and the rule by which a unit may leave its mission for
// another, on real frigates and real players.

#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Support/MissionGame.h"
#include "Support/TestAttackPlanetMission.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    // Moving a unit between missions takes it off the first roster and runs
    // OnRosterChanged on both; a double add or the removal of a non-member
    // is reported and changes nothing.
    TEST(MissionRoster, MovingAUnitRunsBothMissionsRosterChanges)
    {
        MissionGame m{MissionGame::AttackClass::StandIn};
        Entity& home = m.Planet(0);
        Entity& enemy = m.Planet(1);
        TestAttackPlanetMission& first = m.StandInAttack(0, &enemy, AIAttackType::AttackPlanet, 10.0f);
        TestAttackPlanetMission& second = m.StandInAttack(0, &home, AIAttackType::DefendPlanet, 15.0f);
        Entity& ship = m.Ship(u"FrigateScout", 0);
        IMissionRosterMember& member = *ship.GetIMissionRosterMemberPtr();

        // A unit that has just joined counts as needed, while one without a mission counts as not
        // needed, as the end of this test shows.
        first.AssignToRoster(ship);
        EXPECT_EQ(&first, member.GetMission());
        EXPECT_EQ(MissionType::AttackPlanet, member.GetMissionType());
        EXPECT_FALSE(member.IsNotNeededInCurrentRoster());
        second.AssignToRoster(ship);
        EXPECT_EQ(&second, member.GetMission());
        EXPECT_TRUE(first.GetRoster().IsEmpty());
        EXPECT_EQ(1, second.GetRoster().Size());
        // The first mission saw the unit join and leave, which makes two changes; the second has
        // only seen it join.
        EXPECT_EQ(2, first.rosterChanges);
        EXPECT_EQ(1, second.rosterChanges);
        m.capture.ExpectNone();

        // AddToRoster is the plain step that AssignToRoster goes beyond: it expects a unit that is
        // not yet on the roster and does not move anything. The unit is already on the second
        // roster, so the call is reported and refused.
        second.AddToRoster(ship);
        m.capture.Expect(
            {u"Algorithm::Find(roster.ConstBegin(), roster.ConstEnd(), entity) == roster.ConstEnd()"});
        // The unit left the first roster when it was assigned to the second. The failed removal
        // must not touch its present membership, which the size and the change count below
        // confirm.
        first.RemoveFromRoster(ship);
        m.capture.Expect({u"iFind != roster.End()"});
        EXPECT_EQ(1, second.GetRoster().Size());
        EXPECT_EQ(1, second.rosterChanges);

        // Clearing the roster also resets the members' side, so the unit no longer points to a
        // mission that has dropped it.
        second.ClearRoster();
        EXPECT_EQ(nullptr, member.GetMission());
        EXPECT_EQ(MissionType::Invalid, member.GetMissionType());
        EXPECT_TRUE(member.IsNotNeededInCurrentRoster());
        m.capture.ExpectNone();
    }

    // The rule, one case per clause and switch. The unit is a frigate of
    // player 0, in the well of the hot planet (where player 0 knows armed
    // enemies) when atHot is set, else in none; "current" is its attack
    // mission (none when its type is Invalid), "wanted" the attack mission
    // asking for it.
    TEST(MissionRoster, TheRecruitmentRuleClauseByClause)
    {
        MissionGame m{MissionGame::AttackClass::StandIn};
        Entity& home = m.Planet(0);
        Entity& enemy = m.Planet(1);
        Entity& pirates = m.Planet(MissionGame::PIRATE);
        Entity& hot = m.Planet(1);
        // Player 0's record of this planet gets a detected enemy fleet that deals 5 damage per
        // second in one attack type. That is what makes the planet hot; the other planet of player
        // 1 is given no such record.
        FleetInfo armed;
        armed.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
        hot.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFleetInfoOfEnemyEntities(armed);
        constexpr auto NONE = AIAttackType::Invalid;
        constexpr auto ATTACK = AIAttackType::AttackPlanet;
        constexpr auto DEFEND = AIAttackType::DefendPlanet;
        constexpr auto ALLY = AIAttackType::AllyRequestAttackPlanet;
        // Each switch is a separate bit, so a case can ask for several roles at once, as in SCOUT
        // | ANTI_MINE = 10.
        enum Switch
        {
            NO = 0,
            BOMBERS = 1,
            SCOUT = 2,
            ANTI_MODULE = 4,
            ANTI_MINE = 8,
        };
        struct Side
        {
            AIAttackType::Enum type;
            Entity* target;
            float priority;
            bool rosterComplete;
        };
        struct Case
        {
            const char* name;
            const char16_t* ship;
            Side current;
            // Sets all four role needs of the current mission together; a unit of a role that is
            // still needed is not given away as a spare one.
            bool currentNeedsAll;
            // Marks the unit itself as spare in its current roster, independently of the role
            // needs above.
            bool notNeeded;
            bool atHot;
            Side wanted;
            int switches;
            bool expected;
        };
        // The second case is the baseline: a needed unit serves an attack of priority 10 and is
        // wanted at priority 10, and equal priority is not enough. At 12 the unit goes if neither
        // roster is complete; if both are, it goes only when spare. A complete wanted roster does
        // not get even a spare unit from an incomplete one. Pirate duty may be left for a mission
        // of priority 5, but not for pirates at 20. The role cases come in threes: asked for, not
        // asked for and still needed.
        const Case cases[] = {
            {"free unit, even for pirates", u"FrigateScout", {NONE, nullptr, 0, false}, false, false, false, {ATTACK, &pirates, 10, false}, NO,
             true},
            {"busy, no clause holds", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, NO, false},
            {"on pirate duty", u"FrigateScout", {ATTACK, &pirates, 10, false}, false, false, false,
             {DEFEND, &home, 5, false}, NO, true},
            {"pirate duty does not lead to pirates", u"FrigateScout", {ATTACK, &pirates, 10, false}, false, false, false,
             {ATTACK, &pirates, 20, false}, NO, false},
            {"outranks a mission without roster", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 12, false}, NO, true},
            {"outranks, but the unit is needed", u"FrigateScout", {ATTACK, &enemy, 10, true}, false, false, false,
             {DEFEND, &home, 12, true}, NO, false},
            {"outranks, and the unit is spare", u"FrigateScout", {ATTACK, &enemy, 10, true}, false, true, false,
             {DEFEND, &home, 12, true}, NO, true},
            {"outranks, but the current roster is not complete", u"FrigateScout", {ATTACK, &enemy, 10, false}, false,
             true, false, {DEFEND, &home, 12, true}, NO, false},
            {"spare member for a lower mission", u"FrigateScout", {ATTACK, &enemy, 10, true}, false, true, false,
             {DEFEND, &home, 5, false}, NO, true},
            {"outranks, but attacks pirates", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, false,
             {ATTACK, &pirates, 12, false}, NO, false},
            {"holds a defence against an ally request", u"FrigateScout", {DEFEND, &home, 10, false}, false, false, false,
             {ALLY, &enemy, 16, false}, NO, false},
            {"at the wanted mission's hot target", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, true,
             {ATTACK, &hot, 10, false}, NO, true},
            {"held at its own mission's hot target", u"FrigateScout", {ATTACK, &hot, 10, false}, false, false, true,
             {ATTACK, &enemy, 20, false}, NO, false},
            {"spare bomber taken", u"FrigateBomber", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, BOMBERS, true},
            {"spare bomber not asked for", u"FrigateBomber", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, SCOUT | ANTI_MODULE | ANTI_MINE, false},
            {"bomber still needed", u"FrigateBomber", {ATTACK, &enemy, 10, false}, true, false, false,
             {DEFEND, &home, 10, false}, BOMBERS, false},
            {"spare scout taken", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, SCOUT, true},
            {"spare scout not asked for", u"FrigateScout", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, BOMBERS | ANTI_MODULE | ANTI_MINE, false},
            {"scout still needed", u"FrigateScout", {ATTACK, &enemy, 10, false}, true, false, false,
             {DEFEND, &home, 10, false}, SCOUT, false},
            {"spare anti-module ship taken", u"FrigateAntiModule", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, ANTI_MODULE, true},
            {"anti-module ship not asked for", u"FrigateAntiModule", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, SCOUT | ANTI_MINE, false},
            {"anti-module ship still needed", u"FrigateAntiModule", {ATTACK, &enemy, 10, false}, true, false, false,
             {DEFEND, &home, 10, false}, ANTI_MODULE, false},
            {"spare anti-mine ship taken", u"FrigateAntiMine", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, ANTI_MINE, true},
            {"anti-mine ship not asked for", u"FrigateAntiMine", {ATTACK, &enemy, 10, false}, false, false, false,
             {DEFEND, &home, 10, false}, SCOUT | ANTI_MODULE, false},
            {"anti-mine ship still needed", u"FrigateAntiMine", {ATTACK, &enemy, 10, false}, true, false, false,
             {DEFEND, &home, 10, false}, ANTI_MINE, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Entity& ship = m.Ship(c.ship, 0);
            // A free unit gets no current mission at all, so the null target in its row is never
            // used.
            if (c.current.type != NONE)
            {
                TestAttackPlanetMission& current = m.StandInAttack(0, c.current.target, c.current.type, c.current.priority);
                current.SetRosterComplete(c.current.rosterComplete);
                current.needsBombers = current.needsScout = current.needsAntiModule = current.needsAntiMine =
                    c.currentNeedsAll;
                current.AddToRoster(ship);
                // This has to follow the joining, since a unit that has just been added counts as
                // needed.
                ship.GetIMissionRosterMemberPtr()->SetIsNotNeededInCurrentRoster(c.notNeeded);
            }
            if (c.atHot)
            {
                // A ship gets a parent only here, so in the other cases it is in no planet's well
                // and the hot-target clauses cannot apply.
                ship.GetIChildPtr()->SetParent(&hot);
            }
            TestAttackPlanetMission& wanted = m.StandInAttack(0, c.wanted.target, c.wanted.type, c.wanted.priority);
            wanted.SetRosterComplete(c.wanted.rosterComplete);
            // The bits are unpacked in the order the rule takes them: bombers, scout, anti-module,
            // anti-mine. Swapping two would let a case test the wrong role.
            EXPECT_EQ(c.expected, IMission::CanRecruit(ship, wanted, (c.switches & BOMBERS) != 0,
                                                       (c.switches & SCOUT) != 0, (c.switches & ANTI_MODULE) != 0,
                                                       (c.switches & ANTI_MINE) != 0));
            // The missions are released after each case, so the next one starts without those of
            // the case before it.
            m.Missions(0).ReleaseAllMissions();
        }
        // A dead unit is never recruited, even outside every mission.
        Entity& dead = m.Ship(u"FrigateScout", 0);
        dead.GetIDamagePtr()->SetIsDead(false);
        // Drops what the preceding line reported, so that the final check covers only the new
        // mission and the recruitment call.
        m.capture.TakeAll();
        TestAttackPlanetMission& wanted = m.StandInAttack(0, &enemy, ATTACK, 10.0f);
        // The unit has no mission and all four switches are on. The first case of the table shows
        // that a free unit is otherwise taken, even with no switch set.
        EXPECT_FALSE(IMission::CanRecruit(dead, wanted, true, true, true, true));
        m.capture.ExpectNone();
    }
}
