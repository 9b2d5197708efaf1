#pragma once
// The lines a real card draws, for the card builders' tests: each line's
// texts joined by single spaces (blank items draw nothing), with the colour
// of each text kept for the checks that need it, and the card's height. A
// category gap shows as a line "--". Texts are measured one pixel per
// character and ten per line, and a multi-line text never wraps.
//
//     const CardLines lines = CardLines::Draw([&](InfoCard& card) { builder.Fill(card); });
//     EXPECT_EQ(lines.texts, (std::vector<std::string>{"Hull : > 20%"}));

#include "Engine/Render/Color.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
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
                const std::string text = Narrow(info->text.Get());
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
