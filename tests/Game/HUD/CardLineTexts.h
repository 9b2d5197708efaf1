#pragma once
// A card read back as its lines for the card tests: the texts the painter
// got that share a top joined into one line (blank pieces draw nothing, so
// they leave no trace), and "--" for each category gap between two lines
// and after the last.
//
// Two forms: CardLineTexts builds the card in both passes, which must
// agree, over the caller's definition and measurer, and joins a line's
// pieces as drawn; CardLines::Draw builds only the drawing pass (a test
// that counts a builder's reports sees each once) with its own definition
// and measurer (one pixel per character, ten per line, a multi-line text
// never wraps), joins the pieces with single spaces and keeps each text's
// colour:
//
//     const CardLines lines = CardLines::Draw([&](InfoCard& card) { builder.Fill(card); });
//     EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull : > 20%"}));

#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    // What the card tests' measurer and definitions use.
    constexpr int CARD_LINE_HEIGHT = 16;
    constexpr int CARD_GAP = 6;

    inline std::string CardNarrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    inline InfoCardDef CardDef()
    {
        InfoCardDef def;
        def.fontDefault = FontID::InfoCardStandard;
        def.fontEntityName = FontID::EntityName;
        def.categoryGapHeight = CARD_GAP;
        def.minWidthForMultiLineString = 400;
        def.entityIconOffsetFromLeft = 0;
        def.entityIconOffsetFromTopAndBottom = 0;
        def.entityIconSize = Point(CARD_LINE_HEIGHT, CARD_LINE_HEIGHT);
        def.stringInfoIconSizeDefault = Point(16, 16);
        def.maxIndividualOrderItems = 3;
        def.maxIndividualPlanetIncomeItems = 2;
        def.maxIndividualCapitalShips = 5;
        return def;
    }

    // The card's lines in order: the texts that share a top joined into
    // one line, and "--" for each category gap between two lines and
    // after the last.
    inline std::vector<std::string> CardLineTexts(const InfoCardDef& def, const std::function<void(InfoCard&)>& fill)
    {
        Point measured;
        InfoCard measuring(def, Point(), 1.0f, false, measured);
        fill(measuring);
        EXPECT_EQ(g_WindowPainter.GetFontTextCount(), 0) << "the measuring pass queues nothing";
        Point size;
        InfoCard card(def, Point(), 1.0f, true, size);
        fill(card);
        EXPECT_EQ(size.y, measured.y) << "both passes grow the card alike";
        struct Row
        {
            int top;
            int bottom;
            std::string text;
        };
        std::vector<Row> rows;
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (items[i].kind != PaintItemKind::FontText)
            {
                continue;
            }
            const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
            if (!rows.empty() && rows.back().top == info->area.top)
            {
                rows.back().text += CardNarrow(info->text.Get());
                rows.back().bottom = std::max(rows.back().bottom, int(info->area.bottom));
            }
            else
            {
                rows.push_back({info->area.top, info->area.bottom, CardNarrow(info->text.Get())});
            }
        }
        g_WindowPainter.Flush();
        std::vector<std::string> lines;
        int pen = 0;
        auto gaps = [&](int next) {
            for (int y = pen; y + CARD_GAP <= next; y += CARD_GAP)
            {
                lines.push_back("--");
            }
        };
        for (const Row& row : rows)
        {
            gaps(row.top);
            lines.push_back(row.text);
            pen = row.bottom;
        }
        gaps(size.y);
        return lines;
    }


    struct CardText
    {
        std::u16string text;
        Color colour;
    };

    // The texts of the card's drawing pass with their colours, in order.
    inline std::vector<CardText> CardTexts(const InfoCardDef& def, const std::function<void(InfoCard&)>& fill)
    {
        Point size;
        InfoCard card(def, Point(), 1.0f, true, size);
        fill(card);
        std::vector<CardText> texts;
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (items[i].kind == PaintItemKind::FontText)
            {
                const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                texts.push_back({info->text.Get(), info->colour});
            }
        }
        g_WindowPainter.Flush();
        return texts;
    }

    struct CardLines
    {
        std::vector<std::string> texts;
        // Every drawn text with its colour, in drawing order.
        std::vector<std::pair<std::string, Color>> items;
        int height = 0;

        static constexpr int LINE_HEIGHT = 10;
        static constexpr int GAP_HEIGHT = 3;

        static CardLines Draw(const std::function<void(InfoCard&)>& fill)
        {
            TestTextMeasurer measurer(1, LINE_HEIGHT);
            InfoCardDef def;
            def.categoryGapHeight = GAP_HEIGHT;
            def.minWidthForMultiLineString = 100000;
            // A title is one line high.
            def.entityIconSize = Point(LINE_HEIGHT, LINE_HEIGHT);
            Point size;
            InfoCard card(def, Point(), 1.0f, true, size);
            fill(card);
            CardLines lines;
            lines.height = size.y;
            const PaintItem* paint = g_WindowPainter.GetPaintItems();
            int lastTop = 0;
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                if (paint[i].kind != PaintItemKind::FontText)
                {
                    continue;
                }
                const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(paint[i].index);
                const std::string text = CardNarrow(info->text.Get());
                lines.items.emplace_back(text, info->colour);
                const int top = info->area.top;
                if (!lines.texts.empty() && top == lastTop)
                {
                    lines.texts.back() += " " + text;
                    continue;
                }
                const int firstTop = lines.texts.empty() ? 0 : lastTop + LINE_HEIGHT;
                for (int gap = firstTop; gap + GAP_HEIGHT <= top; gap += GAP_HEIGHT)
                {
                    lines.texts.push_back("--");
                }
                lines.texts.push_back(text);
                lastTop = top;
            }
            // Gaps after the last text.
            const int end = lines.texts.empty() ? 0 : lastTop + LINE_HEIGHT;
            for (int gap = end; gap + GAP_HEIGHT <= size.y; gap += GAP_HEIGHT)
            {
                lines.texts.push_back("--");
            }
            g_WindowPainter.Flush();
            return lines;
        }

        // The colour the text was drawn in (the first such text).
        Color ColourOf(const std::string& text) const
        {
            for (const auto& [item, colour] : items)
            {
                if (item == text)
                {
                    return colour;
                }
            }
            return Color();
        }
    };
}
