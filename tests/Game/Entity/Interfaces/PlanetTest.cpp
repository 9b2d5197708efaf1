/*
 * Exercises a planet's rules in a scripted TestWorld: colonisation, bombing and health, allegiance
 * and culture, envoy bonuses, artifacts, ruin timers, random draws and saving. All but the last
 * three tests use the PlanetTest fixture, which loads three buffs, sets the allegiance table and
 * offers an unowned planet with a maximum health of 100. A test typically sets an owner, moves the
 * clock with TickUntil and steps the planet through IPlanet::Update or a narrower update. It then
 * reads the planet itself, the posted events, or what the players recorded. A report that a test
 * does not take from the capture fails it in the fixture's destructor.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/ArchiveRoundTrip.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Support/ReportCapture.h"
#include "Support/TestBuffFile.h"
#include "Support/TestDefinitions.h"
#include "Support/TextBody.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Buffs are part of the kind because several tests put a buff on a planet through Apply.
        constexpr unsigned PLANET = TestKind::Planet | TestKind::Buffs;

        // The planet's Infrastructure path at a stage giving the maximum
        // health; the artifact-level path advanced so the owner reached each
        // level given (in rising order: a player's highest level only grows).
        void SetUpgradePaths(TestEntity& planet, float maxHealth, std::vector<int> ownerArtifactLevels = {})
        {
            PlanetUpgradeDef& definition = planet.planetDefinition.planetUpgradeDef;
            PlanetUpgradePathDef& infrastructure = definition.GetPath(PlanetUpgradePathType::Infrastructure);
            // Stages are added only where they are missing, so the function can be called again on
            // the same planet to change the health or to advance the owner further.
            if (infrastructure.stages.Size() == 0)
            {
                infrastructure.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::Infrastructure);
            }
            infrastructure.stages[0].maxHealth = maxHealth;
            PlanetUpgradePathDef& artifact = definition.GetPath(PlanetUpgradePathType::ArtifactLevel);
            // Four stages make levels 0 to 3 reachable; the artifact test goes up to 3.
            while (artifact.stages.Size() < 4)
            {
                artifact.stages.AddEmpty() = PlanetUpgradePathStageDef(PlanetUpgradePathType::ArtifactLevel);
            }
            PlanetUpgradePath& path = planet.GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::ArtifactLevel);
            for (int level : ownerArtifactLevels)
            {
                // AdvanceStages takes a step count, not a target: going from level 1 to level 2
                // passes 1. A falling list would pass a negative count, hence the rising order.
                path.AdvanceStages(level - path.GetCurrentStage());
            }
        }

        // Common ground for the planet tests: three players, one unowned planet, and rules whose
        // numbers the expected values are worked out from. Its capture is checked after each test,
        // so a test that provokes a report must take it with Expect before it ends.
        class PlanetTest : public ::testing::Test
        {
        protected:
            PlanetTest()
            {
                // The buffs are added before Load, and Apply later refers to them by these names.
                IBuffDef colonized = PlainBuff();
                IBuffDef debuff = PlainBuff();
                debuff.entityBoolModifiers.Add(BuffEntityBoolModifierType::CannotBeColonized);
                IBuffDef shield = PlainBuff();
                // An absorption above 1 is deliberate: it tests that the excess does not turn
                // damage into healing.
                shield.entityModifiers.Add(Modifier(BuffEntityModifierType::PlanetBombingDamageAbsorption, 1.2f));
                definitions.Add("BuffRecentlyColonized", colonized);
                definitions.Add("Buff_NoColony", debuff);
                definitions.Add("Buff_Shield", shield);
                definitions.Load();
                PlanetRuleConstants& rules = world.constants.planetRules;
                for (int i = 0; i < PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT; ++i)
                {
                    // Falls by 0.05 per jump: index 3 gives 0.75 and index 10 gives 0.4, the two
                    // values the tests below rely on.
                    rules.planetBaseAllegianceAtDistance[i] = 0.9f - 0.05f * float(i);
                }
                // A planet that gets an owner starts at this health, so the bombing tests count
                // down from 50 and not from the maximum of 100.
                rules.healthOnColonize = 50.0f;
                SetUpgradePaths(planet, 100.0f);
                // Without regeneration, health changes only through what a test does; the
                // regeneration test sets its own rate.
                planet.planetDefinition.healthRegenRate = 0.0f;
            }
            // Runs before the members are destroyed, so it covers what was reported up to the end
            // of the test body.
            ~PlanetTest() override { capture.ExpectNone(); }

            void Apply(TestEntity& entity, const char16_t* buff)
            {
                // Applies the buff and lets the world tick twice before returning, so a caller can
                // test the buff's effect right away. The clock may have moved on by then.
                entity.ApplyBuff(EntityDefName(buff), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
                world.Tick();
                world.Tick();
            }

            // The types of the game events posted so far, in order; the list is emptied.
            std::vector<std::string> TakeEventTypes()
            {
                std::vector<std::string> types;
                for (const std::string& line : world.GameEvents().lines)
                {
                    // Keeps the text before the first space. A line without a space is kept whole,
                    // because find then returns npos.
                    types.push_back(line.substr(0, line.find(' ')));
                }
                world.GameEvents().lines.clear();
                return types;
            }

            // Declared first so that it outlives the world and the definitions. The planet
            // reference must stay below the world it points into.
            ReportCapture capture;
            TestStringTable strings{{
                {"IDS_GAMEMESSAGE_PLAYERPLANETCOLONIZED", "Colonised %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETSOONLOSTTOCULTURE", "Soon lost %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETLOSTTOCULTURE", "Lost to culture %s"},
                {"IDS_GAMEMESSAGE_PLAYERCULTUREFLIPPEDENEMYPLANET", "Flipped %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETLOST", "Lost %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK", "Attacked %s"},
                {"IDS_NOTIFY_PLANET_ACQUIRED", "Acquired %s"},
                {"IDS_GAMEMESSAGE_HOMEPLANETCHANGED", "Home %s"},
            }};
            BuffDefinitions definitions;
            TestWorld world{3};
            TestEntity& planet = world.Create(PLANET);
        };
    }

    // Each case sets up one obstacle, or several at once, and asks for player 0. Where several
    // apply, the expected status tells which one is asked first.
    TEST_F(PlanetTest, TheColonisationObstaclesAreAskedInTheirOrder)
    {
        struct Case
        {
            const char* name;
            std::function<void(TestEntity&)> setUp;
            // With true, the answer rests on what the player knows of the planet rather than on
            // its real state.
            bool useKnowledge;
            CanColonizeStatus::Enum expected;
        };
        const std::vector<Case> cases = {
            {"free", [](TestEntity&) {}, false, CanColonizeStatus::Valid},
            {"not colonisable", [](TestEntity& p) { p.planetDefinition.isColonizable = false; }, false,
             CanColonizeStatus::NotColonizable},
            // Unexplored by knowledge: the owner last seen decides next.
            {"not colonisable, unexplored, seen owned",
             [](TestEntity& p) {
                 p.planetDefinition.isColonizable = false;
                 p.GetPlayerOrbitBodyInfo(0)->SetLastDetectedPlayerOwnerIndex(2);
             },
             true, CanColonizeStatus::AlreadyOwned},
            {"not colonisable, unexplored, culture",
             [](TestEntity& p) {
                 p.planetDefinition.isColonizable = false;
                 p.playerCulture[0] = -0.6f;
             },
             true, CanColonizeStatus::HasTakeoverCulture},
            {"owned", [](TestEntity& p) { p.SetPlayerIndex(1, 0); }, false, CanColonizeStatus::AlreadyOwned},
            {"culture -0.5", [](TestEntity& p) { p.playerCulture[0] = -0.5f; }, false, CanColonizeStatus::Valid},
            {"culture -0.51", [](TestEntity& p) { p.playerCulture[0] = -0.51f; }, false,
             CanColonizeStatus::HasTakeoverCulture},
            {"being colonised", [](TestEntity& p) { p.StartColonizing(1, 10.0f, false, false); }, false,
             CanColonizeStatus::AlreadyBeingColonized},
            // What the player does not see of an explored planet does not
            // stop it (by knowledge only): asked after the research.
            {"unseen, culture, being colonised",
             [this](TestEntity& p) {
                 p.GetPlayerOrbitBodyInfo(0)->SetExplored(true);
                 p.playerCulture[0] = -0.6f;
                 p.StartColonizing(1, 10.0f, false, false);
                 // The set holds entity IDs, so hiding this subject from player 0 leaves the
                 // planets of the other cases visible.
                 world.Player(0).undetected.insert(p.GetEntityID());
             },
             true, CanColonizeStatus::Valid},
            {"unseen, culture, without knowledge",
             [this](TestEntity& p) {
                 p.playerCulture[0] = -0.6f;
                 world.Player(0).undetected.insert(p.GetEntityID());
             },
             false, CanColonizeStatus::HasTakeoverCulture},
            {"seen, explored, culture",
             [](TestEntity& p) {
                 p.GetPlayerOrbitBodyInfo(0)->SetExplored(true);
                 p.playerCulture[0] = -0.6f;
             },
             true, CanColonizeStatus::HasTakeoverCulture},
        };
        for (const Case& c : cases)
        {
            // A planet of its own per case, because owners, culture and a running colonisation
            // would otherwise carry over.
            TestEntity& subject = world.Create(PLANET);
            c.setUp(subject);
            EXPECT_EQ(subject.CanColonize(0, c.useKnowledge), c.expected) << c.name;
        }

        TestEntity& researched = world.Create(PLANET);
        researched.planetDefinition.planetTypeForResearch = LinkedPlanetType::Volcanic;
        // The missing research is player 0's alone, so player 1 gets Valid for the same planet.
        world.Player(0).uncolonizablePlanetTypes.insert(LinkedPlanetType::Volcanic);
        EXPECT_EQ(researched.CanColonize(0, false), CanColonizeStatus::NeedPrerequisiteResearch);
        EXPECT_EQ(researched.CanColonize(1, false), CanColonizeStatus::Valid);
        // Unexplored: the research is not known to be missing.
        EXPECT_EQ(researched.CanColonize(0, true), CanColonizeStatus::Valid);

        TestEntity& debuffed = world.Create(PLANET);
        Apply(debuffed, u"Buff_NoColony");
        // With both obstacles present, culture is the answer. Setting the culture back to 0 then
        // uncovers the debuff, which shows that it is asked later.
        debuffed.playerCulture[0] = -0.51f;
        EXPECT_EQ(debuffed.CanColonize(0, false), CanColonizeStatus::HasTakeoverCulture);
        debuffed.playerCulture[0] = 0.0f;
        EXPECT_EQ(debuffed.CanColonize(0, false), CanColonizeStatus::HasDebuff);
    }

    TEST_F(PlanetTest, ColonisationCompletesOnlyAfterItsTimeAndRunsItsStepsInOrder)
    {
        world.localPlayerIndex = 0;
        // An artifact at level 0 is found without any upgrade, so completing the colonisation also
        // discovers it.
        planet.artifacts.SetArtifact(0, EntityDefName(u"Artifact_Relic"));
        SetUpgradePaths(planet, 100.0f);
        planet.StartColonizing(0, 10.0f, false, true);
        // The time must be passed, not just reached: a step at 10.0 changes nothing, and the one
        // at 10.01 completes.
        world.TickUntil(10.0);
        planet.IPlanet::Update(0.01f);
        EXPECT_EQ(planet.GetPlayerIndex(), -1) << "not at exactly the time";
        EXPECT_EQ(planet.GetColonizingPlayerIndex(), 0);
        world.TickUntil(10.01);
        planet.IPlanet::Update(0.01f);
        EXPECT_EQ(planet.GetPlayerIndex(), 0);
        EXPECT_EQ(planet.GetColonizingPlayerIndex(), -1);
        // One entry in the form "id:old->new", where -1 means no owner; comparing the whole list
        // also rules out a second change.
        EXPECT_EQ(world.ownerChanges, std::vector<std::string>{std::to_string(planet.GetEntityID()) + ":-1->0"});
        EXPECT_EQ(TakeEventTypes(), std::vector<std::string>{"PlayerPlanetColonized"});
        // The buff is looked up after two more ticks, as in Apply.
        world.Tick();
        world.Tick();
        EXPECT_NE(planet.GetBuffOfType(EntityDefName(u"BuffRecentlyColonized")), nullptr);
        // No home planet: the base allegiance of the farthest distance.
        EXPECT_FLOAT_EQ(planet.GetAllegiance(), 0.4f);
        EXPECT_FLOAT_EQ(planet.GetHealth(), 50.0f);
        EXPECT_TRUE(planet.artifacts.HasArtifactBeenDiscoveredByAnyPlayer());
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[32], 1.0f);
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[6], 1.0f);
        // The acquisition line of the owner change, then the pin.
        ASSERT_EQ(world.planetNotices.size(), 2u);
        // The first 13 characters are exactly "chat Acquired"; what follows is left open.
        EXPECT_EQ(world.planetNotices[0].substr(0, 13), "chat Acquired");
        EXPECT_EQ(world.planetNotices[1], "pin " + std::to_string(planet.GetEntityID()));
        // The artifact's subject is not among the loaded definitions: found, without messages.
        capture.Expect({u"Entity Ref not found: Artifact_Relic\n"});
    }

    TEST_F(PlanetTest, AnInstantColonisationSkipsTheCheckAndCompletesAtOnce)
    {
        planet.SetPlayerIndex(1, 0);
        // The planet already has an owner, so the check would refuse it. The instant start by
        // player 2 makes no report and changes the owner within the call.
        planet.StartColonizing(2, 5.0f, true, false);
        EXPECT_EQ(planet.GetPlayerIndex(), 2);
        // Without the instant flag the failed check is reported, but the colonisation starts all
        // the same, so player 0 ends up as the colonising player.
        planet.StartColonizing(0, 5.0f, false, false);
        capture.Expect({u"CanColonize(playerIndex, false)"});
        EXPECT_EQ(planet.GetColonizingPlayerIndex(), 0);
    }

    TEST_F(PlanetTest, AbsorptionOrResearchAtOrBeyondTheFullShareRemoveNoHealth)
    {
        planet.SetPlayerIndex(1, 0);
        TestEntity& bomber = world.Create(TestKind::Frigate);
        bomber.SetPlayerIndex(0, 0);
        // 50 - 20 leaves 30. In this test the call returns true only for the hit that the buff
        // absorbs.
        EXPECT_FALSE(planet.ApplyBombing(&bomber, 20.0f, 1.0f));
        EXPECT_FLOAT_EQ(planet.GetHealth(), 30.0f);
        EXPECT_TRUE(planet.HasBeenBombed());
        EXPECT_EQ(planet.GetLastBomberPlayerIndex(), 0);

        // Taken as a plain factor, 1 - 1.5 would be -0.5 and the hit would heal 10. The damage
        // stops at 0 instead, so the health stays at 30.
        world.Player(1).research[ResearchFloatModifierType::BombingDamageAsDamageTargetAdjustment] = -1.5f;
        EXPECT_FALSE(planet.ApplyBombing(&bomber, 20.0f, 1.0f));
        EXPECT_FLOAT_EQ(planet.GetHealth(), 30.0f) << "research -1.5";
        world.Player(1).research[ResearchFloatModifierType::BombingDamageAsDamageTargetAdjustment] = 0.0f;

        Apply(planet, u"Buff_Shield");
        // The same limit for the buff: 20 * (1 - 1.2) would be -4, but nothing is added to the
        // health.
        EXPECT_TRUE(planet.ApplyBombing(&bomber, 20.0f, 1.0f));
        EXPECT_FLOAT_EQ(planet.GetHealth(), 30.0f) << "absorption 1.2";
        // Statistics count the damage before the owner's research, after the absorption.
        EXPECT_FLOAT_EQ(world.Player(1).miscStats[14], 40.0f);
        // 40 is 20 from the first hit plus 20 from the second, whose research reduction is not
        // counted. The third hit was absorbed and adds 0.
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[13], 40.0f);

        TestEntity& unowned = world.Create(PLANET);
        SetUpgradePaths(unowned, 100.0f);
        // A planet without an owner cannot be bombed: the call is refused and leaves no trace of a
        // bombing.
        EXPECT_FALSE(unowned.ApplyBombing(&bomber, 20.0f, 1.0f));
        EXPECT_FALSE(unowned.HasBeenBombed());
    }

    TEST_F(PlanetTest, ABombedOutPlanetIsLostOnlyAtItsNextStep)
    {
        world.localPlayerIndex = 2;
        for (int i = 0; i < 3; ++i)
        {
            world.playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
        }
        // Returns below as the last number of player 2's diplomacy entry.
        world.Player(2).diplomaticActionWeight = 0.25f;
        planet.SetPlayerIndex(1, 0);
        // Keeps the allegiance above 0, so that the loss below comes from the bombing and not from
        // culture.
        planet.AdjustAllegiance(0.5f);
        TestEntity& bomber = world.Create(TestKind::Frigate);
        bomber.SetPlayerIndex(0, 0);
        // 60 damage against 50 health stops at 0. The call leaves the owner in place; the loss is
        // carried out by the next Update.
        planet.ApplyBombing(&bomber, 60.0f, 0.0f);
        EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
        EXPECT_EQ(planet.GetPlayerIndex(), 1) << "kept until the next step";
        EXPECT_TRUE(planet.IsLostByBombing());

        planet.IPlanet::Update(0.1f);
        EXPECT_EQ(planet.GetPlayerIndex(), -1);
        EXPECT_EQ(world.planetNotices, std::vector<std::string>{"lost 1"});
        EXPECT_TRUE(world.IsPlanetLost());
        EXPECT_EQ(world.GetLostPlanetPlayerIndex(), 1);
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[9], 1.0f);
        EXPECT_FLOAT_EQ(world.Player(1).miscStats[8], 1.0f);
        // Player 2 took no part in the bombing, yet its diplomacy AI is told of the action by
        // player 0. Only the latest entry is compared.
        EXPECT_EQ(world.Player(2).diplomacyAI.back(), "action 2 0 0.250000");
        // Losing the owner does not reset the health to 50 as gaining one does.
        EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
    }

    TEST_F(PlanetTest, HealthRegeneratesSlowerWhileRecentlyBombedAndStopsAtTheMaximum)
    {
        PlanetRuleConstants& rules = world.constants.planetRules;
        rules.considerBeingBombedTimeForHealthRegen = 5.0f;
        rules.healthRegenRatePercWhenBombed = 0.5f;
        planet.planetDefinition.healthRegenRate = 4.0f;
        planet.SetPlayerIndex(1, 0);
        // An allegiance of 0 would lose the planet to culture at its first step.
        planet.AdjustAllegiance(0.5f);
        // A research value of -1 halves the rate from 4 to 2. A plain factor of 1 + value would
        // have given 0.
        world.Player(1).research[ResearchFloatModifierType::PlanetHealthRegenRateAdjustment] = -1.0f;
        EXPECT_FLOAT_EQ(planet.GetHealthRegenRate(), 2.0f);
        // A null bomber is accepted. Health falls to 40, and while the planet counts as recently
        // bombed its rate is halved once more, from 2 to 1.
        planet.ApplyBombing(nullptr, 10.0f, 0.0f);
        EXPECT_FLOAT_EQ(planet.GetHealthRegenRate(), 1.0f);
        EXPECT_TRUE(planet.IPlanet::IsInCombat());
        // At exactly 5 seconds the bombing no longer counts, so the full rate is back and combat
        // is over.
        world.TickUntil(5.0);
        EXPECT_FLOAT_EQ(planet.GetHealthRegenRate(), 2.0f);
        EXPECT_FALSE(planet.IPlanet::IsInCombat());
        // One second at rate 2 takes 40 to 42. The next step would add 200 and stops at 100.
        planet.IPlanet::Update(1.0f);
        EXPECT_FLOAT_EQ(planet.GetHealth(), 42.0f);
        planet.IPlanet::Update(100.0f);
        EXPECT_FLOAT_EQ(planet.GetHealth(), 100.0f);
        // AdjustHealth keeps to the same range at both ends: -500 stops at 0 and +500 at the
        // maximum, a share of 1.
        planet.AdjustHealth(-500.0f);
        EXPECT_FLOAT_EQ(planet.GetHealth(), 0.0f);
        planet.AdjustHealth(500.0f);
        EXPECT_FLOAT_EQ(planet.GetHealthPerc(), 1.0f);
    }

    TEST_F(PlanetTest, AllegianceSlidesTowardItsBaseAndIsPushedByCulture)
    {
        PlanetRuleConstants& rules = world.constants.planetRules;
        // Rates are per second. The passive ones pull toward the base, while the culture ones are
        // scaled by the culture's strength: an enemy culture of -0.5 gives -0.4 * 0.5 = -0.2.
        rules.allegiancePassiveGainRate = 0.1f;
        rules.allegiancePassiveLossRate = -0.05f;
        rules.allegianceFriendlyMaxGainRate = 0.2f;
        rules.allegianceEnemyMaxLossRate = -0.4f;
        rules.allegianceGainFromCultureMax = 0.3f;
        // The base at index 10 is 0.4; the maximum 0.7.
        struct Case
        {
            const char* name;
            float start;
            float culture;
            // The expected rate is the one before clamping; the field after it holds the
            // allegiance one second later.
            float rate;
            float after;
        };
        // Passive and culture rates add up. Above the maximum, enemy culture gives -0.2 - 0.05 =
        // -0.25; below the base, friendly culture gives 0.1 + 0.1 = 0.2. At 0.65 a rate of 0.1
        // would reach 0.75 and stops at 0.7, and from 0.42 the passive loss stops at the base of
        // 0.4 instead of 0.37.
        const Case cases[] = {
            {"enemy culture", 0.5f, -0.5f, -0.2f, 0.3f},
            {"enemy culture above the maximum", 0.8f, -0.5f, -0.25f, 0.55f},
            {"below the base", 0.2f, 0.5f, 0.2f, 0.4f},
            {"friendly culture above the maximum", 0.8f, 0.5f, -0.05f, 0.75f},
            {"friendly culture clamps at the maximum", 0.65f, 0.5f, 0.1f, 0.7f},
            {"no culture above the base", 0.5f, 0.0f, -0.05f, 0.45f},
            {"no culture at the base", -1.0f, 0.0f, 0.0f, 0.4f},
            {"no culture just above the base", 0.42f, 0.0f, -0.05f, 0.4f},
        };
        // A distance of 14 lies beyond index 10, and -1 means no home planet. Both must read the
        // farthest base of 0.4, so the same table of cases serves for both.
        for (int distance : {14, -1})
        {
            for (const Case& c : cases)
            {
                // Drops the home left by the previous round, so that the new subject begins
                // without one.
                world.Player(1).SetHomePlanet(nullptr);
                TestEntity& subject = world.Create(PLANET);
                SetUpgradePaths(subject, 100.0f);
                subject.SetPlayerIndex(1, 0);
                // Started above the maximum through a higher one for the moment.
                rules.allegianceGainFromCultureMax = 1.0f;
                // -1 starts at the base itself.
                subject.AdjustAllegiance(c.start >= 0.0f ? c.start : subject.GetBaseAllegianceAtDistance(-1));
                // The real maximum of 0.7 must be back before UpdateAllegiance runs, or the
                // clamping cases would not clamp.
                rules.allegianceGainFromCultureMax = 0.3f;
                if (distance != -1)
                {
                    TestEntity& home = world.Create(PLANET);
                    // The route's length is what the allegiance reads: scripted.
                    world.isPathScripted = true;
                    // The route repeats the same planet; just the number of entries matters.
                    world.pathRoute.assign(size_t(distance), &home);
                    world.Player(1).SetHomePlanet(&home);
                }
                // Stops the test if the scripted route did not take effect, since the expected
                // rates below depend on the distance.
                ASSERT_EQ(subject.GetHomePlanetDistance(), distance);
                EXPECT_FLOAT_EQ(subject.GetBaseAllegianceAtDistance(distance), 0.4f);
                // Culture is stored per player, and the owner's entry is the one that drives the
                // allegiance.
                subject.playerCulture[1] = c.culture;
                // A step of one second makes the change equal to the rate.
                subject.UpdateAllegiance(1.0f);
                EXPECT_FLOAT_EQ(subject.GetAllegianceRate(), c.rate) << c.name << " at " << distance;
                EXPECT_NEAR(subject.GetAllegiance(), c.after, 1e-6f) << c.name << " at " << distance;
            }
        }
        EXPECT_FLOAT_EQ(planet.GetBaseAllegianceAtDistance(3), 0.75f);
        EXPECT_FLOAT_EQ(planet.GetBaseAllegianceAtMaxDistance(), 0.4f);
    }

    // A new home planet is told to its player once, when it is the local
    // player, and every planet it owns measures its jumps to the new home at
    // once, so its base allegiance follows; another player's planet does not.
    TEST_F(PlanetTest, AMovedHomePlanetIsToldOnceAndEveryOwnedPlanetFollowsIt)
    {
        world.localPlayerIndex = 1;
        planet.SetPlayerIndex(1, 0);
        TestEntity& second = world.Create(PLANET);
        SetUpgradePaths(second, 100.0f);
        second.SetPlayerIndex(1, 0);
        TestEntity& foreign = world.Create(PLANET);
        SetUpgradePaths(foreign, 100.0f);
        foreign.SetPlayerIndex(2, 0);
        TestEntity& home = world.Create(PLANET);
        // Throws away the events from setting the owners, so the first comparison sees just the
        // home change.
        TakeEventTypes();
        const PlanetRuleConstants& rules = world.constants.planetRules;

        struct Case
        {
            int localPlayer;
            int jumps;
            std::vector<std::string> events;
        };
        // The second round has player 2 as the local player, so player 1's home change posts no
        // event, while the planets must still follow it.
        for (const Case& c : {Case{1, 3, {"PlayerCapitalPlanetChanged"}}, Case{2, 5, {}}})
        {
            world.localPlayerIndex = c.localPlayer;
            // The route's length is what the distance reads: scripted.
            world.isPathScripted = true;
            world.pathRoute.assign(size_t(c.jumps), &home);
            // The home is the same planet in both rounds but the route grows from 3 to 5 jumps, so
            // the distance has to be measured anew when the home is set again.
            world.Player(1).SetHomePlanet(&home);
            EXPECT_EQ(TakeEventTypes(), c.events) << c.localPlayer;
            for (TestEntity* owned : {&planet, &second})
            {
                EXPECT_EQ(c.jumps, owned->GetHomePlanetDistance());
                // 3 jumps give a base of 0.75 and 5 jumps give 0.65.
                EXPECT_FLOAT_EQ(rules.planetBaseAllegianceAtDistance[c.jumps],
                                owned->GetBaseAllegianceAtDistance(owned->GetHomePlanetDistance()));
            }
            // Player 2 has no home planet, so its distance stays at -1.
            EXPECT_EQ(-1, foreign.GetHomePlanetDistance());
        }
        // No home: no event, and the owned planets are as far as can be.
        world.localPlayerIndex = 1;
        world.Player(1).SetHomePlanet(nullptr);
        EXPECT_TRUE(TakeEventTypes().empty());
        EXPECT_EQ(-1, planet.GetHomePlanetDistance());
        EXPECT_EQ(-1, second.GetHomePlanetDistance());
    }

    TEST_F(PlanetTest, EnemyCultureWarnsOnceAtTheCrossingAndTakesThePlanetAtZero)
    {
        world.localPlayerIndex = 1;
        PlanetRuleConstants& rules = world.constants.planetRules;
        // With full enemy culture the allegiance loses 0.1 per second, or 0.05 per step of half a
        // second.
        rules.allegianceEnemyMaxLossRate = -0.1f;
        rules.allegianceGainFromCultureMax = 0.3f;
        rules.planetCultureTakeOverPercWarning = 0.2f;
        planet.SetPlayerIndex(1, 0);
        TakeEventTypes();
        world.planetNotices.clear();
        // Adjusting by the difference lands on 0.3 whatever the owner change left behind.
        planet.AdjustAllegiance(0.3f - planet.GetAllegiance());
        planet.playerCulture[1] = -1.0f;
        // Player 1 is owner and culture leader at once, and the last check expects both the loss
        // event and the flip event.
        planet.cultureLeaders.insert(1);
        // Three steps go from 0.3 to 0.15 and pass the warning level of 0.2 once, so exactly one
        // warning is expected although the planet remains below it.
        for (int step = 0; step < 3; ++step)
        {
            planet.IPlanet::Update(0.5f);
        }
        EXPECT_NEAR(planet.GetAllegiance(), 0.15f, 1e-6f);
        EXPECT_TRUE(planet.IsCultureTakeoverImminent());
        EXPECT_EQ(TakeEventTypes(), std::vector<std::string>{"PlayerPlanetSoonLostToCulture"});
        // Stepped until the planet has no owner, so the number of steps does not depend on float
        // rounding near 0. The warning must not be posted a second time on the way.
        while (planet.GetPlayerIndex() != -1)
        {
            planet.IPlanet::Update(0.5f);
        }
        EXPECT_LE(planet.GetAllegiance(), 0.0f);
        EXPECT_FALSE(planet.IsCultureTakeoverImminent());
        EXPECT_EQ(TakeEventTypes(),
                  (std::vector<std::string>{"PlayerPlanetLostToCulture", "PlayerCultureFlippedEnemyPlanet"}));
    }

    TEST_F(PlanetTest, AnEnvoyBonusWaitsForTheTimeoutThenDecaysAndGoes)
    {
        TestPlayer& owner = world.Player(1);
        owner.planetaryEnvoyBonusMax = 8.0f;
        owner.planetaryEnvoyBonusTimeout = 10.0f;
        owner.planetaryEnvoyBonusDecayRate = -1.0f;
        planet.SetPlayerIndex(1, 0);
        // The owner change has already written to this list; it is cleared so that the comparison
        // below starts with the envoys.
        owner.diplomacyAI.clear();
        planet.AddEnvoyBonus(1, 5.0f);
        EXPECT_TRUE(planet.GetEnvoyBonusInfos().IsEmpty()) << "not from the owner";
        planet.AddEnvoyBonus(0, 5.0f);
        // 5 + 5 is cut to the maximum of 8. The relationship entry therefore says 3, the change
        // actually made, and not the 5 asked for.
        planet.AddEnvoyBonus(0, 5.0f);
        EXPECT_FLOAT_EQ(planet.GetEnvoyBonusInfos()[0].bonus, 8.0f) << "capped";
        planet.AddEnvoyBonus(0, -3.0f);
        EXPECT_EQ(owner.diplomacyAI, (std::vector<std::string>{"relationship 0 5.000000", "pacts 0",
                                                               "relationship 0 3.000000", "pacts 0",
                                                               "relationship 0 -3.000000", "pacts 0"}));
        owner.diplomacyAI.clear();
        // Reads the first entry anew at each call, so it may be used only while the list is not
        // empty.
        const auto bonus = [&] { return planet.GetEnvoyBonusInfos()[0].bonus; };
        // At exactly 10 seconds the timeout still holds, and nothing is written to the diplomacy
        // list.
        world.TickUntil(10.0);
        planet.UpdateEnvoyBonuses();
        EXPECT_FLOAT_EQ(bonus(), 5.0f) << "within the timeout";
        // The first update past the timeout only marks the time from which decay counts, so the
        // bonus stays at 5 and the relationship entry is 0.
        world.TickUntil(12.0);
        planet.UpdateEnvoyBonuses();
        EXPECT_FLOAT_EQ(bonus(), 5.0f) << "the first step only stamps";
        // Two seconds since the mark at a rate of -1 take 5 down to 3.
        world.TickUntil(14.0);
        planet.UpdateEnvoyBonuses();
        EXPECT_FLOAT_EQ(bonus(), 3.0f);
        // Six more seconds would take 6, but just 3 are left. The entry says -3, so the
        // relationship gives back exactly what remained, and the bonus is removed.
        world.TickUntil(20.0);
        planet.UpdateEnvoyBonuses();
        EXPECT_TRUE(planet.GetEnvoyBonusInfos().IsEmpty());
        EXPECT_EQ(owner.diplomacyAI, (std::vector<std::string>{"relationship 0 0.000000", "pacts 0",
                                                               "relationship 0 -2.000000", "pacts 0",
                                                               "relationship 0 -3.000000", "pacts 0"}));
    }

    TEST_F(PlanetTest, AnOwnerChangeTakesTheEnvoyBonusesBack)
    {
        world.Player(1).planetaryEnvoyBonusMax = 8.0f;
        planet.SetPlayerIndex(1, 0);
        planet.AddEnvoyBonus(0, 4.0f);
        planet.AddEnvoyBonus(2, 2.0f);
        world.Player(1).diplomacyAI.clear();
        // Bonuses belong to the old owner's relationships: player 1 gets -4 and -2 back after its
        // refresh, while player 2 starts with a refresh and no bonus.
        planet.SetPlayerIndex(2, 0);
        EXPECT_TRUE(planet.GetEnvoyBonusInfos().IsEmpty());
        EXPECT_EQ(world.Player(1).diplomacyAI,
                  (std::vector<std::string>{"refresh", "relationship 0 -4.000000", "pacts 0",
                                            "relationship 2 -2.000000", "pacts 2"}));
        EXPECT_EQ(world.Player(2).diplomacyAI, std::vector<std::string>{"refresh"});
        // A new owner starts again from the health set for colonising, and the time of the change
        // is recorded.
        EXPECT_FLOAT_EQ(planet.GetHealth(), 50.0f);
        EXPECT_FLOAT_EQ(planet.GetLastTimePlayerOwnerChanged(), float(g_TimeSystem.GetGameSeconds()));
    }

    TEST_F(PlanetTest, AnArtifactIsFoundAtExactlyItsLevelUnlessForced)
    {
        world.localPlayerIndex = 0;
        planet.SetPlayerIndex(0, 0);
        // The first artifact is kept with its level. The second call is reported and ignored, even
        // though its level is lower.
        planet.artifacts.SetArtifact(2, EntityDefName(u"Artifact_Relic"));
        planet.artifacts.SetArtifact(1, EntityDefName(u"Artifact_Other"));
        capture.Expect({u"*** Multiple artifacts added to the same planet. Extra artifacts will be ignored.\n"});
        EXPECT_EQ(planet.artifacts.GetArtifactLevel(), 2);
        EXPECT_EQ(std::u16string(planet.artifacts.GetArtifactDefName().GetText()), u"Artifact_Relic");

        // Level 1 is short of the artifact's level 2, so the ordinary search fails and only the
        // forced one succeeds.
        SetUpgradePaths(planet, 100.0f, {1});
        EXPECT_FALSE(planet.artifacts.DiscoverArtifact(0, false));
        EXPECT_FALSE(planet.artifacts.HasPlayerReachedArtifact(0));
        EXPECT_TRUE(planet.artifacts.DiscoverArtifact(0, true)) << "forced";
        capture.Expect({u"Entity Ref not found: Artifact_Relic\n"});
        EXPECT_TRUE(planet.artifacts.HasArtifactBeenDiscoveredByAnyPlayer());
        TestEntity& beyond = world.Create(PLANET);
        beyond.SetPlayerIndex(0, 0);
        beyond.artifacts.SetArtifact(2, EntityDefName(u"Artifact_Relic"));
        // Jumps from 0 to 3 in one advance and so passes level 2. The artifact counts as reached,
        // but the ordinary search needs the level to match exactly and finds nothing.
        SetUpgradePaths(beyond, 100.0f, {3});
        EXPECT_FALSE(beyond.artifacts.DiscoverArtifact(0, false)) << "past the level";
        EXPECT_TRUE(beyond.artifacts.HasPlayerReachedArtifact(0));
        // Brings the first planet from level 1 to 2. The level now matches, and the search
        // succeeds although the artifact was already found by force.
        SetUpgradePaths(planet, 100.0f, {2});
        EXPECT_TRUE(planet.artifacts.DiscoverArtifact(0, false));
        capture.Expect({u"Entity Ref not found: Artifact_Relic\n"});
        // Two successful searches, the forced one and the one at level 2, are counted; the refused
        // ones are not.
        EXPECT_FLOAT_EQ(world.Player(0).miscStats[32], 2.0f);
        EXPECT_FALSE(planet.artifacts.HasPlayerReachedArtifact(-1));

        TestEntity& bare = world.Create(PLANET);
        // Forcing does not help where there is no artifact: the search fails without a report,
        // whereas asking for the artifact's name is reported.
        EXPECT_FALSE(bare.artifacts.DiscoverArtifact(0, true));
        bare.artifacts.GetArtifactDefName();
        capture.Expect({u"HasArtifact()"});
    }

    TEST_F(PlanetTest, ARuinTimerCompletesOnTheStepThatReachesZero)
    {
        // 0.5 is used up by two steps of 0.25 without rounding, so the timer lands on 0 exactly,
        // and that step has to complete it.
        planet.ruin.StartTimer(1, 0.5f);
        planet.ruin.StartTimer(2, 2.0f);
        planet.ruin.Update(0.25f);
        EXPECT_TRUE(planet.ruinedForms.empty());
        planet.ruin.Update(0.25f);
        EXPECT_EQ(planet.ruinedForms, std::vector<int>{1});
        EXPECT_EQ(planet.ruin.GetCurrentRuinType(), 1);
        EXPECT_FALSE(planet.ruin.GetProgress(1).isStarted);
        // The timers run side by side: completing the first does not stop the second, which has
        // 1.5 seconds left.
        EXPECT_TRUE(planet.ruin.GetProgress(2).isStarted);
        planet.ruin.Update(0.25f);
        EXPECT_EQ(planet.ruinedForms, std::vector<int>{1}) << "a stopped timer runs no more";
    }

    TEST_F(PlanetTest, TheDrawsComeFromTheGameStreamInOrder)
    {
        // A chance above 1 makes the rings certain, yet the draw for them is still taken from the
        // stream.
        planet.planetDefinition.ringsChance = 2.0f;
        planet.basis.m_Orientation = Matrix33();
        // A copy, not a reference: it starts at the same state and is advanced by hand with the
        // draws the planet should make. An extra, missing or reordered draw makes the two diverge.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        planet.InitNewPlanet();
        EXPECT_TRUE(planet.HasRings());
        expected.RandomFloat(0.0f, 1.0f);
        // Then the resources draw one count for each of the four asteroid kinds.
        for (int kind = 0; kind < 4; ++kind)
        {
            // The result can only be 0, but the draw has to be repeated here to keep the copy in
            // step.
            expected.RandomInt(0, 0);
        }
        const float full = planet.GetRandomEntryOffset(-1).y;
        EXPECT_FLOAT_EQ(full, expected.RandomFloat(-666.66663f, 1333.3334f));
        // A space mine draws from half the range of the call above.
        const float mine = planet.GetRandomEntryOffset(PlanetModuleRoleType::SPACEMINE).y;
        EXPECT_FLOAT_EQ(mine, expected.RandomFloat(-333.33331f, 666.6667f));
        planet.SetPlanetMeshes(10.0f, 15.0f);
        // The direction has length 2 on purpose: it is normalised before it is turned, so the
        // result lies at the radius of 10 and not at 20.
        const GalaxyPositionOffset surface = planet.GetRandomSurfaceOffset(Vector3(2.0f, 0.0f, 0.0f), 0.3f, false);
        const Vector3 turned = expected.GetRandomDeviation(Vector3(1.0f, 0.0f, 0.0f), 0.3f);
        EXPECT_EQ(surface.GetOffsetVector(Matrix33()), turned * 10.0f);
        // Takes one more draw from both streams; equal values show that the planet used exactly
        // the draws repeated above.
        EXPECT_EQ(expected.RandomFloat(0.0f, 1.0f), g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f));

        // 1.6 is just over half pi, about 1.571, so the angle check reports it.
        planet.GetRandomSurfaceOffset(Vector3(1.0f, 0.0f, 0.0f), 1.6f, true);
        capture.Expect({u"angleVarianceInRadians < MathConst::HalfPi()"});
    }

    TEST_F(PlanetTest, ElevatorPipsFollowThePopulationInSinglePrecision)
    {
        EXPECT_EQ(planet.GetElevatorPipCount(), 0) << "unowned";
        planet.SetPlayerIndex(1, 0);
        // The intercept is a hair below 0: exactly 17.5 and 35 fall short of their pip.
        const std::pair<float, int> cases[] = {{0.0f, 0}, {17.5f, 0}, {17.50001f, 1}, {35.0f, 1}, {350.0f, 20}};
        for (const auto& [population, pips] : cases)
        {
            planet.population = population;
            EXPECT_EQ(planet.GetElevatorPipCount(), pips) << population;
        }
    }

    TEST_F(PlanetTest, EntryVehiclesAreListedOnceAndOnlyAListedOneIsReleased)
    {
        TestEntity& vehicle = world.Create(TestKind::Frigate);
        TestEntity& stranger = world.Create(TestKind::Frigate);
        planet.AddIncomingEntryVehicle(vehicle);
        // Adding the same vehicle twice trips the check for duplicates.
        planet.AddIncomingEntryVehicle(vehicle);
        capture.Expect({u"Algorithm::Find(incomingEntryVehicles.ConstBegin(), incomingEntryVehicles.ConstEnd(), "
                        u"pNewEntryVehicle) == incomingEntryVehicles.ConstEnd()"});
        // A vehicle that is not in the list is reported and must not be released; the next check
        // makes sure of that.
        planet.RemoveIncomingEntryVehicle(stranger);
        capture.Expect({u"iEntryVehicle != incomingEntryVehicles.End()"});
        EXPECT_FALSE(world.IsEntityBeingReleased(stranger));
        // Releases the listed vehicle and empties the list.
        planet.RemoveAllIncomingEntryVehicles();
        EXPECT_TRUE(planet.GetIncomingEntryVehicles().IsEmpty());
        EXPECT_TRUE(world.IsEntityBeingReleased(vehicle));
    }

    TEST_F(PlanetTest, ACloudLayerNameThatLeavesTheDataFoldersIsRefused)
    {
        TestEntity& clouded = world.Create(PLANET);
        IPlanetDefinition definition;
        // The name climbs out of its folder with "..", which has to end in no texture and one
        // report.
        definition.cloudLayerTextureName = u"../../Clouds.dds";
        const IPlanet outside(&clouded, &definition);
        EXPECT_EQ(outside.GetCloudLayerTexture(), nullptr);
        // Taking the reports also empties the capture, which the fixture's destructor checks. The
        // count is pinned, but not the wording.
        EXPECT_EQ(capture.TakeAll().size(), 1u);
    }

    TEST_F(PlanetTest, APlanetSavesAndLoadsItsWholeState)
    {
        world.Player(1).planetaryEnvoyBonusMax = 8.0f;
        planet.planetDefinition.ringsChance = 2.0f;
        planet.InitNewPlanet();
        planet.SetPlayerIndex(1, 0);
        // Keeps the planet from being lost to culture in the Update before the save.
        planet.AdjustAllegiance(0.5f);
        TestEntity& bomber = world.Create(TestKind::Frigate);
        bomber.SetPlayerIndex(0, 0);
        planet.ApplyBombing(&bomber, 10.0f, 0.0f);
        planet.AddEnvoyBonus(0, 3.0f);
        planet.AddEnvoyBonus(2, 1.0f);
        planet.artifacts.SetArtifact(1, EntityDefName(u"Artifact_Relic"));
        planet.ruin.StartTimer(2, 7.5f);
        TestEntity& free = world.Create(PLANET);
        // A running colonisation needs a planet without an owner, so it is put on a second one
        // next to the bombed and owned planet.
        free.StartColonizing(2, 4.0f, false, false);
        TestEntity& vehicle = world.Create(TestKind::Frigate);
        free.AddIncomingEntryVehicle(vehicle);
        world.TickUntil(1.0);
        // One step after a second of game time, so the save holds a planet in the middle of its
        // life and not a freshly set up one.
        planet.IPlanet::Update(1.0f);
        ExpectSaveLoadSave(world);
    }

    // A save with more timers than a ruin has keeps the first three and
    // reads the rest past; one with fewer keeps the timers it does not
    // reach; both fail.
    TEST(PlanetRuin, OtherTimerCountsAreReportedAndKeepTheArrayInBounds)
    {
        const std::string header = "\xEF\xBB\xBFTXT\r\n";
        // One count below and one above the three timers that a ruin holds.
        for (int count : {2, 4})
        {
            ReportCapture capture;
            std::string text = header + "ruin\r\n\tcurrRuinType 1\r\n\tnumProgressInfo " + std::to_string(count) + "\r\n";
            for (int i = 0; i < count; ++i)
            {
                // Timer i gets i + 1 seconds, so each value tells which entry it was read from.
                text += "\tprogressInfo\r\n\t\tisStarted TRUE\r\n\t\ttimeRemaining " + std::to_string(i + 1) + ".000000\r\n";
            }
            PlanetRuin ruin(nullptr);
            // The 9 seconds mark the last timer, so it shows whether the read touched it.
            ruin.StartTimer(2, 9.0f);
            // Either fails the read: a ruin always has its three timers.
            EXPECT_TRUE(ReadObjectDroppingItems(text, ruin, u"ruin"));
            capture.ExpectWhat({u"numProgressInfo: the list always holds 3 items, not " +
                                Platform::ToUtf16(std::to_string(count).c_str()) + u".\n"});
            // With four entries the third one overwrites the mark with 3. With two entries the
            // read stops before it and the 9 stays.
            EXPECT_FLOAT_EQ(ruin.GetProgress(2).timeRemaining, count > PlanetRuin::TIMER_COUNT ? 3.0f : 9.0f);
            EXPECT_EQ(ruin.GetCurrentRuinType(), 1);
            EXPECT_FLOAT_EQ(ruin.GetProgress(0).timeRemaining, 1.0f);
        }
    }

    TEST(PlanetRuin, ASaveWithoutTheTypeLeavesNoRuinedForm)
    {
        ReportCapture capture;
        PlanetRuin ruin(nullptr);
        // The text leaves out currRuinType and gives a count of 0, so two things are missing but
        // one report is expected.
        EXPECT_TRUE(ReadObjectDroppingItems("\xEF\xBB\xBFTXT\r\nruin\r\n\tnumProgressInfo 0\r\n", ruin, u"ruin"));
        // The short count fails the read: said alone, without the missing
        // label before it.
        const std::vector<std::u16string> reports = capture.TakeWhats();
        // Has to stop the test on failure, because the next line reads the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], u"numProgressInfo: the list always holds 3 items, not 0.\n");
        // -1 stands for no ruined form and is what remains when the save does not give a type.
        EXPECT_EQ(ruin.GetCurrentRuinType(), -1);
    }

    TEST(PlanetStarBases, AnEnemyGuardBlocksColonisationAndAnOwnGuardKeepsABombedOutPlanet)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        // Registered before the definitions are loaded, so that "Upgrade_Guard" can be turned into
        // an upgrade.
        definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        IStarBaseUpgradeDef guard;
        StarBaseUpgradeStageDef& stage = guard.stages.AddEmpty();
        stage = StarBaseUpgradeStageDef();
        // One upgrade stage carries both abilities, so the same star base serves the colonisation
        // half and the bombing half of the test.
        stage.boolPropertyValues[StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize] = true;
        stage.boolPropertyValues[StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing] = true;
        definitions.Add("Upgrade_Guard", RecordFileBody(guard, "StarBaseUpgrade"));
        definitions.Load();
        TestWorld world{3};
        // Leaves room for the 0.5 of allegiance added below, which the maximum would otherwise
        // limit.
        world.constants.planetRules.allegianceGainFromCultureMax = 1.0f;
        // The friendship is entered on the side of player 2, who asks to colonise, and not on that
        // of the guard's owner.
        world.Player(2).friends.insert(1);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& other = world.Create(TestKind::Planet);
        TestEntity& constructor = world.Create(TestKind::Frigate);
        // The star base has no owner or place of its own: both come from its constructor, so the
        // frigate is given to player 1 and put at the planet first.
        constructor.SetPlayerIndex(1, 0);
        constructor.SetParent(&planet);
        TestEntity& starBase = world.Create(TestKind::StarBase | TestKind::Damage | TestKind::Buffs);
        starBase.starBaseDefinition.maxUpgradeLevelCount = 1;
        starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Guard"));
        starBase.OnCreated(&constructor);
        starBase.FinishConstruction(nullptr);
        // If the star base were not at this planet, the checks below would prove nothing about the
        // guard.
        ASSERT_EQ(starBase.GetParent(), &planet);

        EXPECT_EQ(planet.CanColonize(0, false), CanColonizeStatus::BlockedByEnemyStarBase);
        EXPECT_EQ(planet.CanColonize(2, false), CanColonizeStatus::Valid) << "a friend of the guard's owner";
        EXPECT_EQ(planet.CanColonize(1, false), CanColonizeStatus::Valid) << "the guard's owner";
        // The guard protects the planet it stands at and not its neighbour.
        EXPECT_EQ(other.CanColonize(0, false), CanColonizeStatus::Valid);

        // Health 0 (no Infrastructure stage yet): lost, unless the owner keeps a guard there.
        for (TestEntity* subject : {&planet, &other})
        {
            subject->SetPlayerIndex(1, 0);
            // Keeps culture from taking either planet, so that the health of 0 is the one reason
            // for a loss.
            subject->AdjustAllegiance(0.5f);
            subject->IPlanet::Update(0.1f);
        }
        // Both planets went through the same steps; the guard is the difference that lets player 1
        // keep the first and lose the second.
        EXPECT_EQ(planet.GetPlayerIndex(), 1);
        EXPECT_EQ(other.GetPlayerIndex(), -1);
        capture.ExpectNone();
    }
}
