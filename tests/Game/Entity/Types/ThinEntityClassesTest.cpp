/*
 * Covers four small entity classes: pip clouds, planet bonuses, planet connections and star base
 * upgrades. Apart from the factory check, each test builds a fresh world with one definition per
 * class and creates the entities it needs. Most then compare checksums or the sync log with values
 * computed by hand, and several finish with a save and load of the whole world. They also state
 * which reports are expected, usually none.
 */
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PipCloud.h"
#include "Game/Entity/Types/PipCloudDef.h"
#include "Game/Entity/Types/PlanetBonus.h"
#include "Game/Entity/Types/PlanetBonusDef.h"
#include "Game/Entity/Types/PlanetConnection.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"
#include "Game/Entity/Types/StarBaseUpgrade.h"
#include "Game/Entity/Types/StarBaseUpgradeDef.h"

#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    using namespace Kvar::Test;

    namespace
    {
        struct ThinGame
        {
            // The stage count shapes the upgrade definition and is fixed once the records are
            // loaded, so a test that needs another count builds another game. Zero leaves the
            // upgrade without stages.
            explicit ThinGame(int stageCount = 3)
            {
                records.Register<PipCloud, PipCloudDef>(EntityType::PipCloud);
                records.Register<PlanetBonus, PlanetBonusDef>(EntityType::PlanetBonus);
                records.Register<PlanetConnection, PlanetConnectionDef>(EntityType::PlanetConnection);
                records.Register<StarBaseUpgrade, StarBaseUpgradeDef>(EntityType::StarBaseUpgrade);
                records.Add<PipCloudDef>(EntityType::PipCloud, u"CloudA");
                records.Add<PlanetBonusDef>(EntityType::PlanetBonus, u"BonusA");
                records.Add<PlanetConnectionDef>(EntityType::PlanetConnection, u"LaneA");
                auto& upgrade = records.Add<StarBaseUpgradeDef>(EntityType::StarBaseUpgrade, u"UpgradeA");
                for (int i = 0; i < stageCount; ++i)
                {
                    upgrade.starBaseUpgradeDef.stages.AddEmpty().upgradeTime = 1.0f;
                }
                records.Load();
                // Drops the reports from loading; the exact lists the tests expect later cover
                // only their own actions.
                capture.TakeAll();
            }

            ReportCapture capture;
            RecordDefinitions records;
            // Constructed before the constructor's body runs, so the definitions are loaded while
            // the world already exists. Being last, it is destroyed first, while its entities'
            // definitions are still there.
            TestWorld world{2};
        };
    }

    TEST(ThinEntityClasses, TheGameBuildsEachClass)
    {
        for (EntityType::Enum type : {EntityType::PipCloud, EntityType::PlanetBonus, EntityType::PlanetConnection,
                                      EntityType::StarBaseUpgrade})
        {
            // Needs no world: it asks only whether the factory has a create function for the type.
            EXPECT_NE(nullptr, EntityClassFactory::GetCreateFunction(type)) << type;
        }
    }

    TEST(ThinEntityClasses, APlanetBonusKeepsItsLevelAsItsWholeStateAndChecksum)
    {
        ThinGame g;
        PlanetBonus& bonus = g.world.Create<PlanetBonus>(u"BonusA");
        EXPECT_EQ(-1, bonus.GetLevelNeeded());
        // The initial level -1 is part of the world's sum as 0xFFFFFFFF. Subtracting it, with
        // unsigned wraparound, leaves the sum without the bonus, so level 3 must then give exactly
        // 3 more.
        const uint32_t before = g.world.GetCheckSum() - uint32_t(-1);
        bonus.SetLevelNeeded(3);
        EXPECT_EQ(before + 3u, g.world.GetCheckSum());
        // A planet bonus adds to the checksum but writes nothing to the sync log.
        EXPECT_EQ("", g.world.CaptureSyncLog());
        // The loaded world's checksum must equal this one's.
        ExpectSaveLoadSave(g.world);
        g.capture.Expect({});
    }

    TEST(ThinEntityClasses, StarBaseUpgradeIconsFollowTheNextStageAndStopAtTheLast)
    {
        struct Case
        {
            int stageCount;
            int pendingRequests;
            int iconStage;
        };
        // The icon stage is one past the pending requests, capped at the last index: with 3 stages
        // and 5 requests, 6 becomes 2. A single stage gives 0, and no stages give -1.
        for (const Case c : {Case{3, 0, 1}, Case{3, 1, 2}, Case{3, 5, 2}, Case{1, 0, 0}, Case{0, 0, -1}})
        {
            ThinGame g(c.stageCount);
            StarBaseUpgrade& upgrade = g.world.Create<StarBaseUpgrade>(u"UpgradeA");
            for (int i = 0; i < c.pendingRequests; ++i)
            {
                upgrade.AddPendingQueueRequest(1);
            }
            EXPECT_EQ(c.iconStage, upgrade.GetIconStage()) << c.stageCount << " stages, " << c.pendingRequests;
            // Without a stage there is no icon to take, so the getters must return null and not
            // index the empty list.
            if (c.iconStage < 0)
            {
                EXPECT_EQ(nullptr, upgrade.GetHUDIcon());
                EXPECT_EQ(nullptr, upgrade.GetSmallHUDIcon());
                EXPECT_EQ(nullptr, upgrade.GetInfoCardIcon());
            }
            g.capture.Expect({});
        }
    }

    TEST(ThinEntityClasses, AStarBaseUpgradeWritesItsChecksumWithoutALineBreak)
    {
        ThinGame g;
        StarBaseUpgrade& upgrade = g.world.Create<StarBaseUpgrade>(u"UpgradeA");
        // Compares the whole log, so a trailing line break or any other output would fail. The
        // upgrade is the only entity in this world.
        EXPECT_EQ("SU=" + std::to_string(int(upgrade.GetCheckSum())), g.world.CaptureSyncLog());
        ExpectSaveLoadSave(g.world);
        g.capture.Expect({});
    }

    // Each of the two calls reports a failed check whose text is "false", hence two entries; the
    // visibility question is still answered with false.
    TEST(ThinEntityClasses, APipCloudAskedForItsOwnIconReportsAndShowsNothing)
    {
        ThinGame g;
        PipCloud& cloud = g.world.Create<PipCloud>(u"CloudA");
        EXPECT_FALSE(cloud.IsIconVisible(CameraID::Main));
        cloud.DrawIcon(CameraID::Main, Point(), 1.0f);
        g.capture.Expect({u"false", u"false"});
    }

    TEST(ThinEntityClasses, APipCloudCountsItselfItsOwnerAndItsMembersButNotForTheSynchronisation)
    {
        ThinGame g;
        TestEntity& star = g.world.Create(TestKind::Star);
        TestEntity& ship = g.world.Create(TestKind::Frigate);
        // Taken after the star and the ship exist but before the cloud, so a later difference
        // could come only from the cloud or from filling it.
        const uint32_t withoutCloud = g.world.GetCheckSum();
        PipCloud& cloud = g.world.Create<PipCloud>(u"CloudA");
        EXPECT_EQ(uint32_t(cloud.GetEntityID()), cloud.GetCheckSum());
        cloud.SetContainerOwner(&star);
        cloud.AddEntity(ship);
        EXPECT_EQ(uint32_t(cloud.GetEntityID() + star.GetEntityID() + ship.GetEntityID()), cloud.GetCheckSum());
        // The null pointer keeps the cloud out of the world's checksum, although its own
        // GetCheckSum still adds up the three ids.
        EXPECT_EQ(nullptr, cloud.GetICheckSumPtr());
        EXPECT_EQ(withoutCloud, g.world.GetCheckSum());
        g.capture.Expect({});
    }

    TEST(ThinEntityClasses, ALaneCountsBothEndsAndSavesThemWithTheOtherClasses)
    {
        ThinGame g;
        TestEntity& starA = g.world.Create(TestKind::Star);
        TestEntity& starB = g.world.Create(TestKind::Star);
        // Moves one end 30 away, so the lane joins two separate positions.
        starB.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(30.0f, 0.0f, 0.0f));
        PlanetConnection& lane = g.world.Create<PlanetConnection>(u"LaneA");
        // The lane's own share is measured first, so the check after Setup sees only what the two
        // ends add.
        const uint32_t unconnected = lane.GetCheckSum();
        lane.Setup(&starA, PlanetConnectionType::PhaseLane, &starB);
        EXPECT_EQ(unconnected + uint32_t(starA.GetEntityID() + starB.GetEntityID()), lane.GetCheckSum());
        // Done after the checksum comparison, to give the lane more state for the save below.
        lane.AddCultureRate(&starA, 1, 2.0f);
        // The cloud's owner is one of the lane's ends, so the save holds two entities that refer
        // to the same star.
        g.world.Create<PipCloud>(u"CloudA").SetContainerOwner(&starB);
        g.world.Create<PlanetBonus>(u"BonusA").SetLevelNeeded(2);
        g.world.Create<StarBaseUpgrade>(u"UpgradeA");
        ExpectSaveLoadSave(g.world);
        g.capture.Expect({});
    }
}
