/*
 * Performs single buff actions on test entities and checks what they do to hull, shields,
 * antimatter, player stocks, diplomacy, population and ship levels. A test builds a world and
 * units, fills in an action, hands it over with params naming the owner, spawners, dealer or
 * target, and then reads the entities and the players' logs. Antimatter, stocks and population are
 * read straight after the call, whereas dealt damage is read after two world ticks. A report
 * capture opened at the start of a test holds the failed conditions the code reports, so a test
 * can demand either silence or one exact condition.
 */
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Type = BuffInstantActionType;
        // Kinds are combined as flags and decide which interfaces an entity offers. An entity made
        // without the AntiMatter flag has no pool, which the theft test relies on.
        constexpr unsigned UNIT = TestKind::Frigate | TestKind::Damage | TestKind::AntiMatter | TestKind::Buffs;

        // Makes a unit at full hull and full shields. Maxima are set before the current values so
        // that these fit under them. Antimatter gets a maximum of 100 but no current amount, so a
        // test that reads it sets it first. An owner of -1 leaves the unit without a player.
        TestEntity& Unit(TestWorld& world, float hull, float shields, int owner)
        {
            TestEntity& unit = world.Create(UNIT);
            unit.baseMaxHullPoints = hull;
            unit.baseMaxShieldPoints = shields;
            unit.SetCurrentHullPoints(hull);
            unit.SetCurrentShieldPoints(shields);
            unit.baseMaxAntiMatter = 100.0f;
            if (owner != -1)
            {
                unit.SetPlayerIndex(owner, 0);
            }
            return unit;
        }

        // Gives a fresh action whose trigger does not hold it back. Type-specific fields such as
        // damage, range or affect type are left for the test to fill in.
        BuffInstantAction Action(Type::Enum type)
        {
            BuffInstantAction action;
            action.buffInstantActionType = type;
            action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            return action;
        }

        // The owner performs the action for itself (its own first spawner) at level 1.
        struct Performance
        {
            // Keeps plain pointers to the entity, so the entity must outlive this object. The
            // spawner's player, the dealer, the target and the damage figures are not set here;
            // tests that need them write to params directly.
            explicit Performance(TestEntity& owner)
            {
                params.owner = &owner;
                params.firstSpawner = &owner;
                params.lastSpawner = &owner;
                params.level = 1;
            }
            // Can be called repeatedly: params and effects stay as they are between calls, so a
            // test changes one field and performs again.
            void Perform(const BuffInstantAction& action) { PerformBuffInstantAction(params, action, effects); }

            BuffInstantActionParams params;
            BuffReferenceToEffect effects;
        };
    }

    // What reaches the hull is the share of the hull before the hit, with the
    // action's own damage types.
    TEST(DamageAndResourceActions, DamageToTheOwner)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = Unit(world, 400.0f, 0.0f, 0);
        BuffInstantAction action = Action(Type::DoDamagePercOfCurrentHull);
        // A share of the hull, not an amount: 400 * 0.25 = 100 points are dealt, which leaves 300.
        action.damage.SetAllLevels(0.25f);
        action.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
        action.damageType = DamageType::ENERGY;
        Performance(ship).Perform(action);
        // Perform does not lower the hull itself. The damage lands at the world's damage steps, so
        // both ticks must run before the hull is read.
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(ship.GetCurrentHullPoints(), 300.0f);

        // Shields are passed over when the action affects only the hull.
        TestEntity& shielded = Unit(world, 400.0f, 50.0f, 0);
        // Assigning a whole new action drops the fields set for the first case, so the affect type
        // and damage type have to be set again below.
        action = Action(Type::DoDamage);
        action.damage.SetAllLevels(30.0f);
        action.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
        action.damageType = DamageType::ENERGY;
        Performance(shielded).Perform(action);
        world.Tick();
        world.Tick();
        // 400 - 30 = 370. The 50 shield points would have covered the whole hit, so a hull loss
        // together with untouched shields shows that the affect type was obeyed.
        EXPECT_FLOAT_EQ(shielded.GetCurrentHullPoints(), 370.0f);
        EXPECT_FLOAT_EQ(shielded.GetCurrentShieldPoints(), 50.0f);

        // No tick follows: the ship still had 300 hull points, and it must count as dead as soon
        // as the action returns.
        Performance(ship).Perform(Action(Type::MakeDead));
        EXPECT_TRUE(ship.IDamage::IsDead());
        capture.ExpectNone();
    }

    // The dealer pays back its share of the whole hit, what the shields took included.
    TEST(DamageAndResourceActions, RetaliationAfterAnAbsorbedHit)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& owner = Unit(world, 500.0f, 500.0f, 0);
        TestEntity& dealer = Unit(world, 500.0f, 0.0f, 1);
        BuffInstantAction action = Action(Type::RetaliateDamage);
        action.damageRetaliationPerc.SetAllLevels(0.5f);
        Performance performance(owner);
        // The owner is the one that was hit; the dealer is the one that pays. Retaliation reads
        // the finished hit from params, so no real attack has to be played out.
        performance.params.damageDealer = &dealer;
        performance.params.totalDamage = 200.0f;
        // The hull took nothing and the shields took all 200. A share computed from hull damage
        // alone would come to 0, while 200 * 0.5 = 100 takes the dealer from 500 to 400.
        performance.params.hullDamage = 0.0f;
        performance.params.shieldDamage = 200.0f;
        performance.Perform(action);
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(dealer.GetCurrentHullPoints(), 400.0f);

        // Without a dealer, or with a share of 0, nobody is hurt.
        performance.params.damageDealer = nullptr;
        performance.Perform(action);
        // The dealer is put back before the share drops to 0, so that each of the two calls lacks
        // just one of the things retaliation needs.
        performance.params.damageDealer = &dealer;
        action.damageRetaliationPerc.SetAllLevels(0.0f);
        performance.Perform(action);
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(dealer.GetCurrentHullPoints(), 400.0f);
        capture.ExpectNone();
    }

    TEST(DamageAndResourceActions, AntiMatterAmounts)
    {
        struct Case
        {
            const char* name;
            Type::Enum type;
            float value;
            float held;
            float expected;
        };
        // Pools have a maximum of 100 and hold 40 at the start. Removing 60 stops at 0, and
        // restoring 80 stops at 100 instead of reaching 120. The share is taken of the amount
        // held, not of the maximum: 40 * 0.25 = 10 leaves 30, where a quarter of 100 would have
        // left 15.
        const Case cases[] = {
            {"remove", Type::RemoveAntiMatter, 30.0f, 40.0f, 10.0f},
            {"remove more than held", Type::RemoveAntiMatter, 60.0f, 40.0f, 0.0f},
            {"remove a share", Type::RemoveAntiMatterPerc, 0.25f, 40.0f, 30.0f},
            {"restore", Type::RestoreAntiMatter, 30.0f, 40.0f, 70.0f},
            {"restore past the maximum", Type::RestoreAntiMatter, 80.0f, 40.0f, 100.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            // A new world and capture for each case, so neither antimatter nor reports carry over
            // from the case before.
            TestWorld world(1);
            TestEntity& ship = Unit(world, 100.0f, 0.0f, 0);
            ship.SetAntiMatter(c.held);
            BuffInstantAction action = Action(c.type);
            // The same field serves as an amount for the plain types and as a fraction for the
            // share type.
            action.antiMatter.SetAllLevels(c.value);
            Performance(ship).Perform(action);
            // Read without a tick, because antimatter changes within the call, unlike hull damage.
            EXPECT_FLOAT_EQ(ship.GetAntiMatter(), c.expected);
            capture.ExpectNone();
        }
    }

    TEST(DamageAndResourceActions, DamageOfTheActionsTypeTurnsIntoAntiMatter)
    {
        struct Case
        {
            const char* name;
            DamageType::Enum hitType;
            float expected;
        };
        // With a matching type the pool gains half of hull and shield damage together: 10 + (50 +
        // 30) * 0.5 = 50, well below the maximum of 100, so the cap does not blur the result.
        const Case cases[] = {
            {"another damage type converts nothing", DamageType::ENERGY, 10.0f},
            {"the action's type converts hull and shield damage", DamageType::PHYSICAL, 10.0f + 80.0f * 0.5f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            TestWorld world(1);
            TestEntity& ship = Unit(world, 100.0f, 0.0f, 0);
            ship.SetAntiMatter(10.0f);
            BuffInstantAction action = Action(Type::ConvertDamageToAntiMatter);
            // The action's own type is the filter. It is compared with the type carried by the hit
            // in params.damageInfo, which differs from case to case.
            action.damageType = DamageType::PHYSICAL;
            action.antiMatterFromDamagePerc.SetAllLevels(0.5f);
            Performance performance(ship);
            // Hull and shield damage are kept apart so that leaving either out would show: 50
            // alone would give 35 and 30 alone would give 25. Their sum matches the 80 in the
            // damage info.
            performance.params.hullDamage = 50.0f;
            performance.params.shieldDamage = 30.0f;
            performance.params.damageInfo =
                DamageInfo(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                           DamageApplyType::BACKLOADED, c.hitType, WeaponClassType::GAUSS, 80.0f);
            performance.Perform(action);
            EXPECT_FLOAT_EQ(ship.GetAntiMatter(), c.expected);
            capture.ExpectNone();
        }
    }

    // The thief gains what the victim lost, never more than it held; a thief
    // without a pool takes nothing.
    TEST(DamageAndResourceActions, AntiMatterTheft)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& victim = Unit(world, 100.0f, 0.0f, 0);
        TestEntity& thief = Unit(world, 100.0f, 0.0f, 1);
        victim.SetAntiMatter(40.0f);
        thief.SetAntiMatter(20.0f);
        BuffInstantAction action = Action(Type::StealAntiMatterForFirstSpawner);
        // Asks for 100 while the victim holds 40. The thief must gain the 40 really taken, 20 + 40
        // = 60, and not the amount asked for, which would have filled its pool to 100.
        action.antiMatter.SetAllLevels(100.0f);
        // The buff sits on the victim, so the victim is the owner. The first spawner, replaced
        // below, is the one that receives the antimatter.
        Performance performance(victim);
        performance.params.firstSpawner = &thief;
        performance.Perform(action);
        EXPECT_FLOAT_EQ(victim.GetAntiMatter(), 0.0f);
        EXPECT_FLOAT_EQ(thief.GetAntiMatter(), 60.0f);
        capture.ExpectNone();

        // Built without the AntiMatter kind, so it has no pool. The victim must keep its 40: the
        // thief's pool has to be checked before anything is removed, or the antimatter would
        // simply vanish.
        TestEntity& poolless = world.Create(TestKind::Frigate | TestKind::Damage);
        victim.SetAntiMatter(40.0f);
        performance.params.firstSpawner = &poolless;
        performance.Perform(action);
        EXPECT_FLOAT_EQ(victim.GetAntiMatter(), 40.0f);
        // The expected text is the failed condition exactly as written in the code that reports
        // it, so rewording that condition means changing this string as well.
        capture.Expect({u"params.firstSpawner->GetIAntiMatterPoolPtr() != NULL"});
    }

    // The stolen amount is what the victim holds at most, booked twice.
    TEST(DamageAndResourceActions, ResourceTheftAndCredits)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& victimUnit = Unit(world, 100.0f, 0.0f, 0);
        // Stocks are indexed by resource: credits at 0 and metal at 1. The victim holds 120 metal,
        // which caps the 500 asked for.
        world.Player(0).stocks = {0.0f, 120.0f, 0.0f};
        BuffInstantAction action = Action(Type::StealResources);
        action.resourceAmount.SetAllLevels(500.0f);
        action.resourceToSteal = Resource::Metal;
        Performance performance(victimUnit);
        // The thief is given as a player, separate from the firstSpawner entity, which here is
        // still the victim unit itself.
        performance.params.firstSpawnerPlayerOwner = world.GetPlayer(1);
        performance.Perform(action);
        EXPECT_FLOAT_EQ(world.Player(0).stocks[1], 0.0f);
        EXPECT_FLOAT_EQ(world.Player(1).stocks[1], 120.0f);
        // Both logs are compared whole, so a second booking or a wrong sign fails even if the
        // stocks come out right. The gain and the loss are booked under different reasons.
        EXPECT_EQ(world.Player(1).economy, std::vector<std::string>{"book GainedFromStealing Metal 120"});
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"book LostToStealing Metal -120"});

        // Without a thief's player nothing moves.
        performance.params.firstSpawnerPlayerOwner = nullptr;
        world.Player(0).stocks[1] = 50.0f;
        performance.Perform(action);
        EXPECT_FLOAT_EQ(world.Player(0).stocks[1], 50.0f);

        // The log still holds the loss from the theft. It is emptied so that the comparison below
        // sees just the credit booking.
        world.Player(0).economy.clear();
        BuffInstantAction credits = Action(Type::GiveCreditsToPlayer);
        credits.credits.SetAllLevels(75.0f);
        // Credits go to the player who owns the performing unit. The spawner's player is still
        // null here and does not matter for this type.
        performance.Perform(credits);
        EXPECT_FLOAT_EQ(world.Player(0).stocks[0], 75.0f);
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"book GainedFromBuff Credits 75"});
        capture.ExpectNone();

        // A unit without a player gives credits to nobody.
        TestEntity& neutral = Unit(world, 100.0f, 0.0f, -1);
        // Unlike theft without a thief's player, which passes silently, giving credits with no
        // owner is reported.
        Performance(neutral).Perform(credits);
        capture.Expect({u"params.owner->GetIPlayerOwnedPtr()->GetPlayer() != NULL"});
    }

    // The planet's owner warms to the performer's player through the
    // planet's envoy bonus; nothing without a planet well or a player.
    TEST(DamageAndResourceActions, GoodwillGoesToTheOwnerOfThePlanetInTheWell)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestPlayer& owner = world.Player(1);
        owner.planetaryEnvoyBonusMax = 10.0f;
        TestEntity& star = world.Create(TestKind::Star);
        BuffInstantAction action = Action(Type::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell);
        action.relationshipIncrease.SetAllLevels(3.0f);
        // The told lines are the exact log expected from the planet owner's diplomacy. An empty
        // list means no relationship change and, further down, no envoy bonus on the planet
        // either.
        struct Case
        {
            const char* name;
            bool inStarWell;
            int player;
            std::vector<std::string> told;
        };
        const Case cases[] = {
            {"a visitor", false, 0, {"relationship 0 3.000000", "pacts 0"}},
            {"the owner himself", false, 1, {}},
            {"no player", false, -1, {}},
            {"a star's well", true, 0, {}},
        };
        for (const Case& c : cases)
        {
            // Each case gets its own planet so that its list of envoy bonuses starts empty. The
            // owner is shared by the cases, so his log is cleared by hand.
            TestEntity& planet = world.Create(TestKind::Planet);
            planet.SetPlayerIndex(1, 0);
            owner.diplomacyAI.clear();
            TestEntity& unit = Unit(world, 100.0f, 0.0f, c.player);
            // The parent decides which gravity well the unit is in. In the star case the planet
            // exists too, but the unit is not in its well, so its owner must hear nothing.
            unit.SetParent(c.inStarWell ? &star : &planet);
            Performance(unit).Perform(action);
            EXPECT_EQ(c.told, owner.diplomacyAI) << c.name;
            // One visit must leave exactly one bonus on the planet, and the silent cases must
            // leave none.
            EXPECT_EQ(c.told.empty() ? 0 : 1, planet.GetEnvoyBonusInfos().Size()) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(DamageAndResourceActions, BountyOnlyBetweenTwoPlayers)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& owner = Unit(world, 100.0f, 0.0f, 0);
        TestEntity& enemy = Unit(world, 100.0f, 0.0f, 1);
        TestEntity& own = Unit(world, 100.0f, 0.0f, 0);
        TestEntity& neutral = Unit(world, 100.0f, 0.0f, -1);
        BuffInstantAction action = Action(Type::RetaliateBounty);
        action.resourceAmount.SetAllLevels(250.0f);
        Performance performance(owner);
        // The own and the neutral unit go first and must add nothing. The log then holds one
        // entry, 250 on player 1, from the last target alone.
        for (TestEntity* target : {&own, &neutral, &enemy})
        {
            performance.params.target = target;
            performance.Perform(action);
        }
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"bounty-on 1 250"});
        capture.ExpectNone();
    }

    TEST(DamageAndResourceActions, RepairAndDebrisIntoHull)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& ship = Unit(world, 1000.0f, 0.0f, 0);
        ship.SetParent(&star);
        // Lowered far below the maximum of 1000 so that the gain from debris is not cut off by the
        // cap.
        ship.SetCurrentHullPoints(100.0f);
        std::vector<TestEntity*> pieces;
        // Three pieces lie within the range of 100 and the one at 500 lies outside it. Hull is
        // gained per piece, 3 * 25 = 75, so 100 rises to 175.
        for (float x : {10.0f, 20.0f, 30.0f, 500.0f})
        {
            TestEntity& piece = world.Create(TestKind::Debris);
            piece.GetDebrisBasis().m_Position.m_SectorPosition = Vector3(x, 0.0f, 0.0f);
            // The pieces share the ship's parent, the star, so that they are in the same gravity
            // well as the ship.
            piece.SetParent(&star);
            pieces.push_back(&piece);
        }
        BuffInstantAction action = Action(Type::ConvertNearbyDebrisToHull);
        action.range.SetAllLevels(100.0f);
        action.hull.SetAllLevels(25.0f);
        for (const char16_t* name : {u"Clean0", u"Clean1", u"Clean2"})
        {
            action.debrisCleanupSounds.Add(SoundID(name));
        }
        Performance(ship).Perform(action);
        EXPECT_FLOAT_EQ(ship.GetCurrentHullPoints(), 175.0f);
        // Pieces were stored in creation order, so the first three entries are the ones in range.
        // A converted piece is left with a lifetime of 0.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(pieces[size_t(i)]->GetLifetime(), 0.0f);
        }
        EXPECT_GT(pieces[3]->GetLifetime(), -1.0f);
        // Three sounds were handed out in turn: the fourth is the list's next one after them.
        EXPECT_EQ(std::u16string(action.debrisCleanupSounds.GetNextSoundID().GetName()), u"Clean1");

        BuffInstantAction repair = Action(Type::RestoreHullPoints);
        // 175 + 2000 is far past the maximum, so the repair must stop at 1000.
        repair.hull.SetAllLevels(2000.0f);
        Performance(ship).Perform(repair);
        EXPECT_FLOAT_EQ(ship.GetCurrentHullPoints(), 1000.0f);
        // Shields are restored only where there can be shields.
        BuffInstantAction shields = Action(Type::RestoreShieldPoints);
        shields.shields.SetAllLevels(20.0f);
        Performance(ship).Perform(shields);
        EXPECT_FLOAT_EQ(ship.GetCurrentShieldPoints(), 0.0f);
        capture.ExpectNone();
    }
}

#include "Game/Entity/Support/BuffOverTimeAction.h"
#include "Game/Entity/Support/BuffOverTimeActionParams.h"

namespace Kvar::Test
{
    // The pull is not scaled by the time step; only a touching target is hit.
    TEST(DamageAndResourceActions, MagnetizePullsAndHitsWhatTouches)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& owner = Unit(world, 100.0f, 0.0f, 0);
        // Touching is judged by the radii: 10 + 5 = 15 is more than the distance of 12 to the near
        // unit, so it is hit. The far one at 100 is pulled but not hit.
        owner.radius = 10.0f;
        owner.SetParent(&star);
        // Created directly because the helper does not give the RigidBody kind, which this target
        // gets so that the pull can be read from it as a force.
        TestEntity& far = world.Create(UNIT | TestKind::RigidBody);
        far.baseMaxHullPoints = 100.0f;
        far.SetCurrentHullPoints(100.0f);
        far.basis.m_Position.m_SectorPosition = Vector3(100.0f, 0.0f, 0.0f);
        far.SetParent(&star);
        TestEntity& near = Unit(world, 100.0f, 0.0f, -1);
        near.radius = 5.0f;
        near.basis.m_Position.m_SectorPosition = Vector3(12.0f, 0.0f, 0.0f);
        near.SetParent(&star);
        BuffOverTimeAction magnet;
        magnet.buffOverTimeActionType = BuffOverTimeActionType::Magnetize;
        magnet.targetFilter.objects.Add(TargetObject::Frigate);
        magnet.targetFilter.spaces.Add(TargetSpace::Normal);
        // The owner is itself a frigate in the same well, so without this constraint it would
        // match its own filter.
        magnet.targetFilter.constraints.Add(TargetConstraint::NotSelf);
        magnet.range.SetAllLevels(1000.0f);
        magnet.maxNumTargets.SetAllLevels(3.0f);
        magnet.damagePerImpact.SetAllLevels(30.0f);
        magnet.pullForceMagnitude = 50.0f;
        BuffOverTimeActionParams params;
        params.owner = &owner;
        params.level = 0;
        // With a step of 0, a pull scaled by time would vanish. The full 50 must still appear,
        // negative along x because the target lies on the positive side of the owner.
        params.timeStep = 0.0f;
        magnet.Perform(params);
        EXPECT_FLOAT_EQ(far.GetForce().x, -50.0f);
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(near.GetCurrentHullPoints(), 70.0f);
        EXPECT_FLOAT_EQ(far.GetCurrentHullPoints(), 100.0f);

        // No targets left: no pull.
        far.ClearForces();
        magnet.maxNumTargets.SetAllLevels(0.0f);
        magnet.Perform(params);
        EXPECT_FLOAT_EQ(far.GetForce().x, 0.0f);
        capture.ExpectNone();
    }

    // The player keeps the level of its last lost ship per type; a new ship
    // of the type below that level takes it back, and the record is spent.
    TEST(DamageAndResourceActions, ResurrectionGivesALostShipsLevelBackOnce)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        // Capital ships are created as test entities from here on. The cast in the helper below
        // depends on this, and the definitions are loaded before the world that uses them.
        definitions.UseTestEntity(EntityType::CapitalShip);
        definitions.Add("CapitalA", "entityType \"CapitalShip\"\r\nmass 1\r\nradius 1\r\n");
        definitions.Load();
        TestWorld world(2);
        const auto ship = [&](int owner, int level) -> TestEntity& {
            TestEntity& made = static_cast<TestEntity&>(*world.CreateEntity(EntityDefName(u"CapitalA")));
            made.SetPlayerIndex(owner, 0);
            // Level 0 means the ship keeps the level it was created with.
            if (level > 0)
            {
                made.SetExperienceLevel(level, false);
            }
            return made;
        };
        IPlayer& player = world.Player(0);
        // Reports a level 4 ship of player 0 as lost, which leaves the record that the cases below
        // use up.
        player.PlayerShipResurrection::OnEntityReleased(ship(0, 4));
        const BuffInstantAction action = Action(Type::ResurrectCapitalShip);

        struct Case
        {
            const char* name;
            int owner;
            int level;
            int expected;
        };
        // The order matters because all cases share one record of level 4. The foreign ship and
        // the level 5 ship must leave it intact, or the third could not rise from 2 to 4. That use
        // spends it, so the last ship stays at 1.
        const Case cases[] = {
            {"another player's ship", 1, 0, 0},
            {"a ship above the record keeps its level", 0, 5, 5},
            {"a ship below it rises to it", 0, 2, 4},
            {"the record is spent", 0, 1, 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestEntity& made = ship(c.owner, c.level);
            Performance(made).Perform(action);
            EXPECT_EQ(c.expected, made.GetExperienceLevel());
        }
        // Spending the record sets its level to 0; the entry for the ship type itself can still be
        // found.
        EXPECT_EQ(0, player.FindDeadShipLevelInfo(EntityDefName(u"CapitalA"))->level);
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // The module pays in hull and the first spawner's player gains the same
    // share of its build price, scaled by the percentage table; a definition
    // without hull has no share to give.
    TEST(DamageAndResourceActions, AModuleLosingHullGivesAShareOfItsPrice)
    {
        ReportCapture capture;
        TestWorld world(2);
        struct Case
        {
            float definitionHull;
            std::array<float, 3> gained;
        };
        // Damage of 100 is 100 / 1000 = 0.1 of the definition's hull, and the earn rate of 50
        // percent halves that to 0.05. The price of 500, 200 and 100 thus yields 25, 10 and 5.
        // With a definition hull of 0 the gain must be 0 and not the result of a division by zero.
        for (const Case& c : {Case{1000.0f, {25.0f, 10.0f, 5.0f}}, Case{0.0f, {0.0f, 0.0f, 0.0f}}})
        {
            TestEntity& module = world.Create(TestKind::PlanetModule | TestKind::Damage | TestKind::Buffs);
            module.planetModuleDefinition.maxHullPoints = c.definitionHull;
            module.planetModuleDefinition.basePrice = Price(500.0f, 200.0f, 100.0f);
            // The module's own hull is 1000 in both cases, so it takes the damage either way. Just
            // the share of the price depends on the definition's hull.
            module.baseMaxHullPoints = 1000.0f;
            module.SetCurrentHullPoints(1000.0f);
            // A copy of the stocks, needed because both cases pay the same player in one world and
            // the gain is measured as a difference.
            const std::array<float, 3> before = world.Player(1).stocks;
            BuffOverTimeAction drain;
            drain.buffOverTimeActionType = BuffOverTimeActionType::DoDamageAndGiveResourceCostPerc;
            drain.damageRate.SetAllLevels(100.0f);
            drain.earnRate.SetAllLevels(50.0f);
            BuffOverTimeActionParams params;
            params.owner = &module;
            params.firstSpawnerPlayerOwner = world.GetPlayer(1);
            params.level = 0;
            params.timeStep = 1.0f;
            drain.Perform(params);
            // The damage lands at the damage steps.
            world.Tick();
            world.Tick();
            EXPECT_FLOAT_EQ(900.0f, module.GetCurrentHullPoints()) << c.definitionHull;
            for (int r = 0; r < 3; ++r)
            {
                EXPECT_FLOAT_EQ(c.gained[r], world.Player(1).stocks[r] - before[r]) << c.definitionHull << " " << r;
            }
        }
        capture.ExpectNone();
    }

    TEST(DamageAndResourceActions, PlanetDamageWithoutAPlanetTargetIsReportedAndDoesNothing)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage);
        for (BuffOverTimeActionType::Enum type :
             {BuffOverTimeActionType::DoDamageToPlanet, BuffOverTimeActionType::DoPercOfMaxDamageToPlanet})
        {
            BuffOverTimeAction bombing;
            bombing.buffOverTimeActionType = type;
            bombing.damageRate.SetAllLevels(10.0f);
            BuffOverTimeActionParams params;
            params.owner = &ship;
            params.target = &ship;
            params.level = 0;
            params.timeStep = 1.0f;
            bombing.Perform(params);
            // Checked inside the loop so that each action type has to produce its own report. The
            // final check then shows that nothing further was reported.
            capture.Expect({u"params.target->GetIPlanetPtr() != NULL"});
        }
        capture.ExpectNone();
    }

    // An owner planet gains population up to its maximum (one above it comes
    // down to it), and is bombed by the buff's caster.
    TEST(DamageAndResourceActions, APlanetIsPopulatedUpToItsMaximumAndBombedByTheCaster)
    {
        ReportCapture capture;
        TestWorld world(2);
        // Makes the caster's player hostile to player 1, who owns the planet that is bombed below.
        world.Player(0).enemies.insert(1);
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        planet.SetPlayerIndex(1, 0);
        planet.maxPopulation = 100.0f;
        TestEntity& caster = Unit(world, 100.0f, 0.0f, 0);
        Performance performance(planet);
        performance.params.firstSpawner = &caster;

        BuffInstantAction grow = Action(Type::AddPopulationToPlanet);
        grow.population.SetAllLevels(30.0f);
        performance.Perform(grow);
        EXPECT_FLOAT_EQ(planet.resources.GetPopulation(), 30.0f);
        // Three more rounds would bring 30 to 120, so the population must stop at the maximum of
        // 100.
        for (int i = 0; i < 3; ++i)
        {
            performance.Perform(grow);
        }
        EXPECT_FLOAT_EQ(planet.resources.GetPopulation(), 100.0f);
        // The maximum now lies below the population of 100. Growing must bring it down to 50
        // rather than add to it or leave it alone.
        planet.maxPopulation = 50.0f;
        performance.Perform(grow);
        EXPECT_FLOAT_EQ(planet.resources.GetPopulation(), 50.0f);

        BuffInstantAction bomb = Action(Type::DoDamageToPlanet);
        bomb.damage.SetAllLevels(40.0f);
        // The population lost comes from this field, not from the damage of 40: 50 - 10 = 40
        // remain.
        bomb.population.SetAllLevels(10.0f);
        performance.Perform(bomb);
        EXPECT_FLOAT_EQ(planet.resources.GetPopulation(), 40.0f);
        EXPECT_TRUE(planet.HasBeenBombed());

        // On a ship neither does anything.
        Performance onShip(caster);
        onShip.Perform(grow);
        onShip.Perform(bomb);
        capture.ExpectNone();
    }
}
