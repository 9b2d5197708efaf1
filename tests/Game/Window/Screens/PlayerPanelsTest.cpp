// The ranking and quest panels of the player pages and the cards the page's
// panels open, on the content set's page definition.

#include "Engine/Archive/BitStreamArchive.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerRankingType.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Support/PaintedItems.h"
#include "Support/QuestGame.h"
#include "Support/ReportCapture.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Keeps every command the page sends, as it would go on the wire.
        class SentCommands final : public HUDServices
        {
        public:
            // Writes the command out while it is at hand and copies the bytes, because the stream
            // ends with this call. The id and the bytes are added together, so ids[i] and wire[i]
            // describe the same command.
            void SendCommand(Command& command) override
            {
                BitStreamArchive stream;
                command.Write(stream);
                ids.push_back(command.GetCommandID());
                wire.emplace_back(stream.GetData(), stream.GetData() + stream.GetDataLength());
            }
            IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
            OrvixClient* GetLobbyClient() override { return nullptr; }
            // Fixed answers of a live game, with no playback and no debug switch on.
            bool IsPlayingBackRecording() const override { return false; }
            bool IsDebugSwitchOn(DebugSwitch) const override { return false; }
            bool IsQuickNPCWindowShown() const override { return false; }
            void SetQuickNPCWindowShown(bool) override {}
            LocalGameEventSystem* GetGameEventSystem() override { return nullptr; }
            void QuitGame() override {}
            bool IsPlaybackAllVisible() const override { return false; }
            void SetPlaybackAllVisible(bool) override {}
            int GetRecordEndTick() const override { return 0; }
            int GetSimulationStepsPerFrame() const override { return 1; }
            void ChangeGameSpeed(bool) override {}

            std::vector<int> ids;
            // One byte block per command, complete enough to be read back by a fresh command
            // object on another machine.
            std::vector<std::vector<uint8_t>> wire;
            IgnoreSystem ignoreSystem;
        };

        // One machine of a four-player quest game: its local player and its
        // player screen built on the content set's definition.
        class QuestMachine
        {
        public:
            // The local index decides whose machine this is; the rest of the setup is the same for
            // all of them, so two machines differ only in their viewpoint. The local player and
            // the services are set before Rebuild creates the pages.
            explicit QuestMachine(int local)
            {
                // A quest may be refused during the first quarter of its time. One running from
                // 100 s to 200 s can be refused until 125 s.
                quests.Def().questTimeoutRatio = 0.25f;
                quests.World().localPlayerIndex = local;
                quests.World().GetPlayerSystem()->SetPlayerSetup(quests.World().playerSetup);
                quests.World().GetPlayerSystem()->SetActivePlayerIndex(local);
                folder.registry.Register(&screen, &screen, u"PlayerScreen");
                screen.SetServices(&services, nullptr);
                screen.Rebuild();
                // Clears the reports of the setup, so that a later ExpectNone covers only the
                // test's own steps.
                quests.capture.TakeAll();
            }
            // The card window is global and may still hold the address of a card inside one of
            // this screen's pages. It has to be hidden before the pages go, or it would be left
            // pointing at a destroyed card for the next test.
            ~QuestMachine()
            {
                g_DetailedInfoCardWindow.Hide();
                screen.ClearTabs();
                folder.registry.Unregister(&screen);
                quests.capture.TakeAll();
            }

            // Looks the page up by its player instead of assuming that page order equals player
            // order. It throws when there is none, since a reference cannot say "not found".
            PlayerTabContentWindow& PageOf(int player)
            {
                for (int i = 0; i < screen.GetPageCount(); ++i)
                {
                    if (screen.GetPage(i)->GetPlayerIndex() == player)
                    {
                        return *screen.GetPage(i);
                    }
                }
                throw std::logic_error("no page of the player");
            }

            // Declared first and so destroyed last: it owns the world and the report capture that
            // the screen's teardown still uses.
            QuestGame quests;
            ScreensDataFolder folder{"PlayerScreen.window"};
            SentCommands services;
            PlayerScreen screen;
        };

        // Compares addresses, so it is true only for this very card, not for another page's card
        // in the same mode. After Hide it is false.
        bool ShowsCard(const PlayerScreenInfoCard& card)
        {
            return g_DetailedInfoCardWindow.GetContext().m_pCallback == &card;
        }
    }

    TEST(PlayerPanelsTest, RanksReadAsNumbersAlongTheHullGradientAndALoneRankReadsTheInvalidText)
    {
        QuestMachine machine(0);
        IPlayer& local = machine.quests.Player(0);
        // The colours are shared by all tests in the process, so the old value is kept and put
        // back once the painted texts have been checked.
        const Color savedSubValue = g_HUDColor.subValue;
        // A value chosen here, so the check does not depend on the colours that happen to be
        // loaded.
        g_HUDColor.subValue = Color(0.25f, 0.5f, 0.75f, 1.0f);
        for (int type = 0; type < PlayerRankingType::EnumSize; ++type)
        {
            // Every ranking starts as second of four. The two lone ones below change only
            // lowestNumber and keep number at 2, which shows that the invalid text depends on how
            // many are ranked and not on the rank itself.
            local.GetRankingInfo(type).number = 2;
            local.GetRankingInfo(type).lowestNumber = 4;
        }
        // The economy group and its credit income are ranked alone.
        local.GetRankingInfo(PlayerRankingType::Economy).lowestNumber = 1;
        local.GetRankingInfo(PlayerRankingType::CreditIncome).lowestNumber = 1;

        PlayerTabContentWindow& own = machine.PageOf(0);
        own.SetArea(Rectangle(100, 50, 940, 750));
        own.PaintTree(Point(0, 0));
        ASSERT_TRUE(own.GetRankingWindow().isVisible);
        // Takes the texts of the paint just done. Other texts of the page are in the list too, so
        // the loop picks out only the two it counts.
        const std::vector<PaintedText> texts = PaintedTexts();
        int lone = 0;
        int ranked = 0;
        for (const PaintedText& text : texts)
        {
            if (text.text == u"-")
            {
                ++lone;
                // A lone rank has no place on the gradient, which would divide by 1 - 1, and takes
                // the plain sub-value colour.
                EXPECT_EQ(g_HUDColor.subValue, text.colour);
            }
            else if (text.text == u"2")
            {
                ++ranked;
                // The gradient runs from 1 for the first rank to 0 for the last: second of four
                // gives (4 - 2) / (4 - 1) = 2/3.
                EXPECT_EQ(g_HUDColor.GetHullColor(2.0f / 3.0f, 1.0f), text.colour);
            }
        }
        // Four groups with three sub-rankings each: two lone ranks, fourteen of 2.
        EXPECT_EQ(2, lone);
        EXPECT_EQ(14, ranked);
        g_HUDColor.subValue = savedSubValue;

        // The second page is opened and painted as well, so its hidden ranking panel is a result
        // of whose page it is and not of the page never having been shown.
        machine.screen.OpenOnPlayer(1);
        machine.PageOf(1).PaintTree(Point(0, 0));
        EXPECT_FALSE(machine.PageOf(1).GetRankingWindow().isVisible) << "only the local player's ranks are shown";
        machine.quests.capture.ExpectNone();
    }

    TEST(PlayerPanelsTest, HoveringAnotherPlayersHappinessOpensItsRelationshipTowardTheLocalPlayer)
    {
        QuestMachine machine(0);
        PlayerTabContentWindow& other = machine.PageOf(2);
        // The handler is called directly, so the point does not matter here. True means the hover
        // was taken by the panel.
        EXPECT_TRUE(other.GetHappinessWindow().OnCursorOver(Point(0, 0)));
        const PlayerScreenInfoCard& card = other.GetInfoCard();
        EXPECT_TRUE(ShowsCard(card));
        EXPECT_EQ(PlayerScreenInfoCard::Relationship, card.mode);
        EXPECT_EQ(machine.quests.World().GetPlayerSystem()->GetNormalPlayer(2), card.player);
        // No other viewpoint is named; -1 leaves the card with the local player's view.
        EXPECT_EQ(-1, card.viewpointPlayerIndex);

        // The local player's own page has no relationship to show, but the hover is still taken.
        g_DetailedInfoCardWindow.Hide();
        // Hiding first clears the other page's card, so the check below cannot be affected by the
        // hover before it.
        PlayerTabContentWindow& own = machine.PageOf(0);
        EXPECT_TRUE(own.GetHappinessWindow().OnCursorOver(Point(0, 0)));
        EXPECT_FALSE(ShowsCard(own.GetInfoCard()));
        machine.quests.capture.ExpectNone();
    }

    // Takes one panel through its states: no quest, a human and then a computer sender, a running
    // quest, and the time after which a refusal is closed. The steps build on each other and share
    // one clock, so their order matters.
    TEST(PlayerPanelsTest, TheQuestPanelShowsTheOfferedQuestAndItsRejectionIsAllowedOnlyEarly)
    {
        QuestMachine machine(0);
        machine.screen.OpenOnPlayer(1);
        PlayerTabContentWindow& fromOne = machine.PageOf(1);
        fromOne.SetArea(Rectangle(100, 50, 940, 750));
        PlayerQuestWindow& panel = fromOne.GetQuestWindow();

        // No quest: the backdrop only, the reject button hidden; refusing nothing is allowed.
        fromOne.PaintTree(Point(0, 0));
        EXPECT_EQ(nullptr, panel.GetShownQuest());
        // Visibility and enabled state are separate answers: with no quest the button is hidden
        // although its handler would allow a press.
        EXPECT_FALSE(panel.rejectButton.isVisible);
        EXPECT_TRUE(panel.rejectButton.IsWindowEnabled(&panel.rejectButton));

        // A human sender's panel opens no card; a computer's opens the quest card.
        EXPECT_TRUE(panel.OnCursorOver(Point(0, 0)));
        EXPECT_FALSE(ShowsCard(fromOne.GetInfoCard()));
        // The same player is only switched to computer control, so the sender's kind alone makes
        // the difference between the two hovers.
        machine.quests.Player(1).SetPlayerAIControlActive(true);
        EXPECT_TRUE(panel.OnCursorOver(Point(0, 0)));
        EXPECT_TRUE(ShowsCard(fromOne.GetInfoCard()));
        EXPECT_EQ(PlayerScreenInfoCard::Quest, fromOne.GetInfoCard().mode);
        // The card opens even before a quest is offered, so its code has to cope with a null
        // quest.
        EXPECT_EQ(nullptr, fromOne.GetInfoCard().quest);

        // A kill quest against player 2, 100 s long from 100 s, with a reward of 30 credits.
        IQuest& quest = machine.quests.Offer(1, 0, 2, QuestType::KillShips);
        QuestGame::SetTime(110.0);
        // The panel finds the offered quest when asked, before any paint. The assertion stops the
        // test here, as the texts below make no sense without a quest.
        ASSERT_EQ(quest.GetQuestEntity(), panel.GetShownQuest());
        fromOne.PaintTree(Point(0, 0));
        EXPECT_TRUE(panel.rejectButton.isVisible);
        const std::vector<PaintedText> texts = PaintedTexts();
        // The quest ends at 200 s and the clock stands at 110 s, which leaves 90 s.
        EXPECT_NE(nullptr, FindPaintedText(texts, u"01:30")) << "the time left";
        EXPECT_NE(nullptr, FindPaintedText(texts, u"30"));
        const PaintedText* noMetal = FindPaintedText(texts, u"0");
        ASSERT_NE(nullptr, noMetal) << "a reward of nothing";
        // An amount of zero is still written, but in the sub-value colour at the panel's own
        // alpha.
        EXPECT_EQ(g_HUDColor.GetSubValue(panel.alpha), noMetal->colour);
        EXPECT_NE(nullptr, FindPaintedText(texts, machine.quests.Player(2).GetName().Get())) << "the target";

        // 25% of the time may pass before the refusal closes.
        for (const auto& [time, enabled] : {std::pair{124.9, true}, std::pair{125.1, false}, std::pair{199.0, false}})
        {
            // At 124.9 s the elapsed share is 0.249, at 125.1 s it is 0.251. At 199 s the quest is
            // still running, so it is the ratio and not the quest's end that closes the refusal.
            QuestGame::SetTime(time);
            EXPECT_EQ(enabled, panel.rejectButton.IsWindowEnabled(&panel.rejectButton)) << time;
        }
        // The clock still stands at 199 s, so the button is disabled here. Its hover opens the
        // card all the same and replaces the quest card in the page's info card.
        EXPECT_TRUE(panel.rejectButton.OnCursorOver(Point(0, 0)));
        EXPECT_EQ(PlayerScreenInfoCard::RejectMission, fromOne.GetInfoCard().mode);
        machine.quests.capture.ExpectNone();
    }

    // A gift quest lists what it still asks for, credits, metal and crystal,
    // on three status lines; any other quest has one line of its own status.
    TEST(PlayerPanelsTest, AGiftQuestShowsThreeStatusLinesAndAnyOtherOne)
    {
        for (const int type : {int(QuestType::GiveResources), int(QuestType::KillShips)})
        {
            SCOPED_TRACE(type);
            // A new machine for each type, so the quest and the painted texts of the first pass
            // cannot reach the second.
            QuestMachine machine(0);
            machine.screen.OpenOnPlayer(1);
            PlayerTabContentWindow& fromOne = machine.PageOf(1);
            fromOne.SetArea(Rectangle(100, 50, 940, 750));
            machine.quests.Offer(1, 0, 2, type);
            fromOne.PaintTree(Point(0, 0));
            PlayerQuestWindow& panel = fromOne.GetQuestWindow();
            const PlayerQuestWindow::Def& def = machine.screen.GetPageDef().questWindowDef;
            // Collects the texts painted at one line of the definition. It reads the latest paint,
            // so PaintTree has to run before it is called.
            auto textsIn = [&](const PlayerQuestWindow::TextAndIconValueDef& line) {
                // A copy, since the definition's area is relative to the panel and has to be moved
                // to the panel's place on the screen without changing the definition.
                Rectangle placed = line.area;
                placed.Offset(panel.area.GetTopLeft());
                std::vector<std::u16string> found;
                for (const PaintedText& text : PaintedTexts())
                {
                    // Only the top left corner is compared, because the text starts right of the
                    // icon by the line's offset. The offset is cut to whole pixels to match the
                    // painted position.
                    if (text.area.top == placed.top && text.area.left == placed.left + int(line.textOffsetFromLeft))
                    {
                        found.push_back(text.text);
                    }
                }
                return found;
            };
            if (type == QuestType::GiveResources)
            {
                // The quest asks for 100 credits and neither metal nor crystal. The zeros are
                // still written, so all three lines are in use.
                EXPECT_EQ(std::vector<std::u16string>{u"100"}, textsIn(def.status1Def));
                EXPECT_EQ(std::vector<std::u16string>{u"0"}, textsIn(def.status2Def));
                EXPECT_EQ(std::vector<std::u16string>{u"0"}, textsIn(def.status3Def));
            }
            else
            {
                // Only the number of texts is checked: the wording is the quest's own, while the
                // two other lines must stay empty.
                EXPECT_EQ(1u, textsIn(def.status1Def).size());
                EXPECT_TRUE(textsIn(def.status2Def).empty());
                EXPECT_TRUE(textsIn(def.status3Def).empty());
            }
            machine.quests.capture.ExpectNone();
        }
    }

    // The refusal goes out from the local player (0) to the quest's sender
    // (1) and ends the quest on every machine: the pressing machine and
    // the sender's run the same bytes and agree.
    TEST(PlayerPanelsTest, ARefusalEndsTheQuestOnEveryMachineAlike)
    {
        // Lives outside the loop because the bytes made on the first machine are also what the
        // second one reads.
        std::vector<uint8_t> wire;
        std::vector<uint32_t> sums;
        // Player 0 has to come first: his pass fills wire, and the pass of player 1 only consumes
        // it.
        for (int local : {0, 1})
        {
            QuestMachine machine(local);
            IQuest& quest = machine.quests.Offer(1, 0, 2, QuestType::KillShips);
            // 10 s into a quest of 100 s, well inside the quarter in which a refusal is allowed.
            QuestGame::SetTime(110.0);
            if (local == 0)
            {
                PlayerQuestWindow& panel = machine.PageOf(1).GetQuestWindow();
                panel.rejectButton.OnButtonPressed(&panel.rejectButton, 0);
                // Exactly one command may go out, and the test stops otherwise, since the next
                // line takes the first byte block.
                ASSERT_EQ((std::vector<int>{CommandID::RespondToMission}), machine.services.ids);
                wire = machine.services.wire[0];
            }
            // What arrives: the command read from the wire, sent by player 0.
            BitStreamArchive input(int(wire.size()), wire.data());
            RespondToMissionCommand received;
            received.Read(input);
            // A failed read would leave the fields below without meaning, so the test ends here.
            ASSERT_FALSE(input.HasReadFailed());
            // A response of 0 is the refusal. The other two fields name the player who answers and
            // the quest's sender, in that order.
            EXPECT_EQ(0, received.response);
            EXPECT_EQ(0, received.sendingPlayerIndex);
            EXPECT_EQ(1, received.receivingPlayerIndex);
            // Set by hand, as no network session delivers the command here. Both machines get the
            // same sender, whoever is local.
            received.SetSenderPlayerIndex(0);
            received.Execute(&machine.quests.World());
            EXPECT_TRUE(quest.IsDone()) << "on the machine of player " << local;
            EXPECT_FALSE(quest.IsSuccess());
            // Taken after the command has run, so it covers the ended quest and everything the
            // refusal changed in the world.
            sums.push_back(machine.quests.World().GetCheckSum());
            // What the refusal reports is dropped without being judged; this test is about the
            // state of the world.
            machine.quests.capture.TakeAll();
        }
        // Equal sums mean that the outcome does not depend on which player is local, which the
        // machines of one game need to stay in step.
        EXPECT_EQ(sums[0], sums[1]);
    }
}
