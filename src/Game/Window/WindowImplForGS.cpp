/*
 * Paints the engine's scroll bars, text entries and text lists, and answers their questions about
 * sizes and margins, from one shared definition record. The registry fills that record when it is
 * registered, and the getters and paint methods look at it afresh on each call, so a reread shows
 * in the next paint. Initialising a text list is different: it copies values into the list, so the
 * record should be loaded before that. Painting queues items in the global painter, with the
 * control's enabled state, focus and alpha carried on its brushes.
 */
#include "Game/Window/WindowImplForGS.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        constexpr int SCROLL_BAR_LAYER_KEY = 2;
        constexpr int HORIZONTAL = 0;
        constexpr int VERTICAL = 1;

        Color WhiteTimes(float alpha)
        {
            return Color(1.0f, 1.0f, 1.0f, alpha);
        }

        // A brush item in the window's state: disabled unless enabled up to
        // the root, focused when it is its group's focused window.
        BrushInfo StateBrush(const Window& window, Brush* brush, const Rectangle& area, BrushDrawMode mode)
        {
            BrushInfo info(brush, area, WhiteTimes(window.alpha), mode);
            info.isEnabled = window.IsEnabledRecursive();
            info.isFocused = window.IsFocused();
            return info;
        }

        // Overrides the alpha of the named colour, so the debug outlines stay solid.
        Color OpaqueNamed(int index)
        {
            Color c = Color::GetNamedColor(index);
            c.a = 1.0f;
            return c;
        }

        // Scales the alpha instead of replacing it: a colour of alpha 0.5 in a window of alpha 0.5
        // is drawn at 0.25.
        Color TimesAlpha(Color c, float alpha)
        {
            c.a *= alpha;
            return c;
        }
    }

    // The key names are part of the definition file's format. A key renamed here but not in the
    // file leaves its part of the record at the values it already had.
    void WindowImplForGS::ImplDef::Read(Archive& archive)
    {
        archive.ReadObject(u"textEntryDef", textEntryDef);
        archive.ReadObject(u"textListDef", textListDef);
        archive.ReadObject(u"screenButtonDef", screenButtonDef);
        archive.ReadObject(u"horizontalScrollBarDef", horizontalScrollBarDef);
        archive.ReadObject(u"verticalScrollBarDef", verticalScrollBarDef);
    }

    WindowImplForGS& WindowImplForGS::Get()
    {
        // Constructed on the first call and kept until the program exits, so the pointer given to
        // Install stays valid while the program runs.
        static WindowImplForGS s_Impl;
        return s_Impl;
    }

    void WindowImplForGS::Install()
    {
        WindowImpl::Install(&Get());
    }

    void WindowImplForGS::RegisterDefs()
    {
        if (Verify(m_pWindowDefs != nullptr))
        {
            // The record serves many controls, so it is registered without a window and a reread
            // triggers no layout. The registry keeps the address of the record, not a copy.
            m_pWindowDefs->Register(&m_Def, nullptr, u"Common");
        }
    }

    void WindowImplForGS::UnregisterDefs()
    {
        if (Verify(m_pWindowDefs != nullptr))
        {
            // This must reach the same registry that took the registration, and before that
            // registry is destroyed, since its destructor verifies that it is empty.
            m_pWindowDefs->Unregister(&m_Def);
        }
    }

    void WindowImplForGS::PaintButton(Button*)
    {
        Verify(false);
    }

    ScrollBarDef& WindowImplForGS::GetScrollBarDef(int orientation)
    {
        // Any value other than 0 selects the vertical record, so the brush getters never reject an
        // orientation; PaintScrollBar makes that check itself.
        return orientation == HORIZONTAL ? m_Def.horizontalScrollBarDef : m_Def.verticalScrollBarDef;
    }

    Brush* WindowImplForGS::GetScrollBarBackdropBrush(int orientation)
    {
        return GetScrollBarDef(orientation).backdrop.GetBrush();
    }

    Brush* WindowImplForGS::GetScrollBarThumbBrush(int orientation, bool isDragging)
    {
        ScrollBarDef& def = GetScrollBarDef(orientation);
        // There is no fallback between the two: if the dragging brush does not resolve, the thumb
        // has no brush while it is dragged.
        return (isDragging ? def.thumbDragging : def.thumb).GetBrush();
    }

    Brush* WindowImplForGS::GetScrollBarThumbOverlayBrush(int orientation, bool isDragging)
    {
        ScrollBarDef& def = GetScrollBarDef(orientation);
        return (isDragging ? def.thumbOverlayDragging : def.thumbOverlay).GetBrush();
    }

    Brush* WindowImplForGS::GetScrollBarBeginArrowBrush(int orientation)
    {
        return GetScrollBarDef(orientation).beginArrow.GetBrush();
    }

    Brush* WindowImplForGS::GetScrollBarEndArrowBrush(int orientation)
    {
        return GetScrollBarDef(orientation).endArrow.GetBrush();
    }

    // Gathers the backdrop, thumb, thumb overlay and two arrows into one layered item, in that
    // order. The thumb rectangle passed in is the content area, and the frame around it is worked
    // out here.
    void WindowImplForGS::PaintScrollBar(ScrollBar* scrollBar, bool isDragging, const Rectangle& thumb,
                                         const Rectangle& beginArrow, const Rectangle& endArrow)
    {
        if (!Verify(scrollBar != nullptr))
        {
            return;
        }
        const int orientation = scrollBar->orientation;
        const BrushDrawMode stretch =
            orientation == HORIZONTAL ? BrushDrawMode::StretchHorizontal : BrushDrawMode::StretchVertical;

        Brush* thumbBrush = GetScrollBarThumbBrush(orientation, isDragging);
        Rectangle thumbArea;
        if (orientation == HORIZONTAL || orientation == VERTICAL)
        {
            thumbArea = thumb;
            if (thumbBrush != nullptr)
            {
                // The frame's content is the thumb: the frame reaches past it.
                const Brush::Margins& m = thumbBrush->contentMargins;
                // Only the sides along the bar's direction grow. With left and right margins of 4,
                // a horizontal thumb from 100 to 140 gets a frame from 96 to 144.
                if (orientation == HORIZONTAL)
                {
                    thumbArea.left -= m.left;
                    thumbArea.right += m.right;
                }
                else
                {
                    thumbArea.top -= m.top;
                    thumbArea.bottom += m.bottom;
                }
            }
        }
        else
        {
            // An unknown orientation is reported but does not stop the painting: the thumb frame
            // keeps its default rectangle and the other parts are still queued.
            Verify(false);
        }

        LayeredItem item;
        item.Reset(SCROLL_BAR_LAYER_KEY);
        const auto add = [&](Brush* brush, const Rectangle& area, BrushDrawMode mode) {
            // The brush info is stored in the painter, and the layered item records what
            // AddBrushInfo returns for it.
            item.Add(LayeredItem::SubBrush, g_WindowPainter.AddBrushInfo(StateBrush(*scrollBar, brush, area, mode)));
        };
        add(GetScrollBarBackdropBrush(orientation), scrollBar->area, stretch);
        add(thumbBrush, thumbArea, stretch);
        // The overlay is centred on the thumb as passed in, not on the frame widened by the
        // margins.
        add(GetScrollBarThumbOverlayBrush(orientation, isDragging), thumb, BrushDrawMode::Centered);
        add(GetScrollBarBeginArrowBrush(orientation), beginArrow, BrushDrawMode::Centered);
        add(GetScrollBarEndArrowBrush(orientation), endArrow, BrushDrawMode::Centered);
        g_WindowPainter.AddLayeredItem(item);

        // The outlines show the rectangles as they were passed in, so the thumb's outline can be
        // smaller than its painted frame.
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(scrollBar->area, OpaqueNamed(20), 1);
            g_WindowPainter.AddRectangleBorder(thumb, OpaqueNamed(137), 1);
            g_WindowPainter.AddRectangleBorder(beginArrow, OpaqueNamed(50), 1);
            g_WindowPainter.AddRectangleBorder(endArrow, OpaqueNamed(112), 1);
            FixedString<64> range;
            // Three 32-bit numbers of at most 11 characters, two colons and the terminator need 36
            // units, well within the 64.
            String::Format(range, u"%d:%d:%d", scrollBar->minimum, scrollBar->position, scrollBar->maximum);
            g_WindowPainter.AddFormattedText(range.Get(), scrollBar->area, 0, 0, 1, WhiteTimes(1.0f));
        }
    }

    Rectangle WindowImplForGS::GetTextEntryContentArea(const Rectangle& area)
    {
        // This is the same brush that PaintTextEntry draws as the backdrop, which keeps the text
        // inside the painted frame.
        const Brush* backdrop = m_Def.textEntryDef.backdropBrush.GetBrush();
        return backdrop != nullptr ? backdrop->GetContentArea(area) : area;
    }

    // Queues the backdrop first, then the selection box, the four pieces of text and last the
    // caret, so the selection box is queued before the text it belongs to.
    void WindowImplForGS::PaintTextEntry(TextEntry* entry)
    {
        if (!Verify(entry != nullptr))
        {
            return;
        }
        const TextEntryPaintInfo info = entry->GetPaintInfo();
        if (entry->isBackdropVisible)
        {
            g_WindowPainter.AddBrushItem(StateBrush(*entry, m_Def.textEntryDef.backdropBrush.GetBrush(), entry->area,
                                                    BrushDrawMode::Stretch));
        }
        const Rectangle& selection = info.selectionArea;
        // An empty selection has zero width and gets no box. An entry without focus gets none
        // either, though its selected text is still drawn below.
        if (info.isFocused && selection.right - selection.left > 0)
        {
            const int shrink = m_Def.textEntryDef.selectionAreaShrinkWidth;
            // A positive value widens the box on both sides and a negative one narrows it: with 2,
            // a selection from 50 to 90 gives a box from 48 to 92.
            const Rectangle area(selection.left - shrink, selection.top, selection.right + shrink, selection.bottom);
            g_WindowPainter.AddRectangle(area, TimesAlpha(g_HUDColor.textListSelectionBackdropColor, entry->alpha),
                                         nullptr);
            g_WindowPainter.AddRectangleBorder(area, TimesAlpha(g_HUDColor.textListSelectionBorderColor, entry->alpha),
                                               1);
        }
        const Font::TextFormat format{0, 2, 0, 0, 0};
        const Color textColour = TimesAlpha(entry->textColour, entry->alpha);
        // This array and the next are read in parallel, so text and area must stay in the same
        // order, and the loop's count of 4 must match both.
        const FixedString<512>* texts[] = {&info.prefixText, &info.textBeforeSelection, &info.selectedText,
                                           &info.textAfterSelection};
        const Rectangle* areas[] = {&info.prefixArea, &info.beforeSelectionArea, &info.selectionArea,
                                    &info.afterSelectionArea};
        for (int i = 0; i < 4; ++i)
        {
            FontTextInfo text;
            text.text = *texts[i];
            text.area = *areas[i];
            text.colour = textColour;
            text.fontIndex = entry->fontIndex;
            text.format = format;
            g_WindowPainter.AddFontText(text);
        }
        if (info.isFocused)
        {
            // The caret fades in and out on its own, whatever the entry's alpha.
            g_WindowPainter.AddRectangle(
                info.caretArea, Color::Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), info.caretAlpha), nullptr);
        }
    }

    Font::TextFormat WindowImplForGS::GetTextListItemTextFormat(const TextListItem& item)
    {
        // PaintTextListItem draws with this format too, so a change here also alters how rows are
        // painted.
        return item.isWrapped ? Font::TextFormat{0, 0, 1, 1, 0} : Font::TextFormat{0, 2, 1, 0, 0};
    }

    void WindowImplForGS::PaintTextListItem(TextList* list, int index, const Rectangle& itemArea)
    {
        // A null list is reported, while an index outside the items is skipped silently. The null
        // test must come first because the last test calls into the list.
        if (!Verify(list != nullptr) || index < 0 || index >= list->GetItemCount())
        {
            return;
        }
        const TextListItem& item = list->GetItem(index);
        const bool isSelected = list->IsItemSelected(index);
        Color colour;
        if (isSelected)
        {
            g_WindowPainter.AddBrushItem(StateBrush(*list, m_Def.textListDef.itemSelectedBackdropBrush.GetBrush(),
                                                    itemArea, BrushDrawMode::Stretch));
            // The highlight colour replaces the item's own colour and its flashing, so a flashing
            // item holds steady while it is selected.
            colour = TimesAlpha(g_HUDColor.highlight, list->alpha);
        }
        else
        {
            colour = item.colour;
            if (item.isFlashing)
            {
                // The flash factor replaces the alpha of the item's colour, and the list's alpha
                // then scales it: a factor of 0.5 in a list of alpha 0.5 gives 0.25.
                colour.a = item.GetAlphaFactor(g_TimeSystem.GetRealTime());
            }
            colour.a *= list->alpha;
        }
        FontTextInfo text;
        text.text.SetTruncated(item.text.Get());
        // The offset moves only the text; the selection backdrop above covers the whole row. With
        // an offset of 6, a row from 10 to 200 has its text from 16 to 200.
        text.area = Rectangle(itemArea.left + m_Def.textListDef.itemTextOffsetFromLeft, itemArea.top, itemArea.right,
                              itemArea.bottom);
        text.colour = colour;
        text.fontIndex = list->fontIndex;
        text.format = GetTextListItemTextFormat(item);
        g_WindowPainter.AddFontText(text);
    }

    void WindowImplForGS::PaintTextListBackdrop(Window* list, const Rectangle& area)
    {
        if (Verify(list != nullptr))
        {
            // Only the window's state and alpha are needed here, so the area may differ from the
            // window's own.
            g_WindowPainter.AddBrushItem(
                StateBrush(*list, m_Def.textListDef.backdropBrush.GetBrush(), area, BrushDrawMode::Stretch));
        }
    }

    void WindowImplForGS::InitTextList(TextList* list)
    {
        if (Verify(list != nullptr))
        {
            // These values are copied into the list, so rereading the definition does not change a
            // list already set up until it is initialised again. The wheel step and the scroll
            // step share one setting.
            list->scrollBar.thickness = m_Def.textListDef.scrollBarWidth;
            list->scrollBar.wheelStep = m_Def.textListDef.scrollWheelPositionMovement;
            list->scrollBar.scrollStep = m_Def.textListDef.scrollWheelPositionMovement;
        }
    }

    Rectangle WindowImplForGS::GetTextListContentArea(const Rectangle& area)
    {
        const TextListDef& def = m_Def.textListDef;
        // The margins move each side inwards: with left 5 and right 20, an area from 0 to 100
        // leaves content from 5 to 80.
        return Rectangle(area.left + def.contentMarginLeft, area.top + def.contentMarginTop,
                         area.right - def.contentMarginRight, area.bottom - def.contentMarginBottom);
    }

    Brush::Margins WindowImplForGS::GetTextListBackdropMargins()
    {
        const Brush* backdrop = m_Def.textListDef.backdropBrush.GetBrush();
        // These margins belong to the backdrop brush and are separate from the definition's
        // content margins, which GetTextListContentArea applies.
        return backdrop != nullptr ? backdrop->contentMargins : Brush::Margins();
    }
}
