/*
 * Draws a box with text beside it and turns clicks and keys into calls on a callback. No checked
 * state is kept here: Paint asks the callback each time, so after a click the look changes only
 * once IsChecked answers differently. Read fills the area relative to the parent,
 * OnParentAreaChanged turns it into the area on screen, and Paint splits that into box and text.
 */
#include "Game/Window/ScreenCheckBox.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/ScreenCheckBoxCallback.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
    }

    // Both pointers are stored without taking ownership, so what they point to must outlive the
    // box. Either may be null: every use below checks first.
    ScreenCheckBox::ScreenCheckBox(const char16_t* windowName, ScreenCheckBoxDef* checkBoxDef,
                                   ScreenCheckBoxCallback* boxCallback)
        : Window(windowName), def(checkBoxDef), callback(boxCallback)
    {
    }

    // One field list serves Read and Write, so the keys and their order are the same in both
    // directions.
    template <class IO>
    void ScreenCheckBox::Transfer(IO& io)
    {
        io.IntRect(u"area", definitionArea);
        io.String(u"text", text);
    }

    void ScreenCheckBox::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ScreenCheckBox::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ScreenCheckBox::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Offsets a copy, so definitionArea stays relative: with left 10, a parent at 200
            // gives 210, and after it moves to 300 gives 310, not 510.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void ScreenCheckBox::Paint(const Point&)
    {
        // Without a definition the box has no width and the text area spans the whole window; only
        // the debug outlines can then be drawn.
        const int boxWidth = def != nullptr ? def->boxWidth : 0;
        const Rectangle box(area.left, area.top, area.left + boxWidth, area.bottom);
        // The offset counts from the window's left edge, not from the box: with left 100, boxWidth
        // 20 and textLeftOffset 30, the box spans 100 to 120 and the text starts at 130.
        const Rectangle textArea(area.left + (def != nullptr ? def->textLeftOffset : 0), area.top, area.right,
                                 area.bottom);
        if (def != nullptr)
        {
            LayeredItem item;
            item.Reset(LAYER_KEY);
            item.Add(LayeredItem::SubBrush, WidgetPaint::AddStateBrush(*this, def->boxBackdrop.GetBrush(), box));
            // A box without a callback is drawn as off.
            const bool isChecked = callback != nullptr && callback->IsChecked(this);
            BrushRef& overlay = isChecked ? def->boxOverlayWhenOn : def->boxOverlayWhenOff;
            item.Add(LayeredItem::SubBrush, WidgetPaint::AddStateBrush(*this, overlay.GetBrush(), box));
            // Without text the layer stays, empty, so that a run of check
            // boxes is drawn layer for layer whichever of them has text.
            int textIndex = -1;
            if (!text.IsEmpty())
            {
                // The layered item refers to the text by index, so the text must be added to the
                // painter before the item is.
                textIndex = g_WindowPainter.AddFontTextInfo(WidgetPaint::MakeText(
                    WidgetPaint::GetString(text.Get()), textArea, def->textFontId, Font::TextFormat{0, 2, 1, 0, 0},
                    GetColor()));
            }
            item.Add(LayeredItem::SubFontText, textIndex);
            g_WindowPainter.AddLayeredItem(item);
        }
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(135), 1);
            g_WindowPainter.AddRectangleBorder(box, WidgetPaint::OpaqueNamed(112), 1);
            g_WindowPainter.AddRectangleBorder(textArea, WidgetPaint::OpaqueNamed(50), 1);
        }
    }

    // Position and button are ignored, so whichever button is passed in reports a click. The
    // result is true even without a callback.
    bool ScreenCheckBox::OnCursorButtonClicked(const Point&, int)
    {
        if (callback != nullptr)
        {
            callback->OnCheckBoxClicked(this);
        }
        return true;
    }

    // Enter and space take the same path as a click, but only while the box is focused; otherwise
    // the result is false.
    bool ScreenCheckBox::OnKey(const KeyEvent& event)
    {
        if (IsFocused() && (event.kind == KeyKind::ENTER || event.kind == KeyKind::SPACE))
        {
            if (callback != nullptr)
            {
                callback->OnCheckBoxClicked(this);
            }
            return true;
        }
        return false;
    }

    void ScreenCheckBox::RegisterFocus()
    {
        RegisterInFocusGroup(this);
    }
}
