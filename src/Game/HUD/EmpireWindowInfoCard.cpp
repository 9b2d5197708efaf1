/*
 * Remembers which empire window button the cursor is on and writes that button's info card on
 * demand. Each opener first clears the record through Set, then stores the data of its own kind
 * and hands this object to the detailed info card window as the callback. The window later calls
 * FillDetailedInfoCard, which picks the content by kind. There is one record for all the buttons,
 * so the last opener called decides what is shown.
 */
#include "Game/HUD/EmpireWindowInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Core/Settings.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInterface.h"

namespace Kvar
{
    namespace
    {
        const char16_t* EmpireCardText(const char16_t* stringID) { return g_StringSystem.GetString(stringID); }

        // Takes two string IDs: the label's ID goes on to GetLine as it is, while the value's ID
        // is looked up here. The label gets the normal colour and the value the highlight colour.
        void EmpireCardAddStatusLine(InfoCard& card, const char16_t* stringID, const char16_t* valueID)
        {
            card.AddLine(InfoCardStringInfo::GetLine(stringID, card.GetNormalColor(),
                                                     InfoCardStringInfo(EmpireCardText(valueID), card.GetHighlightColor())));
        }

        // Expects finished text, not a string ID, so that formatted messages can be passed as well
        // as looked-up strings.
        void EmpireCardAddDescription(InfoCard& card, const char16_t* text) { card.AddMultiLineText(text, card.GetHighlightColor()); }

        // Builds the group anew from the list on each call, so the lines follow the entities'
        // present state and nothing is kept between fills.
        void EmpireCardAddEntityGroupLines(InfoCard& card, const EntityList& entities)
        {
            EntityGroup group;
            group.Build(entities, true);
            group.AddItemLines(card, EntityGroup::CONTENT_HEALTH, true, true);
        }
    }

    // Resets every field, so no data of the previous button can show up under the new kind.
    // Openers must call this before they store their own values, or those would be wiped; -1
    // stands for no group and no selection.
    void EmpireWindowInfoCard::Set(int newKind, Brush* buttonIcon)
    {
        kind = newKind;
        icon = buttonIcon;
        text.Clear();
        description.Clear();
        hotKeyGroup = -1;
        selectionValue = -1;
        node = nullptr;
        nodeInfoIndex = 0;
    }

    // Only the record is set here. The context carries this object as its callback, so the text is
    // made later, in FillDetailedInfoCard.
    void EmpireWindowInfoCard::ShowStackedButton(Brush* buttonIcon)
    {
        Set(Stacked, buttonIcon);
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    void EmpireWindowInfoCard::ShowFinderButton(Brush* buttonIcon)
    {
        Set(Finder, buttonIcon);
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    void EmpireWindowInfoCard::ShowPinnedButton(Brush* buttonIcon)
    {
        Set(Pinned, buttonIcon);
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    void EmpireWindowInfoCard::ShowHotKeyButton(Brush* buttonIcon, int group)
    {
        Set(HotKeyGroup, buttonIcon);
        hotKeyGroup = group;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    // The two strings differ in kind: buttonText is finished text, while descriptionID is looked
    // up only when the card is filled. NULL for either is stored as an empty string.
    void EmpireWindowInfoCard::ShowSelectEntitiesButton(Brush* buttonIcon, const char16_t* buttonText,
                                                        const char16_t* descriptionID, int selection)
    {
        Set(FinderSelection, buttonIcon);
        text = buttonText != nullptr ? buttonText : u"";
        description = descriptionID != nullptr ? descriptionID : u"";
        selectionValue = selection;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    // Stores the entity pointer without owning it; the expanded state is read through it at each
    // fill, not here.
    void EmpireWindowInfoCard::ShowChildrenButton(Brush* buttonIcon, Entity* row, int rowInfoIndex)
    {
        Set(ShowChildren, buttonIcon);
        node = row;
        nodeInfoIndex = rowInfoIndex;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(this));
    }

    void EmpireWindowInfoCard::FillDetailedInfoCard(InfoCard& card)
    {
        switch (kind)
        {
        case Stacked:
            card.AddText(icon, EmpireCardText(u"IDSEmpireWindowInfoCardIsStackedButtonName"));
            EmpireCardAddStatusLine(card, u"IDSEmpireWindowInfoCardIsStackedStatus",
                          g_Settings.GetBool(Settings::Index::IsEmpireWindowStacked)
                              ? u"IDSEmpireWindowInfoCardIsStackedTrue"
                              : u"IDSEmpireWindowInfoCardIsStackedFalse");
            card.AddCategoryGap();
            EmpireCardAddDescription(card, EmpireCardText(u"IDSEmpireWindowInfoCardIsStackedButtonDesc"));
            break;
        case Finder:
            card.AddText(icon, EmpireCardText(u"IDSEmpireWindowInfoCardFinderButtonName"));
            EmpireCardAddDescription(card, EmpireCardText(u"IDSEmpireWindowInfoCardFinderButtonDesc"));
            break;
        case Pinned:
            card.AddText(icon, EmpireCardText(u"IDSEmpireWindowInfoCardIsPinnedButtonName"));
            EmpireCardAddDescription(card, EmpireCardText(u"IDSEmpireWindowInfoCardIsPinnedButtonDesc"));
            break;
        case HotKeyGroup:
            FillHotKeyGroup(card);
            break;
        case FinderSelection:
            FillFinderSelection(card);
            break;
        case ShowChildren:
        {
            card.AddText(icon, EmpireCardText(u"IDSEmpireWindowInfoCardToggleShowChildrenButton"));
            const IEmpireWindow* part = node != nullptr ? node->GetIEmpireWindowPtr() : nullptr;
            // Only records 0 and 1 exist. A missing entity, an entity without the empire window
            // part or an index outside that range counts as collapsed, so the card still gets a
            // valid status line.
            const bool areVisible =
                part != nullptr && nodeInfoIndex >= 0 && nodeInfoIndex < 2 && part->GetInfo(nodeInfoIndex).areChildrenVisible;
            EmpireCardAddStatusLine(card, u"IDSEmpireWindowInfoCardShowChildrenStatus",
                          areVisible ? u"IDSEmpireWindowInfoCardAreChildrenVisibleTrue"
                                     : u"IDSEmpireWindowInfoCardAreChildrenVisibleFalse");
            card.AddCategoryGap();
            EmpireCardAddDescription(card, EmpireCardText(u"IDSEmpireWindowInfoCardToggleShowChildrenButtonDesc"));
            break;
        }
        // None and unknown kinds add nothing, which leaves the card as it was passed in.
        default:
            break;
        }
    }

    // Shows the title, then either the group's contents or a message that it is empty.
    void EmpireWindowInfoCard::FillHotKeyGroup(InfoCard& card) const
    {
        FixedString<256> title;
        String::Format(title, EmpireCardText(u"IDSEmpireWindowInfoCardHotKeyButtonFormat"), hotKeyGroup);
        card.AddText(icon, title.Get());
        // Groups run from 0 to 9, and the check keeps other numbers from reaching GetGroup. The
        // title is already added by then, so a group of 10 gives a card with a title only.
        if (hotKeyGroup < 0 || hotKeyGroup >= 10)
        {
            return;
        }
        const EntityList& group = g_UserInterface.GetHotKeyGroups().GetGroup(hotKeyGroup);
        if (group.IsEmpty())
        {
            FixedString<256> none;
            String::Format(none, EmpireCardText(u"IDSEmpireWindowInfoCardHotKeyButtonNoEntities"), hotKeyGroup);
            EmpireCardAddDescription(card, none.Get());
            return;
        }
        EmpireCardAddEntityGroupLines(card, group);
    }

    // Adds the name and description, then the entities the button would find, and last the user
    // input that belongs to the selection.
    void EmpireWindowInfoCard::FillFinderSelection(InfoCard& card) const
    {
        card.AddText(icon, text.Get());
        // An empty ID is not looked up; the description is then passed on as empty text.
        EmpireCardAddDescription(card, description.IsEmpty() ? u"" : EmpireCardText(description.Get()));
        card.AddCategoryGap();
        EntityList found;
        // Without an empire window, or with a selection outside 0 to 9, the list stays empty and
        // the card falls through to the "no entities" text below.
        if (const EmpireWindow* window = g_HUD.GetEmpireWindow(); window != nullptr && selectionValue >= 0 &&
                                                                   selectionValue < 10)
        {
            window->GetEntitiesForSelectionType(found, selectionValue);
        }
        if (found.IsEmpty())
        {
            card.AddMultiLineText(EmpireCardText(u"IDSEmpireWindowInfoCardSelectEntitiesButtonNoEntities"), card.GetSubValueColor());
            card.AddCategoryGap();
        }
        else
        {
            EmpireCardAddEntityGroupLines(card, found);
        }
        // The input ID below is computed from the selection, so a value outside 0 to 9 must stop
        // here or it would name an unrelated input. The name, description and entity lines are
        // already on the card at this point.
        if (!VerifyText(selectionValue >= 0 && selectionValue < 10, u"false"))
        {
            return;
        }
        // The ten quick-select inputs follow one another in the selection values' order.
        UserInputInfoCard record(card, card.GetAlpha(), UserInputID::SelectOwnedColonyShips + selectionValue, -1);
        // For example, a selection of 3 describes the input with the ID SelectOwnedColonyShips +
        // 3. Inserting or reordering inputs within those ten would put the wrong input on the
        // card.
        UserInputInfoCard::Fill(record);
    }
}
