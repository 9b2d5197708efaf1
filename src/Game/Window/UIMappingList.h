#pragma once
// The key bindings list: every user input with a display name, grouped
// under its category (a header row, the inputs in id order, a spacer row),
// each input row showing its name and its current mappings. selectedItem is
// the row last clicked (-1 after a rebuild); the owner reads it to rebind
// that row's input. The backdrop and content area are the text lists'.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/ListWindow.h"
#include "Game/Window/UIMappingListDef.h"
#include "Game/Window/UIMappingListItem.h"

namespace Kvar
{
    class UserInputCatalog;

    class UIMappingList : public ListWindow<UIMappingListItem>, public Archivable
    {
    public:
        explicit UIMappingList(const UserInputCatalog& catalog);
        ~UIMappingList() override = default;

        // Reads the definition.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Rebuild();

        void OnAreaChanged() override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        UIMappingListDef def;
        int selectedItem = -1;

    protected:
        void OnItemCursorDown(int index, const Rectangle& itemArea, const Point& position, int button) override;
        void OnItemClicked(int index, const Rectangle& itemArea, const Point& position, int button) override;
        void OnItemCursorOver(int index, const Rectangle& itemArea, const Point& position) override;
        void PaintItem(int index, const Rectangle& itemArea, const Point& cursorPosition) override;
        void OnItemAdded(int index, int width) override;
        Rectangle AdjustItemsArea(const Rectangle& shownArea) override;
        Brush::Margins GetScrollBarMargins() override;

    private:
        const UserInputCatalog& m_Catalog;
    };
}
