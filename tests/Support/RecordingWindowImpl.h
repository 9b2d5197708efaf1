#pragma once
// A window implementation for tests: installed while it lives, it answers
// fixed looks (no brushes unless given the scroll bar's, a 2-pixel caret, a
// blink rate of 1.0, content areas inset by the margins it is given; text
// lists get the scroll bar thickness and wheel step it is given) and records
// every paint and set-up call as one line ("PaintButton", "PaintScrollBar
// dragging", ...).

#include "Engine/Window/WindowImpl.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class RecordingWindowImpl final : public WindowImpl
    {
    public:
        RecordingWindowImpl();
        ~RecordingWindowImpl() override;
        RecordingWindowImpl(const RecordingWindowImpl&) = delete;
        RecordingWindowImpl& operator=(const RecordingWindowImpl&) = delete;

        void RegisterDefs() override;
        void UnregisterDefs() override;
        const ScreenButtonDef* GetScreenButtonDef() override { return nullptr; }
        void PaintButton(Button* button) override;
        Brush* GetScrollBarBackdropBrush(int) override { return scrollBarBackdrop; }
        Brush* GetScrollBarThumbBrush(int, bool) override { return nullptr; }
        Brush* GetScrollBarThumbOverlayBrush(int, bool) override { return scrollBarThumbOverlay; }
        void PaintScrollBar(ScrollBar* scrollBar, bool isDragging, const Rectangle& thumb, const Rectangle& beginArrow,
                            const Rectangle& endArrow) override;
        Rectangle GetTextEntryContentArea(const Rectangle& area) override { return margins.Deflate(area); }
        float GetCaretBlinkRate() override { return 1.0f; }
        int GetCaretWidth() override { return 2; }
        void PaintTextEntry(TextEntry* entry) override;
        const char16_t* GetPasswordMaskText() override { return u"*"; }
        Font::TextFormat GetTextListItemTextFormat(const TextListItem&) override { return textListItemFormat; }
        void PaintTextListItem(TextList* list, int index, const Rectangle& itemArea) override;
        void PaintTextListBackdrop(Window* list, const Rectangle& area) override;
        void InitTextList(TextList* list) override;
        Rectangle GetTextListContentArea(const Rectangle& area) override { return margins.Deflate(area); }
        Brush::Margins GetTextListBackdropMargins() override { return margins; }
        int GetTextListItemTextOffset() override { return 0; }

        Brush::Margins margins;
        // Not owned.
        Brush* scrollBarBackdrop = nullptr;
        Brush* scrollBarThumbOverlay = nullptr;
        int textListScrollBarThickness = 0;
        int textListWheelStep = 0;
        Font::TextFormat textListItemFormat;
        std::vector<std::string> calls;

    private:
        WindowImpl* m_pPrevious;
    };
}
