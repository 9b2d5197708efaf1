// The shared test world and its stand-ins: what the later subsystems' tests
// rely on when they make entities from definition files, tick, pay, post
// game events and write the sync log.

#include "Engine/Archive/Archive.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A later subsystem's test class in small: made over a record by
        // definition name, with a saved value, a checksum and a sync-log line.
        class Beacon final : public Entity, public TestSavedState
        {
        public:
            // The constructor takes a StandInDef, the definition class that the tests below name
            // together with Beacon when they register it for a record type.
            explicit Beacon(StandInDef& def) : Entity(&def) {}
            KVAR_TEST_SAVED_STATE_ACCESSORS

            void Save(Archive& archive) override
            {
                int saved = charge;
                archive.WriteInt(u"charge", saved);
            }
            // Reads the same key that Save writes, so the two have to change together or the save
            // and load comparisons below fail.
            void Load(Archive& archive) override { archive.ReadInt(u"charge", charge); }
            // The charge alone makes the checksum. A negative charge wraps to a large unsigned
            // value, which the language defines.
            uint32_t GetCheckSum() const override { return uint32_t(charge); }
            void WriteCheckSumText() const override
            {
                // Both steps can give null: the entity may have no galaxy, and a plain Galaxy has
                // no checksum system. In either case no line is written.
                CheckSumSystem* log = GetGalaxy() != nullptr ? GetGalaxy()->GetCheckSumSystem() : nullptr;
                if (log != nullptr && log->IsSyncLogOpen())
                {
                    // Two 32-bit numbers take at most 11 characters each, so the longest line is 3
                    // + 11 + 3 + 11 + 1 = 29 characters plus the terminator, well inside 64.
                    char16_t line[64];
                    String::Format(StringBuffer(line, 64), u"BN:%d C:%d\n", GetEntityID(), charge);
                    log->WriteSyncLog(line);
                }
            }

            // Public so that a test can set it directly. It is the one value behind the save, the
            // checksum and the log line, so changing it must show in all three.
            int charge = 0;
        };

        // Builds a list with a single entry, so a test that fails on it can only have failed on
        // that subject and level.
        ResearchPrerequisites Needs(const char16_t* subject, int level)
        {
            ResearchPrerequisites prerequisites;
            prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(subject), level));
            return prerequisites;
        }
    }

    TEST(TestWorldSupport, EntitiesAreMadeByDefinitionNameFromHandWrittenFiles)
    {
        // Declared outside the inner block so that it is still listening while the world and the
        // definitions are torn down.
        ReportCapture capture;
        // Remembers which row Frigate has before the test classes replace it; the last lines
        // compare against this pointer.
        const EntityClassFactory::Row* frigateRow = EntityClassFactory::GetRow(EntityType::Frigate);
        {
            // Declared before the world and so destroyed after it: the definitions outlive the
            // entities that point at them. Classes are registered and files added first, and Load
            // comes last.
            TestDefinitions definitions;
            definitions.UseTestEntity(EntityType::Frigate);
            definitions.UseTestEntity(EntityType::Star);
            definitions.Register<Beacon, StandInDef>(EntityType::Quest);
            definitions.Add("Frigate_Scout", "entityType \"Frigate\"\r\nmass 2\r\nradius 5\r\n");
            definitions.Add("Star_Yellow", "entityType \"Star\"\r\nmass 1\r\nradius 40\r\n");
            definitions.Add("Quest_Beacon", "entityType \"Quest\"\r\n");
            definitions.Load();

            TestWorld world(2);
            TestEntity& star = world.Create<TestEntity>(u"Star_Yellow");
            TestEntity& scout = world.Create<TestEntity>(u"Frigate_Scout");
            Beacon& beacon = world.Create<Beacon>(u"Quest_Beacon");
            // Made by kind instead of by definition name, to show that both ways draw on the same
            // run of IDs.
            TestEntity& plain = world.Create(TestKind::Planet);
            EXPECT_EQ(scout.GetKinds(), KindsOf(EntityType::Frigate));
            EXPECT_NE(scout.GetIFrigatePtr(), nullptr);
            EXPECT_NE(scout.GetIRigidBodyPtr(), nullptr);
            // A frigate has the frigate and rigid body interfaces but is no orbit body, so this
            // one must come back null.
            EXPECT_EQ(scout.GetIOrbitBodyPtr(), nullptr);
            EXPECT_NE(star.GetIStarPtr(), nullptr);
            EXPECT_EQ(scout.rigidBodyDefinition.GetMass(), 2.0f);
            EXPECT_EQ(scout.radius, 5.0f);
            EXPECT_EQ(std::u16string(scout.GetDef()->name.GetText()), u"Frigate_Scout");
            // IDs start at 1 and follow the order of creation, whichever Create was used. Later
            // tests rely on this when they look up entity 1 or expect ID 2.
            EXPECT_EQ((std::vector<int>{star.GetEntityID(), scout.GetEntityID(), beacon.GetEntityID(),
                                        plain.GetEntityID()}),
                      (std::vector<int>{1, 2, 3, 4}));

            // A parent, an owner and a charge other than 0 give the save and load below something
            // to lose.
            scout.SetParent(&star);
            scout.SetPlayerIndex(1, 0);
            beacon.charge = 7;
            // Four entities exist but only the beacon adds a line: ID 3, charge 7.
            EXPECT_EQ(world.CaptureSyncLog(), "BN:3 C:7\n");
            ExpectSaveLoadSave(world);

            // The form without a class answers an unknown name with null and a report.
            EXPECT_EQ(world.Create(u"Frigate_Missing"), nullptr);
            capture.Expect({u"no definition of that name"});
            // The form with a class throws when the definition makes another class than the one
            // asked for, and it does so without a report, as the next line checks.
            EXPECT_THROW(world.Create<TestEntity>(u"Quest_Beacon"), std::logic_error);
            capture.ExpectNone();
        }
        // The block has ended, so the test classes are unregistered and the earlier row is back.
        // The global entity system must be null again too, or the next test would start with a
        // stale world.
        EXPECT_EQ(EntityClassFactory::GetRow(EntityType::Frigate), frigateRow);
        EXPECT_EQ(g_EntitySystem, nullptr);
    }

    TEST(TestWorldSupport, TheSaveHarnessComparesTheSyncLogOfTheLoadedWorld)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        definitions.Register<Beacon, StandInDef>(EntityType::Quest);
        definitions.Add("Quest_Beacon", "entityType \"Quest\"\r\n");
        definitions.Load();
        TestWorld world;
        world.Create<Beacon>(u"Quest_Beacon").charge = 3;
        // Beacon checks IsSyncLogOpen before it writes, so a closed log captures as empty text. It
        // is opened again because the comparison below needs a real line.
        world.SyncLog().isOpen = false;
        EXPECT_EQ(world.CaptureSyncLog(), "");
        world.SyncLog().isOpen = true;

        const std::string saved = WriteArchiveFile(world, u"world", ArchiveForm::Text, true);
        TestWorld loaded;
        ReadArchiveFile(saved, loaded, u"world", true);
        EXPECT_EQ(loaded.CaptureSyncLog(), world.CaptureSyncLog());
        // The cast is unchecked. It holds because the beacon is the only entity and therefore has
        // ID 1.
        static_cast<Beacon&>(*loaded.Find(1)).charge = 4;
        // The changed charge shows up in the captured text, which proves that the equality above
        // compares live values and not two empty logs.
        EXPECT_EQ(loaded.CaptureSyncLog(), "BN:1 C:4\n");
        capture.ExpectNone();
    }

    TEST(TestWorldSupport, ATickReleasesThenAdvancesTheTimeSystemByOneTickOfAHundredthOfASecond)
    {
        ReportCapture capture;
        // Values other than 0 make it visible that a new world resets the clock and that its end
        // puts these back.
        g_TimeSystem.SetGameTime(57, 3.5);
        capture.TakeAll(); // the time system's line
        {
            TestWorld world;
            EXPECT_EQ(g_TimeSystem.GetGameTimeTick(), 0);
            EXPECT_EQ(g_TimeSystem.GetGameSeconds(), 0.0);
            TestEntity& star = world.Create(TestKind::Star);
            TestEntity& ship = world.Create(TestKind::Frigate);
            ship.SetParent(&star);
            world.ReleaseEntity(ship);
            // Releasing only marks the ship: it still counts until the next tick, so there are 2
            // entities here and 1 after the loop.
            EXPECT_EQ(world.Entities().size(), 2u);
            double seconds = 0.0;
            for (int i = 0; i < 100; ++i)
            {
                world.Tick();
                // Adds up the same rounded step as the clock. 0.01f is slightly below 0.01, so a
                // hundred of them give about 0.99999998, and an exact comparison with 1.0 would
                // fail.
                seconds += double(0.01f);
            }
            EXPECT_EQ(world.Entities().size(), 1u);
            // The release must also take the ship out of its parent's children, or the star would
            // keep a pointer to an entity that is gone.
            EXPECT_TRUE(star.GetChildren().IsEmpty());
            EXPECT_EQ(world.GetTickCount(), 100);
            EXPECT_EQ(g_TimeSystem.GetGameTimeTick(), 100);
            EXPECT_EQ(g_TimeSystem.GetGameSeconds(), seconds);
            EXPECT_NEAR(g_TimeSystem.GetGameSeconds(), 1.0, 1e-6);
        }
        // The world has ended and given back the time set before it was made.
        EXPECT_EQ(g_TimeSystem.GetGameTimeTick(), 57);
        EXPECT_EQ(g_TimeSystem.GetGameSeconds(), 3.5);
        // The time system is global, so it is set back to zero for the tests that run after this
        // one; the report that this causes is then taken.
        g_TimeSystem.SetGameTime(0, 0.0);
        capture.TakeAll();
        capture.ExpectNone();
    }

    TEST(TestWorldSupport, TheTestPlayerPaysFromItsStocksAndRecordsEveryPurchaseRefundAndBooking)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = world.Create(TestKind::Frigate);
        TestPlayer& player = world.Player(0);
        // In the order Credits, Metal, Crystal, the same as the amounts in a Price.
        player.stocks = {100.0f, 50.0f, 0.0f};

        // A price equal to the stock can be paid.
        EXPECT_TRUE(player.CanMakePurchase(Price(100.0f, 50.0f, 0.0f), true, UISimulationContext::Simulation));
        // A negative amount costs nothing, so it passes even with no crystal in stock.
        EXPECT_TRUE(player.CanMakePurchase(Price(0.0f, 0.0f, -5.0f), true, UISimulationContext::Simulation));
        // Short of credits (100.5 against 100) and of crystal (1 against 0), yet no message is
        // recorded, because the second argument is false.
        EXPECT_FALSE(player.CanMakePurchase(Price(100.5f, 0.0f, 1.0f), false, UISimulationContext::Simulation));
        // Every ordered comparison with NaN is false, so a test of the form "price above stock"
        // would let it through. It has to be refused.
        EXPECT_FALSE(player.CanMakePurchase(Price(std::nanf(""), 0.0f, 0.0f), false, UISimulationContext::Simulation));
        EXPECT_FALSE(player.CanMakePurchase(Price(0.0f, 0.0f, 1.0f), true, UISimulationContext::UserInterface));
        EXPECT_EQ(player.messages, (std::vector<std::string>{"BuyNoCrystal"}));

        player.MakePurchase(Price(60.0f, 10.0f, 0.0f), ResourceChangeContext::LostToShipPurchase);
        // With the Invalid context the purchase is recorded and paid, but no booking lines follow
        // it.
        player.MakePurchase(Price(5.0f, 0.0f, 0.0f), ResourceChangeContext::Invalid);
        player.RefundPurchase(&ship, Price(20.0f, 4.0f, 0.0f), 0.25f);
        // Without an entity the refund line shows -1 in place of an ID.
        player.RefundPurchase(nullptr, Price(1.0f, 0.0f, 0.0f), 1.0f);
        player.AddResourceAmount(Resource::Crystal, 7.5f, ResourceChangeContext::GainedFromBuff);
        EXPECT_EQ(player.economy, (std::vector<std::string>{
                                      "purchase 60 10 0 LostToShipPurchase",
                                      "book LostToShipPurchase Credits -60",
                                      "book LostToShipPurchase Metal -10",
                                      "book LostToShipPurchase Crystal 0",
                                      "purchase 5 0 0 Invalid",
                                      "refund 1 20 4 0 0.25",
                                      "refund -1 1 0 0 1",
                                      "book GainedFromBuff Crystal 7.5",
                                  }));
        // 100 - 60 - 5 = 35: the refunds are recorded but add nothing to the stocks. Metal is 50 -
        // 10 = 40 for the same reason.
        EXPECT_EQ(player.GetResourceAmount(Resource::Credits), 35.0f);
        EXPECT_EQ(player.GetResourceAmount(Resource::Metal), 40.0f);
        EXPECT_EQ(player.GetResourceAmount(Resource::Crystal), 7.5f);
        capture.ExpectNone();
    }

    TEST(TestWorldSupport, PrerequisitesAreMetByResearchedLevelsAndQueuedOnesWhenCounted)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestPlayer& player = world.Player(0);
        // One level researched and one queued: together they reach the 2 that hulls2 asks for,
        // while the researched one alone does not.
        player.researchLevels[u"ResearchSubject_Hulls"] = 1;
        player.queuedLevels[u"ResearchSubject_Hulls"] = 1;
        const ResearchPrerequisites none;
        const ResearchPrerequisites hulls2 = Needs(u"ResearchSubject_Hulls", 2);
        const ResearchPrerequisites shields1 = Needs(u"ResearchSubject_Shields", 1);

        EXPECT_TRUE(player.ArePrerequisitesMet(none, false, true));
        EXPECT_TRUE(player.ArePrerequisitesMet(hulls2, true, true));
        // With both flags false the queued level is left out, 1 falls short of 2, and no message
        // is recorded.
        EXPECT_FALSE(player.ArePrerequisitesMet(hulls2, false, false));
        EXPECT_FALSE(player.ArePrerequisitesMet(shields1, true, true));
        // Only the shields refusal left a message; it names the missing subject and the level
        // needed.
        EXPECT_EQ(player.messages, (std::vector<std::string>{"ResearchNeedPrerequisite ResearchSubject_Shields 1"}));
        player.UpdateFieldTiers();
        EXPECT_EQ(player.fieldTierUpdates, 1);

        // Before the players exist a player has nothing: only what costs and
        // needs nothing passes.
        const IPlayer neutral;
        EXPECT_TRUE(neutral.ArePrerequisitesMet(none, true, true));
        EXPECT_FALSE(neutral.ArePrerequisitesMet(shields1, true, true));
        EXPECT_TRUE(neutral.CanMakePurchase(Price(0.0f, -1.0f, 0.0f), true, UISimulationContext::Simulation));
        EXPECT_FALSE(neutral.CanMakePurchase(Price(0.0f, 0.0f, 0.5f), true, UISimulationContext::Simulation));
        // The base class must refuse NaN as well, just as the test player does.
        EXPECT_FALSE(neutral.CanMakePurchase(Price(0.0f, std::nanf(""), 0.0f), true, UISimulationContext::Simulation));
        EXPECT_EQ(neutral.GetResourceAmount(Resource::Credits), 0.0f);
        EXPECT_EQ(neutral.GetResearchFloatModifier(ResearchFloatModifierType::MassReduction), 0.0f);
        capture.ExpectNone();
    }

    TEST(TestWorldSupport, GameEventsAreRecordedWithTheirGameTimeAndGoNowhereWithoutAGameCore)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& ship = world.Create(TestKind::Frigate);
        // Moves the clock away from zero, so that an event stamped with no time at all would not
        // pass the check below.
        for (int i = 0; i < 150; ++i)
        {
            world.Tick();
        }
        world.GetGameEventSystem()->AddGameEvent(GameEvent(GameEventType::NoValidPath, u"Scout", &ship));
        world.GetGameEventSystem()->AddGameEvent(GameEvent(GameEventType::Ping, nullptr, nullptr));
        // Each line holds the type, the entity's ID or -1, and the text. A null text leaves the
        // line ending in a space.
        EXPECT_EQ(world.GameEvents().lines, (std::vector<std::string>{"NoValidPath 1 Scout", "Ping -1 "}));
        EXPECT_EQ(world.GameEvents().events[0].gameTime, float(g_TimeSystem.GetGameSeconds()));

        const Galaxy none;
        // A galaxy on its own has neither system, which is why callers such as Beacon check for
        // null first.
        EXPECT_EQ(none.GetGameEventSystem(), nullptr);
        EXPECT_EQ(none.GetCheckSumSystem(), nullptr);
        capture.ExpectNone();
    }

    TEST(TestWorldSupport, OrbitBodyKnowledgeIsSavedAndCounted)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& planet = world.Create(TestKind::Planet);
        const uint32_t empty = world.GetCheckSum();
        TestEntity& enemy = world.Create(TestKind::Frigate);
        enemy.SetPlayerIndex(0, 0);
        // The ship belongs to player 0 and sits at the planet, which is what makes it an
        // attackable enemy child in player 1's knowledge after loading.
        enemy.SetParent(&planet);
        PlayerOrbitBodyInfo& knowledge = world.Knowledge(planet).Get(1);
        knowledge.SetExplored(true);
        knowledge.SetLastDetectedPlayerOwnerIndex(0);
        EXPECT_NE(world.GetCheckSum(), empty);

        const std::string saved = WriteArchiveFile(world, u"world", ArchiveForm::Text, true);
        TestWorld loaded(2);
        ReadArchiveFile(saved, loaded, u"world", true);
        // The planet was made first and keeps ID 1 through the save; the ship keeps ID 2.
        const PlayerOrbitBodyInfo& read = loaded.Knowledge(*loaded.Find(1)).Get(1);
        EXPECT_TRUE(read.IsExplored());
        EXPECT_EQ(read.GetLastDetectedPlayerOwnerIndex(), 0);
        EXPECT_EQ(IDs(read.GetAttackableEnemyChildren()), std::vector<int>{2});
        // Knowledge is kept per player: what player 1 explored must not leak into player 0's
        // entry.
        EXPECT_FALSE(loaded.Knowledge(*loaded.Find(1)).Get(0).IsExplored());
        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }
}
