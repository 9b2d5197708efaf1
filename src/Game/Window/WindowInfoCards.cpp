/*
 * Tests the cursor against the window of each card and hands every hit to the one installed detail
 * card window, which must exist before anything is tested.
 */
#include "Game/Window/WindowInfoCards.h"

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/Window/DetailedInfoCardDisplay.h"

namespace Kvar
{
    bool WindowInfoCards::ShowInfoCardUnderCursor(const Point& p)
    {
        DetailedInfoCardDisplay* display = DetailedInfoCardDisplay::Get();
        if (display == nullptr)
        {
            return false;
        }
        bool isShown = false;
        for (int i = 0; i < cards.Size(); ++i)
        {
            const WindowInfoCard& card = cards[i];
            // The null test has to come first, since visibility and area are both read through the
            // window pointer.
            if (card.window == nullptr || !card.window->isVisible)
            {
                continue;
            }
            const Rectangle& a = card.window->area;
            if (a.left < p.x && p.x < a.right && a.top < p.y && p.y < a.bottom)
            {
                display->Show(card);
                isShown = true;
            }
        }
        return isShown;
    }
}
