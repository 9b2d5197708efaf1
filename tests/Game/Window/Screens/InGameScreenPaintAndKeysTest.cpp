// The in-game screens as the real HUD paints them and hands them keys: the
// research screen's fleet page (the race's slot pictures and the value rows
// of a fleet with known tables), a network status row's theme icon, and the
// keys an open screen takes (Enter starts a chat line over the player and
// research screens, the escape menu keeps it for its focused button).

#include "Engine/Core/Core.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/BrushSystem.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "Game/Window/Screens/ResearchSubjectBlockWindow.h"
#include "Game/Window/Screens/ResearchTreeContentWindow.h"
#include "Support/HUDDriver.h"
#include "Support/KitSoundWorld.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;

        // The UTF-8 byte order mark and the first line of each text file written here. The last
        // hex escape ends at the T because T is no hex digit; a letter from A to F in its place
        // would be read as part of the escape.
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";
        constexpr int ENTER_KEY = 2;

        // A brush set "Skin.brushes" of 8 x 8 brushes with these names, read into the core's brush system.
        void AddBrushes(const Kvar::Test::WindowDataFolder& data, std::initializer_list<const char*> names)
        {
            // Every brush below names this texture, so it is written before the set is read.
            data.AddTexture("Skin.dds");
            std::string set = HEADER + "onlyLoadOnDemand FALSE\r\nbrushCount " + std::to_string(names.size()) + "\r\n";
            // The brushes share one pixel box, so a test can tell them apart by name alone. One
            // block is written for each name, which keeps the number of blocks equal to the
            // brushCount above.
            for (const char* name : names)
            {
                set += std::string("brush\r\n\tname \"") + name +
                       "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"Skin\"\r\n\tpixelBox [ 0 , 0 , 8 , 8 ]\r\n";
            }
            data.Folder().WriteBytes("Skin.brushes", set);
            // A failed assertion leaves this helper but not its caller: the fixture's constructor
            // would run on without the brushes.
            ASSERT_TRUE(g_Core.GetBrushSystem()->AddBrushSet(data.Folder().Path("Skin.brushes").c_str()).Read());
        }

        // Appends one modifier row. The value is the base plus the level times the step: 41.7 and
        // 20 give 41.7 at level 0 and 61.7 at level 1.
        void AddFloat(ResearchSubjectDef& subject, ResearchFloatModifierType::Enum type, float base, float perLevel)
        {
            ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
            table.modifierType = type;
            table.baseValue = base;
            table.perLevelValue = perLevel;
        }

        // The texts painted inside the area, in order, with their colours.
        std::vector<std::pair<std::u16string, Color>> TextsIn(const Rectangle& area)
        {
            // A text counts when it lies wholly inside, edges included; one that sticks out on any
            // side is left out, and so is an empty one.
            std::vector<std::pair<std::u16string, Color>> texts;
            for (const Kvar::Test::PaintedText& text : Kvar::Test::HUDDriver::Texts())
            {
                if (!text.text.empty() && text.area.left >= area.left && text.area.top >= area.top &&
                    text.area.right <= area.right && text.area.bottom <= area.bottom)
                {
                    texts.emplace_back(text.text, text.colour);
                }
            }
            return texts;
        }

        // Gives the first painted brush of that name, or null. The list is static so that the
        // pointer outlives the call, but the next call replaces the list: use a result before
        // searching again.
        const Kvar::Test::PaintedBrush* FindBrush(const std::u16string& name)
        {
            static std::vector<Kvar::Test::PaintedBrush> brushes;
            brushes = Kvar::Test::HUDDriver::Brushes();
            for (const Kvar::Test::PaintedBrush& brush : brushes)
            {
                if (brush.name == name)
                {
                    return &brush;
                }
            }
            return nullptr;
        }

        // One player of RaceA whose fleet research gives the tables: capital
        // ship slots 2 at level 0, 3 at 1 ("Staff"), 5 at 2 ("Flagships");
        // ship slots 41.7 at level 0 and 61.7 at 1 with 0 and 10 % upkeep
        // ("Depots"), 300 and 35 % at level 8 ("Yards"). The race pictures
        // the capital level 1 and the ship levels 0 and 8; the game's fleet
        // supply is 1.5.
        class FleetPageTest : public ::testing::Test
        {
        protected:
            // Brushes, titles, pictures, blocks and subjects are all in place before the game
            // starts. What is set after the start belongs to the running game or to the HUD's
            // global colours.
            FleetPageTest()
            {
                using T = ResearchFloatModifierType;
                AddBrushes(data, {"CapitalLevel1", "ShipLevel0", "ShipLevel8"});
                // The tabs' titles, by field, from the content set's string table.
                for (const char16_t* title : {u"IDS_RESEARCHFIELD_COMBAT", u"IDS_RESEARCHFIELD_DEFENSE",
                                              u"IDS_RESEARCHFIELD_NONCOMBAT", u"IDS_RESEARCHFIELD_DIPLOMACY",
                                              u"IDS_RESEARCHFIELD_ARTIFACT", u"IDS_RESEARCHFIELD_FLEET"})
                {
                    game.Race().playerDef.researchFieldTitles.Add(FixedString<256>(title));
                }
                PlayerResearchScreenData& screenData = game.Race().playerDef.researchScreenData;
                // The index is the slot level. Capital level 0 gets no picture here, so a later
                // check can show that its figures are painted all the same.
                screenData.capitalShipSlotLevelPictures[1] = BrushRef(u"CapitalLevel1");
                screenData.shipSlotLevelPictures[0] = BrushRef(u"ShipLevel0");
                screenData.shipSlotLevelPictures[8] = BrushRef(u"ShipLevel8");
                for (int block = 0; block < 2; ++block)
                {
                    PlayerResearchScreenData::BlockInfo& info = screenData.fields[ResearchField::Fleet].blocks.AddEmpty();
                    // Two blocks of 840 x 300 with their tops at 0 and 330. The gap of 30 keeps
                    // one block's texts out of the other's area.
                    info.area = Rectangle(0, block * 330, 840, block * 330 + 300);
                }

                // Staff raises the capital level by 1 and gives 2 + 1 slots at its first level,
                // which is the table's row for level 1.
                ResearchSubjectDef& staff = Place(game.AddSubject(u"Staff", ResearchField::Fleet, 1, 0), 0, 0);
                AddFloat(staff, T::CapitalShipMaxSlotLevel, 0.0f, 1.0f);
                AddFloat(staff, T::CapitalShipMaxSlots, 2.0f, 1.0f);
                ResearchSubjectDef& flagships = Place(game.AddSubject(u"Flagships", ResearchField::Fleet, 1, 1), 0, 1);
                AddFloat(flagships, T::CapitalShipMaxSlotLevel, 0.0f, 2.0f);
                AddFloat(flagships, T::CapitalShipMaxSlots, 0.0f, 5.0f);
                ResearchSubjectDef& depots = Place(game.AddSubject(u"Depots", ResearchField::Fleet, 1, 0), 1, 0);
                AddFloat(depots, T::ShipMaxSlotLevel, 0.0f, 1.0f);
                AddFloat(depots, T::ShipMaxSlots, 41.7f, 20.0f);
                AddFloat(depots, T::IncomePercLost, 0.0f, 0.1f);
                // One level of Yards gives ship level 8 at once, the last level with a picture.
                ResearchSubjectDef& yards = Place(game.AddSubject(u"Yards", ResearchField::Fleet, 1, 1), 1, 1);
                AddFloat(yards, T::ShipMaxSlotLevel, 0.0f, 8.0f);
                AddFloat(yards, T::ShipMaxSlots, 0.0f, 300.0f);
                AddFloat(yards, T::IncomePercLost, 0.0f, 0.35f);
                game.Start(1);
                game.World().localPlayerIndex = 0;
                game.World().constants.fleetSupplyScalar = 1.5f;
                // Pure green and pure red let the tests tell a gain from a cost by colour alone.
                g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
                g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
            }
            // The brush sets belong to the core and the colours are global, so both would reach
            // the next test if they stayed.
            ~FleetPageTest() override
            {
                g_Core.GetBrushSystem()->ClearAllBrushSets();
                g_HUDColor = m_SavedColours;
            }

            // Hands back the record it was given, so that a subject can be added and placed in one
            // expression. The row is 0 for each subject here.
            static ResearchSubjectDef& Place(ResearchSubjectDef& record, int block, int x)
            {
                record.researchSubjectDef.researchWindowLocation.block = block;
                record.researchSubjectDef.researchWindowLocation.pos = Point(x, 0);
                return record;
            }

            // The modifiers are worked out once, after the three levels are set, so no mixed state
            // is seen. Flagships is not touched and keeps the level it started with.
            void SetLevels(int staff, int depots, int yards)
            {
                game.Subject(0, u"Staff").SetResearchedLevel(staff);
                game.Subject(0, u"Depots").SetResearchedLevel(depots);
                game.Subject(0, u"Yards").SetResearchedLevel(yards);
                game.Player(0).RecalculateModifiers(false);
            }

            // Asked again at each use, because the area is the block's place on the screen after
            // layout and not the one written in the screen data.
            Rectangle BlockArea(ResearchScreen& research, int block)
            {
                return research.GetPageOfField(ResearchField::Fleet)->GetBlock(block).area;
            }

            // Copied before the constructor's body changes the colours.
            HUDColor m_SavedColours = g_HUDColor;
            // Built before the data folder and the game and destroyed after them, so their reports
            // fall into it too.
            ReportCapture capture;
            Kvar::Test::WindowDataFolder data;
            TestPlayerGame game;
        };
    }

    // Three rounds of the same steps: set the levels, paint one frame, then read what was painted.
    // A frame must follow each change, since the lists describe painted output and not the
    // screen's state.
    TEST_F(FleetPageTest, EachBlockShowsThePictureOfItsLevelAndItsSlotsAndUpkeepNowAndNext)
    {
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        ResearchScreen& research = *hud.GetResearchScreen();
        hud.RebuildScreens();
        hud.OpenResearchScreen(ResearchField::Fleet);
        // If another field were current, the fleet blocks would not be painted and the checks
        // below would say nothing about them.
        ASSERT_EQ(ResearchField::Fleet, research.GetCurrentField());
        const Color positive = g_HUDColor.positive;
        const Color negative = g_HUDColor.negative;
        using Texts = std::vector<std::pair<std::u16string, Color>>;
        const Color label = g_HUDColor.GetNormal(1.0f);

        // Capital level 1, ship level 8: the last level has no next rows.
        SetLevels(1, 0, 1);
        driver.Frame();
        const ResearchTreeSharedDef::FleetTreeDef& def = research.treeSharedDef.fleetTreeDef;
        // The definition's picture area is relative to its block, so it is moved by the block's
        // corner before it is compared with painted coordinates.
        Rectangle picture = def.pictureArea;
        picture.Offset(BlockArea(research, 0).GetTopLeft());
        const Kvar::Test::PaintedBrush* capital = FindBrush(u"CapitalLevel1");
        ASSERT_NE(nullptr, capital);
        EXPECT_EQ(picture, capital->area);
        picture = def.pictureArea;
        picture.Offset(BlockArea(research, 1).GetTopLeft());
        const Kvar::Test::PaintedBrush* ships = FindBrush(u"ShipLevel8");
        ASSERT_NE(nullptr, ships);
        EXPECT_EQ(picture, ships->area);
        // One picture for each block: reaching level 8 replaces the picture of level 0.
        EXPECT_EQ(nullptr, FindBrush(u"ShipLevel0"));
        // Level 1 shows Staff's 3 and the next level shows 5. That is Flagships' own row and not 3
        // + 5.
        EXPECT_EQ((Texts{{u"Capital ship slots", label}, {u"3", positive},
                         {u"Capital ship slots at the next level", label}, {u"5", positive}}),
                  TextsIn(BlockArea(research, 0)));
        // 300 slots times the fleet supply; the upkeep's share in percent.
        EXPECT_EQ((Texts{{u"Fleet supply", label}, {u"450", positive}, {u"Upkeep", label}, {u"35%", negative}}),
                  TextsIn(BlockArea(research, 1)));

        // Ship level 0: the slots are cut to whole ones before the fleet supply scales them (41 x 1.5).
        SetLevels(0, 0, 0);
        driver.Frame();
        EXPECT_NE(nullptr, FindBrush(u"ShipLevel0"));
        EXPECT_EQ((Texts{{u"Capital ship slots", label}, {u"2", positive},
                         {u"Capital ship slots at the next level", label}, {u"3", positive}}),
                  TextsIn(BlockArea(research, 0)));
        // 41 x 1.5 is 61.5 and shows as 61; 61.7 is cut to 61, and 61 x 1.5 is 91.5, shown as 91.
        // Scaling before the cut would give 62 and 92. Upkeep keeps the negative colour even at
        // 0%.
        EXPECT_EQ((Texts{{u"Fleet supply", label}, {u"61", positive}, {u"Upkeep", label}, {u"0%", negative},
                         {u"Fleet supply at the next level", label}, {u"91", positive},
                         {u"Upkeep at the next level", label}, {u"10%", negative}}),
                  TextsIn(BlockArea(research, 1)));

        // A level past the race's pictures paints nothing of its block's fleet part.
        SetLevels(0, 1, 1);
        driver.Frame();
        // The value rows go along with the missing picture; they are not painted alone.
        EXPECT_TRUE(TextsIn(BlockArea(research, 1)).empty());
        capture.Expect({u"currentLevel >= 0 && currentLevel < pictureBrushes->Size()"});
        capture.TakeAll();
    }

    namespace
    {
        // Brushes of every theme type from the texture "Skin", count of them.
        std::string ThemeGroup(int count)
        {
            // The themes of all four types come from the one texture, so a test has to tell them
            // apart by brush object and not by picture.
            std::string text = HEADER + "themeCount " + std::to_string(count) + "\r\n";
            for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
            {
                text += std::string(type) + "\r\n\ttextureName \"Skin\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 8\r\n"
                                            "\theight 8\r\n\trowItemCount 1\r\n\thorizontalStride 0\r\n"
                                            "\tverticalStride 0\r\n";
            }
            return text;
        }

        // The humans of slots 1 (this machine) and 4 of a ten-player game,
        // named and past their first tick; the local player is 1.
        void StartTwoHumans(TestPlayerGame& game)
        {
            game.Start(PlayerSetup::SLOT_COUNT);
            // A reference to the world's own setup: the loop edits it in place, and the player
            // system is handed the finished slots afterwards.
            PlayerSetup& setup = game.World().playerSetup;
            for (int i : {1, 4})
            {
                setup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
                // The network ID is 10 plus the slot, so 11 and 14, which keeps it from being
                // mistaken for a slot index.
                setup.GetSlot(i).networkPlayerID = 10 + i;
                setup.GetSlot(i).name = i == 1 ? u"PilotA" : u"PilotB";
                // Any tick from 0 up means that the player has reported; -1 would leave the status
                // at Loading.
                game.Player(i).GetClientInfo().lastKnownTick = 40;
            }
            PlayerSystem& players = *game.World().GetPlayerSystem();
            players.SetPlayerSetup(setup);
            players.SetActivePlayerIndex(1);
            // The world and the player system each keep their own local player, so both are set to
            // 1.
            game.World().localPlayerIndex = 1;
        }
    }

    TEST(NetworkStatusRowTest, ARowPaintsItsPlayersThemeIconInThePlayersColourAndTheNameInItsDisplayColour)
    {
        ReportCapture capture;
        // The themes are read before the driver adds the content set's windows to the data search.
        Kvar::Test::WindowDataFolder data;
        data.AddTexture("Skin.dds");
        // The definition makes GroupA the default group, the manifest lists its file, and the file
        // holds four themes, so theme index 2 exists.
        data.Folder().WriteBytes("Window/PlayerThemesDef.playerThemesDef",
                                 HEADER + "defaultPlayerThemeGroupName \"GroupA\"\r\n"
                                          "specialPlayerThemeGroupName \"\"\r\nunownedThemeIndex 0\r\nunknownThemeIndex 0\r\n");
        data.Folder().WriteBytes("playerThemes.manifest", HEADER + "fileCount 1\r\nfileName \"GroupA.playerThemes\"\r\n");
        data.Folder().WriteBytes("Window/GroupA.playerThemes", ThemeGroup(4));
        PlayerThemeSystem themes;
        // The earlier system is remembered because this one is a local object; left installed, it
        // would be a dangling pointer after the test.
        PlayerThemeSystem* previous = PlayerThemeSystem::SetGameSystem(&themes);
        themes.Load();
        TestPlayerGame game;
        StartTwoHumans(game);
        // Only player 4 gets a theme, so one row must show an icon and the other none.
        game.Player(4).GetThemeRef().Set(u"GroupA", 2);
        game.World().playerSetup.GetSlot(4).colorIndex = 3;
        // The helper handed the setup over before the colour was chosen, so it is handed over
        // again.
        game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
        // Drops what the preparation reported, so that the check at the end covers the painting
        // and the closing.
        capture.TakeAll();

        {
            // The inner block destroys the driver and its windows before the themes whose brushes
            // they paint are unloaded.
            Kvar::Test::HUDDriver driver(1024, 768);
            HUD& hud = driver.Hud();
            hud.OpenEscapeMenu(EscapeMenuScreen::NetworkStatus);
            EscapeMenuNetworkStatusContentWindow& page = hud.GetEscapeMenu()->networkStatusPage;
            // Row 0 is the local player in slot 1 and row 1 the next human, in slot 4. The colours
            // below are asked for player 4, so this must hold first.
            ASSERT_EQ(4, page.GetRow(1).playerIndex);
            driver.Frame();
            // Keeps the brushes that lie wholly inside the area and have a brush object; painted
            // entries without one are passed over.
            const auto brushesIn = [](const Rectangle& area) {
                std::vector<Kvar::Test::PaintedBrush> inside;
                for (const Kvar::Test::PaintedBrush& brush : Kvar::Test::HUDDriver::Brushes())
                {
                    if (brush.brush != nullptr && brush.area.left >= area.left && brush.area.top >= area.top &&
                        brush.area.right <= area.right && brush.area.bottom <= area.bottom)
                    {
                        inside.push_back(brush);
                    }
                }
                return inside;
            };
            // The local player has no theme: its row shows none.
            EXPECT_TRUE(brushesIn(page.GetRow(0).area).empty());
            const std::vector<Kvar::Test::PaintedBrush> icons = brushesIn(page.GetRow(1).area);
            ASSERT_EQ(1u, icons.size());
            // Compared by address: this has to be the very brush of theme 2, the index given to
            // player 4 above.
            EXPECT_EQ(themes.GetGroup(themes.GetDefaultGroupIndex())->GetTheme(0, 2), icons[0].brush);
            EXPECT_EQ(g_HUDColor.GetPlayerColor(4, page.GetRow(1).alpha), icons[0].colour);
            // Kept in a local list because the text found next is a pointer into it.
            const std::vector<Kvar::Test::PaintedText> texts = Kvar::Test::HUDDriver::Texts();
            const Kvar::Test::PaintedText* name = Kvar::Test::FindPaintedText(texts, u"PilotB");
            ASSERT_NE(nullptr, name);
            // The name uses the display colour and the icon the plain player colour. Both carry
            // the row's own alpha.
            EXPECT_EQ(g_HUDColor.GetPlayerDisplayColor(4, page.GetRow(1).alpha), name->colour);
            hud.CloseFullScreenWindows(true);
        }
        // Unloaded while still installed; the earlier system is put back before this object goes
        // out of scope.
        themes.Unload();
        PlayerThemeSystem::SetGameSystem(previous);
        capture.ExpectNone();
    }

    TEST(InGameScreenKeysTest, EnterStartsAChatLineOverThePlayerAndResearchScreensAndPressesTheMenusFocusedButton)
    {
        ReportCapture capture;
        Kvar::Test::KitSoundWorld sounds;
        TestPlayerGame game;
        StartTwoHumans(game);
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        ChatWindow& chat = *hud.GetChatWindow();
        // The pages are built from the players here, so the player screen has a page for player 4
        // to open on.
        hud.RebuildScreens();
        capture.TakeAll();

        // Each screen takes Enter before its focused tab button, and keeps the keys it does not use.
        hud.OpenResearchScreen(ResearchField::Fleet);
        hud.OpenPlayerScreen(4);
        for (InGameScreen* screen : std::initializer_list<InGameScreen*>{hud.GetResearchScreen(), hud.GetPlayerScreen()})
        {
            screen->Open();
            ASSERT_TRUE(screen->IsOpen());
            // Without a focused control the test would prove little: the point is that Enter
            // starts a chat line although a tab button could have taken it.
            EXPECT_NE(nullptr, screen->GetFocused());
            EXPECT_TRUE(driver.Key(ENTER_KEY));
            EXPECT_TRUE(chat.IsTextEntryOpen()) << (screen == hud.GetResearchScreen() ? "research" : "player");
            chat.CloseTextEntry();
            // The chat entry was closed just before, so this letter reaches the screen. The screen
            // takes it, and still no chat line opens.
            EXPECT_TRUE(driver.Key(0, u'x'));
            EXPECT_FALSE(chat.IsTextEntryOpen());
            screen->Close();
        }
        // Closing and opening again did not move the screen from the page chosen at the start.
        EXPECT_EQ(4, hud.GetPlayerScreen()->GetCurrentTabPlayerIndex());

        // The escape menu keeps the defaults: Enter presses its focused button and starts no chat line.
        hud.OpenEscapeMenu(EscapeMenuScreen::Quit);
        EscapeMenuScreen& menu = *hud.GetEscapeMenu();
        // The focus is set by hand so that it is known which button Enter will press; the driver's
        // services count the result.
        menu.SetFocused(&menu.quitPage.quitGameButton);
        EXPECT_TRUE(driver.Key(ENTER_KEY));
        EXPECT_FALSE(chat.IsTextEntryOpen());
        EXPECT_EQ(1, driver.Services().quitGameCount);

        // With no screen open Enter is the HUD's again.
        hud.CloseFullScreenWindows(true);
        EXPECT_TRUE(driver.Key(ENTER_KEY));
        EXPECT_TRUE(chat.IsTextEntryOpen());
        chat.CloseTextEntry();
        // A player screen destroyed with pages reports them, so they are removed before the driver
        // goes.
        hud.GetPlayerScreen()->ClearTabs();
        capture.TakeAll();
    }
}
