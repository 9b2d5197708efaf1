/*
 * Feeds destroyed capital ships to a player's resurrection record and checks what it keeps, hands
 * back, adds to the checksum and saves. A released ship leaves its type and level in the record,
 * and taking a level uses the record up. The last test is separate: it follows a player's reported
 * ticks and how far that machine trails.
 */
#include "Game/Player/PlayerShipResurrection.h"

#include "Engine/Archive/CheckSum.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Player/PlayerSimulation.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // A destroyed capital ship of a type, at a level, owned by a player of the running world.
        class LostShip final : public Entity, public ICapitalShip, public IPlayerOwned
        {
        public:
            LostShip(Kvar::Test::StandInDef& def, int owner, int level)
                : Entity(&def)
                , IPlayerOwned(this)
                , m_Level(level)
            {
                SetPlayerIndex(owner, 0);
            }
            KVAR_ENTITY_ACCESSORS(ICapitalShip)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            int GetExperienceLevel() const override { return m_Level; }

        private:
            int m_Level;
        };

        // Hands out three shared definitions in turn. A fourth call gets the first one again and
        // renames it, so no more than three types can be in use at once.
        Kvar::Test::StandInDef& ShipType(const char16_t* name)
        {
            static Kvar::Test::StandInDef defs[3];
            static int used = 0;
            Kvar::Test::StandInDef& def = defs[used++ % 3];
            def.name = EntityDefName(name);
            return def;
        }
    }

    TEST(PlayerShipResurrection, KeepsTheHighestLevelPerTypeAndGivesItBackOnce)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        Kvar::Test::StandInDef& cruiser = ShipType(u"CapitalA");
        PlayerShipResurrection resurrection(&world.Player(1));
        // The ship lost later has the lower level and must not replace the 4. Each ship is gone at
        // the end of its pass, while its definition lives on.
        for (int level : {4, 2})
        {
            LostShip ship(cruiser, 1, level);
            resurrection.OnEntityReleased(ship);
        }
        // Level 8 would win, but this ship belongs to player 0 and the record to player 1, so it
        // is ignored.
        LostShip otherOwners(cruiser, 0, 8);
        resurrection.OnEntityReleased(otherOwners);
        ASSERT_EQ(1, resurrection.GetDeadShipLevelInfos().Size());
        EXPECT_EQ(4, resurrection.FindDeadShipLevelInfo(EntityDefName(u"CapitalA"))->level);

        uint32_t expected = 0;
        CalculateStringCheckSum(expected, u"CapitalA");
        // The checksum is that of the type name plus the recorded level, here 4.
        EXPECT_EQ(expected + 4, resurrection.GetCheckSum());

        // The higher of the asked and the recorded level is given. Asking for 5 beats the recorded
        // 4 and leaves it in place. Asking for 1 then gives 4 and uses it up, so the next call
        // gets just the 1 it asked for.
        EXPECT_EQ(5, resurrection.TakeResurrectionLevel(EntityDefName(u"CapitalA"), 5));
        EXPECT_EQ(4, resurrection.TakeResurrectionLevel(EntityDefName(u"CapitalA"), 1));
        EXPECT_EQ(1, resurrection.TakeResurrectionLevel(EntityDefName(u"CapitalA"), 1));
        EXPECT_EQ(0, resurrection.FindDeadShipLevelInfo(EntityDefName(u"CapitalA"))->level);
        // A type without a record gets the level asked for.
        EXPECT_EQ(2, resurrection.TakeResurrectionLevel(EntityDefName(u"CapitalB"), 2));
        capture.ExpectNone();
    }

    TEST(PlayerShipResurrection, RecordsNineTypesAndSavesThem)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(1);
        PlayerShipResurrection resurrection(&world.Player(0));
        Kvar::Test::StandInDef def;
        // One definition is renamed for each ship, yet the records keep their own names. The tenth
        // type, CapitalJ, finds the list full and is dropped without a report.
        for (int i = 0; i < 10; ++i)
        {
            const std::u16string name = u"Capital" + std::u16string(1, char16_t(u'A' + i));
            def.name = EntityDefName(name.c_str());
            LostShip ship(def, 0, i + 1);
            resurrection.OnEntityReleased(ship);
        }
        EXPECT_EQ(PlayerShipResurrection::MAX_SHIP_TYPES, resurrection.GetDeadShipLevelInfos().Size());
        EXPECT_EQ(nullptr, resurrection.FindDeadShipLevelInfo(EntityDefName(u"CapitalJ")));

        const std::string text = Kvar::Test::WriteArchiveFile(resurrection, u"player", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos,
                  text.find("\tdeadShipLevelInfoCount 9\r\n\tdeadShipLevelInfo\r\n\t\tshipType \"CapitalA\"\r\n\t\tlevel 1\r\n"))
            << text;
        PlayerShipResurrection again(&world.Player(0));
        Kvar::Test::ReadArchiveFile(text, again, u"player", false);
        EXPECT_EQ(resurrection.GetCheckSum(), again.GetCheckSum());
        capture.ExpectNone();
    }

    TEST(PlayerSimulation, ATickReportKeepsHowFarTheMachineTrails)
    {
        Kvar::Test::ReportCapture capture;
        PlayerSimulation simulation;
        EXPECT_EQ(-1, simulation.GetLastKnownTick());
        EXPECT_EQ(-1, simulation.GetClientInfo().lastKnownTick);
        simulation.SetLastKnownTick(400, 0.02f, 480);
        EXPECT_EQ(80, simulation.GetTicksBehind());
        // The player's tick is ahead of the 480 compared with, and the result is 0 instead of -20.
        simulation.SetLastKnownTick(500, 0.03f, 480);
        EXPECT_EQ(0, simulation.GetTicksBehind());
        EXPECT_EQ(0.03f, simulation.GetLastSimulationUpdateTime());
        capture.ExpectNone();
        // A repeated tick is reported, but the distance is still worked out anew: 2000 - 500 =
        // 1500.
        simulation.SetLastKnownTick(500, 0.01f, 2000);
        capture.Expect({u"lastKnownTick < _lastKnownTick"});
        EXPECT_EQ(1500, simulation.GetTicksBehind());
        // The true distance is about twice what an int can hold, so it stops at the largest int.
        simulation.SetLastKnownTick(-2147483647, 0.0f, 2147483647);
        capture.Expect({u"lastKnownTick < _lastKnownTick"});
        EXPECT_EQ(2147483647, simulation.GetTicksBehind());

        PlayerClientInfo info;
        info.isLagging = true;
        info.latency = 0.25f;
        info.lastKnownTick = 77;
        info.userActionCount = 3.0f;
        Kvar::Test::ExpectArchiveRoundTrip(info, u"clientInfo");
        capture.ExpectNone();
    }
}
