#include "Support/InfoCardTexts.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"

namespace Kvar::Test
{
    std::vector<DrawnCardText> DrawnCardTexts(const std::function<void(InfoCard&)>& fill)
    {
        const InfoCardDef def;
        Point size;
        InfoCard card(def, Point(), 1.0f, true, size);
        fill(card);
        std::vector<DrawnCardText> texts;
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
}
