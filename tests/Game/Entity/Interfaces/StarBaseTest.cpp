/*
 * Checks how a star base buys, queues, completes and cancels its upgrade stages, and what those
 * stages do to its hull, shield, antimatter, culture and price. The upgrade definitions are loaded
 * first, then a world is made, then a scene puts a planet, a constructor and a finished star base
 * into it. Tests buy stages through the upgrade objects and step the clock with RunUntil, since
 * stages finish only as simulated time passes. Results are read from the star base, from the event
 * and economy logs kept as text, and from the reports that the capture object collects.
 */
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/OrbitBodyCultureInfo.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestBuffFile.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test::StarBaseTests
{
    namespace
    {
        using Property = StarBaseUpgradePropertyType;
        using Status = CanQueueNextStageStatus::Enum;

        // The short form in which the tests write one stage. With the default upgradeTime a stage
        // takes one second, so a stage begun at 0.5 is due at 1.5.
        struct StageValues
        {
            Price price;
            float upgradeTime = 1.0f;
            std::vector<std::pair<Property::Enum, float>> properties;
        };

        // Turns the short form into a real definition, one stage per entry and in the same order,
        // so an entry's position is the stage number that GetCurrentStage later gives.
        IStarBaseUpgradeDef Upgrade(const std::vector<StageValues>& stages)
        {
            IStarBaseUpgradeDef def;
            for (const StageValues& values : stages)
            {
                StarBaseUpgradeStageDef& stage = def.stages.AddEmpty();
                // Starts the slot from a default-constructed stage, so a property that the short
                // form does not list has the default value and not whatever the new slot held.
                stage = StarBaseUpgradeStageDef();
                stage.price = values.price;
                stage.upgradeTime = values.upgradeTime;
                for (const auto& [type, value] : values.properties)
                {
                    stage.propertyValues[type] = value;
                }
            }
            return def;
        }

        // Two upgrade lines of three stages: an armour line and a shield line.
        class StarBaseFixture
        {
        public:
            // Registers the type, adds both bodies and only then loads, so that the two names can
            // be found by the time a scene asks for them.
            StarBaseFixture()
            {
                m_Definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
                // The first entry of a line is stage 0, which holds from creation without being
                // bought; its price is therefore empty. Two stages are left to buy in each line.
                IStarBaseUpgradeDef armour = Upgrade({
                    {Price(), 1.0f, {{Property::MaxHullPoints, 1000.0f}, {Property::MaxShieldMitigation, 0.2f}}},
                    {Price(100.0f, 10.0f, 0.0f), 1.0f, {{Property::MaxHullPoints, 2000.0f}}},
                    {Price(200.0f, 0.0f, 5.0f), 1.0f, {{Property::MaxHullPoints, 3000.0f}}},
                });
                // A stage replaces the one before it and does not add to it. The shield line thus
                // has trade income only at stage 1 and culture only at stage 2, which lets a test
                // see one effect go as the other comes.
                IStarBaseUpgradeDef shields = Upgrade({
                    {Price(), 1.0f, {{Property::MaxHullPoints, 500.0f}, {Property::MaxShieldMitigation, 0.3f}}},
                    {Price(50.0f, 0.0f, 0.0f), 1.0f, {{Property::BaseTradeIncomeRate, 1.0f}}},
                    {Price(50.0f, 0.0f, 0.0f), 1.0f, {{Property::CultureSpreadRate, 2.0f}}},
                });
                m_Definitions.Add("Upgrade_Armour", RecordFileBody(armour, "StarBaseUpgrade"));
                m_Definitions.Add("Upgrade_Shields", RecordFileBody(shields, "StarBaseUpgrade"));
                m_Definitions.Load();
            }

        private:
            // Tests declare the fixture before the world, so the world is destroyed first and its
            // entities never outlive the definitions.
            TestDefinitions m_Definitions;
        };

        // The kinds an ordinary test star base is made of. Antimatter is left out, so the
        // antimatter test adds that flag itself.
        constexpr unsigned STAR_BASE = TestKind::StarBase | TestKind::Damage | TestKind::Buffs;

        // Holds references to entities made in the world it is given, so it must not be used after
        // that world is gone.
        struct Scene
        {
            // Leaves player 0 with a finished star base at full hull and enough of each resource
            // to buy several stages. A wellOwner of -1 leaves the planet without an owner.
            explicit Scene(TestWorld& world, int wellOwner = -1)
                : well(world.Create(TestKind::Planet))
                , constructor(world.Create(TestKind::Frigate))
                , starBase(world.Create(STAR_BASE))
            {
                if (wellOwner != -1)
                {
                    well.SetPlayerIndex(wellOwner, 0);
                }
                constructor.SetPlayerIndex(0, 0);
                constructor.SetParent(&well);
                // The offset has a height of 3 besides the 10 sideways, so that a facing which
                // wrongly included the height would show up in the creation test.
                starBase.basis.m_Position = GalaxyPosition() + Vector3(10.0f, 3.0f, 0.0f);
                // Three points against four stages for sale in the two lines: one stage must stay
                // out of reach, which the test of upgrade points relies on.
                starBase.starBaseDefinition.maxUpgradeLevelCount = 3;
                starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Armour"));
                starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u""));
                starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Shields"));
                starBase.baseMaxHullPoints = 1000.0f;
                starBase.baseMaxShieldPoints = 100.0f;
                // Creation reads the constructor's owner and parent and the list of upgrade types,
                // so all of these have to be set before this call.
                starBase.OnCreated(&constructor);
                starBase.FinishConstruction(nullptr);
                // The maximum is 1000 of its own plus 1000 and 500 from the two stage 0 entries,
                // so the star base starts with 2500 hull points.
                starBase.SetCurrentHullPoints(starBase.GetMaxHullPoints(&world));
                world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
            }

            // The index counts upgrades that were made, not entries of upgradeTypes. The middle
            // entry makes none, so the shield line, third in the list, is upgrade 1.
            IStarBaseUpgrade& Armour() { return *starBase.GetStarBaseUpgrade(0)->GetIStarBaseUpgradePtr(); }
            IStarBaseUpgrade& Shields() { return *starBase.GetStarBaseUpgrade(1)->GetIStarBaseUpgradePtr(); }

            TestEntity& well;
            TestEntity& constructor;
            TestEntity& starBase;
        };

        // Steps until an absolute world time in seconds, not for a duration: after a call with
        // 0.5, a call with 0.7 runs 20 more ticks of 0.01.
        void RunUntil(TestWorld& world, TestEntity& starBase, double until)
        {
            // The small slack keeps a product that rounds to just under the target from costing
            // one extra tick.
            while (world.GetTickCount() * 0.01 < until - 1e-9)
            {
                world.Tick();
                // The qualified name calls IStarBase's own Update, with the same 0.01 seconds that
                // one tick stands for in the loop condition.
                starBase.IStarBase::Update(0.01f);
            }
        }
    }

    TEST(StarBase, CreationTakesTheConstructorsPlaceAndMakesTheUpgrades)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);

        EXPECT_EQ(scene.starBase.GetPlayerIndex(), 0);
        EXPECT_EQ(scene.starBase.GetParent(), &scene.well);
        // The empty type makes no upgrade.
        ASSERT_EQ(scene.starBase.GetStarBaseUpgradeCount(), 2);
        // Asking one past the last upgrade gives null.
        EXPECT_EQ(scene.starBase.GetStarBaseUpgrade(2), nullptr);
        EXPECT_EQ(scene.Armour().GetStarBase(), &scene.starBase);
        // Facing away from the well, level with its plane.
        const Vector3 forward = scene.starBase.basis.m_Orientation.GetForward();
        // The star base stands at (10, 3, 0) from the origin. With the height dropped the
        // direction is (1, 0, 0); with it kept, x would be about 0.96 and y about 0.29.
        EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
        // Creation leaves this one event, which is why the event lists in later tests begin with
        // it.
        EXPECT_EQ(scene.starBase.starBaseEvents, std::vector<std::string>{"name -1"});
        capture.ExpectNone();
    }

    TEST(StarBase, PropertiesAddUpExceptTheShieldMitigation)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);

        // 1000 from the armour line and 500 from the shield line.
        EXPECT_FLOAT_EQ(scene.starBase.GetUpgradePropertyValue(Property::MaxHullPoints, false), 1500.0f);
        // The lines give 0.2 and 0.3. The larger one counts, where a sum would give 0.5.
        EXPECT_FLOAT_EQ(scene.starBase.GetUpgradePropertyValue(Property::MaxShieldMitigation, false), 0.3f);
        EXPECT_FLOAT_EQ(scene.starBase.GetMaxHullPoints(&world), 2500.0f);
        // Queued stages count only when asked for.
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        EXPECT_FLOAT_EQ(scene.starBase.GetUpgradePropertyValue(Property::MaxHullPoints, false), 1500.0f);
        // The queued armour stage stands in for the current one: 2000 in place of 1000, plus 500
        // from the shields.
        EXPECT_FLOAT_EQ(scene.starBase.GetUpgradePropertyValue(Property::MaxHullPoints, true), 2500.0f);
        // Stage 0 uses no points, so only the queued stage counts, and only in the second call.
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(false, UISimulationContext::Simulation), 0);
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(true, UISimulationContext::Simulation), 1);
        capture.ExpectNone();
    }

    // The shield stage bought at 0.5 is due at 1.5. The armour stage bought at 0.7 has to wait for
    // it and is due at 2.5, not at 1.7. The checks stand several ticks to either side of these
    // times.
    TEST(StarBase, QueuedUpgradesCompleteOneAfterTheOtherInTheOrderBought)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);

        // The second in the list is bought first, so it goes first.
        RunUntil(world, scene.starBase, 0.5);
        ASSERT_TRUE(scene.Shields().QueueNextStage(0));
        RunUntil(world, scene.starBase, 0.7);
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        RunUntil(world, scene.starBase, 1.4);
        EXPECT_EQ(scene.Shields().GetCurrentStage(), 0);
        // A waiting stage gathers no progress, although 0.7 seconds have gone by since it was
        // bought.
        EXPECT_EQ(scene.Armour().GetQueueProgress(UISimulationContext::Simulation), 0.0f);
        RunUntil(world, scene.starBase, 1.55);
        EXPECT_EQ(scene.Shields().GetCurrentStage(), 1);
        EXPECT_EQ(scene.Armour().GetCurrentStage(), 0);
        EXPECT_EQ(scene.starBase.starBaseEvents, (std::vector<std::string>{"name -1", "trade+"}));
        RunUntil(world, scene.starBase, 2.6);
        EXPECT_EQ(scene.Armour().GetCurrentStage(), 1);
        // The statistic goes up by one for each completed stage. The two stage 0 entries, never
        // bought, are not in it.
        EXPECT_EQ(world.Player(0).miscStats[IStarBaseUpgrade::COMPLETED_STAGES_STAT], 2.0f);
        capture.ExpectNone();
    }

    // The culture stage has the star base's well work out its leading
    // culture again: the owner's rate 2 spreads over the well's one lane.
    // A dead star base spreads nothing once its well is told.
    TEST(StarBase, ACultureStageSpreadsItsOwnersCultureFromTheWell)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        TestEntity& neighbour = world.Create(TestKind::Planet);
        neighbour.basis.m_Position = GalaxyPosition() + Vector3(100.0f, 0.0f, 0.0f);
        // The lane must be there before the culture stage completes, because the rate is spread
        // over the lanes the well has then.
        AddPlanetConnection(world, scene.well, neighbour);
        // The player starts as -1, which no check expects, so a pass also shows that the call
        // wrote the player even where the rate is 0.
        const auto leading = [&] {
            int player = -1;
            float rate = 0.0f;
            scene.well.GetCultureInfo().GetHighestCultureRate(player, rate);
            return std::make_pair(player, rate);
        };

        // Both shield stages are bought at once and complete near 1.0 and 2.0, so the checks at
        // 1.5 and 2.5 fall halfway between changes.
        ASSERT_TRUE(scene.Shields().QueueNextStage(0));
        ASSERT_TRUE(scene.Shields().QueueNextStage(0));
        RunUntil(world, scene.starBase, 1.5);
        EXPECT_EQ(std::make_pair(0, 0.0f), leading()) << "the trade stage spreads no culture";
        RunUntil(world, scene.starBase, 2.5);
        // The culture stage takes the place of the trade stage.
        EXPECT_EQ(scene.starBase.starBaseEvents,
                  (std::vector<std::string>{"name -1", "trade+", "trade-", "culture"}));
        EXPECT_EQ(std::make_pair(0, 2.0f), leading());

        // The flag is set before the well is told, because the well looks at the star base's state
        // when it works the culture out again.
        scene.starBase.isDead = true;
        OrbitBodyCultureInfo::OnCultureStarBaseChanged(scene.starBase);
        EXPECT_EQ(std::make_pair(0, 0.0f), leading());
        capture.ExpectNone();
    }

    TEST(StarBase, ACompletedStageKeepsTheHullShieldAndAntimatterShares)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        TestEntity& starBase = scene.starBase;
        // Half of the 2500 maximum, and a quarter of the 100 shield points, so that a kept share
        // differs from a kept amount and from a refill.
        starBase.SetCurrentHullPoints(1250.0f);
        starBase.SetCurrentShieldPoints(25.0f);

        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        RunUntil(world, starBase, 1.05);
        ASSERT_EQ(scene.Armour().GetCurrentStage(), 1);
        EXPECT_FLOAT_EQ(starBase.GetMaxHullPoints(&world), 3500.0f);
        // The maximum is now 1000 + 2000 + 500 = 3500, and half of it is 1750. The armour stage
        // leaves the shield maximum alone, so the 25 shield points stay.
        EXPECT_FLOAT_EQ(starBase.GetCurrentHullPoints(), 1750.0f);
        EXPECT_FLOAT_EQ(starBase.GetCurrentShieldPoints(), 25.0f);
        capture.ExpectNone();
    }

    // Builds its own scene, since the shared one has neither the antimatter kind nor a stage that
    // gives antimatter.
    TEST(StarBase, AntimatterFollowsTheMaximumUpAndDown)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.Register<TestEntity, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
        // The maximum goes 0, 100, 300, 100 over the four stages. They are free, so no stocks need
        // to be set.
        IStarBaseUpgradeDef reactor = Upgrade({
            {Price(), 1.0f, {}},
            {Price(), 1.0f, {{Property::MaxAntiMatterPoints, 100.0f}}},
            {Price(), 1.0f, {{Property::MaxAntiMatterPoints, 300.0f}}},
            {Price(), 1.0f, {{Property::MaxAntiMatterPoints, 100.0f}}},
        });
        definitions.Add("Upgrade_Reactor", RecordFileBody(reactor, "StarBaseUpgrade"));
        definitions.Load();
        TestWorld world(1);
        TestEntity& well = world.Create(TestKind::Planet);
        TestEntity& constructor = world.Create(TestKind::Frigate);
        constructor.SetPlayerIndex(0, 0);
        constructor.SetParent(&well);
        TestEntity& starBase = world.Create(STAR_BASE | TestKind::AntiMatter);
        // More points than the three stages for sale, so the limit plays no part here.
        starBase.starBaseDefinition.maxUpgradeLevelCount = 9;
        starBase.starBaseDefinition.upgradeTypes.Add(EntityDefName(u"Upgrade_Reactor"));
        starBase.baseMaxHullPoints = 100.0f;
        starBase.OnCreated(&constructor);
        starBase.FinishConstruction(nullptr);
        starBase.SetCurrentHullPoints(100.0f);
        IStarBaseUpgrade& upgrade = *starBase.GetStarBaseUpgrade(0)->GetIStarBaseUpgradePtr();

        // From no pool to a pool: full.
        ASSERT_TRUE(upgrade.QueueNextStage(0));
        RunUntil(world, starBase, 1.05);
        // With a maximum of 0 there is no share to keep, so the new pool starts full.
        EXPECT_FLOAT_EQ(starBase.GetAntiMatter(), 100.0f);
        // Up and down again at the share it had, set outright.
        starBase.SetAntiMatter(50.0f);
        ASSERT_TRUE(upgrade.QueueNextStage(0));
        ASSERT_TRUE(upgrade.QueueNextStage(0));
        // Bought at 1.05, the two stages complete near 2.05 and 3.05. Half a pool is 150 of 300
        // after the first and 50 of 100 after the second.
        RunUntil(world, starBase, 2.1);
        EXPECT_FLOAT_EQ(starBase.GetAntiMatter(), 150.0f);
        RunUntil(world, starBase, 3.15);
        EXPECT_EQ(upgrade.GetCurrentStage(), 3);
        EXPECT_FLOAT_EQ(starBase.GetAntiMatter(), 50.0f);
        capture.ExpectNone();
    }

    TEST(StarBase, QueueStatusNamesTheFirstObstacle)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        IStarBaseUpgrade& armour = scene.Armour();
        // Asks afresh at each call, so the answer follows the stocks and the queue as the test
        // changes them.
        const auto status = [&] { return armour.GetCanQueueNextStageStatus(UISimulationContext::Simulation); };

        // Stocks are in the order credits, metal, crystal. The row that is short of credits has no
        // metal either, which shows that credits are checked first.
        struct Case
        {
            const char* name;
            std::array<float, 3> stocks;
            Status expected;
        };
        // The next stage costs 100 credits and 10 metal.
        const Case cases[] = {
            {"affordable", {100.0f, 10.0f, 0.0f}, CanQueueNextStageStatus::CanQueue},
            {"credits short", {99.0f, 0.0f, 0.0f}, CanQueueNextStageStatus::NotEnoughCredits},
            {"metal short", {100.0f, 9.0f, 0.0f}, CanQueueNextStageStatus::NotEnoughMetal},
        };
        for (const Case& c : cases)
        {
            world.Player(0).stocks = c.stocks;
            EXPECT_EQ(status(), c.expected) << c.name;
        }
        // Stage 1 costs no crystal, so 4 is enough to buy it. The status then looks at the stage
        // after the queued one, which costs 5 crystal.
        world.Player(0).stocks = {1000.0f, 1000.0f, 4.0f};
        ASSERT_TRUE(armour.QueueNextStage(0));
        EXPECT_EQ(status(), CanQueueNextStageStatus::NotEnoughCrystal);
        world.Player(0).stocks = {1000.0f, 1000.0f, 1000.0f};
        ASSERT_TRUE(armour.QueueNextStage(0));
        // Both stages are queued and none is left to buy. Once they complete, the answer changes
        // from queued to upgraded.
        EXPECT_EQ(status(), CanQueueNextStageStatus::LastStageQueued);
        RunUntil(world, scene.starBase, 2.1);
        EXPECT_EQ(status(), CanQueueNextStageStatus::LastStageUpgraded);
        capture.ExpectNone();
    }

    TEST(StarBase, UpgradePointsRunOutUnlessTheComputerPlayerGetsMore)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        ASSERT_TRUE(scene.Shields().QueueNextStage(0));
        // Two armour stages and one shield stage take all three points, although none of them has
        // completed yet.
        EXPECT_EQ(scene.Shields().GetCanQueueNextStageStatus(UISimulationContext::Simulation),
                  CanQueueNextStageStatus::NotEnoughUpgradePoints);
        // Remembered so that the refused purchase can be shown to leave no entry in the economy
        // log.
        const size_t purchases = world.Player(0).economy.size();
        EXPECT_FALSE(scene.Shields().QueueNextStage(0));
        // A refused purchase reports the check that failed. Expecting it here also takes it out of
        // the capture, so the final ExpectNone still holds.
        capture.Expect({u"CanQueueNextStage(false, false, UISimulationContext::Simulation)"});
        EXPECT_EQ(world.Player(0).economy.size(), purchases);

        // The limit is worked out from the player's slot at each call, so changing the slot is
        // enough. Only the hardest of the two difficulties tried here lifts it.
        PlayerSetupSlot& slot = world.playerSetup.GetSlot(0);
        slot.status = PlayerSetupSlotStatus::AI;
        slot.aiDifficulty = PlayerAIDifficulty::Impossible;
        EXPECT_EQ(scene.Shields().GetCanQueueNextStageStatus(UISimulationContext::Simulation),
                  CanQueueNextStageStatus::CanQueue);
        slot.aiDifficulty = PlayerAIDifficulty::Hard;
        EXPECT_EQ(scene.Shields().GetCanQueueNextStageStatus(UISimulationContext::Simulation),
                  CanQueueNextStageStatus::NotEnoughUpgradePoints);
        // Requests sent but not yet executed count on this machine's screens only.
        scene.Shields().AddPendingQueueRequest(-1);
        // A pending -1 stands for a cancel that was sent: 3 queued less 1 is 2 for the user
        // interface, and 1 after the next request. The simulation stays at 3.
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(true, UISimulationContext::UserInterface), 2);
        scene.Armour().AddPendingQueueRequest(-1);
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(true, UISimulationContext::UserInterface), 1);
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(true, UISimulationContext::Simulation), 3);
        scene.Armour().OnPendingQueueRequestExecuted();
        // The armour line's pending request is dropped. The test cancelled nothing in the queue
        // itself, so the interface's count goes back up to 2.
        EXPECT_EQ(scene.starBase.GetUsedUpgradePoints(true, UISimulationContext::UserInterface), 2);
        capture.ExpectNone();
    }

    TEST(StarBase, RefusedRequestsChangeNothing)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(2);
        Scene scene(world);
        // Player 1 can pay, so the refusal below is due to ownership and not to money.
        world.Player(1).stocks = {1000.0f, 1000.0f, 1000.0f};

        // Another player's star base, a cancel with nothing queued, a cancel
        // in another player's name.
        EXPECT_FALSE(scene.Armour().QueueNextStage(1));
        EXPECT_FALSE(scene.Armour().CancelQueue(0));
        EXPECT_TRUE(world.Player(0).economy.empty());
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        // A copy, not a reference, so that the log can be compared with its earlier state after
        // the refused cancel.
        const std::vector<std::string> afterPurchase = world.Player(0).economy;
        EXPECT_FALSE(scene.Armour().CancelQueue(1));
        EXPECT_EQ(scene.Armour().GetQueuedStageCount(UISimulationContext::Simulation), 1);
        EXPECT_TRUE(world.Player(1).economy.empty());
        EXPECT_EQ(world.Player(0).economy, afterPurchase);
        // One report for each refused call, in the order of the calls. The successful purchase
        // between them adds none.
        capture.Expect({u"the acting player owns the star base", u"CanCancelQueue(false, UISimulationContext::Simulation)",
                        u"the acting player owns the star base"});
    }

    // Cancelling takes the last queued stage first. A refund entry holds the upgrade's ID, the
    // price in credits, metal and crystal, and the progress made.
    TEST(StarBase, CancellingRefundsWithTheProgressOfTheOnlyStage)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        const std::string id = std::to_string(scene.starBase.GetStarBaseUpgrade(0)->GetEntityID());

        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        RunUntil(world, scene.starBase, 0.5);
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        // One of two: the last one goes back untouched.
        ASSERT_TRUE(scene.Armour().CancelQueue(0));
        // Halfway through the only one.
        ASSERT_TRUE(scene.Armour().CancelQueue(0));
        const std::vector<std::string>& economy = world.Player(0).economy;
        // Guards the index below. Only the last two entries are compared, because the purchases
        // come before them in the log.
        ASSERT_GE(economy.size(), 2u);
        // Stage 2 was waiting behind stage 1, so its progress is 0. Stage 1 had run for half of
        // its one second, so its own is 0.5.
        EXPECT_EQ(economy[economy.size() - 2], "refund " + id + " 200 0 5 0");
        EXPECT_EQ(economy.back(), "refund " + id + " 100 10 0 0.5");
        EXPECT_EQ(scene.Armour().GetQueuedStageCount(UISimulationContext::Simulation), 0);
        capture.ExpectNone();
    }

    TEST(StarBase, BuildTimeScalarFollowsWhoOwnsTheWell)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        struct Case
        {
            const char* name;
            int wellOwner;
            float expected;
        };
        // Enemy 4 divided by the research multiplier 1 + 1; a speed modifier
        // of 1 halves every time.
        const Case cases[] = {{"neutral", -1, 3.0f}, {"own", 0, 0.5f}, {"enemy", 1, 2.0f}};
        // Each case needs a world of its own, because the well's owner is settled while the scene
        // is built.
        for (const Case& c : cases)
        {
            TestWorld world(2);
            world.constants.friendlyBuildTimeScalar = 0.5f;
            world.constants.enemyBuildTimeScalar = 4.0f;
            world.constants.neutralBuildTimeScalar = 3.0f;
            world.constants.moduleBuildRateGameSpeedScalar = 1.0f;
            // This modifier applies only at an enemy's well: the neutral 3 and the own 0.5 come
            // out undivided.
            world.Player(0).research[ResearchFloatModifierType::StarBaseBuildRateAtEnemyOrbitBodyAdjustment] = 1.0f;
            Scene scene(world, c.wellOwner);
            EXPECT_FLOAT_EQ(scene.starBase.GetBuildTimeScalar(), c.expected) << c.name;
            // The stage takes one second before scaling, so the times are 1.5 neutral, 0.25 own
            // and 1.0 enemy.
            EXPECT_FLOAT_EQ(scene.Armour().GetStageUpgradeTime(1), c.expected * 0.5f) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(StarBase, SpentPriceAndSaves)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        ASSERT_TRUE(scene.Armour().QueueNextStage(0));
        ASSERT_TRUE(scene.Shields().QueueNextStage(0));
        RunUntil(world, scene.starBase, 0.25);
        // The stage in work counts for what is left of it.
        const Price total = scene.starBase.GetTotalPrice();
        // A quarter of the armour stage is done, which leaves 75 of its 100 credits; the waiting
        // shield stage counts in full with 50. The tolerance of 1 is what one tick is worth.
        EXPECT_NEAR(total.m_Credits, 75.0f + 50.0f, 1.0f);
        EXPECT_NEAR(total.m_Metal, 7.5f, 0.1f);
        // Saves with one stage partly done and one waiting, so both states have to survive the
        // round trip.
        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }

    TEST(StarBase, ReleasingTheStarBaseReleasesItsUpgrades)
    {
        ReportCapture capture;
        StarBaseFixture fixture;
        TestWorld world(1);
        Scene scene(world);
        Entity* armour = scene.starBase.GetStarBaseUpgrade(0);
        // The ID is kept because the pointer must not be used once the upgrade is gone; looking
        // the ID up is how the test sees that it went.
        const int armourID = armour->GetEntityID();
        ASSERT_NE(armour, nullptr);
        world.ReleaseEntity(scene.starBase);
        // The upgrades its release lets go of go in the same flush.
        world.ProcessReleases();
        EXPECT_EQ(world.Find(armourID), nullptr);
        EXPECT_EQ(world.GetReleasedEntityCount(), 0);
        capture.ExpectNone();
    }
}
