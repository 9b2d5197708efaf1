/*
 * Checks the pair of entries for a game's name and password: which names are valid, how the
 * default name is made, when the entries lock and that the password is not shown. The entries ask
 * a machine object for the player's name and for the state of the network; here that object is a
 * small test class around a real network system, so a real listener or connecting client causes
 * the locking. The fixture keeps the machine alive for longer than the entries that refer to it.
 * Reports are captured throughout and have to be emptied after the socket steps.
 */
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"

#include "Engine/Core/Settings.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameClient.h"
#include "Engine/Network/Socket.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/LoopbackSockets.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "../ContentSetWindows.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // A machine before its game: the real network system over a command
        // system of its own; the setup's answers (the player's name) are the
        // test's.
        class EntryMachine final : public NetworkGameServices, public SetupPanelServices
        {
        public:
            // The two systems need each other: the network gets its commands through this object's
            // services, and the command system is handed the network here, once it has started.
            EntryMachine()
            {
                commands.StartUp();
                commands.SetNetwork(&network);
            }
            // The network is shut down first, while the command system still runs, and the link is
            // cut before the command system itself ends.
            ~EntryMachine() override
            {
                network.ShutDown();
                commands.Reset();
                commands.SetNetwork(nullptr);
                commands.ShutDown();
            }

            CommandSystem& GetCommandSystem() override { return commands; }
            bool IsSimulationRunning() const override { return false; }
            Galaxy* GetRunningGalaxy() override { return nullptr; }
            void ShowNetworkPage() override {}
            const IgnoreSystem& GetIgnoreSystem() const override { return ignored; }
            int GetServerTicksQueued() const override { return 0; }

            // The pointer is into `playerName`, so it holds only until a test assigns another
            // name.
            const char16_t* GetLocalPlayerName() const override { return playerName.c_str(); }
            bool IsHostingOnLobbyProxy() const override { return false; }
            GameSetupNetwork& GetNetwork() const override
            {
                // The member is const inside a const method. The cast is allowed because the
                // machine itself is not a const object.
                return const_cast<NetworkSystem&>(network).GetSetupNetwork();
            }

            std::u16string playerName = u"Quinn";
            CommandSystem commands;
            IgnoreSystem ignored;
            // Declared last, so the command system and the ignore list already exist when the
            // network receives this object.
            NetworkSystem network{*this};
        };

        // The content set's entry pair on a page at (100, 100).
        class GameNameAndPasswordEntryWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            GameNameAndPasswordEntryWindowTest()
            {
                g_Settings.SetUp();
                Kvar::Test::AddContentSetWindowFile(data, "GameNameAndPasswordEntry.window");
                registry.Register(&entries, &entries, u"GameNameAndPasswordEntry");
                page.SetArea(Rectangle(100, 100, 700, 500));
                page.AddChild(&entries);
                capture.TakeAll(); // the settings file's line
            }
            ~GameNameAndPasswordEntryWindowTest() override
            {
                page.RemoveChild(&entries);
                // Taken off the page and out of the registry before the members are destroyed, so
                // neither is left pointing to the entries.
                registry.Unregister(&entries);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            std::u16string Name() const { return entries.GetGameName(); }

            Kvar::Test::TempFolder userFolder;
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            // The one text the default name needs, with a place for the player's name.
            Kvar::Test::TestStringTable names{{{"IDS_GAMENAMEENTRY_DEFAULTNAME", "%s's game"}}};
            Kvar::Test::LoopbackSockets net;
            EntryMachine machine;
            ScreenTextEntryDef entryDef;
            Window page{u"Page"};
            // Comes after `entryDef` and `machine`, which it is given by address and by reference
            // and which must therefore outlive it.
            GameNameAndPasswordEntryWindow entries{&entryDef, machine};
        };
    }

    TEST_F(GameNameAndPasswordEntryWindowTest, AGameNameNeedsACharacterOtherThanABlank)
    {
        const struct
        {
            // Only the space counts as a blank: the tab alone makes a valid name, and so does a
            // letter with spaces on either side.
            const char16_t* name;
            bool isValid;
        } CASES[] = {{u"", false}, {u"   ", false}, {u" a", true}, {u"a  ", true}, {u"\t", true}};
        for (const auto& c : CASES)
        {
            entries.gameNameTextEntry.textEntry.SetText(c.name);
            EXPECT_EQ(c.isValid, entries.IsGameNameValid()) << Kvar::Test::Narrow(c.name);
        }
        capture.ExpectNone();
    }

    // The default is the player's name in the format, cut to the entry's 20
    // characters, filled once: what the player does afterwards stays.
    TEST_F(GameNameAndPasswordEntryWindowTest, TheDefaultNameIsFilledOnceAndCutToTheEntry)
    {
        // Both entries are placed relative to the page's corner (100, 100); the second starts 30
        // below the first, and each is 24 high.
        EXPECT_EQ(Rectangle(100, 100, 400, 124), entries.gameNameTextEntry.area);
        EXPECT_EQ(Rectangle(100, 130, 400, 154), entries.gamePasswordTextEntry.area);

        machine.playerName = u"100%d Maximilian";
        entries.FillDefaultGameName();
        // "100%d Maximilian" has 16 characters and "'s g" brings it to 20, where the rest of
        // "game" is cut off. The %d comes through unchanged, so the name was not read as a format.
        EXPECT_EQ(u"100%d Maximilian's g", Name()) << "the name is an argument, never a format";
        entries.gameNameTextEntry.textEntry.SetText(u"");
        machine.playerName = u"Quinn";
        // The name has changed and the entry is empty, yet nothing is filled: the first fill
        // counts, not whether there is a text.
        entries.FillDefaultGameName();
        EXPECT_EQ(u"", Name()) << "a cleared name stays empty when shown again";

        // Without a format nothing is filled, and the default waits for one.
        GameNameAndPasswordEntryWindow bare{&entryDef, machine};
        // A call without a format must not use up the one fill, or the call further down would
        // leave the entry empty.
        bare.FillDefaultGameName();
        EXPECT_EQ(u"", std::u16string(bare.GetGameName()));
        bare.gameNameFormat = u"IDS_GAMENAMEENTRY_DEFAULTNAME";
        bare.FillDefaultGameName();
        EXPECT_EQ(u"Quinn's game", std::u16string(bare.GetGameName()));
        capture.ExpectNone();
    }

    // While the client connects or is connected, or this machine serves a
    // game, neither text can change; the password is masked wherever shown.
    TEST_F(GameNameAndPasswordEntryWindowTest, TheEntriesLockWhileAGameIsJoinedOrServed)
    {
        // Each check also demands that the two entries agree, so one that locked alone would fail
        // here although only the name's state is returned.
        auto isUnlocked = [&] {
            EXPECT_EQ(entries.gameNameTextEntry.IsEnabled(), entries.gamePasswordTextEntry.IsEnabled());
            return entries.gameNameTextEntry.IsEnabled();
        };
        EXPECT_TRUE(isUnlocked());

        GameServer& server = machine.network.GetGameServer();
        // Port 0 lets the system pick a free port, so tests can't collide on a fixed number.
        ASSERT_TRUE(server.Setup(0, u"Quinn's game", u""));
        // Read back while the listener still exists; after the shutdown there is no socket to ask.
        const int port = server.GetListenerSocket()->GetLocalEndPoint().port;
        EXPECT_FALSE(isUnlocked());
        server.Shutdown();
        EXPECT_TRUE(isUnlocked());

        // Nothing listens on the port now: the client stays connecting for a while.
        GameClient& client = machine.network.GetGameClient();
        client.ConnectToLocalHost(port);
        // Fatal, because the lock that follows means something only while the attempt is still
        // under way.
        ASSERT_EQ(ClientConnectStatus::Connecting, client.GetConnectStatus());
        EXPECT_FALSE(isUnlocked());
        client.Disconnect();
        EXPECT_TRUE(isUnlocked());
        // Gives the sockets time to finish after the disconnect, so that what they report falls
        // before the capture is emptied.
        net.PumpFor(3);
        capture.TakeAll(); // the sockets' lines

        EXPECT_TRUE(entries.gamePasswordTextEntry.textEntry.isPassword);
        EXPECT_FALSE(entries.gameNameTextEntry.textEntry.isPassword);
        entries.gamePasswordTextEntry.textEntry.SetText(u"s3cret");
        // Painted directly, without a frame, which queues the texts that are looked through below.
        entries.gamePasswordTextEntry.textEntry.Paint(Point());
        bool isMaskShown = false;
        for (const FontTextInfo* text : QueuedTexts())
        {
            const std::u16string shown = text->text.Get();
            EXPECT_EQ(std::u16string::npos, shown.find(u"s3cret"));
            // "s3cret" has six characters, so a queued text of that length that is not the
            // password counts as the mask. The flag is needed because the loop alone would also
            // pass if nothing had been painted.
            isMaskShown = isMaskShown || shown.size() == 6;
        }
        EXPECT_TRUE(isMaskShown);
        // The capture was emptied before the password was set, so these are the reports from
        // setting and painting it; the password must not appear in them either.
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            EXPECT_EQ(std::u16string::npos, report.text.find(u"s3cret")) << Kvar::Test::Narrow(report.text);
        }
    }
}
