#pragma once
// One page out of several: a column of tab buttons, a title, a backdrop
// under the page area, the active page (the only visible one) and a close
// button. The look comes from the TabWindowDef read with the tab window's
// definition, followed by the close button's sub-object "closeButton".
//
// Tabs. The owner adds pages (AddTab) up to the maximum given to the
// constructor; the first page added becomes active. A tab added without a
// page is a placeholder: it takes an index and a place but shows nothing.
// The tab window makes and deletes the tab buttons; the pages stay the
// owner's, who calls RemoveAllTabs before destroying the tab window (a tab
// window destroyed with tabs left reports it, and still deletes its
// buttons). A tab beyond the maximum is refused (reported, index -1), and
// selecting an index that is neither -1 nor a tab is reported and changes
// nothing.
//
// An active page that becomes disabled is replaced at the next paint by the
// first enabled page, or by none.
//
// The active tab's indicator is the current frame of the brush animation
// "TabWindowActiveButtonIndicator" of the animation system the owner sets
// (none: no frame is drawn).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Window/Window.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/TabWindowDef.h"

namespace Kvar
{
    class BrushAnimationSystem;
    class TabContentWindow;
    class TabWindowButton;
    class TabWindowCallback;

    class TabWindow : public Window, public Archivable, public ScreenButtonCallback
    {
    public:
        TabWindow(TabWindowCallback* tabWindowCallback, int maxTabs);
        ~TabWindow() override;

        void Read(Archive& archive) override;
        // Reports "false" for the definition, then writes "closeButton"
        // (which reports as well).
        void Write(Archive& archive) override;

        // The new tab's index; -1 when the tab window is full.
        int AddTab(TabContentWindow* content);
        // -1 selects none.
        void SelectTab(int index);
        void SelectTabOfContent(const TabContentWindow* content);
        TabContentWindow* GetActiveContent();
        void ReactivateActiveTab();
        void RemoveAllTabs();
        int GetTabCount() const { return tabButtons.Size(); }

        Rectangle GetTabButtonArea(int index) const;
        Rectangle GetContentArea() const;

        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

        TabWindowCallback* callback;
        TabWindowDef def;
        DynamicVector<TabWindowButton*, 0> tabButtons;
        int activeTab = -1;
        FixedIconAndTextScreenButton closeButton;
        // Not owned; NULL draws no active indicator.
        BrushAnimationSystem* animations = nullptr;

    private:
        // A definition rectangle moved by the tab window's top-left.
        Rectangle Map(const Rectangle& relative) const;
        void Deactivate(int index);
    };
}
