#include "Game/Window/Screens/PlayerSetupWindow.h"

#include "Engine/Core/Core.h"
#include "Game/Player/PlayerPictureSystem.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/CommandSetupNetwork.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/TestRaceCatalog.h"
#include "../ContentSetWindows.h"
#include "Support/KitSoundWorld.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        using Status = PlayerSetupSlotStatus;
        using Kind = PlayerSetupWindow::ItemKind;
        constexpr int STEP_FORWARD = ButtonPressSource::CURSOR_BUTTON_0;
        constexpr int STEP_BACK = ButtonPressSource::CURSOR_BUTTON_1;
        constexpr int HOST = 0;
        constexpr int CLIENT = 1;

        // No game server or lobby runs: a human slot's status press has no
        // one to disconnect.
        class NoNetworkServices final : public SetupPanelServices
        {
        public:
            const char16_t* GetLocalPlayerName() const override { return u"Hosty"; }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }

        private:
            mutable GameSetupNetwork m_Network;
        };

        // A LAN skirmish on a host ("Hosty", slot 0) and a client ("Clienta",
        // slot 1) talking through the lobby setup commands, each machine with
        // its own table read from the content set's definition.
        class PlayerSetupWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            PlayerSetupWindowTest()
            {
                races.AddRace(u"RaceC", 0); // after the catalog's RaceA and RaceB
                g_Core.GetDeterministicRandomStream().Seed(5);
                network.HostSkirmishWithEveryMachine();
                Kvar::Test::AddContentSetWindowFile(data, "PlayerSetup.window");
                for (int machine : {HOST, CLIENT})
                {
                    windows[machine] = std::make_unique<PlayerSetupWindow>(network.Machine(machine), services);
                    registry.Register(windows[machine].get(), windows[machine].get(), u"PlayerSetup");
                    screen.AddChild(windows[machine].get());
                }
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                capture.TakeAll();
            }
            ~PlayerSetupWindowTest() override
            {
                for (int machine : {HOST, CLIENT})
                {
                    screen.RemoveChild(windows[machine].get());
                    registry.Unregister(windows[machine].get());
                }
            }

            PlayerSetupWindow::PlayerWindowGroup& Row(int machine, int slot) { return windows[machine]->GetRow(slot); }
            const PlayerSetupSlot& Slot(int machine, int slot) { return network.Machine(machine).GetSlot(slot); }

            // Presses the item and checks that exactly the one field changed,
            // alike on both machines.
            template <class Field>
            void PressAndExpect(int machine, Kind kind, int slot, int source, Field PlayerSetupSlot::*field,
                                Field expected)
            {
                PlayerSetupSlot before = Slot(HOST, slot);
                windows[machine]->OnItemPressed(kind, slot, source);
                for (int m : {HOST, CLIENT})
                {
                    SCOPED_TRACE(m);
                    const PlayerSetupSlot& after = Slot(m, slot);
                    EXPECT_EQ(expected, after.*field);
                    before.*field = expected;
                    EXPECT_EQ(before.status, after.status);
                    EXPECT_EQ(before.teamIndex, after.teamIndex);
                    EXPECT_EQ(before.aiDifficulty, after.aiDifficulty);
                    EXPECT_EQ(before.aiStyle, after.aiStyle);
                    EXPECT_EQ(before.isReadyToStart, after.isReadyToStart);
                    EXPECT_EQ(before.isRaceRandom, after.isRaceRandom);
                }
            }

            Kvar::Test::KitSoundWorld sounds;
            Kvar::Test::TestRaceCatalog races;
            Kvar::Test::LoopbackSetupNetwork network{1};
            Kvar::Test::CommandSetupNetwork commands{network};
            NoNetworkServices services;
            Window screen{u"Screen"};
            std::unique_ptr<PlayerSetupWindow> windows[2];
        };
    }

    TEST_F(PlayerSetupWindowTest, RowsAreLaidOutAndShowWhatTheSlotsRulesShow)
    {
        EXPECT_EQ(Rectangle(0, 28, 760, 56), Row(HOST, 1).area);
        EXPECT_EQ(Rectangle(444, 30, 524, 54), Row(HOST, 1).teamButton.area);

        // The host makes slot 2 a computer player.
        windows[HOST]->OnItemPressed(Kind::Status, 2, STEP_FORWARD);
        ASSERT_EQ(Status::AI, Slot(CLIENT, 2).status);
        capture.TakeAll(); // each machine's line of the executed change
        for (int machine : {HOST, CLIENT})
        {
            for (int slot = 0; slot < 4; ++slot)
            {
                Row(machine, slot).UpdateVisibility();
            }
        }
        const struct
        {
            int machine;
            int slot;
            bool name, status, ready, difficulty, style;
        } CASES[] = {
            {HOST, 0, true, true, true, false, false},   {HOST, 1, true, true, true, false, false},
            {HOST, 2, true, true, false, true, true},    {HOST, 3, false, true, false, false, false},
            {CLIENT, 1, true, true, true, false, false}, {CLIENT, 2, true, true, false, true, true},
            {CLIENT, 3, false, true, false, false, false},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(std::to_string(c.machine) + " slot " + std::to_string(c.slot));
            PlayerSetupWindow::PlayerWindowGroup& row = Row(c.machine, c.slot);
            EXPECT_EQ(c.name, row.nameLabel.isVisible);
            EXPECT_EQ(c.name, row.raceButton.isVisible);
            EXPECT_EQ(c.name, row.teamButton.isVisible);
            EXPECT_EQ(c.name, row.themeButton.isVisible);
            EXPECT_EQ(c.status, row.statusButton.isVisible);
            EXPECT_EQ(c.ready, row.readyButton.isVisible);
            EXPECT_EQ(c.difficulty, row.aiDifficultyButton.isVisible);
            EXPECT_EQ(c.style, row.aiStyleButton.isVisible);
            EXPECT_FALSE(row.playerInfoButton.isVisible) << "no lobby service";
        }

        // Who may change what: the host the computer's settings and other
        // players' seats, never its own status; a client only its own row.
        EXPECT_FALSE(Row(HOST, 0).statusButton.IsEnabled());
        EXPECT_TRUE(Row(HOST, 1).statusButton.IsEnabled());
        EXPECT_TRUE(Row(HOST, 2).aiDifficultyButton.IsEnabled());
        EXPECT_FALSE(Row(CLIENT, 2).aiDifficultyButton.IsEnabled());
        EXPECT_TRUE(Row(CLIENT, 1).teamButton.IsEnabled());
        EXPECT_FALSE(Row(CLIENT, 0).teamButton.IsEnabled());
        EXPECT_TRUE(Row(CLIENT, 1).readyButton.IsEnabled());
        capture.ExpectNone();
    }

    // Each press requests one change of one field, which both machines show
    // once the host has carried it out; stepping wraps both ways.
    TEST_F(PlayerSetupWindowTest, EachPressStepsOneFieldThroughTheHostWithWrapping)
    {
        // The client's own row.
        PressAndExpect(CLIENT, Kind::Team, 1, STEP_BACK, &PlayerSetupSlot::teamIndex, 0);
        PressAndExpect(CLIENT, Kind::Team, 1, STEP_BACK, &PlayerSetupSlot::teamIndex, 9);
        PressAndExpect(CLIENT, Kind::Team, 1, ButtonPressSource::ENTER_KEY, &PlayerSetupSlot::teamIndex, 0);
        PressAndExpect(CLIENT, Kind::ReadyToStart, 1, STEP_FORWARD, &PlayerSetupSlot::isReadyToStart, true);
        PressAndExpect(CLIENT, Kind::ReadyToStart, 1, STEP_FORWARD, &PlayerSetupSlot::isReadyToStart, false);

        // Races: forward from the last gives Random, then the first.
        ASSERT_TRUE(Slot(HOST, 1).isRaceRandom);
        PressAndExpect(CLIENT, Kind::Race, 1, STEP_BACK, &PlayerSetupSlot::isRaceRandom, false);
        EXPECT_EQ(std::u16string(u"RaceC"), Slot(HOST, 1).raceIfNotRandom.GetText());
        PressAndExpect(CLIENT, Kind::Race, 1, STEP_FORWARD, &PlayerSetupSlot::isRaceRandom, true);
        PressAndExpect(CLIENT, Kind::Race, 1, STEP_FORWARD, &PlayerSetupSlot::isRaceRandom, false);
        EXPECT_EQ(std::u16string(u"RaceA"), Slot(CLIENT, 1).raceIfNotRandom.GetText());
        {
            // The button shows the race's name from the string table.
            Kvar::Test::TestStringTable raceNames({{"RaceA", "People of A"}, {"RaceB", "People of B"}});
            EXPECT_EQ(std::u16string(u"People of A"), std::u16string(Row(CLIENT, 1).raceButton.GetText()));
        }

        // A computer player's settings, by the host.
        windows[HOST]->OnItemPressed(Kind::Status, 2, STEP_FORWARD);
        ASSERT_EQ(Status::AI, Slot(CLIENT, 2).status);
        PressAndExpect(HOST, Kind::AIDifficulty, 2, STEP_BACK, &PlayerSetupSlot::aiDifficulty,
                       int(PlayerAIDifficulty::Easy));
        PressAndExpect(HOST, Kind::AIDifficulty, 2, STEP_BACK, &PlayerSetupSlot::aiDifficulty,
                       int(PlayerAIDifficulty::Impossible));
        PressAndExpect(HOST, Kind::AIStyle, 2, STEP_BACK, &PlayerSetupSlot::aiStyle, int(PlayerAIStyle::Economic));
        PressAndExpect(HOST, Kind::AIStyle, 2, STEP_FORWARD, &PlayerSetupSlot::aiStyle, int(PlayerAIStyle::Random));
        // The status cycles through the host's selectable statuses: AI, Closed, Available.
        PressAndExpect(HOST, Kind::Status, 2, STEP_FORWARD, &PlayerSetupSlot::status, int(Status::Closed));
        // Back to a computer: with the defaults of a new one.
        windows[HOST]->OnItemPressed(Kind::Status, 2, STEP_BACK);
        EXPECT_EQ(int(Status::AI), Slot(CLIENT, 2).status);
        EXPECT_EQ(int(PlayerAIDifficulty::Medium), Slot(CLIENT, 2).aiDifficulty);

        // A client's press outside its rules is refused by the host.
        windows[CLIENT]->OnItemPressed(Kind::Team, 0, STEP_FORWARD);
        EXPECT_EQ(0, Slot(HOST, 0).teamIndex);
        capture.TakeAll(); // the host's refusal
    }

    // Another human's status press at the host removes that player through
    // the network, never through a slot request; a status outside the
    // selectable ones is reported and sends nothing.
    TEST_F(PlayerSetupWindowTest, StatusPressesThatSendNothing)
    {
        const PlayerSetupSlot client = Slot(HOST, 1);
        windows[HOST]->OnItemPressed(Kind::Status, 1, STEP_FORWARD);
        EXPECT_EQ(Status::Human, Slot(HOST, 1).status);
        EXPECT_EQ(client.networkPlayerID, Slot(CLIENT, 1).networkPlayerID);
        capture.ExpectNone();

        network.Host().GetSlot(5).status = Status::AvailableForFriend;
        windows[HOST]->OnItemPressed(Kind::Status, 5, STEP_FORWARD);
        capture.Expect({u"currentStatusIndex != -1"});
        EXPECT_EQ(Status::Available, Slot(CLIENT, 5).status) << "nothing was sent";
    }

    // A computer player's name is its difficulty and style, except in a
    // restored game, where it keeps the name it was saved with.
    TEST_F(PlayerSetupWindowTest, AComputerShowsItsSettingsUnlessTheGameIsRestored)
    {
        Kvar::Test::TestStringTable strings({{"IDS_PLAYERSETUP_AINAME", "%s %s computer"},
                                             {"IDS_PLAYERAIDIFFICULTY_MEDIUM", "Medium"},
                                             {"IDS_PLAYERAISTYLE_RANDOM", "Random"}});
        windows[HOST]->OnItemPressed(Kind::Status, 2, STEP_FORWARD);
        capture.TakeAll(); // each machine's line of the executed change
        network.Host().GetSlot(2).name = u"Saved 50%s";
        PlayerSetupWindow::NameLabel& label = Row(HOST, 2).nameLabel;
        EXPECT_EQ(u"Medium Random computer", std::u16string(label.GetLabelText(&label)));
        network.Host().SetType(PlayerSetupType::SinglePlayerLoadSavedGame);
        EXPECT_EQ(u"Saved 50%s", std::u16string(label.GetLabelText(&label)));
        EXPECT_EQ(u"Hosty", std::u16string(Row(HOST, 0).nameLabel.GetLabelText(&Row(HOST, 0).nameLabel)));
        capture.ExpectNone();
    }
}

namespace Kvar
{
    // The theme button hands its slot to the table's picker: a computer's
    // colour may be taken, another human's not; the choice travels as one
    // request like every other change.
    TEST_F(PlayerSetupWindowTest, TheThemeButtonChoosesThroughThePicker)
    {
        windows[HOST]->OnItemPressed(Kind::Status, 2, STEP_FORWARD);
        capture.TakeAll(); // each machine's line of the executed change
        PlayerSetupWindow::PlayerItemButton& own = Row(HOST, 0).themeButton;
        const int computerColour = Slot(HOST, 2).colorIndex;
        EXPECT_TRUE(own.IsColorAvailable(computerColour));
        EXPECT_FALSE(own.IsColorAvailable(Slot(HOST, 1).colorIndex));
        EXPECT_TRUE(own.IsColorAvailable(Slot(HOST, 0).colorIndex));

        PlayerThemePickerWindow& picker = windows[HOST]->themePicker;
        windows[HOST]->OnItemPressed(Kind::Theme, 0, STEP_FORWARD);
        ASSERT_TRUE(picker.IsOpen());
        EXPECT_EQ(Slot(HOST, 0).colorIndex, picker.selectedColorIndex);
        EXPECT_FALSE(picker.GetColorButton(Slot(HOST, 1).colorIndex).IsEnabled());
        picker.selectedColorIndex = computerColour;
        picker.selectedThemeIndex = 4;
        picker.Accept();
        for (int machine : {HOST, CLIENT})
        {
            EXPECT_EQ(computerColour, Slot(machine, 0).colorIndex) << machine;
            EXPECT_EQ(4, Slot(machine, 0).themeIndex) << machine;
        }
        capture.TakeAll();
    }
}

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Three portraits of each kind, one per pixel row of the skin.
        std::string PictureGroup()
        {
            std::string text = TEXT_HEADER + "pictureCount 3\r\n";
            for (const char* type :
                 {"LargeScreenPicture", "SmallScreenPicture", "BottomBarPicture", "ButtonIcon", "MediumScreenPicture"})
            {
                text += std::string(type) + "\r\n\ttextureName \"Skin\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 8\r\n"
                                            "\theight 1\r\n\trowItemCount 1\r\n\thorizontalStride 0\r\n"
                                            "\tverticalStride 1\r\n";
            }
            return text;
        }
    }

    // The ready button shows the current frame of the animation of the
    // slot's readiness, from the animations its screen handed the table.
    TEST_F(PlayerSetupWindowTest, TheReadyButtonShowsTheAnimationOfTheSlotsReadiness)
    {
        PlayerSetupWindow::PlayerItemButton& ready = Row(HOST, 1).readyButton;
        EXPECT_EQ(nullptr, ready.GetIconBrush()) << "no animations handed over";

        // The window kit's animations, with a frame for the ready mark too.
        std::string file = Kvar::Test::WindowDataFolder::ReadFixture("BrushAnimation.brushanimations");
        const std::string noFrames = "animation-PlayerSetupReadyToStartTrue\r\n\tnumFrames 0\r\n\ttextureName \"\"";
        const size_t at = file.find(noFrames);
        ASSERT_NE(std::string::npos, at);
        file.replace(at, noFrames.size(),
                     "animation-PlayerSetupReadyToStartTrue\r\n\tnumFrames 1\r\n\ttextureName \"ReadyMarker.dds\"");
        data.AddTexture("ReadyMarker.dds");
        data.AddWindowFile("BrushAnimation.brushanimations", file);
        BrushAnimationSystem animations;
        animations.Load();
        windows[HOST]->animations = &animations;

        const BrushAnimationSystem::AnimationFrameBrushes& waiting =
            animations.GetFrames(BrushAnimationType::PlayerSetupReadyToStartFalse);
        ASSERT_EQ(2, waiting.Size());
        const Brush* shown = ready.GetIconBrush();
        EXPECT_TRUE(shown == &waiting[0] || shown == &waiting[1]);
        windows[CLIENT]->OnItemPressed(Kind::ReadyToStart, 1, STEP_FORWARD);
        ASSERT_TRUE(Slot(HOST, 1).isReadyToStart);
        EXPECT_EQ(&animations.GetFrames(BrushAnimationType::PlayerSetupReadyToStartTrue)[0], ready.GetIconBrush());

        windows[HOST]->animations = nullptr;
        animations.Clear();
        capture.TakeAll(); // each machine's line of the executed change
    }

    // A chosen race shows the slot's picture of the race's picture group;
    // a race without a group shows none.
    TEST_F(PlayerSetupWindowTest, AChosenRaceShowsTheSlotsPortrait)
    {
        AddSkin();
        data.Folder().WriteBytes("Window/PlayerPicturesDef.playerPicturesDef",
                                 TEXT_HEADER + "defaultPlayerPictureGroupName \"RaceAPictures\"\r\n");
        data.Folder().WriteBytes("playerPictures.manifest",
                                 TEXT_HEADER + "fileCount 1\r\nfileName \"RaceAPictures.playerPictures\"\r\n");
        data.Folder().WriteBytes("Window/RaceAPictures.playerPictures", PictureGroup());
        PlayerPictureSystem pictures;
        PlayerPictureSystem* previous = PlayerPictureSystem::SetGameSystem(&pictures);
        pictures.Load();

        PlayerSetup& host = network.Host();
        PlayerSetupSlot& slot = host.GetSlot(1);
        slot.pictureIndex = 4;
        host.SetSlotRace(slot, EntityDefName(u"RaceA"), false);
        const PlayerPictureGroup* group = pictures.GetGroup(pictures.FindGroupIndex(u"RaceAPictures"));
        ASSERT_NE(nullptr, group);
        Brush* portrait = group->GetPicture(4, 0);
        ASSERT_NE(nullptr, portrait);
        EXPECT_EQ(portrait, Row(HOST, 1).raceButton.GetIconBrush());
        host.SetSlotRace(slot, EntityDefName(u"RaceB"), false);
        EXPECT_EQ(nullptr, Row(HOST, 1).raceButton.GetIconBrush());

        pictures.Unload();
        PlayerPictureSystem::SetGameSystem(previous);
        capture.TakeAll();
    }
}
