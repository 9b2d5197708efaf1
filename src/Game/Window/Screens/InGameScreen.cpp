/*
 * Ties a HUD screen to its tab window and moves it between open and closed through one flag,
 * isVisible. The constructor makes the object its own focus group and callback and hangs the tab
 * window on it. SetServices then supplies the game's answers, and until then GetScreenServices
 * falls back to neutral ones.
 */
#include "Game/Window/Screens/InGameScreen.h"

#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/ChatWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    InGameScreen::InGameScreen(const char16_t* windowName, int maxTabs) : Window(windowName), tabWindow(this, maxTabs)
    {
        FocusWindow::callback = this;
        owner = this;
        focusWindow = this;
        isVisible = false;
        AddChild(&tabWindow);
    }

    // The tab window is a member, so it is destroyed before the Window base; it leaves the child
    // list first so that the base never holds a dead child.
    InGameScreen::~InGameScreen() { RemoveChild(&tabWindow); }

    bool InGameScreen::StartsChatOnEnter(const KeyEvent& event)
    {
        ChatWindow* chat = g_HUD.GetChatWindow();
        if (event.kind != KeyKind::ENTER || chat == nullptr)
        {
            return false;
        }
        chat->OpenTextEntry();
        return true;
    }

    void InGameScreen::SetServices(HUDServices* services, InGameScreenServices* screenServices)
    {
        m_pServices = services;
        m_pScreenServices = screenServices;
        tabWindow.animations = screenServices != nullptr ? screenServices->GetBrushAnimations() : nullptr;
    }

    InGameScreenServices& InGameScreen::GetScreenServices() const
    {
        return m_pScreenServices != nullptr ? *m_pScreenServices : InGameScreenServices::Neutral();
    }

    void InGameScreen::Open()
    {
        if (isVisible)
        {
            return;
        }
        // The flag changes before the hooks run, so both already see the screen as open, and an
        // Open call made from one of them returns at once.
        isVisible = true;
        OnOpenChanged();
        OnScreenOpened();
    }

    void InGameScreen::Close()
    {
        if (!isVisible)
        {
            return;
        }
        isVisible = false;
        OnOpenChanged();
        OnScreenClosed();
    }

    void InGameScreen::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        // For a parent spanning 0 to 1920 the centre is 960, giving left 448 and right 1472. A
        // parent narrower than CONTENT_WIDTH gets a screen that overhangs both sides.
        const int left = parent->area.GetCenter().x - CONTENT_WIDTH / 2;
        const int top = parent->area.top;
        SetArea(Rectangle(left, top, left + CONTENT_WIDTH, top + CONTENT_HEIGHT));
    }

    void InGameScreen::PaintContents(const Point&)
    {
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(OUTLINE_COLOUR), 1);
        }
    }
}
