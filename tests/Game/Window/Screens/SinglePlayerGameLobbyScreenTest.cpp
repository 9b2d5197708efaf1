/*
 * Drives the single-player lobby screen inside a front end and checks its buttons, which setup
 * types lock its options, and how options and saved games reach the dialog and the panel. The
 * fixture puts a test setup and a save system into the front end's services and prepares a
 * skirmish for two before it creates the screens. The tests then change that shared player setup,
 * or show a galaxy setup through the front end, and press the lobby's buttons. Results are read
 * from the lobby, the start counter and the update counter of the network's host.
 */
#include "Game/Window/Screens/SinglePlayerGameLobbyScreen.h"

#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/TestRaceCatalog.h"
#include "FrontEndTestWorld.h"
#include "SavedGameFiles.h"
#include "SinglePlayerScreenFiles.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        using Status = PlayerSetupSlotStatus;
        using Type = PlayerSetupType;

        // The game setup's seam: real setups (the host machine of a loopback
        // network, so the host setup's sends are counted); the start is recorded.
        class TestLobbySetup final : public LobbyScreenSetup, public SetupPanelServices
        {
        public:
            // The lobby and the tests work on this one object, so a slot or type changed in a test
            // is what the lobby sees next.
            PlayerSetup& GetPlayerSetup() override { return network.Host(); }
            GalaxySetup& GetGalaxySetup() override { return galaxy; }
            const SetupPanelServices& GetPanelServices() const override { return *this; }
            void StartGame() override { ++startCount; }
            // Opening a lobby and starting at once are requests of the setup pages, which no test
            // here presses, so nothing is recorded for them.
            void OpenSinglePlayerGameLobby(const GalaxySetup&, const PlayerSetup&) override {}
            void SetupAndStartGame(const GalaxySetup&, const PlayerSetup&) override {}

            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }

            Kvar::Test::LoopbackSetupNetwork network{0};
            GalaxySetup galaxy;
            int startCount = 0;

        private:
            // Mutable because the const getter hands out a reference that can be changed.
            mutable GameSetupNetwork m_Network;
        };

        class SinglePlayerGameLobbyScreenTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            SinglePlayerGameLobbyScreenTest()
            {
                Kvar::Test::AddSinglePlayerScreenFiles(data);
                // The services are fetched, extended and set back, which keeps the entries the
                // base class supplied. This has to happen before CreateScreens, since the lobby is
                // made with them.
                FrontEndServices services = frontEnd.GetServices();
                services.lobbySetup = &setup;
                services.savedGames = &files.saves;
                frontEnd.SetServices(services);
                PlayerSetupScenario two;
                two.playerCount = 2;
                setup.GetPlayerSetup().SetUpSinglePlayerSkirmish(two, u"Pilot", 0, 0, 0);
                frontEnd.CreateScreens();
                // The cast gives null when the screen is missing or of another type, so each test
                // asserts the pointer before using it.
                lobby = dynamic_cast<SinglePlayerGameLobbyScreen*>(
                    frontEnd.GetScreen(FrontEndScreenIndex::SinglePlayerGameLobby));
            }

            Kvar::Test::TestRaceCatalog races;
            TestLobbySetup setup;
            Kvar::Test::SavedGameFiles files{userFolder};
            SinglePlayerGameLobbyScreen* lobby = nullptr;
        };
    }

    TEST_F(SinglePlayerGameLobbyScreenTest, StartFollowsTheSetupAndTheButtonsGoWhereTheyShould)
    {
        ASSERT_NE(nullptr, lobby);
        PlayerSetup& players = setup.GetPlayerSetup();
        // Every AI slot closed: the local human alone still starts.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            if (players.GetSlot(i).status == Status::AI)
            {
                // Closing just the AI slots leaves the human's slot as it was.
                players.GetSlot(i).status = Status::Closed;
            }
        }
        // No refresh is called after the slots change: the button's state follows the setup at the
        // moment of asking.
        EXPECT_TRUE(lobby->IsWindowEnabled(&lobby->startGameButton));
        lobby->OnButtonPressed(&lobby->startGameButton, 0);
        EXPECT_EQ(1, setup.startCount);

        // Nobody left: no start.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            // Now the human's slot is closed as well, which disables start but must leave the way
            // back open.
            players.GetSlot(i).status = Status::Closed;
        }
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->startGameButton));
        EXPECT_TRUE(lobby->IsWindowEnabled(&lobby->backButton));

        lobby->OnButtonPressed(&lobby->backButton, 0);
        // The press leaves a request with the front end, and the request is what is checked; the
        // lobby object goes on being used below.
        EXPECT_EQ(FrontEndScreenIndex::SinglePlayerSetup, frontEnd.GetScreenToOpen());
        lobby->OnButtonPressed(&lobby->openGameOptionsDialogButton, 0);
        EXPECT_TRUE(lobby->gameOptionsDialog.IsOpen());
        // Neither going back nor opening the options may count as a start, so the count stays at
        // the 1 from the first press.
        EXPECT_EQ(1, setup.startCount);
        reports.ExpectNone();
    }

    TEST_F(SinglePlayerGameLobbyScreenTest, OnlyTheSetupsThisMachineHostsHaveEditableOptions)
    {
        ASSERT_NE(nullptr, lobby);
        // Tutorials and recordings are locked, while skirmishes and loaded games can be edited.
        // The -1 stands for a value that is none of the types and must come out locked.
        const struct
        {
            int type;
            bool isReadOnly;
        } cases[] = {
            {Type::SinglePlayerTutorial, true},
            {Type::SinglePlayerSkirmish, false},
            {Type::SinglePlayerLoadSavedGame, false},
            {Type::SinglePlayerPlayRecording, true},
            {Type::MultiPlayerLANHostSkirmish, false},
            {-1, true},
        };
        for (const auto& c : cases)
        {
            // The type is changed in the shared setup with no notice to the lobby, which has to
            // look it up on each call.
            setup.GetPlayerSetup().SetType(c.type);
            EXPECT_EQ(c.isReadOnly, lobby->AreOptionsReadOnly()) << "type " << c.type;
        }
        EXPECT_FALSE(lobby->UsesRememberedOptions());
    }

    TEST_F(SinglePlayerGameLobbyScreenTest, TheShownOptionsAreAcceptedIntoTheGalaxySetupAndSentEvenUnchanged)
    {
        ASSERT_NE(nullptr, lobby);
        // A separate object from the setup's own galaxy, so their equality after Accept shows that
        // the dialog's options were written there.
        GalaxySetup shown;
        shown.gameOptions.arePiratesActive = false;
        shown.gameOptions.numberOfVictors = NumberOfVictors::Two;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::SinglePlayerGameLobby, shown);
        Kvar::Test::LoopbackEndpoint& host = setup.network.Endpoint(0);
        // Counted from here because setting up the skirmish and showing the galaxy may have sent
        // updates already. Each Accept must then add exactly one.
        const int updatesBefore = host.lobbyUpdates;

        lobby->gameOptionsDialog.Open();
        lobby->gameOptionsDialog.Accept();
        EXPECT_TRUE(setup.galaxy.gameOptions == shown.gameOptions);
        EXPECT_EQ(updatesBefore + 1, host.lobbyUpdates);

        // Again, with nothing changed: sent again.
        lobby->gameOptionsDialog.Open();
        lobby->gameOptionsDialog.Accept();
        EXPECT_EQ(updatesBefore + 2, host.lobbyUpdates);
        EXPECT_TRUE(setup.galaxy.gameOptions == shown.gameOptions);
        reports.ExpectNone();
    }
}

namespace Kvar
{
    // The game setup's galaxy reaches the lobby's panel: a saved game's
    // header from the saved games, with the setup's options.
    TEST_F(SinglePlayerGameLobbyScreenTest, ThePanelShowsTheSetupsSavedGameWithTheSetupsOptions)
    {
        ASSERT_NE(nullptr, lobby);
        Kvar::Test::SavedGameFiles::Header header;
        // Three differs from the two players of the fixture's skirmish, so the panel's count has
        // to come from the saved header.
        header.playerCount = 3;
        files.Write(GameSaveType::AutoSavedSinglePlayer, "AutoSave-4", header);
        GalaxySetup shown;
        // The type and the file name together identify the save; the lobby's panel looks the
        // header up by both.
        shown.savedGameType = GameSaveType::AutoSavedSinglePlayer;
        shown.savedGameFileName = u"AutoSave-4";
        // Set in the galaxy setup and not in the header, so finding it in the panel shows that the
        // options come from the setup.
        shown.gameOptions.useQuickStart = true;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::SinglePlayerGameLobby, shown);
        EXPECT_TRUE(lobby->galaxyInfoWindow.IsShownValid());
        EXPECT_EQ(std::u16string(u"AutoSave-4"), lobby->galaxyInfoWindow.GetFileName().Get());
        EXPECT_EQ(3, lobby->galaxyInfoWindow.GetPlayerCount());
        EXPECT_TRUE(lobby->galaxyInfoWindow.GetGameOptions().useQuickStart);
        reports.ExpectNone();
    }
}
