// The HUD's chat window run by the HUD driver over a test world of four
// players: lines that fade, the layout by the HUD's height, the typed lines
// that go out as commands to their recipients, the ignore list, and the
// lines posted while there is no chat window; the program's keys reach
// the chat line after the developer windows that come first.

#include "Engine/Core/Core.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/ProfilerCard.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/WindowImplForGS.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameKeyRouter.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestPlayer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Recipients = std::vector<int>;

        Recipients RecipientsOf(const InGameChatMessageCommand& command)
        {
            Recipients list;
            for (int i = 0; i < InGameChatMessageCommand::RECIPIENT_COUNT; ++i)
            {
                if (command.sendToPlayers[i])
                {
                    list.push_back(i);
                }
            }
            return list;
        }

        // Player 0 plays here; 1 ("Bryn") and 2 ("Cato") are humans at other
        // machines, 2 friendly; 3 ("Dace") is a computer.
        class ChatWindowTest : public ::testing::Test
        {
        protected:
            ChatWindowTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str()), world(4), driver(1024, 768)
            {
                world.localPlayerIndex = 0;
                const char16_t* const names[] = {u"Avon", u"Bryn", u"Cato", u"Dace"};
                for (int i = 0; i < 4; ++i)
                {
                    world.Player(i).SetName(names[i]);
                    PlayerSetupSlot& slot = world.playerSetup.GetSlot(i);
                    slot.status = i == 3 ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Human;
                    slot.networkPlayerID = i == 3 ? PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID : i;
                    slot.name = names[i];
                }
                world.Player(0).friends = {2};
            }

            ChatWindow& Chat() { return *driver.Hud().GetChatWindow(); }
            std::vector<InGameChatMessageCommand>& Sent() { return driver.Services().chatCommands; }

            // Types the line into the opened entry and presses Enter.
            void Say(const char16_t* line)
            {
                driver.Key(2);
                ASSERT_TRUE(Chat().IsTextEntryOpen());
                Chat().GetEntry().SetText(line);
                driver.Key(2);
                EXPECT_FALSE(Chat().IsTextEntryOpen());
            }

            std::vector<std::u16string> Lines()
            {
                std::vector<std::u16string> lines;
                for (int i = 0; i < Chat().GetList().GetItemCount(); ++i)
                {
                    lines.emplace_back(Chat().GetList().GetItem(i).text.Get());
                }
                return lines;
            }

            Kvar::Test::TempFolder m_Folder;
            Kvar::Test::ScopedEnvironmentVariable m_UserData;
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world;
            Kvar::Test::HUDDriver driver;
        };
    }

    TEST_F(ChatWindowTest, TypedLinesGoOutToTheirRecipientsAndTheEntryKeepsTheCommand)
    {
        struct Row
        {
            const char16_t* typed;
            int messageType;
            Recipients recipients;
            const char16_t* message;
            const char16_t* refill;
        };
        const Row rows[] = {
            {u"hello all", 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, u"hello all", u""},
            {u"/a hold the line", 3, {0, 2}, u"hold the line", u"/a "},
            {u"/w bryn psst", 5, {0, 1}, u"psst", u"/w Bryn "},
            {u"/wa Cato flank", 6, {0, 2}, u"flank", u"/w Cato "},
        };
        for (const Row& row : rows)
        {
            Sent().clear();
            Say(row.typed);
            ASSERT_EQ(1u, Sent().size()) << Kvar::Test::Narrow(row.typed);
            EXPECT_EQ(row.messageType, Sent()[0].messageType);
            EXPECT_EQ(0, Sent()[0].fromPlayer);
            EXPECT_EQ(row.recipients, RecipientsOf(Sent()[0])) << Kvar::Test::Narrow(row.typed);
            EXPECT_EQ(std::u16string(row.message), Sent()[0].message.Get());
            EXPECT_EQ(std::u16string(row.refill), Chat().GetEntry().text.Get());
        }

        // An empty message sends nothing but keeps the command; a whisper to
        // a computer or to no one, without the lobby, does nothing.
        Sent().clear();
        for (const char16_t* typed : {u"/a", u"/w Dace hi", u"/w Nobody hi"})
        {
            Say(typed);
        }
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(Lines().empty());
        capture.TakeAll();
    }

    // The program's keys in a game: Enter opens the chat line and types
    // into it; the shown debug menu takes its page keys first and the open
    // profiler card every key, while the line keeps what they did not take.
    TEST_F(ChatWindowTest, TheProgramsKeysReachTheChatLineAfterTheDebugMenuAndTheProfilerCard)
    {
        const auto key = [](int kind, char16_t character = 0) {
            KeyEvent event;
            event.kind = kind;
            event.character = character;
            event.repeatCount = 1;
            return GameKeyRouter::Deliver(g_Game, event);
        };
        ASSERT_EQ(&driver.Hud(), g_Game.hud->GetHUD());
        EXPECT_TRUE(key(2));
        ASSERT_TRUE(Chat().IsTextEntryOpen());
        EXPECT_TRUE(key(0, u'h'));
        EXPECT_TRUE(key(14, u' '));
        EXPECT_TRUE(key(0, u'a'));

        // The shown menu's pages, as its first drawing builds them.
        DebugMenuPage* const root = &g_Game.debugMenu.GetRoot();
        ASSERT_EQ(root, g_Game.debugMenu.GetCurrentPage());
        g_Game.debugMenu.SetVisible(true);
        EXPECT_TRUE(key(0, u'a'));
        EXPECT_NE(root, g_Game.debugMenu.GetCurrentPage());
        EXPECT_TRUE(key(1));
        g_Game.debugMenu.SetVisible(false);
        g_Game.debugMenu.SetCurrentPage(root);
        EXPECT_EQ(std::u16string(u"h "), Chat().GetEntry().text.Get());

        ProfilerCard* card = g_Core.GetProfilerCard();
        ASSERT_NE(nullptr, card);
        card->Show();
        EXPECT_TRUE(key(0, u'z'));
        EXPECT_TRUE(key(2));
        card->Hide();
        EXPECT_TRUE(Chat().IsTextEntryOpen());
        EXPECT_EQ(std::u16string(u"h "), Chat().GetEntry().text.Get());

        Sent().clear();
        EXPECT_TRUE(key(0, u'i'));
        EXPECT_TRUE(key(2));
        EXPECT_FALSE(Chat().IsTextEntryOpen());
        ASSERT_EQ(1u, Sent().size());
        EXPECT_EQ(std::u16string(u"h i"), Sent()[0].message.Get());
        capture.TakeAll();
    }

    TEST_F(ChatWindowTest, CompletionTurnsALineToTheAlliesAndStepsWhispersThroughTheOtherHumans)
    {
        driver.Key(2);
        Chat().GetEntry().SetText(u"hold");
        driver.Key(4);
        EXPECT_EQ(std::u16string(u"/a hold"), Chat().GetEntry().text.Get());
        Chat().GetEntry().SetText(u"/w Bryn hold");
        driver.Key(4);
        EXPECT_EQ(std::u16string(u"/w Cato hold"), Chat().GetEntry().text.Get());
        EXPECT_TRUE(Chat().IsTextEntryOpen());
        capture.TakeAll();
    }

    TEST_F(ChatWindowTest, AnIgnoredPlayerAddsNoLineYetIsTheOneAReplyGoesTo)
    {
        Say(u"/ignore Bryn");
        EXPECT_TRUE(driver.Services().ignoreSystem.IsIgnored(u"bryn"));
        ASSERT_EQ(1u, Lines().size());

        driver.Hud().AddChatPlayerMessage(u"buy my ore", 1, ChatTextContext::GameMessageToAllReceived);
        EXPECT_EQ(1u, Lines().size());
        driver.Hud().AddChatPlayerMessage(u"peace?", 2, ChatTextContext::GameMessageToAllReceived);
        ASSERT_EQ(2u, Lines().size());
        EXPECT_EQ(u"Cato: peace?", Lines()[1]);

        // "r" answers the latest sender, ignored or not: Bryn spoke last.
        driver.Hud().AddChatPlayerMessage(u"again", 1, ChatTextContext::GameMessageToOneReceived);
        Say(u"/r no");
        ASSERT_EQ(1u, Sent().size());
        EXPECT_EQ((Recipients{0, 1}), RecipientsOf(Sent()[0]));

        // A line of the player's own comes back in the sent form.
        driver.Hud().AddChatPlayerMessage(u"no", 0, ChatTextContext::GameMessageToOneSent);
        EXPECT_EQ(u"no", Lines().back());
        // The second ignore takes the name off the list.
        Say(u"/ignore Bryn");
        EXPECT_FALSE(driver.Services().ignoreSystem.IsIgnored(u"Bryn"));
        capture.TakeAll();
    }

    // The network hands the HUD lobby lines as they came: a whisper shows in
    // its own format and its sender is one the chat can reply to; a kind the
    // chat has no line for shows nothing.
    TEST_F(ChatWindowTest, ALobbyWhisperShowsAndItsSenderCanBeAnswered)
    {
        HudChatLines& lines = driver.Hud();
        lines.AddLobbyMessage(OrvixChatMessageKind::ReceivedChannelMessage, u"anyone?", u"Vell");
        lines.AddLobbyMessage(OrvixChatMessageKind::ReceivedWhisper, u"psst 50%", u"Zora");
        lines.AddLobbyMessage(99, u"lost", u"Nobody");
        // The content set's formats.
        EXPECT_EQ((std::vector<std::u16string>{u"Vell: anyone?", u"[From Zora] psst 50%"}), Lines());
        const auto& recent = Chat().GetParser().GetRecentNames();
        ASSERT_EQ(1, recent.Size());
        EXPECT_EQ(std::u16string(u"Zora"), recent[0].Get());
        capture.TakeAll();
    }

    TEST_F(ChatWindowTest, LinesFadeAfterTheirVisibleTimeAndComeBackWhileTyping)
    {
        driver.SetRealTime(0);
        driver.Hud().AddChatSystemMessage(u"Game saved");
        driver.Hud().AddChatSystemMessage(u"100% done: %s %n");
        EXPECT_EQ((std::vector<std::u16string>{u"Game saved", u"100% done: %s %n"}), Lines());
        // The set's definition: 8 seconds in full, then 2 of fading.
        driver.Frame();
        EXPECT_TRUE(Chat().GetList().isVisible);
        driver.SetRealTime(9000);
        EXPECT_FLOAT_EQ(0.5f, Chat().GetNewestLineAlpha());
        driver.SetRealTime(10500);
        driver.Frame();
        EXPECT_FLOAT_EQ(0.0f, Chat().GetNewestLineAlpha());
        EXPECT_FALSE(Chat().GetList().isVisible);

        driver.Key(2);
        EXPECT_FLOAT_EQ(1.0f, Chat().GetNewestLineAlpha());
        driver.Frame();
        EXPECT_TRUE(Chat().GetList().isVisible);

        // Every line is echoed, as given, to the debug output.
        std::vector<std::u16string> echoed;
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
            echoed.push_back(report.text);
        }
        EXPECT_EQ((std::vector<std::u16string>{u"Chat> Game saved\n", u"Chat> 100% done: %s %n\n"}), echoed);
    }

    TEST_F(ChatWindowTest, EachFaceAddsOneLineAsGiven)
    {
        HUD& hud = driver.Hud();
        static_cast<ChatSystemMessages&>(hud).AddSystemMessage(u"Screenshot saved: shot_1.bmp");
        static_cast<GalaxyChatMessages&>(hud).AddChatSystemMessage(u"Nova was colonised");
        // A computer player's taunt: its own line to this player.
        static_cast<GalaxyChatMessages&>(hud).AddChatPlayerMessage(u"You will fall", 3,
                                                                    ChatTextContext::GameMessageToOneSent);
        static_cast<HudChatLines&>(hud).AddMessage(u"Slow down: %d lines", ChatTextContext::OrvixServerMessage);
        EXPECT_EQ((std::vector<std::u16string>{u"Screenshot saved: shot_1.bmp", u"Nova was colonised",
                                               u"Dace: You will fall", u"Slow down: %d lines"}),
                  Lines());
        capture.TakeAll();
    }

    TEST_F(ChatWindowTest, TheEntrysCaretFollowsItsBlink)
    {
        WindowImpl* previous = WindowImpl::Install(&WindowImplForGS::Get());
        // The caret is the one plain rectangle the open entry paints.
        const auto caretColour = [this](uint32_t milliseconds) {
            driver.SetRealTime(milliseconds);
            driver.Frame();
            Color colour;
            int count = 0;
            for (int i = 0; i < g_WindowPainter.GetRectangleCount(); ++i)
            {
                const RectangleInfo* rectangle = g_WindowPainter.GetRectangleInfo(i);
                const Rectangle& entry = Chat().GetEntry().area;
                if (rectangle != nullptr && rectangle->texture == nullptr && rectangle->area.left >= entry.left &&
                    rectangle->area.right <= entry.right && rectangle->area.top >= entry.top &&
                    rectangle->area.bottom <= entry.bottom)
                {
                    colour = rectangle->colour;
                    ++count;
                }
            }
            EXPECT_EQ(1, count) << milliseconds;
            return colour;
        };
        driver.SetRealTime(0);
        driver.Key(2);
        ASSERT_TRUE(Chat().GetEntry().IsFocused());
        EXPECT_EQ(Color(0, 0, 0, 0), caretColour(0));
        EXPECT_EQ(Color(1, 1, 1, 1), caretColour(1000));
        EXPECT_NEAR(0.5f, caretColour(1500).a, 1e-5f);
        EXPECT_EQ(Color(0, 0, 0, 0), caretColour(2000));
        EXPECT_EQ(Color(1, 1, 1, 1), caretColour(3000));
        g_WindowPainter.Flush();
        WindowImpl::Install(previous);
        capture.TakeAll();
    }

    TEST(ChatWindowLayoutTest, A768PixelHUDUsesTheLowResolutionAreaAnd769TheHighOne)
    {
        Kvar::Test::ReportCapture capture;
        for (const auto& [height, expected] : {std::pair{768, Rectangle(512 - 240, 60, 512 + 240, 240)},
                                              std::pair{769, Rectangle(512 - 300, 80, 512 + 300, 340)}})
        {
            Kvar::Test::HUDDriver driver(1024, height);
            driver.Frame();
            ChatWindow& chat = *driver.Hud().GetChatWindow();
            EXPECT_EQ(expected, chat.area) << height;
            EXPECT_EQ(Rectangle(expected.left, expected.top, expected.right, expected.top + 20), chat.GetEntry().area);
            EXPECT_EQ(Rectangle(expected.left, expected.top + 24, expected.right, expected.bottom),
                      chat.GetList().area);
        }
        capture.ExpectNone();
    }

    TEST(ChatWindowLifeTest, ALineWithoutAChatWindowOnlyWritesItsDebugLine)
    {
        Kvar::Test::ReportCapture capture;
        g_HUD.AddChatSystemMessage(u"before");
        g_HUD.AddChatPlayerMessage(u"taunt", 1, ChatTextContext::GameMessageToOneSent);
        g_HUD.AddMessage(u"lobby", ChatTextContext::OrvixServerMessage);
        g_HUD.AddSystemMessage(u"shot");
        std::vector<std::u16string> texts;
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            EXPECT_FALSE(report.isError);
            texts.push_back(report.text);
        }
        EXPECT_EQ((std::vector<std::u16string>{u"Chat> before\n", u"Chat> taunt\n", u"Chat> lobby\n", u"Chat> shot\n"}),
                  texts);
    }
}
