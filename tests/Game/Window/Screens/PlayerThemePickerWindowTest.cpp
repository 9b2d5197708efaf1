/*
 * Drives a PlayerThemePickerWindow through its public calls and checks where its two button grids
 * lie, what is selected and what reaches the owner. PickerOwner supplies the starting theme and
 * colour when the picker opens and records what Accept hands back. The fixture writes theme files,
 * loads them into its own PlayerThemeSystem, installs that as the game's system and makes the
 * picker a child of a bare screen window. This changes process-wide state (the theme system, the
 * area of g_MainWindow and two entries of g_HUDColor), so the destructor puts the earlier values
 * back for the next test.
 */
#include "Game/Window/Screens/PlayerThemePickerWindow.h"

#include "Engine/Window/MainWindow.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PlayerThemePickerWindowCallback.h"
#include "../ContentSetWindows.h"
#include "Support/KitSoundWorld.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A UTF-8 byte order mark, then the TXT line. T is no hex digit, so the last escape ends
        // before it; a letter from A to F in its place would be read as part of the escape.
        const std::string HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Nine emblems in the default group, one more than the content set's groups hold.
        std::string ThemeGroup(int count)
        {
            std::string text = HEADER + "themeCount " + std::to_string(count) + "\r\n";
            for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
            {
                text += std::string(type) + "\r\n\ttextureName \"Skin\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 8\r\n"
                                            "\theight 8\r\n\trowItemCount 1\r\n\thorizontalStride 0\r\n"
                                            "\tverticalStride 0\r\n";
            }
            return text;
        }

        // The answers are plain fields, so a test can change them between openings. Accepted pairs
        // are kept in order, and an empty list shows that nothing was reported.
        struct PickerOwner final : PlayerThemePickerWindowCallback
        {
            void GetCurrentThemeAndColor(int& themeIndex, int& colorIndex) override
            {
                themeIndex = theme;
                colorIndex = color;
            }
            void OnThemeAndColorChosen(int themeIndex, int colorIndex) override
            {
                chosen.push_back({themeIndex, colorIndex});
            }
            bool IsColorAvailable(int colorIndex) override { return colorIndex != unavailable; }
            int theme = 2;
            int color = 3;
            int unavailable = 7;
            std::vector<std::pair<int, int>> chosen;
        };

        // The content set's picker in a 1024 x 768 screen over a theme
        // system whose default group ("GroupA") holds nine emblems.
        class PlayerThemePickerWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            PlayerThemePickerWindowTest()
            {
                AddSkin();
                data.Folder().WriteBytes("Window/PlayerThemesDef.playerThemesDef",
                                         HEADER + "defaultPlayerThemeGroupName \"GroupA\"\r\n"
                                                  "specialPlayerThemeGroupName \"\"\r\nunownedThemeIndex 0\r\n"
                                                  "unknownThemeIndex 0\r\n");
                data.Folder().WriteBytes("playerThemes.manifest", HEADER + "fileCount 1\r\nfileName \"GroupA.playerThemes\"\r\n");
                data.Folder().WriteBytes("Window/GroupA.playerThemes", ThemeGroup(9));
                // The theme files are written above because Load() reads them. The system replaced
                // here is kept for the destructor.
                m_PreviousThemes = PlayerThemeSystem::SetGameSystem(&themes);
                themes.Load();
                Kvar::Test::AddContentSetWindowFile(data, "PlayerThemePickerDialog.window");
                Kvar::Test::AddContentSetWindowFile(data, "PlayerThemeButton.window");
                registry.Register(&picker, &picker, u"PlayerThemePickerDialog");
                registry.Register(&picker.buttonDef, nullptr, u"PlayerThemeButton");
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                screen.AddChild(&picker);
                // Index 3 is the owner's starting colour, and blue cannot be confused with the
                // half-transparent grey expected on an unavailable colour.
                g_HUDColor.playerColor[3] = Color(0.0f, 0.0f, 1.0f, 1.0f);
                g_HUDColor.subValue = Color(0.5f, 0.5f, 0.5f, 0.8f);
                capture.TakeAll();
            }
            ~PlayerThemePickerWindowTest() override
            {
                // Taken out while both windows are alive: the picker is declared after the screen
                // and so is destroyed first, and the screen must not keep a pointer to it.
                screen.RemoveChild(&picker);
                registry.Unregister(&picker.buttonDef);
                registry.Unregister(&picker);
                themes.Unload();
                PlayerThemeSystem::SetGameSystem(m_PreviousThemes);
                g_MainWindow.SetArea(m_MainArea);
                g_HUDColor.playerColor[3] = m_Colour3;
                g_HUDColor.subValue = m_SubValue;
            }

            // These three initialisers run before the constructor's body and so hold the globals
            // as they were before the fixture changed them.
            Rectangle m_MainArea = g_MainWindow.area;
            Color m_Colour3 = g_HUDColor.playerColor[3];
            Color m_SubValue = g_HUDColor.subValue;
            Kvar::Test::KitSoundWorld sounds;
            PlayerThemeSystem themes;
            PlayerThemeSystem* m_PreviousThemes = nullptr;
            Window screen{u"Screen"};
            PickerOwner owner;
            PlayerThemePickerWindow picker{&owner};
        };
    }

    TEST_F(PlayerThemePickerWindowTest, TheGridsWrapAfterTheirRowCount)
    {
        // Set before Open(), which builds the grid; a later change needs Rebuild(), as for the
        // colour grid below.
        picker.themeButtonMaxRowCount = 4;
        picker.Open();
        ASSERT_EQ(9, picker.GetThemeButtonCount());
        // The box is 400 x 300, centred: its content area starts at (322, 274).
        std::vector<Point> corners;
        for (int i = 0; i < 9; ++i)
        {
            corners.push_back(picker.GetThemeButton(i).area.GetTopLeft());
        }
        // Buttons are 40 wide with a gap of 4, so the step is 44 both ways. Button 4 starts the
        // second row at 282 + 44 = 326, and button 8 stands alone in the third at 370.
        EXPECT_EQ((std::vector<Point>{{330, 282}, {374, 282}, {418, 282}, {462, 282}, {330, 326}, {374, 326},
                                      {418, 326}, {462, 326}, {330, 370}}),
                  corners);
        EXPECT_EQ(Rectangle(330, 282, 370, 322), picker.GetThemeButton(0).area);

        // A row count of 0 gives the same single column as 1.
        for (unsigned int maxRowCount : {0u, 1u})
        {
            picker.colorButtonMaxRowCount = maxRowCount;
            picker.Rebuild();
            EXPECT_EQ(Point(330, 384), picker.GetColorButton(0).area.GetTopLeft()) << maxRowCount;
            // Button 9 is the tenth in the column: 384 + 396 = 780. That lies below the 768 high
            // screen, so the grid is not cut or wrapped to fit.
            EXPECT_EQ(Point(330, 384 + 9 * 44), picker.GetColorButton(9).area.GetTopLeft()) << maxRowCount;
        }
        capture.TakeAll();
    }

    // Presses move the selection; the emblems follow the selected colour
    // and theme; an unavailable colour is grey and cannot be pressed.
    TEST_F(PlayerThemePickerWindowTest, SelectionColoursAndAvailability)
    {
        picker.Open();
        EXPECT_TRUE(picker.GetThemeButton(2).IsOn());
        EXPECT_TRUE(picker.GetColorButton(3).IsOn());
        // Button 5 is not the selected one: the selected colour tints the unselected emblems too.
        EXPECT_EQ(Color(0.0f, 0.0f, 1.0f, 1.0f), picker.GetThemeButton(5).GetColor());
        EXPECT_NE(nullptr, picker.GetThemeButton(5).GetTheme());

        PlayerThemePickerWindow::CustomPlayerColorButton& grey = picker.GetColorButton(7);
        EXPECT_FALSE(grey.IsEnabled());
        EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.8f), grey.GetColor());
        // The press is at the button's own centre, so it is refused for being disabled and not for
        // missing the button.
        grey.OnCursorButtonClicked(grey.area.GetCenter(), 0);
        EXPECT_TRUE(picker.GetColorButton(3).IsOn()) << "a disabled colour is not taken";

        picker.GetThemeButton(8).OnCursorButtonClicked(Point(), 0);
        picker.GetColorButton(4).OnCursorButtonClicked(Point(), 0);
        EXPECT_TRUE(picker.GetThemeButton(8).IsOn());
        EXPECT_FALSE(picker.GetThemeButton(2).IsOn());
        // Colour button 0 is not selected either, yet it shows the emblem of theme 8 that was just
        // pressed.
        EXPECT_EQ(picker.GetThemeButton(8).GetTheme(), picker.GetColorButton(0).GetTheme());
        EXPECT_EQ(1, sounds.Playing(u"BUTTONPRESS") > 0 ? 1 : 0);

        picker.Accept();
        EXPECT_EQ((std::vector<std::pair<int, int>>{{8, 4}}), owner.chosen);
        EXPECT_FALSE(picker.IsOpen());
        capture.TakeAll();
    }

    // Cancelling reports nothing; a change of area asks the owner again and
    // drops what was not accepted; an index outside the tables draws no emblem.
    TEST_F(PlayerThemePickerWindowTest, CancelAndResizeKeepTheOwnersChoice)
    {
        picker.Open();
        picker.GetThemeButton(6).OnCursorButtonClicked(Point(), 0);
        g_MainWindow.SetArea(Rectangle(0, 0, 800, 600));
        screen.SetArea(Rectangle(0, 0, 800, 600));
        EXPECT_TRUE(picker.GetThemeButton(2).IsOn()) << "rebuilt from the owner's choice";
        // The box is centred again: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150. The first
        // button keeps its distance of 18 and 48 from that corner.
        EXPECT_EQ(Point(218, 198), picker.GetThemeButton(0).area.GetTopLeft());

        // Pressed again so that there is an unaccepted choice for the cancel to drop.
        picker.GetThemeButton(6).OnCursorButtonClicked(Point(), 0);
        picker.OnCancel();
        picker.Close();
        EXPECT_TRUE(owner.chosen.empty());

        owner.theme = -1;
        owner.color = -1;
        picker.Open();
        // The two grids depend on each other: a theme button needs a valid colour for its emblem,
        // and a colour button needs a valid theme.
        EXPECT_EQ(nullptr, picker.GetThemeButton(0).GetTheme()) << "no colour: no emblem";
        EXPECT_EQ(nullptr, picker.GetColorButton(0).GetTheme()) << "no theme: no emblem";
        capture.TakeAll();
    }

    TEST_F(PlayerThemePickerWindowTest, WithoutADefaultThemeGroupThereAreNoThemeButtons)
    {
        // The fixture's destructor calls Unload() again, so a second call in a row has to stay
        // harmless.
        themes.Unload();
        picker.Open();
        EXPECT_EQ(0, picker.GetThemeButtonCount());
        EXPECT_EQ(nullptr, picker.GetColorButton(3).GetTheme());
        EXPECT_TRUE(picker.GetColorButton(3).IsOn());
        capture.TakeAll();
    }
}
