#pragma once
// How the toolkit's standard widgets (buttons, scroll bars, text entries,
// text lists) are painted and measured. The engine declares it; the game
// implements it and installs its one implementation at start-up, and tests
// install a recording one. The widgets ask GetWindowImpl and do without
// when none is installed.

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/Brush.h"

namespace Kvar
{
    class Button;
    class ScreenButtonDef;
    class ScrollBar;
    class TextEntry;
    class TextList;
    class Window;
    struct TextListItem;

    class WindowImpl
    {
    public:
        virtual ~WindowImpl() = default;

        virtual void RegisterDefs() = 0;
        virtual void UnregisterDefs() = 0;
        virtual const ScreenButtonDef* GetScreenButtonDef() = 0;
        virtual void PaintButton(Button* button) = 0;
        // orientation: 0 horizontal, 1 vertical.
        virtual Brush* GetScrollBarBackdropBrush(int orientation) = 0;
        virtual Brush* GetScrollBarThumbBrush(int orientation, bool isDragging) = 0;
        virtual Brush* GetScrollBarThumbOverlayBrush(int orientation, bool isDragging) = 0;
        virtual void PaintScrollBar(ScrollBar* scrollBar, bool isDragging, const Rectangle& thumb,
                                    const Rectangle& beginArrow, const Rectangle& endArrow) = 0;
        virtual Rectangle GetTextEntryContentArea(const Rectangle& area) = 0;
        virtual float GetCaretBlinkRate() = 0;
        virtual int GetCaretWidth() = 0;
        virtual void PaintTextEntry(TextEntry* entry) = 0;
        virtual const char16_t* GetPasswordMaskText() = 0;
        virtual Font::TextFormat GetTextListItemTextFormat(const TextListItem& item) = 0;
        virtual void PaintTextListItem(TextList* list, int index, const Rectangle& itemArea) = 0;
        // Any list window, not only a TextList, takes the text lists' backdrop.
        virtual void PaintTextListBackdrop(Window* list, const Rectangle& area) = 0;
        // The list's scroll bar thickness and wheel step.
        virtual void InitTextList(TextList* list) = 0;
        virtual Rectangle GetTextListContentArea(const Rectangle& area) = 0;
        virtual Brush::Margins GetTextListBackdropMargins() = 0;
        virtual int GetTextListItemTextOffset() = 0;

        // NULL uninstalls; the previous one is returned. The installer keeps
        // ownership and uninstalls before destroying it.
        static WindowImpl* Install(WindowImpl* impl);
    };

    // The program's one implementation, or NULL before one is installed.
    WindowImpl* GetWindowImpl();
}
