/*
 * Reads the items waiting in g_WindowPainter into values a test can compare. PaintedTexts and
 * PaintedBrushes go through VisitQueued, which opens layered items, while the other readers look
 * only at the top level of the queue. Painted texts and borders are copies, but a painted brush
 * still points to its Brush, and the Queued functions hand out the painter's own pointers, which
 * are good only as long as the painter holds the queue.
 */
#include "Support/PaintedItems.h"

#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"

namespace Kvar::Test
{
    namespace
    {
        // Copies the characters into the result's own string, so a PaintedText can still be
        // compared after the painter has dropped the item.
        PaintedText TextOf(const FontTextInfo& info)
        {
            return PaintedText{info.text.Get(), info.area, info.colour, info.fontIndex};
        }

        PaintedBrush BrushOf(const BrushInfo& info)
        {
            PaintedBrush brush;
            brush.brush = info.brush;
            // A brush info may carry no brush; the name is then empty rather than read through a
            // null pointer.
            brush.name = info.brush != nullptr ? std::u16string(info.brush->name.Get()) : std::u16string();
            brush.area = info.area;
            brush.colour = info.colour;
            brush.isEnabled = info.isEnabled;
            brush.isFocused = info.isFocused;
            brush.isHighlighted = info.isHighlighted;
            return brush;
        }

        // Calls the visitor on every queued item of the kinds, layered items' sub-items in place.
        template <class Visit>
        void VisitQueued(Visit&& visit)
        {
            // A queue entry holds only a kind and an index, and the index counts within that
            // kind's own store, so the visitor needs both. With the queue Brush 0, LayeredItem 0
            // (SubFontText 3, SubBrush 1), FontText 4, the visits are Brush 0, FontText 3, Brush
            // 1, FontText 4. PaintedTexts then returns texts 3 and 4, whereas QueuedFontTexts
            // returns 4 alone.
            const PaintItem* queued = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                if (queued[i].kind != PaintItemKind::LayeredItem)
                {
                    visit(queued[i].kind, queued[i].index);
                    continue;
                }
                for (const LayeredItem::SubItem& sub : g_WindowPainter.GetLayeredItem(queued[i].index)->subItems)
                {
                    switch (sub.kind)
                    {
                    case LayeredItem::SubBrush: visit(PaintItemKind::Brush, sub.index); break;
                    case LayeredItem::SubBrushAdditive: visit(PaintItemKind::BrushAdditive, sub.index); break;
                    case LayeredItem::SubFontText: visit(PaintItemKind::FontText, sub.index); break;
                    // Sub-items of other kinds are passed over without a visit.
                    default: break;
                    }
                }
            }
        }
    }

    std::vector<PaintedText> PaintedTexts()
    {
        std::vector<PaintedText> texts;
        VisitQueued([&texts](PaintItemKind kind, int index) {
            // A negative index refers to no stored text, so it is skipped before the lookup.
            if (kind == PaintItemKind::FontText && index >= 0)
            {
                texts.push_back(TextOf(*g_WindowPainter.GetFontTextInfo(index)));
            }
        });
        return texts;
    }

    std::vector<PaintedBrush> PaintedBrushes()
    {
        std::vector<PaintedBrush> brushes;
        VisitQueued([&brushes](PaintItemKind kind, int index) {
            // VisitQueued reports additive brushes under a kind of their own, and this test is
            // what keeps them out of the result.
            if (kind == PaintItemKind::Brush && index >= 0)
            {
                brushes.push_back(BrushOf(*g_WindowPainter.GetBrushInfo(index)));
            }
        });
        return brushes;
    }

    std::vector<PaintedBorder> PaintedBorders()
    {
        std::vector<PaintedBorder> borders;
        const PaintItem* queued = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (queued[i].kind == PaintItemKind::RectangleBorder)
            {
                const Prim2DRectangleBorder* border = g_WindowPainter.GetRectangleBorder(queued[i].index);
                borders.push_back(PaintedBorder{border->area, border->colour, border->width});
            }
        }
        return borders;
    }

    // Compares the whole string, so "Play" does not find "Play game". The result points into the
    // caller's vector: keep that vector alive and unchanged while using it, and do not pass a
    // temporary.
    const PaintedText* FindPaintedText(const std::vector<PaintedText>& texts, const std::u16string& text)
    {
        for (const PaintedText& painted : texts)
        {
            if (painted.text == text)
            {
                return &painted;
            }
        }
        return nullptr;
    }

    std::vector<const LayeredItem*> QueuedLayeredItems()
    {
        std::vector<const LayeredItem*> items;
        const PaintItem* queued = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (queued[i].kind == PaintItemKind::LayeredItem)
            {
                items.push_back(g_WindowPainter.GetLayeredItem(queued[i].index));
            }
        }
        return items;
    }

    std::vector<const FontTextInfo*> QueuedFontTexts()
    {
        std::vector<const FontTextInfo*> texts;
        const PaintItem* queued = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (queued[i].kind == PaintItemKind::FontText)
            {
                texts.push_back(g_WindowPainter.GetFontTextInfo(queued[i].index));
            }
        }
        return texts;
    }
}
