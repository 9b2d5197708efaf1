/*
 * Types, pastes, selects and clicks in a text entry, and checks the text, the caret, the anchor,
 * the paint data and the reports. The caret and the anchor span the selection, and they are equal
 * when nothing is selected. Keys enter through OnKey with a numeric kind and a repeat count, and
 * shift is read from the installed InputState, not from the key event. Clipboard contents and the
 * switches that make it fail are shared by the tests, so the fixture resets them. The last test
 * checks separately which strings pass as plain file names.
 */
#include "Engine/Window/TextEntry.h"

#include "Engine/Platform/SystemClipboard.h"
#include "Engine/Window/Clipboard.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/PlainFileName.h"
#include "Engine/Window/TextEntryCallback.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::TextEntryTests
{
    namespace
    {
        // Stands in for the input state while it lives and then puts the former one back. Only
        // shift can be changed; the cursor and the buttons report nothing.
        struct Shift final : InputState
        {
            Shift() : previous(InputState::Install(this)) {}
            ~Shift() { InputState::Install(previous); }
            Point GetCursorPosition() const override { return Point(); }
            bool IsCursorButtonDown(int) const override { return false; }
            bool IsShiftHeld() const override { return isHeld; }
            bool isHeld = false;
            const InputState* previous;
        };

        // Both the focus window and the window that holds the entry. It points to itself in the
        // body, when both bases are built, so an entry added to it can take the focus.
        struct Dialog : FocusWindow, Window
        {
            Dialog() : Window(u"Dialog")
            {
                owner = this;
                focusWindow = this;
            }
        };

        // Characters 10 pixels wide in an entry 200 wide, no margins.
        class TextEntryTest : public ::testing::Test
        {
        protected:
            // The failures are switched off before the clipboard is emptied; otherwise a switch
            // left on by another test would make this SetText fail.
            TextEntryTest()
            {
                entry.SetArea(Rectangle(0, 0, 200, 20));
                Platform::SetClipboardFailures(false, false);
                Clipboard::SetText(u"");
            }
            ~TextEntryTest() override { Platform::SetClipboardFailures(false, false); }

            // Also checks that the entry takes the key, so it can't be used for kinds the entry
            // refuses.
            void Press(int kind, int count = 1) { EXPECT_TRUE(entry.OnKey(KeyEvent{kind, 0, count})); }
            // Sends one event for each character. The entry must take the event even when its
            // filters drop the character.
            void Type(const char16_t* s)
            {
                for (; *s != 0; ++s)
                {
                    EXPECT_TRUE(entry.OnKey(KeyEvent{0, *s, 1}));
                }
            }
            // Goes through the real clipboard, so it replaces what a test had put there. Kind 17
            // pastes.
            void PasteText(const char16_t* s)
            {
                Clipboard::SetText(s);
                Press(17);
            }
            std::u16string Text() const { return entry.text.Get(); }
            static std::u16string ClipboardText()
            {
                // Zeroed first: a GetText that fails leaves the buffer alone, and the result is
                // then an empty string.
                char16_t buffer[512] = {};
                Clipboard::GetText(buffer, 512);
                return buffer;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestTextMeasurer measurer{10, 16};
            Kvar::Test::RecordingWindowImpl impl;
            Shift shift;
            TextEntry entry{u"Entry"};
        };

        // Other kinds stand as plain numbers below: 1 is backspace, 10 delete, 15 cut, 16 copy and
        // 17 paste.
        constexpr int HOME = 11;
        constexpr int END = 12;
        constexpr int LEFT = 8;
        constexpr int RIGHT = 9;
    }

    // Home and then shift+End leave the anchor at 0 and the caret at 2. The typed character takes
    // the place of that span, and caret and anchor meet behind it.
    TEST_F(TextEntryTest, TypingOverASelectionReplacesIt)
    {
        Type(u"ab");
        Press(HOME);
        shift.isHeld = true;
        Press(END);
        shift.isHeld = false;
        EXPECT_EQ(2, entry.GetSelectionLength());
        Type(u"c");
        EXPECT_EQ(u"c", Text());
        EXPECT_EQ(1, entry.caret);
        EXPECT_EQ(1, entry.anchor);

        // Backspace and delete, with repeats; unknown keys are not taken.
        entry.SetText(u"abcdef");
        // Two steps left put the caret at 4, behind d, so two backspaces take c and d.
        Press(LEFT, 2);
        Press(1, 2);
        EXPECT_EQ(u"abef", Text());
        // Only e and f follow the caret. The repeat of five stops at the end of the text without a
        // report.
        Press(10, 5);
        EXPECT_EQ(u"ab", Text());
        EXPECT_FALSE(entry.OnKey(KeyEvent{3, 0, 1}));
        capture.ExpectNone();
    }

    // The text holds at most 511 characters. A paste that fits in part is cut without a word,
    // while one that adds nothing is reported.
    TEST_F(TextEntryTest, TheLengthLimitWhenTypingPastingAndSetting)
    {
        entry.SetText(std::u16string(508, u'x').c_str());
        PasteText(u"abcde");
        EXPECT_EQ(511, entry.text.GetLength()) << "three of five fit, silently";
        EXPECT_EQ(std::u16string(508, u'x') + u"abc", Text());
        capture.ExpectNone();

        Type(u"y");
        capture.Expect({u"TextEntry (Entry): Max text length reached while adding character.\n"});
        // A repeat of 2 tries the character twice, hence two reports. The key is still taken
        // although nothing was added.
        EXPECT_TRUE(entry.OnKey(KeyEvent{0, u'y', 2}));
        capture.Expect({u"TextEntry (Entry): Max text length reached while adding character.\n",
                        u"TextEntry (Entry): Max text length reached while adding character.\n"});
        PasteText(u"z");
        capture.Expect({u"TextEntry (Entry): Max text length reached while pasting text."});
        EXPECT_EQ(511, entry.text.GetLength());

        // A limit above the text's room is the room.
        entry.maxLength = 5000;
        // Raising maxLength doesn't make more room: the 600 characters are cut to 511, with a
        // different report, and the caret goes to the end of what was kept.
        entry.SetText(std::u16string(600, u'q').c_str());
        capture.Expect({u"Text is too large for TextEntry."});
        EXPECT_EQ(511, entry.text.GetLength());
        EXPECT_EQ(511, entry.caret);
        Type(u"y");
        capture.Expect({u"TextEntry (Entry): Max text length reached while adding character.\n"});

        // Shift+right at the end of the full text stays there.
        shift.isHeld = true;
        // The search for the next word must stop at the end and not look beyond it.
        Press(RIGHT);
        EXPECT_EQ(511, entry.caret);
        capture.ExpectNone();
    }

    // The characters have the indexes a 0, b 1, blank 2, c 3, d 4. Going left, a word and the
    // blank beside it take a press each: 5, 3, 2, 0.
    TEST_F(TextEntryTest, ShiftMovesByWords)
    {
        entry.SetText(u"ab cd");
        shift.isHeld = true;
        Press(LEFT);
        EXPECT_EQ(3, entry.caret);
        EXPECT_EQ(5, entry.anchor);
        Press(LEFT);
        EXPECT_EQ(2, entry.caret) << "then over the space";
        Press(LEFT);
        EXPECT_EQ(0, entry.caret);

        Press(RIGHT);
        EXPECT_EQ(2, entry.caret) << "the class is the next character's";
        // From 2 a single press passes the blank and the word after it, where the way left took
        // two.
        Press(RIGHT);
        EXPECT_EQ(5, entry.caret);
        EXPECT_EQ(5, entry.anchor) << "anchored at the end all along";

        // Without shift a selection collapses onto the caret first.
        shift.isHeld = false;
        // Makes a selection from 0 to 5. The first left key only drops it, with the caret staying
        // at 5, and the second one moves.
        entry.anchor = 0;
        Press(LEFT);
        EXPECT_EQ(5, entry.caret);
        EXPECT_EQ(5, entry.anchor);
        Press(LEFT);
        EXPECT_EQ(4, entry.caret);
        capture.ExpectNone();
    }

    TEST_F(TextEntryTest, TheFirstClickPastTheTextSelectsAllTheNextPlacesTheCaret)
    {
        Dialog dialog;
        dialog.AddChild(&entry);
        // Leaves no child focused, so the next click is the one that brings the focus, and that
        // click selects the whole text.
        dialog.focusIndex = -1;
        entry.SetText(u"abc");
        EXPECT_TRUE(entry.OnCursorButtonDown(Point(100, 5), 0));
        EXPECT_EQ(3, entry.caret);
        EXPECT_EQ(0, entry.anchor);
        EXPECT_TRUE(entry.IsFocused());
        entry.OnCursorButtonUp(Point(100, 5), 0);

        // The entry has the focus now, so the same click only places the caret: the anchor follows
        // it to 3 and the selection is gone.
        entry.OnCursorButtonDown(Point(100, 5), 0);
        EXPECT_EQ(3, entry.anchor);
        // Before a character when left of its middle.
        entry.OnCursorButtonDown(Point(14, 5), 0);
        EXPECT_EQ(1, entry.caret);
        // The second character covers 10 to 20 with its middle at 15. A click at 14 goes before it
        // and one at 15 already goes behind it.
        entry.OnCursorButtonDown(Point(15, 5), 0);
        EXPECT_EQ(2, entry.caret);

        // Dragging extends the selection from the anchor.
        EXPECT_TRUE(entry.isSelectingWithCursor);
        // The button has not been released since the last click, so Paint first moves the caret to
        // the cursor and then draws. The anchor stays where the press put it.
        entry.Paint(Point(0, 5));
        EXPECT_EQ(0, entry.caret);
        EXPECT_EQ(2, entry.anchor);
        EXPECT_EQ(std::vector<std::string>{"PaintTextEntry"}, impl.calls);
        // The dialog ends with this test while the entry belongs to the fixture and lives on, so
        // it is taken out first.
        dialog.RemoveChild(&entry);
        capture.ExpectNone();
    }

    // Fifteen characters need 150 pixels and 100 are there, so the first five are scrolled away to
    // keep the caret in view.
    TEST_F(TextEntryTest, AWideTextScrollsToKeepTheCaretVisible)
    {
        entry.SetArea(Rectangle(0, 0, 100, 20));
        Type(u"abcdefghijklmno");
        EXPECT_EQ(5, entry.scrollOffset) << "the last ten fill the 100 pixels";
        TextEntryPaintInfo info = entry.GetPaintInfo();
        // Ten characters would be exactly as wide as the room, and only text narrower than it is
        // handed out, so nine are. The caret is at the end, which makes this the text before the
        // selection.
        EXPECT_EQ(u"fghijklmn", std::u16string(info.textBeforeSelection.Get())) << "narrower than the room";
        EXPECT_EQ(Rectangle(100, 0, 102, 20), info.caretArea);

        Press(HOME);
        EXPECT_EQ(0, entry.scrollOffset);
        info = entry.GetPaintInfo();
        EXPECT_EQ(u"abcdefghi", std::u16string(info.textAfterSelection.Get()));
        EXPECT_EQ(Rectangle(0, 0, 100, 20), info.afterSelectionArea) << "reaching to the content's right edge";
        EXPECT_EQ(Rectangle(0, 0, 2, 20), info.caretArea);
        capture.ExpectNone();
    }

    // The file name and digit filters and the callback drop single characters. The rest of a paste
    // still goes in, so a paste is thinned out, not refused.
    TEST_F(TextEntryTest, FiltersAndTheCallbackDecideTypedAndPastedCharacters)
    {
        struct NoA : TextEntryCallback
        {
            bool IsCharacterAllowed(TextEntry*, char16_t c) override { return c != u'a'; }
            void OnTextChanged(TextEntry*) override { ++changes; }
            int changes = 0;
        } noA;

        entry.isFileNameOnly = true;
        struct Case
        {
            char16_t c;
            bool isAllowed;
        };
        for (const Case& k : {Case{u'?', false}, Case{u'\\', false}, Case{u'/', false}, Case{u':', false},
                              Case{u'|', false}, Case{u'\t', false}, Case{u'.', true}, Case{u' ', true}})
        {
            EXPECT_EQ(k.isAllowed, entry.IsCharacterAllowed(k.c)) << int(k.c);
        }
        // The separators, the colon and the question mark are dropped, but the dots stay: the
        // filter looks at one character at a time and can't refuse a name such as "..".
        PasteText(u"..\\a/b:c?d");
        EXPECT_EQ(u"..abcd", Text());

        entry.SetText(u"");
        entry.isFileNameOnly = false;
        entry.isDigitsOnly = true;
        Type(u"-12");
        EXPECT_EQ(u"12", Text());

        entry.SetText(u"");
        entry.isDigitsOnly = false;
        entry.callback = &noA;
        // The a changes nothing and so makes no call. The paste keeps b, n and n and calls once
        // for the three.
        Type(u"ab");
        PasteText(u"banana");
        EXPECT_EQ(u"bbnn", Text());
        EXPECT_EQ(2, noA.changes) << "one typed character, one paste";
        capture.ExpectNone();
    }

    TEST_F(TextEntryTest, APasswordNeverReachesTheClipboard)
    {
        entry.isPassword = true;
        entry.SetText(u"abc");
        Clipboard::SetText(u"keep");
        Press(HOME);
        shift.isHeld = true;
        Press(END);
        // Copy, then cut. Both keys are taken but do nothing, as the kept clipboard and the whole
        // text show.
        Press(16);
        Press(15);
        EXPECT_EQ(u"keep", ClipboardText());
        EXPECT_EQ(u"abc", Text()) << "nor does cut delete";
        EXPECT_EQ(u"***", std::u16string(entry.GetDisplayText(entry.text.Get()).Get()));
        const TextEntryPaintInfo info = entry.GetPaintInfo();
        EXPECT_EQ(u"***", std::u16string(info.selectedText.Get()));
        // The paint data holds the stars, and the area is measured on them: 3 x 10 = 30.
        EXPECT_EQ(Rectangle(0, 0, 30, 20), info.selectionArea);

        // An ordinary entry copies and cuts.
        entry.isPassword = false;
        // The selection made above is still there, so this copy differs from the refused one only
        // in the password flag.
        Press(16);
        EXPECT_EQ(u"abc", ClipboardText());
        entry.caret = 2;
        entry.anchor = 0;
        Press(15);
        EXPECT_EQ(u"ab", ClipboardText());
        EXPECT_EQ(u"c", Text());
        capture.ExpectNone();
    }

    // The first switch makes opening the clipboard fail, so neither the set nor the get reaches it
    // and the buffer keeps its contents. The second makes the allocation fail.
    TEST_F(TextEntryTest, ClipboardFailuresAreReportedAndChangeNothing)
    {
        Clipboard::SetText(u"held");
        Platform::SetClipboardFailures(true, false);
        Clipboard::SetText(u"new");
        char16_t buffer[8] = u"same";
        Clipboard::GetText(buffer, 8);
        EXPECT_EQ(u"same", std::u16string(buffer));
        capture.Expect({u"OpenClipboard() failed.\n", u"OpenClipboard() failed.\n"});

        Platform::SetClipboardFailures(false, true);
        Clipboard::SetText(u"new");
        capture.Expect({u"GlobalAlloc() failed.\n"});
        // Both switches are off again before reading, so the empty result shows the state of the
        // clipboard and not a failed read. The set had emptied it before its allocation failed, so
        // "held" is lost.
        Platform::SetClipboardFailures(false, false);
        EXPECT_EQ(u"", ClipboardText()) << "emptied";

        // A long text is cut to the buffer, terminated.
        Clipboard::SetText(u"0123456789");
        // A size of 4 leaves room for three characters and the terminator.
        Clipboard::GetText(buffer, 4);
        EXPECT_EQ(u"012", std::u16string(buffer));
        capture.ExpectNone();
    }

    // Dots are refused only when they make up the whole name, "." or "..", so ".hidden" and "a..b"
    // pass. Separators, the colon, the question mark and the tab are refused anywhere in the name,
    // and so are an empty string and a null pointer.
    TEST(PlainFileName, OnlyANameInTheChosenFolder)
    {
        const std::pair<const char16_t*, bool> cases[] = {
            {u"Save 1.sav", true}, {u".hidden", true},  {u"a..b", true},     {u"", false},
            {u".", false},         {u"..", false},      {u"..\\up", false},  {u"a/b", false},
            {u"C:name", false},    {u"what?", false},   {u"tab\there", false}, {nullptr, false},
        };
        for (const auto& [name, isPlain] : cases)
        {
            // The message handles the null name itself, so Narrow is never given a null pointer.
            EXPECT_EQ(isPlain, IsPlainFileName(name)) << (name != nullptr ? Kvar::Test::Narrow(name) : "NULL");
        }
    }
}
