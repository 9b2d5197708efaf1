#pragma once
// The list of text lines: single selection (a click replaces it) or
// multiple (a click toggles a line), at most maxSelected lines when that is
// not negative; a click on a selected line within 0.5 s of the list's
// previous click activates it (the parent's OnChildActivated). Up and down
// move a single selection; directional input moves it by the event's y.
// Every selection change is reported, to the callback or else to the parent
// (OnChildChanged). Lines are measured in the list's font (wrapped lines to
// the list's width) and painted by the installed WindowImpl.

#include "Engine/Window/ListWindow.h"
#include "Engine/Window/TextListItem.h"

namespace Kvar
{
    class TextListCallback;

    class TextList : public ListWindow<TextListItem>
    {
    public:
        static constexpr float DOUBLE_CLICK_TIME = 0.5f;

        TextList(const char16_t* windowName, int listFontIndex, bool withScrollBar, bool withBackdrop);
        ~TextList() override = default;

        // Selecting a selected line, or one past maxSelected, adds nothing
        // but is still reported; deselecting a line that is not selected
        // does nothing.
        void SetItemSelected(int index, bool selected);
        bool IsItemSelected(int index) const;
        // -1 when nothing is selected.
        int GetFirstSelected() const;
        void ClearSelection();
        // Clears the selection, then selects the first line with exactly
        // this text, or line 0 when none has it.
        void SelectByText(const char16_t* lineText);

        bool OnCursorButtonDown(const Point& position, int button) override;
        bool OnKey(const KeyEvent& event) override;
        bool OnNavigate(const NavigationEvent& event) override;
        void Paint(const Point& cursorPosition) override;
        void RegisterFocus() override;

        TextListCallback* callback = nullptr;
        int fontIndex;
        DynamicVector<int, 1> selectedIndexes;
        int maxSelected = -1;
        bool isMultiSelect = false;
        bool usesWholeArea = false;
        float lastClickTime = 0.0f;
        int itemSpacing = 0;

    protected:
        void OnItemCursorDown(int index, const Rectangle& itemArea, const Point& position, int button) override;
        void OnItemClicked(int index, const Rectangle& itemArea, const Point& position, int button) override;
        void OnItemCursorOver(int index, const Rectangle& itemArea, const Point& position) override;
        void PaintItem(int index, const Rectangle& itemArea, const Point& cursorPosition) override;
        void OnItemRemoved(int index) override;
        void OnItemsCleared() override;
        void OnItemAdded(int index, int width) override;
        Rectangle AdjustItemsArea(const Rectangle& shownArea) override;
        Brush::Margins GetScrollBarMargins() override;

    private:
        void ReportSelectionChanged();
    };
}
