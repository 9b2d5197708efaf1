#pragma once
// The texts a real info card queues when drawn, with their colours, for
// tests of what a unit writes on its card; and a card built as the detailed
// info card window builds it, in both passes, read back row by row.
//
//     auto texts = Kvar::Test::DrawnCardTexts([&](InfoCard& card) { module.AddInfoCardLines(card); });
//     auto card = Kvar::Test::BuildCard(def, [&](InfoCard& card) { group.AddItemLines(card, 5, true, true); });
//     EXPECT_EQ(card.measuredSize, card.drawnSize);

#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Support/PaintedItems.h"

#include <functional>
#include <string>
#include <vector>

namespace Kvar
{
    class InfoCard;
    class InfoCardDef;
}

namespace Kvar::Test
{
    struct DrawnCardText
    {
        std::u16string text;
        Color colour;
    };

    // A card of the default definition drawn at full alpha; the painter is
    // emptied afterwards.
    std::vector<DrawnCardText> DrawnCardTexts(const std::function<void(InfoCard&)>& fill);

    // One row of a drawn card: the texts and brushes whose boxes start at
    // the same height, in the order they were queued.
    struct CardRow
    {
        int top = 0;
        std::vector<PaintedText> texts;
        std::vector<PaintedBrush> brushes;
        // The row's texts joined by '|', for short assertions (blank items draw no text).
        std::u16string Joined() const;
    };

    struct BuiltCard
    {
        // The size after the measuring pass (origin (0, 0)) and after the drawing pass.
        Point measuredSize;
        Point drawnSize;
        // Rows by height, top first.
        std::vector<CardRow> rows;
        // Everything the drawing pass queued, in order.
        std::vector<PaintedText> texts;
        std::vector<PaintedBrush> brushes;
        // The "Show Window Areas" outlines.
        std::vector<PaintedBorder> borders;
    };

    // The content set's "InfoCard" definition (samples/Game/Window/InfoCard.window), read into def.
    void ReadContentSetInfoCardDef(InfoCardDef& def);

    // Builds the card twice over the filler, measuring then drawing at the
    // origin with the alpha, and reads what the drawing pass queued; the
    // painter is emptied before and after.
    BuiltCard BuildCard(const InfoCardDef& def, const std::function<void(InfoCard&)>& fill,
                        const Point& origin = Point(), float alpha = 1.0f);
}
