/*
 * Keeps the selection of a list of text lines and answers clicks, keys and navigation by changing
 * it. selectedIndexes holds positions in items, and the input paths change it through
 * SetItemSelected and ClearSelection, which report to the owner. Moving the selection takes two
 * such calls, so the owner hears first of an empty selection and then of the new line. The item
 * hooks do the work for single lines, and a line's height is measured when it is added.
 */
#include "Engine/Window/TextList.h"

#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/TextListCallback.h"
#include "Engine/Window/WindowImpl.h"

namespace Kvar
{
    namespace
    {
    }

    TextList::TextList(const char16_t* windowName, int listFontIndex, bool withScrollBar, bool withBackdrop)
        : ListWindow<TextListItem>(windowName, withScrollBar, withBackdrop), fontIndex(listFontIndex)
    {
        // Comes after fontIndex and the member defaults are set, so what InitTextList stores in
        // the list is not overwritten by them.
        if (WindowImpl* impl = GetWindowImpl())
        {
            impl->InitTextList(this);
        }
    }

    void TextList::ReportSelectionChanged()
    {
        if (callback != nullptr)
        {
            callback->OnTextListSelectionChanged(this);
        }
        else if (parent != nullptr)
        {
            parent->OnChildChanged(this);
        }
    }

    void TextList::SetItemSelected(int index, bool selected)
    {
        if (selected)
        {
            if (!IsItemIndex(index))
            {
                return;
            }
            // A negative maxSelected means no limit, while 0 leaves no room for any line.
            const bool hasRoom = maxSelected < 0 || selectedIndexes.Size() < maxSelected;
            if (hasRoom && !IsItemSelected(index))
            {
                selectedIndexes.Add(index);
            }
            ReportSelectionChanged();
            return;
        }
        const auto it = selectedIndexes.Find(index);
        if (it == selectedIndexes.End())
        {
            return;
        }
        selectedIndexes.Erase(it);
        ReportSelectionChanged();
    }

    bool TextList::IsItemSelected(int index) const
    {
        return selectedIndexes.Find(index) != selectedIndexes.End();
    }

    int TextList::GetFirstSelected() const
    {
        // The indexes are not kept sorted, so the first entry need not be the topmost selected
        // line.
        return selectedIndexes.IsEmpty() ? -1 : selectedIndexes[0];
    }

    void TextList::ClearSelection()
    {
        selectedIndexes.Clear();
        // Reports even when nothing was selected before.
        ReportSelectionChanged();
    }

    void TextList::SelectByText(const char16_t* lineText)
    {
        ClearSelection();
        if (lineText == nullptr || items.IsEmpty())
        {
            return;
        }
        int found = 0;
        for (int i = 0; i < items.Size(); ++i)
        {
            if (String::IsEqual(items[i].text.Get(), lineText))
            {
                found = i;
                break;
            }
        }
        SetItemSelected(found, true);
    }

    bool TextList::OnCursorButtonDown(const Point& position, int button)
    {
        if (focusWindow != nullptr)
        {
            focusWindow->SetFocused(this);
        }
        return ListWindow<TextListItem>::OnCursorButtonDown(position, button);
    }

    bool TextList::OnKey(const KeyEvent& event)
    {
        if (selectedIndexes.Size() != 1)
        {
            return false;
        }
        const int selected = selectedIndexes[0];
        if (event.kind == KeyKind::UP && selected > 0)
        {
            // Deselecting first frees the place: with maxSelected at 1, selecting the new line
            // first would find no room and add nothing.
            SetItemSelected(selected, false);
            SetItemSelected(selected - 1, true);
            return true;
        }
        if (event.kind == KeyKind::DOWN && selected < items.Size() - 1)
        {
            SetItemSelected(selected, false);
            SetItemSelected(selected + 1, true);
            return true;
        }
        // At either end of the list the key is left unhandled, unlike in OnNavigate, which still
        // takes the event.
        return false;
    }

    bool TextList::OnNavigate(const NavigationEvent& event)
    {
        if (!acceptsNavigation || event.kind != 0)
        {
            return false;
        }
        // Has to come before the clamp, whose upper bound would be -1 for a list without lines,
        // below its lower bound.
        if (items.IsEmpty())
        {
            return true;
        }
        const int from = selectedIndexes.IsEmpty() ? 0 : selectedIndexes[0];
        const int target = std::clamp(from + event.directionY, 0, items.Size() - 1);
        ClearSelection();
        SetItemSelected(target, true);
        return true;
    }

    void TextList::Paint(const Point&)
    {
        WindowImpl* impl = GetWindowImpl();
        if (paintsBackdrop && impl != nullptr)
        {
            // A copy, so widening it for the scroll bar leaves itemsArea as it is.
            Rectangle backdrop = itemsArea;
            if (hasScrollBar)
            {
                backdrop.right += scrollBar.thickness;
            }
            impl->PaintTextListBackdrop(this, backdrop);
        }
    }

    void TextList::RegisterFocus()
    {
        RegisterInFocusGroup(this);
    }

    void TextList::OnItemCursorDown(int, const Rectangle&, const Point&, int)
    {
    }

    void TextList::OnItemClicked(int index, const Rectangle&, const Point&, int)
    {
        const float now = g_TimeSystem.GetRealTime();
        const bool isDoubleClick = now - lastClickTime < DOUBLE_CLICK_TIME;
        lastClickTime = now;
        if (IsItemSelected(index))
        {
            if (isMultiSelect)
            {
                SetItemSelected(index, false);
            }
            if (isDoubleClick && parent != nullptr)
            {
                parent->OnChildActivated(this);
            }
            return;
        }
        if (!isMultiSelect)
        {
            // Makes room for the new line, which a maxSelected of 1 would otherwise refuse.
            ClearSelection();
        }
        SetItemSelected(index, true);
    }

    void TextList::OnItemCursorOver(int, const Rectangle&, const Point&)
    {
    }

    void TextList::PaintItem(int index, const Rectangle& itemArea, const Point&)
    {
        if (WindowImpl* impl = GetWindowImpl())
        {
            impl->PaintTextListItem(this, index, itemArea);
        }
    }

    void TextList::OnItemRemoved(int)
    {
        // Removing a line can shift those after it, and the stored indexes would then name other
        // lines. The whole selection is dropped instead of being renumbered.
        ClearSelection();
    }

    void TextList::OnItemsCleared()
    {
        ClearSelection();
    }

    void TextList::OnItemAdded(int index, int width)
    {
        TextListItem& item = items[index];
        WindowImpl* impl = GetWindowImpl();
        const Font* font = g_FontSystem.GetFont(fontIndex);
        const Font::TextFormat format = impl != nullptr ? impl->GetTextListItemTextFormat(item) : Font::TextFormat();
        const int textWidth = width - (impl != nullptr ? impl->GetTextListItemTextOffset() : 0);
        int height = 0;
        if (font != nullptr)
        {
            // A wrapped item without text takes the other branch and so still gets the height of
            // one line.
            if (item.isWrapped && item.text.Get()[0] != 0)
            {
                height = font->CalculateTextRect(textWidth, format, item.text.Get());
            }
            else
            {
                height = font->GetLineHeight() + (format.m_NoDropShadow == 0 ? 1 : 0);
            }
        }
        // A line height of 14, the shadow pixel and a spacing of 2 make 17; without a font only
        // the spacing is left. itemSpacing is read at this moment, so changing it later does not
        // by itself alter the stored height.
        item.height = height + itemSpacing;
    }

    Rectangle TextList::AdjustItemsArea(const Rectangle& shownArea)
    {
        WindowImpl* impl = GetWindowImpl();
        return usesWholeArea || impl == nullptr ? shownArea : impl->GetTextListContentArea(shownArea);
    }

    Brush::Margins TextList::GetScrollBarMargins()
    {
        WindowImpl* impl = GetWindowImpl();
        return impl != nullptr ? impl->GetTextListBackdropMargins() : Brush::Margins();
    }
}
