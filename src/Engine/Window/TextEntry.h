#pragma once
// The toolkit's single-line text input: at most 511 characters with a
// caret, a selection between caret and anchor, horizontal scrolling from
// scrollOffset, a blinking caret, an optional fixed prefix, masking for
// passwords and character filters (file names, digits).
//
// Text changes only through SetText (which tells no one) and the editing
// keys (which call the callback's OnTextChanged). Every character that
// enters the text, typed or pasted, passes IsCharacterAllowed, the
// callback included; pasted characters that do not are dropped. Copy and
// cut do nothing in a password entry, so a password never reaches the
// clipboard. The entry does not test focus for keys: the input layer sends
// keys only to the entry that should have them.
//
// Widths are the font measurer's widths of the shown text (the mask text
// per character for passwords); the installed WindowImpl supplies the
// content area, caret and mask and paints the record of GetPaintInfo.

#include "Engine/String/FixedString.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Fader.h"
#include "Engine/Window/TextEntryPaintInfo.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class Font;
    class TextEntryCallback;

    class TextEntry : public Window
    {
    public:
        static constexpr int MAX_TEXT_LENGTH = 511;

        explicit TextEntry(const char16_t* windowName);
        ~TextEntry() override = default;

        // A longer text is cut to the most the entry takes, with a message.
        void SetText(const char16_t* newText);
        int GetSelectionLength() const;
        // The most characters the text may hold: maxLength, never above 511.
        int GetMaxLength() const;
        bool IsCharacterAllowed(char16_t c);

        TextEntryPaintInfo GetPaintInfo() const;
        // The caret position a click at the point gives: before a character
        // when the point is left of its middle.
        int GetCharacterIndexAt(const Point& point) const;
        void EnsureCaretVisible();
        // The mask text once per character for a password entry, else the source.
        FixedString<512> GetDisplayText(const char16_t* source) const;

        void OnAreaChanged() override;
        bool OnCursorButtonDown(const Point& position, int button) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
        void OnCursorButtonUp(const Point& position, int button) override;
        bool OnKey(const KeyEvent& event) override;
        void Paint(const Point& cursorPosition) override;
        void RegisterFocus() override;

        int fontIndex = 20;
        FixedString<512> text;
        FixedString<512> prefixText;
        int maxLength = MAX_TEXT_LENGTH;
        Color textColour;
        bool isBackdropVisible = true;
        bool isPassword = false;
        int scrollOffset = 0;
        int caret = 0;
        int anchor = 0;
        Fader caretBlink;
        TextEntryCallback* callback = nullptr;
        bool isSelectingWithCursor = false;
        bool isFileNameOnly = false;
        bool isDigitsOnly = false;

    private:
        int GetLength() const { return text.GetLength(); }
        const Font* GetFont() const;
        // The width of the shown text of the characters from..to.
        int MeasureShown(int from, int to) const;
        FixedString<512> GetShownText(int from, int to) const;
        Rectangle GetContentArea() const;

        void InsertCharacter(int index, char16_t c);
        void RemoveCharacters(int from, int to);
        void DeleteSelection();
        void TextChanged();

        void TypeCharacter(char16_t c, int count);
        void Backspace(int count);
        void Delete(int count);
        void MoveLeft(int count, bool isShiftHeld);
        void MoveRight(int count, bool isShiftHeld);
        void Copy();
        void Cut();
        void Paste();
        bool IsAlphanumericAt(int index) const;
    };
}
