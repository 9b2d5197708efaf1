/*
 * Runs buff instant actions of many kinds in a small gravity well and checks who receives the
 * buff, from which spawner and with what start time. MarkAction builds an action that applies one
 * marker buff, Well supplies the owner, the spawner and the ships, and MarkOn finds the marker on
 * a ship afterwards. Start times are compared with the game time read before the action, since
 * travel, chain and weapon delays appear there. Copies of the random streams show which stream an
 * action draws from and how far it moves it.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Support/BuffActionEffects.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Type = BuffInstantActionType;
        // The Buffs flag gives the entity a buff container, which MarkOn dereferences without a
        // check, and the Frigate flag lets it pass the filter of MarkAction.
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Buffs;

        void Place(TestEntity& entity, float x, float y, float z, TestEntity& parent)
        {
            entity.basis.m_Position.m_SectorPosition = Vector3(x, y, z);
            // The parent is what ties a ship to its star. The actions that collect a whole well,
            // and those that look for the local orbit body, depend on it.
            entity.SetParent(&parent);
        }

        // An action of the kind applying "Buff_Mark" to frigates other than
        // the first spawner, any number of them.
        BuffInstantAction MarkAction(Type::Enum type)
        {
            BuffInstantAction action;
            action.buffInstantActionType = type;
            action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            action.buffType = EntityDefName(u"Buff_Mark");
            action.targetFilter.objects.Add(TargetObject::Frigate);
            action.targetFilter.spaces.Add(TargetSpace::Normal);
            // This refuses the first spawner and not the owner, which matters where a test makes
            // the two differ.
            action.targetFilter.constraints.Add(TargetConstraint::NotSelf);
            // -1 lifts the limit. 0 is a real limit and lets nobody through, as the "radius, none"
            // case shows.
            action.maxTargetCount.SetAllLevels(-1.0f);
            return action;
        }

        // The one "Buff_Mark" an entity received (merged or waiting); NULL for none.
        const IBuff* MarkOn(TestEntity& entity)
        {
            const IBuffContainer& buffs = *entity.GetIBuffContainerPtr();
            // A buff applied outside a tick waits in the added list until the next merge.
            // Searching both lists lets a test check right after the action, without ticking the
            // world.
            for (const EntityList* list : {&buffs.GetBuffs(), &buffs.GetAddedBuffs()})
            {
                for (Entity* buff : *list)
                {
                    if (buff->GetDef()->name == EntityDefName(u"Buff_Mark"))
                    {
                        return buff->GetIBuffPtr();
                    }
                }
            }
            return nullptr;
        }

        // A small gravity well: a star, the caster at its centre and
        // frigates along the x axis, every one carrying buffs.
        struct Well
        {
            explicit Well(TestWorld& world)
                : star(world.Create(TestKind::Star))
                , caster(world.Create(SHIP))
            {
                // The owner sits at the origin, so the coordinates of the other ships are also
                // their offsets from it. The parameters hold plain pointers into the world, which
                // must therefore outlive the Well; the tests declare the world first.
                Place(caster, 0, 0, 0, star);
                params.owner = &caster;
                // The caster is owner and first spawner at once, so the NotSelf constraint keeps
                // the marker off it. No target or last spawner is set here; a test that needs one
                // sets it.
                params.firstSpawner = &caster;
                params.level = 0;
            }

            TestEntity& Add(TestWorld& world, float x, float y, float z)
            {
                TestEntity& ship = world.Create(SHIP);
                Place(ship, x, y, z, star);
                return ship;
            }

            void Perform(const BuffInstantAction& action) { PerformBuffInstantAction(params, action, effects); }

            TestEntity& star;
            TestEntity& caster;
            BuffInstantActionParams params;
            BuffReferenceToEffect effects;
        };

        class BuffApplyingKinds : public ::testing::Test
        {
        protected:
            BuffApplyingKinds()
            {
                // The marker has to be defined and loaded before an action can apply it by name.
                // The capture is declared ahead of the definitions and so also hears what loading
                // them reports.
                m_Definitions.Add("Buff_Mark", PlainBuff());
                m_Definitions.Load();
            }

            ReportCapture capture;

        private:
            BuffDefinitions m_Definitions;
        };
    }

    TEST_F(BuffApplyingKinds, TravelStartsWhenTheEffectReachesTheSurface)
    {
        TestWorld world(1, 7);
        Well well(world);
        TestEntity& target = well.Add(world, 1000, 0, 0);
        target.radius = 100.0f;
        BuffInstantAction action = MarkAction(Type::ApplyBuffToTargetWithTravel);
        action.travelSpeed = 300.0f;
        well.params.target = &target;
        // The world does not tick in this test, so one reading of the time serves both
        // applications.
        const float now = float(g_TimeSystem.GetGameSeconds());
        well.Perform(action);
        ASSERT_NE(MarkOn(target), nullptr);
        // The caster is 1000 from the target's centre and 900 from its surface, and 900 / 300
        // gives 3 seconds. Measured to the centre it would be 3.33.
        EXPECT_NEAR(MarkOn(target)->GetStartTime() - now, 3.0f, 1e-5f);
        EXPECT_EQ(MarkOn(target)->GetLastSpawner(), &well.caster);

        // A start point around the target is drawn from the game's stream:
        // the radius, then the direction.
        TestEntity& other = well.Add(world, 0, 2000, 0);
        other.radius = 100.0f;
        action.hasWeaponEffects = true;
        action.weaponEffectOriginType = WeaponEffectOriginType::Target;
        action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::Center;
        action.targetCentricEffectPointSpawnInfo.spawnType = RandomSpawnType::CompletelyRandom;
        // Equal limits fix the start distance at 400 whatever is drawn. The time can then be
        // predicted while the direction stays random.
        action.targetCentricEffectPointSpawnInfo.minRadius = 400.0f;
        action.targetCentricEffectPointSpawnInfo.maxRadius = 400.0f;
        // A copy, so drawing from it leaves the game's stream alone. The two draws repeat what the
        // action should make, in the same order, and the copy then stands where the game's stream
        // has to stand afterwards.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        expected.RandomFloat(400.0f, 400.0f);
        Vector3 direction;
        direction.RandomDirection(expected);
        const RandomStream visual = g_Core.GetRandomStream();
        well.params.target = &other;
        well.Perform(action);
        ASSERT_NE(MarkOn(other), nullptr);
        // The effect starts 400 from the target's centre and ends at its radius of 100: 300 / 300
        // is 1 second. Starting from the caster, 2000 away, it would take 6.33.
        EXPECT_NEAR(MarkOn(other)->GetStartTime() - now, 1.0f, 1e-4f);
        // The next numbers agree if the action moved the game's stream exactly as far as the copy.
        // A missing or additional draw would shift one against the other.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().NextUnit(), expected.NextUnit());
        EXPECT_EQ(RandomStream(g_Core.GetRandomStream()).NextUnit(), RandomStream(visual).NextUnit());

        // Without a travel speed nothing travels.
        TestEntity& idle = well.Add(world, 0, 0, 500);
        action.travelSpeed = 0.0f;
        well.params.target = &idle;
        well.Perform(action);
        // The report holds the text of the failed condition. Once expected here it is used up, so
        // the ExpectNone below still passes.
        capture.Expect({u"def.travelSpeed > 0.f"});
        EXPECT_EQ(MarkOn(idle), nullptr);
        capture.ExpectNone();
    }

    TEST_F(BuffApplyingKinds, ChainJumpsOneEffectDelayApartFromTheLastSpawner)
    {
        TestWorld world(1);
        Well well(world);
        TestEntity& a = well.Add(world, 100, 0, 0);
        TestEntity& b = well.Add(world, 200, 0, 0);
        TestEntity& c = well.Add(world, 300, 0, 0);
        // 4700 beyond the last link, while a jump reaches 1000.
        TestEntity& far = well.Add(world, 5000, 0, 0);
        BuffInstantAction action = MarkAction(Type::ApplyBuffToTargetsInRadiusWithChainTravel);
        action.range.SetAllLevels(1000.0f);
        action.effectDelay = 1.5f;
        const RandomStream game = g_Core.GetDeterministicRandomStream();
        const float now = float(g_TimeSystem.GetGameSeconds());
        well.Perform(action);
        // The expected last spawners: the first jump comes from the caster and each later one from
        // the ship marked before it. The first spawner remains the caster along the whole chain.
        const TestEntity* spawners[] = {&well.caster, &a, &b};
        TestEntity* links[] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const IBuff* mark = MarkOn(*links[i]);
            ASSERT_NE(mark, nullptr);
            // The ships stand 100 apart, but the distance does not count here. The links start at
            // 0, 1.5 and 3 seconds, one effect delay after another.
            EXPECT_FLOAT_EQ(mark->GetStartTime() - now, float(i) * 1.5f);
            EXPECT_EQ(mark->GetLastSpawner(), spawners[i]);
            EXPECT_EQ(mark->GetFirstSpawner(), &well.caster);
        }
        EXPECT_EQ(MarkOn(far), nullptr);
        EXPECT_EQ(MarkOn(well.caster), nullptr);
        // No game draw is made for a chain.
        EXPECT_EQ(RandomStream(g_Core.GetDeterministicRandomStream()).NextUnit(), RandomStream(game).NextUnit());
        capture.ExpectNone();
    }

    TEST_F(BuffApplyingKinds, CollectingKindsApplyToTheirTargetsInListOrder)
    {
        struct Case
        {
            const char* name;
            Type::Enum type;
            float range;
            float maxCount;
            // Which of the four ships (ahead 100, ahead 300, behind 200, beside 150) get the buff.
            std::vector<bool> marked;
        };
        // The two well cases ignore the range of 0 and take ships in the order they were added. A
        // radius of 250 leaves out the ship at 300. The ship behind and the one beside lie outside
        // the cone. The column still reaches the ship at 300 with a range of 20, so there the
        // range is not its length.
        const Case cases[] = {
            {"whole well, first two", Type::ApplyBuffToTargetsAtOrbitBody, 0.0f, 2.0f, {true, true, false, false}},
            {"whole well", Type::ApplyBuffToTargetsAtOrbitBody, 0.0f, -1.0f, {true, true, true, true}},
            {"radius", Type::ApplyBuffToTargetsInRadius, 250.0f, -1.0f, {true, false, true, true}},
            {"radius, none", Type::ApplyBuffToTargetsInRadius, 250.0f, 0.0f, {false, false, false, false}},
            // The cone opens along the owner's forward axis.
            {"cone", Type::ApplyBuffToTargetsInDirectionalCone, 400.0f, -1.0f, {true, true, false, false}},
            {"column to the target", Type::ApplyBuffToTargetsInColumn, 20.0f, -1.0f, {true, true, false, false}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new world for each case, so no marker is left over from the case before.
            TestWorld world(1);
            Well well(world);
            // A braced list is evaluated from left to right, so the ships are created in the order
            // of the marked flags. The "first two" case relies on that.
            TestEntity* ships[] = {&well.Add(world, 0, 0, 100), &well.Add(world, 0, 0, 300),
                                   &well.Add(world, 0, 0, -200), &well.Add(world, 150, 0, 0)};
            BuffInstantAction action = MarkAction(c.type);
            action.range.SetAllLevels(c.range);
            action.maxTargetCount.SetAllLevels(c.maxCount);
            action.coneAngle.SetAllLevels(1.0f);
            // The ship at 300 straight ahead; the column runs from the owner towards it, which
            // puts the ship at 100 inside and the one behind outside.
            well.params.target = ships[1];
            well.Perform(action);
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(MarkOn(*ships[i]) != nullptr, c.marked[i]) << i;
            }
            EXPECT_EQ(MarkOn(well.caster), nullptr);
        }
        capture.ExpectNone();
    }

    TEST_F(BuffApplyingKinds, SingleTargetKindsFilterAndDelay)
    {
        TestWorld world(1);
        Well well(world);
        TestEntity& target = well.Add(world, 100, 0, 0);
        // Made by hand because Well::Add creates frigates, and this ship has to fail the Frigate
        // filter while still being able to carry a buff.
        TestEntity& capital = world.Create(TestKind::CapitalShip | TestKind::Buffs);
        Place(capital, 0, 100, 0, well.star);
        const float now = float(g_TimeSystem.GetGameSeconds());

        // The filter refuses the capital ship; the frigate gets the buff
        // when the weapon's shot lands.
        BuffInstantAction onFired = MarkAction(Type::ApplyBuffToTargetOnWeaponFired);
        // For the weapon fired kind this value becomes the start delay, which is the 0.75 checked
        // below.
        well.params.value = 0.75f;
        well.params.target = &capital;
        well.Perform(onFired);
        EXPECT_EQ(MarkOn(capital), nullptr);
        well.params.target = &target;
        well.Perform(onFired);
        ASSERT_NE(MarkOn(target), nullptr);
        EXPECT_FLOAT_EQ(MarkOn(target)->GetStartTime() - now, 0.75f);

        // Without a target the assertion, nothing applied.
        well.params.target = nullptr;
        well.Perform(MarkAction(Type::ApplyBuffToTarget));
        capture.Expect({u"params.target != NULL"});
        // The last spawner was never set in this Well, so the action reports it and applies
        // nothing. With the capital ship set, the same action marks it although the filter refused
        // it before, as this kind skips the filter.
        well.Perform(MarkAction(Type::ApplyBuffToLastSpawnerNoFilterNoRange));
        capture.Expect({u"params.lastSpawner != NULL"});
        well.params.lastSpawner = &capital;
        well.Perform(MarkAction(Type::ApplyBuffToLastSpawnerNoFilterNoRange));
        EXPECT_NE(MarkOn(capital), nullptr);

        // Removing by type, and the filtered self kind.
        world.Tick();
        well.params.owner = &target;
        // The tick before this one merged the marker into the target's list. The tick after it
        // lets the removed buff go, so MarkOn finds nothing in either list.
        well.Perform(MarkAction(Type::RemoveBuffOfType));
        world.Tick();
        EXPECT_EQ(MarkOn(target), nullptr);
        // The target is now the owner, but the caster is still the first spawner, so NotSelf lets
        // the target through. With the caster as owner again, both are the same ship and the
        // filter refuses it.
        well.Perform(MarkAction(Type::ApplyBuffToSelfWithFilter));
        EXPECT_NE(MarkOn(target), nullptr);
        well.params.owner = &well.caster;
        well.Perform(MarkAction(Type::ApplyBuffToSelfWithFilter));
        EXPECT_EQ(MarkOn(well.caster), nullptr);
        capture.ExpectNone();
    }

    TEST_F(BuffApplyingKinds, WeaponEffectStartPointsAroundTheTarget)
    {
        TestWorld world(1);
        Well well(world);
        TestEntity& target = well.Add(world, 100, 0, 0);
        target.radius = 10.0f;
        BuffInstantAction action = MarkAction(Type::ApplyBuffToTargetWithTravel);
        GalaxyPositionOffset offset;
        GalaxyOrientation orientation;
        // Without weapon effects: no offset, in galaxy axes.
        GetWeaponEffectSpawnPoint(offset, orientation, &well.caster, &target, action, false);
        EXPECT_EQ(offset.m_Space, GalaxyPositionOffset::GALAXY_SPACE);
        EXPECT_EQ(offset.m_Offset.GetLength(), 0.0f);

        action.hasWeaponEffects = true;
        action.weaponEffectOriginType = WeaponEffectOriginType::Target;
        action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius;
        action.targetCentricEffectPointSpawnInfo.spawnType = RandomSpawnType::CompletelyRandom;
        action.targetCentricEffectPointSpawnInfo.minRadius = 20.0f;
        action.targetCentricEffectPointSpawnInfo.maxRadius = 30.0f;
        // A copy to compare with at the end. The 20 placements below are random, yet must leave
        // the game's stream where it was.
        const RandomStream game = g_Core.GetDeterministicRandomStream();
        for (int i = 0; i < 20; ++i)
        {
            GetWeaponEffectSpawnPoint(offset, orientation, &well.caster, &target, action, false);
            EXPECT_EQ(offset.m_Space, GalaxyPositionOffset::LOCAL_SPACE);
            // The target's radius of 10 is added to a drawn distance of 20 to 30, which gives 30
            // to 40. The offset points from the target to the start point, so an effect facing the
            // target looks exactly against it and the dot product below is -1.
            EXPECT_GE(offset.m_Offset.GetLength(), 30.0f - 1e-3f);
            EXPECT_LE(offset.m_Offset.GetLength(), 40.0f + 1e-3f);
            // It faces the target.
            EXPECT_NEAR(Vector3::Dot(orientation.m_Orientation.GetForward(), offset.m_Offset.GetNormalized()), -1.0f,
                        1e-4f);
        }
        // Visual draws only.
        EXPECT_EQ(RandomStream(g_Core.GetDeterministicRandomStream()).NextUnit(), RandomStream(game).NextUnit());

        action.targetCentricEffectPointSpawnInfo.spawnType = RandomSpawnType::RandomFromUp;
        // With no variance the direction is straight up, so y is 1 after normalizing. This spawn
        // type gives its offset in galaxy axes, unlike the one above, which gives it in local
        // axes.
        action.targetCentricEffectPointSpawnInfo.angleVariance = 0.0f;
        GetWeaponEffectSpawnPoint(offset, orientation, &well.caster, &target, action, false);
        EXPECT_EQ(offset.m_Space, GalaxyPositionOffset::GALAXY_SPACE);
        EXPECT_NEAR(offset.m_Offset.GetNormalized().y, 1.0f, 1e-4f);
        capture.ExpectNone();
    }

    TEST_F(BuffApplyingKinds, LocalOrbitBodyAndItsIncomingHyperspacers)
    {
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star | TestKind::Buffs);
        TestEntity& caster = world.Create(SHIP);
        TestEntity& arriving = world.Create(SHIP);
        Place(caster, 500, 0, 0, star);
        // This ship has no parent. The star's list is the one link between it and the action.
        star.GetIncomingHyperspacers().PushBack(&arriving);
        BuffInstantActionParams params;
        params.owner = &caster;
        params.firstSpawner = &caster;
        BuffReferenceToEffect effects;
        auto perform = [&](Type::Enum type)
        {
            BuffInstantAction action = MarkAction(type);
            // Allows the star as well as frigates. The first action shares this filter and still
            // leaves the star unmarked, so it is the choice of targets that spares it and not the
            // filter.
            action.targetFilter.objects.Add(TargetObject::Star);
            action.travelSpeed = 100.0f;
            PerformBuffInstantAction(params, action, effects);
        };
        const float now = float(g_TimeSystem.GetGameSeconds());
        perform(Type::ApplyBuffToIncomingHyperspacers);
        EXPECT_NE(MarkOn(arriving), nullptr);
        EXPECT_EQ(MarkOn(star), nullptr);
        // The caster is 500 from the star and travels at 100. The expected 4.99 seconds stand for
        // 499, which is the distance less a star radius of 1.
        perform(Type::ApplyBuffToLocalOrbitBodyWithTravel);
        ASSERT_NE(MarkOn(star), nullptr);
        // From the caster's centre to the star's surface.
        EXPECT_NEAR(MarkOn(star)->GetStartTime() - now, 4.99f, 1e-4f);
        // The ship was put into the list by hand, so it is taken out by hand before the world is
        // torn down.
        star.GetIncomingHyperspacers().Clear();
        capture.ExpectNone();
    }
}
