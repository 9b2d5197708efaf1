// A planet's upgrade paths: the queue across paths, the checks before a
// stage is bought, refunds, owner changes, home planets, the stage times and
// prices the planet's buffs change, the values the reached stages give, and
// the saved state.

#include "Game/Entity/Support/PlanetUpgrade.h"

#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Support/PlanetBonuses.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test::PlanetUpgradeTests
{
    namespace
    {
        using Path = PlanetUpgradePathType;
        using Status = PlanetUpgradePath::CanQueueNextStageStatus;
        constexpr auto Sim = UISimulationContext::Simulation;

        // An empty `{}` in a stage list gives a default price and an upgrade time of 1, which is
        // 100 calls of Step at 0.01 each.
        struct StageSpec
        {
            Price price;
            float upgradeTime = 1.0f;
        };

        // Stage 0 is where a path starts; the stages after it are bought.
        void SetStages(PlanetUpgradePathDef& path, const std::vector<StageSpec>& stages)
        {
            // Clearing first makes a call replace whatever stages the definition held, so stage
            // indices in a test match the list it passes.
            path.stages.Clear();
            for (const StageSpec& spec : stages)
            {
                PlanetUpgradePathStageDef& stage = path.stages.AddEmpty();
                // The whole stage is assigned from a fresh one made for the path's type, so price
                // and time have to be set after this line or they would be overwritten.
                stage = PlanetUpgradePathStageDef(path.pathType);
                stage.price = spec.price;
                stage.upgradeTime = spec.upgradeTime;
            }
        }

        // Both an entity and a planet bonus, so the world can adopt it as an Entity and
        // PlanetBonuses can take the same object. The definition is passed as a pointer and read
        // when a value is asked for: the price test changes it after the bonus is attached and
        // sees the new price.
        class BonusEntity final : public Entity, public IPlanetBonus
        {
        public:
            explicit BonusEntity(const IPlanetBonusDefinition* definition)
                : Entity(nullptr)
                , IPlanetBonus(definition)
            {
            }
            KVAR_ENTITY_ACCESSORS(IPlanetBonus)
        };

        // A planet with its upgrade paths and bonuses, owned by player 0
        // (the local player) with stocks to spend.
        struct UpgradedPlanet
        {
            explicit UpgradedPlanet(TestWorld& world)
                : planet(world.Create(TestKind::Planet | TestKind::Buffs))
            {
                // The planet is told of its upgrades and bonuses here, once both members are
                // built, so code that starts from the planet finds the same objects the test
                // holds.
                planet.givenPlanetUpgrade = &upgrade;
                planet.givenPlanetBonuses = &bonuses;
            }
            ~UpgradedPlanet()
            {
                // The planet belongs to the world, which the tests declare before this struct and
                // which is therefore destroyed after it. Without the reset the planet would keep
                // pointers to members that are gone.
                planet.givenPlanetUpgrade = nullptr;
                planet.givenPlanetBonuses = nullptr;
            }
            // The paths point at this definition and do not copy it at construction, so a test may
            // set or change stages after the planet exists, as the tests do with SetStages and
            // with single stage values.
            PlanetUpgradeDef& Def() { return planet.planetDefinition.planetUpgradeDef; }
            PlanetUpgradePath& operator[](Path::Enum type) { return upgrade.GetPath(type); }
            // Owner changes reach the paths as the planet's own handler passes them on.
            void SetOwner(int playerIndex)
            {
                // The old owner has to be read before SetPlayerIndex replaces it, because the
                // paths are told who owned the planet before, for instance to send a refund there.
                const int previous = planet.GetPlayerIndex();
                planet.SetPlayerIndex(playerIndex, 0);
                upgrade.OnPlanetOwnerChanged(previous);
            }

            // Members are built in the order of declaration: the reference has to come first,
            // since the initializers of upgrade and bonuses use it.
            TestEntity& planet;
            PlanetUpgrade upgrade{&planet, &planet.planetDefinition.planetUpgradeDef};
            PlanetBonuses bonuses{&planet};
        };

        struct UpgradeWorld
        {
            UpgradeWorld()
            {
                world.localPlayerIndex = 0;
                // Both players get the same stocks, so a planet can change hands in a test and the
                // new owner can buy stages too.
                for (int i = 0; i < 2; ++i)
                {
                    world.Player(i).stocks = {1000.0f, 1000.0f, 1000.0f};
                }
            }
            // One world tick, then the planet's upgrade step over it.
            void Step(UpgradedPlanet& planet)
            {
                // The world's time moves on before the paths are updated. With the default stage
                // time of 1, each call adds 0.01 to the progress of the stage in work.
                world.Tick();
                planet.upgrade.Update(0.01f);
            }

            // Declared ahead of the world, so reports are captured and strings can be looked up
            // while the world is built and while it is torn down.
            ReportCapture capture;
            // The game messages are formatted from these strings, so the expected event lines
            // depend on them: "Found %s at %s" with the bonus name "Rich Soil" starts as "Found
            // Rich Soil at ".
            TestStringTable strings{{
                {"IDS_GAMEMESSAGE_PLANETUPGRADECOMPLETE", "Upgrade done at %s"},
                {"IDS_GAMEMESSAGE_PLANETUPGRADEALREADYMAXLEVEL", "Max level at %s"},
                {"IDS_GAMEMESSAGE_PLANETUPGRADEMAXLEVELQUEUED", "Max level queued at %s"},
                {"IDS_GAMEMESSAGE_NOTHINGDISCOVERED", "Nothing found at %s"},
                {"IDS_GAMEMESSAGE_BONUSDISCOVERED", "Found %s at %s"},
                {"IDS_BONUS_RICHSOIL", "Rich Soil"},
                {"IDS_NOTIFY_PLANET_ACQUIRED", "Acquired %s"},
                {"IDS_GAMEMESSAGE_PLAYERPLANETLOST", "Lost %s"},
                {"IDS_GAMEMESSAGE_HOMEPLANETCHANGED", "Home %s"},
            }};
            TestWorld world{2};
        };
    }

    // Runs each case in a world of its own and reads the completion order from outside, by
    // watching the current stage of every path after each step.
    TEST(PlanetUpgrade, TheStageQueuedFirstIsWorkedFirstAndAPathKeepsItsLeadThroughItsQueue)
    {
        // Each path queues in the given order, a tick apart; the completions
        // come in the expected order, one path working at a time. A stage
        // completed resets its path's queued times, so a path with more
        // stages queued goes on before a path queued after its first stage.
        struct Case
        {
            const char* name;
            std::vector<Path::Enum> queueOrder;
            std::vector<Path::Enum> completionOrder;
        };
        const Case cases[] = {
            {"one each", {Path::Infrastructure, Path::Population}, {Path::Infrastructure, Path::Population}},
            {"lower path queued later", {Path::Population, Path::Infrastructure},
             {Path::Population, Path::Infrastructure}},
            {"a path's second stage keeps the lead",
             {Path::Population, Path::Infrastructure, Path::Population},
             {Path::Population, Path::Population, Path::Infrastructure}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            UpgradeWorld w;
            UpgradedPlanet planet(w.world);
            // Three stages leave two to buy and two stages leave one, which is just enough for the
            // longest queue below: Population twice and Infrastructure once.
            SetStages(planet.Def().GetPath(Path::Population), {{}, {}, {}});
            SetStages(planet.Def().GetPath(Path::Infrastructure), {{}, {}});
            planet.SetOwner(0);
            for (Path::Enum type : c.queueOrder)
            {
                ASSERT_TRUE(planet[type].QueueNextStage());
                // The tick gives each queued stage a time of its own. Stages queued within one
                // tick would not show that the time decides the order.
                w.world.Tick();
            }
            std::vector<Path::Enum> completed;
            int stages[Path::EnumSize] = {};
            // Three stages of 100 steps need about 300, so 400 is enough for each case and still
            // ends the loop if a path never completes.
            for (int tick = 0; tick < 400 && completed.size() < c.completionOrder.size(); ++tick)
            {
                w.Step(planet);
                int working = 0;
                for (int type = 0; type < Path::EnumSize; ++type)
                {
                    const PlanetUpgradePath& path = planet[Path::Enum(type)];
                    // Progress above zero marks the path in work. A waiting path stays at zero, so
                    // a sum of 2 would mean two paths were worked in the same step.
                    working += path.GetProgress(Sim) > 0.0f ? 1 : 0;
                    // A stage that differs from the one last seen is a completion. Storing the new
                    // stage at once keeps it from being counted again on the next tick.
                    if (path.GetCurrentStage() != stages[type])
                    {
                        stages[type] = path.GetCurrentStage();
                        completed.push_back(Path::Enum(type));
                    }
                }
                EXPECT_LE(working, 1) << "tick " << tick;
            }
            EXPECT_EQ(completed, c.completionOrder);
            // The player's statistic has one slot per path, found by adding the path type to the
            // base index. It counts completed stages: 1 for Population in the first two cases, 2
            // in the third.
            EXPECT_EQ(w.world.Player(0).miscStats[PlanetUpgradePath::COMPLETED_UPGRADES_STAT + Path::Population],
                      float(stages[Path::Population]));
            w.capture.ExpectNone();
        }
    }

    // Goes from the planet without an owner to a full queue, and checks after a refused request
    // that neither the economy nor the queue has moved.
    TEST(PlanetUpgrade, TheQueueChecksAnswerInTheirOrderAndARefusedQueueChangesNothing)
    {
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        // Population has two stages to buy, Home only the one it starts at, and Infrastructure
        // gets none, so each of the "last stage" answers has its own path.
        SetStages(planet.Def().GetPath(Path::Population), {{}, {Price(100, 20, 5)}, {Price(100, 20, 5)}});
        SetStages(planet.Def().GetPath(Path::Home), {{}});
        PlanetUpgradePath& population = planet[Path::Population];
        PlanetUpgradePath& home = planet[Path::Home];
        PlanetUpgradePath& noStages = planet[Path::Infrastructure];

        EXPECT_EQ(population.GetCanQueueNextStageStatus(false, Sim), Status::NotOwnedByPlayer);
        planet.SetOwner(0);
        TestPlayer& owner = w.world.Player(0);

        // A path of one stage is at its last stage from the start, and so is
        // one without stages (nothing to buy).
        EXPECT_EQ(home.GetCanQueueNextStageStatus(true, Sim), Status::LastStageUpgraded);
        EXPECT_EQ(noStages.GetCanQueueNextStageStatus(false, Sim), Status::LastStageUpgraded);
        // Only the first of the two calls passed true, and only it sent a message to the player.
        // The call with false gave the same status silently, so the list holds a single line.
        EXPECT_EQ(w.world.GameEvents().lines,
                  std::vector<std::string>{"PlanetUpgradeAlreadyMaxLevel " + std::to_string(planet.planet.GetEntityID()) +
                                           " Max level at "});

        // Each of the first three rows is one unit short in one resource against a price of 100,
        // 20 and 5. The last row holds exactly the price, which is enough.
        struct Shortfall
        {
            std::array<float, 3> stocks;
            Status expected;
        };
        for (const Shortfall& s : {Shortfall{{99, 20, 5}, Status::NotEnoughCredits},
                                   Shortfall{{100, 19, 5}, Status::NotEnoughMetal},
                                   Shortfall{{100, 20, 4}, Status::NotEnoughCrystal},
                                   Shortfall{{100, 20, 5}, Status::CanQueue}})
        {
            owner.stocks = s.stocks;
            EXPECT_EQ(population.GetCanQueueNextStageStatus(false, Sim), s.expected);
        }

        // A request sent but not executed counts in the user interface only,
        // unless it is told to show the committed values.
        owner.stocks = {1000, 1000, 1000};
        population.AddPendingQueueChange(1);
        population.AddPendingQueueChange(1);
        // Two pending requests on top of an empty queue make 0 + 2 = 2, the index of the last
        // stage. The answer is LastStageQueued, not LastStageUpgraded, because the path itself
        // still stands at stage 0.
        EXPECT_EQ(population.GetQueuedStageCount(UI), 2);
        EXPECT_EQ(population.GetCanQueueNextStageStatus(false, UI), Status::LastStageQueued);
        EXPECT_EQ(population.GetCanQueueNextStageStatus(false, Sim), Status::CanQueue);
        // Either of the two world flags makes the UI context read the committed count, 0 here,
        // although both requests are still pending.
        w.world.forceShowSimulationValues = true;
        EXPECT_EQ(population.GetQueuedStageCount(UI), 0);
        w.world.forceShowSimulationValues = false;
        w.world.showsSimulationValuesOnly = true;
        EXPECT_EQ(population.GetQueuedStageCount(UI), 0);
        w.world.showsSimulationValuesOnly = false;
        // Each call takes back a single pending change, so two are needed to bring the UI count
        // from 2 to 0.
        population.RemoveOldestPendingQueueChange();
        population.RemoveOldestPendingQueueChange();
        EXPECT_EQ(population.GetQueuedStageCount(UI), 0);

        ASSERT_TRUE(population.QueueNextStage());
        ASSERT_TRUE(population.QueueNextStage());
        EXPECT_EQ(population.GetCanQueueNextStageStatus(false, Sim), Status::LastStageQueued);
        // The two purchases just made are dropped from the record, so an empty list further down
        // proves that the refused request paid nothing.
        owner.economy.clear();
        // Past the last stage nothing is bought and nothing queued.
        EXPECT_FALSE(population.QueueNextStage());
        // QueueNextStage runs the status check itself, without a player message. When the check
        // fails it reports the condition as text and returns false.
        w.capture.Expect({u"CanQueueNextStage(false, UISimulationContext::Simulation)"});
        EXPECT_TRUE(owner.economy.empty());
        EXPECT_EQ(population.GetQueuedStageCount(Sim), 2);
        EXPECT_FALSE(noStages.QueueNextStage());
        w.capture.Expect({u"CanQueueNextStage(false, UISimulationContext::Simulation)"});
        EXPECT_EQ(noStages.GetQueuedStageCount(Sim), 0);
        EXPECT_EQ(std::u16string(PlanetUpgradePath::GetCanQueueNextStageStatusStringID(Status::LastStageQueued)),
                  u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED");
        // A number that names no status gives a null pointer and not an empty string, so a caller
        // has to test for it before using the result.
        EXPECT_EQ(PlanetUpgradePath::GetCanQueueNextStageStatusStringID(7), nullptr);
    }

    // Cancelling takes stages from the end of the queue, so the stage in work is the last to go.
    // The refund lines carry the stage's three prices followed by the progress it had reached.
    TEST(PlanetUpgrade, ACancelRefundsTheStageInWorkAtItsProgressAndALaterStageWhole)
    {
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::Population), {{}, {Price(100, 0, 0)}, {Price(300, 10, 0)}});
        planet.SetOwner(0);
        TestPlayer& owner = w.world.Player(0);
        PlanetUpgradePath& population = planet[Path::Population];
        ASSERT_TRUE(population.QueueNextStage());
        ASSERT_TRUE(population.QueueNextStage());
        // Payment is due when a stage is queued, not when work on it starts: both prices are
        // recorded here before a single step has run.
        std::vector<std::string> purchases;
        for (const std::string& line : owner.economy)
        {
            // The economy record can hold other kinds of lines as well. rfind with position 0
            // matches only at the start of the line, so this keeps the purchases alone.
            if (line.rfind("purchase", 0) == 0)
            {
                purchases.push_back(line);
            }
        }
        EXPECT_EQ(purchases, (std::vector<std::string>{"purchase 100 0 0 LostToPlanetUpgradePurchase",
                                                       "purchase 300 10 0 LostToPlanetUpgradePurchase"}));
        // 50 steps of 0.01 on a stage time of 1 bring it to half. The progress is a sum of floats,
        // so it is compared with a tolerance.
        for (int tick = 0; tick < 50; ++tick)
        {
            w.Step(planet);
        }
        EXPECT_NEAR(population.GetProgress(Sim), 0.5f, 1e-4f);
        owner.economy.clear();

        // Stage 2, at 300 credits and 10 metal, goes first. It was never worked on, so its refund
        // line ends in progress 0.
        ASSERT_TRUE(population.CancelLastQueuedStage(0));
        EXPECT_EQ(owner.economy, std::vector<std::string>{"refund -1 300 10 0 0"});
        EXPECT_NEAR(population.GetProgress(Sim), 0.5f, 1e-4f) << "the stage in work goes on";
        owner.economy.clear();

        ASSERT_TRUE(population.CancelLastQueuedStage(0));
        ASSERT_EQ(owner.economy.size(), 1u);
        // The first 21 characters end right after "0.5". Further digits from the summed progress
        // are left out of the comparison.
        EXPECT_EQ(owner.economy[0].substr(0, 21), "refund -1 100 0 0 0.5");
        // With the stage in work cancelled, its progress is dropped as well, so a stage queued
        // later does not start half done.
        EXPECT_EQ(population.GetQueuedStageCount(Sim), 0);
        EXPECT_EQ(population.GetProgress(Sim), 0.0f);
        EXPECT_EQ(population.GetCurrentStage(), 0);

        // Nothing is left in the queue, so the call returns false and reports the failed check; it
        // does not take the count below zero.
        EXPECT_FALSE(population.CancelLastQueuedStage(0));
        w.capture.Expect({u"CanCancelQueue(false, UISimulationContext::Simulation)"});
    }

    // The artifact path keeps the highest level for each player who reached it and shows the
    // current owner's. The other paths keep no such record and start again from stage 0 at every
    // change of owner.
    TEST(PlanetUpgrade, ACapturedPlanetShowsTheNewOwnersArtifactLevelAndRestartsTheRest)
    {
        UpgradeWorld w;
        w.world.areBuildTimesInstant = true;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::ArtifactLevel), {{}, {}, {}});
        SetStages(planet.Def().GetPath(Path::Population), {{}, {}});
        // The price gives the refund an amount to recognise. This path is queued but not stepped
        // before the capture, so its stage is still waiting when the owner changes.
        SetStages(planet.Def().GetPath(Path::Infrastructure), {{}, {Price(50, 0, 0)}});
        planet.SetOwner(0);
        PlanetUpgradePath& artifact = planet[Path::ArtifactLevel];
        // With instant build times one step completes a stage, so each round ends with the path
        // one stage higher and its queue empty.
        for (Path::Enum type : {Path::ArtifactLevel, Path::ArtifactLevel, Path::Population})
        {
            ASSERT_TRUE(planet[type].QueueNextStage());
            w.Step(planet);
        }
        ASSERT_EQ(artifact.GetCurrentStage(), 2);
        ASSERT_EQ(planet[Path::Population].GetCurrentStage(), 1);
        ASSERT_TRUE(planet[Path::Infrastructure].QueueNextStage());
        w.world.Player(0).economy.clear();
        // The value is the level reached divided by the last stage index: 2 / 2 = 1 for player 0,
        // and later 1 / 2 = 0.5 for player 1.
        EXPECT_FLOAT_EQ(artifact.GetArtifactLevelValue(0), 1.0f);
        EXPECT_FLOAT_EQ(artifact.GetArtifactLevelValue(1), 0.0f) << "never owned it";

        planet.SetOwner(1);
        // The stage bought by the old owner goes back to it.
        EXPECT_EQ(w.world.Player(0).economy, std::vector<std::string>{"refund -1 50 0 0 0"});
        // Player 1 has reached nothing on this planet, so the path shows stage 0 although player 0
        // had completed two stages.
        EXPECT_EQ(artifact.GetCurrentStage(), 0);
        EXPECT_EQ(artifact.GetHighestLevelReached(1), 0);
        EXPECT_EQ(planet[Path::Population].GetCurrentStage(), 0);
        EXPECT_EQ(planet[Path::Infrastructure].GetQueuedStageCount(Sim), 0);
        EXPECT_FLOAT_EQ(artifact.GetArtifactLevelValue(0), 1.0f) << "the level player 0 reached";
        ASSERT_TRUE(artifact.QueueNextStage());
        w.Step(planet);
        EXPECT_FLOAT_EQ(artifact.GetArtifactLevelValue(1), 0.5f);

        // Back with player 0, the artifact path returns to 2 from that player's record without any
        // new purchase, while Population stays at 0. Player 1's level 1 is kept for a later
        // return.
        planet.SetOwner(0);
        EXPECT_EQ(artifact.GetCurrentStage(), 2);
        EXPECT_EQ(planet[Path::Population].GetCurrentStage(), 0);
        EXPECT_EQ(artifact.GetHighestLevelReached(1), 1);
        w.capture.ExpectNone();
    }

    // A player has one home planet at a time. Completing a home stage therefore changes three
    // things: the player's home planet, the flag of the new planet and the home path of the old
    // one.
    TEST(PlanetUpgrade, AHomeStageOnASecondPlanetClearsTheFirstAndLosingTheHomeClearsThePlayers)
    {
        UpgradeWorld w;
        w.world.areBuildTimesInstant = true;
        UpgradedPlanet first(w.world);
        UpgradedPlanet second(w.world);
        for (UpgradedPlanet* planet : {&first, &second})
        {
            SetStages(planet->Def().GetPath(Path::Home), {{}, {}});
            // Set after SetStages, which creates stage 1 in the first place and would replace the
            // flag if it ran later.
            planet->Def().GetPath(Path::Home).stages[1].isHomePlanet = true;
            planet->SetOwner(0);
        }
        TestPlayer& owner = w.world.Player(0);
        ASSERT_TRUE(first[Path::Home].QueueNextStage());
        w.Step(first);
        EXPECT_EQ(owner.GetHomePlanet(), &first.planet);
        EXPECT_TRUE(first.upgrade.GetHomePathFlag());

        ASSERT_TRUE(second[Path::Home].QueueNextStage());
        w.Step(second);
        EXPECT_EQ(owner.GetHomePlanet(), &second.planet);
        // Only the second planet's upgrade was updated in this step. The first one falls back to
        // stage 0 as a consequence of the second's completion, not of its own update.
        EXPECT_EQ(first[Path::Home].GetCurrentStage(), 0);
        EXPECT_FALSE(first.upgrade.GetHomePathFlag());
        EXPECT_TRUE(second.upgrade.GetHomePathFlag());

        // The old owner loses its home planet, and the new owner does not gain one: the Home path
        // restarts at stage 0, which is not a home stage.
        second.SetOwner(1);
        EXPECT_EQ(owner.GetHomePlanet(), nullptr);
        EXPECT_EQ(w.world.Player(1).GetHomePlanet(), nullptr);
        w.capture.ExpectNone();
    }

    // Asks for the time of stage 1 directly, without queuing it, until the last part, where a
    // stage time of zero has to get through a real update.
    TEST(PlanetUpgrade, TheStageTimeFollowsAPositiveBuildRateBuffAndAStageWithoutTimeTakesOneStep)
    {
        struct Case
        {
            float buffValue;
            float expected;
        };
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::Population), {{}, {Price(), 8.0f}});
        planet.SetOwner(0);
        // Buff values of zero or less leave the time at 8, so no buff can make it negative or
        // endless. A value of 2 brings it to 8 / 2 = 4.
        for (const Case& c : {Case{0.0f, 8.0f}, Case{-0.5f, 8.0f}, Case{-2.0f, 8.0f}, Case{2.0f, 4.0f}})
        {
            SCOPED_TRACE(c.buffValue);
            IBuffDef rate;
            BuffEntityModifier& modifier = rate.entityModifiers.AddNew();
            modifier.buffEntityModifierType = BuffEntityModifierType::PlanetUpgradeBuildRateAdjustment;
            modifier.value.SetAllLevels(c.buffValue);
            // Removes the modifiers of the case before, which would otherwise still count next to
            // the new ones.
            planet.planet.ResetModifiers();
            planet.planet.AddBuffModifiers(rate, 0);
            EXPECT_FLOAT_EQ(planet[Path::Population].GetStageUpgradeTime(1), c.expected);
        }
        // The bonus is measured without a buff: its value of 1.0 makes the factor 1 + 1, and 8 / 2
        // = 4.
        planet.planet.ResetModifiers();

        // A bonus that speeds upgrades up divides by its factor.
        IPlanetBonusDefinition fast;
        fast.floatBonuses[PlanetBonusType::PlanetUpgradeBuildRatePerc] = 1.0f;
        Entity& bonus = w.world.Adopt(std::make_unique<BonusEntity>(&fast));
        planet.bonuses.AddBonus(&bonus);
        EXPECT_FLOAT_EQ(planet[Path::Population].GetStageUpgradeTime(1), 4.0f);

        // Neither a negative nor an endless step: the stage completes at once.
        planet.Def().GetPath(Path::Population).stages[1].upgradeTime = 0.0f;
        ASSERT_TRUE(planet[Path::Population].QueueNextStage());
        w.Step(planet);
        // The zero time is reported, yet the stage is still completed within this one step. Both
        // the report and the completion are expected.
        w.capture.Expect({u"upgradeTime > 0.f"});
        EXPECT_EQ(planet[Path::Population].GetCurrentStage(), 1);
    }

    // Each case changes either the buff or the bonus and leaves the other at zero, so the expected
    // price shows the effect of one of them at a time.
    TEST(PlanetUpgrade, ThePriceFollowsTheCostBuffAndBonusAndNeverTurnsNegative)
    {
        struct Case
        {
            float buffValue;
            float bonus;
            float expectedCredits;
        };
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::TacticalModules), {{}, {Price(200, 40, 10)}});
        planet.SetOwner(0);
        IPlanetBonusDefinition cost;
        Entity& bonus = w.world.Adopt(std::make_unique<BonusEntity>(&cost));
        planet.bonuses.AddBonus(&bonus);
        // From 200 credits, a buff of -0.5 leaves 100 and a bonus of 0.25 gives 250. A buff of -3
        // would come to 200 * (1 - 3) = -400, and the price is held at 0.
        for (const Case& c : {Case{0.0f, 0.0f, 200.0f}, Case{-0.5f, 0.0f, 100.0f}, Case{0.0f, 0.25f, 250.0f},
                              Case{-3.0f, 0.0f, 0.0f}})
        {
            SCOPED_TRACE(c.buffValue);
            IBuffDef buff;
            BuffEntityModifier& modifier = buff.entityModifiers.AddNew();
            modifier.buffEntityModifierType = BuffEntityModifierType::PlanetUpgradeCost;
            modifier.value.SetAllLevels(c.buffValue);
            planet.planet.ResetModifiers();
            planet.planet.AddBuffModifiers(buff, 0);
            // The bonus is already attached and only its definition changes, so GetStagePrice has
            // to work the price out anew on each call.
            cost.floatBonuses[PlanetBonusType::PlanetUpgradeBuildCostPerc] = c.bonus;
            const Price price = planet[Path::TacticalModules].GetStagePrice(1);
            EXPECT_FLOAT_EQ(price.m_Credits, c.expectedCredits);
            // The stage costs 200, 40 and 10, so metal is a fifth and crystal a twentieth of the
            // credits. The ratios hold in every case because one factor applies to all three
            // resources.
            EXPECT_FLOAT_EQ(price.m_Metal, c.expectedCredits / 5.0f);
            EXPECT_FLOAT_EQ(price.m_Crystal, c.expectedCredits / 20.0f);
        }
        // The path has stages 0 and 1. Index 2 gives a free price and a report, and does not read
        // past the end of the list.
        EXPECT_EQ(planet[Path::TacticalModules].GetStagePrice(2).m_Credits, 0.0f);
        w.capture.Expect({u"0 <= stageIndex < stage count"});
    }

    // Gives each path values that can be told apart in a sum, then reads the planet's totals three
    // times: without an owner, with a stage queued, and with all stages completed.
    TEST(PlanetUpgrade, TheReachedStagesGiveThePlanetItsValues)
    {
        UpgradeWorld w;
        w.world.areBuildTimesInstant = true;
        UpgradedPlanet planet(w.world);
        PlanetUpgradeDef& def = planet.Def();
        SetStages(def.GetPath(Path::Population), {{}, {}});
        def.GetPath(Path::Population).stages[1].maxPopulation = 40.0f;
        def.GetPath(Path::Population).stages[1].populationGrowthRate = 2.0f;
        def.GetPath(Path::Population).stages[1].creditsIncomeValue = -0.25f;
        SetStages(def.GetPath(Path::Home), {{}, {}});
        def.GetPath(Path::Home).stages[1].creditsIncomeValue = 1.0f;
        def.GetPath(Path::Home).stages[1].homePlanetMetalIncomeBonus = 0.5f;
        def.GetPath(Path::Home).stages[1].homePlanetCrystalIncomeBonus = 0.75f;
        SetStages(def.GetPath(Path::CivilianModules), {{}, {}});
        // Slot index 0 is the civilian count and index 1, used for the tactical path below, the
        // tactical one.
        def.GetPath(Path::CivilianModules).stages[0].maxModuleSlotCount[0] = 2.0f;
        def.GetPath(Path::CivilianModules).stages[1].maxModuleSlotCount[0] = 5.0f;
        def.GetPath(Path::CivilianModules).stages[0].maxModuleConstructorCount = 1;
        SetStages(def.GetPath(Path::TacticalModules), {{}});
        def.GetPath(Path::TacticalModules).stages[0].maxModuleSlotCount[1] = 3.0f;
        def.GetPath(Path::TacticalModules).stages[0].maxModuleConstructorCount = 2;
        SetStages(def.GetPath(Path::Infrastructure), {{}});
        def.GetPath(Path::Infrastructure).stages[0].maxHealth = 500.0f;

        IPlanetBonusDefinition soil;
        soil.floatBonuses[PlanetBonusType::AdditiveSlotsCivilian] = 1.0f;
        soil.floatBonuses[PlanetBonusType::AdditivePopulation] = 10.0f;
        soil.floatBonuses[PlanetBonusType::PopulationGrowthPerc] = 0.5f;
        soil.intBonuses[PlanetBonusIntType::ModuleConstructors] = 3;
        planet.bonuses.AddBonus(&w.world.Adopt(std::make_unique<BonusEntity>(&soil)));

        // Unowned: the stages alone (the population bonus counts for anyone).
        EXPECT_FLOAT_EQ(planet.upgrade.GetModuleSlotCount(PlanetUpgradeModuleSlotType::Civilian, false), 2.0f);
        // Civilian 1 and tactical 2 make 3. The 3 constructors of the bonus are already attached
        // but do not count until the planet has an owner.
        EXPECT_EQ(planet.upgrade.GetMaxModuleConstructorCount(), 3);
        EXPECT_FLOAT_EQ(planet.upgrade.GetInfrastructureValue(), 500.0f);

        planet.SetOwner(0);
        w.world.Player(0).research[ResearchFloatModifierType::PlanetSlotsCivilianIncrease] = 2.0f;
        ASSERT_TRUE(planet[Path::CivilianModules].QueueNextStage());
        // The civilian stage is queued but no step has run, and the slot count already gives the 5
        // of stage 1, not the 2 of stage 0. Slots follow the queued stage, not only the completed
        // one.
        EXPECT_FLOAT_EQ(planet.upgrade.GetModuleSlotCount(PlanetUpgradeModuleSlotType::Civilian, false), 5.0f);
        // With true the extras are added to the stage's own slots: 5, plus 1 from the bonus, plus
        // 2 from research, is 8.
        EXPECT_FLOAT_EQ(planet.upgrade.GetModuleSlotCount(PlanetUpgradeModuleSlotType::Civilian, true), 8.0f);
        EXPECT_FLOAT_EQ(planet.upgrade.GetModuleSlotCount(PlanetUpgradeModuleSlotType::Tactical, false), 3.0f);
        // Unlike the slots, constructors still follow the completed stage: 1 + 2 from the two
        // paths at stage 0, plus 3 from the bonus, now that there is an owner.
        EXPECT_EQ(planet.upgrade.GetMaxModuleConstructorCount(), 6);

        for (Path::Enum type : {Path::CivilianModules, Path::Population, Path::Home})
        {
            // CivilianModules is still queued from above and has no further stage to buy, so a
            // second request would be refused. It only needs its step.
            if (planet[type].GetQueuedStageCount(Sim) == 0)
            {
                ASSERT_TRUE(planet[type].QueueNextStage());
            }
            w.Step(planet);
        }
        // Credits are summed over the paths: -0.25 from Population and 1.0 from Home give 0.75.
        // Metal and crystal come from the home stage's own bonuses.
        EXPECT_FLOAT_EQ(planet.upgrade.GetIncomeBonus(Resource::Credits), 0.75f);
        EXPECT_FLOAT_EQ(planet.upgrade.GetIncomeBonus(Resource::Metal), 0.5f);
        EXPECT_FLOAT_EQ(planet.upgrade.GetIncomeBonus(Resource::Crystal), 0.75f);
        float maxPopulation = 0.0f;
        float modifiedMaxPopulation = 0.0f;
        float growthRate = 0.0f;
        float modifiedGrowthRate = 0.0f;
        planet.upgrade.GetMaxPopulationInfo(maxPopulation, modifiedMaxPopulation, growthRate, modifiedGrowthRate);
        EXPECT_FLOAT_EQ(maxPopulation, 40.0f);
        // The population bonus is added, 40 + 10 = 50, while the growth bonus is a share: 2 * (1 +
        // 0.5) = 3. The unmodified values are returned beside them.
        EXPECT_FLOAT_EQ(modifiedMaxPopulation, 50.0f);
        EXPECT_FLOAT_EQ(growthRate, 2.0f);
        EXPECT_FLOAT_EQ(modifiedGrowthRate, 3.0f);

        // A buff that takes more than the whole population leaves none, not less.
        IBuffDef famine;
        BuffEntityModifier& modifier = famine.entityModifiers.AddNew();
        modifier.buffEntityModifierType = BuffEntityModifierType::PlanetMaxPopulation;
        modifier.value.SetAllLevels(-1.5f);
        planet.planet.AddBuffModifiers(famine, 0);
        // The factor 1 - 1.5 is negative, and the 10 from the soil bonus is too little to bring
        // the result above zero, so it is held at 0.
        EXPECT_EQ(planet.upgrade.GetMaxPopulation(40.0f), 0.0f);
        w.capture.ExpectNone();
    }

    // Builds a state with something in each part of the save: a completed stage, a stage partly
    // done, two stages queued and levels for two players.
    TEST(PlanetUpgrade, ASaveLoadsAndSavesAgainToTheSameBytesAndChecksum)
    {
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::Population), {{}, {}, {}, {}});
        SetStages(planet.Def().GetPath(Path::ArtifactLevel), {{}, {}, {}});
        // Player 1 owns the planet briefly so that the save holds a level for that player too,
        // which is read back as 0 below.
        planet.SetOwner(1);
        planet.SetOwner(0);
        ASSERT_TRUE(planet[Path::ArtifactLevel].QueueNextStage());
        // The artifact stage needs 100 of these steps; in the rest no path has work. The next 37
        // leave Population at about 0.37 with both of its stages still in the queue.
        for (int tick = 0; tick < 130; ++tick)
        {
            w.Step(planet);
        }
        ASSERT_TRUE(planet[Path::Population].QueueNextStage());
        ASSERT_TRUE(planet[Path::Population].QueueNextStage());
        for (int tick = 0; tick < 37; ++tick)
        {
            w.Step(planet);
        }
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string first = WriteArchiveFile(planet.upgrade, u"planetUpgrade", form, true);
            // The copy is built on the same planet and definition, because the definition is not
            // read from the archive but supplied by the caller.
            PlanetUpgrade loaded(&planet.planet, &planet.Def());
            ReadArchiveFile(first, loaded, u"planetUpgrade", true);
            EXPECT_EQ(WriteArchiveFile(loaded, u"planetUpgrade", form, true), first);
            EXPECT_EQ(loaded.GetCheckSum(), planet.upgrade.GetCheckSum());
            EXPECT_EQ(loaded.GetPath(Path::Population).GetQueuedStageCount(Sim), 2);
            EXPECT_EQ(loaded.GetPath(Path::ArtifactLevel).GetHighestLevelReached(1), 0);
        }
        const std::string text = WriteArchiveFile(planet.upgrade, u"planetUpgrade", ArchiveForm::Text, true);
        // Writing and reading would still agree with each other if a key were renamed on both
        // sides, so the names themselves are looked up in the text.
        for (const char* key : {"path:Population", "path:Infrastructure", "queuedTimesCount", "currentStage",
                                "highestLevelReachedPerPlayer", "nextQueuedTime"})
        {
            EXPECT_NE(text.find(key), std::string::npos) << key;
        }
        // A checksum sees the progress.
        const uint32_t before = planet.upgrade.GetCheckSum();
        w.Step(planet);
        // No stage completes in this step. Population only moves from about 0.37 to 0.38, and that
        // alone has to change the checksum.
        EXPECT_NE(planet.upgrade.GetCheckSum(), before);
        w.capture.ExpectNone();
    }

    // Damages a text save by hand and loads it. The loaded path has to end in a state that its
    // three stages allow.
    TEST(PlanetUpgrade, ASavedStageOutsideTheDefinitionIsBroughtBackInside)
    {
        UpgradeWorld w;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::Population), {{}, {}, {}});
        planet.SetOwner(0);
        // One queued stage puts "queuedStageCount 1" into the text, which gives the replacement
        // below something to find.
        ASSERT_TRUE(planet[Path::Population].QueueNextStage());
        std::string text = WriteArchiveFile(planet.upgrade, u"planetUpgrade", ArchiveForm::Text, true);
        // The first path's stage and queue, as a damaged save holds them.
        const auto replace = [&text](const std::string& from, const std::string& to)
        {
            // find returns the first match, and Population is the first path written, so its
            // values are the ones changed although other paths also stand at stage 0.
            const size_t at = text.find(from);
            // ASSERT_NE leaves only this lambda, not the test. It also keeps replace from being
            // called with npos, which would throw.
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("currentStage 0", "currentStage 7");
        replace("queuedStageCount 1", "queuedStageCount -4");
        PlanetUpgrade loaded(&planet.planet, &planet.Def());
        ReadArchiveFile(text, loaded, u"planetUpgrade", true);
        w.capture.Expect({u"currentStage < stage count", u"currentStage + queuedStageCount < stage count"});
        // Stage 7 is brought down to 2, the last index of three stages. From there nothing more
        // can be queued, so the count of -4 becomes 0.
        EXPECT_EQ(loaded.GetPath(Path::Population).GetCurrentStage(), 2);
        EXPECT_EQ(loaded.GetPath(Path::Population).GetQueuedStageCount(Sim), 0);
        EXPECT_EQ(loaded.GetPath(Path::Population).GetCanQueueNextStageStatus(false, Sim), Status::LastStageUpgraded);
    }

    // Completing an artifact stage looks for bonuses that need exactly the level just reached, and
    // the message depends on whether one is found.
    TEST(PlanetUpgrade, AnArtifactLevelStageRevealsTheBonusesOfThatStageOrTellsOfNothing)
    {
        UpgradeWorld w;
        w.world.areBuildTimesInstant = true;
        UpgradedPlanet planet(w.world);
        SetStages(planet.Def().GetPath(Path::ArtifactLevel), {{}, {}, {}});
        IPlanetBonusDefinition soil;
        soil.nameStringID = u"IDS_BONUS_RICHSOIL";
        auto bonus = std::make_unique<BonusEntity>(&soil);
        // The level is set while the test still owns the bonus; the pointer is moved into the
        // world on the next line. Level 2 makes the first stage find nothing and the second find
        // the soil.
        bonus->SetLevelNeeded(2);
        planet.bonuses.AddBonus(&w.world.Adopt(std::move(bonus)));
        planet.SetOwner(0);
        const std::string id = std::to_string(planet.planet.GetEntityID());
        for (const std::string& expected : {"NothingDiscovered " + id + " Nothing found at ",
                                           "BonusDiscovered " + id + " Found Rich Soil at "})
        {
            // Clearing the lines before each round means the comparison covers all events of that
            // stage: one message and no other.
            w.world.GameEvents().lines.clear();
            ASSERT_TRUE(planet[Path::ArtifactLevel].QueueNextStage());
            w.Step(planet);
            EXPECT_EQ(w.world.GameEvents().lines, std::vector<std::string>{expected});
        }
        w.capture.ExpectNone();
    }
}
