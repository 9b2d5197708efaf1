#include "Game/Player/PlayerAI.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAISharedDef.h"
#include "Game/Player/PlayerSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/DebugTextCapture.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // Every weight of every style told apart: style * 100 + entry.
        PlayerAISharedDef NumberedSharedDef()
        {
            PlayerAISharedDef def;
            for (int style = 0; style < PlayerAIStyle::EnumSize; ++style)
            {
                for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
                {
                    def.tables[style].values[entry] = style * 100 + entry;
                }
            }
            return def;
        }
    }

    TEST(PlayerAISharedDef, FourStyleTablesRoundTripInBothFormsAndRandomStaysZero)
    {
        ReportCapture reports;
        PlayerAISharedDef def = NumberedSharedDef();
        const std::string text = WriteArchiveFile(def, u"playerAISharedDef", ArchiveForm::Text, false);
        EXPECT_EQ(std::string::npos, text.find("table-Random")) << text;
        EXPECT_NE(std::string::npos, text.find("\ttable-Aggressive\r\n\t\tBuildShip 100\r\n\t\tBuildModuleTactical 101\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\t\tUpgradePlanetInfastructure 407\r\n\t\tMaxBountyBidCount 408\r\n"
                                               "\t\tUpgradeStarBase 409\r\n\t\tBuildMines 410\r\n"))
            << text;
        ExpectArchiveRoundTrip(def, u"playerAISharedDef");

        PlayerAISharedDef read;
        ReadArchiveFile(WriteArchiveFile(def, u"playerAISharedDef", ArchiveForm::Binary, false), read,
                        u"playerAISharedDef", false);
        for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
        {
            EXPECT_EQ(read.tables[PlayerAIStyle::Random].values[entry], 0);
            EXPECT_EQ(read.tables[PlayerAIStyle::Economic].values[entry], 400 + entry);
        }
        EXPECT_EQ(read.GetTable(PlayerAIStyle::Random).values[PlayerAIStyleEntry::BuildShip], 0);
        reports.Expect({u"style != PlayerAIStyle::Random"});
    }

    TEST(PlayerAI, ARandomSlotPlaysTheStyleOfItsOffsetAndDifficultyScalesTheWeights)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(1);
        IPlayer& player = game.Player(0);
        PlayerSetupSlot& slot = game.World().playerSetup.GetSlot(0);
        slot.aiStyle = PlayerAIStyle::Random;
        const PlayerAIStyle::Enum byOffset[] = {PlayerAIStyle::Aggressive, PlayerAIStyle::Aggressive,
                                                PlayerAIStyle::Defensive,  PlayerAIStyle::Research,
                                                PlayerAIStyle::Economic,   PlayerAIStyle::Aggressive};
        for (int offset = 0; offset < 6; ++offset)
        {
            player.SetStyleRandomOffset(offset);
            EXPECT_EQ(player.GetStyle(), byOffset[offset]) << offset;
        }
        slot.aiStyle = PlayerAIStyle::Research;
        EXPECT_EQ(player.GetStyle(), PlayerAIStyle::Research);

        // No shared record: nothing to weigh.
        EXPECT_EQ(player.GetStyleValue(PlayerAIStyleEntry::BuildMines), 0);
        game.World().constants.playerAISharedDef = NumberedSharedDef();
        const int byDifficulty[] = {310, 310, 310, 310, 620, 930};
        for (int difficulty = 0; difficulty < PlayerAIDifficulty::EnumSize; ++difficulty)
        {
            slot.aiDifficulty = difficulty;
            EXPECT_EQ(player.GetStyleValue(PlayerAIStyleEntry::BuildMines), byDifficulty[difficulty]) << difficulty;
        }
    }

    TEST(PlayerAI, TheExpansionGateOpensOnceTheMinutesHavePassed)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& player = game.Player(0);
        g_TimeSystem.SetGameTime(0, 0.0);
        reports.TakeAll();
        EXPECT_FALSE(player.HasReachedExpansionGate(1, 0.0f));
        EXPECT_TRUE(player.HasReachedExpansionGate(0, 5.0f));
        g_TimeSystem.SetGameTime(1, 0.01);
        reports.TakeAll();
        EXPECT_TRUE(player.HasReachedExpansionGate(1, 0.0f));
        EXPECT_FALSE(player.HasReachedExpansionGate(1, 1.0f));
        g_TimeSystem.SetGameTime(0, 0.0);
        reports.TakeAll();
    }

    TEST(PlayerAI, AGalaxyStartDrawsTheStyleOffsetAndARaceWithoutShipsHasNoSpeed)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(10);
        IPlayer& player = game.Player(0);
        player.SetStyleRandomOffset(-1);
        player.OnGalaxyCreated();
        EXPECT_GE(player.GetStyleRandomOffset(), 0);
        EXPECT_LE(player.GetStyleRandomOffset(), 5);
        EXPECT_EQ(player.GetAverageShipSpeed(), 0.0f);
        EXPECT_EQ(player.GetSensorInfo().Size(), 10);
        // The diplomacy's sum holds its quest manager's eleven times, -1 while no quest was sent.
        EXPECT_EQ(std::u16string(player.GetCheckSumText().Get()),
                  u"PlayerAI: AI-0:0:0:0 MM[0] B[-7] P[982006204] ASS[-1]\n");
    }

    // A player the computer takes over is played and steered by it, at Hard
    // in its slot; a take-over without a slot leaves the setup alone.
    TEST(PlayerAI, TheComputerTakesAPlayerOverAtHard)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& player = game.Player(1);
        player.SetPlayerAIControlActive(false);
        player.SetUnitAIControlActive(false);
        PlayerSetupSlot& slot = game.World().playerSetup.GetSlot(1);
        slot.aiDifficulty = PlayerAIDifficulty::Easy;
        player.SetComputerControlled(&slot);
        EXPECT_TRUE(player.IsPlayerAIControlActive());
        EXPECT_TRUE(player.IsUnitAIControlActive());
        EXPECT_TRUE(player.AreUnitsControlledByAI());
        EXPECT_EQ(slot.aiDifficulty, PlayerAIDifficulty::Hard);
        EXPECT_EQ(player.GetComputerPlayerDifficulty(), PlayerAIDifficulty::Hard);

        IPlayer& other = game.Player(0);
        other.SetPlayerAIControlActive(false);
        other.SetComputerControlled(nullptr);
        EXPECT_TRUE(other.IsPlayerAIControlActive());
    }

    // The debug overlay shows the combat state, a fifth of the way across.
    TEST(PlayerAI, TheDebugLineShowsTheCombatState)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(1);
        DebugTextCapture text;
        game.Player(0).PlayerAI::RenderDebug();
        ASSERT_EQ(1u, text.Blocks().size());
        ASSERT_EQ(1u, text.Blocks()[0].lines.size());
        EXPECT_EQ(u"Player Owner Combat State: NONE", text.Blocks()[0].lines[0].text);
        EXPECT_EQ(10, text.Blocks()[0].position.y);
    }
}
