#pragma once
// The one card of the empire window's buttons: the button under the cursor
// stores what it is (its kind and the data of that kind) through one of the
// openers, which also show the card in the detailed info card window; the
// window then fills it every frame while the cursor rests there. The fill
// reads the game as it stands at that frame and keeps nothing.

#include "Engine/String/FixedString.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"

namespace Kvar
{
    class Brush;
    class Entity;

    class EmpireWindowInfoCard final : public DetailedInfoCardContextCallback
    {
    public:
        enum Kind
        {
            None = -1,
            Stacked = 0,
            Finder = 1,
            Pinned = 2,
            HotKeyGroup = 3,
            FinderSelection = 4,
            ShowChildren = 5,
        };

        // The finder's first user input; the ten selections follow it.
        static constexpr int FIRST_SELECTION_USER_INPUT = 245;

        void ShowStackedButton(Brush* buttonIcon);
        void ShowFinderButton(Brush* buttonIcon);
        void ShowPinnedButton(Brush* buttonIcon);
        void ShowHotKeyButton(Brush* buttonIcon, int group);
        // The button's name text, the string ID of its description and its
        // selection (0 to 9).
        void ShowSelectEntitiesButton(Brush* buttonIcon, const char16_t* buttonText, const char16_t* descriptionID,
                                      int selection);
        // The tree row's entity and which of its two records the row shows.
        void ShowChildrenButton(Brush* buttonIcon, Entity* row, int rowInfoIndex);

        void FillDetailedInfoCard(InfoCard& card) override;
        bool HasContextChanged() override { return false; }

        int kind = None;
        Brush* icon = nullptr;
        FixedString<256> text;
        FixedString<256> description;
        int hotKeyGroup = -1;
        int selectionValue = -1;
        Entity* node = nullptr;
        int nodeInfoIndex = 0;

    private:
        void Set(int newKind, Brush* buttonIcon);
        void FillHotKeyGroup(InfoCard& card) const;
        void FillFinderSelection(InfoCard& card) const;
    };
}
