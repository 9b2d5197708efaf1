/*
 * Records what the windows want painted during a frame and draws it later in one pass. The Add
 * methods copy a record into a typed store and append a small kind-and-index entry to the paint
 * list; Flush walks that list, and DrawItem finds the record again and hands it to the matching
 * Draw method. All Draw methods go through SetRenderMode, so they share one idea of which batch is
 * open. StartFrame must come before Flush, because brush states are chosen at draw time from the
 * cursor it stored. Indices hold until the next Flush, which empties all stores together.
 */
#include "Engine/Window/WindowPainter.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushState.h"

#include <new>

namespace Kvar
{
    // The kind of a paint item selects one of the stores below and its index selects the record
    // there. Layered items add one more step: their sub-items hold indices into the brush, text
    // and rectangle stores. Since indices are plain positions, records must not be removed or
    // reordered between queuing and Flush.
    struct WindowPainter::Stores
    {
        FixedVector<PaintItem, MAX_PAINT_ITEMS> paintItems;
        FixedVector<LayeredItem, MAX_LAYERED_ITEMS> layeredItems;
        FixedVector<BrushInfo, MAX_BRUSHES> brushes;
        FixedVector<BrushInfo, MAX_ADDITIVE_BRUSHES> additiveBrushes;
        FixedVector<FontTextInfo, MAX_FONT_TEXTS> fontTexts;
        FixedVector<RectangleInfo, MAX_RECTANGLES> rectangles;
        FixedVector<Prim2DRectangleBorder, MAX_RECTANGLE_BORDERS> rectangleBorders;
        FixedVector<Prim2DLine, MAX_LINES> lines;
    };

    namespace
    {
        // All four edges are excluded. With left 10 and right 20, a cursor at x = 10 or x = 20 is
        // outside and 11 to 19 is inside, so two areas sharing an edge are not both under the
        // cursor.
        bool IsStrictlyInside(const Rectangle& area, const Point& p)
        {
            return area.left < p.x && p.x < area.right && area.top < p.y && p.y < area.bottom;
        }

        // Turns an index into a record pointer, with null for a negative index or one at or past
        // the current size. The pointer goes into the store itself, so it must not be kept past
        // the Flush that clears it.
        template <class Record, int N>
        const Record* Find(const FixedVector<Record, N>& store, int index)
        {
            return index >= 0 && index < store.Size() ? &store[index] : nullptr;
        }

        // Translates the sub-item numbering of layered items into paint item kinds so that
        // DrawItem can serve both. Borders, lines and nested layered items have no sub-item kind
        // here; an unknown number ends up in DrawItem's empty LayeredItem case.
        PaintItemKind KindOfSubItem(int subKind)
        {
            switch (subKind)
            {
            case LayeredItem::SubBrush:
                return PaintItemKind::Brush;
            case LayeredItem::SubBrushAdditive:
                return PaintItemKind::BrushAdditive;
            case LayeredItem::SubFontText:
                return PaintItemKind::FontText;
            case LayeredItem::SubRectangle:
                return PaintItemKind::Rectangle;
            default:
                return PaintItemKind::LayeredItem; // draws nothing
            }
        }
    }

    // Defined here because Stores is complete only in this source file, and deleting it needs the
    // complete type. A painter that queued nothing still has a null pointer, which delete accepts.
    WindowPainter::~WindowPainter()
    {
        delete m_pStores;
    }

    // Both values stay in force until the next call, so everything flushed in between is drawn
    // against the same cursor and button.
    void WindowPainter::StartFrame(const Point& cursorPosition, bool isCursorButtonDown)
    {
        m_CursorPosition = cursorPosition;
        m_IsCursorButtonDown = isCursorButtonDown;
    }

    void WindowPainter::SetBrushOverlays(DebugTextRender::StringList* underCursor,
                                         DebugTextRender::StringList* rendered)
    {
        m_pBrushesUnderCursorOverlay = underCursor;
        m_pBrushesRenderedOverlay = rendered;
    }

    // Drops the borrowed debug outputs, none of which the painter owns. A Flush after this call
    // writes to no overlay and no log, so the frame's last Flush has to come first.
    void WindowPainter::EndFrame()
    {
        m_pBrushesUnderCursorOverlay = nullptr;
        m_pBrushesRenderedOverlay = nullptr;
        m_pLogFile = nullptr;
    }

    bool WindowPainter::HasStores()
    {
        if (m_pStores == nullptr)
        {
            // Once, at the first item: about a megabyte that a run which
            // paints nothing never touches.
            m_pStores = new (std::nothrow) Stores();
        }
        return m_pStores != nullptr;
    }

    // Appends a copy and returns its position: the first record of a frame gets 0, the next 1. On
    // a full store the result is -1, which callers test before queuing.
    template <class Record, int N>
    int WindowPainter::Store(FixedVector<Record, N>& store, const Record& record, const char16_t* storeName)
    {
        if (store.IsFull())
        {
            // The flag is shared by all the stores, so once one of them has warned, a different
            // store filling up later prints nothing.
            if (m_ShouldWarn)
            {
                m_ShouldWarn = false;
                KVAR_DEBUG_PRINT(u"*** Warning: WindowPainter has run out of space for %s ***\n", storeName);
            }
            return -1;
        }
        store.Add(record);
        return store.Size() - 1;
    }

    void WindowPainter::Queue(PaintItemKind kind, int index)
    {
        // The stores must exist by now; callers reach this point after HasStores has succeeded. If
        // the paint list is full, the record stays in its store, uses up a slot and is not drawn,
        // and the next Flush clears it.
        if (index >= 0 && !m_pStores->paintItems.IsFull())
        {
            m_pStores->paintItems.Add(PaintItem{kind, index});
        }
    }

    // Stores without queuing, which is what layered items need: the brush is drawn through the
    // sub-item that holds its index. Queuing it as well would draw it twice.
    int WindowPainter::AddBrushInfo(const BrushInfo& brushInfo)
    {
        return HasStores() ? Store(m_pStores->brushes, brushInfo, u"BrushInfo") : -1;
    }

    int WindowPainter::AddBrushAdditiveInfo(const BrushInfo& brushInfo)
    {
        return HasStores() ? Store(m_pStores->additiveBrushes, brushInfo, u"BrushAdditiveInfo") : -1;
    }

    int WindowPainter::AddFontTextInfo(const FontTextInfo& fontTextInfo)
    {
        return HasStores() ? Store(m_pStores->fontTexts, fontTextInfo, u"FontTextInfo") : -1;
    }

    int WindowPainter::AddRectangleInfo(const RectangleInfo& rectangleInfo)
    {
        return HasStores() ? Store(m_pStores->rectangles, rectangleInfo, u"RectangleInfo") : -1;
    }

    void WindowPainter::AddBrush(Brush* brush, const Rectangle& area, const Color& colour)
    {
        // Shorthand for a centred brush; the constructor's own values apply to the remaining
        // fields, such as the enabled and focused flags.
        AddBrushItem(BrushInfo(brush, area, colour, BrushDrawMode::Centered));
    }

    void WindowPainter::AddBrushItem(const BrushInfo& brushInfo)
    {
        const int index = AddBrushInfo(brushInfo);
        if (index >= 0)
        {
            Queue(PaintItemKind::Brush, index);
        }
    }

    void WindowPainter::AddBrushAdditiveItem(const BrushInfo& brushInfo)
    {
        const int index = AddBrushAdditiveInfo(brushInfo);
        if (index >= 0)
        {
            Queue(PaintItemKind::BrushAdditive, index);
        }
    }

    void WindowPainter::AddFontText(const FontTextInfo& fontTextInfo)
    {
        const int index = AddFontTextInfo(fontTextInfo);
        if (index >= 0)
        {
            Queue(PaintItemKind::FontText, index);
        }
    }

    void WindowPainter::AddFormattedText(const char16_t* text, const Rectangle& area, int fontIndex, int alignment,
                                         int noDropShadow, const Color& colour)
    {
        // The stores are obtained first because the code below takes a reference into them. A null
        // text is reported by Verify and the call is dropped before a slot is used.
        if (!HasStores() || !Verify(text != nullptr))
        {
            return;
        }
        // Written in place: a text record is a kilobyte, too much to build
        // on the stack and copy for every label of a frame.
        FixedVector<FontTextInfo, MAX_FONT_TEXTS>& store = m_pStores->fontTexts;
        if (store.IsFull())
        {
            // Called on a store known to be full, so nothing is added; the call is made for
            // Store's one-time warning, which filling the record in place would otherwise bypass.
            Store(store, FontTextInfo(), u"FontTextInfo");
            return;
        }
        // The slot is already part of the store here, so its fields must be set before anything
        // reads it. Its index is the new size less one: with 4 texts stored before, the size
        // becomes 5 and the queued index is 4.
        FontTextInfo& info = store.AddEmpty();
        info.text = text;
        info.area = area;
        info.colour = colour;
        info.fontIndex = fontIndex;
        info.format = Font::TextFormat{alignment, 2, 1, 0, noDropShadow};
        Queue(PaintItemKind::FontText, store.Size() - 1);
    }

    void WindowPainter::AddRectangle(const Rectangle& area, const Color& colour, Texture* texture)
    {
        const int index = AddRectangleInfo(RectangleInfo{area, colour, texture});
        if (index >= 0)
        {
            Queue(PaintItemKind::Rectangle, index);
        }
    }

    void WindowPainter::AddRectangleBorder(const Rectangle& area, const Color& colour, int width)
    {
        if (!HasStores())
        {
            return;
        }
        const int index = Store(m_pStores->rectangleBorders, Prim2DRectangleBorder{area, colour, width},
                                u"Prim2DRectangleBorder");
        if (index >= 0)
        {
            Queue(PaintItemKind::RectangleBorder, index);
        }
    }

    void WindowPainter::AddLine(const Vector2* points, int count, const Color& colour)
    {
        // A null pointer is accepted when there are no points to read. Such a call still takes a
        // slot and queues a line without points.
        if (!HasStores() || !Verify(points != nullptr || count <= 0))
        {
            return;
        }
        FixedVector<Prim2DLine, MAX_LINES>& store = m_pStores->lines;
        if (store.IsFull())
        {
            // As in AddFormattedText, this adds nothing and is there for the warning.
            Store(store, Prim2DLine(), u"Prim2DLine");
            return;
        }
        // A count above the limit is reported here, and the loop below then keeps the first
        // MAX_POINTS points and ignores the rest.
        Verify(count <= Prim2DLine::MAX_POINTS);
        Prim2DLine& line = store.AddEmpty();
        // Emptied before filling, so that the line holds just the points of this call.
        line.points.Clear();
        for (int i = 0; i < count && i < Prim2DLine::MAX_POINTS; ++i)
        {
            line.points.Add(points[i]);
        }
        line.colour = colour;
        Queue(PaintItemKind::Line, store.Size() - 1);
    }

    // The item is built against the one painter its item is queued in.
    void LayeredItem::AddBrush(const BrushInfo& brushInfo)
    {
        // The brush is stored but not queued, since the layered item draws it. A refused record's
        // -1 is passed on like any index, and DrawItem later finds no record for it.
        Add(SubBrush, g_WindowPainter.AddBrushInfo(brushInfo));
    }

    // The sub-items' records must have been stored since the last Flush. An item kept from an
    // earlier frame would carry indices that now name other records or none.
    void WindowPainter::AddLayeredItem(const LayeredItem& layeredItem)
    {
        if (!HasStores())
        {
            return;
        }
        const int index = Store(m_pStores->layeredItems, layeredItem, u"LayeredItem");
        if (index >= 0)
        {
            Queue(PaintItemKind::LayeredItem, index);
        }
    }

    // Draws plain items one by one and groups neighbouring layered items with equal keys into
    // runs. The range from i up to but not including end is one run; for keys A, A, B the first
    // run is items 0 and 1, and B starts a new one. A plain item between two layered items also
    // ends the run, which keeps the queued order intact.
    void WindowPainter::Flush()
    {
        if (m_pLogFile != nullptr)
        {
            // Written before drawing because the counts are gone once the stores are cleared. The
            // getters return 0 when no stores exist, so this works ahead of the null test below.
            WriteCounts();
        }
        if (m_pStores == nullptr)
        {
            EndRenderMode();
            return;
        }
        const FixedVector<PaintItem, MAX_PAINT_ITEMS>& items = m_pStores->paintItems;
        const FixedVector<LayeredItem, MAX_LAYERED_ITEMS>& layered = m_pStores->layeredItems;
        int i = 0;
        while (i < items.Size())
        {
            const PaintItem& item = items[i];
            if (item.kind != PaintItemKind::LayeredItem)
            {
                DrawItem(item.kind, item.index);
                ++i;
                continue;
            }
            // An item whose index names no record is skipped here and cannot start a run.
            const LayeredItem* first = Find(layered, item.index);
            if (first == nullptr)
            {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < items.Size() && items[end].kind == PaintItemKind::LayeredItem)
            {
                const LayeredItem* next = Find(layered, items[end].index);
                // A missing record ends the run as well, so every index from i to end - 1 has been
                // checked by the time the drawing loop uses it.
                if (next == nullptr || next->key != first->key)
                {
                    break;
                }
                ++end;
            }
            // The first item sets the number of layers for the whole run. If it has 2 sub-items
            // and the second item has 3, that third sub-item is not drawn.
            const int layerCount = first->subItems.Size();
            for (int layer = 0; layer < layerCount; ++layer)
            {
                // Layers are the outer loop, items the inner one. Two items X and Y with a
                // backdrop and a text each are drawn as X backdrop, Y backdrop, X text, Y text,
                // which needs one change of render mode inside the run instead of three.
                for (int k = i; k < end; ++k)
                {
                    // Indexed without Find because the scan above has already checked this index,
                    // and nothing changes the stores while drawing.
                    const LayeredItem& runItem = layered[items[k].index];
                    // Items of a run are expected to have as many layers as
                    // the first; a missing layer holds nothing of this frame.
                    if (layer < runItem.subItems.Size())
                    {
                        const LayeredItem::SubItem& sub = runItem.subItems[layer];
                        DrawItem(KindOfSubItem(sub.kind), sub.index);
                    }
                }
            }
            i = end;
        }

        // All stores are emptied together because paint items and sub-items refer to the others by
        // position. Clearing only some would leave indices pointing at records of another frame.
        m_pStores->paintItems.Clear();
        m_pStores->layeredItems.Clear();
        m_pStores->brushes.Clear();
        m_pStores->additiveBrushes.Clear();
        m_pStores->fontTexts.Clear();
        m_pStores->rectangles.Clear();
        m_pStores->rectangleBorders.Clear();
        m_pStores->lines.Clear();
        EndRenderMode();
    }

    void WindowPainter::WriteCounts()
    {
        m_pLogFile->WriteText(u"\n");
        m_pLogFile->WriteText(u"WindowPainter -> Flush\n");
        m_pLogFile->WriteText(u"PaintItems      : %d\n", GetPaintItemCount());
        m_pLogFile->WriteText(u"LayeredItems    : %d\n", GetLayeredItemCount());
        m_pLogFile->WriteText(u"Brushes         : %d\n", GetBrushCount());
        m_pLogFile->WriteText(u"BrushesAdditive : %d\n", GetAdditiveBrushCount());
        m_pLogFile->WriteText(u"FontText        : %d\n", GetFontTextCount());
        m_pLogFile->WriteText(u"Rectangle       : %d\n", GetRectangleCount());
        m_pLogFile->WriteText(u"RectangleBorder : %d\n", GetRectangleBorderCount());
        m_pLogFile->WriteText(u"Line            : %d\n", GetLineCount());
        m_pLogFile->WriteText(u"\n");
    }

    void WindowPainter::DrawItem(PaintItemKind kind, int index)
    {
        // An index that names no record of this frame (a refused record's
        // -1 among them) draws nothing.
        switch (kind)
        {
        case PaintItemKind::Brush:
            if (const BrushInfo* info = Find(m_pStores->brushes, index))
            {
                DrawBrushInfo(*info, false);
            }
            break;
        case PaintItemKind::BrushAdditive:
            if (const BrushInfo* info = Find(m_pStores->additiveBrushes, index))
            {
                DrawBrushInfo(*info, true);
            }
            break;
        case PaintItemKind::FontText:
            if (const FontTextInfo* info = Find(m_pStores->fontTexts, index))
            {
                DrawFontText(*info);
            }
            break;
        case PaintItemKind::Rectangle:
            if (const RectangleInfo* info = Find(m_pStores->rectangles, index))
            {
                DrawRectangle(*info);
            }
            break;
        case PaintItemKind::RectangleBorder:
            if (const Prim2DRectangleBorder* info = Find(m_pStores->rectangleBorders, index))
            {
                DrawRectangleBorder(*info);
            }
            break;
        case PaintItemKind::Line:
            if (const Prim2DLine* info = Find(m_pStores->lines, index))
            {
                DrawLine(*info);
            }
            break;
        case PaintItemKind::LayeredItem:
            break;
        }
    }

    // The tests run in order of priority. A disabled brush stays Disabled even under the cursor,
    // and one that is both focused and highlighted shows CursorOver while the button is up,
    // because focus is looked at last.
    int WindowPainter::ChooseBrushState(const BrushInfo& brushInfo) const
    {
        if (!brushInfo.isEnabled)
        {
            return BrushState::Disabled;
        }
        if (brushInfo.isHighlighted || IsStrictlyInside(brushInfo.area, m_CursorPosition))
        {
            return m_IsCursorButtonDown ? BrushState::Pressed : BrushState::CursorOver;
        }
        return brushInfo.isFocused ? BrushState::Focused : BrushState::Normal;
    }

    void WindowPainter::DrawBrushInfo(const BrushInfo& brushInfo, bool isAdditive)
    {
        // The mode is set before the null test, so a record without a brush can still change the
        // batch, though it draws nothing and writes no log line.
        SetRenderMode(isAdditive ? AdditiveMode : AlphaBlendMode);
        const Brush* brush = brushInfo.brush;
        if (brush == nullptr)
        {
            return;
        }
        const int state = ChooseBrushState(brushInfo);
        brush->Draw(brushInfo.area, state, brushInfo.drawMode, brushInfo.colour, brushInfo.depth,
                    brushInfo.isRotated, brushInfo.angle);

        // Tested again by position alone, since the state does not tell: a highlighted brush can
        // be CursorOver with the cursor elsewhere, and a disabled one under the cursor is still
        // listed in the overlay.
        const bool isUnderCursor = IsStrictlyInside(brushInfo.area, m_CursorPosition);
        if ((isUnderCursor && m_pBrushesUnderCursorOverlay != nullptr) || m_pBrushesRenderedOverlay != nullptr)
        {
            const Rectangle& a = brushInfo.area;
            const Rectangle& box = brush->states[state].pixelBox;
            FixedString<256> line;
            // Both boxes are printed as left, top, width, height. An area with left 10, top 20,
            // right 110 and bottom 50 appears as Area[10,20,100,30].
            String::Format(line, u"%s(%s) Area[%d,%d,%d,%d] Tex[%d,%d,%d,%d]", brush->name,
                           GetBrushStateName(state), a.left, a.top, a.right - a.left, a.bottom - a.top, box.left,
                           box.top, box.right - box.left, box.bottom - box.top);
            const Color white = DebugTextRender::GetDefaultColor();
            const Color black = DebugTextRender::GetDefaultBackgroundColor();
            if (isUnderCursor && m_pBrushesUnderCursorOverlay != nullptr)
            {
                DebugTextRender::AddString(*m_pBrushesUnderCursorOverlay, line.Get(), white, black);
            }
            if (m_pBrushesRenderedOverlay != nullptr)
            {
                DebugTextRender::AddString(*m_pBrushesRenderedOverlay, line.Get(), white, black);
            }
        }
        if (m_pLogFile != nullptr)
        {
            const Texture* texture = brush->states[state].texture;
            m_pLogFile->WriteText(u"Brush:%s (%s)\n", brush->name, texture != nullptr ? texture->GetName() : u"NULL");
        }
    }

    void WindowPainter::DrawFontText(const FontTextInfo& info)
    {
        SetRenderMode(FontTextMode);
        // An index of -1 means no font, and an index for which the font system returns null is
        // treated the same way: no text is drawn, but the log line below is still written.
        if (info.fontIndex != -1)
        {
            if (const Font* font = g_FontSystem.GetFont(info.fontIndex))
            {
                font->DrawText(nullptr, info.text.Get(), info.area, info.colour, info.format);
            }
        }
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"FontText:%s\n", info.text);
        }
    }

    void WindowPainter::DrawRectangle(const RectangleInfo& info)
    {
        SetRenderMode(AlphaBlendMode);
        // The batcher works with one texture at a time, so a different one means closing the batch
        // and opening another. Rectangles queued in a row with the same texture share a batch. The
        // render mode stays AlphaBlendMode throughout, so m_RenderMode needs no update.
        if (g_Prim2D.GetCurrentTexture() != info.texture)
        {
            g_Prim2D.Stop();
            g_Prim2D.Start(PipelineEffectID::PRIM2D, info.texture);
        }
        g_Prim2D.DrawRectangle(info.area, info.colour);
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Rectangle\n");
        }
    }

    void WindowPainter::DrawRectangleBorder(const Prim2DRectangleBorder& info)
    {
        SetRenderMode(AlphaBlendMode);
        // Borders are drawn without a texture, so one left by an earlier textured rectangle has to
        // be replaced first.
        if (g_Prim2D.GetCurrentTexture() != nullptr)
        {
            g_Prim2D.Stop();
            g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        }
        g_Prim2D.DrawRectangleBorder(info.area, info.width, info.colour);
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"RectangleBorder\n");
        }
    }

    void WindowPainter::DrawLine(const Prim2DLine& info)
    {
        SetRenderMode(AlphaBlendMode);
        // Lines go to the device's line drawer, never inside a batch.
        g_Prim2D.Stop();
        g_Prim2D.StartLines();
        g_Prim2D.DrawLines(info.points.GetData(), info.points.Size(), info.colour);
        g_Prim2D.StopLines();
        // Reopens the batch that was stopped above. m_RenderMode still says AlphaBlendMode, so the
        // next alpha item would not start a batch itself, and EndRenderMode will call Stop for it.
        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        if (m_pLogFile != nullptr)
        {
            m_pLogFile->WriteText(u"Line\n");
        }
    }

    // Asking for the mode already open returns at once, which is what lets items of one kind share
    // a batch. Otherwise the old mode is closed before the new one starts, and m_RenderMode is set
    // last because EndRenderMode resets it.
    void WindowPainter::SetRenderMode(int mode)
    {
        if (mode == m_RenderMode)
        {
            return;
        }
        EndRenderMode();
        switch (mode)
        {
        case FontTextMode:
            g_FontSystem.BeginRendering();
            break;
        case AlphaBlendMode:
            g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
            break;
        case AdditiveMode:
            g_Prim2D.Start(PipelineEffectID::PRIM2D_ADDITIVE, nullptr);
            break;
        default:
            break;
        }
        m_RenderMode = mode;
    }

    // Closes whatever SetRenderMode opened; alpha and additive share the batcher and so the same
    // Stop. With no mode open it does nothing, so calling it twice is harmless.
    void WindowPainter::EndRenderMode()
    {
        switch (m_RenderMode)
        {
        case FontTextMode:
            g_FontSystem.EndRendering();
            break;
        case AlphaBlendMode:
        case AdditiveMode:
            g_Prim2D.Stop();
            break;
        default:
            break;
        }
        m_RenderMode = NoRenderMode;
    }

    int WindowPainter::GetPaintItemCount() const
    {
        return m_pStores != nullptr ? m_pStores->paintItems.Size() : 0;
    }

    int WindowPainter::GetLayeredItemCount() const
    {
        return m_pStores != nullptr ? m_pStores->layeredItems.Size() : 0;
    }

    int WindowPainter::GetBrushCount() const
    {
        return m_pStores != nullptr ? m_pStores->brushes.Size() : 0;
    }

    int WindowPainter::GetAdditiveBrushCount() const
    {
        return m_pStores != nullptr ? m_pStores->additiveBrushes.Size() : 0;
    }

    int WindowPainter::GetFontTextCount() const
    {
        return m_pStores != nullptr ? m_pStores->fontTexts.Size() : 0;
    }

    int WindowPainter::GetRectangleCount() const
    {
        return m_pStores != nullptr ? m_pStores->rectangles.Size() : 0;
    }

    int WindowPainter::GetRectangleBorderCount() const
    {
        return m_pStores != nullptr ? m_pStores->rectangleBorders.Size() : 0;
    }

    int WindowPainter::GetLineCount() const
    {
        return m_pStores != nullptr ? m_pStores->lines.Size() : 0;
    }

    // The array holds GetPaintItemCount entries. The pointer is null until the stores exist, and
    // after a Flush the old entries no longer count.
    const PaintItem* WindowPainter::GetPaintItems() const
    {
        return m_pStores != nullptr ? m_pStores->paintItems.GetData() : nullptr;
    }

    const BrushInfo* WindowPainter::GetBrushInfo(int index) const
    {
        return m_pStores != nullptr ? Find(m_pStores->brushes, index) : nullptr;
    }

    const FontTextInfo* WindowPainter::GetFontTextInfo(int index) const
    {
        return m_pStores != nullptr ? Find(m_pStores->fontTexts, index) : nullptr;
    }

    const Prim2DRectangleBorder* WindowPainter::GetRectangleBorder(int index) const
    {
        return m_pStores != nullptr ? Find(m_pStores->rectangleBorders, index) : nullptr;
    }

    const LayeredItem* WindowPainter::GetLayeredItem(int index) const
    {
        return m_pStores != nullptr ? Find(m_pStores->layeredItems, index) : nullptr;
    }

    const RectangleInfo* WindowPainter::GetRectangleInfo(int index) const
    {
        return m_pStores != nullptr ? Find(m_pStores->rectangles, index) : nullptr;
    }
}
