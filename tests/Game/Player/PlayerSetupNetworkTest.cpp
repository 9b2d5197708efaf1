#include "Game/Player/PlayerSetup.h"

#include "Engine/Core/Core.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/CommandSetupNetwork.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/ReportCapture.h"
#include "Support/TestRaceCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar::PlayerSetupNetworkTests
{
    namespace
    {
        // The reports other than the debug line every machine writes for each slot it is sent.
        std::vector<std::u16string> OtherReports(Kvar::Test::ReportCapture& capture)
        {
            std::vector<std::u16string> others;
            for (const std::u16string& text : capture.TakeTexts())
            {
                if (text.rfind(u"OnChangePlayerSetupSlotCommand: ", 0) != 0)
                {
                    others.push_back(text);
                }
            }
            return others;
        }
        using Status = PlayerSetupSlotStatus;
        using Type = PlayerSetupType;


        // The machines of the network talk through the real lobby setup
        // commands, or through the loopback's direct calls (NULL).
        std::unique_ptr<Kvar::Test::CommandSetupNetwork> Wire(Kvar::Test::LoopbackSetupNetwork& network,
                                                              bool throughCommands)
        {
            return throughCommands ? std::make_unique<Kvar::Test::CommandSetupNetwork>(network) : nullptr;
        }

        std::string TransportName(const ::testing::TestParamInfo<bool>& info)
        {
            return info.param ? "Commands" : "Loopback";
        }

        // A LAN skirmish hosted by machine 0 with its own player and one per
        // client; every scenario runs over both transports and must give the
        // same slots, messages and reports.
        class PlayerSetupNetworkTest : public ::testing::TestWithParam<bool>
        {
        protected:
            PlayerSetupNetworkTest()
                : network(2)
                , commands(Wire(network, GetParam()))
            {
                g_Core.GetDeterministicRandomStream().Seed(3);
                for (int machine = 0; machine < network.GetMachineCount(); ++machine)
                {
                    network.Endpoint(machine).exeStats.versionLabel = u"1.0";
                }
                network.HostSkirmishWithEveryMachine();
                capture.TakeAll();
            }

            std::string Slots(int machine)
            {
                std::string bytes;
                for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
                {
                    PlayerSetupSlot slot = network.Machine(machine).GetSlot(i);
                    bytes += Kvar::Test::WriteArchiveFile(slot, u"slot", ArchiveForm::Text, false);
                }
                return bytes;
            }

            void ExpectAllAlike()
            {
                for (int machine = 1; machine < network.GetMachineCount(); ++machine)
                {
                    EXPECT_EQ(Slots(0), Slots(machine)) << "machine " << machine;
                }
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestRaceCatalog races;
            Kvar::Test::LoopbackSetupNetwork network;
            std::unique_ptr<Kvar::Test::CommandSetupNetwork> commands;
        };

        class PlayerSetupSavedGameTest : public ::testing::TestWithParam<bool>
        {
        protected:
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestRaceCatalog races;
        };
    }

    INSTANTIATE_TEST_SUITE_P(Transports, PlayerSetupNetworkTest, ::testing::Bool(), TransportName);
    INSTANTIATE_TEST_SUITE_P(Transports, PlayerSetupSavedGameTest, ::testing::Bool(), TransportName);

    TEST_P(PlayerSetupNetworkTest, JoinedPlayersAreKnownAlikeEverywhere)
    {
        for (int machine = 0; machine < 3; ++machine)
        {
            const int slot = network.Machine(machine).GetSlotIndexOfNetworkPlayer(Kvar::Test::LoopbackSetupNetwork::NetworkID(machine));
            ASSERT_NE(-1, slot);
            EXPECT_EQ(slot, network.Machine(machine).GetLocalSlotIndex());
        }
        EXPECT_EQ(Type::MultiPlayerLANClientSkirmish, network.Machine(1).GetType());
        EXPECT_EQ(Type::MultiPlayerLANClientSkirmish, network.Machine(2).GetType());
        ExpectAllAlike();
        if (commands != nullptr)
        {
            EXPECT_EQ(30, commands->Machine(2).commands.GetReceivedCount(CommandID::ChangePlayerSetupSlot))
                << "each join sends the ten slots";
        }
    }

    TEST_P(PlayerSetupNetworkTest, AnAllowedRequestEndsTheSameOnEveryMachine)
    {
        PlayerSetup& client = network.Machine(1);
        const int own = client.GetLocalSlotIndex();
        PlayerSetupSlot request = client.GetSlot(own);
        request.teamIndex = 7;
        client.SetSlotRace(request, EntityDefName(u"RaceB"), false);
        request.isReadyToStart = true;
        client.RequestSlotChange(own, request);
        EXPECT_TRUE(OtherReports(capture).empty());
        EXPECT_EQ(7, network.Host().GetSlot(own).teamIndex);
        EXPECT_EQ(std::u16string(u"RaceB"), network.Host().GetSlot(own).actualRace.GetText());
        EXPECT_TRUE(network.Host().GetSlot(own).isReadyToStart);
        ExpectAllAlike();

        // The host makes an open slot a computer and gives it a difficulty.
        PlayerSetup& host = network.Host();
        PlayerSetupSlot computer = host.GetSlot(5);
        computer.status = Status::AI;
        computer.aiDifficulty = PlayerAIDifficulty::Hard;
        host.RequestSlotChange(5, computer);
        EXPECT_TRUE(OtherReports(capture).empty());
        EXPECT_EQ(Status::AI, network.Machine(2).GetSlot(5).status);
        EXPECT_EQ(PlayerAIDifficulty::Hard, network.Machine(2).GetSlot(5).aiDifficulty);
        ExpectAllAlike();
    }

    TEST_P(PlayerSetupNetworkTest, RequestsOutsideTheSendersRulesChangeNothing)
    {
        PlayerSetup& client = network.Machine(1);
        const int own = client.GetLocalSlotIndex();
        const int other = client.GetSlotIndexOfNetworkPlayer(Kvar::Test::LoopbackSetupNetwork::NetworkID(2));
        const std::string before = Slots(0);
        struct Case
        {
            const char* what;
            int slotIndex;
            void (*change)(PlayerSetupSlot&);
        };
        const Case cases[] = {
            {"another's slot", other, [](PlayerSetupSlot& slot) { slot.teamIndex = 9; }},
            {"an open slot", 6, [](PlayerSetupSlot& slot) { slot.status = Status::AI; }},
            {"its network ID", own, [](PlayerSetupSlot& slot) { slot.networkPlayerID = 102; }},
            {"its status", own, [](PlayerSetupSlot& slot) { slot.status = Status::AI; }},
            {"its name", own, [](PlayerSetupSlot& slot) { slot.name = u"Hosty"; }},
            {"its availability", own, [](PlayerSetupSlot& slot) { slot.defaultAvailableStatus = Status::Closed; }},
            {"a team out of range", own, [](PlayerSetupSlot& slot) { slot.teamIndex = 10; }},
            {"an unknown race", own, [](PlayerSetupSlot& slot) { slot.actualRace = EntityDefName(u"Nope"); }},
            {"its difficulty", own, [](PlayerSetupSlot& slot) { slot.aiDifficulty = PlayerAIDifficulty::Easy; }},
            {"the host's colour", own, [](PlayerSetupSlot& slot) { slot.colorIndex = -1; }},
        };
        for (const Case& c : cases)
        {
            PlayerSetupSlot request = client.GetSlot(c.slotIndex);
            c.change(request);
            if (request.colorIndex == -1)
            {
                request.colorIndex = client.GetSlot(client.GetSlotIndexOfNetworkPlayer(100)).colorIndex;
            }
            client.RequestSlotChange(c.slotIndex, request);
            const std::u16string refused = u"Refused the change of setup slot " + std::u16string(1, char16_t(u'0' + c.slotIndex)) +
                                           u" requested by network player 101.\n";
            EXPECT_EQ(std::vector<std::u16string>{refused}, OtherReports(capture));
            EXPECT_EQ(before, Slots(0)) << c.what;
        }
        ExpectAllAlike();

        // Once ready, the player's own race is locked too.
        PlayerSetupSlot ready = client.GetSlot(own);
        ready.isReadyToStart = true;
        client.RequestSlotChange(own, ready);
        PlayerSetupSlot race = client.GetSlot(own);
        race.teamIndex = 4;
        client.RequestSlotChange(own, race);
        EXPECT_EQ(1u, OtherReports(capture).size());
        EXPECT_NE(4, network.Host().GetSlot(own).teamIndex);
        ExpectAllAlike();
    }

    TEST_P(PlayerSetupNetworkTest, ADisconnectGivesTheSlotItsDefaultStatusBack)
    {
        const int slot = network.Host().GetSlotIndexOfNetworkPlayer(Kvar::Test::LoopbackSetupNetwork::NetworkID(2));
        network.Host().GetSlot(slot).defaultAvailableStatus = Status::AvailableForFriend;
        network.Disconnect(2);
        const PlayerSetupSlot& freed = network.Machine(1).GetSlot(slot);
        EXPECT_EQ(Status::AvailableForFriend, freed.status);
        EXPECT_EQ(PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID, freed.networkPlayerID);
        EXPECT_FALSE(freed.isReadyToStart);
        EXPECT_EQ(Slots(0), Slots(1));
        const std::u16string line = u"OnChangePlayerSetupSlotCommand: " + std::u16string(1, char16_t(u'0' + slot)) +
                                    u" = Clientb Status:AvailableForFriend PlayerId:-1\n";
        capture.Expect({line, line});
    }

    TEST_P(PlayerSetupNetworkTest, AClientTakesTheHostsSettingsOnlyWhenTheBuildsMatch)
    {
        Kvar::Test::LoopbackEndpoint& host = network.Endpoint(0);
        Kvar::Test::LoopbackEndpoint& matching = network.Endpoint(1);
        Kvar::Test::LoopbackEndpoint& modded = network.Endpoint(2);
        modded.exeStats.modCheckSum = 99;
        host.settings.calculateCheckSumTickFrequency = 0;
        host.settings.autoSaveTickFrequency = 2000000000;
        host.settings.isAutoSaveOn = false;
        host.settings.calculateCheckSumDetail = 7;
        const HostSettings localBefore = modded.settings;
        network.Machine(1).SetType(-1);
        network.Machine(2).SetType(-1);
        network.Host().BroadcastSetupType();

        EXPECT_EQ(1, matching.settings.calculateCheckSumTickFrequency);
        EXPECT_EQ(PlayerSetup::MAX_HOST_TICK_FREQUENCY, matching.settings.autoSaveTickFrequency);
        EXPECT_FALSE(matching.settings.isAutoSaveOn);
        EXPECT_EQ(3, matching.settings.calculateCheckSumDetail) << "the finest detail there is";
        EXPECT_TRUE(matching.messages.empty());

        ASSERT_EQ(1u, modded.messages.size());
        EXPECT_EQ(std::u16string(u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST"),
                  modded.messages[0]);
        EXPECT_EQ(localBefore.calculateCheckSumTickFrequency, modded.settings.calculateCheckSumTickFrequency);
        EXPECT_TRUE(modded.settings.isAutoSaveOn);
        EXPECT_EQ(Type::MultiPlayerLANClientSkirmish, network.Machine(2).GetType());
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    TEST_P(PlayerSetupNetworkTest, TheFirstDifferenceOfTheBuildsNamesTheMessage)
    {
        struct Case
        {
            void (*change)(ExeStats&);
            const char16_t* message;
        };
        const Case cases[] = {
            {[](ExeStats& s) { s.versionLabel = u"2.0"; s.modCheckSum = 1; },
             u"IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST"},
            {[](ExeStats& s) { s.exeCheckSum = 5; }, u"IDS_NETWORKERROR_EXEDIFFERFROMHOST"},
            {[](ExeStats& s) { s.modName = u"Moda"; }, u"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD Moda"},
            {[](ExeStats& s) { s.meshCheckSum = 5; }, u"IDS_NETWORKERROR_MESHESDIFFERFROMHOST"},
            {[](ExeStats& s) { s.gameInfoCheckSum = 5; }, u"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST"},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::LoopbackEndpoint& client = network.Endpoint(1);
            client.exeStats = network.Endpoint(0).exeStats;
            c.change(client.exeStats);
            client.messages.clear();
            network.Machine(1).SetType(-1);
            network.Host().BroadcastSetupType();
            ASSERT_EQ(1u, client.messages.size());
            EXPECT_EQ(std::u16string(u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR ") + c.message, client.messages[0]);
        }
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    TEST_P(PlayerSetupSavedGameTest, AClientWithoutTheHostsSavedGameLeaves)
    {
        Kvar::Test::LoopbackSetupNetwork network(2);
        const auto commands = Wire(network, GetParam());
        network.Endpoint(2).savedGames.insert(u"Campaign");
        PlayerSetup header;
        header.Reset(Status::Available);
        header.GetSlot(0).status = Status::Human;
        network.Host().SetUpHostSavedGame(Type::MultiPlayerLANHostLoadSavedGame, header, u"Campaign",
                                          Status::Available);
        network.Host().BroadcastSetupType();
        EXPECT_TRUE(network.Endpoint(1).hasLeft);
        ASSERT_EQ(1u, network.Endpoint(1).messages.size());
        EXPECT_EQ(std::u16string(u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR IDS_NETWORKERROR_SAVEDGAMENOTFOUND Campaign"),
                  network.Endpoint(1).messages[0]);
        EXPECT_FALSE(network.Endpoint(2).hasLeft);
        EXPECT_TRUE(network.Endpoint(2).messages.empty());
        EXPECT_EQ(Type::MultiPlayerLANClientLoadSavedGame, network.Machine(2).GetType());
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    // A saved-game name from the host becomes a path on the client only when
    // it is a plain file name; any other leaves the game, even when a save of
    // that name would be found.
    TEST_P(PlayerSetupSavedGameTest, AHostsSavedGameNameThatIsNoPlainNameLeaves)
    {
        for (const char16_t* name : {u"..\\Campaign", u"C:Campaign", u"Saves/Campaign"})
        {
            Kvar::Test::LoopbackSetupNetwork network(1);
            const auto commands = Wire(network, GetParam());
            network.Endpoint(1).savedGames.insert(name);
            PlayerSetup header;
            header.Reset(Status::Available);
            header.GetSlot(0).status = Status::Human;
            network.Host().SetUpHostSavedGame(Type::MultiPlayerLANHostLoadSavedGame, header, name, Status::Available);
            network.Host().BroadcastSetupType();
            EXPECT_TRUE(network.Endpoint(1).hasLeft);
            ASSERT_EQ(1u, network.Endpoint(1).messages.size());
            EXPECT_EQ(std::u16string(u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR IDS_NETWORKERROR_SAVEDGAMENOTFOUND ") +
                          name,
                      network.Endpoint(1).messages[0]);
        }
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    TEST_P(PlayerSetupNetworkTest, AColourHeldByAComputerOrAnOpenSlotSwapsAndOneHeldByAHumanStays)
    {
        PlayerSetup& host = network.Host();
        PlayerSetup& client = network.Machine(1);
        PlayerSetupSlot computer = host.GetSlot(6);
        computer.status = Status::AI;
        host.RequestSlotChange(6, computer);
        const int own = client.GetLocalSlotIndex();
        const int hostSlot = host.GetLocalSlotIndex();
        for (int holder : {5, 6})
        {
            const int ownColor = client.GetSlot(own).colorIndex;
            const int wanted = client.GetSlot(holder).colorIndex;
            PlayerSetupSlot request = client.GetSlot(own);
            request.colorIndex = wanted;
            client.RequestSlotChange(own, request);
            EXPECT_EQ(wanted, network.Machine(2).GetSlot(own).colorIndex) << "slot " << holder;
            EXPECT_EQ(ownColor, network.Machine(2).GetSlot(holder).colorIndex) << "slot " << holder;
            ExpectAllAlike();
        }
        EXPECT_TRUE(OtherReports(capture).empty());

        const std::string before = Slots(0);
        PlayerSetupSlot request = client.GetSlot(own);
        request.colorIndex = client.GetSlot(hostSlot).colorIndex;
        client.RequestSlotChange(own, request);
        EXPECT_EQ(1u, OtherReports(capture).size()) << "refused";
        EXPECT_EQ(before, Slots(0));
        ExpectAllAlike();
    }

    TEST_P(PlayerSetupNetworkTest, InSetupTypeThreeASlotTurningHumanMakesEveryOtherSlotButTheClosedOnesAI)
    {
        PlayerSetup& host = network.Host();
        PlayerSetupSlot closed = host.GetSlot(8);
        closed.status = Status::Closed;
        host.GetTransport().SendSlot(host, 8, closed);
        for (int machine = 0; machine < network.GetMachineCount(); ++machine)
        {
            network.Machine(machine).SetType(Type::SinglePlayerLoadSavedGame);
        }
        PlayerSetupSlot human = host.GetSlot(4);
        human.status = Status::Human;
        human.name = u"Arriving";
        host.GetTransport().SendSlot(host, 4, human);
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const int expected = i == 4 ? Status::Human : i == 8 ? Status::Closed : Status::AI;
            EXPECT_EQ(expected, network.Machine(2).GetSlot(i).status) << "slot " << i;
        }
        ExpectAllAlike();
        EXPECT_TRUE(OtherReports(capture).empty());
    }

    TEST_P(PlayerSetupNetworkTest, AChangeOfStatusTellsTheLobbyServiceAndAKeptStatusDoesNot)
    {
        auto lobbyUpdates = [this] {
            std::vector<int> counts;
            for (int machine = 0; machine < network.GetMachineCount(); ++machine)
            {
                counts.push_back(network.Endpoint(machine).lobbyUpdates);
            }
            return counts;
        };
        const std::vector<int> before = lobbyUpdates();
        PlayerSetup& client = network.Machine(1);
        PlayerSetupSlot team = client.GetSlot(client.GetLocalSlotIndex());
        team.teamIndex = 8;
        client.RequestSlotChange(client.GetLocalSlotIndex(), team);
        EXPECT_EQ(before, lobbyUpdates()) << "the team changed, the status stayed";

        PlayerSetupSlot closed = network.Host().GetSlot(7);
        closed.status = Status::Closed;
        network.Host().RequestSlotChange(7, closed);
        const std::vector<int> after = lobbyUpdates();
        for (int machine = 0; machine < network.GetMachineCount(); ++machine)
        {
            EXPECT_EQ(before[size_t(machine)] + 1, after[size_t(machine)]) << "machine " << machine;
        }
        EXPECT_TRUE(OtherReports(capture).empty());
    }
}
