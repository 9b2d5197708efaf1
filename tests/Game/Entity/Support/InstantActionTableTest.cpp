/*
 * Runs through every buff instant action kind, first asking whether it has a step and then
 * performing it in a small world of two players. A default action goes from player 0's ship to
 * player 1's planet, and the reports caught on the way are compared with a table. Ship and planet
 * are shared by the whole loop, so whatever one kind does to them is still there for the kinds
 * after it. Both loops count from zero to EnumSize, so a newly added kind is covered without a
 * change here, and must be silent unless it gets a row in the table.
 */
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Type = BuffInstantActionType;

        // Narrows the kind's char16_t name character by character for gtest's messages, which
        // suits plain ASCII names. A null name gives an empty string.
        std::string Name(int kind)
        {
            std::string name;
            for (const char16_t* c = Type::ToName(kind); c != nullptr && *c != 0; ++c)
            {
                name += char(*c);
            }
            return name;
        }
    }

    TEST(InstantActionTable, EveryKindHasItsStep)
    {
        for (int kind = 0; kind < Type::EnumSize; ++kind)
        {
            EXPECT_TRUE(HasBuffInstantActionStep(Type::Enum(kind))) << Name(kind);
        }
    }

    // Each kind once, with an action of defaults, from a ship in a planet's
    // well at an enemy planet: only the reports its row's own checks give.
    TEST(InstantActionTable, EveryKindRunsOnceWithOnlyItsExpectedReports)
    {
        // The texts are compared as whole vectors, so their number and order count: the cone must
        // report its height before its angle. A kind without a row is expected to report nothing.
        const std::map<Type::Enum, std::vector<std::u16string>> expected = {
            {Type::ApplyBuffToTargetWithTravel, {u"def.travelSpeed > 0.f"}},
            {Type::ApplyBuffToTargetWithTravelNoFilterNoRange, {u"def.travelSpeed > 0.f"}},
            {Type::ApplyBuffToTargetsInColumn, {u"columnRadius > 0.f"}},
            {Type::ApplyBuffToTargetsInDirectionalCone, {u"coneHeight > 0.0f", u"coneAngle > 0.0f"}},
            {Type::ApplyBuffToLastSpawnerWithTravelNoFilterNoRange, {u"def.travelSpeed > 0.f"}},
            {Type::ApplyBuffToLocalOrbitBodyWithTravel, {u"def.travelSpeed > 0.f"}},
            {Type::ConvertDamageToAntiMatter, {u"m_DamageType != DamageType::Invalid"}},
            {Type::StealAntiMatterForFirstSpawner,
             {u"params.owner->GetIAntiMatterPoolPtr() != NULL", u"params.firstSpawner->GetIAntiMatterPoolPtr() != NULL"}},
            {Type::StealResources, {u"false"}},
            {Type::ResurrectCapitalShip, {u"params.owner->GetICapitalShipPtr() != NULL"}},
            {Type::CreateStarBase, {u"allStarBases.Find(def.entityTypeToCreate) != allStarBases.ConstEnd()"}},
            {Type::PlayPersistantBeamEffect, {u"hasWeaponEffects"}},
            {Type::SpawnShipsAtPlanet, {u"params.level < def.spawnShips.Size()"}},
        };
        // Declared before the world, so it is destroyed after it and is still in place while the
        // world is torn down.
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        planet.SetPlayerIndex(1, 0);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs | TestKind::RigidBody);
        ship.SetPlayerIndex(0, 0);
        ship.SetParent(&planet);
        for (int kind = 0; kind < Type::EnumSize; ++kind)
        {
            // Action, params and reference are made anew each round, so no kind sees fields or
            // effects left in them by the one before.
            BuffInstantAction action;
            action.buffInstantActionType = Type::Enum(kind);
            BuffInstantActionParams params;
            params.owner = &ship;
            params.firstSpawner = &ship;
            params.firstSpawnerPlayerOwner = world.GetPlayer(0);
            params.lastSpawner = &ship;
            params.target = &planet;
            params.level = 0;
            BuffReferenceToEffect reference;
            PerformBuffInstantAction(params, action, reference);
            const auto found = expected.find(Type::Enum(kind));
            // Taken in every round, so that a report is charged to the kind that raised it and not
            // to a later one.
            EXPECT_EQ(capture.TakeTexts(), found != expected.end() ? found->second : std::vector<std::u16string>())
                << Name(kind);
        }
        world.ProcessReleases();
    }
}
