/*
 * Exercises TargetFilter in a small simulated world: whether one target is accepted, which message
 * a refusal posts, and which entities the range, well, cone, column and linked collectors return.
 * The first test pins the sequence of checks by using targets that would fail at more than one
 * point and comparing the one posted line. The next two try constraints singly and change entity
 * state between calls, so the order of their statements matters. The rest compare lists of entity
 * ids, where order counts as much as content. Each test builds its own world and ends by requiring
 * that no unexpected report was captured; definitions are loaded before the world that uses them
 * is built.
 */
#include "Engine/Math/Math.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The Buffs kind matters to the space check: with an empty space list a ship of this kind
        // is refused, while a target without buffs passes. Tests that use this constant therefore
        // mostly name TargetSpace::Normal.
        constexpr unsigned FILTER_SHIP = TestKind::Frigate | TestKind::Buffs;

        // The texts of the messages these tests expect, each its key's tail.
        std::vector<std::pair<std::string, std::string>> MessageTexts()
        {
            // Using the tail as the text makes an expected line show both the message type and the
            // string that was looked up, so a right type with a wrong key still fails the
            // comparison.
            std::vector<std::pair<std::string, std::string>> texts;
            for (const char* tail :
                 {"USEABILITYPHASESPACETARGET", "USEABILITYNORMALSPACETARGET", "USEABILITYUNMETOWNERPLAYER",
                  "USEABILITYUNMETOWNERFRIENDLY", "USEABILITYUNMETOWNERHOSTILE", "USEABILITYUNMETOWNERNOOWNER",
                  "USEABILITYUNMETOWNERALLIEDORENEMY", "USEABILITYNOVALIDOBJECTTYPE",
                  "USEABILITYUNMETCONSTRAINTNOTSELF", "USEABILITYUNMETCONSTRAINTHASWEAPONS",
                  "USEABILITYUNMETCONSTRAINTNOTINVULNERABLE", "USEABILITYTARGETNOTINRANGE"})
            {
                texts.emplace_back(std::string("IDS_GAMEMESSAGE_") + tail, tail);
            }
            // This text keeps a %s because the colonisation message names the planet. The brackets
            // around it give the second test fixed characters to search for on either side of a
            // name it does not spell out.
            texts.emplace_back("IDS_GAMEMESSAGE_COLONIZEPLANETNOTCOLONIZABLE", "[%s] cannot be colonised");
            return texts;
        }

        // Sets only the position inside the sector and then attaches the entity to its well. A
        // null parent leaves the current parent as it is rather than detaching the entity.
        void Place(TestEntity& entity, float x, float y, float z, TestEntity* parent)
        {
            entity.basis.m_Position.m_SectorPosition = Vector3(x, y, z);
            if (parent != nullptr)
            {
                entity.SetParent(parent);
            }
        }

        // Values are added in the order given, and that order is part of what is tested: with
        // NoOwner before Player, the refusal reports NoOwner. An empty list is meaningful too: no
        // constraints means nothing to fail there, while no spaces admits only targets without
        // buffs.
        TargetFilter Filter(std::vector<TargetOwnership::Enum> ownerships, std::vector<TargetObject::Enum> objects,
                            std::vector<TargetSpace::Enum> spaces, std::vector<TargetConstraint::Enum> constraints)
        {
            TargetFilter filter;
            for (auto value : ownerships)
            {
                filter.ownerships.Add(value);
            }
            for (auto value : objects)
            {
                filter.objects.Add(value);
            }
            for (auto value : spaces)
            {
                filter.spaces.Add(value);
            }
            for (auto value : constraints)
            {
                filter.constraints.Add(value);
            }
            return filter;
        }

        // Builds a range that is checked by distance. Cases that are not about range pass a
        // default TargetFilterRange instead, which accepts the enemy 100 units away and, unlike
        // this one, does not need a range-check entity.
        TargetFilterRange Distance(float range)
        {
            TargetFilterRange value;
            value.m_Range = range;
            value.m_RangeCheckType = TargetRangeCheckType::Distance;
            return value;
        }

        std::vector<int> IDsOf(const EntityList& list) { return IDs(list); }
    }

    // Pins the order space, ownership, object, constraints, range. A refusal posts at most one
    // message, that of the first check that fails, so later checks must not run on and add lines
    // of their own.
    TEST(TargetFilterRun, TestsRunInOrderAndTheFirstFailurePostsItsOneMessage)
    {
        ReportCapture capture;
        TestStringTable strings(MessageTexts());
        BuffDefinitions definitions;
        // The phase-out buff is the only way a target enters phase space here, so it has to be
        // defined and loaded before ApplyBuff can name it.
        IBuffDef phase = PlainBuff();
        phase.entityBoolModifiers.Add(BuffEntityBoolModifierType::PhaseOut);
        definitions.Add("Buff_Phase", phase);
        definitions.Load();
        TestWorld world(2);
        // Makes player 1 an enemy from player 0's side, which is the side the cases ask from.
        // Without it the Enemy and AlliedOrEnemy cases would fail at ownership and hide the checks
        // behind it.
        world.Player(0).enemies.insert(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& caster = world.Create(FILTER_SHIP);
        TestEntity& enemy = world.Create(FILTER_SHIP);
        TestEntity& phased = world.Create(FILTER_SHIP);
        // Made without the Buffs kind and never given a player, so it serves both the cases for a
        // target without buffs and those for a target without an owner.
        TestEntity& neutral = world.Create(TestKind::CapitalShip);
        Place(caster, 0, 0, 0, &star);
        Place(enemy, 100, 0, 0, &star);
        Place(phased, 0, 100, 0, &star);
        Place(neutral, 0, 0, 100, &star);
        caster.SetPlayerIndex(0, 0);
        enemy.SetPlayerIndex(1, 0);
        phased.SetPlayerIndex(1, 0);
        // The buff is applied first and the world ticked afterwards, before the state is read. The
        // assertion stops the test if the ship is not phased, since the phased cases would then be
        // checking an ordinary target.
        phased.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Phase"), nullptr, nullptr, nullptr, nullptr, 0,
                                                0.0f, 0.0f);
        world.Tick();
        ASSERT_TRUE(phased.GetIBuffContainerPtr()->IsPhasedOut());
        Entity* player = &world.Player(0);

        using O = TargetOwnership;
        using Ob = TargetObject;
        using S = TargetSpace;
        using C = TargetConstraint;
        // One call of IsValidTarget and its outcome. A null playerOwner switches the ownership
        // check off, as the case with a Player filter on an enemy ship shows. An empty message
        // does not mean success: some refusals are silent, such as a missing target or a failed
        // Friendly ownership.
        struct Case
        {
            const char* name;
            TargetFilter filter;
            Entity* target;
            Entity* playerOwner;
            TargetFilterRange range;
            bool valid;
            // The one message line posted, empty for none.
            std::string message;
        };
        // Ordering cases break two rules at once: a Phase and Planet filter on a normal frigate
        // must report the space, not the object. For ranges the bound is exclusive: at a surface
        // distance of 98, a range of 98.5 passes and 98.0 fails. A range near -1 means unlimited:
        // -1.009 is 0.009 away and still counts, whereas -1.02 is 0.02 away and is taken as a real
        // range that no target can meet.
        const Case cases[] = {
            {"no target", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), nullptr, player, {}, false, ""},
            {"phase only, normal target", Filter({O::Enemy}, {Ob::Frigate}, {S::Phase}, {}), &enemy, player, {},
             false, "UseAbilityNormalSpaceTarget -1 USEABILITYNORMALSPACETARGET"},
            {"either space, phased target", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal, S::Phase}, {}), &phased,
             player, {}, true, ""},
            {"normal first, phased target", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), &phased, player, {},
             false, "UseAbilityPhaseSpaceTarget -1 USEABILITYPHASESPACETARGET"},
            {"no space, target without buffs", Filter({}, {Ob::CapitalShip}, {}, {}), &neutral, nullptr, {}, true,
             ""},
            {"no space, target with buffs", Filter({}, {Ob::Frigate}, {}, {}), &enemy, nullptr, {}, false, ""},
            {"space fails before the object", Filter({O::Enemy}, {Ob::Planet}, {S::Phase}, {}), &enemy, player, {},
             false, "UseAbilityNormalSpaceTarget -1 USEABILITYNORMALSPACETARGET"},
            {"allied fails", Filter({O::Allied}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player, {}, false,
             "UseAbilityUnmetOwnerFriendly -1 USEABILITYUNMETOWNERFRIENDLY"},
            {"friendly fails quietly", Filter({O::Friendly}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player, {},
             false, ""},
            {"friendly takes the player itself", Filter({O::Friendly}, {Ob::Frigate}, {S::Normal}, {}), &caster,
             player, {}, true, ""},
            {"no player: every owner", Filter({O::Player}, {Ob::Frigate}, {S::Normal}, {}), &enemy, nullptr, {}, true,
             ""},
            {"the first ownership chooses the message", Filter({O::NoOwner, O::Player}, {Ob::Frigate}, {S::Normal}, {}),
             &enemy, player, {}, false, "UseAbilityUnmetOwnerNoOwner -1 USEABILITYUNMETOWNERNOOWNER"},
            {"no owner", Filter({O::NoOwner}, {Ob::CapitalShip}, {S::Normal}, {}), &neutral, player, {}, true, ""},
            {"allied or enemy", Filter({O::AlliedOrEnemy}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player, {},
             true, ""},
            {"ownership fails before the object", Filter({O::Player}, {Ob::Planet}, {S::Normal}, {}), &enemy, player,
             {}, false, "UseAbilityUnmetOwnerPlayer -1 USEABILITYUNMETOWNERPLAYER"},
            {"no object", Filter({O::Enemy}, {Ob::CapitalShip, Ob::Star}, {S::Normal}, {}), &enemy, player, {}, false,
             "UseAbilityNoValidObjectType -1 USEABILITYNOVALIDOBJECTTYPE"},
            {"a later object matches", Filter({O::Enemy}, {Ob::CapitalShip, Ob::Frigate}, {S::Normal}, {}), &enemy,
             player, {}, true, ""},
            {"not self before has weapons", Filter({O::Player}, {Ob::Frigate}, {S::Normal}, {C::NotSelf, C::HasWeapons}),
             &caster, player, {}, false, "UseAbilityUnmetConstraintNotSelf -1 USEABILITYUNMETCONSTRAINTNOTSELF"},
            {"has weapons", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {C::NotSelf, C::HasWeapons}), &enemy,
             player, {}, false, "UseAbilityUnmetConstraintHasWeapons -1 USEABILITYUNMETCONSTRAINTHASWEAPONS"},
            {"constraints before the range", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {C::HasWeapons}), &enemy,
             player, Distance(1.0f), false,
             "UseAbilityUnmetConstraintHasWeapons -1 USEABILITYUNMETCONSTRAINTHASWEAPONS"},
            {"within range", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {C::NotInvulnerable}), &enemy, player,
             Distance(98.5f), true, ""},
            // The surface distance is 100 - 1 - 1.
            {"a range equal to the distance", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player,
             Distance(98.0f), false, "UseAbilityTargetNotInRange -1 USEABILITYTARGETNOTINRANGE"},
            {"range -1 is unlimited", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player,
             Distance(-1.0f), true, ""},
            {"near -1 is unlimited", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player,
             Distance(-1.009f), true, ""},
            {"-1.02 is a range", Filter({O::Enemy}, {Ob::Frigate}, {S::Normal}, {}), &enemy, player,
             Distance(-1.02f), false, "UseAbilityTargetNotInRange -1 USEABILITYTARGETNOTINRANGE"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Posted lines pile up across calls, so they are cleared before each one; otherwise a
            // message from the previous case would be compared with this one.
            world.GameEvents().lines.clear();
            // The caster is passed twice, as the targetter and as the entity the range is measured
            // from. The first role decides NotSelf, the second the distance.
            EXPECT_EQ(c.filter.IsValidTarget(c.target, c.playerOwner, &caster, &caster,
                                             UISimulationContext::Simulation, true, c.range),
                      c.valid);
            // Comparing the whole list rather than looking for a line also catches a second
            // message, or one posted for a target that was accepted.
            EXPECT_EQ(world.GameEvents().lines,
                      c.message.empty() ? std::vector<std::string>() : std::vector<std::string>{c.message});
            // Without messages the answer is the same and nothing is posted.
            world.GameEvents().lines.clear();
            EXPECT_EQ(c.filter.IsValidTarget(c.target, c.playerOwner, &caster, &caster,
                                             UISimulationContext::Simulation, false, c.range),
                      c.valid);
            EXPECT_TRUE(world.GameEvents().lines.empty());
        }

        // A range test without a range-check entity fails without a message.
        world.GameEvents().lines.clear();
        // The same unlimited range of -1 passes in the table when the caster is the range-check
        // entity, so the null entity alone causes this refusal. Being unlimited does not excuse
        // the caller from supplying one.
        EXPECT_FALSE(Filter({}, {Ob::Frigate}, {S::Normal}, {})
                         .IsValidTarget(&enemy, nullptr, &caster, nullptr, UISimulationContext::Simulation, true,
                                        Distance(-1.0f)));
        EXPECT_TRUE(world.GameEvents().lines.empty());
        capture.ExpectNone();
    }

    // Each constraint is asked before and after the state it depends on changes, so the statements
    // cannot be reordered freely: the buffs, the owner and the exploration set along the way
    // remain in place for later checks.
    TEST(TargetFilterRun, ConstraintsOnBuffStateOwnersAndPlaces)
    {
        ReportCapture capture;
        TestStringTable strings(MessageTexts());
        BuffDefinitions definitions;
        // One buff carries two modifiers, so applying it once must turn NotInvulnerable from true
        // to false and CanBeCaptured from false to true.
        IBuffDef invulnerable = PlainBuff();
        invulnerable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CannotBeDamaged);
        invulnerable.entityBoolModifiers.Add(BuffEntityBoolModifierType::CanBeCaptured);
        definitions.Add("Buff_Invulnerable", invulnerable);
        // Kept as a separate buff so that it can be laid over the first one, showing that the
        // cancelling modifier wins while the invulnerable buff has not been taken off.
        IBuffDef cancel = PlainBuff();
        cancel.entityBoolModifiers.Add(BuffEntityBoolModifierType::CancelCannotBeDamaged);
        definitions.Add("Buff_Cancel", cancel);
        definitions.Load();
        TestWorld world(2);
        TestEntity& starA = world.Create(TestKind::Star);
        TestEntity& starB = world.Create(TestKind::Star);
        TestEntity& caster = world.Create(FILTER_SHIP);
        TestEntity& here = world.Create(FILTER_SHIP);
        TestEntity& there = world.Create(FILTER_SHIP);
        // Has neither a well nor buffs. It carries the Frigate kind as well, so it matches
        // TargetObject::Frigate and gets past the object check to the constraint under test.
        TestEntity& cargo = world.Create(TestKind::CargoShip | TestKind::Frigate);
        caster.SetParent(&starA);
        here.SetParent(&starA);
        there.SetParent(&starB);
        // Ticks after applying, so that the next check sees the buff's modifiers. Buffs applied
        // through it add up on the same entity.
        auto apply = [&](TestEntity& entity, const char16_t* buff)
        {
            entity.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0, 0.0f,
                                                     0.0f);
            world.Tick();
        };
        // Leaves just the named constraint to decide: a null player skips ownership, both ships
        // and stars are accepted as objects, and the default range asks for no range-check entity.
        // It suits targets that have buffs, because it names normal space.
        auto valid = [&](TargetConstraint::Enum constraint, Entity& target)
        {
            return Filter({}, {TargetObject::Frigate, TargetObject::Star}, {TargetSpace::Normal}, {constraint})
                .IsValidTarget(&target, nullptr, &caster, nullptr, UISimulationContext::Simulation, false, {});
        };
        // The targetter's well is the reference: the caster and this ship are under starA, while
        // the other ship is under starB and is refused.
        EXPECT_TRUE(valid(TargetConstraint::WithinCurrentSolarSystem, here));
        EXPECT_FALSE(valid(TargetConstraint::WithinCurrentSolarSystem, there));
        EXPECT_TRUE(valid(TargetConstraint::NotInvulnerable, here));
        EXPECT_FALSE(valid(TargetConstraint::CanBeCaptured, here));
        EXPECT_FALSE(valid(TargetConstraint::IsCargoShip, here));
        // The helper above is not used here; the space list is left empty, which the cargo ship
        // passes because it was created without buffs.
        EXPECT_TRUE(Filter({}, {TargetObject::Frigate}, {}, {TargetConstraint::IsCargoShip})
                        .IsValidTarget(&cargo, nullptr, &caster, nullptr, UISimulationContext::Simulation, false,
                                       {}));
        apply(here, u"Buff_Invulnerable");
        EXPECT_FALSE(valid(TargetConstraint::NotInvulnerable, here));
        EXPECT_TRUE(valid(TargetConstraint::CanBeCaptured, here));
        apply(here, u"Buff_Cancel");
        EXPECT_TRUE(valid(TargetConstraint::NotInvulnerable, here));
        // Explored: the targetter player's knowledge of the body.
        const TargetFilter explored =
            Filter({TargetOwnership::NoOwner}, {TargetObject::Star}, {}, {TargetConstraint::IsExplored});
        // Asks the same question for different players, since exploration is looked up for the
        // player passed in and not for the caster's owner, which is never set here.
        auto isExplored = [&](Entity* player)
        {
            return explored.IsValidTarget(&starA, player, &caster, nullptr, UISimulationContext::Simulation, false,
                                          {});
        };
        EXPECT_FALSE(isExplored(&world.Player(1)));
        // The flag is set for player 1 alone, on the knowledge kept for this star. The check
        // before it shows that a body starts out unexplored.
        world.Knowledge(starA).Get(1).SetExplored(true);
        EXPECT_TRUE(isExplored(&world.Player(1)));
        // With no player the ownership check passes whoever the owner is, so the refusal comes
        // from IsExplored itself: there is nobody whose knowledge could be asked.
        EXPECT_FALSE(isExplored(nullptr));
        // Colonisation posts the message of the planet's answer, naming it;
        // a target that is no planet fails quietly.
        TestEntity& planet = world.Create(TestKind::Planet);
        // The planet has no owner yet, so it meets NoOwner and reaches the colonisation check. It
        // gets a player further down, which means this part has to come first.
        planet.planetDefinition.isColonizable = false;
        const TargetFilter colonize = Filter({TargetOwnership::NoOwner}, {TargetObject::Planet, TargetObject::Frigate},
                                             {}, {TargetConstraint::IsColonizable});
        world.GameEvents().lines.clear();
        EXPECT_FALSE(colonize.IsValidTarget(&planet, &world.Player(0), &caster, nullptr,
                                            UISimulationContext::Simulation, true, {}));
        ASSERT_EQ(world.GameEvents().lines.size(), 1u);
        // rfind with a start of 0 can match only at the beginning, so this is a prefix test.
        // Prefix and tail are checked apart because the planet's name stands between the brackets
        // and is not fixed by the test.
        EXPECT_EQ(world.GameEvents().lines[0].rfind("ColonizePlanetNotColonizable -1 [", 0), 0u);
        EXPECT_NE(world.GameEvents().lines[0].find("] cannot be colonised"), std::string::npos);
        world.GameEvents().lines.clear();
        // The cargo ship has no owner and counts as a frigate, so it passes ownership and object.
        // The refusal is therefore the constraint's own, and it must stay silent even though
        // messages are requested.
        EXPECT_FALSE(colonize.IsValidTarget(&cargo, &world.Player(0), &caster, nullptr,
                                            UISimulationContext::Simulation, true, {}));
        EXPECT_TRUE(world.GameEvents().lines.empty());
        // A planet's people, its owner's homeworld and a cargo ship bound
        // for the caster.
        const auto meets = [&](TargetConstraint::Enum constraint, Entity& target) {
            // Spaces are left empty here, which fits the planet and the cargo ship because neither
            // has buffs.
            return Filter({}, {TargetObject::Planet, TargetObject::Frigate}, {}, {constraint})
                .IsValidTarget(&target, nullptr, &caster, nullptr, UISimulationContext::Simulation, false, {});
        };
        EXPECT_FALSE(meets(TargetConstraint::HasPopulation, here));
        EXPECT_FALSE(meets(TargetConstraint::HasPopulation, planet));
        // The planet starts with no population and is refused just above; any amount over zero
        // should do, and 3 is simply such a value.
        planet.population = 3.0f;
        EXPECT_TRUE(meets(TargetConstraint::HasPopulation, planet));
        EXPECT_FALSE(meets(TargetConstraint::IsHomeworld, planet));
        // Being a homeworld takes two links: the planet must have an owner, and that owner must
        // name this planet as its home. The check before it runs with neither in place.
        planet.SetPlayerIndex(1, 0);
        world.Player(1).SetHomePlanet(&planet);
        EXPECT_TRUE(meets(TargetConstraint::IsHomeworld, planet));
        world.Player(1).SetHomePlanet(nullptr);
        EXPECT_FALSE(meets(TargetConstraint::LinkedCargoShip, cargo));
        // The link is judged against the targetter: the cargo ship qualifies because its drop-off
        // module is the caster itself, not because it has some drop-off set.
        cargo.SetDropoffModule(&caster);
        EXPECT_TRUE(meets(TargetConstraint::LinkedCargoShip, cargo));
        cargo.SetDropoffModule(nullptr);
        // An unknown constraint is reported and skipped.
        EXPECT_TRUE(valid(TargetConstraint::Enum(TargetConstraint::EnumSize), here));
        // The check above still answers true, so the unknown value neither fails the filter nor
        // goes unnoticed. ExpectNone afterwards confirms that this one report was all it raised.
        capture.Expect({u"false"});
        capture.ExpectNone();
    }

    // Damage counts above one point, against the share a structure has been
    // built to; a move counts only towards the well both stand in.
    TEST(TargetFilterRun, ConstraintsOnHullShieldsConstructionAndMoves)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& starA = world.Create(TestKind::Star);
        TestEntity& starB = world.Create(TestKind::Star);
        starB.basis.m_Position = GalaxyPosition(1, 0, 0, Vector3());
        TestEntity& caster = world.Create(FILTER_SHIP);
        caster.SetParent(&starA);
        // Makes a unit under starA with a 200 point hull. The shields argument sets both the
        // maximum and the current value, so 0 means a unit that cannot have shields at all, and a
        // partly drained one needs a separate step afterwards. The maxima are set before the
        // current values.
        auto unit = [&](unsigned kinds, float hull, float shields)
        {
            TestEntity& entity = world.Create(kinds | TestKind::Damage);
            entity.SetParent(&starA);
            entity.baseMaxHullPoints = 200.0f;
            entity.baseMaxShieldPoints = shields;
            entity.SetCurrentHullPoints(hull);
            entity.SetCurrentShieldPoints(shields);
            return &entity;
        };
        // The hulls are chosen around the one point threshold: 200 of 200 misses nothing, 199.5
        // misses 0.5 and is still whole, 198.5 misses 1.5 and counts as damaged.
        TestEntity* whole = unit(TestKind::Frigate, 200.0f, 100.0f);
        TestEntity* scratched = unit(TestKind::Frigate, 199.5f, 100.0f);
        TestEntity* damaged = unit(TestKind::Frigate, 198.5f, 100.0f);
        TestEntity* unshielded = unit(TestKind::Frigate, 200.0f, 0.0f);
        TestEntity* drained = unit(TestKind::Frigate, 200.0f, 100.0f);
        // Lowers only the current value, leaving the maximum at 100, so 50 points are missing. The
        // unshielded ship also has no shield points, yet with a maximum of 0 it has lost none.
        drained->SetCurrentShieldPoints(50.0f);
        // A module 5 % built holds 5 % of its hull: not damaged, yet placed.
        const unsigned MODULE = TestKind::PlanetModule;
        // Two alike modules, of which only the second is progressed below. The first therefore
        // remains a placeholder.
        TestEntity* placeholder = unit(MODULE, 0.0f, 100.0f);
        placeholder->buildTime = 20.0f;
        TestEntity* building = unit(MODULE, 0.0f, 100.0f);
        building->buildTime = 20.0f;
        world.Tick();
        // One unit of time out of a buildTime of 20 gives the 5 %, which is 10 of the 200 hull
        // points. HasHullDamage has to compare with those 10; measured against 200, every
        // unfinished module would look 190 points damaged.
        building->Progress(1.0f);
        world.TickUntil(1.01);
        building->Progress(1.0f);
        // Confirms both states before the table relies on them: the progressed module has left the
        // placeholder state, the untouched one has not.
        ASSERT_FALSE(building->IsPlaceHolder());
        ASSERT_TRUE(placeholder->IsPlaceHolder());

        using C = TargetConstraint;
        // Lists placeholders as well as modules, frigates and star bases, so that a false answer
        // comes from the constraint and not from the object check. The units tested through it
        // have no buffs and so pass the empty space list.
        auto met = [&](C::Enum constraint, Entity* target)
        {
            return Filter({}, {TargetObject::Frigate, TargetObject::PlanetModule, TargetObject::PlaceHolderPlanetModule,
                               TargetObject::StarBase},
                          {}, {constraint})
                .IsValidTarget(target, nullptr, &caster, nullptr, UISimulationContext::Simulation, false, {});
        };
        // A constraint on a unit it does not apply to must answer false rather than report: a
        // frigate is no module under construction, and a ship without shields has no shield
        // damage.
        const struct
        {
            const char* name;
            C::Enum constraint;
            Entity* target;
            bool met;
        } cases[] = {
            {"shields", C::CanHaveShields, whole, true},
            {"no shields", C::CanHaveShields, unshielded, false},
            {"full hull", C::HasHullDamage, whole, false},
            {"half a point", C::HasHullDamage, scratched, false},
            {"one and a half points", C::HasHullDamage, damaged, true},
            {"full shields", C::HasShieldDamage, whole, false},
            {"half the shields", C::HasShieldDamage, drained, true},
            {"no shields to lose", C::HasShieldDamage, unshielded, false},
            {"hull of the built share", C::HasHullDamage, building, false},
            {"module being built", C::ModuleUnderConstruction, building, true},
            {"no module", C::ModuleUnderConstruction, whole, false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(met(c.constraint, c.target), c.met) << c.name;
        }
        // Placeholders match their own object kinds only.
        EXPECT_FALSE(Filter({}, {TargetObject::PlanetModule}, {}, {})
                         .IsValidTarget(placeholder, nullptr, &caster, nullptr, UISimulationContext::Simulation, false,
                                        {}));
        EXPECT_TRUE(Filter({}, {TargetObject::PlaceHolderPlanetModule}, {}, {})
                        .IsValidTarget(placeholder, nullptr, &caster, nullptr, UISimulationContext::Simulation, false,
                                       {}));
        // Finishing the module is the one change made since the table found it under construction,
        // so the answer must flip.
        building->FinishConstructionImmediately(nullptr);
        EXPECT_FALSE(met(C::ModuleUnderConstruction, building));

        // Moving to the local well: a go-to towards the well both stand in.
        const unsigned MOVER = TestKind::Frigate | TestKind::RigidBody | TestKind::ShipPhysics | TestKind::Move;
        // Needs the physics and move kinds besides Frigate, since the constraint reads its move
        // queue. It has no Buffs kind and thus passes the empty space lists used below.
        TestEntity& mover = world.Create(MOVER);
        mover.SetParent(&starA);
        EXPECT_FALSE(met(C::IsMovingToLocalOrbitBody, &mover)) << "an empty queue";
        // Heads for starA, the well that both the mover and the caster are in, which is the
        // combination that satisfies the constraint.
        mover.PushMoveToPosition(&starA, false, 100.0f, false, true, true);
        EXPECT_TRUE(met(C::IsMovingToLocalOrbitBody, &mover));
        TestEntity& away = world.Create(FILTER_SHIP);
        away.SetParent(&starB);
        // The mover is still going to its own well here; only the targetter has changed, to a ship
        // under starB. A local move thus has to be local to both.
        EXPECT_FALSE(Filter({}, {TargetObject::Frigate}, {}, {C::IsMovingToLocalOrbitBody})
                         .IsValidTarget(&mover, nullptr, &away, nullptr, UISimulationContext::Simulation, false, {}))
            << "a targetter in another well";
        // After this push the answer must follow the new destination, although the earlier move to
        // starA was never explicitly cancelled.
        mover.PushMoveToPosition(&starB, false, 100.0f, false, true, true);
        EXPECT_FALSE(met(C::IsMovingToLocalOrbitBody, &mover)) << "heading elsewhere";

        // Reach: the range-check entity's move queue answers.
        TargetFilterRange reach;
        // No distance is set, because with this check type the question is whether the range-check
        // entity can get to the target, not how far away it is.
        reach.m_RangeCheckType = TargetRangeCheckType::CanMoveTo;
        const TargetFilter frigates = Filter({}, {TargetObject::Frigate}, {}, {});
        // The mover is both targetter and range-check entity. Its Move kind supplies the queue
        // that answers, and the target stands in the same well.
        EXPECT_TRUE(frigates.IsValidTarget(whole, nullptr, &mover, &mover, UISimulationContext::Simulation, false,
                                           reach));
        EXPECT_FALSE(frigates.IsValidTarget(&away, nullptr, &mover, &mover, UISimulationContext::Simulation, false,
                                            reach))
            << "no route to another star";
        capture.ExpectNone();
        // The caster was made without the Move kind, so it has no move interface to ask. The call
        // reports this and refuses the target. The ExpectNone just before ties the report to this
        // call and not to an earlier one.
        EXPECT_FALSE(frigates.IsValidTarget(whole, nullptr, &caster, &caster, UISimulationContext::Simulation, false,
                                            reach));
        capture.Expect({u"rangeCheckEntity->GetIMovePtr() != NULL"});
        capture.ExpectNone();
    }

    // Covers the collectors by range and by whole well: how the count limit, the exclusive range
    // and dead ships interact, and the order in which targets are listed.
    TEST(TargetFilterRun, CollectorsInRangeHonourTheCountAndSkipTheDead)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& center = world.Create(FILTER_SHIP);
        Place(center, 0, 0, 0, &star);
        std::vector<TestEntity*> ships;
        for (int i = 1; i <= 4; ++i)
        {
            ships.push_back(&world.Create(FILTER_SHIP));
            // The ships stand at 100, 200, 300 and 400 on the x axis, so nearest first and order
            // of creation give the same list.
            Place(*ships.back(), float(i) * 100.0f, 0, 0, &star);
        }
        // NotSelf keeps the center out of its own results; without it the ship at distance zero
        // would head every list and use up one place of the count.
        const TargetFilter filter = Filter({}, {TargetObject::Frigate}, {TargetSpace::Normal}, {TargetConstraint::NotSelf});
        // Collects into a fresh list on every call, so results never carry over. A maxCount of -1
        // means no limit, whereas 0 means no targets at all.
        auto inRange = [&](float range, int maxCount)
        {
            EntityList targets;
            filter.GetValidTargetsInRange(targets, nullptr, &center, &center, range, maxCount);
            return IDsOf(targets);
        };
        const int a = ships[0]->GetEntityID(), b = ships[1]->GetEntityID(), c = ships[2]->GetEntityID(),
                  d = ships[3]->GetEntityID();
        EXPECT_EQ(inRange(-1.0f, -1), (std::vector<int>{a, b, c, d}));
        EXPECT_EQ(inRange(-1.0f, 0), std::vector<int>());
        EXPECT_EQ(inRange(-1.0f, 2), (std::vector<int>{a, b}));
        // Surface distances 98, 198, 298...
        EXPECT_EQ(inRange(198.0f, -1), (std::vector<int>{a}));
        // Half a unit more admits the second ship, whose surface distance is 200 - 1 - 1 = 198. At
        // a range of exactly 198 it was left out, the same exclusive bound that IsValidTarget
        // keeps.
        EXPECT_EQ(inRange(198.5f, -1), (std::vector<int>{a, b}));
        // The dead ship must be skipped before it is counted: with a limit of 2 the result is the
        // next two living ships, not just one.
        ships[0]->isDead = true;
        EXPECT_EQ(inRange(-1.0f, 2), (std::vector<int>{b, c}));

        // The whole well: the star itself first when the filter takes stars.
        const TargetFilter stars = Filter({}, {TargetObject::Star, TargetObject::Frigate}, {TargetSpace::Normal}, {});
        // This filter has no NotSelf, so the center is listed among the ships. The first ship is
        // still marked dead from above and is missing here too.
        EntityList well;
        stars.GetValidTargetsInGravityWell(well, nullptr, &center);
        EXPECT_EQ(IDsOf(well), (std::vector<int>{star.GetEntityID(), center.GetEntityID(), b, c, d}));
        capture.ExpectNone();
    }

    // Looks at the borders of the cone. The angle is exclusive and the height inclusive: a ship at
    // exactly half the angle is left out, one at exactly the full height is taken.
    TEST(TargetFilterRun, ConeEdgesAxesAndTheWell)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& source = world.Create(FILTER_SHIP);
        Place(source, 0, 0, 0, &star);
        TestEntity& ahead = world.Create(FILTER_SHIP);       // at exactly the height
        TestEntity& onEdge = world.Create(FILTER_SHIP);      // at exactly half the angle
        TestEntity& insideEdge = world.Create(FILTER_SHIP);
        TestEntity& behind = world.Create(FILTER_SHIP);
        TestEntity& beyond = world.Create(FILTER_SHIP);
        TestEntity& right = world.Create(FILTER_SHIP);
        Place(ahead, 0, 0, 500, &star);
        Place(onEdge, 0, 100, 100, &star);
        Place(insideEdge, 0, 90, 100, &star);
        Place(behind, 0, 0, -200, &star);
        Place(beyond, 0, 0, 500.5f, &star);
        Place(right, 200, 0, 0, &star);
        // The angle between forward and (0, 100, 100) is 45 degrees. It is doubled because the
        // cone takes its full opening angle and compares with half of it. The ship at (0, 90, 100)
        // lies at about 42 degrees and is inside.
        const float edgeAngle = Math::ArcCos(Vector3::DotClamped(Vector3(0, 0, 1), Vector3(0, 100, 100).GetNormalized()));
        const float coneAngle = edgeAngle * 2.0f;
        const TargetFilter filter =
            Filter({}, {TargetObject::Frigate, TargetObject::Star}, {TargetSpace::Normal}, {TargetConstraint::NotSelf});
        // Runs the collector with the fixed angle and a height of 500, varying the direction, the
        // count, the well entity and the source. The unit at 500.5 is there to fall just beyond
        // that height.
        auto cone = [&](int direction, int maxCount, const Entity& wellEntity, const Entity& from)
        {
            EntityList targets;
            filter.GetValidTargetsInCone(targets, &from, nullptr, &wellEntity, coneAngle, 500.0f, direction, maxCount);
            return IDsOf(targets);
        };
        // Of the forward ships, the one on the edge and the one half a unit too far are missing.
        // The source is itself at the apex and is kept out by NotSelf.
        EXPECT_EQ(cone(0, -1, source, source), (std::vector<int>{ahead.GetEntityID(), insideEdge.GetEntityID()}));
        EXPECT_EQ(cone(0, 1, source, source), (std::vector<int>{ahead.GetEntityID()}));
        EXPECT_EQ(cone(0, 0, source, source), std::vector<int>());
        // Direction 1 turns the cone round to negative z, where only the ship at -200 stands.
        EXPECT_EQ(cone(1, -1, source, source), (std::vector<int>{behind.GetEntityID()}));
        // Up x forward is the right-hand side of the left-handed frame.
        EXPECT_EQ(cone(2, -1, source, source), (std::vector<int>{right.GetEntityID()}));
        EXPECT_EQ(cone(3, -1, source, source), std::vector<int>());
        EXPECT_EQ(cone(4, -1, source, source), std::vector<int>());
        // The well lies in the cone but is a candidate only when it is the source.
        star.basis.m_Position.m_SectorPosition = Vector3(0, 0, 50);
        // The star now sits 50 units straight ahead and the filter accepts stars, yet the list
        // stays unchanged. With the star as source, distances start at z 50: the ships at 500 and
        // 500.5 are 450 and 450.5 away, so both fit. The ship at (0, 90, 100) is then seen at
        // about 61 degrees and drops out.
        EXPECT_EQ(cone(0, -1, source, source), (std::vector<int>{ahead.GetEntityID(), insideEdge.GetEntityID()}));
        // From the star the apex moves with it.
        EXPECT_EQ(cone(0, -1, star, star), (std::vector<int>{ahead.GetEntityID(), beyond.GetEntityID()}));
        capture.ExpectNone();
    }

    // The column runs from the source to the end entity. Ships count by their sphere, not by their
    // center, and the end entity must be listed a single time although it also lies inside the
    // column.
    TEST(TargetFilterRun, ColumnTouchesBySphereAndTakesTheEndOnce)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& source = world.Create(FILTER_SHIP);
        TestEntity& end = world.Create(FILTER_SHIP);
        TestEntity& touching = world.Create(FILTER_SHIP);
        TestEntity& clear = world.Create(FILTER_SHIP);
        TestEntity& past = world.Create(FILTER_SHIP);
        Place(source, 0, 0, 0, &star);
        Place(end, 1000, 0, 0, &star);
        Place(touching, 500, 15, 0, &star);  // 15 = column 10 + its radius 5
        touching.radius = 5.0f;
        // With the usual radius of 1 its sphere would have to come within 10 + 1 = 11 of the axis,
        // so at 16 it is well clear.
        Place(clear, 500, 16, 0, &star);
        // Lies on the axis but 100 units beyond the end, so it shows that the column stops there
        // and is not an endless line.
        Place(past, 1100, 0, 0, &star);
        const TargetFilter filter = Filter({}, {TargetObject::Frigate}, {TargetSpace::Normal}, {TargetConstraint::NotSelf});
        EntityList targets;
        filter.GetValidTargetsInColumn(targets, &source, nullptr, &source, &end, 10.0f, -1);
        // The touching ship is exactly 15 from the axis, equal to 10 + 5, so contact alone is
        // enough. NotSelf removes the source.
        EXPECT_EQ(IDsOf(targets), (std::vector<int>{end.GetEntityID(), touching.GetEntityID()}));
        targets.Clear();
        // The end entity takes up a place of the limit: with a count of 1 it is the only target,
        // and the touching ship no longer fits.
        filter.GetValidTargetsInColumn(targets, &source, nullptr, &source, &end, 10.0f, 1);
        EXPECT_EQ(IDsOf(targets), (std::vector<int>{end.GetEntityID()}));
        capture.ExpectNone();
    }

    // What instant action kind 20 aims at: the fighters of the unit's
    // squads in squad order, then the cargo ships its trade port or its
    // refinery keeps; the dead are passed over.
    TEST(TargetFilterRun, LinkedTargetsAreTheSquadsFightersAndThePortsOrTheRefinerysCargoShips)
    {
        // The text definitions have to be added before Load, and loading comes before the world,
        // which creates squads, fighters and cargo ships from them by name.
        ReportCapture capture;
        TestDefinitions definitions;
        for (EntityType::Enum type : {EntityType::Frigate, EntityType::Squad, EntityType::Fighter})
        {
            // Registers the test entity for these three types, so that units made from the named
            // definitions, including those the cargo controllers make, come as test entities.
            definitions.UseTestEntity(type);
        }
        definitions.Add("Frigate_Trader", "entityType \"Frigate\"\r\nmass 1\r\nradius 2\r\n");
        definitions.Add("Squad_A", "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
        definitions.Add("Fighter_A", "entityType \"Fighter\"\r\nmass 1\r\nradius 1\r\n");
        definitions.Load();
        TestWorld world(1);
        // Removes the waiting time from construction, so the cargo ships below exist after two
        // direct updates without ticking the world.
        world.areBuildTimesInstant = true;
        TestEntity& planet = world.Create(TestKind::Planet);
        planet.SetPlayerIndex(0, 0);
        // The linked collector is given no player, so the Player ownership has to be judged from
        // the unit itself. This is why the carrier, the fighters and the modules are all assigned
        // to player 0.
        const TargetFilter filter =
            Filter({TargetOwnership::Player}, {TargetObject::Fighter, TargetObject::Frigate}, {TargetSpace::Normal}, {});

        TestEntity& carrier = world.Create(FILTER_SHIP);
        carrier.SetPlayerIndex(0, 0);
        carrier.SetParent(&planet);
        // The carrier must be a squad owner with room for two squads before AddSquad is called;
        // both squads use the type in slot 0.
        carrier.isSquadOwner = true;
        carrier.maxNumSquads = 2;
        carrier.squadOwnerDefinition.squadTypes[0].squadTypeEntityDef = u"Squad_A";
        std::vector<int> fighters;
        std::vector<TestEntity*> firstSquadFighters;
        for (int squadIndex = 0; squadIndex < 2; ++squadIndex)
        {
            TestEntity& squad = world.Create<TestEntity>(u"Squad_A");
            carrier.AddSquad(&squad);
            for (int i = 0; i < 2; ++i)
            {
                TestEntity& fighter = world.Create<TestEntity>(u"Fighter_A");
                fighter.SetPlayerIndex(0, 0);
                static_cast<ISquad&>(squad).AddFighter(&fighter);
                // Ids are recorded as the fighters are added, squad by squad, which is exactly the
                // order the collector has to reproduce.
                fighters.push_back(fighter.GetEntityID());
                if (squadIndex == 0)
                {
                    firstSquadFighters.push_back(&fighter);
                }
            }
        }
        EntityList targets;
        filter.GetValidLinkedTargets(targets, &carrier);
        EXPECT_EQ(IDsOf(targets), fighters);
        // Killing the first fighter of the first squad removes only its id: the three others must
        // remain, in the same order. The list is cleared before the second collection so that the
        // two results do not mix.
        firstSquadFighters[0]->isDead = true;
        fighters.erase(fighters.begin());
        targets.Clear();
        filter.GetValidLinkedTargets(targets, &carrier);
        EXPECT_EQ(IDsOf(targets), fighters);

        // Runs the same check for a trade port and for a refinery. Exactly one of the two flags is
        // set each time, so the collector has to choose the controller that goes with the flag.
        for (const bool isPort : {true, false})
        {
            TestEntity& home = world.Create(TestKind::PlanetModule);
            home.SetPlayerIndex(0, 0);
            home.SetParent(&planet);
            home.isTradePort = isPort;
            home.isRefinery = !isPort;
            home.cargoShipControllerDefinition.cargoShipType = EntityDefName(u"Frigate_Trader");
            home.cargoShipControllerDefinition.maxCargoShipCount = 2;
            // The entity has a controller under each interface, so the call is qualified to say
            // which one is meant. It has to be the one matching the flag, or the updates would
            // fill a controller the collector does not read.
            CargoShipController& controller =
                isPort ? home.ITradePort::GetCargoShipController() : home.IRefinery::GetCargoShipController();
            controller.Update(planet);
            controller.Update(planet);
            // Makes sure there really are two ships before the lists are compared; with none
            // built, two empty lists would match and prove nothing.
            ASSERT_EQ(controller.GetCargoShips().Size(), 2) << isPort;
            EntityList linked;
            filter.GetValidLinkedTargets(linked, &home);
            EXPECT_EQ(IDsOf(linked), IDsOf(controller.GetCargoShips())) << isPort;
        }
        capture.ExpectNone();
    }
}
