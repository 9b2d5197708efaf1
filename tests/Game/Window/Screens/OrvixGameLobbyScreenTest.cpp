/*
 * Drives the lobby screen through a real front end loaded with test data, with doubles in place of
 * the services the screen reaches out to. The fixture installs those doubles and fills a player
 * setup before the front end makes its screens, then fetches the lobby screen by its index. The
 * tests push buttons, keys, chat messages and galaxy setups in, and read the outcome from the
 * recorded setup calls, the chat list, the dialogs and the enabled state of controls. Each test
 * ends by checking that nothing was reported.
 */
#include "Game/Window/Screens/OrvixGameLobbyScreen.h"

#include "Engine/Window/KeyEvent.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/OrvixScreenServices.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/TestRaceCatalog.h"
#include "FrontEndTestWorld.h"
#include "OrvixScreenFiles.h"
#include "SinglePlayerScreenFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The game setup's seams: real setups (the host machine of a loopback
        // network); leaving and starting are recorded.
        class TestOrvixLobbySetup final : public LobbyScreenSetup, public SetupPanelServices, public OrvixGameSetup
        {
        public:
            // This is the network's own setup by reference, so a slot edited by a test is the slot
            // the screen sees on its next question.
            PlayerSetup& GetPlayerSetup() override { return network.Host(); }
            GalaxySetup& GetGalaxySetup() override { return galaxy; }
            const SetupPanelServices& GetPanelServices() const override { return *this; }
            void StartGame() override { calls.push_back("StartGame"); }
            void OpenSinglePlayerGameLobby(const GalaxySetup&, const PlayerSetup&) override {}
            void SetupAndStartGame(const GalaxySetup&, const PlayerSetup&) override {}
            // One object answers for all three interfaces, so StartGame and LeaveGame land in the
            // same list, in call order, whichever interface the screen goes through.
            OrvixGameSetup* GetOrvixGameSetup() override { return this; }

            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }

            bool CanSetupOrvixCustomGame() const override { return false; }
            void SetupOrvixCustomGame(const OrvixCustomGameInfo&, int) override {}
            bool GetHostGameOnProxyServer() const override { return false; }
            void HostOrvixGame(const GalaxySetup&, const PlayerSetup&, const char16_t*, const char16_t*, int,
                               bool) override
            {
            }
            bool ReadSavedGamePlayerSetup(int, const char16_t*, PlayerSetup&) override { return false; }
            void LeaveGame() override { calls.push_back("LeaveGame"); }

            Kvar::Test::LoopbackSetupNetwork network{0};
            GalaxySetup galaxy;
            std::vector<std::string> calls;

        private:
            // Mutable because GetNetwork is const yet has to hand out a reference that can be
            // changed.
            mutable GameSetupNetwork m_Network;
        };

        // A program without a lobby client: the chat entry has no one to send to.
        class NoLobbyServices final : public OrvixScreenServices
        {
        public:
            OrvixClient* GetLobbyClient() const override { return nullptr; }
            IgnoreSystem& GetIgnoreSystem() const override { return m_Ignored; }
            void MarkUserDisconnect() override {}
            void StopGameServerAndClient() override {}

        private:
            mutable IgnoreSystem m_Ignored;
        };

        class OrvixGameLobbyScreenTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            OrvixGameLobbyScreenTest()
            {
                Kvar::Test::AddSinglePlayerScreenFiles(data);
                Kvar::Test::AddOrvixScreenFiles(data);
                // The services are copied, changed and set back as a whole, so those the base
                // world chose stay in place.
                FrontEndServices services = frontEnd.GetServices();
                services.lobbySetup = &setup;
                services.orvixServices = &orvixServices;
                frontEnd.SetServices(services);
                PlayerSetupScenario two;
                two.playerCount = 2;
                setup.GetPlayerSetup().SetUpSinglePlayerSkirmish(two, u"Pilot", 0, 0, 0);
                // The doubles and the two-player setup have to be in place by now, since this call
                // makes the screens from them.
                frontEnd.CreateScreens();
                // The cast gives null when the front end made no such screen or one of another
                // type, so each test asserts on the pointer before using it.
                lobby = dynamic_cast<OrvixGameLobbyScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixGameLobby));
            }

            std::vector<std::u16string> ChatLines() const
            {
                std::vector<std::u16string> lines;
                for (int i = 0; i < lobby->chatReceivedTextList.GetItemCount(); ++i)
                {
                    lines.emplace_back(lobby->chatReceivedTextList.GetItem(i).text.Get());
                }
                return lines;
            }

            // These members are built before the constructor's body runs, so the texts and the
            // race catalog already exist when the screens are made there.
            Kvar::Test::TestStringTable chatTexts{{
                {"IDSChatFormatGameSetupChanged", "The setup changed."},
                {"IDSChatFormatOrvixReceivedChannelMessage", "%s: %s"},
            }};
            Kvar::Test::TestRaceCatalog races;
            TestOrvixLobbySetup setup;
            NoLobbyServices orvixServices;
            // Borrowed from the front end, which made it; the fixture does not delete it.
            OrvixGameLobbyScreen* lobby = nullptr;
        };
    }

    // The front end makes screen 11 from the content set's definition and
    // hands it the lobby's chat and the game setup's changes.
    TEST_F(OrvixGameLobbyScreenTest, TheFrontEndMakesItAndItsButtonsGoThroughTheGameSetup)
    {
        ASSERT_NE(nullptr, lobby);
        EXPECT_EQ(Rectangle(24, 712, 224, 748), lobby->backButton.GetInternals().area);
        PlayerSetup& players = setup.GetPlayerSetup();
        EXPECT_TRUE(lobby->IsWindowEnabled(&lobby->startGameButton));
        lobby->OnButtonPressed(&lobby->startGameButton, 0);
        lobby->OnButtonPressed(&lobby->backButton, 0);
        // Comparing the whole list also proves that neither press made a second call.
        EXPECT_EQ((std::vector<std::string>{"StartGame", "LeaveGame"}), setup.calls);

        // A local slot marked ready holds the player in the lobby.
        players.GetSlot(0).networkPlayerID = players.GetTransport().GetLocalNetworkPlayerID();
        // The ready flag below counts only on the slot taken as the local one, so this first
        // confirms that giving slot 0 the transport's local ID made it so.
        ASSERT_EQ(0, players.GetLocalSlotIndex());
        players.GetSlot(0).isReadyToStart = true;
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->backButton));
        // With all slots closed nobody is left to play, and slot 0's ready flag, still set, must
        // not keep the start button enabled.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            players.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
        }
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->startGameButton));

        lobby->OnButtonPressed(&lobby->openGameOptionsDialogButton, 0);
        EXPECT_TRUE(lobby->gameOptionsDialog.IsOpen());
        // The percent sign is deliberate: the text has to go into "%s: %s" as an argument, because
        // read as a format itself, "% r" would start a conversion.
        frontEnd.OnChatMessage(OrvixChatMessageKind::ReceivedChannelMessage, u"Zed", u"100% ready");
        EXPECT_EQ(std::vector<std::u16string>{u"Zed: 100% ready"}, ChatLines());
        reports.ExpectNone();
    }

    // No notice for the first setup after the screen was made or closed, nor
    // for a setup that keeps the options; a changed one writes one.
    TEST_F(OrvixGameLobbyScreenTest, OnlyAChangeOfTheShownOptionsWritesANotice)
    {
        ASSERT_NE(nullptr, lobby);
        GalaxySetup shown;
        shown.gameOptions.numberOfVictors = NumberOfVictors::Two;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::OrvixGameLobby, shown);
        // The first call has no earlier options to compare with and the second brings equal ones,
        // so the chat is still empty after both.
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::OrvixGameLobby, shown);
        EXPECT_TRUE(ChatLines().empty());
        EXPECT_TRUE(lobby->gameOptionsDialog.GetGameOptions() == shown.gameOptions);
        // The galaxy panel shows the setup's scenario and options.
        EXPECT_EQ(lobby, lobby->galaxyInfoWindow.parent);
        EXPECT_TRUE(lobby->galaxyInfoWindow.GetGameOptions() == shown.gameOptions);

        // Flipping the flag makes a difference whatever its default is.
        shown.gameOptions.arePiratesActive = !shown.gameOptions.arePiratesActive;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::OrvixGameLobby, shown);
        EXPECT_EQ(std::vector<std::u16string>{u"The setup changed."}, ChatLines());

        // Leaving the screen forgets the typed text and the shown options' history.
        lobby->chatEntry.textEntry.SetText(u"half a line");
        lobby->OnScreenClosed();
        EXPECT_EQ(u"", std::u16string(lobby->chatEntry.textEntry.text.Get()));
        shown.gameOptions.buildSpeed = BuildSpeed::Fast;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::OrvixGameLobby, shown);
        // The count is still one: closing kept the received line, and this setup, though changed,
        // is the first since the closing. It becomes the basis for the next comparison, so going
        // from Fast to Slow below writes the second line.
        EXPECT_EQ(1u, ChatLines().size());
        shown.gameOptions.buildSpeed = BuildSpeed::Slow;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::OrvixGameLobby, shown);
        EXPECT_EQ(2u, ChatLines().size());

        KeyEvent enter;
        enter.kind = 2;
        // Closing emptied the entry and there is no lobby client, so Enter has nothing to send,
        // yet the screen still reports the key as handled; the plain letter below is not.
        EXPECT_TRUE(lobby->OnKey(enter));
        KeyEvent letter;
        letter.character = u'a';
        EXPECT_FALSE(lobby->OnKey(letter));
        reports.ExpectNone();
    }

    // The whisper of a slot's player dialog starts in this screen's chat
    // entry, and the dialog closes.
    TEST_F(OrvixGameLobbyScreenTest, ASlotsPlayerDialogStartsAWhisperInTheLobbyChat)
    {
        ASSERT_NE(nullptr, lobby);
        OrvixPlayerInfoDialogWindow& dialog = lobby->playerSetupWindow.playerInfoDialog;
        // The dialog has to be open for this name before the information arrives. No lobby client
        // exists here to fetch it, so the test hands the answer to the screen itself.
        dialog.OpenForPlayer(u"Zed Two");
        OrvixPlayerInfo info;
        info.name = u"Zed Two";
        info.isLoggedIn = true;
        info.channelName = u"Lounge";
        lobby->OnPlayerInfo(info);
        ASSERT_TRUE(dialog.IsWindowEnabled(&dialog.sendWhisperButton));
        dialog.OnButtonPressed(&dialog.sendWhisperButton, 0);
        // The quotes keep a name with a space together, and the trailing space lets the player
        // type the message straight on.
        EXPECT_EQ(u"/w \"Zed Two\" ", std::u16string(lobby->chatEntry.textEntry.text.Get()));
        EXPECT_FALSE(dialog.IsOpen());
        reports.ExpectNone();
    }
}
