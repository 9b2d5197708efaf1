/*
 * Carries a rename from the entry box to a network command. Open loads the entity's current name
 * into the entry and shows the window; Enter, whether it reaches the entry or the window itself,
 * runs Commit, which sends the text and then calls Close. m_pEntity holds the target between Open
 * and Close.
 */
#include "Game/HUD/ChangeNameWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/RenameEntityCommand.h"

namespace Kvar
{
    bool ChangeNameWindow::NameEntry::OnKey(const KeyEvent& event)
    {
        if (event.kind == KeyKind::ENTER)
        {
            m_Window.Commit();
            return true;
        }
        return TextEntry::OnKey(event);
    }

    ChangeNameWindow::ChangeNameWindow(HUD& hud) : Window(u"ChangeNameWindow"), m_HUD(hud), m_Entry(*this)
    {
        AddChild(&m_Entry);
        m_Entry.maxLength = DEFAULT_MAX_LENGTH;
        isVisible = false;
        OnOpenChanged();
    }

    ChangeNameWindow::~ChangeNameWindow()
    {
        VerifyText(m_pEntity == nullptr, u"entity == NULL");
        // m_Entry is a member, destroyed before the Window base, so it is detached while it still
        // exists.
        RemoveChild(&m_Entry);
    }

    void ChangeNameWindow::Read(Archive& archive)
    {
        archive.ReadIntVector2(u"size", size);
        archive.ReadIntPoint(u"offsetFromBottomCenter", offsetFromBottomCenter);
    }

    void ChangeNameWindow::TellSelectionChanged()
    {
        g_UserActionSystem.OnSelectionChanged();
        m_HUD.RefreshActionGrid();
    }

    void ChangeNameWindow::Open(Entity* entity)
    {
        const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
        VerifyText(name != nullptr, u"_entity->GetINamePtr() != NULL");
        m_pEntity = entity;
        // The limit is set before the text, so the name goes in under this entity's limit, not the
        // previous one's.
        m_Entry.maxLength = name != nullptr ? name->GetMaxNameLength() : DEFAULT_MAX_LENGTH;
        m_Entry.SetText(name != nullptr ? name->GetName().Get() : u"");
        if (m_Entry.focusWindow != nullptr)
        {
            m_Entry.focusWindow->SetFocused(&m_Entry);
        }
        isVisible = true;
        OnOpenChanged();
        TellSelectionChanged();
    }

    void ChangeNameWindow::Close()
    {
        // State is cleared before the refresh below, so anything asking IsOpen or GetEntity during
        // it sees a closed window.
        m_pEntity = nullptr;
        isVisible = false;
        OnOpenChanged();
        TellSelectionChanged();
    }

    bool ChangeNameWindow::OnKey(const KeyEvent& event)
    {
        if (event.kind != KeyKind::ENTER)
        {
            return false;
        }
        Commit();
        return true;
    }

    void ChangeNameWindow::Commit()
    {
        HUDServices* services = m_HUD.GetServices();
        // Empty text sends nothing but still closes, so it works as a cancel. The ID is read here
        // because Close clears m_pEntity.
        if (!m_Entry.text.IsEmpty() && m_pEntity != nullptr && services != nullptr)
        {
            RenameEntityCommand command;
            command.entityID = m_pEntity->GetEntityID();
            command.newName = m_Entry.text.Get();
            services->SendCommand(command);
        }
        Close();
    }

    void ChangeNameWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        const Rectangle& outer = parent->area;
        // The y offset runs up from the parent's bottom to this window's top edge. With centre x
        // 960, bottom 1080, size 300x40 and offset (10, 200), left is 820 and top 880.
        const int left = outer.GetCenter().x - size.x / 2 + offsetFromBottomCenter.x;
        const int top = outer.bottom - offsetFromBottomCenter.y;
        SetArea(Rectangle(left, top, left + size.x, top + size.y));
        m_Entry.SetArea(area);
    }
}
