// The end-of-game rules of the galaxy setup over a world of players in AI
// slots, each with one planet: who loses, who wins by diplomacy or as the
// last allies, and what the chat, the game-over window, the achievements,
// the player screen and the players' diplomacy hear of it.

#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Kvar::GalaxySetup;
    using Kvar::IPlayer;
    using Kvar::NumberOfVictors;
    using Kvar::PlayerSetupSlotStatus;
    using Kvar::Test::ReportCapture;
    using Kvar::Test::TestEntity;
    namespace TestKind = Kvar::Test::TestKind;
    using Kvar::Test::TestPlayer;
    using Kvar::Test::TestStringTable;
    using Kvar::Test::TestWorld;

    class EndOfGame : public ::testing::Test
    {
    protected:
        // Players 0 to count - 1 in AI slots, named "P<index>", each owning
        // one planet; the game time at tick 0.
        void Start(int count)
        {
            m_Planets.clear();
            m_pWorld.reset();
            m_pWorld = std::make_unique<TestWorld>(count);
            for (int i = 0; i < count; ++i)
            {
                world().playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
                TestPlayer& player = world().Player(i);
                player.SetIndex(i);
                player.SetIdentityWithTheme(Name(i).c_str(), u"", u"", 0, u"", 0);
                TestEntity& planet = world().Create(TestKind::Planet);
                planet.SetPlayerIndex(i, 0);
                m_Planets.push_back(&planet);
            }
            world().playerSystem.SetPlayerSetup(world().playerSetup);
            capture.TakeAll();
        }

        static std::u16string Name(int index) { return u"P" + std::u16string(1, char16_t(u'0' + index)); }

        TestWorld& world() { return *m_pWorld; }
        GalaxySetup& setup() { return world().GetGalaxySetup(); }
        TestPlayer& player(int index) { return world().Player(index); }

        void Ally(int a, int b)
        {
            player(a).peaceTreaty.insert(b);
            player(b).peaceTreaty.insert(a);
        }
        void LosePlanet(int index) { m_Planets[size_t(index)]->SetPlayerIndex(-1, 0); }

        // The rules as the galaxy tick runs them at that tick.
        void RunAt(int tick)
        {
            ReportCapture announcement;
            Kvar::g_TimeSystem.SetGameTime(tick, tick * 0.01);
            announcement.TakeAll();
            setup().UpdateVictoryConditions(world());
        }

        // The texts of the two table entries.
        void UseTexts(const char* defeated, const char* won)
        {
            m_pStrings.reset();
            m_pStrings = std::make_unique<TestStringTable>(std::vector<std::pair<std::string, std::string>>{
                {"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", defeated}, {"IDS_GALAXYSKIRMISH_PLAYERHASWON", won}});
        }

        // What the player's diplomacy and quests heard of the end of the game
        // (not the pacts or refreshes that a loss of planets brings).
        std::vector<std::string> EndOfGameHeard(int index)
        {
            std::vector<std::string> heard;
            for (const std::string& line : player(index).diplomacyAI)
            {
                if (line == "stop" || line == "victory-step" || line.rfind("defeated ", 0) == 0)
                {
                    heard.push_back(line);
                }
            }
            return heard;
        }

        std::vector<int> Statuses()
        {
            std::vector<int> statuses;
            for (int i = 0; i < world().GetPlayerCount(); ++i)
            {
                statuses.push_back(player(i).GetVictoryStatus());
            }
            return statuses;
        }

        ReportCapture capture;

    private:
        std::unique_ptr<TestStringTable> m_pStrings = std::make_unique<TestStringTable>(
            std::vector<std::pair<std::string, std::string>>{
                {"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", "%s has been defeated"},
                {"IDS_GALAXYSKIRMISH_PLAYERHASWON", "%s has won"}});
        std::unique_ptr<TestWorld> m_pWorld;
        std::vector<TestEntity*> m_Planets;
    };

    // Only on ticks that are multiples of 100; a player without planets is
    // defeated once: one chat line, its computer player stopped, the player
    // screen drawn again and every player's quests told; the local player's
    // defeat opens the game-over window.
    TEST_F(EndOfGame, APlayerWithoutPlanetsIsDefeatedOnceOnTheHundredthTick)
    {
        Start(3);
        LosePlanet(1);
        world().localPlayerIndex = 1;
        RunAt(150);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Statuses());
        EXPECT_TRUE(world().planetNotices.empty());

        RunAt(200);
        EXPECT_EQ((std::vector<int>{0, 2, 0}), Statuses());
        EXPECT_EQ(1, player(1).GetVictoryKind());
        EXPECT_EQ((std::vector<std::string>{"chat P1 has been defeated"}), world().planetNotices);
        EXPECT_EQ((std::vector<std::string>{"game over", "player screen"}), world().endOfGame);
        EXPECT_EQ((std::vector<std::string>{"stop", "defeated 1"}), EndOfGameHeard(1));
        EXPECT_EQ((std::vector<std::string>{"defeated 1"}), EndOfGameHeard(0));

        RunAt(300);
        EXPECT_EQ(1u, world().planetNotices.size());
        capture.ExpectNone();
    }

    // The galaxy tick's diplomatic step: while the option is on, the
    // diplomacy of every normal player still playing takes its step.
    TEST_F(EndOfGame, TheDiplomaticStepIsTakenByThePlayersStillPlaying)
    {
        Start(4);
        world().playerSetup.GetSlot(2).status = PlayerSetupSlotStatus::Human;
        world().isNetworkGame = true;
        player(3).SetLost(1);
        setup().UpdateDiplomaticVictorySteps(world());
        EXPECT_TRUE(EndOfGameHeard(0).empty());

        setup().gameOptions.diplomaticVictoryEnabled = true;
        setup().UpdateDiplomaticVictorySteps(world());
        const std::vector<std::string> step = {"victory-step"};
        EXPECT_EQ(step, EndOfGameHeard(0));
        EXPECT_EQ(step, EndOfGameHeard(1));
        // A human who left the network game, and a player who lost, take none.
        EXPECT_TRUE(EndOfGameHeard(2).empty());
        EXPECT_TRUE(EndOfGameHeard(3).empty());
        capture.ExpectNone();
    }

    // A preview, a tutorial and the debug switch each stop every rule; a
    // recorded game played back opens no game-over window; outside the
    // running simulation nobody else hears of the defeat.
    TEST_F(EndOfGame, PreviewTutorialAndDebugSwitchStopTheRules)
    {
        const std::vector<std::pair<const char*, std::function<void(TestWorld&)>>> stops = {
            {"preview", [](TestWorld& w) { w.GetGalaxySetup().isPreview = true; }},
            {"tutorial", [](TestWorld& w) { w.GetGalaxySetup().tutorialType = 0; }},
            {"debug switch", [](TestWorld& w) { w.areWinLostConditionsIgnored = true; }},
        };
        for (const auto& [name, stop] : stops)
        {
            SCOPED_TRACE(name);
            Start(2);
            LosePlanet(0);
            stop(world());
            RunAt(100);
            EXPECT_EQ((std::vector<int>{0, 0}), Statuses());
        }

        Start(2);
        LosePlanet(0);
        world().localPlayerIndex = 0;
        world().isPlayingBackRecording = true;
        world().isSimulationRunning = false;
        RunAt(100);
        EXPECT_EQ(IPlayer::VICTORY_LOST, player(0).GetVictoryStatus());
        EXPECT_EQ((std::vector<std::string>{"achievement won 1"}), world().endOfGame);
        EXPECT_EQ((std::vector<std::string>{"stop"}), EndOfGameHeard(0));
        capture.ExpectNone();
    }

    // With teams locked a player holds on while an ally (a mutual peace
    // treaty) owns a planet; a one-sided treaty is no alliance.
    TEST_F(EndOfGame, LockedTeamsKeepAPlanetlessPlayerWhoseAllyHoldsAPlanet)
    {
        Start(3);
        setup().gameOptions.areTeamsLocked = true;
        setup().gameOptions.numberOfVictors = NumberOfVictors::Locked;
        Ally(0, 1);
        player(2).peaceTreaty.insert(0);
        LosePlanet(0);
        setup().CheckDefeatedPlayers(world());
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Statuses());
        LosePlanet(1);
        setup().CheckDefeatedPlayers(world());
        EXPECT_EQ((std::vector<int>{2, 2, 0}), Statuses());

        // Unlocked, the planetless player falls alone.
        Start(2);
        Ally(0, 1);
        LosePlanet(0);
        setup().CheckDefeatedPlayers(world());
        EXPECT_EQ((std::vector<int>{2, 0}), Statuses());
        capture.ExpectNone();
    }

    // Four players in Human or AI slots at a multiplier of 100 need 400
    // points; the winner's still-playing allies win with it, every other
    // undecided player loses by diplomacy. Without the option nothing happens.
    TEST_F(EndOfGame, DiplomaticVictoryNeedsThePlayerCountTimesTheMultiplier)
    {
        Start(5);
        world().playerSetup.GetSlot(4).status = PlayerSetupSlotStatus::Closed;
        world().playerSystem.SetPlayerSetup(world().playerSetup);
        for (int i = 0; i < 5; ++i)
        {
            player(i).diplomaticVictoryMultiplier = 100.0f;
        }
        Ally(0, 1);
        player(0).diplomaticPoints = 400.0f;
        setup().CheckDiplomaticVictory(world());
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), Statuses());

        setup().gameOptions.diplomaticVictoryEnabled = true;
        player(0).diplomaticPoints = 399.0f;
        setup().CheckDiplomaticVictory(world());
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), Statuses());

        player(0).diplomaticPoints = 400.0f;
        setup().CheckDiplomaticVictory(world());
        // Player 4's slot is closed: it takes no part and is not defeated.
        EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 0}), Statuses());
        for (int i : {0, 1, 2, 3})
        {
            EXPECT_EQ(2, player(i).GetVictoryKind()) << i;
        }
        EXPECT_EQ((std::vector<std::string>{"chat P0 has won", "chat P1 has won", "chat P2 has been defeated",
                                            "chat P3 has been defeated"}),
                  world().planetNotices);
        EXPECT_EQ((std::vector<std::string>{"achievement won 0", "achievement won 1", "player screen", "player screen"}),
                  world().endOfGame);
        capture.ExpectNone();
    }

    // A tuning that asks for no points (none loaded gives a multiplier of
    // 0) makes nobody a winner with the 0 points every player starts with.
    TEST_F(EndOfGame, NoDiplomaticVictoryWhenTheTuningAsksForNoPoints)
    {
        Start(3);
        setup().gameOptions.diplomaticVictoryEnabled = true;
        for (int i = 0; i < 3; ++i)
        {
            player(i).diplomaticVictoryMultiplier = 0.0f;
        }
        player(1).diplomaticPoints = 50.0f;
        setup().CheckDiplomaticVictory(world());
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Statuses());
        EXPECT_TRUE(world().planetNotices.empty());
        capture.ExpectNone();
    }

    // The survivors must all be allies and no more than the option lets
    // win: "Two" lets two allies win, not three; "Locked" lets any number.
    // The winners are every undecided player in the game, by arms.
    TEST_F(EndOfGame, AlliedVictoryCountsTheSurvivorsAgainstTheOption)
    {
        struct Case
        {
            NumberOfVictors::Enum victors;
            int allies;
            bool wins;
        };
        const Case cases[] = {
            {NumberOfVictors::One, 1, true},   {NumberOfVictors::One, 2, false},  {NumberOfVictors::Two, 2, true},
            {NumberOfVictors::Two, 3, false},  {NumberOfVictors::Three, 3, true}, {NumberOfVictors::Locked, 4, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.victors) + " " + std::to_string(c.allies));
            Start(4);
            setup().gameOptions.numberOfVictors = c.victors;
            for (int i = 1; i < c.allies; ++i)
            {
                for (int j = 0; j < i; ++j)
                {
                    Ally(i, j);
                }
            }
            for (int i = c.allies; i < 4; ++i)
            {
                LosePlanet(i);
            }
            setup().CheckDefeatedPlayers(world());
            setup().CheckAlliedVictory(world());
            for (int i = 0; i < c.allies; ++i)
            {
                EXPECT_EQ(c.wins ? IPlayer::VICTORY_WON : IPlayer::VICTORY_PLAYING, player(i).GetVictoryStatus());
            }
        }

        // Two survivors that are not allies: no victory.
        Start(2);
        setup().gameOptions.numberOfVictors = NumberOfVictors::Locked;
        setup().CheckAlliedVictory(world());
        EXPECT_EQ((std::vector<int>{0, 0}), Statuses());
        capture.ExpectNone();
    }

    // Still playing: in the game, not lost, and a computer player or a
    // human still present; a human of a network game is present while its
    // slot carries a network player ID.
    TEST_F(EndOfGame, StillPlayingReadsTheSlotAndWhetherTheGameIsNetworked)
    {
        Start(1);
        Kvar::PlayerSetupSlot& slot = world().playerSetup.GetSlot(0);
        struct Case
        {
            int status;
            bool isNetworkGame;
            int networkPlayerID;
            bool lost;
            bool stillPlaying;
        };
        const int none = Kvar::PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        const Case cases[] = {
            {PlayerSetupSlotStatus::AI, true, none, false, true},
            {PlayerSetupSlotStatus::Human, false, none, false, true},
            {PlayerSetupSlotStatus::Human, true, 7, false, true},
            {PlayerSetupSlotStatus::Human, true, none, false, false},
            {PlayerSetupSlotStatus::Closed, false, none, false, false},
            {PlayerSetupSlotStatus::Available, false, none, false, false},
            // Lost stays lost for the rest of the table.
            {PlayerSetupSlotStatus::AI, false, none, true, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.networkPlayerID));
            slot.status = c.status;
            slot.networkPlayerID = c.networkPlayerID;
            world().isNetworkGame = c.isNetworkGame;
            if (c.lost)
            {
                player(0).SetLost(1);
            }
            EXPECT_EQ(c.stillPlaying, GalaxySetup::IsPlayerStillPlaying(player(0)));
        }
        capture.ExpectNone();
    }

    // A table text whose one conversion is not "%s" is shown as it stands,
    // never used as a format with the name.
    TEST_F(EndOfGame, ATableTextThatIsNoNameFormatIsShownAsItStands)
    {
        UseTexts("%d fell", "%s and %s won");
        Start(2);
        LosePlanet(1);
        RunAt(0);
        EXPECT_EQ((std::vector<std::string>{"chat %d fell", "chat %s and %s won"}), world().planetNotices);
        capture.ExpectNone();
    }
}
