/*
 * Builds, places and paints the list of inputs and their mappings. Read fills only the definition;
 * the rows come from Rebuild and the position from OnParentAreaChanged. Rows carry just a category
 * or input number and a pointer to the definition, so PaintItem asks the catalog for names and
 * mappings each time. The catalog is held by reference and has to outlive the list.
 */
#include "Game/Window/UIMappingList.h"

#include "Engine/Archive/Archive.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/UserInputCatalog.h"

namespace Kvar
{
    namespace
    {
        // Queues one piece of text for the painter. Null text queues nothing, so a name that can't
        // be looked up leaves its place blank, and text too long for the record is cut.
        void QueueText(const char16_t* text, const Rectangle& area, int fontIndex, const Color& colour,
                       int horizontalAlignment, int thirdFlag)
        {
            if (text == nullptr)
            {
                return;
            }
            FontTextInfo info;
            info.text.SetTruncated(text);
            info.area = area;
            info.colour = colour;
            info.fontIndex = fontIndex;
            info.format.m_HorizontalAlignment = horizontalAlignment;
            info.format.m_VerticalAlignment = 2;
            info.format.m_ThirdFlag = thirdFlag;
            g_WindowPainter.AddFontText(info);
        }

        const char16_t* LookUp(const char16_t* stringId)
        {
            return stringId != nullptr ? g_StringSystem.GetString(stringId) : nullptr;
        }
    }

    UIMappingList::UIMappingList(const UserInputCatalog& catalog)
        : ListWindow<UIMappingListItem>(u"UIMappingList", true, true), m_Catalog(catalog)
    {
    }

    void UIMappingList::Read(Archive& archive)
    {
        def.Read(archive);
    }

    void UIMappingList::Write(Archive& archive)
    {
        def.Write(archive);
    }

    // Makes all rows anew, going through every input once per category: 20 times 331, or 6620
    // checks. An input whose category lies outside 0 to 19 gets no row.
    void UIMappingList::Rebuild()
    {
        Clear();
        for (int category = 0; category < UserInputCatalog::CATEGORY_COUNT; ++category)
        {
            // The header and the spacer are added even when no input falls into the category, so
            // an empty one still takes two rows.
            AddItem(UIMappingListItem(&def, category, -1));
            for (int input = 0; input < UserInputCatalog::USER_INPUT_COUNT; ++input)
            {
                if (m_Catalog.GetCategory(input) == category && m_Catalog.GetDisplayNameId(input) != nullptr)
                {
                    AddItem(UIMappingListItem(&def, -1, input));
                }
            }
            AddItem(UIMappingListItem(&def, -1, -1));
        }
        // The old index would now name an unrelated row.
        selectedItem = -1;
    }

    void UIMappingList::OnAreaChanged()
    {
        // Set before the base class handles the change, so that it works with the definition's
        // values and not with earlier ones.
        scrollBar.thickness = def.scrollBarWidth;
        scrollBar.wheelStep = def.scrollWheelDelta;
        scrollBar.scrollStep = def.scrollBarDelta;
        ListWindow<UIMappingListItem>::OnAreaChanged();
    }

    void UIMappingList::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Moves a copy, so def.area stays relative and repeated calls don't add up: left 10
            // under a parent at 200 gives 210 every time.
            Rectangle placed = def.area;
            placed.Offset(Point(parent->area.left, parent->area.top));
            SetArea(placed);
        }
    }

    void UIMappingList::Paint(const Point&)
    {
        WindowImpl* impl = GetWindowImpl();
        if (paintsBackdrop && impl != nullptr)
        {
            Rectangle backdrop = itemsArea;
            if (hasScrollBar)
            {
                // Widens the backdrop to reach under the scroll bar: items ending at 300 with a
                // bar 16 thick give a right edge of 316.
                backdrop.right += scrollBar.thickness;
            }
            impl->PaintTextListBackdrop(this, backdrop);
        }
    }

    void UIMappingList::OnItemCursorDown(int, const Rectangle&, const Point&, int)
    {
    }

    void UIMappingList::OnItemClicked(int index, const Rectangle&, const Point&, int)
    {
        // Headers and spacers can be selected too, so a reader of selectedItem must check that the
        // row's userInputId isn't -1.
        selectedItem = index;
    }

    void UIMappingList::OnItemCursorOver(int, const Rectangle&, const Point&)
    {
    }

    void UIMappingList::PaintItem(int index, const Rectangle& itemArea, const Point&)
    {
        const UIMappingListItem& item = items[index];
        const Color white(1.0f, 1.0f, 1.0f, alpha);
        if (index == selectedItem)
        {
            BrushInfo backdrop(def.selectedItemBackdrop.GetBrush(), itemArea, white, BrushDrawMode::Stretch);
            backdrop.isEnabled = IsEnabledRecursive();
            backdrop.isFocused = IsFocused();
            g_WindowPainter.AddBrushItem(backdrop);
        }
        Rectangle textArea = itemArea;
        textArea.left += def.itemTextOffsetFromLeft;
        // A spacer has -1 in both numbers and passes both tests, so it shows at most the selection
        // backdrop.
        if (item.category >= 0)
        {
            QueueText(LookUp(m_Catalog.GetCategoryTextId(item.category)), textArea, def.fontId,
                      g_HUDColor.GetHighlight(alpha), 0, 1);
        }
        else if (item.userInputId >= 0)
        {
            // Splits the row into two columns that meet at one edge. With the row from 100 to 600,
            // an indent of 8 and a nameWidth of 200, the name takes 108 to 308 and the mappings
            // 308 to 600.
            Rectangle nameArea = textArea;
            nameArea.right = textArea.left + def.nameWidth;
            QueueText(LookUp(m_Catalog.GetDisplayNameId(item.userInputId)), nameArea, def.fontId,
                      white, 0, 1);
            Rectangle mappingsArea = textArea;
            mappingsArea.left = nameArea.right;
            FixedString<512> mappings;
            m_Catalog.GetMappingsText(item.userInputId, mappings);
            QueueText(mappings.Get(), mappingsArea, def.fontId, white, 2, 0);
        }
    }

    // Every row is the definition's height whatever the width.
    void UIMappingList::OnItemAdded(int, int)
    {
    }

    Rectangle UIMappingList::AdjustItemsArea(const Rectangle& shownArea)
    {
        WindowImpl* impl = GetWindowImpl();
        // With no WindowImpl the items get the whole shown area, matching the default margins
        // returned below.
        return impl != nullptr ? impl->GetTextListContentArea(shownArea) : shownArea;
    }

    Brush::Margins UIMappingList::GetScrollBarMargins()
    {
        WindowImpl* impl = GetWindowImpl();
        return impl != nullptr ? impl->GetTextListBackdropMargins() : Brush::Margins();
    }
}
