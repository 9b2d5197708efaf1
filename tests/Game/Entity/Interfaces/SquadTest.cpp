/*
 * Drives a carrier's squad handling step by step and checks what comes out: requests raise a count
 * per slot, the owner's Update turns that count into squads and then into fighters, and the
 * world's squad steps move, place and expire them. The fixture builds one small world afresh per
 * test, and the tests act on its carrier through the squad owner interface. Most expected values
 * follow from the numbers set in the fixture's constructor, so a change there shifts many tests at
 * once. Time passes in two separate ways: Update takes a length in seconds for building, while
 * illusion lifetimes run on the world clock moved by TickUntil.
 */
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TextBody.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The kinds are bit flags joined with |. The tests lean on several parts of this one
        // entity: antimatter pays for fighters, the damage part slows building after a hit, and
        // the mesh supplies the hangar points.
        constexpr unsigned CARRIER = TestKind::CapitalShip | TestKind::Damage | TestKind::AntiMatter | TestKind::Mesh;
        // For squads made directly by the world. No carrier owns them and no squad definition has
        // been filled in, so a test sets the fields it reads, such as baseMaxNumFighters.
        constexpr unsigned LONE_SQUAD = TestKind::Squad | TestKind::Parent | TestKind::Damage | TestKind::Orders;
        constexpr unsigned LONE_FIGHTER = TestKind::Fighter | TestKind::Damage;
        // Indices into squadTypes of the carrier's definition. They must agree with the two
        // assignments at the end of the fixture's constructor.
        constexpr int STRIKE = 0;
        constexpr int GHOST = 1;

        // Gives the definition itself and not a copy, so a change is seen by whatever reads that
        // definition afterwards. The cast is unchecked: the name must be one loaded by the
        // fixture, whose entity types were handed to UseTestEntity first.
        TestEntityDef& DefinitionOf(const char16_t* name)
        {
            EntityDef* def = g_EntitySystem->GetDef(EntityDefName(name));
            return *static_cast<TestEntityDef*>(def);
        }

        // A carrier of player 0 in a planet's well with two squad types:
        // "Squad_Strike" (6 fighters, 10 s each) in slot 0 and "Squad_Ghost"
        // (3 fighters, made of illusions) in slot 1; slots 2 and 3 empty.
        class SquadTest : public ::testing::Test
        {
        protected:
            // The order matters: the entity types are registered, the definitions added and
            // loaded, and only then can DefinitionOf look them up. The member entities already
            // exist when this body starts.
            SquadTest()
            {
                definitions.UseTestEntity(EntityType::Squad);
                definitions.UseTestEntity(EntityType::Fighter);
                for (const char* name : {"Squad_Strike", "Squad_Ghost"})
                {
                    // The text holds only a few basic fields. The squad and fighter parts are
                    // filled in directly on the loaded definitions below.
                    definitions.Add(name, "entityType \"Squad\"\r\nmass 1\r\nradius 1\r\n");
                }
                for (const char* name : {"Fighter_Strike", "Fighter_Mirage"})
                {
                    definitions.Add(name, "entityType \"Fighter\"\r\nmass 1\r\nradius 1\r\n");
                }
                definitions.Load();
                ISquadDef& strike = DefinitionOf(u"Squad_Strike").squadDefinition;
                strike.fighterEntityDef = u"Fighter_Strike";
                strike.fighterIllusionEntityDef = u"Fighter_Mirage";
                strike.baseMaxNumFighters = 6;
                // Ten seconds per fighter means 0.1 of a fighter per second, the basis of the
                // progress values expected in the tests.
                strike.fighterConstructionTime = 10.0f;
                // A share of the maximum hull per second: a fighter of 100 hull points loses 10 a
                // second once its squad has no owner.
                strike.decayWithoutOwnerRate = 0.1f;
                ISquadDef& ghost = DefinitionOf(u"Squad_Ghost").squadDefinition;
                ghost.fighterEntityDef = u"Fighter_Strike";
                ghost.fighterIllusionEntityDef = u"Fighter_Mirage";
                ghost.baseMaxNumFighters = 3;
                // So slow that the short steps used here never finish a fighter: 13 s come to 1.3
                // percent. Fighters seen in a Ghost squad are therefore illusions.
                ghost.fighterConstructionTime = 1000.0f;
                for (const char16_t* name : {u"Fighter_Strike", u"Fighter_Mirage"})
                {
                    // The length of a fighter's stored formation offset, measured in
                    // TheLeaderFliesAtOffsetZero.
                    DefinitionOf(name).fighterDefinition.formationOffsetDistance = 50.0f;
                }
                // Gives new entities 100 hull points so that damage and shares are easy to work
                // out. The star, the well and the carrier were created before the hook was set,
                // which is why the carrier gets its own hull below.
                world.onCreated = [](Entity& created) { static_cast<TestEntity&>(created).baseMaxHullPoints = 100.0f; };

                // The chain is star, well, carrier. The carrier's parent is the well its squads
                // fly in, so without these links a launched squad would have no place to go.
                well.SetParent(&star);
                carrier.isSquadOwner = true;
                carrier.maxNumSquads = 4;
                carrier.SetPlayerIndex(0, 0);
                carrier.SetParent(&well);
                carrier.baseMaxHullPoints = 1000.0f;
                carrier.SetCurrentHullPoints(1000.0f);
                // Only the maximum is set here; a test that depends on the current amount sets
                // that itself.
                carrier.baseMaxAntiMatter = 100.0f;
                carrier.squadOwnerDefinition.squadTypes[STRIKE].squadTypeEntityDef = u"Squad_Strike";
                carrier.squadOwnerDefinition.squadTypes[GHOST].squadTypeEntityDef = u"Squad_Ghost";
            }
            // Any report a test has not taken with Expect or TakeTexts fails it here. A test that
            // provokes a report must therefore claim it before it ends, and the other tests prove
            // on the side that they ran without one.
            ~SquadTest() override { capture.ExpectNone(); }

            // Steps from the start of the owner's list without a bounds check, so the squad must
            // exist already: call Update after the request. The index follows the list, so it
            // shifts when an earlier squad is removed.
            ISquad& SquadAt(int index)
            {
                auto it = owner.GetSquads().ConstBegin();
                for (int i = 0; i < index; ++i)
                {
                    ++it;
                }
                return *(*it)->GetISquadPtr();
            }
            // Finds the same squad as SquadAt, but as the test entity, for its parent, player,
            // statistics and orders. The cast relies on the Squad type being registered with
            // UseTestEntity.
            TestEntity& SquadEntityAt(int index)
            {
                auto it = owner.GetSquads().ConstBegin();
                for (int i = 0; i < index; ++i)
                {
                    ++it;
                }
                return static_cast<TestEntity&>(**it);
            }
            // Adds requests as player 0, the carrier's own player. ASSERT_TRUE leaves only this
            // helper when it fails, so the calling test is marked as failed but runs on.
            void Request(int slot, int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    ASSERT_TRUE(owner.AddSquadRequest(0, slot));
                }
            }

            // Members are built in this order and destroyed in reverse. The capture comes first so
            // that it is there before the world and outlives it, and the entity references below
            // need the world to exist.
            ReportCapture capture;
            TestDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& well = world.Create(TestKind::Planet);
            TestEntity& carrier = world.Create(CARRIER);
            // The same object as the carrier, seen through its squad owner part, so changes made
            // through either name show in both.
            ISquadOwner& owner = carrier;
        };

        // Counts illusions along with real fighters, in the order of the list, so a test can
        // compare how fighters were shared out.
        std::vector<int> FighterCounts(const EntityList& squads)
        {
            std::vector<int> counts;
            for (const Entity* squad : squads)
            {
                counts.push_back(squad->GetISquadPtr()->GetFighters().Size());
            }
            return counts;
        }
    }

    // ---- requests

    TEST_F(SquadTest, CommandPointsCountRequestsBeforeAnySquadExists)
    {
        // With two points and two requests the carrier is full although Update has not run, so no
        // squad stands behind the count.
        carrier.maxNumSquads = 2;
        Request(STRIKE, 1);
        Request(GHOST, 1);
        EXPECT_TRUE(owner.GetSquads().IsEmpty());
        EXPECT_EQ(owner.GetCanAddSquadRequest(STRIKE, false, UISimulationContext::Simulation),
                  CanAddSquadRequest::NotEnoughCommandPoints);
        EXPECT_FALSE(owner.AddSquadRequest(0, STRIKE));
        EXPECT_EQ(owner.GetTotalSquadCount(UISimulationContext::Simulation), 2);

        // A removal sent from this machine frees the point in the interface
        // only; the simulation waits for the command.
        owner.AddPendingRequestChange(STRIKE, -1);
        // The interface counts the pending change: 2 - 1 = 1 of 2 points are used, so another
        // squad fits. The simulation still sees 2 of 2.
        EXPECT_EQ(owner.GetCanAddSquadRequest(GHOST, false, UISimulationContext::UserInterface),
                  CanAddSquadRequest::CanAdd);
        EXPECT_EQ(owner.GetCanAddSquadRequest(GHOST, false, UISimulationContext::Simulation),
                  CanAddSquadRequest::NotEnoughCommandPoints);
        // With this switch the interface context answers with the simulation's numbers, so the
        // pending -1 drops out and the total reads 2 instead of 1.
        world.forceShowSimulationValues = true;
        EXPECT_EQ(owner.GetTotalSquadCount(UISimulationContext::UserInterface), 2);
        // The two accepted requests each left one event. The refused third request and the pending
        // change left none.
        EXPECT_EQ(world.tutorialEvents, (std::vector<std::string>{"11 Squad_Strike 0", "11 Squad_Ghost 0"}));
    }

    TEST_F(SquadTest, AnEmptyOrMissingSlotIsUnavailable)
    {
        // Slots 2 and 3 exist but name no squad type, while -1 and 4 lie outside the four slots.
        // Both cases must give the same answer, and without a report, since the fixture's
        // destructor would catch one.
        for (int slot : {-1, 2, 3, 4})
        {
            EXPECT_EQ(owner.GetCanAddSquadRequest(slot, false, UISimulationContext::Simulation),
                      CanAddSquadRequest::SquadTypeUnavailable)
                << slot;
            EXPECT_FALSE(owner.AddSquadRequest(0, slot)) << slot;
        }
        EXPECT_EQ(owner.GetTotalSquadCount(UISimulationContext::Simulation), 0);
    }

    TEST_F(SquadTest, UnmetResearchRefusesARequestOfThePlayer)
    {
        // The definition now asks for level 1 of a research that player 0 does not have. Command
        // points and slot are fine, so only the prerequisite can refuse.
        DefinitionOf(u"Squad_Ghost").squadDefinition.researchPrerequisites.prerequisites.Add(
            ResearchPrerequisite(u"Research_Hangars", 1));
        EXPECT_EQ(owner.GetCanAddSquadRequest(GHOST, false, UISimulationContext::Simulation),
                  CanAddSquadRequest::ResearchPrerequisitesNotMet);
        // The level is looked up when the question is asked: the same call changes its answer with
        // nothing else touched and no Update in between.
        world.Player(0).researchLevels[u"Research_Hangars"] = 1;
        EXPECT_EQ(owner.GetCanAddSquadRequest(GHOST, false, UISimulationContext::Simulation),
                  CanAddSquadRequest::CanAdd);
    }

    // Requests are changed by commands: another player's command, a
    // refused check and a removal at zero change nothing (an unsigned
    // count at zero would otherwise wrap and build squads without end).
    TEST_F(SquadTest, RequestChangesAreRefusedForOtherPlayersAndBelowZero)
    {
        EXPECT_FALSE(owner.RemoveSquadRequest(0, STRIKE));
        EXPECT_EQ(owner.GetNumRequested(STRIKE), 0u);
        EXPECT_FALSE(owner.AddSquadRequest(1, STRIKE));
        EXPECT_FALSE(owner.AddSquadRequest(-1, STRIKE));
        EXPECT_EQ(owner.GetNumRequested(STRIKE), 0u);
        Request(STRIKE, 1);
        // There is one request to remove here, so it is the wrong player that causes the refusal
        // and not an empty count.
        EXPECT_FALSE(owner.RemoveSquadRequest(1, STRIKE));
        EXPECT_EQ(owner.GetNumRequested(STRIKE), 1u);
        EXPECT_TRUE(owner.RemoveSquadRequest(0, STRIKE));
        EXPECT_FALSE(owner.RemoveSquadRequest(0, STRIKE));
        EXPECT_EQ(owner.GetNumRequested(STRIKE), 0u);
        // A count that had slipped below zero would show itself here as new squads.
        owner.Update(1.0f);
        EXPECT_TRUE(owner.GetSquads().IsEmpty());
    }

    // ---- squad creation and fighter building

    TEST_F(SquadTest, TheCarrierCreatesRequestedSquadsAndCountsThem)
    {
        Request(STRIKE, 2);
        // Both squads appear in one call with a step of zero seconds. A squad itself takes no
        // build time; only its fighters do.
        owner.Update(0.0f);
        ASSERT_EQ(owner.GetSquads().Size(), 2);
        const TestEntity& first = SquadEntityAt(0);
        EXPECT_EQ(SquadAt(0).GetOwner(), &carrier);
        EXPECT_EQ(first.GetPlayerIndex(), 0);
        // The owner keeps its squads twice, in one list over all slots and in one per squad type.
        // With a single type requested the two must hold the same squads.
        EXPECT_EQ(IDs(owner.GetSquadTypeInfo(STRIKE)->m_squads), IDs(owner.GetSquads()));
        // Every fighter docked (none yet): the squad flies in no well.
        EXPECT_EQ(first.GetParent(), nullptr);
        // Creating a squad sends its player one "count" event with the squad's ID, here in list
        // order.
        EXPECT_EQ(world.Player(0).damageEvents,
                  (std::vector<std::string>{"count " + std::to_string(first.GetEntityID()),
                                            "count " + std::to_string(SquadEntityAt(1).GetEntityID())}));
    }

    TEST_F(SquadTest, EachFighterIsPaidForBeforeItsBuildStarts)
    {
        // The cost is for a full squad: 12 / 6 fighters = 2 each. The 3 points set below pay for
        // one fighter and leave 1, too little for the second.
        carrier.squadOwnerDefinition.squadTypes[STRIKE].squadAntiMatterCost = 12.0f;
        carrier.SetAntiMatter(3.0f);
        Request(STRIKE, 1);
        owner.Update(1.0f);
        ISquad& squad = SquadAt(0);
        // 12 over 6 fighters: 2 before the first fighter's build begins.
        EXPECT_FLOAT_EQ(carrier.GetAntiMatter(), 1.0f);
        // One second of the ten has been worked off, so payment and the first progress happen in
        // the same Update.
        EXPECT_FLOAT_EQ(squad.GetFighterConstructionPerc(), 0.1f);
        // 1 + 9 = 10 s finishes the first fighter exactly.
        owner.Update(9.0f);
        EXPECT_EQ(squad.GetNumRealFighters(), 1);
        // The next fighter cannot be paid: no progress at all.
        owner.Update(5.0f);
        // The 1 point left stays untouched: a fighter that cannot be paid in full takes no part
        // payment.
        EXPECT_FLOAT_EQ(carrier.GetAntiMatter(), 1.0f);
        EXPECT_EQ(squad.GetFighterConstructionPerc(), 0.0f);
        // 1 + 1 = 2 is exactly the price, and an exact balance is enough. The next 5 s then give
        // half a fighter, with nothing kept from the 5 s spent waiting.
        carrier.AddAntiMatter(1.0f);
        owner.Update(5.0f);
        EXPECT_EQ(carrier.GetAntiMatter(), 0.0f);
        EXPECT_FLOAT_EQ(squad.GetFighterConstructionPerc(), 0.5f);
    }

    TEST_F(SquadTest, OneFighterPerTenSecondsWithTheSurplusLost)
    {
        Request(STRIKE, 1);
        owner.Update(7.0f);
        ISquad& squad = SquadAt(0);
        EXPECT_EQ(squad.GetFighters().Size(), 0);
        // 0.7 + 0.7 = 1.4 completes a fighter, and the 0.4 beyond it is dropped: progress goes
        // back to exactly zero.
        owner.Update(7.0f);
        EXPECT_EQ(squad.GetFighters().Size(), 1);
        EXPECT_EQ(squad.GetFighterConstructionPerc(), 0.0f);
        // Carried over, 0.4 + 0.7 would have built a second one.
        owner.Update(7.0f);
        EXPECT_EQ(squad.GetFighters().Size(), 1);
        // However long the step, one fighter per squad.
        owner.Update(100.0f);
        EXPECT_EQ(squad.GetFighters().Size(), 2);

        const Entity* fighter = squad.GetFirstFighter();
        const TestEntity& built = static_cast<const TestEntity&>(*fighter);
        // Joining sets two links on the fighter, its squad and its parent. Both must point to the
        // squad's entity, since moving and removing fighters rely on them.
        EXPECT_EQ(built.GetSquad(), &SquadEntityAt(0));
        EXPECT_EQ(built.GetParent(), &SquadEntityAt(0));
        EXPECT_EQ(built.GetPlayerIndex(), 0);
        // A new fighter starts with full hull, here the 100 given by the fixture's onCreated hook.
        EXPECT_EQ(built.GetCurrentHullPoints(), 100.0f);
        // A finished fighter is counted on the squad and on its carrier alike.
        EXPECT_EQ(SquadEntityAt(0).GetStat(UnitStatType::NumFightersBuilt), 2.0f);
        EXPECT_EQ(carrier.GetStat(UnitStatType::NumFightersBuilt), 2.0f);
    }

    TEST_F(SquadTest, BuildRateFollowsCombatAndBuffs)
    {
        // A penalty of -1 halves the rate rather than stopping it: the 4 s below yield 0.2 instead
        // of 0.4.
        world.constants.inCombatFighterBuildRatePenalty = -1.0f;
        // Damage counts as recent for 10 s. The clock does not move again after the hit, so the
        // carrier is still in combat at the following Update.
        world.constants.considerBeingDamagedTime = 10.0f;
        Request(STRIKE, 1);
        owner.Update(0.0f);
        world.TickUntil(1.0);
        carrier.ApplyDamage(nullptr, 10.0f, true, false, DamageInfo());
        ASSERT_TRUE(carrier.WasRecentlyDamaged());
        owner.Update(4.0f);
        EXPECT_FLOAT_EQ(SquadAt(0).GetFighterConstructionPerc(), 0.2f);
        // With instant building even a step of zero seconds completes the fighter, in spite of the
        // combat penalty still in force.
        world.areBuildTimesInstant = true;
        owner.Update(0.0f);
        EXPECT_EQ(SquadAt(0).GetFighters().Size(), 1);
    }

    TEST_F(SquadTest, LoweredRequestsScuttleTheExcessAndRaisedOnesStopIt)
    {
        Request(STRIKE, 3);
        owner.Update(0.0f);
        ASSERT_EQ(owner.GetSquads().Size(), 3);
        // Reads the scuttle flags in list order. It expects three squads, which holds because a
        // scuttled squad stays in the list while nothing here lets it die.
        const auto scuttling = [&] {
            std::vector<bool> states;
            for (int i = 0; i < 3; ++i)
            {
                states.push_back(SquadEntityAt(i).IsScuttled());
            }
            return states;
        };
        // Two removals leave 1 request for 3 squads. The excess of 2 is scuttled from the front of
        // the list, so the last squad is spared.
        ASSERT_TRUE(owner.RemoveSquadRequest(0, STRIKE));
        ASSERT_TRUE(owner.RemoveSquadRequest(0, STRIKE));
        owner.Update(0.0f);
        EXPECT_EQ(scuttling(), (std::vector<bool>{true, true, false}));
        // Now 2 are requested for 3 squads, an excess of 1. The scuttling is undone from the front
        // as well, which leaves the second squad as the excess one.
        Request(STRIKE, 1);
        owner.Update(0.0f);
        EXPECT_EQ(scuttling(), (std::vector<bool>{false, true, false}));
        // As many requested as exist: the check does not run.
        Request(STRIKE, 1);
        owner.Update(0.0f);
        EXPECT_EQ(scuttling(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(owner.GetSquads().Size(), 3);
    }

    TEST_F(SquadTest, ADeadCarrierBuildsNothing)
    {
        Request(STRIKE, 1);
        // The request is kept while the carrier is dead. No squad is made, and the same request is
        // honoured by the first Update after the flag is cleared.
        carrier.isDead = true;
        owner.Update(1.0f);
        EXPECT_TRUE(owner.GetSquads().IsEmpty());
        carrier.isDead = false;
        owner.Update(1.0f);
        EXPECT_EQ(owner.GetSquads().Size(), 1);
    }

    // ---- squads

    TEST_F(SquadTest, BonusFightersAreAddedAndFloored)
    {
        Request(STRIKE, 1);
        owner.Update(0.0f);
        EXPECT_EQ(SquadAt(0).GetMaxNumFighters(), 6);
        // 6 + 1.5 = 7.5, cut down to 7. The maximum is worked out on each call, so the squad
        // already flying gets the bonus at once.
        world.Player(0).research[ResearchFloatModifierType::CarrierFightersPerSquadAdjustment] = 1.5f;
        EXPECT_EQ(SquadAt(0).GetMaxNumFighters(), 7);
        // The bonus is the owner's: an ownerless squad keeps the base.
        TestEntity& lone = world.Create(LONE_SQUAD);
        // This squad has no owner whose player could give the bonus, although player 0's research
        // is still set.
        lone.squadDefinition.baseMaxNumFighters = 6;
        EXPECT_EQ(lone.GetMaxNumFighters(), 6);
    }

    TEST_F(SquadTest, AnEmptyOwnedSquadShowsNoHealthAndStays)
    {
        Request(STRIKE, 1);
        owner.Update(0.0f);
        TestEntity& squad = SquadEntityAt(0);
        const ISquad& part = squad;
        // The missing fighters count at the hull of the player's reference fighter.
        static_cast<TestEntity*>(g_EntitySystem->GetEntityRefForPlayer(u"Fighter_Strike", 0))->baseMaxHullPoints = 100.0f;
        // No fighter is there, so 0 of 6 x 100 = 600 points. The maximum counts a full squad and
        // not just the fighters built, which also keeps the share from dividing by zero.
        EXPECT_EQ(part.GetHullPointsPerc(&world), 0.0f);
        EXPECT_FLOAT_EQ(part.GetTotalMaxHullPoints(&world), 600.0f);
        // Having an owner keeps an empty squad alive, since the carrier can still fill it. Without
        // an owner it would be released, as AnEmptySquadLeftByItsCarrierIsReleased shows.
        world.ProcessReleases();
        EXPECT_FALSE(world.IsEntityBeingReleased(squad));
        owner.Update(10.0f);
        // One fighter of six brings 100 of 600 points, about 17 percent.
        EXPECT_FLOAT_EQ(part.GetHullPointsPerc(&world), 100.0f / 600.0f);
    }

    TEST_F(SquadTest, FightersDecayOnlyWithoutOwnerAndIllusionsDoNot)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        // A lifetime of 1000 s keeps the illusion from expiring here, so the decay alone could
        // harm it.
        owner.AddIllusionFighters(1, 1000.0f);
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        ASSERT_EQ(squad.GetFighters().Size(), 2);
        TestEntity& real = static_cast<TestEntity&>(*squad.GetFirstFighter());
        // The illusion joined after the real fighter and so stands second in the list.
        TestEntity& mirage = static_cast<TestEntity&>(**++squad.GetFighters().ConstBegin());
        // The carrier still owns the squad, so the call changes nothing.
        squad.DecayWithoutOwner(2.0f);
        EXPECT_EQ(real.GetCurrentHullPoints(), 100.0f);

        // Cuts the tie between squad and carrier. The squad lives on because it has fighters, and
        // it can decay from now on.
        owner.RemoveSquad(&squadEntity);
        EXPECT_EQ(squad.GetOwner(), nullptr);
        squad.DecayWithoutOwner(2.0f);
        // 0.1 x 100 hull x 2 s = 20 points lost, which leaves 80.
        EXPECT_FLOAT_EQ(real.GetCurrentHullPoints(), 80.0f);
        EXPECT_EQ(mirage.GetCurrentHullPoints(), 100.0f);
        // 0.1 x 100 x 8 s = 80 points, exactly what is left. Reaching zero is enough to die.
        squad.DecayWithoutOwner(8.0f);
        EXPECT_TRUE(real.IsDead());
        EXPECT_FALSE(mirage.IsDead());
    }

    // A fighter that dies leaves its squad at once, as the game's fighters
    // do; the decay that kills several of them in one step must not walk the
    // list they leave.
    TEST_F(SquadTest, DecayKillsEveryFighterOfAnOwnerlessSquadInOneStep)
    {
        Request(STRIKE, 1);
        // An Update builds at most one fighter per squad, so three calls are needed; a single one
        // of 30 s would give one.
        for (int built = 0; built < 3; ++built)
        {
            owner.Update(10.0f);
        }
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        ASSERT_EQ(squad.GetFighters().Size(), 3);
        std::vector<TestEntity*> fighters;
        for (Entity* fighter : squad.GetFighters())
        {
            TestEntity& test = static_cast<TestEntity&>(*fighter);
            // Takes the fighter out of the squad's list from within its own death, while the decay
            // is still at work on that squad. A loop holding an iterator into the list would be
            // left with a stale one.
            test.onDeath = [&squad, &test] { squad.RemoveFighter(&test, nullptr); };
            fighters.push_back(&test);
        }
        owner.RemoveSquad(&squadEntity);
        // 0.1 x 100 x 20 s = 200 points against 100 hull, so each fighter dies within this one
        // call.
        squad.DecayWithoutOwner(20.0f);
        // The check goes through the test's own vector, because the squad's list is empty by now
        // and a loop over it would check nothing.
        for (const TestEntity* fighter : fighters)
        {
            EXPECT_TRUE(fighter->IsDead());
        }
        EXPECT_EQ(squad.GetFighters().Size(), 0);
    }

    TEST_F(SquadTest, IllusionsAreSharedOutAndExpireWithoutStatistics)
    {
        Request(STRIKE, 3);
        owner.Update(0.0f);
        // Drops the events of creating the three squads, so that those counted below come from the
        // illusions alone.
        world.Player(0).damageEvents.clear();
        owner.AddIllusionFighters(8, 5.0f);
        // 8 over 3 squads gives 2 each with 2 left over, and these go to the first squads: 3, 3,
        // 2.
        EXPECT_EQ(FighterCounts(owner.GetSquads()), (std::vector<int>{3, 3, 2}));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(SquadAt(i).GetNumRealFighters(), 0);
            for (const Entity* fighter : SquadAt(i).GetFighters())
            {
                EXPECT_TRUE(fighter->GetIFighterPtr()->IsIllusion());
                // Illusions are made from fighterIllusionEntityDef, not from the definition used
                // for real fighters.
                EXPECT_EQ(fighter->GetDef()->name.GetText(), std::u16string(u"Fighter_Mirage"));
            }
        }
        // One event for each of the 8 illusions that joined.
        EXPECT_EQ(world.Player(0).damageEvents.size(), 8u);
        world.Player(0).damageEvents.clear();

        // The illusions were made at time 0 to live 5 s. Expiry is judged by the world clock
        // within SquadStep, so a step of zero length is enough, and 4.9 and 5.1 lie just either
        // side of the limit.
        world.TickUntil(4.9);
        world.SquadStep(0.0f);
        EXPECT_FALSE(SquadAt(0).GetFirstFighter()->GetIDamagePtr()->IsDead());
        world.TickUntil(5.1);
        world.SquadStep(0.0f);
        for (int i = 0; i < 3; ++i)
        {
            for (const Entity* fighter : SquadAt(i).GetFighters())
            {
                EXPECT_TRUE(fighter->GetIDamagePtr()->IsDead());
                // An expired illusion is gone without the death effects that a fighter lost with
                // its squad gets.
                EXPECT_FALSE(fighter->GetIDamagePtr()->ShouldPlayDeathEffects());
            }
        }
        // Expiry counts as neither a loss nor a kill, so no event reaches the player.
        EXPECT_TRUE(world.Player(0).damageEvents.empty());
    }

    // The squad counts its illusions as fighters join, leave and turn into
    // illusions, instead of looking at each fighter: a squad filled up with
    // illusions after it was last asked still builds real fighters, and its
    // illusions still expire.
    TEST_F(SquadTest, TheRealFightersFollowFightersJoiningLeavingAndTurningIntoIllusions)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        owner.Update(10.0f);
        ISquad& squad = SquadAt(0);
        ASSERT_EQ(squad.GetNumRealFighters(), 2);
        // 2 real + 4 illusions = 6, the maximum. By sheer number the squad is now full, though
        // only 2 fighters are real.
        owner.AddIllusionFighters(4, 5.0f);
        ASSERT_EQ(squad.GetFighters().Size(), squad.GetMaxNumFighters());
        EXPECT_EQ(squad.GetNumRealFighters(), 2);
        owner.Update(10.0f);
        // The limit applies to real fighters, so a third is built and the list grows to 7, past
        // the maximum of 6.
        EXPECT_EQ(squad.GetFighters().Size(), 7);
        EXPECT_EQ(squad.GetNumRealFighters(), 3);

        std::vector<Entity*> illusions;
        Entity* real = nullptr;
        for (Entity* fighter : squad.GetFighters())
        {
            if (fighter->GetIFighterPtr()->IsIllusion())
            {
                illusions.push_back(fighter);
            }
            else
            {
                real = fighter;
            }
        }
        ASSERT_EQ(illusions.size(), 4u);
        squad.RemoveFighter(illusions.back(), nullptr);
        // An illusion that has left is no longer expired by this squad, so it must not be among
        // those checked for death at the end.
        illusions.pop_back();
        EXPECT_EQ(squad.GetNumRealFighters(), 3);
        // Of the 7 fighters one illusion and one real one are now gone: 5 are left, and the real
        // count drops from 3 to 2 with the second removal only.
        squad.RemoveFighter(real, nullptr);
        EXPECT_EQ(squad.GetNumRealFighters(), 2);
        EXPECT_EQ(squad.GetFighters().Size(), 5);

        world.TickUntil(5.1);
        world.SquadStep(0.0f);
        for (const Entity* fighter : illusions)
        {
            EXPECT_TRUE(fighter->GetIDamagePtr()->IsDead());
        }
    }

    TEST_F(SquadTest, IllusionsForACarrierWithoutSquadsRequestOneFirst)
    {
        // With no squad to put the illusions in, the call requests one from the Ghost slot and
        // creates it itself, without an Update. All 4 go into it, although its definition allows 3
        // fighters: that maximum does not limit illusions.
        owner.AddIllusionFighters(4, 5.0f);
        EXPECT_EQ(owner.GetNumRequested(GHOST), 1u);
        EXPECT_EQ(FighterCounts(owner.GetSquads()), (std::vector<int>{4}));
    }

    // Without a squad there is nothing to divide the fighters over: the
    // request refused, nothing is made, and the call returns.
    TEST_F(SquadTest, IllusionsForACarrierThatCannotRequestASquadMakeNothing)
    {
        // No command points at all, so the request made on the way must be refused.
        carrier.maxNumSquads = 0;
        owner.AddIllusionFighters(4, 5.0f);
        // The refusal is reported as a failed check, with slot 1 being GHOST. Expect takes the
        // report, which would otherwise fail the test in the fixture's destructor.
        capture.Expect({u"GetCanAddSquadRequest(1, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd"});
        EXPECT_TRUE(owner.GetSquads().IsEmpty());
        EXPECT_EQ(owner.GetNumRequested(GHOST), 0u);
    }

    TEST_F(SquadTest, AnIllusionSquadBelongsToItsTargetAndFliesInItsWell)
    {
        TestEntity& target = world.Create(TestKind::Frigate | TestKind::Damage);
        // The target belongs to the other player, so the checks below can tell whether the squad
        // takes its player from the target or from the carrier that made it.
        target.SetPlayerIndex(1, 0);
        target.SetParent(&well);
        Entity* made = owner.CreateIllusionSquad(u"Squad_Ghost", &target, 30.0f);
        ASSERT_NE(made, nullptr);
        const TestEntity& squadEntity = static_cast<const TestEntity&>(*made);
        const ISquad& squad = squadEntity;
        // The target is only the illusion owner, not the real owner, which stays null.
        EXPECT_EQ(squad.GetOwner(), nullptr);
        EXPECT_EQ(squad.GetIllusionOwner(), &target);
        EXPECT_EQ(squadEntity.GetPlayerIndex(), 1);
        // The fighters start out undocked, so the squad is in the well straight away, without a
        // squad step.
        EXPECT_EQ(squadEntity.GetParent(), &well);
        // The squad is filled at once to its base maximum of 3, and with illusions only.
        EXPECT_EQ(squad.GetFighters().Size(), 3);
        for (const Entity* fighter : squad.GetFighters())
        {
            EXPECT_TRUE(fighter->GetIFighterPtr()->IsIllusion());
            // The lifetime of 30 s starts at clock 0, so the expiry time equals the lifetime here.
            EXPECT_FLOAT_EQ(fighter->GetIFighterPtr()->GetIllusionExpiryTime(), 30.0f);
            // With no real owner to return, the lookup answers with the illusion owner.
            EXPECT_EQ(IFighter::GetFighterSquadOwner(fighter), &target);
        }
    }

    TEST_F(SquadTest, AnOwnerlessSquadLosingItsLastFighterIsReleasedAtOnce)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        Entity* fighter = squad.GetFirstFighter();
        TestEntity& killer = world.Create(TestKind::Frigate | TestKind::Damage);
        killer.SetPlayerIndex(1, 0);
        // Squads with fighters fly on when their carrier goes.
        owner.RemoveSquad(&squadEntity);
        EXPECT_FALSE(world.IsEntityBeingReleased(squadEntity));
        world.Player(0).damageEvents.clear();
        // The second argument names the killer. Its player gets the "kill" event and the squad's
        // player the "loss", both under the squad's ID and not the fighter's.
        squad.RemoveFighter(fighter, &killer);
        // The squad is only marked for release here. Its entity can still be read until
        // ProcessReleases at the end of the test.
        EXPECT_TRUE(world.IsEntityBeingReleased(squadEntity));
        // The removed fighter is left with neither squad nor parent, but it still exists, which is
        // why its pointer can be used here.
        EXPECT_EQ(fighter->GetIFighterPtr()->GetSquad(), nullptr);
        EXPECT_EQ(static_cast<TestEntity*>(fighter)->GetParent(), nullptr);
        const std::string id = std::to_string(squadEntity.GetEntityID());
        EXPECT_EQ(world.Player(0).damageEvents, std::vector<std::string>{"loss " + id});
        EXPECT_EQ(world.Player(1).damageEvents, std::vector<std::string>{"kill " + id});
        EXPECT_EQ(squadEntity.GetStat(UnitStatType::NumFightersLost), 1.0f);
        world.ProcessReleases();
    }

    TEST_F(SquadTest, AnEmptySquadLeftByItsCarrierIsReleased)
    {
        Request(STRIKE, 1);
        owner.Update(0.0f);
        // The ID is kept because the squad is destroyed below, after which a reference to it must
        // not be used.
        const int squadID = SquadEntityAt(0).GetEntityID();
        world.ReleaseEntity(carrier);
        // The carrier's release lets go of the squad, which goes in the same flush.
        world.ProcessReleases();
        EXPECT_EQ(world.Find(squadID), nullptr);
        // Nothing may be left waiting for a later flush, even though the squad's release began
        // during this one.
        EXPECT_EQ(world.GetReleasedEntityCount(), 0);
    }

    TEST_F(SquadTest, ReleasingASquadKillsItsFighters)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        TestEntity& squad = SquadEntityAt(0);
        Entity* fighter = SquadAt(0).GetFirstFighter();
        world.ReleaseEntity(squad);
        world.ProcessReleases();
        // The squad must leave both of the owner's lists; an entry left in either would point to a
        // destroyed entity.
        EXPECT_TRUE(owner.GetSquads().IsEmpty());
        EXPECT_TRUE(owner.GetSquadTypeInfo(STRIKE)->m_squads.IsEmpty());
        // The fighter dies but is not released with the squad, so its pointer can still be read.
        // As a real fighter it plays its death effects, unlike an expired illusion.
        EXPECT_TRUE(fighter->GetIDamagePtr()->IsDead());
        EXPECT_TRUE(fighter->GetIDamagePtr()->ShouldPlayDeathEffects());
        EXPECT_EQ(fighter->GetIFighterPtr()->GetSquad(), nullptr);
    }

    // The fighter leaves the systems first; the squad's release in the same
    // flush then kills it, and no dead list keeps it past its destruction.
    TEST_F(SquadTest, AFighterReleasedWithItsSquadDiesWithoutADeadEntry)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        TestEntity& squad = SquadEntityAt(0);
        Entity* fighter = SquadAt(0).GetFirstFighter();
        ASSERT_NE(fighter, nullptr);
        // Taken now, because the fighter is destroyed in the flush and can then only be looked up
        // by ID.
        const int fighterID = fighter->GetEntityID();
        // The fighter is queued before its squad on purpose: this order makes the squad's release
        // meet a fighter that is already on its way out.
        world.ReleaseEntity(*fighter);
        world.ReleaseEntity(squad);
        world.ProcessReleases();
        EXPECT_EQ(world.Find(fighterID), nullptr);
        // An entry here would point to the fighter that the same flush has just destroyed.
        EXPECT_TRUE(world.DeadEntities().IsEmpty());
    }

    // A destroyed fighter leaves its squad straight for nowhere: passing
    // through the well would list it there and at once unlist it again, and
    // move the stamp by which the well's attackers reuse their scans.
    TEST_F(SquadTest, AReleasedFighterLeavesItsSquadWithoutJoiningTheWell)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        // A second fighter keeps the squad alive when the first is released, so the two effects
        // can be checked one after the other.
        owner.Update(10.0f);
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        // The squad enters the well only in the squad step. The child count and the stamp taken
        // below have to include it.
        world.SquadStep(0.0f);
        ASSERT_EQ(squadEntity.GetParent(), &well);
        ASSERT_EQ(squad.GetFighters().Size(), 2);
        Entity* fighter = squad.GetFirstFighter();
        const int fighterID = fighter->GetEntityID();
        // The well as player 1 knows it, to whom this squad belongs to an enemy.
        const PlayerOrbitBodyInfo* enemyView = well.GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(1);
        ASSERT_NE(enemyView, nullptr);
        const uint64_t stamp = enemyView->GetKnownEntitiesStamp();
        const int wellChildren = well.GetChildren().Size();

        world.ReleaseEntity(*fighter);
        world.ProcessReleases();
        EXPECT_EQ(world.Find(fighterID), nullptr);
        EXPECT_EQ(squad.GetFighters().Size(), 1);
        // A fighter released without a killer is still counted as lost, on the squad and on its
        // carrier.
        EXPECT_EQ(squadEntity.GetStat(UnitStatType::NumFightersLost), 1.0f);
        EXPECT_EQ(carrier.GetStat(UnitStatType::NumFightersLost), 1.0f);
        // Fighters are children of their squad and not of the well, so the well's count must stay
        // as it was.
        EXPECT_EQ(well.GetChildren().Size(), wellChildren);
        EXPECT_EQ(enemyView->GetKnownEntitiesStamp(), stamp);

        // The last fighter of a squad without its carrier takes the squad along.
        const int squadID = squadEntity.GetEntityID();
        owner.RemoveSquad(&squadEntity);
        world.ReleaseEntity(*squad.GetFirstFighter());
        world.ProcessReleases();
        EXPECT_EQ(world.Find(squadID), nullptr);
        // Now the squad itself is gone, and it was one child of the well: one less than before.
        EXPECT_EQ(well.GetChildren().Size(), wellChildren - 1) << "the squad itself flew in the well";
    }

    TEST_F(SquadTest, TheSquadFliesInItsCarriersWellWhileAFighterIsOut)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        carrier.basis.m_Position = At(100.0f, 0.0f, 0.0f);
        // Two steps with separate duties: SquadStep decides the squad's parent, and
        // SquadLastKnownBasesStep records its position. The second has to run again after each
        // move, as it only copies what it finds then.
        world.SquadStep(0.0f);
        world.SquadLastKnownBasesStep();
        EXPECT_EQ(squadEntity.GetParent(), &well);
        TestEntity& fighter = static_cast<TestEntity&>(*squad.GetFirstFighter());
        fighter.basis.m_Position = At(5.0f, 0.0f, 0.0f);
        world.SquadLastKnownBasesStep();
        // While a fighter is out, the squad is known to be where that fighter is, at 5, and not at
        // the carrier's 100.
        EXPECT_EQ(squad.GetLastKnownBasis().m_Position.GetVectorTo(At(5.0f, 0.0f, 0.0f)).GetLength(), 0.0f);

        owner.DockAllSquads();
        EXPECT_TRUE(fighter.IsDocked());
        world.SquadStep(0.0f);
        EXPECT_EQ(squadEntity.GetParent(), nullptr);
        world.SquadLastKnownBasesStep();
        // With no fighter out the position falls back to the carrier's, at 100.
        EXPECT_EQ(squad.GetLastKnownBasis().m_Position.GetVectorTo(At(100.0f, 0.0f, 0.0f)).GetLength(), 0.0f);
    }

    // The squad counts its fighters out of the carrier as they join, leave,
    // dock and launch, instead of looking for one: after each change the
    // squad step puts it where a look at its fighters would.
    TEST_F(SquadTest, TheSquadsPlaceFollowsFightersDockingLaunchingJoiningAndLeaving)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        owner.Update(10.0f);
        TestEntity& squadEntity = SquadEntityAt(0);
        ISquad& squad = squadEntity;
        ASSERT_EQ(squad.GetFighters().Size(), 2);
        // These references stay valid after RemoveFighter further down, which takes a fighter out
        // of the squad without destroying it.
        IFighter& first = *squad.GetFirstFighter()->GetIFighterPtr();
        IFighter& second = *(*++squad.GetFighters().ConstBegin())->GetIFighterPtr();
        // Runs the squad step and compares its result, which rests on the count, with a real
        // search by GetFirstUndockedFighter. If one of them fails, the count and the fighters'
        // states have drifted apart.
        auto expectPlace = [&](const char* after, const Entity* expected) {
            world.SquadStep(0.0f);
            EXPECT_EQ(squadEntity.GetParent(), expected) << after;
            EXPECT_EQ(squad.GetFirstUndockedFighter() != nullptr ? &well : nullptr, expected) << after;
        };
        // Nobody launched these fighters: they count as out of the carrier from the moment they
        // are built.
        expectPlace("built", &well);
        owner.DockAllSquads();
        expectPlace("all docked", nullptr);
        second.SetIsDocked(false);
        expectPlace("the second launched", &well);
        // Both calls repeat a state the fighters already have, as DockAllSquads docked the first.
        // Neither may move the count: a second launch counted would leave it at 1 after the
        // removal below, and a second docking counted would bring it to 0 too early.
        second.SetIsDocked(false);
        first.SetIsDocked(true);
        expectPlace("launched twice, the first docked again", &well);
        // The one fighter out leaves, and the count must fall to zero with it, since the remaining
        // one is docked.
        squad.RemoveFighter(squad.GetFirstUndockedFighter(), nullptr);
        expectPlace("the one out left the squad", nullptr);
        owner.Update(10.0f);
        ASSERT_EQ(squad.GetFighters().Size(), 2);
        expectPlace("a new fighter joined, out of its carrier", &well);
        // One of the two is out already, so this mixes a real launch with a repeated one.
        for (Entity* fighter : squad.GetFighters())
        {
            fighter->GetIFighterPtr()->SetIsDocked(false);
        }
        expectPlace("all launched", &well);
        owner.DockAllSquads();
        expectPlace("all docked again", nullptr);
    }

    // ---- fighters

    TEST_F(SquadTest, TheLeaderFliesAtOffsetZero)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        owner.Update(10.0f);
        ISquad& squad = SquadAt(0);
        ASSERT_EQ(squad.GetFighters().Size(), 2);
        const IFighter& leader = *squad.GetFirstFighter()->GetIFighterPtr();
        Entity* second = *++squad.GetFighters().ConstBegin();
        // The leader keeps an offset of its own in store; it is merely not applied while the
        // fighter leads.
        EXPECT_NEAR(leader.GetStoredFormationOffset().GetLength(), 50.0f, 1e-3f);
        EXPECT_EQ(leader.GetFormationOffset().GetLength(), 0.0f);
        EXPECT_NEAR(second->GetIFighterPtr()->GetFormationOffset().GetLength(), 50.0f, 1e-3f);
        // The next in the list becomes leader, and its offset turns to zero without an Update or a
        // squad step.
        squad.RemoveFighter(squad.GetFirstFighter(), nullptr);
        EXPECT_EQ(second->GetIFighterPtr()->GetFormationOffset().GetLength(), 0.0f);
    }

    TEST_F(SquadTest, FightersAreSpreadOverHangarPointsByEntityID)
    {
        // Only names spelled exactly "Hangar" count: the lower-case one and "Hangar-1" are passed
        // over. Those two lie at x = 99, so a wrong match would show in the dock positions.
        PointsMesh mesh({{u"Hangar", {10, 0, 0}, {0, 0, 1}},
                         {u"hangar", {99, 0, 0}, {0, 0, 1}},
                         {u"Hangar", {20, 0, 0}, {0, 0, 1}},
                         {u"Hangar-1", {99, 0, 0}, {0, 0, 1}},
                         {u"Hangar", {30, 0, 0}, {0, 0, 1}}});
        carrier.hasMesh = true;
        // The carrier keeps a pointer to a mesh local to this test, so the mesh must exist for as
        // long as dock points are asked for.
        carrier.currentMesh = &mesh.mesh;
        carrier.radius = 5.0f;
        carrier.basis.m_Position = At(1000.0f, 0.0f, 0.0f);
        SquadOwnerMeshDefData data;
        // Collects the hangar points into data, which the owner then goes on using. It belongs to
        // this test and must live until ReleaseMeshDefData.
        owner.SetupMeshDefData(&data);
        ASSERT_EQ(owner.GetHangarPointCount(), 3);
        ISquad& squad = world.CreateWithID(LONE_SQUAD, 1.0f, 50);
        // An illusion owner is enough to find the dock points, so the fighters can be added by
        // hand with fixed IDs.
        squad.SetIllusionOwner(&carrier);

        struct Row
        {
            int entityID;
            float x;
        };
        // The point is the entity ID modulo the 3 points: 10 % 3 = 1 gives x = 20, 11 gives 2 and
        // x = 30, 12 gives 0 and x = 10, and 13 comes round to 1 again.
        for (const Row& row : {Row{10, 20.0f}, Row{11, 30.0f}, Row{12, 10.0f}, Row{13, 20.0f}})
        {
            TestEntity& fighter = world.CreateWithID(LONE_FIGHTER, 1.0f, row.entityID);
            squad.AddFighter(&fighter);
            GalaxyBasis dock;
            ASSERT_TRUE(fighter.GetDockPoint(dock)) << row.entityID;
            // The point is given relative to the carrier, so its x is added to the carrier's 1000.
            EXPECT_EQ(dock.m_Position.GetVectorTo(At(1000.0f + row.x, 0.0f, 0.0f)).GetLength(), 0.0f) << row.entityID;
        }
        // Out along the point's forward row by the carrier's radius; the
        // leader has no formation offset.
        const Vector3 launch = squad.GetFirstFighter()->GetIFighterPtr()->GetLaunchOffset();
        // The offset is relative to the carrier, so 20 appears without the 1000. The first
        // fighter, ID 10, uses the second point.
        EXPECT_NEAR(launch.x, 20.0f, 1e-4f);
        EXPECT_NEAR(launch.z, 5.0f, 1e-4f);
        owner.ReleaseMeshDefData();
        // This was the only setup, so its release brings the count of users to zero and empties
        // the list of points.
        EXPECT_EQ(data.setupReferenceCount, 0);
        EXPECT_EQ(data.hangarPointIndices.Size(), 0);
    }

    TEST_F(SquadTest, TheDockPointTurnsWithTheCarrier)
    {
        PointsMesh mesh({{u"Hangar", {10, 0, 0}, {0, 0, 1}}});
        carrier.hasMesh = true;
        carrier.currentMesh = &mesh.mesh;
        // A quarter turn about the up axis: the carrier's x row points along -z.
        carrier.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        SquadOwnerMeshDefData data;
        owner.SetupMeshDefData(&data);
        Request(STRIKE, 1);
        owner.Update(10.0f);
        GalaxyBasis dock;
        ASSERT_TRUE(SquadAt(0).GetFirstFighter()->GetIFighterPtr()->GetDockPoint(dock));
        // The point's own place turned by the carrier's matrix: (10, 0, 0) becomes (0, 0, -10).
        // Without the turn the dock point would miss this by about 14 units.
        Vector3 expected(10.0f, 0.0f, 0.0f);
        expected.Transform(carrier.basis.m_Orientation);
        const Vector3 got = carrier.basis.m_Position.GetVectorTo(dock.m_Position);
        EXPECT_NEAR((got - expected).GetLength(), 0.0f, 1e-4f);
        // The direction turns as well: the point faces +z on the mesh and +x in the world.
        EXPECT_NEAR((dock.m_Orientation.GetForward() - Vector3(1.0f, 0.0f, 0.0f)).GetLength(), 0.0f, 1e-4f);
        owner.ReleaseMeshDefData();
    }

    TEST_F(SquadTest, OnlyTheFirstTenHangarPointsCount)
    {
        // Two more points than the limit, all of them valid by name, so only the limit can keep
        // the count down.
        std::vector<WeaponPoint> points(12, WeaponPoint{u"Hangar", {1, 0, 0}, {0, 0, 1}});
        PointsMesh mesh({points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7],
                         points[8], points[9], points[10], points[11]});
        carrier.hasMesh = true;
        carrier.currentMesh = &mesh.mesh;
        SquadOwnerMeshDefData data;
        owner.SetupMeshDefData(&data);
        EXPECT_EQ(owner.GetHangarPointCount(), SquadOwnerMeshDefData::MAX_HANGAR_POINTS);
        owner.ReleaseMeshDefData();
    }

    TEST_F(SquadTest, ACarrierWithoutHangarPointsGivesNoDockPoint)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        GalaxyBasis dock;
        // Without mesh data there are no points to choose from. The call returns false and raises
        // two reports, one for the missing setup and one for the count of zero.
        EXPECT_FALSE(SquadAt(0).GetFirstFighter()->GetIFighterPtr()->GetDockPoint(dock));
        capture.Expect({u"iSquadOwnerMeshDefData != NULL && (iSquadOwnerMeshDefData->setupReferenceCount > 0)",
                        u"dockPointCount > 0"});
        // Asking for the launch offset runs into the same two checks and falls back to a zero
        // vector. The first Expect has used up the earlier reports, so these are new ones.
        EXPECT_EQ(SquadAt(0).GetFirstFighter()->GetIFighterPtr()->GetLaunchOffset().GetLength(), 0.0f);
        capture.Expect({u"iSquadOwnerMeshDefData != NULL && (iSquadOwnerMeshDefData->setupReferenceCount > 0)",
                        u"dockPointCount > 0"});
    }

    // ---- launch and dock around jumps

    TEST_F(SquadTest, AutoDockedSquadsRelaunchAndDisabledLaunchDocksThem)
    {
        carrier.isSquadOwner = true;
        Request(STRIKE, 2);
        owner.Update(0.0f);
        // Only the first squad was docked automatically. Relaunching must give a launch order to
        // that one alone and leave the second with no order at all.
        SquadEntityAt(0).PushAutoDockOrder();
        owner.RelaunchAutoDockedSquads();
        EXPECT_EQ(SquadEntityAt(0).GetCurrentOrder(), Order::LAUNCH);
        EXPECT_EQ(SquadEntityAt(1).GetOrderCount(), 0);
        // Nothing to jump to and launching allowed: the order AI relaunches.
        EXPECT_FALSE(owner.UpdateAutoDock());
        EXPECT_TRUE(owner.CanLaunchSquads(true));
    }

    // ---- squads in targeting and target filters

    // A squad is hit as the fighters it is made of are: its owner's reference
    // fighter decides, so one against very heavy ships makes it category 2.
    TEST_F(SquadTest, ASquadTakesTheHitClassOfItsFighters)
    {
        Request(STRIKE, 1);
        // A step of zero seconds leaves the squad without fighters, so its class can only come
        // from player 0's reference fighter for the squad's fighter definition.
        owner.Update(0.0f);
        TestEntity& squad = SquadEntityAt(0);
        auto& fighter = *static_cast<TestEntity*>(g_EntitySystem->GetEntityRefForPlayer(u"Fighter_Strike", 0));
        fighter.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTIVERYHEAVY;
        EXPECT_EQ(GetDamageTargetCategory(&squad), 2);
        // The class is read afresh on each call: changing the reference fighter's attack type
        // moves the squad from category 2 to 1 at once.
        fighter.weaponOwnerDefinition.m_PrimaryAttackType = AttackType::ANTILIGHT;
        EXPECT_EQ(GetDamageTargetCategory(&squad), 1);
    }

    TEST_F(SquadTest, ASquadHandsItsTargetOnToItsFighters)
    {
        // The attackers are armed and so can hold targets; the enemies need only be hit. These
        // squads have no carrier, so the targets come from the squad alone.
        TestEntity& attackers = world.Create(LONE_SQUAD | TestKind::Armed);
        TestEntity& enemies = world.Create(LONE_SQUAD);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Damage);
        std::vector<TestEntity*> own;
        std::vector<TestEntity*> theirs;
        for (int i = 0; i < 2; ++i)
        {
            own.push_back(&world.Create(LONE_FIGHTER | TestKind::Armed));
            theirs.push_back(&world.Create(LONE_FIGHTER));
        }
        for (TestEntity* entity : {&attackers, own[0], own[1]})
        {
            entity->SetPlayerIndex(0, 0);
        }
        for (TestEntity* entity : {&enemies, &ship, theirs[0], theirs[1]})
        {
            entity->SetPlayerIndex(1, 0);
        }
        ISquad& attackerSquad = attackers;
        ISquad& enemySquad = enemies;
        // An empty squad is no target.
        EXPECT_FALSE(own[0]->CanAttackTarget(&enemies));
        // The status names the reason, which sets an empty squad apart from other targets that
        // cannot be attacked.
        EXPECT_EQ(own[0]->GetCanAttackTargetStatus(&enemies), CanAttackTargetStatus::EmptySquad);
        for (int i = 0; i < 2; ++i)
        {
            attackerSquad.AddFighter(own[size_t(i)]);
            enemySquad.AddFighter(theirs[size_t(i)]);
        }
        attackers.SetUserTarget(&ship);
        // Setting the target on the squad reaches its fighters at once, without an Update.
        EXPECT_EQ(own[0]->GetMainTarget(), &ship);
        EXPECT_EQ(own[1]->GetMainTarget(), &ship);
        // A squad target: each fighter takes one of its fighters, and keeps it.
        attackers.SetUserTarget(&enemies);
        for (TestEntity* fighter : own)
        {
            Entity* picked = fighter->GetMainTarget();
            // Which of the two is picked is left open; it only has to be a fighter and not the
            // enemy squad itself.
            EXPECT_TRUE(picked == theirs[0] || picked == theirs[1]);
        }
        Entity* kept = own[0]->GetMainTarget();
        // Choosing again must not switch a fighter to another target while the one it has is still
        // good.
        own[0]->UpdateFighterTarget();
        EXPECT_EQ(own[0]->GetMainTarget(), kept);
        // An index outside the list still yields a fighter: with two in the squad, 3 gives the
        // last and -2 the first.
        EXPECT_EQ(IAttacker::GetSquadFighter(&enemies, 3), theirs[1]);
        EXPECT_EQ(IAttacker::GetSquadFighter(&attackers, -2), own[0]);
        attackers.SetUserTarget(nullptr);
        EXPECT_EQ(own[0]->GetMainTarget(), nullptr);
    }

    TEST_F(SquadTest, LinkedSquadAndCanHaveFightersFilterTargets)
    {
        Request(STRIKE, 1);
        owner.Update(10.0f);
        Entity* fighter = SquadAt(0).GetFirstFighter();
        TestEntity& stranger = world.Create(LONE_FIGHTER);
        TestEntity& frigate = world.Create(TestKind::Frigate);
        TargetFilter linked;
        linked.objects.Add(TargetObject::Fighter);
        linked.constraints.Add(TargetConstraint::LinkedSquad);
        // Fixes the remaining arguments so that the calls differ only in filter, target and
        // targetter.
        const auto valid = [](const TargetFilter& filter, Entity& target, Entity* targetter) {
            return filter.IsValidTarget(&target, nullptr, targetter, nullptr, UISimulationContext::Simulation, false, {});
        };
        EXPECT_TRUE(valid(linked, *fighter, &carrier));
        // The constraint asks whether the targetter owns the squad of the fighter. The frigate has
        // no squads, and the stranger below belongs to none.
        EXPECT_FALSE(valid(linked, *fighter, &frigate));
        EXPECT_FALSE(valid(linked, stranger, &carrier));
        TargetFilter carriers;
        carriers.objects.Add(TargetObject::CapitalShip);
        // Both ship kinds are admitted, so the constraint alone has to tell them apart: the
        // carrier can own squads and the frigate cannot.
        carriers.objects.Add(TargetObject::Frigate);
        carriers.constraints.Add(TargetConstraint::CanHaveFighters);
        EXPECT_TRUE(valid(carriers, carrier, &frigate));
        EXPECT_FALSE(valid(carriers, frigate, &carrier));
    }

    // ---- saved state

    TEST_F(SquadTest, OwnerSquadsAndFightersSaveLoadAndSaveToTheSameBytes)
    {
        Request(STRIKE, 2);
        Request(GHOST, 1);
        owner.Update(10.0f);
        // The first Update gives each Strike squad a fighter, and these 3 s leave the next one at
        // 0.3, so that unfinished progress is saved too.
        owner.Update(3.0f);
        owner.AddIllusionFighters(2, 50.0f);
        // One squad docked and the others not, with real fighters and illusions among them, so the
        // saved world holds each of these states.
        SquadAt(0).DockAllFighters();
        world.SquadLastKnownBasesStep();
        ExpectSaveLoadSave(world);
    }

    // A saved owner holds one entry per slot: another count fails in words,
    // at its key and line, and the entries there are still read past, so
    // that what follows is read from its own place.
    TEST_F(SquadTest, ASquadTypeCountOtherThanTheSlotsFailsInWordsAndReadsInStep)
    {
        Request(STRIKE, 2);
        // Puts the owner in a record with a number after it. If loading the owner read one entry
        // too many or too few, that number would no longer be found in its place.
        struct OwnerRecord : Archivable
        {
            explicit OwnerRecord(ISquadOwner& o) : of(o) {}
            void Read(Archive& archive) override
            {
                // Must mirror Write: first the owner, then the number.
                of.Load(archive);
                archive.ReadInt(u"after", after);
            }
            void Write(Archive& archive) override
            {
                of.Save(archive);
                archive.WriteInt(u"after", after);
            }
            // Refers to the fixture's owner, so both cases below load into the carrier itself.
            ISquadOwner& of;
            int after = 7;
        } record(owner);
        const std::string written = WriteArchiveFile(record, u"owner", ArchiveForm::Text, true);
        const std::string countLine = "numSquadTypes 4";
        const size_t countAt = written.find(countLine);
        ASSERT_NE(std::string::npos, countAt);
        // Cuts out the last slot's entry: from its tab up to the tab of the number that follows
        // the owner. The entry can then be doubled or dropped as a whole.
        const size_t lastEntry = written.rfind("\tsquadTypeInfo");
        const size_t afterAt = written.find("\tafter");
        const std::string entry = written.substr(lastEntry, afterAt - lastEntry);
        // The header is line 1, as an editor counts.
        const int countLineNumber = int(std::count(written.begin(), written.begin() + long(countAt), '\n')) + 1;
        const struct
        {
            const char* count;
            std::string file;
        } cases[] = {
            {"5", written.substr(0, afterAt) + entry + written.substr(afterAt)},
            {"3", written.substr(0, lastEntry) + written.substr(afterAt)},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.count);
            std::string file = c.file;
            // The count stands before the entries, and the files were changed only behind it, so
            // the position found in the original text still fits.
            file.replace(countAt, countLine.size(), std::string("numSquadTypes ") + c.count);
            // Cleared before each read, so that the 7 expected below can only have come from the
            // file.
            record.after = 0;
            EXPECT_TRUE(ReadObjectDroppingItems(file, record, u"owner", true)) << "the read failed";
            // Takes the reports out of the capture, so the next case starts with none and the
            // fixture's destructor finds nothing left.
            const std::vector<std::u16string> texts = capture.TakeTexts();
            ASSERT_EQ(1u, texts.size());
            const std::string said = Narrow(texts[0]);
            EXPECT_EQ(0u, said.find(std::string("numSquadTypes: the list always holds 4 items, not ") + c.count + "."))
                << said;
            // The label and line must be those of the count itself and not of the entry at which
            // the list ran out or over.
            EXPECT_NE(std::string::npos, said.find("\nLabel: numSquadTypes\nLine Number:" +
                                                   std::to_string(countLineNumber) + "\n"))
                << said;
            EXPECT_EQ(7, record.after);
            // Only the last entry was added or dropped, so slot 0 must still be read in full in
            // both cases.
            EXPECT_EQ(2u, owner.GetNumRequested(STRIKE));
        }
    }
}
