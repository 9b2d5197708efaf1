/*
 * Tests the answers an ability gives before it is used: whether it may be used at a position, and
 * whether a target is within its reach. Each run adds and loads the definitions, then builds a
 * world of two players around a star and asks the caster's ability directly, without using it. The
 * position table compares both the answer and the game events posted on the way, so a refusal with
 * the wrong message fails too. ReportCapture is made first and asked last, so it spans the setup
 * as well.
 */
#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        namespace Context = UISimulationContext;
        constexpr unsigned BUILDER = TestKind::Frigate | TestKind::Move;

        // The type of each game event posted since the last call.
        std::vector<std::string> TakeEventTypes(TestWorld& world)
        {
            std::vector<std::string> types;
            for (const std::string& line : world.GameEvents().lines)
            {
                // The type is the first word of the line; a line without a space is taken whole,
                // since find then gives npos.
                types.push_back(line.substr(0, line.find(' ')));
            }
            world.GameEvents().lines.clear();
            return types;
        }

        // For a star base the range acts as the clear space asked around the place, the 100 of the
        // table below. It is set for all levels, so the caster's level does not matter.
        IAbilityDef Placing(BuffInstantActionType::Enum type, float radius)
        {
            IAbilityDef def = AutoAbility(type);
            def.m_buffApplyAction.range.SetAllLevels(radius);
            return def;
        }

        // A place on the x axis, measured from the star's centre; the other members of the
        // position keep their defaults.
        GalaxyPosition At(float x)
        {
            GalaxyPosition position;
            position.m_SectorPosition = Vector3(x, 0.0f, 0.0f);
            return position;
        }

        // Events are compared by type, so the three messages can share one text.
        std::vector<std::pair<std::string, std::string>> Texts()
        {
            std::vector<std::pair<std::string, std::string>> texts;
            for (const char* key : {"IDS_GAMEMESSAGE_USEABILITYNOTENOUGHROOMFORSTARBASE",
                                    "IDS_GAMEMESSAGE_USEABILITYTOOMANYSTARBASES", "IDS_GAMEMESSAGE_SPACEMINELIMITREACHED"})
            {
                texts.emplace_back(key, "text");
            }
            return texts;
        }
    }

    // Where a builder of player 0 at the star's centre may place: a star
    // base needs 100 clear around the place (ships do not count) and a free
    // slot of one; a mine a free slot of one; anything else only the move.
    TEST(AbilityPlacement, CanUseAtPositionTable)
    {
        struct Case
        {
            const char* name;
            const char16_t* ability;
            float x;
            // The scene: another player's star base at 1050 (radius 10), a
            // frigate at 1020, one star base of the builder's player far
            // off, one mine of that player laid, the well unseen, the builder
            // in another well.
            bool blockingBase;
            bool frigateNearby;
            bool ownBase;
            bool mineLaid;
            bool unseen;
            // Passed on to CanUseAtPosition. Only together with an unseen well does it drop the
            // room and slot checks; the move is still asked.
            bool requireKnown;
            bool elsewhere;
            bool slotsOff;
            bool expected;
            // Empty also for a refusal by the move, which posts nothing.
            std::vector<std::string> events;
        };
        // The other player's star base has its edge 50 - 10 = 40 from a place at 1000, short of
        // the 100 needed. From 940 the edge is 110 - 10 = 100 away, which is just enough.
        const std::vector<Case> cases = {
            {"room and a slot", u"Ability_Base", 1000.0f, false, false, false, false, false, false, false, false, true, {}},
            {"a star base 40 away", u"Ability_Base", 1000.0f, true, false, false, false, false, false, false, false, false,
             {"UseAbilityNotEnoughRoomForStarBase"}},
            {"110 from that star base", u"Ability_Base", 940.0f, true, false, false, false, false, false, false, false, true, {}},
            {"a frigate does not block", u"Ability_Base", 1000.0f, false, true, false, false, false, false, false, false, true, {}},
            {"the slot is taken", u"Ability_Base", 1000.0f, false, false, true, false, false, false, false, false, false,
             {"UseAbilityTooManyStarBases"}},
            {"slot restrictions off", u"Ability_Base", 1000.0f, false, false, true, false, false, false, false, true, true, {}},
            {"the mine slot is taken", u"Ability_Lay", 1000.0f, false, false, false, true, false, false, false, false, false,
             {"SpaceMineLimitReached"}},
            {"a mine slot is free", u"Ability_Lay", 1000.0f, true, false, true, false, false, false, false, false, true, {}},
            {"no placing action", u"Ability_Mark", 1000.0f, true, false, true, true, false, false, false, false, true, {}},
            {"an unseen well asks only the move", u"Ability_Base", 1000.0f, true, false, true, false, true, true, false, false,
             true, {}},
            {"unseen yet knowledge not required", u"Ability_Base", 1000.0f, true, false, false, false, true, false, false,
             false, false, {"UseAbilityNotEnoughRoomForStarBase"}},
            {"cannot reach the well", u"Ability_Base", 1000.0f, false, false, false, false, false, false, true, false, false,
             {}},
            {"cannot reach an unseen well", u"Ability_Base", 1000.0f, false, false, false, false, true, true, true, false,
             false, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            AutoCastDefinitions definitions;
            definitions.Add("Ability_Base", Placing(BuffInstantActionType::CreateStarBase, 100.0f));
            definitions.Add("Ability_Lay", Placing(BuffInstantActionType::CreateSpaceMine, 100.0f));
            definitions.Add("Ability_Mark", AutoAbility(BuffInstantActionType::ApplyBuffToTarget));
            definitions.Load();
            TestStringTable strings(Texts());
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
            TestEntity& otherStar = world.Create(TestKind::Star | TestKind::Parent);
            // With a limit of one, a single star base or mine uses up the slot.
            star.orbitBodyDefinition.maxStarBaseCountPerPlayer = 1;
            star.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 1;
            // Only the builder goes to the other star; the position asked about stays in `star`.
            TestEntity& builder = Caster(world, c.elsewhere ? otherStar : star, BUILDER, 0.0f, {c.ability});
            if (c.blockingBase)
            {
                TestEntity& base = world.Create(TestKind::StarBase);
                PlaceAt(base, star, 1050.0f, 1);
                base.radius = 10.0f;
            }
            if (c.frigateNearby)
            {
                PlaceAt(world.Create(TestKind::Frigate), star, 1020.0f, 1);
            }
            if (c.ownBase)
            {
                TestEntity& base = world.Create(TestKind::StarBase);
                // At -5000 this base is 6000 from the place at 1000, too far to take its room, so
                // a refusal can only come from the slot.
                PlaceAt(base, star, -5000.0f, 0);
                world.RebuildAttackableLists();
                world.Knowledge(star).Get(0).OnEntityAdded(base);
            }
            if (c.mineLaid)
            {
                // Only the count in player 0's knowledge of the well is set; no mine entity is
                // created.
                world.Knowledge(star).Get(0).SetSpaceMineCount(1);
            }
            if (c.unseen)
            {
                world.Player(0).undetected.insert(star.GetEntityID());
            }
            world.areSlotRestrictionsOff = c.slotsOff;
            EXPECT_EQ(AbilityOf(builder).CanUseAtPosition(&star, At(c.x), true, c.requireKnown, Context::Simulation),
                      c.expected);
            EXPECT_EQ(TakeEventTypes(world), c.events);
            capture.ExpectNone();
        }
    }

    // A mobile attacker aims a single-target ability only within its
    // auto-attack reach of where it stands (none here: the ability's range);
    // a unit that is not mobile measures the range as a distance.
    TEST(AbilityPlacement, MobileAttackerKeepsToItsReachForTargets)
    {
        ReportCapture capture;
        AutoCastDefinitions definitions;
        IAbilityDef mark = AutoAbility(BuffInstantActionType::ApplyBuffToTarget);
        // The hunter stands at 0, so the target at 400 is inside this range and the one at 3000 is
        // outside it.
        mark.m_buffApplyAction.range.SetAllLevels(500.0f);
        definitions.Add("Ability_Mark", mark);
        definitions.Load();
        TestWorld world{2};
        world.Player(0).enemies.insert(1);
        TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& hunter = Caster(world, star, TestKind::Frigate | TestKind::Move | TestKind::ShipPhysics | TestKind::Armed,
                                    0.0f, {u"Ability_Mark"});
        hunter.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        TestEntity& near = world.Create(TestKind::Frigate | TestKind::Damage);
        PlaceAt(near, star, 400.0f, 1);
        TestEntity& far = world.Create(TestKind::Frigate | TestKind::Damage);
        PlaceAt(far, star, 3000.0f, 1);
        const IAbility& ability = AbilityOf(hunter);
        EXPECT_TRUE(ability.CanUseAtTarget(&near, Context::Simulation, false, true, false));
        // The fourth argument is the same-well demand. Both targets stand in the hunter's own
        // well, so it is the distance that refuses this one.
        EXPECT_FALSE(ability.CanUseAtTarget(&far, Context::Simulation, false, true, false));
        // Without the same-well demand the move alone decides.
        EXPECT_TRUE(ability.CanUseAtTarget(&far, Context::Simulation, false, false, false));
        capture.ExpectNone();
    }
}
