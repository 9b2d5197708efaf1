/*
 * Runs a filler over a real InfoCard and turns what lands in the global painter's queue into
 * values a test can compare. Both card helpers copy what they need before they flush, as the flush
 * empties the queue. DrawnCardTexts reads the whole queue, so it expects an empty one on entry;
 * BuildCard flushes first and needs no such care.
 */
#include "Support/InfoCardTexts.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/InfoCard.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Game/HUD/InfoCardDef.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>

namespace Kvar::Test
{
    std::vector<DrawnCardText> DrawnCardTexts(const std::function<void(InfoCard&)>& fill)
    {
        const InfoCardDef def;
        Point size;
        InfoCard card(def, Point(), 1.0f, true, size);
        fill(card);
        std::vector<DrawnCardText> texts;
        // Taken after the filler has run, so that items and count cover everything it queued.
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (items[i].kind == PaintItemKind::FontText)
            {
                // The index is looked up in the list of font texts, so the kind has to be checked
                // first.
                const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                texts.push_back({info->text.Get(), info->colour});
            }
        }
        g_WindowPainter.Flush();
        return texts;
    }

    void ReadContentSetInfoCardDef(InfoCardDef& def)
    {
        const std::filesystem::path file =
            std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game/Window/InfoCard.window";
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(file.u16string().c_str(), false);
        // A fatal assertion returns from the function, which is why it returns void and fills a
        // parameter. When it fails, def is left as it was.
        ASSERT_NE(archive, nullptr);
        def.Read(*archive);
        EXPECT_FALSE(archive->HasReadFailed());
        archives.CloseArchive(archive);
    }

    std::u16string CardRow::Joined() const
    {
        std::u16string joined;
        for (const PaintedText& text : texts)
        {
            joined += (joined.empty() ? u"" : u"|") + text.text;
        }
        return joined;
    }

    BuiltCard BuildCard(const InfoCardDef& def, const std::function<void(InfoCard&)>& fill, const Point& origin,
                        float alpha)
    {
        BuiltCard built;
        g_WindowPainter.Flush();
        {
            // The block ends the measuring card before the drawing one is built.
            InfoCard measuring(def, Point(), alpha, false, built.measuredSize);
            fill(measuring);
        }
        {
            InfoCard drawing(def, origin, alpha, true, built.drawnSize);
            fill(drawing);
        }
        built.texts = PaintedTexts();
        built.brushes = PaintedBrushes();
        built.borders = PaintedBorders();
        g_WindowPainter.Flush();
        const auto rowAt = [&built](int top) -> CardRow& {
            // Rows stay sorted by top, so the search finds the row or the place for it. With rows
            // at 0 and 20, a top of 12 stops at 20 and goes in before it. The reference returned
            // holds only until the next insertion.
            auto at = std::lower_bound(built.rows.begin(), built.rows.end(), top,
                                       [](const CardRow& row, int value) { return row.top < value; });
            if (at == built.rows.end() || at->top != top)
            {
                at = built.rows.insert(at, CardRow{top, {}, {}});
            }
            return *at;
        };
        for (const PaintedText& text : built.texts)
        {
            rowAt(text.area.top).texts.push_back(text);
        }
        for (const PaintedBrush& brush : built.brushes)
        {
            rowAt(brush.area.top).brushes.push_back(brush);
        }
        return built;
    }
}
