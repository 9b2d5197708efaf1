#pragma once
// The full-screen research window: one page per research field (combat,
// defense, non-combat, diplomacy, fleet, artifact; pact bonuses have none)
// of the active player's race. The first four fields get a tab only when
// some research subject of the galaxy has that field; fleet and artifact
// always do. Rebuilt when a simulation starts, when the active player
// changes, after a race change and at the next paint after the race's
// screen data was read again. A cursor release outside the screen (and
// outside the HUD's quick market) closes it.
//
// Definition "ResearchScreen": "tabWindow", "buttonSharedDef",
// "treeSharedDef", then each page's own under "combatContentWindow",
// "defenseContentWindow", "nonCombatContentWindow",
// "diplomacyContentWindow", "fleetContentWindow", "artifactContentWindow".

#include "Game/Research/ResearchField.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/ResearchSubjectButton.h"
#include "Game/Window/Screens/ResearchTreeContentWindow.h"
#include "Game/Window/Screens/ResearchTreeSharedDef.h"

namespace Kvar
{
    class IPlayer;

    class ResearchScreen final : public InGameScreen
    {
    public:
        static constexpr int PAGE_COUNT = 6;

        ResearchScreen();
        ~ResearchScreen() override;

        void Read(Archive& archive) override;

        // From the running game's active player.
        void Rebuild();
        // NULL: no subjects; the tabs follow the fields the player has.
        void Rebuild(const IPlayer* player);
        // -1 without a current tab.
        int GetCurrentField();
        // Fields outside combat to fleet do nothing.
        void SelectField(int field);
        // The page of the field (not pact bonuses), or NULL.
        ResearchTreeContentWindow* GetPageOfField(int field);

        // HUDScreen: the page is the field.
        int GetPage() const override;
        void SetPage(int field) override { SelectField(field); }

        void OnCursorButtonUp(const Point& position, int button) override;
        // Focus input: Enter starts a chat line.
        bool WantsFocusInput(const KeyEvent& event) override { return StartsChatOnEnter(event); }
        void Paint(const Point& cursorPosition) override;

        ResearchSubjectButton::SharedDef buttonSharedDef;
        ResearchTreeSharedDef treeSharedDef;

    private:
        void AddTabs(const IPlayer* player);

        ResearchTreeContentWindow m_Combat{ResearchField::Combat, 3};
        ResearchTreeContentWindow m_Defense{ResearchField::Defense, 1};
        ResearchTreeContentWindow m_NonCombat{ResearchField::NonCombat, 3};
        ResearchTreeContentWindow m_Diplomacy{ResearchField::Diplomacy, 1};
        ResearchTreeContentWindow m_Fleet{ResearchField::Fleet, 2};
        ResearchTreeContentWindow m_Artifact{ResearchField::Artifact, 1};
    };
}
