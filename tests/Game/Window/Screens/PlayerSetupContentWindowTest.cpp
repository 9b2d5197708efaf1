/*
 * Drives the profile page through its button handler and checks what reaches the global settings:
 * the picture index, the emblem's theme and colour, and the player name. The page owns the picker
 * and the name dialog, which the fixture places beside it on one screen. Saves are counted from
 * the captured reports, so a test has to drop older reports before the step it measures. The last
 * test paints the big emblem and name and reads the queued text back. Settings and main window are
 * global, and the destructor resets both.
 */
#include "Game/Window/Screens/PlayerSetupContentWindow.h"

#include "Engine/Core/Settings.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "../ContentSetWindows.h"
#include "Support/KitSoundWorld.h"
#include "../KitTestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Kvar
{
    namespace
    {
        using I = Settings::Index;

        // The setup's answer for the local name: the lobby character while
        // logged in, which the test sets.
        class ProfileServices final : public SetupPanelServices
        {
        public:
            // The pointer leads into the name member, so it holds until that string is next
            // changed.
            const char16_t* GetLocalPlayerName() const override { return name.c_str(); }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }
            std::u16string name = u"Pilot Mid";

        private:
            // Mutable because GetNetwork is const yet hands out a reference that can be written
            // through.
            mutable GameSetupNetwork m_Network;
        };

        // The content set's profile page, picker and name dialog in a
        // 1024 x 768 screen, with the settings in a temporary user folder.
        class PlayerSetupContentWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            PlayerSetupContentWindowTest()
            {
                g_Settings.SetUp();
                for (const char* file : {"PlayerSetupContentWindow.window", "ChangePlayerNameDialog.window",
                                         "PlayerThemePickerDialog.window", "PlayerThemeButton.window"})
                {
                    Kvar::Test::AddContentSetWindowFile(data, file);
                }
                page.RegisterDefs(registry);
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                // The picker and the dialog are members of the page but go on the screen as its
                // siblings, so they have to be added and removed separately from it.
                screen.AddChild(&page);
                screen.AddChild(&page.themePicker);
                screen.AddChild(&page.nameDialog);
                capture.TakeAll();
            }
            ~PlayerSetupContentWindowTest() override
            {
                screen.RemoveChild(&page.nameDialog);
                screen.RemoveChild(&page.themePicker);
                screen.RemoveChild(&page);
                page.UnregisterDefs(registry);
                g_MainWindow.SetArea(m_MainArea);
                // The settings outlive the fixture, so values a test stored would otherwise carry
                // over into the next one.
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            // Counts the saves reported since the capture was last emptied, and empties it again,
            // so two calls in a row never count the same save twice. Any error report found on the
            // way fails the test.
            int SavedCount()
            {
                int saved = 0;
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                    // With a start position of 0, rfind can match at the front alone, which makes
                    // this a test for the prefix.
                    saved += report.text.rfind(u"Settings Saved: ", 0) == 0 ? 1 : 0;
                }
                return saved;
            }

            void PressPicture(int source) { page.OnButtonPressed(&page.changePictureButton, source); }

            // Initialised before the constructor body sets the 1024 x 768 area, so it holds the
            // area to put back.
            Rectangle m_MainArea = g_MainWindow.area;
            Kvar::Test::KitSoundWorld sounds;
            ProfileServices services;
            Window screen{u"Screen"};
            // Declared after services, which it is built with, so it is also destroyed first.
            PlayerSetupContentWindow page{services};
        };
    }

    // Never below 0 and never past the largest int; every press saves.
    TEST_F(PlayerSetupContentWindowTest, ThePictureStepsWithinItsRangeAndSavesEachTime)
    {
        const int top = std::numeric_limits<int>::max();
        // Cursor button 1 steps down and the other sources used here step up: 7 becomes 6 or 8. At
        // the ends the value stays put, since 0 may not go to -1 and top + 1 would overflow. A
        // stored -1 is brought back to 0 by a step down.
        const struct
        {
            int from;
            int source;
            int to;
        } CASES[] = {
            {0, ButtonPressSource::CURSOR_BUTTON_1, 0},  {-1, ButtonPressSource::CURSOR_BUTTON_1, 0},
            {0, ButtonPressSource::CURSOR_BUTTON_0, 1},  {7, ButtonPressSource::ENTER_KEY, 8},
            {7, ButtonPressSource::CURSOR_BUTTON_1, 6},  {top, ButtonPressSource::GAMEPAD_ACCEPT, top},
        };
        for (const auto& c : CASES)
        {
            g_Settings.SetInt(I::PlayerPictureIndex, c.from);
            // Drops whatever storing the start value reported, so the count below belongs to the
            // press alone.
            capture.TakeAll();
            PressPicture(c.source);
            EXPECT_EQ(c.to, g_Settings.GetInt(I::PlayerPictureIndex)) << c.from << " " << c.source;
            EXPECT_EQ(1, SavedCount());
        }
    }

    // The picker starts from the settings; accepting writes the theme and
    // the colour, saving after each; cancelling writes nothing.
    TEST_F(PlayerSetupContentWindowTest, ThePickerReadsAndWritesTheEmblemSettings)
    {
        g_Settings.SetInt(I::PlayerThemeIndex, 5);
        g_Settings.SetInt(I::PlayerColorIndex, 2);
        page.OnButtonPressed(&page.changeThemeButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_TRUE(page.themePicker.IsOpen());
        EXPECT_EQ(5, page.themePicker.selectedThemeIndex);
        EXPECT_EQ(2, page.themePicker.selectedColorIndex);
        // No colour is held back here, unlike in a picker that has to keep other players' colours
        // apart.
        for (int i = 0; i < PlayerThemePickerWindow::COLOR_COUNT; ++i)
        {
            EXPECT_TRUE(page.themePicker.GetColorButton(i).IsEnabled()) << i;
        }
        // Changes the picker's own selection; the stored colour must still be 2 after the cancel.
        page.themePicker.selectedColorIndex = 6;
        page.themePicker.OnCancel();
        page.themePicker.Close();
        EXPECT_EQ(2, g_Settings.GetInt(I::PlayerColorIndex));
        // Also shows that the two SetInt calls at the top did not save by themselves. The call
        // empties the capture, so the count after accepting starts from zero.
        EXPECT_EQ(0, SavedCount());

        page.themePicker.Open();
        page.themePicker.selectedThemeIndex = 1;
        page.themePicker.selectedColorIndex = 6;
        page.themePicker.Accept();
        EXPECT_EQ(1, g_Settings.GetInt(I::PlayerThemeIndex));
        EXPECT_EQ(6, g_Settings.GetInt(I::PlayerColorIndex));
        // One save for the theme and one for the colour.
        EXPECT_EQ(2, SavedCount());
    }

    // The dialog opens with the local name (the lobby character's while
    // logged in); an empty name cannot be accepted.
    TEST_F(PlayerSetupContentWindowTest, TheNameDialogStartsFromTheLocalNameAndRefusesAnEmptyOne)
    {
        // Differs from the name the services give, so the text found in the dialog tells which of
        // the two it came from.
        g_Settings.SetString(I::PlayerName, u"Profile");
        capture.TakeAll();
        page.OnButtonPressed(&page.changeNameButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_TRUE(page.nameDialog.IsOpen());
        // A reference to the dialog's live entry, so setting its text below acts on the dialog
        // itself.
        TextEntry& entry = page.nameDialog.nameTextEntry.textEntry;
        EXPECT_EQ(u"Pilot Mid", std::u16string(entry.text.Get()));

        entry.SetText(u"");
        EXPECT_FALSE(page.nameDialog.acceptButton.IsEnabled());
        KeyEvent enter;
        enter.kind = 2;
        // The same event is sent twice: with an empty entry it leaves the dialog open and the
        // stored name alone, and with a name filled in it accepts and closes.
        page.nameDialog.OnFocusWindowEvent(enter);
        EXPECT_TRUE(page.nameDialog.IsOpen());
        EXPECT_EQ(u"Profile", std::u16string(g_Settings.GetString(I::PlayerName)));

        entry.SetText(u"Pilot Mid");
        page.nameDialog.OnFocusWindowEvent(enter);
        EXPECT_FALSE(page.nameDialog.IsOpen());
        EXPECT_EQ(u"Pilot Mid", std::u16string(g_Settings.GetString(I::PlayerName)));
        // The capture was last emptied before the dialog opened, so a single save also proves that
        // the refused attempt saved nothing.
        EXPECT_EQ(1, SavedCount());
    }
}

namespace Kvar
{
    // The content set's two backdrops overlap on the emblems 4 to 7: the
    // later one wins there, and the first stands for every emblem outside
    // both. The name is the local one, white until a colour is chosen.
    TEST_F(PlayerSetupContentWindowTest, TheBigEmblemTakesTheLastMatchingBackdropAndTheLocalName)
    {
        PlayerBigNameAndIconWindow& big = page.bigNameAndIconWindow;
        // Asserted, not just expected, because the cases below index the array with 0 and 1.
        ASSERT_EQ(2, big.iconBackdropDefs.Size());
        // The cases sit on both edges of the overlap: 4 and 7 give the later backdrop, while their
        // neighbours 3 and 8 give the first, as does -1, which matches neither.
        const struct
        {
            int theme;
            int backdrop;
        } CASES[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 0}, {-1, 0}};
        for (const auto& c : CASES)
        {
            // Compares addresses, so the result must be the array's own element and not an equal
            // one.
            EXPECT_EQ(&big.iconBackdropDefs[c.backdrop], big.FindBackdrop(c.theme)) << c.theme;
        }

        page.SetArea(Rectangle(100, 50, 900, 650));
        g_Settings.SetInt(I::PlayerThemeIndex, -1);
        g_Settings.SetInt(I::PlayerColorIndex, -1);
        // The painter is global, so its queue is emptied first; the single text found afterwards
        // then comes from this paint.
        g_WindowPainter.Flush();
        big.Paint(Point());
        const std::vector<const FontTextInfo*> texts = QueuedTexts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(u"Pilot Mid", std::u16string(texts[0]->text.Get()));
        EXPECT_EQ(Color::GetNamedColor(135), texts[0]->colour);
        // The page's corner at 100, 50 is part of these numbers: the name starts 260 to the right
        // of it and 230 below, and is 300 wide and 40 high.
        EXPECT_EQ(Rectangle(360, 280, 660, 320), texts[0]->area);
        // The texts are held by pointer, so the queue is emptied only after the last of them has
        // been read.
        g_WindowPainter.Flush();
        capture.TakeAll();
    }
}
