// The mission-offer part of a player page and its composer, on the real
// quest managers of a four-player game and the content set's definition:
// what opening the composer makes of the quest, how validation keeps the
// buttons consistent (one loop, more passes, never nested), what a submit
// sends, and the pirate form of the composer.

#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Core/Core.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetTypeNameTable.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Support/QuestGame.h"
#include "Support/TestCommands.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Keeps every command a page sends, as sent.
        class CommandRecorder final : public HUDServices
        {
        public:
            void SendCommand(Command& command) override
            {
                ids.push_back(command.GetCommandID());
                if (const auto* quest = dynamic_cast<const SendQuestCommand*>(&command))
                {
                    lastQuest = quest->quest;
                }
            }
            IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
            OrvixClient* GetLobbyClient() override { return nullptr; }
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
            QuestInfo lastQuest;
            IgnoreSystem ignoreSystem;
        };

        // A press as the button's own callback hears it (no press log, no sound).
        void PressOn(ScreenButton& button, int source) { button.callback->OnButtonPressed(&button, source); }

        void AddStars(TestPlayerGame& game)
        {
            game.Records().Register<Kvar::Star, StarDef>(EntityType::Star);
            game.Records().Add<StarDef>(EntityType::Star, u"StarA");
        }

        // The local player 0 (a computer sender, so no research is needed)
        // composes for the human player 1; the player 2 owns a planet.
        class MissionComposerTest : public ::testing::Test
        {
        protected:
            MissionComposerTest()
            {
                q.Player(0).SetPlayerAIControlActive(true);
                q.SetStocks(0, 500.0f, 30.0f, 100.0f);
                // A planet of player 2 the local player has explored, and one it has not.
                q.Planet(2);
                planet = &q.Planet(2);
                planet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(true);
                q.World().localPlayerIndex = 0;
                q.World().GetPlayerSystem()->SetPlayerSetup(q.World().playerSetup);
                q.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                folder.registry.Register(&screen, &screen, u"PlayerScreen");
                screen.SetServices(&services, nullptr);
                screen.Rebuild();
                q.capture.TakeAll();
            }
            ~MissionComposerTest() override
            {
                screen.ClearTabs();
                folder.registry.Unregister(&screen);
            }

            PlayerTabContentWindow& Page(int playerIndex)
            {
                for (int i = 0; i < screen.GetPageCount(); ++i)
                {
                    if (screen.GetPage(i)->GetPlayerIndex() == playerIndex)
                    {
                        return *screen.GetPage(i);
                    }
                }
                throw std::logic_error("no page of the player");
            }

            // Opens the composer of the player's page as the page's next paint does.
            OfferMissionWindowInterface& Open(int playerIndex)
            {
                PlayerTabContentWindow& page = Page(playerIndex);
                page.isComposerOpen = true;
                page.UpdateVisibility(0);
                return page.GetMissionOffer();
            }

            QuestGame q{&AddStars};
            Entity* planet = nullptr;
            ScreensDataFolder folder{"PlayerScreen.window"};
            CommandRecorder services;
            PlayerScreen screen;
        };
    }

    TEST_F(MissionComposerTest, OpeningComposesABombingOfTheFirstValidTargetsFirstKnownPlanet)
    {
        PlayerTabContentWindow& page = Page(1);
        EXPECT_TRUE(page.GetMissionOffer().GetOfferWindow().button.IsWindowEnabled(&page.GetMissionOffer().GetOfferWindow().button));
        OfferMissionWindowInterface& part = Open(1);
        const QuestInfo& quest = part.GetQuest();
        EXPECT_TRUE(part.GetComposer().isVisible);
        EXPECT_FALSE(part.GetOfferWindow().isVisible);
        EXPECT_EQ(0, quest.senderIndex);
        EXPECT_EQ(1, quest.receiverIndex);
        EXPECT_EQ(QuestType::BombAnyPlanet, quest.type);
        EXPECT_EQ(0, quest.level);
        // Neither the sender nor the receiver can be the target: the button moved on to 2.
        EXPECT_EQ(2, quest.targetIndex);
        EXPECT_EQ(planet->GetEntityID(), quest.planetID);
        // The level's definition gave the terms.
        EXPECT_FLOAT_EQ(100.0f, quest.duration);
        EXPECT_FLOAT_EQ(50.0f, quest.reward.m_Credits);

        // The human receiver cannot take gifts (no research): a step skips
        // them to the kill ships quest, whose level gives the kill count
        // that the kill button then shows; a step back skips them again.
        PlayerCreateMissionWindow& composer = part.GetComposer();
        PressOn(composer.missionTypeButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(QuestType::KillShips, quest.type);
        EXPECT_FLOAT_EQ(2.0f, quest.killValue);
        EXPECT_FLOAT_EQ(2.0f, composer.killShipsButton.GetValue());
        EXPECT_EQ(0, quest.level);
        composer.UpdateButtonVisibility();
        EXPECT_TRUE(composer.killShipsButton.isVisible);
        EXPECT_FALSE(composer.planetStarButton.isVisible);
        PressOn(composer.missionTypeButton, ButtonPressSource::CURSOR_BUTTON_1);
        EXPECT_EQ(QuestType::BombAnyPlanet, quest.type);
        EXPECT_EQ(planet->GetEntityID(), quest.planetID);
        composer.UpdateButtonVisibility();
        EXPECT_FALSE(composer.priceCreditsButton.isVisible);
        EXPECT_TRUE(composer.rewardCreditsButton.isVisible);
        EXPECT_FALSE(composer.killShipsButton.isVisible);
        EXPECT_TRUE(composer.planetStarButton.isVisible);

        // Pressing the offer button again closes the composer without sending.
        PressOn(part.GetOfferWindow().button, ButtonPressSource::CURSOR_BUTTON_0);
        page.UpdateVisibility(0);
        EXPECT_FALSE(part.GetComposer().isVisible);
        EXPECT_TRUE(part.GetOfferWindow().isVisible);
        EXPECT_TRUE(services.ids.empty());
        q.capture.ExpectNone();
    }

    TEST_F(MissionComposerTest, WhenNoTypeMayBeOfferedTheComposerClosesAtItsFirstValidation)
    {
        // A computer sender offers nothing to a computer receiver.
        q.Player(1).SetPlayerAIControlActive(true);
        OfferMissionWindowInterface& part = Open(1);
        EXPECT_FALSE(part.isComposerOpen);
        Page(1).UpdateVisibility(0);
        EXPECT_FALSE(part.GetComposer().isVisible);
        EXPECT_EQ(1, part.GetComposer().GetLastPassCount());
        q.capture.ExpectNone();
    }

    TEST_F(MissionComposerTest, AValidationAskedForDuringOneIsOneMorePassOfTheSameLoop)
    {
        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        composer.ValidateMission();
        EXPECT_EQ(1, composer.GetLastPassCount());
        // A reward the stock no longer covers: the reward button cuts it and
        // asks again from inside the loop, which runs one more pass.
        part.GetQuest().reward.m_Metal = 30.0f;
        composer.rewardMetalButton.SetValue(30.0f);
        q.SetStocks(0, 500.0f, 25.0f, 100.0f);
        composer.ValidateMission();
        EXPECT_EQ(2, composer.GetLastPassCount());
        EXPECT_FLOAT_EQ(25.0f, part.GetQuest().reward.m_Metal);
        q.capture.ExpectNone();
    }

    TEST_F(MissionComposerTest, SubmitSendsOneQuestWithTheRewardCutToTheStockAndItsCommandHoldsIt)
    {
        OfferMissionWindowInterface& part = Open(1);
        part.GetQuest().reward = Price(800.0f, 30.0f, 0.0f);
        PressOn(part.GetComposer().submitButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_FALSE(part.isComposerOpen);
        // One command: the quest with its reward; nothing is taken apart from it.
        ASSERT_EQ(std::vector<int>{CommandID::SendQuest}, services.ids);
        const QuestInfo& sent = services.lastQuest;
        EXPECT_FLOAT_EQ(500.0f, sent.reward.m_Credits);
        EXPECT_FLOAT_EQ(30.0f, sent.reward.m_Metal);
        EXPECT_EQ(2, sent.targetIndex);

        SendQuestCommand command;
        command.quest = sent;
        command.SetSenderPlayerIndex(0);
        RunAsSentAtItsTick(command, q.World());
        EXPECT_FLOAT_EQ(0.0f, q.Credits(0));
        ASSERT_NE(nullptr, part.GetSentQuest());
        EXPECT_FLOAT_EQ(500.0f, part.GetSentQuest()->GetIQuestPtr()->GetReward().m_Credits);
        q.capture.ExpectNone();
    }

    TEST_F(MissionComposerTest, QuantityButtonsShowTheirValueAndOnlyAPirateQuestsPressesChangeIt)
    {
        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        composer.timeLimitButton.SetValue(300.0f);
        EXPECT_EQ(std::u16string(u"Time: 5 min"), composer.timeLimitButton.GetText());
        // A player's quest takes its numbers from its level: a press changes nothing.
        composer.killShipsButton.SetValue(3.0f);
        PressOn(composer.killShipsButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_FLOAT_EQ(3.0f, composer.killShipsButton.GetValue());

        PlayerCreateMissionWindowDef& def = composer.GetDef();
        PlayerOfferMissionWindow::Def offerDef;
        OfferMissionWindowInterface pirate(QuestGame::PIRATE, true, nullptr, def, offerDef, nullptr);
        PlayerCreateMissionWindow& pirateComposer = pirate.GetComposer();
        // A pirate quest has no level, time limit, reward metal or crystal button.
        for (Window* hidden : {static_cast<Window*>(&pirateComposer.levelButton),
                               static_cast<Window*>(&pirateComposer.timeLimitButton),
                               static_cast<Window*>(&pirateComposer.rewardMetalButton),
                               static_cast<Window*>(&pirateComposer.rewardCrystalButton)})
        {
            EXPECT_EQ(nullptr, hidden->parent);
        }
        EXPECT_EQ(&pirateComposer, pirateComposer.rewardCreditsButton.parent);

        struct Press
        {
            QuantityButtonWindow* button;
            float from;
            int source;
            float expected;
        };
        const Press presses[] = {
            {&pirateComposer.killShipsButton, 3.0f, ButtonPressSource::CURSOR_BUTTON_1, 2.0f},
            {&pirateComposer.killShipsButton, 1.0f, ButtonPressSource::CURSOR_BUTTON_1, 1.0f},
            {&pirateComposer.timeLimitButton, 3600.0f, ButtonPressSource::CURSOR_BUTTON_0, 3600.0f},
            {&pirateComposer.timeLimitButton, 60.0f, ButtonPressSource::CURSOR_BUTTON_1, 60.0f},
            // Up beyond the local player's 30 metal: it stays at the stock.
            {&pirateComposer.rewardMetalButton, 0.0f, ButtonPressSource::CURSOR_BUTTON_0, 30.0f},
            {&pirateComposer.priceCreditsButton, 0.0f, ButtonPressSource::CURSOR_BUTTON_1, 0.0f},
        };
        for (const Press& p : presses)
        {
            p.button->SetValue(p.from);
            PressOn(*p.button, p.source);
            EXPECT_FLOAT_EQ(p.expected, p.button->GetValue()) << p.from;
        }
        q.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST_F(MissionComposerTest, PlanetButtonsStepThroughTheTargetsExploredPlanetsByStarAndByTheStarsOwnTypes)
    {
        Entity& starA = q.World().Create<Kvar::Star>(u"StarA");
        Entity& starB = q.World().Create<Kvar::Star>(u"StarA");
        const auto place = [&](Entity& star, const char16_t* type, bool explored) {
            Entity& body = q.Planet(2);
            body.GetIChildPtr()->SetParent(&star);
            body.GetIPlanetPtr()->SetTypeNameIndex(PlanetTypeNameTable::Enter(type));
            body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(explored);
            return body.GetEntityID();
        };
        const int a1 = place(starA, u"MissionTypeA", true);
        const int a2 = place(starA, u"MissionTypeB", true);
        place(starA, u"MissionTypeC", false);
        const int b1 = place(starB, u"MissionTypeA", true);
        const int b2 = place(starB, u"MissionTypeA", true);
        q.capture.TakeAll();

        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        const int& planetID = part.GetQuest().planetID;
        ASSERT_EQ(QuestType::BombAnyPlanet, part.GetQuest().type);
        struct Step
        {
            PlanetTargetButtonWindow* button;
            int source;
            int expected;
        };
        const Step steps[] = {
            // From the starless planet: the first star with a candidate.
            {&composer.planetStarButton, ButtonPressSource::CURSOR_BUTTON_0, a1},
            // Types of this star only, and only of explored planets: B, then back to A.
            {&composer.planetTypeButton, ButtonPressSource::CURSOR_BUTTON_0, a2},
            {&composer.planetTypeButton, ButtonPressSource::CURSOR_BUTTON_0, a1},
            {&composer.planetTypeButton, ButtonPressSource::CURSOR_BUTTON_1, a2},
            {&composer.planetStarButton, ButtonPressSource::CURSOR_BUTTON_0, b1},
            // The other star holds one type: the type button stays.
            {&composer.planetTypeButton, ButtonPressSource::CURSOR_BUTTON_0, b1},
            // Planets of the same star and type, wrapping.
            {&composer.planetNameButton, ButtonPressSource::CURSOR_BUTTON_0, b2},
            {&composer.planetNameButton, ButtonPressSource::CURSOR_BUTTON_0, b1},
            {&composer.planetStarButton, ButtonPressSource::CURSOR_BUTTON_0, a1},
        };
        for (const Step& step : steps)
        {
            PressOn(*step.button, step.source);
            EXPECT_EQ(step.expected, planetID);
        }
        q.capture.ExpectNone();
    }

    // The star button shows the star's main-view icon, the type button the
    // planet type's icon, the planet button the planet's main-view icon.
    TEST_F(MissionComposerTest, ThePlanetButtonsShowTheStarsTheTypesAndThePlanetsIcons)
    {
        folder.data.AddTexture("Skin.dds");
        std::string set = "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 3\r\n";
        for (const char* name : {"StarIcon", "TypeIcon", "PlanetIcon"})
        {
            set += std::string("brush\r\n\tname \"") + name +
                   "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
        }
        folder.data.Folder().WriteBytes("Icons.brushes", set);
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        ASSERT_TRUE(brushes.AddBrushSet(folder.data.Folder().Path("Icons.brushes").c_str()).Read());
        struct Restore
        {
            BrushSystem& brushes;
            ~Restore() { brushes.ClearAllBrushSets(); }
        } restore{brushes};
        Entity& star = q.World().Create<Kvar::Star>(u"StarA");
        planet->GetIChildPtr()->SetParent(&star);
        static_cast<StarDef&>(*star.GetDef()).mainViewIcon = BrushRef(u"StarIcon");
        IPlanetDefinition::MeshInfo& variant = static_cast<PlanetDef&>(*planet->GetDef()).planetDef.meshInfos[0];
        variant.hudIcon = BrushRef(u"TypeIcon");
        variant.mainViewIcon = BrushRef(u"PlanetIcon");
        variant.undetectedMainViewIcon = BrushRef(u"PlanetIcon");
        q.capture.TakeAll();

        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        ASSERT_EQ(planet->GetEntityID(), part.GetQuest().planetID);
        const struct
        {
            PlanetTargetButtonWindow* button;
            const char16_t* brush;
        } cases[] = {
            {&composer.planetStarButton, u"StarIcon"},
            {&composer.planetTypeButton, u"TypeIcon"},
            {&composer.planetNameButton, u"PlanetIcon"},
        };
        for (const auto& c : cases)
        {
            Brush* icon = c.button->GetIconBrush();
            ASSERT_NE(nullptr, icon);
            EXPECT_EQ(brushes.FindBrush(c.brush), icon);
        }
        q.capture.ExpectNone();
    }

    TEST_F(MissionComposerTest, ASecondaryPressOnTheLevelButtonAtLevelZeroWrapsToTheHighestAffordableLevel)
    {
        // Three levels of the kill ships quest, all affordable.
        auto& levels = q.Def().questTypeLevelInfos[QuestType::KillShips].questDefNames;
        levels.Resize(3);
        levels[1] = EntityDefName(QuestGame::DEFINITIONS[QuestType::KillShips]);
        levels[2] = EntityDefName(QuestGame::DEFINITIONS[QuestType::KillShips]);
        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        PressOn(composer.missionTypeButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_EQ(QuestType::KillShips, part.GetQuest().type);
        ASSERT_EQ(0, part.GetQuest().level);
        PressOn(composer.levelButton, ButtonPressSource::CURSOR_BUTTON_1);
        EXPECT_EQ(2, part.GetQuest().level);
        PressOn(composer.levelButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(0, part.GetQuest().level);
        q.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // The galaxy tells the HUD of the owner change, as the game's HUD hears
    // it; the open composer validates again at once.
    TEST_F(MissionComposerTest, APlanetChangingHandsRevalidatesTheOpenMissionWhichFollowsItToItsNewOwner)
    {
        struct ScreenNotices final : GalaxyHudNotices
        {
            explicit ScreenNotices(PlayerScreen& s) : screen(s) {}
            void RevalidateCurrentMission() override { screen.RevalidateCurrentMission(); }
            PlayerScreen& screen;
        } notices{screen};
        struct Restore
        {
            Galaxy& galaxy;
            ~Restore() { galaxy.SetHudNotices(nullptr); }
        } restore{q.World()};
        q.World().SetHudNotices(&notices);
        screen.OpenOnPlayer(1);
        OfferMissionWindowInterface& part = Open(1);
        ASSERT_EQ(QuestType::BombAnyPlanet, part.GetQuest().type);
        ASSERT_EQ(2, part.GetQuest().targetIndex);
        // Player 2's only explored planet goes to player 3: player 2 can no
        // longer be the target of a bombing, player 3 can, with that planet.
        static_cast<Kvar::Planet*>(planet)->SetPlayerIndex(3, 0);
        EXPECT_EQ(QuestType::BombAnyPlanet, part.GetQuest().type);
        EXPECT_EQ(3, part.GetQuest().targetIndex);
        EXPECT_EQ(planet->GetEntityID(), part.GetQuest().planetID);
        EXPECT_TRUE(part.isComposerOpen);
        q.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    TEST_F(MissionComposerTest, HoveringAButtonSetsThePagesCardToItsMissionMode)
    {
        PlayerTabContentWindow& page = Page(1);
        OfferMissionWindowInterface& part = Open(1);
        PlayerCreateMissionWindow& composer = part.GetComposer();
        PlayerScreenInfoCard& card = page.GetInfoCard();
        const struct
        {
            Window* button;
            int mode;
            int kind;
        } cases[] = {
            {&composer.timeLimitButton, 1, MissionButton::TimeLimit},
            {&composer.rewardMetalButton, 1, MissionButton::Reward},
            {&composer.missionTypeButton, 1, MissionButton::MissionType},
            // The planet, level, cancel and submit buttons leave the card as it was.
            {&composer.planetStarButton, -1, -1},
            {&composer.levelButton, -1, -1},
            {&composer.submitButton, -1, -1},
            {&part.GetOfferWindow().button, 0, -1},
        };
        for (const auto& c : cases)
        {
            card.Reset();
            EXPECT_TRUE(c.button->OnCursorOver(Point()));
            EXPECT_EQ(c.mode, card.missionMode);
            EXPECT_EQ(c.kind, card.composerButtonKind);
        }
        // The offer button's card is about the page's player and the quest sent to it.
        EXPECT_EQ(q.Player(1).GetEntity(), card.player);
        EXPECT_EQ(nullptr, card.quest);
        q.capture.ExpectNone();
    }
}
