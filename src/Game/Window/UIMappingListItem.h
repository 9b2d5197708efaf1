#pragma once
// One row of the key bindings list: a category header (category set, no
// input), an input (input set, category -1) or an empty spacer (both -1).
// Rows hold no text, so a repaint always shows the current mappings; every
// row is the definition's itemHeight high.

#include "Engine/Window/ListWindowItem.h"
#include "Game/Window/UIMappingListDef.h"

namespace Kvar
{
    struct UIMappingListItem : public ListWindowItem
    {
        UIMappingListItem() = default;
        UIMappingListItem(const UIMappingListDef* listDef, int categoryIndex, int inputId)
            : def(listDef), category(categoryIndex), userInputId(inputId)
        {
        }

        int GetHeight() const override { return def != nullptr ? def->itemHeight : 0; }

        const UIMappingListDef* def = nullptr;
        int category = -1;
        int userInputId = -1;
    };
}
