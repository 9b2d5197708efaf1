#pragma once
// The base of the game's debug menu: a current page of entries, drawn as a
// debug text block at (5, 5) over everything else while the menu is shown.
// Each frame, shown or not, every entry of the current page updates.
//
// The page's keys ("a" to "z", "A" to "Z", "0" to "9") choose an entry
// (OnKey): its Execute runs forward, or backward with Shift; "<" opens the
// page named by "[<]".

#include "Engine/Render/Color.h"

namespace Kvar
{
    class DebugMenuPage;

    class DebugMenu2
    {
    public:
        DebugMenu2() = default;
        virtual ~DebugMenu2() = default;
        DebugMenu2(const DebugMenu2&) = delete;
        DebugMenu2& operator=(const DebugMenu2&) = delete;

        bool IsVisible() const { return m_IsVisible; }
        void SetVisible(bool isVisible) { m_IsVisible = isVisible; }
        DebugMenuPage* GetCurrentPage() const { return m_pCurrentPage; }
        void SetCurrentPage(DebugMenuPage* page) { m_pCurrentPage = page; }

        void Render();
        // A typed character while the menu is shown: whether it named an
        // entry or the parent.
        bool OnKey(char16_t key, bool isShiftHeld);

    protected:
        bool m_IsVisible = false;
        DebugMenuPage* m_pCurrentPage = nullptr;
    };
}
