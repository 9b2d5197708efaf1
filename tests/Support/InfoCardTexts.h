#pragma once
// The texts a real info card queues when drawn, with their colours, for
// tests of what a unit writes on its card.
//
//     auto texts = Kvar::Test::DrawnCardTexts([&](InfoCard& card) { module.AddInfoCardLines(card); });

#include "Engine/Render/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace Kvar
{
    class InfoCard;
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
}
