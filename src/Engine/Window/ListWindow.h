/*
 * Lays items out as a vertical stack and maps the scroll position to the items that meet the shown
 * area. Adding, removing, clearing and resizing bring totalItemHeight up to date and then go
 * through UpdateScrollRange, which refits the bar and finds the first visible item again. Painting
 * and the cursor events share one walk that starts at that cached item and calls the derived
 * list's hooks. The cache holds only for the position it was computed from, so code that sets
 * scrollBar.position directly has to call OnScrollPositionChanged afterwards, as ScrollToItem
 * does.
 */
#pragma once
// The toolkit's scrolling list: items of varying height in a clipped area
// with an optional vertical scroll bar. The list turns the scroll position
// into the first visible item, walks the visible items for painting and for
// cursor events and leaves what an item is and how it looks to the derived
// list (the hooks after Window's). It holds at most 10,000 items: adding one
// more drops the last.
//
// The scroll bar's range is the items' summed height, its page the items
// area's height; the bar is a member and always exists (the wheel scrolls a
// list without a visible bar too), but is a child only with hasScrollBar.

#include "Engine/Render/ViewportChange.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/ScrollBarCallback.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"

#include <algorithm>

namespace Kvar
{
    // Item has to offer GetHeight, and the height may change only inside OnItemAdded: the total is
    // kept by adding and subtracting heights, so a change elsewhere leaves it wrong until the next
    // full layout.
    template <class Item>
    class ListWindow : public Window, public ScrollBarCallback
    {
    public:
        static constexpr int MAX_ITEM_COUNT = 10000;

        ListWindow(const char16_t* windowName, bool withScrollBar, bool withBackdrop)
            : Window(windowName), hasScrollBar(withScrollBar), paintsBackdrop(withBackdrop),
              scrollBar(u"InternalScrollBar", 1)
        {
            scrollBar.callback = this;
            if (hasScrollBar)
            {
                AddChild(&scrollBar);
            }
        }
        ~ListWindow() override = default;

        // The item is stored first because OnItemAdded finds it by index and has to set its height
        // before the total reads it. At the limit the last item goes through RemoveItem, so its
        // hook runs and its height leaves the total; the count drops to 9,999 and returns to
        // 10,000.
        Item& AddItem(const Item& item)
        {
            if (items.Size() >= MAX_ITEM_COUNT)
            {
                RemoveItem(MAX_ITEM_COUNT - 1);
            }
            items.Add(item);
            const int index = items.Size() - 1;
            OnItemAdded(index, GetItemsWidth());
            totalItemHeight += items[index].GetHeight();
            UpdateScrollRange();
            return items[index];
        }

        void RemoveItem(int index)
        {
            if (!IsItemIndex(index))
            {
                return;
            }
            // The hook runs while the item is still at this index; after the erase the later items
            // have moved down by one.
            OnItemRemoved(index);
            totalItemHeight -= items[index].GetHeight();
            items.Erase(items.Begin() + index);
            UpdateScrollRange();
        }

        Item& GetItem(int index) { return items[index]; }
        const Item& GetItem(int index) const { return items[index]; }
        int GetItemCount() const { return items.Size(); }

        Rectangle GetItemsArea() { return AdjustItemsArea(itemsArea); }

        void Clear()
        {
            // OnItemRemoved is not called for the items here, so a derived list that releases
            // something per item has to do it in this hook too, while the items still exist.
            OnItemsCleared();
            items.Clear();
            totalItemHeight = 0;
            UpdateScrollRange();
        }

        void UpdateScrollRange()
        {
            VerifyText(totalItemHeight >= 0, u"m_TotalItemHeight >= 0");
            const Rectangle shown = GetItemsArea();
            scrollBar.minimum = 0;
            scrollBar.maximum = totalItemHeight;
            // std::clamp needs an upper bound that is not below the lower one, which the inner max
            // ensures even for a negative total.
            scrollBar.position = std::clamp(scrollBar.position, 0, std::max(0, totalItemHeight));
            // Items shorter than the area make the page equal the range: a total of 60 in an area
            // of 100 gives 60 for both.
            scrollBar.pageSize = std::min(shown.bottom - shown.top, totalItemHeight);
            UpdateFirstVisibleItem();
        }

        // Scrolls just enough to show the whole item: a low item's bottom
        // goes to the area's bottom, a high item's top to the area's top.
        void ScrollToItem(int index)
        {
            const Rectangle shown = GetItemsArea();
            const int h = shown.bottom - shown.top;
            if (h <= 0 || !IsItemIndex(index))
            {
                return;
            }
            int top = 0;
            for (int i = 0; i < index; ++i)
            {
                top += items[i].GetHeight();
            }
            const int height = items[index].GetHeight();
            int newPosition = top;
            // The item starts at or below the first visible one. With an area of 100, items of 30
            // and the list at its top, item 4 starts at 120, which is not less than 70, so the
            // position becomes 120 - 70 = 50 and the item's bottom, 150, meets the area's bottom.
            if (top >= firstVisibleOffset)
            {
                if (top < firstVisibleOffset + (h - height))
                {
                    return;
                }
                newPosition = top - (h - height);
            }
            scrollBar.position = newPosition;
            OnScrollPositionChanged(&scrollBar);
        }

        void OnScrollPositionChanged(ScrollBar* bar) override
        {
            VerifyText(bar == &scrollBar, u"scrollBar == &m_ScrollBar");
            UpdateFirstVisibleItem();
        }

        void OnAreaChanged() override
        {
            if (hasScrollBar)
            {
                const Brush::Margins m = GetScrollBarMargins();
                scrollBar.SetArea(Rectangle(area.right - m.right - scrollBar.thickness, area.top + m.top,
                                            area.right - m.right, area.bottom - m.bottom));
                itemsArea = Rectangle(area.left, area.top, scrollBar.area.left + m.right, area.bottom);
            }
            else
            {
                itemsArea = area;
            }
            // An item's height may depend on the width, so every item is laid out again and the
            // total is rebuilt from zero. OnItemAdded therefore runs repeatedly for the same item
            // and must not assume that it is new.
            totalItemHeight = 0;
            const int width = GetItemsWidth();
            for (int i = 0; i < items.Size(); ++i)
            {
                OnItemAdded(i, width);
                totalItemHeight += items[i].GetHeight();
            }
            UpdateScrollRange();
        }

        bool OnCursorButtonDown(const Point& position, int button) override
        {
            WalkVisibleItems(Walk::CursorDown, position, button);
            return true;
        }

        bool OnCursorButtonClicked(const Point& position, int button) override
        {
            WalkVisibleItems(Walk::Clicked, position, button);
            return true;
        }

        bool OnCursorOver(const Point& position) override
        {
            WalkVisibleItems(Walk::CursorOver, position, -1);
            return true;
        }

        bool OnScrollWheel(const Point&, float delta) override
        {
            scrollBar.Scroll(delta);
            return true;
        }

        void PaintContents(const Point& cursorPosition) override
        {
            if (clipsContents)
            {
                // What was queued before is drawn under the old viewport,
                // the items under theirs.
                g_WindowPainter.Flush();
                ViewportChange viewport(GetItemsArea(), 0.0f, 1.0f);
                const bool isChanged = viewport.Start();
                WalkVisibleItems(Walk::Paint, cursorPosition, -1);
                g_WindowPainter.Flush();
                if (isChanged)
                {
                    viewport.Stop();
                }
            }
            else
            {
                WalkVisibleItems(Walk::Paint, cursorPosition, -1);
            }
            if (WindowDebugOptions::Get().IsWindowOutlineShown())
            {
                g_WindowPainter.AddRectangleBorder(GetItemsArea(), Color(1.0f, 1.0f, 1.0f, 1.0f), 2);
            }
        }

        bool clipsContents = true;
        bool hasScrollBar;
        bool paintsBackdrop;
        ScrollBar scrollBar;
        Rectangle itemsArea;
        DynamicVector<Item, 1> items;
        int totalItemHeight = 0;
        int firstVisibleIndex = 0;
        // The summed height of the items before firstVisibleIndex, counted from the start of the
        // list and not from the scroll position.
        int firstVisibleOffset = 0;

    protected:
        virtual void OnItemCursorDown(int index, const Rectangle& itemArea, const Point& position, int button) = 0;
        virtual void OnItemClicked(int index, const Rectangle& itemArea, const Point& position, int button) = 0;
        virtual void OnItemCursorOver(int index, const Rectangle& itemArea, const Point& position) = 0;
        virtual void PaintItem(int index, const Rectangle& itemArea, const Point& cursorPosition) = 0;
        virtual void OnItemRemoved(int) {}
        virtual void OnItemsCleared() {}
        // Sets the new item's height for the width.
        virtual void OnItemAdded(int index, int width) = 0;
        virtual Rectangle AdjustItemsArea(const Rectangle& shownArea) { return shownArea; }
        virtual Brush::Margins GetScrollBarMargins() { return Brush::Margins(); }

        bool IsItemIndex(int index) const
        {
            const bool isAboveZero = VerifyText(index >= 0, u"i >= 0");
            const bool isBelowSize = VerifyText(index < items.Size(), u"i < m_CurrentSize");
            return isAboveZero && isBelowSize;
        }

    private:
        enum class Walk
        {
            Paint,
            CursorDown,
            Clicked,
            CursorOver,
        };

        int GetItemsWidth()
        {
            const Rectangle shown = GetItemsArea();
            return shown.right - shown.left;
        }

        void UpdateFirstVisibleItem()
        {
            firstVisibleIndex = 0;
            firstVisibleOffset = 0;
            // With heights 30, 50 and 20 and a position of 40, item 0 ends at 30 and is passed,
            // while item 1 ends at 80 and stays: index 1, offset 30. A position at or past the
            // total leaves the index one past the last item, and a walk then visits nothing.
            while (firstVisibleIndex < items.Size() &&
                   scrollBar.position >= firstVisibleOffset + items[firstVisibleIndex].GetHeight())
            {
                firstVisibleOffset += items[firstVisibleIndex].GetHeight();
                ++firstVisibleIndex;
            }
        }

        void WalkVisibleItems(Walk kind, const Point& point, int button)
        {
            const Rectangle shown = GetItemsArea();
            // An offset of 30 and a position of 40 start the first item 10 above the area, which
            // is the part of it already scrolled out.
            int y = shown.top + firstVisibleOffset - scrollBar.position;
            for (int index = firstVisibleIndex; y < shown.bottom && index < items.Size(); ++index)
            {
                // Only the bottom is cut to the area; the top may lie above it. A cut item also
                // ends the loop, because y then equals shown.bottom.
                const Rectangle itemArea(shown.left, y, shown.right,
                                         std::min(y + items[index].GetHeight(), shown.bottom));
                // Without the clipping viewport an item that begins above the area would paint
                // outside it, so it is left out whole, for the cursor events as well as for
                // painting.
                const bool isSkipped = !clipsContents && y < shown.top;
                const bool isUnderPoint = itemArea.left <= point.x && point.x <= itemArea.right &&
                                          itemArea.top <= point.y && point.y <= itemArea.bottom;
                if (!isSkipped)
                {
                    switch (kind)
                    {
                    case Walk::Paint: PaintItem(index, itemArea, point); break;
                    case Walk::CursorDown:
                        if (isUnderPoint)
                        {
                            OnItemCursorDown(index, itemArea, point, button);
                        }
                        break;
                    case Walk::Clicked:
                        if (isUnderPoint)
                        {
                            OnItemClicked(index, itemArea, point, button);
                        }
                        break;
                    case Walk::CursorOver:
                        if (isUnderPoint)
                        {
                            OnItemCursorOver(index, itemArea, point);
                        }
                        break;
                    }
                }
                // The rectangle was computed before the hook ran, so this step does not read an
                // item that the hook may have removed.
                y = itemArea.bottom;
            }
        }
    };
}
