/*
 * Checks where an auto-cast build ability places a star base or mine around a star, through the
 * status, target and position that GetAutoCastTarget returns. A fixture sets up one star, a
 * builder and two players, and the tests change one condition at a time before asking the ability.
 * The place is drawn from the global deterministic random stream, so the fixture seeds it, and the
 * tests copy, compare or rewind it to tell whether a draw happened or to repeat one. Engine
 * reports raised along the way fail the test.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/AutoCastStatus.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kvar::Test::AutoCastPlacementTests
{
    namespace
    {
        namespace Status = AutoCastStatus;
        using Type = BuffInstantActionType;
        constexpr unsigned BUILDER = TestKind::Frigate | TestKind::Move;
        // The star's centre; the places come back relative to it.
        constexpr float STAR_X = 100000.0f;
        constexpr float CLEARANCE = 100.0f;

        // Gathers the return value and the two out parameters of one query, so that a test can
        // compare two queries side by side.
        struct AutoCast
        {
            int status = -1;
            Entity* target = nullptr;
            Vector3 position;
        };

        // Starts from a null target and status -1, so a null target after a refusal shows that the
        // ability did not leave one behind.
        AutoCast Ask(const IAbility& ability)
        {
            AutoCast result;
            result.status = ability.GetAutoCastTarget(result.target, result.position, false);
            return result;
        }

        // An ability that places the named definition and keeps CLEARANCE
        // around the place (a star base's placement radius).
        IAbilityDef Placing(Type::Enum type, const char16_t* built)
        {
            IAbilityDef def = AutoAbility(type, u"");
            def.m_buffApplyAction.buffType = EntityDefName();
            def.m_buffApplyAction.entityTypeToCreate = EntityDefName(built);
            // Setting the range for all levels keeps the clearance the same whatever level the
            // ability has.
            def.m_buffApplyAction.range.SetAllLevels(CLEARANCE);
            return def;
        }

        GalaxyPosition AtX(float x)
        {
            GalaxyPosition position;
            position.m_SectorPosition = Vector3(x, 0.0f, 0.0f);
            return position;
        }

        // Player 0 builds at a star of radius 500 whose hyperspace exit lies
        // at 20000: the band for a builder of radius 10 runs from 2510 to
        // 17990. The race builds "StarBase_Fort" only; player 1 is an enemy.
        struct Placement
        {
            // The world keeps a pointer to this object's race, so a Placement must stay where it
            // was built and not be copied.
            Placement()
            {
                definitions.Add("Ability_Fort", Placing(Type::CreateStarBase, u"StarBase_Fort"));
                definitions.Add("Ability_Keep", Placing(Type::CreateStarBase, u"StarBase_Keep"));
                definitions.Add("Ability_Mines", Placing(Type::CreateSpaceMine, u"SpaceMine_Spike"));
                definitions.Add("Ability_NoMine", Placing(Type::CreateSpaceMine, u""));
                definitions.Load();
                // Only the fort is listed, which is what makes Ability_Keep differ from
                // Ability_Fort: both have the same action type and clearance.
                race.entities.starBaseInfo.names.Add(EntityDefName(u"StarBase_Fort"));
                world.Player(0).playerDef = &race;
                world.Player(0).enemies.insert(1);
                star.basis.m_Position = AtX(STAR_X);
                star.SetInitialRot(Matrix33());
                star.radius = 500.0f;
                star.orbitBodyDefinition.hyperspaceExitRadius = 20000.0f;
                // With a limit of one, a single existing star base or mine of player 0 fills the
                // slot.
                star.orbitBodyDefinition.maxStarBaseCountPerPlayer = 1;
                star.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 1;
                // The stream is global and outlives the fixture. Seeding it here makes the draws
                // independent of which tests or cases ran earlier.
                g_Core.GetDeterministicRandomStream().Seed(7);
            }

            // Puts the builder at the star's own x coordinate. Its radius of 10 counts in both
            // edges of the band, so changing it moves the expected distances.
            TestEntity& Builder(const char16_t* ability)
            {
                TestEntity& unit = Caster(world, star, BUILDER, STAR_X, {ability});
                unit.radius = 10.0f;
                return unit;
            }

            // A star base of the player at the place (relative to the star).
            TestEntity& StarBaseAt(const Vector3& place, int player, float radius)
            {
                TestEntity& base = world.Create(TestKind::StarBase);
                PlaceAt(base, star, 0.0f, player);
                // Set after PlaceAt so that the full offset from the star's centre, including y
                // and z, decides where the base stands.
                base.basis.m_Position = AtX(STAR_X) + place;
                base.radius = radius;
                return base;
            }

            // Declaration order matters: star is created from world, so world must come first, and
            // race is destroyed after the world whose player points to it.
            AutoCastDefinitions definitions;
            IPlayerDef race;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star | TestKind::Parent);
        };
    }

    // Whether the builder finds a place, and what it draws: nothing is drawn
    // unless the race builds something for the action and the well may
    // take it.
    TEST(AutoCastPlacement, StatusTable)
    {
        enum Scene
        {
            FREE,
            NO_RACE,
            ENEMY_WELL,
            OWN_WELL,
            // Another player's star base of radius 30000 at the star's centre covers the band.
            BAND_COVERED,
            BASE_SLOT_TAKEN,
            MINE_SLOT_TAKEN,
            // The galaxy never laid the star in its plane.
            NO_PLANE,
        };
        // One row: the ability to ask, the change made to the fixture, the expected status, and
        // whether the query must advance the random stream.
        struct Case
        {
            const char* name;
            const char16_t* ability;
            Scene scene;
            int expected;
            bool draws;
        };
        // NoTarget rows have nothing to build, while NoPlaceFound rows have a build that the well
        // or the space refuses. Taken slots still expect a draw, unlike an enemy's well or a
        // missing plane. The covered band is used twice: it stops the star base but not the mine.
        const std::vector<Case> cases = {
            {"a free spot for the race's star base", u"Ability_Fort", FREE, Status::FireAtPosition, true},
            {"a star base the race does not build", u"Ability_Keep", FREE, Status::NoTarget, false},
            {"a player without a race", u"Ability_Fort", NO_RACE, Status::NoTarget, false},
            {"an enemy's well", u"Ability_Fort", ENEMY_WELL, Status::NoPlaceFound, false},
            {"the player's own well", u"Ability_Fort", OWN_WELL, Status::FireAtPosition, true},
            {"no spot left in the band", u"Ability_Fort", BAND_COVERED, Status::NoPlaceFound, true},
            {"the star base slot is taken", u"Ability_Fort", BASE_SLOT_TAKEN, Status::NoPlaceFound, true},
            {"a mine with a free slot", u"Ability_Mines", BAND_COVERED, Status::FireAtPosition, true},
            {"the mine slot is taken", u"Ability_Mines", MINE_SLOT_TAKEN, Status::NoPlaceFound, true},
            {"a mine action without a mine", u"Ability_NoMine", FREE, Status::NoTarget, false},
            {"a well without its plane", u"Ability_Fort", NO_PLANE, Status::NoPlaceFound, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Created before the fixture so that reports raised during the setup are caught as
            // well.
            ReportCapture capture;
            Placement scene;
            TestEntity& well = scene.star;
            TestWorld& world = scene.world;
            TestEntity& builder = scene.Builder(c.ability);
            if (c.scene == NO_RACE)
            {
                world.Player(0).playerDef = nullptr;
            }
            if (c.scene == ENEMY_WELL || c.scene == OWN_WELL)
            {
                well.SetPlayerIndex(c.scene == ENEMY_WELL ? 1 : 0, 0);
            }
            if (c.scene == BAND_COVERED)
            {
                // The base belongs to player 1, so player 0's slot stays free and only the lack of
                // room can refuse. Its radius of 30000 reaches past the outer edge at 17990 plus
                // the clearance of 100.
                scene.StarBaseAt(Vector3(), 1, 30000.0f);
            }
            if (c.scene == BASE_SLOT_TAKEN)
            {
                // A base of radius 10 leaves nearly the whole band open, so the refusal comes from
                // the slot. The well's knowledge for player 0 has to be told about the base, as
                // creating the entity is not relied on for that.
                TestEntity& own = scene.StarBaseAt(Vector3(-15000.0f, 0.0f, 0.0f), 0, 10.0f);
                world.RebuildAttackableLists();
                world.Knowledge(well).Get(0).OnEntityAdded(own);
            }
            if (c.scene == NO_PLANE)
            {
                well.SetInitialRot(Matrix33(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
            }
            if (c.scene == MINE_SLOT_TAKEN)
            {
                // The count is set directly to the limit of one; no mine entity is needed.
                world.Knowledge(well).Get(0).SetSpaceMineCount(1);
            }
            RandomStream& stream = g_Core.GetDeterministicRandomStream();
            // A copy taken before the query keeps the old state. If the query drew nothing, both
            // streams yield the same next number; if it drew, the real stream is further on and
            // the numbers differ.
            RandomStream untouched = stream;
            const AutoCast cast = Ask(AbilityOf(builder));
            EXPECT_EQ(cast.status, c.expected);
            EXPECT_EQ(stream.NextUnit() != untouched.NextUnit(), c.draws);
            if (c.expected == Status::FireAtPosition)
            {
                EXPECT_EQ(cast.target, &well);
                // The place is relative to the star's centre, so its length is the distance from
                // the star. The 0.1 of slack in the bounds absorbs float rounding, which is
                // noticeable at coordinates near 100000.
                const float distance = cast.position.GetLength();
                EXPECT_GE(distance, 2509.9f);
                EXPECT_LE(distance, 17990.1f);
            }
            else
            {
                EXPECT_EQ(cast.target, nullptr);
            }
            capture.ExpectNone();
        }
    }

    // The place keeps the ability's clearance from another player's star
    // base (radius 10) beside the spot the draw gives: 111 from its centre
    // is enough, 109 is not.
    TEST(AutoCastPlacement, KeepsTheClearanceFromAStarBase)
    {
        ReportCapture capture;
        Placement scene;
        TestEntity& builder = scene.Builder(u"Ability_Fort");
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        // Saved before the first query, so that rewinding to it makes later queries draw the same
        // spot again.
        const RandomStream start = stream;
        // Asked while no star base exists yet, to learn which spot the draw gives. The base is
        // then positioned from that answer.
        const AutoCast free = Ask(AbilityOf(builder));
        ASSERT_EQ(free.status, Status::FireAtPosition);
        struct Case
        {
            float offset;
            int expected;
        };
        TestEntity* base = nullptr;
        // The limit is the base's radius of 10 plus the clearance of 100, so 110: 111 passes by
        // one and 109 fails by one. Offset 0 puts the base right on the spot. The failing rows
        // also expect that a blocked spot is not exchanged for another, although the rest of the
        // band is free.
        for (const Case& c : {Case{111.0f, Status::FireAtPosition}, Case{109.0f, Status::NoPlaceFound},
                              Case{0.0f, Status::NoPlaceFound}})
        {
            SCOPED_TRACE(c.offset);
            // The base is created once and then moved, since a second one would add another
            // obstacle.
            if (base == nullptr)
            {
                base = &scene.StarBaseAt(free.position, 1, 10.0f);
            }
            // The offset runs along y, out of the star's plane, so it is the full distance from
            // the drawn spot to the base's centre.
            base->basis.m_Position = AtX(STAR_X) + (free.position + Vector3(0.0f, c.offset, 0.0f));
            // Without this rewind the query would draw a different spot and the offset would say
            // nothing about the clearance.
            stream = start;
            const AutoCast cast = Ask(AbilityOf(builder));
            EXPECT_EQ(cast.status, c.expected);
            if (c.expected == Status::FireAtPosition)
            {
                EXPECT_EQ(cast.position.x, free.position.x);
                EXPECT_EQ(cast.position.z, free.position.z);
            }
        }
        capture.ExpectNone();
    }

    // The band runs from the star's surface plus the builder's radius and
    // the spacing of 2000 out to the exit radius less the same: every place
    // lies in the star's plane within it, spread over it; a well whose exit
    // radius leaves no room places at the inner edge.
    TEST(AutoCastPlacement, PlacesLieInTheBand)
    {
        ReportCapture capture;
        Placement scene;
        struct Case
        {
            const char* name;
            float exitRadius;
            float minDistance;
            float maxDistance;
        };
        // With star radius 500 and builder radius 10 the inner edge is 500 + 10 + 2000 = 2510. An
        // exit radius of 4000 gives an outer edge of 4000 - 2010 = 1990, which is below it, so
        // both limits fall to 2510; -1 ends the same way.
        const std::vector<Case> cases = {
            {"a wide band", 20000.0f, 2510.0f, 17990.0f},
            {"an exit radius inside the band's inner edge", 4000.0f, 2510.0f, 2510.0f},
            {"no exit radius", -1.0f, 2510.0f, 2510.0f},
        };
        TestEntity& builder = scene.Builder(u"Ability_Fort");
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            scene.star.orbitBodyDefinition.hyperspaceExitRadius = c.exitRadius;
            // Start values beyond any distance in the band, so the first place replaces both.
            float nearest = 1.0e9f;
            float farthest = 0.0f;
            // The stream is not rewound here, so the 40 queries go on drawing new places. A failed
            // query ends the test, as its position would spoil the extremes.
            for (int i = 0; i < 40; ++i)
            {
                const AutoCast cast = Ask(AbilityOf(builder));
                ASSERT_EQ(cast.status, Status::FireAtPosition);
                EXPECT_NEAR(cast.position.y, 0.0f, 0.01f);
                const float distance = cast.position.GetLength();
                nearest = std::min(nearest, distance);
                farthest = std::max(farthest, distance);
            }
            EXPECT_GE(nearest, c.minDistance - 0.1f);
            EXPECT_LE(farthest, c.maxDistance + 0.1f);
            // Spread over the band, not at one edge.
            const float width = c.maxDistance - c.minDistance;
            // For the wide band the width is 15480 and a quarter is 3870, so the nearest place
            // must lie within about 6380 and the farthest beyond about 14120. With a width of zero
            // both checks shrink to the 0.1 tolerance around 2510.
            EXPECT_LE(nearest, c.minDistance + 0.25f * width + 0.1f);
            EXPECT_GE(farthest, c.maxDistance - 0.25f * width - 0.1f);
        }
        capture.ExpectNone();
    }
}
