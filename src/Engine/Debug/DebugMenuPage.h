#pragma once
// A page of a game debug menu: a title and its entries, in order (not
// owned). Opening a page makes it the menu's current page; a page that
// remembers its parent keeps the page it was first opened from, whatever
// page opens it later, and shows it as "[<]".

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class DebugMenu2;

    class DebugMenuPage : public DebugMenuItem2
    {
    public:
        // The title is the label unless given.
        DebugMenuPage(DebugMenu2* menu, const char16_t* label, bool rememberParent, const char16_t* title = nullptr)
            : DebugMenuItem2(label)
            , m_pMenu(menu)
            , m_Title(title != nullptr ? title : label)
            , m_RememberParent(rememberParent)
        {
        }

        // Opens the page.
        void Execute(bool forward) override;
        // The title of a page whose title is made each time.
        virtual void GetTitle(FixedString<256>& text) const { text = u""; }

        void GetTitleText(FixedString<256>& text) const;
        void AddItem(DebugMenuItem2* item) { m_Items.Add(item); }
        int GetItemCount() const { return m_Items.Size(); }
        DebugMenuItem2* GetItem(int index) const { return m_Items[index]; }
        DebugMenuPage* GetParent() const { return m_pParent; }

    protected:
        DebugMenu2* m_pMenu;
        const char16_t* m_Title;
        bool m_RememberParent;
        DebugMenuPage* m_pParent = nullptr;
        DynamicVector<DebugMenuItem2*, 1> m_Items;
    };
}
