/*
 * Runs a column of tab buttons, each paired with a content page, and shows the page of the active
 * tab. AddTab creates the button, hides the page and selects tab 0 if nothing is active; SelectTab
 * switches the old page off before the new one on; Paint moves the selection away from a page
 * whose tab has become disabled. An activeTab of -1 means no selection. The buttons are owned and
 * deleted here, the pages are not, and the owner is expected to call RemoveAllTabs before the
 * window is destroyed.
 */
#include "Game/Window/TabWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/TabContentWindow.h"
#include "Game/Window/TabWindowButton.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WidgetPaint.h"

#include <new>

namespace Kvar
{
    TabWindow::TabWindow(TabWindowCallback* tabWindowCallback, int maxTabs)
        : Window(u"tabWindow"), callback(tabWindowCallback), closeButton(u"closeButton", this)
    {
        consumesCursorButtons = false;
        if (Verify(maxTabs >= 0))
        {
            // This is the limit AddTab checks before it creates a button.
            tabButtons.SetMaxSize(maxTabs, false);
        }
        AddChild(&closeButton);
    }

    TabWindow::~TabWindow()
    {
        if (!VerifyText(tabButtons.Size() == 0, u"tabButtons.Size() == 0"))
        {
            // The buttons are ours whatever the owner forgot.
            RemoveAllTabs();
        }
        // The close button is a member and is destroyed after this body, so it leaves the child
        // list while it is still alive.
        RemoveChild(&closeButton);
    }

    void TabWindow::Read(Archive& archive)
    {
        def.Read(archive);
        archive.ReadObject(u"closeButton", closeButton);
    }

    void TabWindow::Write(Archive& archive)
    {
        def.Write(archive);
        archive.WriteObject(u"closeButton", closeButton);
    }

    // Turns a rectangle stored relative to the window's top left corner into an absolute one. With
    // the window at (100, 50), the relative (10, 20, 60, 40) becomes (110, 70, 160, 90).
    Rectangle TabWindow::Map(const Rectangle& relative) const
    {
        Rectangle mapped = relative;
        mapped.Offset(area.GetTopLeft());
        return mapped;
    }

    // Buttons stack downwards without gaps. With the window at (100, 50), an offset of (5, 10) and
    // buttons of 80 by 30, index 2 gives (105, 120, 185, 150).
    Rectangle TabWindow::GetTabButtonArea(int index) const
    {
        const Point topLeft = area.GetTopLeft() + def.buttonTopLeftOffset + Point(0, index * def.buttonSize.y);
        return Rectangle(topLeft.x, topLeft.y, topLeft.x + def.buttonSize.x, topLeft.y + def.buttonSize.y);
    }

    Rectangle TabWindow::GetContentArea() const
    {
        return Map(def.contentArea);
    }

    // Returns the new tab's index, or -1 when the limit is reached or the allocation fails. A null
    // content still takes an index and a row, but its button is neither added as a child nor given
    // an indicator, which leaves a gap in the column.
    int TabWindow::AddTab(TabContentWindow* content)
    {
        const int index = tabButtons.Size();
        if (!VerifyText(index < tabButtons.GetMaxSize(), u"tabButtons.Size() < tabButtons.GetMaxSize()"))
        {
            return -1;
        }
        TabWindowButton* button = new (std::nothrow) TabWindowButton(this, index, content);
        if (!Verify(button != nullptr))
        {
            return -1;
        }
        if (content != nullptr)
        {
            // The page is put into its inactive state before it becomes a child, whatever state it
            // arrives in.
            content->OnTabDeactivated();
            content->isVisible = false;
            content->OnOpenChanged();
        }
        button->SetArea(GetTabButtonArea(index));
        tabButtons.Add(button);
        if (content != nullptr)
        {
            AddChild(button);
            AddChild(content);
            content->SetArea(GetContentArea());
            content->isVisible = false;
            content->OnOpenChanged();
        }
        // Tab 0 is chosen, not the new one. The two differ when the selection was cleared while
        // tabs remained, for example after SelectTab(-1).
        if (activeTab == -1)
        {
            SelectTab(0);
        }
        return index;
    }

    // Leaves activeTab alone; SelectTab overwrites it right after this call.
    void TabWindow::Deactivate(int index)
    {
        TabWindowButton* button = tabButtons[index];
        button->sharedInternals = &def.nonActiveButtonInternals;
        if (TabContentWindow* content = button->content)
        {
            content->OnTabDeactivated();
            content->isVisible = false;
            content->OnOpenChanged();
        }
    }

    // Passing -1 clears the selection. Passing the index that is already active runs the full
    // cycle, so that page is deactivated and then activated again.
    void TabWindow::SelectTab(int index)
    {
        if (!VerifyText(index >= -1 && index < tabButtons.Size(), u"index >= -1 && index < tabButtons.Size()"))
        {
            return;
        }
        if (activeTab != -1)
        {
            Deactivate(activeTab);
        }
        // Set before the page's callbacks run, so GetActiveContent already returns the new page
        // inside OnTabActivated.
        activeTab = index;
        if (index == -1)
        {
            return;
        }
        TabWindowButton* button = tabButtons[index];
        if (button->focusWindow != nullptr)
        {
            button->focusWindow->SetFocused(button);
        }
        button->sharedInternals = &def.activeButtonInternals;
        if (TabContentWindow* content = button->content)
        {
            content->OnTabActivated();
            content->isVisible = true;
            content->OnOpenChanged();
        }
    }

    // A null content never matches, even though a tab may have none, and an unknown page leaves
    // the selection as it is.
    void TabWindow::SelectTabOfContent(const TabContentWindow* content)
    {
        for (int i = 0; i < tabButtons.Size(); ++i)
        {
            if (content != nullptr && tabButtons[i]->content == content)
            {
                SelectTab(i);
                return;
            }
        }
    }

    TabContentWindow* TabWindow::GetActiveContent()
    {
        return activeTab >= 0 && activeTab < tabButtons.Size() ? tabButtons[activeTab]->content : nullptr;
    }

    // Repeats the activation of the current page without deactivating it first and without moving
    // the focus, unlike SelectTab with the same index.
    void TabWindow::ReactivateActiveTab()
    {
        if (activeTab < 0 || activeTab >= tabButtons.Size())
        {
            return;
        }
        TabWindowButton* button = tabButtons[activeTab];
        button->sharedInternals = &def.activeButtonInternals;
        if (TabContentWindow* content = button->content)
        {
            content->OnTabActivated();
            content->isVisible = true;
            content->OnOpenChanged();
        }
    }

    void TabWindow::RemoveAllTabs()
    {
        // Deselecting first lets the active page receive its deactivation while its button still
        // exists, and resets activeTab so that it cannot index the emptied array.
        SelectTab(-1);
        for (int i = 0; i < tabButtons.Size(); ++i)
        {
            TabWindowButton* button = tabButtons[i];
            // Mirrors AddTab: a button without content was never made a child, so there is nothing
            // to detach.
            if (button->content != nullptr)
            {
                RemoveChild(button->content);
                RemoveChild(button);
            }
            delete button;
        }
        tabButtons.Clear();
    }

    void TabWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        VerifyText(screenButton == &closeButton, u"screenButton == &closeButton");
        if (callback != nullptr)
        {
            callback->OnTabWindowClosed();
        }
    }

    // The window takes the parent's size and is only shifted: a parent of (0, 0, 1024, 768) with
    // an offset of (40, 30) gives (40, 30, 1064, 798). Buttons and pages derive their places from
    // this area, so they are laid out again afterwards.
    void TabWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        Rectangle placed = parent->area;
        placed.Offset(def.topLeftOffset);
        SetArea(placed);
        for (int i = 0; i < tabButtons.Size(); ++i)
        {
            TabWindowButton* button = tabButtons[i];
            button->SetArea(GetTabButtonArea(i));
            if (button->content != nullptr)
            {
                button->content->SetArea(GetContentArea());
            }
        }
    }

    bool TabWindow::OnCursorOver(const Point&)
    {
        return true;
    }

    void TabWindow::Paint(const Point&)
    {
        TabContentWindow* active = GetActiveContent();
        if (active != nullptr && !active->IsTabEnabled())
        {
            int firstEnabled = -1;
            for (int i = 0; i < tabButtons.Size() && firstEnabled == -1; ++i)
            {
                TabContentWindow* content = tabButtons[i]->content;
                if (content != nullptr && content->IsTabEnabled())
                {
                    firstEnabled = i;
                }
            }
            // With no enabled page this passes -1 and clears the selection. The active page must
            // be fetched again, because the old pointer now refers to a hidden page.
            SelectTab(firstEnabled);
            active = GetActiveContent();
        }

        const Rectangle buttonsBackdropArea = Map(def.buttonsBackdropArea);
        const Rectangle buttonsBackdropDetailArea = Map(def.buttonsBackdropDetailArea);
        const Rectangle titleArea = Map(def.titleArea);
        const Rectangle titleOverlayArea = Map(def.titleOverlayArea);
        PaintBrushInArea(def.buttonsBackdrop.GetBrush(), buttonsBackdropArea);
        PaintBrushInArea(def.buttonsBackdropDetail.GetBrush(), buttonsBackdropDetailArea);
        if (const char16_t* title = WidgetPaint::GetString(def.titleStringId.Get()))
        {
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(title, titleArea, def.titleFontId, Font::TextFormat{2, 2, 1, 0, 0}, GetColor()));
        }
        PaintBrushInArea(def.titleOverlay.GetBrush(), titleOverlayArea);
        if (active != nullptr)
        {
            if (Brush* backdrop = def.contentBackdrop.GetBrush())
            {
                // Uses the page's own area and colour, so the backdrop follows the page rather
                // than this window.
                g_WindowPainter.AddBrushItem(
                    BrushInfo(backdrop, active->area, active->GetColor(), BrushDrawMode::Centered));
            }
        }

        const bool isShown = WindowDebugOptions::Get().IsWindowOutlineShown();
        for (int i = 0; i < tabButtons.Size(); ++i)
        {
            TabWindowButton* button = tabButtons[i];
            if (button->content == nullptr)
            {
                continue;
            }
            Rectangle indicator = def.buttonIndicatorArea;
            // The indicator is relative to its button, not to the window, so Map does not apply:
            // (4, 6, 20, 22) on a button at (105, 120) becomes (109, 126, 125, 142).
            indicator.Offset(button->area.GetTopLeft());
            PaintBrushInArea(def.buttonIndicatorBackdrop.GetBrush(), indicator);
            if (i == activeTab)
            {
                const Brush* frame = animations != nullptr
                                         ? animations->GetCurrentFrameBrush(
                                               BrushAnimationType::TabWindowActiveButtonIndicator)
                                         : nullptr;
                if (frame != nullptr)
                {
                    // The painter never changes a brush; its records just
                    // take them without const.
                    g_WindowPainter.AddBrushItem(BrushInfo(const_cast<Brush*>(frame), indicator, GetColor(),
                                                           BrushDrawMode::Centered));
                }
            }
            else
            {
                // Inactive pages draw their own indicator; the active one gets the shared
                // animation frame instead, or nothing when there is no animation system or frame.
                button->content->PaintTabButtonIndicator(indicator);
            }
            if (isShown)
            {
                g_WindowPainter.AddRectangleBorder(indicator, WidgetPaint::OpaqueNamed(112), 1);
            }
        }
        if (isShown)
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(135), 1);
            g_WindowPainter.AddRectangleBorder(buttonsBackdropArea, WidgetPaint::OpaqueNamed(112), 1);
            g_WindowPainter.AddRectangleBorder(buttonsBackdropDetailArea, WidgetPaint::OpaqueNamed(137), 1);
            g_WindowPainter.AddRectangleBorder(titleArea, WidgetPaint::OpaqueNamed(50), 1);
            g_WindowPainter.AddRectangleBorder(titleOverlayArea, WidgetPaint::OpaqueNamed(138), 1);
        }
    }
}
