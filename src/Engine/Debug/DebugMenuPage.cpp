/*
 * Opens pages by swapping the menu's current page, and picks the title text.
 */
#include "Engine/Debug/DebugMenuPage.h"

#include "Engine/Debug/DebugMenu2.h"

namespace Kvar
{
    void DebugMenuPage::Execute(bool /*forward*/)
    {
        if (m_pMenu == nullptr)
        {
            return;
        }
        // Without the last test, reopening the current page would make it its own parent and "<"
        // would lead nowhere.
        if (m_pParent == nullptr && m_RememberParent && m_pMenu->GetCurrentPage() != this)
        {
            m_pParent = m_pMenu->GetCurrentPage();
        }
        m_pMenu->SetCurrentPage(this);
    }

    void DebugMenuPage::GetTitleText(FixedString<256>& text) const
    {
        if (m_Title != nullptr)
        {
            text = m_Title;
            return;
        }
        GetTitle(text);
    }
}
