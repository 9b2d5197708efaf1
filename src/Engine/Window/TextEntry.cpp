/*
 * Edits, measures and lays out one line of text held in a fixed buffer. Keys arrive in OnKey,
 * which hands them to editing methods that change the text, caret and anchor, bring the caret into
 * view and tell the callback. Caret and anchor are indexes into the text, equal when nothing is
 * selected, and scrollOffset is the first character shown. Painting, hit testing and scrolling
 * share one measuring path, from GetShownText to the font, so a password is measured by its mask.
 * Code that moves the caret must move the anchor too, unless it means to select.
 */
#include "Engine/Window/TextEntry.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/Clipboard.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/PlainFileName.h"
#include "Engine/Window/TextEntryCallback.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowTextColour.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // One place more than the longest text, for the terminator. The clipboard buffer in Paste
        // and the mask limit in GetDisplayText rest on it, and it equals the 512 of the
        // FixedString buffers.
        constexpr int TEXT_CAPACITY = TextEntry::MAX_TEXT_LENGTH + 1;

        struct Key
        {
            // Unscoped inside a struct, so the names need the Key prefix yet still convert to int
            // for the switch in OnKey.
            enum : int
            {
                Character = 0,
                Backspace = 1,
                Left = 8,
                Right = 9,
                Delete = 10,
                Home = 11,
                End = 12,
                Space = 14,
                Cut = 15,
                Copy = 16,
                Paste = 17,
            };
        };

        // No font or no characters gives width 0, so the callers need no null test of their own.
        int Width(const Font* font, const char16_t* s, int count)
        {
            return font != nullptr && count > 0 ? font->GetTextWidth(s, count) : 0;
        }

        // Cuts the source from its end until it is narrower than maxWidth
        // and places it at (x, y).
        void Fit(const Font* font, const FixedString<512>& source, int maxWidth, int x, int y, int height,
                 FixedString<512>& piece, Rectangle& pieceArea)
        {
            int count = source.GetLength();
            int width = Width(font, source.Get(), count);
            // A width equal to maxWidth is cut too: with maxWidth 30 and characters 10 wide, "abc"
            // measures 30 and becomes "ab". When maxWidth is zero or less, the count test ends the
            // loop with nothing left in the piece.
            while (count > 0 && width >= maxWidth)
            {
                --count;
                width = Width(font, source.Get(), count);
            }
            String::CopySubString(0, piece, count, source.Get());
            pieceArea = Rectangle(x, y, x + width, y + height);
        }

        // Decides where the shift moves stop. Letters outside ASCII, such as accented ones, count
        // as non-alphanumeric.
        bool IsAsciiAlphanumeric(char16_t c)
        {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        }
    }

    TextEntry::TextEntry(const char16_t* windowName)
        : Window(windowName)
    {
        textColour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        // Opaque, whatever alpha the named colour carries.
        textColour.a = 1.0f;
        consumesCursorButtons = true;
    }

    int TextEntry::GetMaxLength() const
    {
        // maxLength is a public field, so it is bounded at each use: -5 gives 0 and 600 gives 511.
        return std::clamp(maxLength, 0, MAX_TEXT_LENGTH);
    }

    const Font* TextEntry::GetFont() const
    {
        return g_FontSystem.GetFont(fontIndex);
    }

    Rectangle TextEntry::GetContentArea() const
    {
        WindowImpl* impl = GetWindowImpl();
        return impl != nullptr ? impl->GetTextEntryContentArea(area) : area;
    }

    void TextEntry::SetText(const char16_t* newText)
    {
        if (newText == nullptr)
        {
            newText = u"";
        }
        const int limit = GetMaxLength();
        if (String::GetLength(newText) > limit)
        {
            KVAR_DEBUG_PRINT(u"Text is too large for TextEntry.");
        }
        String::CopySubString(0, text, limit, newText);
        // The copy stops at the limit, so the caret is taken from the length of what was stored,
        // not from newText.
        caret = GetLength();
        anchor = caret;
        EnsureCaretVisible();
    }

    int TextEntry::GetSelectionLength() const
    {
        return caret > anchor ? caret - anchor : anchor - caret;
    }

    bool TextEntry::IsCharacterAllowed(char16_t c)
    {
        // Control codes, the terminator among them, are refused first. The callback is asked last,
        // and only about characters that the entry's own filters let through; with both filters
        // on, a character must pass both.
        if (c <= 31)
        {
            return false;
        }
        if (isFileNameOnly && !IsFileNameCharacter(c))
        {
            return false;
        }
        if (isDigitsOnly && !(c >= u'0' && c <= u'9'))
        {
            return false;
        }
        return callback == nullptr || callback->IsCharacterAllowed(this, c);
    }

    FixedString<512> TextEntry::GetDisplayText(const char16_t* source) const
    {
        if (source == nullptr)
        {
            return FixedString<512>();
        }
        if (!isPassword)
        {
            FixedString<512> shown;
            shown.SetTruncated(source);
            return shown;
        }
        WindowImpl* impl = GetWindowImpl();
        // Without a WindowImpl each character shows as one asterisk.
        const char16_t* mask = impl != nullptr ? impl->GetPasswordMaskText() : u"*";
        if (mask == nullptr)
        {
            mask = u"";
        }
        FixedString<512> shown;
        char16_t* out = shown.GetData();
        int length = 0;
        for (const char16_t* c = source; *c != 0; ++c)
        {
            // The mask may be longer than one character, so the shown text can outgrow the source.
            // The limit stops it at 511: 300 characters with a two-character mask would need 600,
            // and the last 89 are dropped.
            for (const char16_t* m = mask; *m != 0 && length < TEXT_CAPACITY - 1; ++m)
            {
                out[length++] = *m;
            }
        }
        // The characters were written straight into the buffer, so the terminator has to be set
        // here; the limit above keeps a place free for it.
        out[length] = 0;
        return shown;
    }

    FixedString<512> TextEntry::GetShownText(int from, int to) const
    {
        const int length = GetLength();
        from = std::clamp(from, 0, length);
        // Using from as the lower bound turns a reversed range into an empty one, which
        // GetPaintInfo relies on: with length 8, from 5 and to 2, to becomes 5 and no characters
        // are copied.
        to = std::clamp(to, from, length);
        FixedString<512> source;
        String::CopySubString(0, source, to - from, text.Get() + from);
        return GetDisplayText(source.Get());
    }

    int TextEntry::MeasureShown(int from, int to) const
    {
        const FixedString<512> shown = GetShownText(from, to);
        return Width(GetFont(), shown.Get(), shown.GetLength());
    }

    TextEntryPaintInfo TextEntry::GetPaintInfo() const
    {
        TextEntryPaintInfo info;
        const Font* font = GetFont();
        const Rectangle content = GetContentArea();
        const int height = content.bottom - content.top;
        const int contentWidth = content.right - content.left;
        const int length = GetLength();
        const int selectionStart = std::min(caret, anchor);
        const int selectionEnd = std::max(caret, anchor);

        Fit(font, prefixText, contentWidth, content.left, content.top, height, info.prefixText, info.prefixArea);

        // Each x is the right edge that the previous Fit has just written, so these calls must
        // stay in this order. With no selection the selected piece has no width, and the text
        // after it starts where the text before it ends.
        int x = info.prefixArea.right;
        Fit(font, GetShownText(std::max(0, scrollOffset), selectionStart), content.right - x, x, content.top, height,
            info.textBeforeSelection, info.beforeSelectionArea);
        x = info.beforeSelectionArea.right;
        // The larger start leaves out what is scrolled off to the left: with scrollOffset 5 and a
        // selection from 2 to 7, only characters 5 and 6 are shown as selected.
        Fit(font, GetShownText(std::max(scrollOffset, selectionStart), selectionEnd), content.right - x, x,
            content.top, height, info.selectedText, info.selectionArea);
        x = info.selectionArea.right;
        Fit(font, GetShownText(std::max(selectionEnd, scrollOffset), length), content.right - x, x, content.top,
            height, info.textAfterSelection, info.afterSelectionArea);
        info.afterSelectionArea.right = content.right;

        info.isFocused = IsEnabled() && IsFocused();
        WindowImpl* impl = GetWindowImpl();
        // Measured from the scroll position across selected and unselected text alike, because the
        // caret can stand at either end of the selection.
        const int caretX = info.beforeSelectionArea.left + (caret < scrollOffset ? 0 : MeasureShown(scrollOffset, caret));
        info.caretArea = Rectangle(caretX, content.top, caretX + (impl != nullptr ? impl->GetCaretWidth() : 0),
                                   content.bottom);
        info.caretAlpha = caretBlink.value;
        return info;
    }

    int TextEntry::GetCharacterIndexAt(const Point& point) const
    {
        const int left = GetPaintInfo().beforeSelectionArea.left;
        const int length = GetLength();
        int i = scrollOffset;
        while (i < length)
        {
            const int w1 = MeasureShown(scrollOffset, i);
            const int w2 = MeasureShown(scrollOffset, i + 1);
            // With left 100, characters 10 wide and scrollOffset 0, an x of 114 is not below 105
            // but is below 115, so the result is 1. A point beyond the last middle runs the loop
            // out and gives the text's length.
            if (float(point.x) < float(left + w1) + float(w2 - w1) / 2.0f)
            {
                return i;
            }
            ++i;
        }
        return i;
    }

    void TextEntry::EnsureCaretVisible()
    {
        if (caret < scrollOffset)
        {
            // A caret left of the view becomes the first shown character, so nothing has to be
            // measured.
            scrollOffset = caret;
            return;
        }
        // The prefix takes its share of the content area, so the room is counted from where the
        // text starts after it.
        const int room = GetContentArea().right - GetPaintInfo().beforeSelectionArea.left;
        const int length = GetLength();
        // Scrolls one character at a time until the caret fits. The second test keeps the last
        // character in view and ends the loop when the room is too narrow even for that one.
        while (MeasureShown(scrollOffset, caret) > room && scrollOffset < length - 1)
        {
            ++scrollOffset;
        }
    }

    void TextEntry::InsertCharacter(int index, char16_t c)
    {
        const int length = GetLength();
        // Callers compare with GetMaxLength, while this test guards the buffer itself. At length
        // 510 the terminator moves to place 511, the last one there is.
        if (length >= MAX_TEXT_LENGTH || index < 0 || index > length)
        {
            return;
        }
        char16_t* data = text.GetData();
        // Runs from the end so that no character is overwritten before it has moved; the
        // terminator moves first.
        for (int i = length + 1; i > index; --i)
        {
            data[i] = data[i - 1];
        }
        data[index] = c;
    }

    void TextEntry::RemoveCharacters(int from, int to)
    {
        const int length = GetLength();
        from = std::clamp(from, 0, length);
        to = std::clamp(to, from, length);
        char16_t* data = text.GetData();
        // The loop includes the terminator, which is what shortens the text: removing 1 to 3 from
        // "abcd" moves d to place 1 and the terminator to place 2.
        for (int i = to; i <= length; ++i)
        {
            data[from + i - to] = data[i];
        }
    }

    void TextEntry::TextChanged()
    {
        if (callback != nullptr)
        {
            callback->OnTextChanged(this);
        }
    }

    void TextEntry::DeleteSelection()
    {
        if (caret == anchor)
        {
            return;
        }
        const int start = std::min(caret, anchor);
        RemoveCharacters(start, std::max(caret, anchor));
        // The caret may have been at either end of the selection. Both indexes settle on the lower
        // end before TextChanged, so the callback finds them within the shortened text.
        caret = start;
        anchor = start;
        EnsureCaretVisible();
        TextChanged();
    }

    void TextEntry::OnAreaChanged()
    {
        // The old offset was found for the old width.
        scrollOffset = 0;
    }

    bool TextEntry::OnCursorButtonDown(const Point& position, int)
    {
        // Read before SetFocused, which could change the answer and so lose the select-all of a
        // first click.
        const bool wasFocused = IsFocused();
        if (focusWindow != nullptr)
        {
            focusWindow->SetFocused(this);
        }
        caret = GetCharacterIndexAt(position);
        // With shift held the anchor stays, and the click extends the selection from there.
        if (!InputState::Get().IsShiftHeld())
        {
            anchor = caret;
            // A first click past the text selects all of it.
            if (!wasFocused && caret == GetLength())
            {
                anchor = 0;
            }
        }
        // While this is set, Paint moves the caret to the cursor and leaves the anchor alone,
        // which is how dragging selects.
        isSelectingWithCursor = true;
        return consumesCursorButtons;
    }

    bool TextEntry::OnCursorButtonClicked(const Point&, int)
    {
        return true;
    }

    void TextEntry::OnCursorButtonUp(const Point&, int)
    {
        isSelectingWithCursor = false;
    }

    void TextEntry::TypeCharacter(char16_t c, int count)
    {
        // The selection goes first so that the room it held counts as free in the length test
        // below.
        DeleteSelection();
        if (!IsCharacterAllowed(c) || count < 1)
        {
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            // Tested for each repeat because the text grows: at 509 of 511 characters, a count of
            // 5 adds two and prints the message three times.
            if (GetLength() >= GetMaxLength())
            {
                KVAR_DEBUG_PRINT(u"TextEntry (%s): Max text length reached while adding character.\n", name);
                continue;
            }
            InsertCharacter(caret, c);
            ++caret;
            anchor = caret;
            EnsureCaretVisible();
            // The callback hears of each repeat here, whereas Paste reports once for all that it
            // inserts.
            TextChanged();
        }
    }

    // A selection uses up one repeat: with a count of 3, the first removes the selection and the
    // next two take the characters before it.
    void TextEntry::Backspace(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (caret != anchor)
            {
                DeleteSelection();
            }
            else if (caret >= 1)
            {
                RemoveCharacters(caret - 1, caret);
                --caret;
                anchor = caret;
                EnsureCaretVisible();
                TextChanged();
            }
        }
    }

    void TextEntry::Delete(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (caret != anchor)
            {
                DeleteSelection();
            }
            else if (caret < GetLength())
            {
                // The caret keeps its index while the text behind it closes up, so neither caret
                // nor anchor needs setting.
                RemoveCharacters(caret, caret + 1);
                TextChanged();
            }
        }
    }

    bool TextEntry::IsAlphanumericAt(int index) const
    {
        // Only the characters of the text count; its terminator and what
        // lies beyond are no characters at all.
        return index >= 0 && index < GetLength() && IsAsciiAlphanumeric(text.Get()[index]);
    }

    // Without shift, a selection uses up the first repeat: it is dropped at the caret, so a count
    // of 3 moves only two places. With shift the count is ignored and the anchor left alone, so
    // that the caret extends the selection over a run of like characters.
    void TextEntry::MoveLeft(int count, bool isShiftHeld)
    {
        if (isShiftHeld)
        {
            // In "ab  cd" with the caret at 6, the run of letters takes it to 4, and the next
            // press crosses both spaces to 2.
            const bool isAlphanumeric = IsAlphanumericAt(caret - 1);
            while (caret > 0 && IsAlphanumericAt(caret - 1) == isAlphanumeric)
            {
                --caret;
            }
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            if (caret != anchor)
            {
                anchor = caret;
            }
            else if (caret > 0)
            {
                --caret;
                anchor = caret;
                EnsureCaretVisible();
            }
        }
    }

    void TextEntry::MoveRight(int count, bool isShiftHeld)
    {
        const int length = GetLength();
        if (isShiftHeld)
        {
            int i = caret + 1;
            const bool isAlphanumeric = IsAlphanumericAt(i);
            while (i <= length && IsAlphanumericAt(i) == isAlphanumeric)
            {
                ++i;
            }
            // The place after the last character counts as non-alphanumeric, so i can end one past
            // the length: in "ab" with the caret at 1, i goes from 2 to 3 and the caret is set to
            // 2.
            caret = std::min(i, length);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            if (caret != anchor)
            {
                anchor = caret;
            }
            else if (caret < length)
            {
                ++caret;
                anchor = caret;
                EnsureCaretVisible();
            }
        }
    }

    void TextEntry::Copy()
    {
        if (isPassword)
        {
            return;
        }
        FixedString<512> selected;
        const int start = std::min(caret, anchor);
        String::CopySubString(0, selected, GetSelectionLength(), text.Get() + start);
        Clipboard::SetText(selected.Get());
    }

    void TextEntry::Cut()
    {
        // Copy has the same test, but without this one DeleteSelection would still remove the text
        // although nothing had been copied.
        if (isPassword)
        {
            return;
        }
        Copy();
        DeleteSelection();
    }

    void TextEntry::Paste()
    {
        char16_t buffer[TEXT_CAPACITY] = {};
        Clipboard::GetText(buffer, TEXT_CAPACITY);
        // Deleting first frees room: an entry at its limit of 511 with 3 characters selected takes
        // the first 3 of 5 allowed ones. The callback hears of this deletion separately, before
        // anything is inserted.
        DeleteSelection();
        const int limit = GetMaxLength();
        int inserted = 0;
        bool isFull = false;
        for (int i = 0; buffer[i] != 0; ++i)
        {
            if (GetLength() >= limit)
            {
                isFull = true;
                break;
            }
            if (IsCharacterAllowed(buffer[i]))
            {
                // The caret stays put until the loop ends, so inserted supplies the offset of the
                // next character. A refused character advances only i and leaves no gap in the
                // text.
                InsertCharacter(caret + inserted, buffer[i]);
                ++inserted;
            }
        }
        if (inserted > 0)
        {
            caret += inserted;
            anchor = caret;
            EnsureCaretVisible();
            TextChanged();
        }
        else if (isFull)
        {
            KVAR_DEBUG_PRINT(u"TextEntry (%s): Max text length reached while pasting text.", name);
        }
    }

    // A known key counts as handled even when it changes nothing, such as Backspace at the start
    // of the text.
    bool TextEntry::OnKey(const KeyEvent& event)
    {
        const int count = event.repeatCount;
        const bool isShiftHeld = InputState::Get().IsShiftHeld();
        switch (event.kind)
        {
        case Key::Character: TypeCharacter(event.character, count); return true;
        case Key::Space: TypeCharacter(u' ', count); return true;
        case Key::Backspace: Backspace(count); return true;
        case Key::Delete: Delete(count); return true;
        case Key::Left: MoveLeft(count, isShiftHeld); return true;
        case Key::Right: MoveRight(count, isShiftHeld); return true;
        case Key::Home:
            caret = 0;
            if (!isShiftHeld)
            {
                anchor = 0;
            }
            EnsureCaretVisible();
            return true;
        case Key::End:
            caret = GetLength();
            if (!isShiftHeld)
            {
                anchor = caret;
            }
            EnsureCaretVisible();
            return true;
        case Key::Cut: Cut(); return true;
        case Key::Copy: Copy(); return true;
        case Key::Paste: Paste(); return true;
        default: return false;
        }
    }

    void TextEntry::Paint(const Point& cursorPosition)
    {
        WindowImpl* impl = GetWindowImpl();
        // Updated before painting, so that GetPaintInfo gives out the new alpha.
        caretBlink.Update(impl != nullptr ? impl->GetCaretBlinkRate() : 1.0f, true);
        if (impl != nullptr)
        {
            impl->PaintTextEntry(this);
        }
        if (isSelectingWithCursor)
        {
            // The caret follows the cursor after the painting, so a drag shows in the next paint.
            caret = GetCharacterIndexAt(cursorPosition);
        }
    }

    void TextEntry::RegisterFocus()
    {
        RegisterInFocusGroup(this);
    }
}
