/*
 * Checks the shared behaviour of dialog windows through a message window, a password dialog and a
 * small dialog that refuses to cancel. The fixture reads both real dialogs from one definition
 * file and hangs them in a screen window; the tests then press buttons, send keys or paint, and
 * look at the open state, the queued paint items, the sounds and the owner's callbacks. Main
 * window, painter and sound system are global, so what a test changes there has to be put back or
 * flushed.
 */
#include "Game/Window/DialogWindow.h"

#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/NavigationEvent.h"
#include "Game/Window/EnterPasswordDialogWindow.h"
#include "Game/Window/EnterPasswordDialogWindowCallback.h"
#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Support/KitSoundWorld.h"
#include "KitTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Plays the password dialog's owner: a test sets isAcceptable to steer the accept button,
        // and the callbacks record what the dialog hands over.
        struct PasswordOwner : EnterPasswordDialogWindowCallback
        {
            bool IsPasswordAcceptable() override { return isAcceptable; }
            void OnPasswordAccepted(const char16_t* password) override { accepted.push_back(password); }
            void OnPasswordCanceled() override { ++canceled; }
            bool isAcceptable = true;
            std::vector<std::u16string> accepted;
            int canceled = 0;
        };

        // A dialog with only a cancel button whose cancel action refuses to close.
        struct Refusing : FixedTitleDialogWindow
        {
            Refusing() : FixedTitleDialogWindow(u"Refusing", CancelButtonOnly) {}
            bool OnCancel() override
            {
                // The count shows that the action ran even where its answer is ignored.
                ++cancels;
                return false;
            }
            int cancels = 0;
        };

        // The tests below send kind 0 for a typed character, 2 for Enter and 3 for Escape.
        KeyEvent Key(int kind)
        {
            KeyEvent key;
            key.kind = kind;
            return key;
        }

        // The message window and the password dialog of "KitDialogs.window"
        // in a 1024 x 768 screen (the main window's area as well), with the
        // interface sounds heard.
        class DialogWindowTest : public Kvar::Test::KitTestWorld
        {
        protected:
            DialogWindowTest()
            {
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                Kvar::Test::SubObjectsDef def({{u"MessageWindow", &message}, {u"EnterPasswordDialogWindow", &password}});
                Read(def, u"KitDialogs");
                screen.SetArea(Rectangle(0, 0, 1024, 768));
                screen.AddChild(&message);
                screen.AddChild(&password);
                capture.TakeAll(); // the settings file's line
            }
            ~DialogWindowTest() override
            {
                // Both dialogs are destroyed before the screen, being declared after it, so they
                // are taken out first and the screen keeps no pointer to a dead window.
                screen.RemoveChild(&message);
                screen.RemoveChild(&password);
                g_MainWindow.SetArea(m_MainArea);
            }

            // Initialised before the constructor body sets the test's area, so it holds the
            // earlier one for the destructor to restore.
            Rectangle m_MainArea = g_MainWindow.area;
            Kvar::Test::KitSoundWorld sounds;
            Window screen{u"Screen"};
            MessageWindow message;
            // The owner and the entry definition come before the password dialog, which is given
            // their addresses and must not outlive them.
            PasswordOwner owner;
            ScreenTextEntryDef entryDef;
            EnterPasswordDialogWindow password{&owner, &entryDef};
        };
    }

    TEST_F(DialogWindowTest, ADialogIsCentredWithHalvesRoundedTowardZero)
    {
        EXPECT_EQ(Point(300, 200), message.size);
        EXPECT_EQ(Point(301, 201), password.size);
        EXPECT_EQ(Point(362, 284), message.GetTopLeft());
        // Screen and box are halved separately: 512 - 301 / 2 = 512 - 150 = 362 and 384 - 201 / 2
        // = 384 - 100 = 284. Halving the difference instead, 723 / 2, would give 361.
        EXPECT_EQ(Point(362, 284), password.GetTopLeft());
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), message.area) << "the dialog's window is the whole screen";
        // Controls are placed from the box's corner, not the screen's: 472 - 362 = 110 and 444 -
        // 284 = 160 within the box.
        EXPECT_EQ(Rectangle(472, 444, 552, 474), message.acceptButton.area);
        EXPECT_EQ(Rectangle(372, 444, 452, 474), password.cancelButton.area);
        EXPECT_EQ(Rectangle(372, 344, 652, 364), password.passwordTextEntry.area) << "within the box";
        EXPECT_EQ(Rectangle(452, 344, 652, 364), password.passwordTextEntry.textEntry.area)
            << "the entry right of its 80-pixel label";
        EXPECT_FALSE(message.cancelButton.isVisible);
        capture.ExpectNone();
    }

    TEST_F(DialogWindowTest, OpeningAndClosingPlayTheirSoundOnlyOnAChange)
    {
        EXPECT_FALSE(message.IsOpen()) << "made closed";
        EXPECT_EQ(0, sounds.Playing(u"WINDOWCLOSE")) << "and silently";
        message.Open();
        // Opening an open dialog changes nothing, so the sound is still counted once; the second
        // Close below works the same way.
        message.Open();
        EXPECT_TRUE(message.IsOpen());
        EXPECT_EQ(1, sounds.Playing(u"WINDOWOPEN"));
        message.Close();
        message.Close();
        EXPECT_FALSE(message.IsOpen());
        EXPECT_EQ(1, sounds.Playing(u"WINDOWCLOSE"));

        g_SoundSystem.SetPlayInterfaceSounds(false);
        message.Open();
        message.Close();
        // The switch belongs to the global sound system, so it is turned on again for whatever
        // runs next. The counts stay at 1 although the dialog did open and close in between.
        g_SoundSystem.SetPlayInterfaceSounds(true);
        EXPECT_EQ(1, sounds.Playing(u"WINDOWOPEN"));
        EXPECT_EQ(1, sounds.Playing(u"WINDOWCLOSE"));
        capture.ExpectNone();
    }

    TEST_F(DialogWindowTest, TheDimmingIsBlackOverTheWholeScreenAtTheDialogsShare)
    {
        message.Open();
        message.Paint(Point());
        // The dimming has to be the first item queued, so that the dialog is painted over it. The
        // item only names its kind and an index into the list for that kind.
        const PaintItem& first = g_WindowPainter.GetPaintItems()[0];
        ASSERT_EQ(PaintItemKind::Rectangle, first.kind);
        const RectangleInfo* dim = g_WindowPainter.GetRectangleInfo(first.index);
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), dim->area);
        EXPECT_EQ(Color(0, 0, 0, 0.5f), dim->colour);
        // Emptying the queue makes the next Paint's dimming item 0 again.
        g_WindowPainter.Flush();

        message.SetAlpha(0.5f);
        message.Paint(Point());
        // The window's alpha multiplies the dialog's share: 0.5 * 0.5 = 0.25.
        EXPECT_EQ(0.25f, g_WindowPainter.GetRectangleInfo(g_WindowPainter.GetPaintItems()[0].index)->colour.a);
        g_WindowPainter.Flush();

        password.Paint(Point());
        EXPECT_EQ(0, g_WindowPainter.GetRectangleCount()) << "no dimming at 0";
        capture.ExpectNone();
    }

    TEST_F(DialogWindowTest, EscapeClosesWhateverOnCancelSaysButTheCancelButtonObeysIt)
    {
        Refusing refusing;
        screen.AddChild(&refusing);
        refusing.Open();
        refusing.cancelButton.Press(ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(refusing.IsOpen());
        NavigationEvent back;
        back.kind = 1;
        back.gamePadButton = 1;
        // The event counts as handled although the dialog stays open, since the refusal came from
        // OnCancel.
        EXPECT_TRUE(refusing.OnGamePadButton(back));
        EXPECT_TRUE(refusing.IsOpen());
        EXPECT_TRUE(refusing.OnFocusWindowEvent(Key(3)));
        EXPECT_FALSE(refusing.IsOpen());
        // Button, game pad and Escape each ran OnCancel once. Escape ignores its false and closes
        // the dialog anyway.
        EXPECT_EQ(3, refusing.cancels);
        EXPECT_EQ(1, sounds.Playing(u"WINDOWCLOSE"));
        EXPECT_FALSE(refusing.OnFocusWindowEvent(Key(0)));
        // The dialog is a local, so it must leave the screen before it goes out of scope.
        screen.RemoveChild(&refusing);
        capture.TakeAll(); // the press line
    }

    TEST_F(DialogWindowTest, ThePasswordEntryMasksEveryCharacterAndTakesAtMostTwenty)
    {
        password.Open();
        password.passwordTextEntry.FocusTextEntry();
        TextEntry& entry = password.passwordTextEntry.textEntry;
        EXPECT_TRUE(entry.isPassword);
        KeyEvent typed = Key(0);
        typed.repeatCount = 1;
        for (char16_t c : std::u16string(u"abcdefghijklmnopqrstuvwxyz"))
        {
            typed.character = c;
            entry.OnKey(typed);
        }
        // Of 26 letters the first 20 stay and the last six are refused, each with its own report.
        // The text itself is kept in clear; the asterisks are made only for display.
        EXPECT_EQ(u"abcdefghijklmnopqrst", std::u16string(entry.text.Get()));
        EXPECT_EQ(std::u16string(20, u'*'), std::u16string(entry.GetDisplayText(entry.text.Get()).Get()));
        EXPECT_EQ(6u, capture.TakeAll().size()) << "one line for every character refused";

        owner.isAcceptable = false;
        // The button asks the owner anew, so changing the flag is enough to disable or enable it
        // without reopening the dialog.
        EXPECT_FALSE(password.acceptButton.IsEnabled());
        EXPECT_TRUE(password.OnFocusWindowEvent(Key(2)));
        EXPECT_TRUE(password.IsOpen()) << "Enter does nothing while the password is not acceptable";
        owner.isAcceptable = true;
        EXPECT_TRUE(password.acceptButton.IsEnabled());
        EXPECT_TRUE(password.OnFocusWindowEvent(Key(2)));
        EXPECT_FALSE(password.IsOpen());
        // The owner is given the typed text, not the masked one, and just once: the Enter that did
        // nothing left no entry.
        EXPECT_EQ((std::vector<std::u16string>{u"abcdefghijklmnopqrst"}), owner.accepted);

        password.Open();
        password.cancelButton.Press(ButtonPressSource::ENTER_KEY);
        EXPECT_FALSE(password.IsOpen());
        EXPECT_EQ(1, owner.canceled);
        capture.TakeAll(); // the press line
    }

    TEST_F(DialogWindowTest, AcceptingWhileNotPossibleReportsAndStillRunsTheAction)
    {
        owner.isAcceptable = false;
        password.Open();
        // Enter checks the button first, but a direct call does not stop there: it reports the
        // failed condition, then still calls the owner and closes.
        password.Accept();
        capture.Expect({u"this->GetIsAcceptButtonEnabled()"});
        EXPECT_EQ(1u, owner.accepted.size());
        EXPECT_FALSE(password.IsOpen());
    }

    TEST_F(DialogWindowTest, TheMessageWindowShowsItsTextsAsGivenAndOnlyWithAParent)
    {
        // Percent signs in both texts show that they are never taken as format strings.
        message.Show(u"%s title", u"100% done, %d left", FontID::InfoCardStandard);
        EXPECT_TRUE(message.IsOpen());
        message.Paint(Point());
        const std::vector<const FontTextInfo*> texts = QueuedTexts();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(u"%s title", std::u16string(texts[0]->text.Get()));
        EXPECT_EQ(int(FontID::WindowTitle), texts[0]->fontIndex);
        EXPECT_EQ(u"100% done, %d left", std::u16string(texts[1]->text.Get()));
        EXPECT_EQ(int(FontID::InfoCardStandard), texts[1]->fontIndex);
        // Within the box this is (10, 40) to (290, 160), so the message ends where the button row
        // begins, at 444.
        EXPECT_EQ(Rectangle(372, 324, 652, 444), texts[1]->area);
        EXPECT_EQ(1, texts[1]->format.m_WordWrap);
        message.acceptButton.Press(ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_FALSE(message.IsOpen());
        capture.TakeAll(); // the press line

        MessageWindow loose;
        loose.Show(u"T", u"M", 0);
        // Without a parent, Show leaves the window untouched: not opened, no title stored and no
        // further opening sound, so the count remains that of the first Show.
        EXPECT_FALSE(loose.IsOpen());
        EXPECT_TRUE(loose.title.IsEmpty());
        EXPECT_EQ(1, sounds.Playing(u"WINDOWOPEN"));
        capture.ExpectNone();
    }

    TEST_F(DialogWindowTest, TheCursorOverAButtonMakesItTheHoverWindow)
    {
        message.Open();
        // Runs one update with the cursor over no button, so that reaching the button afterwards
        // is a change.
        g_SoundSystem.UpdateHoverSound();
        // The cursor stays over the button for two frames.
        for (int frame = 0; frame < 2; ++frame)
        {
            EXPECT_TRUE(message.acceptButton.OnCursorOver(Point()));
            // Each update ends a frame. The second finds the same hover window as the first and
            // plays nothing.
            g_SoundSystem.UpdateHoverSound();
        }
        EXPECT_EQ(1, sounds.Playing(u"BUTTONHOVER")) << "once per change of the hover window";
        EXPECT_TRUE(message.OnCursorOver(Point())) << "a dialog claims the cursor";
        g_SoundSystem.UpdateHoverSound();
        capture.ExpectNone();
    }

    // Looks at the global itself without the fixture, so a test run earlier in the same process
    // that opened it or gave it children would break these checks.
    TEST(MessageWindowGlobal, TheProgramsMessageWindowIsClosedAndHoldsNoMemoryUntilUsed)
    {
        EXPECT_FALSE(g_MessageWindow.IsOpen());
        EXPECT_EQ(0, g_MessageWindow.children.GetMaxSize());
        EXPECT_EQ(0, g_MessageWindow.windows.GetMaxSize());
        EXPECT_EQ(nullptr, g_MessageWindow.parent);
        EXPECT_EQ(std::u16string(u"MessageWindow"), g_MessageWindow.name);
    }
}
