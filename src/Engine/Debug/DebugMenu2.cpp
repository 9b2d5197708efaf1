/*
 * Draws the current page as one block of text lines and turns typed keys into actions on the same
 * page. Render collects the lines and submits them once, then updates the entries. OnKey numbers
 * entries through DebugMenuKeyTable just as Render does, so the key drawn beside an entry is the
 * key that runs it.
 */
#include "Engine/Debug/DebugMenu2.h"

#include "Engine/Debug/DebugMenuKeyTable.h"
#include "Engine/Debug/DebugMenuPage.h"
#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    void DebugMenu2::Render()
    {
        if (m_IsVisible)
        {
            DebugTextRender::StringList lines;
            DebugTextRender::PrintWithColors(lines, u"%40s", u"");
            if (m_pCurrentPage == nullptr)
            {
                DebugTextRender::Printf(lines, Color(1.0f, 0.0f, 0.0f, 1.0f), u"No Debug Menu Page Available");
            }
            else
            {
                FixedString<256> text;
                m_pCurrentPage->GetTitleText(text);
                DebugTextRender::Printf(lines, Color(1.0f, 1.0f, 0.0f, 1.0f), u"    %s", text.Get());
                DebugTextRender::PrintWithColors(lines, u"");
                for (int i = 0; i < m_pCurrentPage->GetItemCount(); ++i)
                {
                    const DebugMenuItem2* item = m_pCurrentPage->GetItem(i);
                    item->GetMenuText(text);
                    // Past entry 61 GetKey gives a blank, so the line reads "[ ]" and no key
                    // reaches it.
                    DebugTextRender::Printf(lines, item->GetColor(), u"[%c] %s", DebugMenuKeyTable::GetKey(i),
                                            text.Get());
                }
                if (const DebugMenuPage* parent = m_pCurrentPage->GetParent())
                {
                    parent->GetMenuText(text);
                    DebugTextRender::PrintWithColors(lines, u"");
                    DebugTextRender::PrintWithColors(lines, u"[<] %s", text.Get());
                }
            }
            DebugTextRender::PrintWithColors(lines, u"");
            DebugTextRender::RenderStrings(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, u' ');
        }
        // Outside the visibility test, so a hidden menu still updates. The local copy keeps the
        // loop on one page even if an Update changes the current page.
        if (DebugMenuPage* page = m_pCurrentPage)
        {
            for (int i = 0; i < page->GetItemCount(); ++i)
            {
                page->GetItem(i)->Update();
            }
        }
    }

    bool DebugMenu2::OnKey(char16_t key, bool isShiftHeld)
    {
        if (!m_IsVisible || m_pCurrentPage == nullptr)
        {
            return false;
        }
        if (key == u'<')
        {
            if (DebugMenuPage* parent = m_pCurrentPage->GetParent())
            {
                // Set directly, not through the parent's Execute, which could record this child as
                // the parent's own parent.
                m_pCurrentPage = parent;
                return true;
            }
            return false;
        }
        // "C" gives 26 + 2 = 28, which a page of ten entries refuses.
        const int index = DebugMenuKeyTable::FindKey(key);
        if (index < 0 || index >= m_pCurrentPage->GetItemCount())
        {
            return false;
        }
        m_pCurrentPage->GetItem(index)->Execute(!isShiftHeld);
        return true;
    }
}
