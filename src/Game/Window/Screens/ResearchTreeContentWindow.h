#pragma once
// One research field's page of the research screen: one to three subject
// blocks placed where the active player's race puts them, filled from the
// player's research subjects of the field at every rebuild, and the
// prerequisite arrows between them (combat, defense, non-combat and
// diplomacy pages only; found at the rebuild, drawn at every paint). A subject naming a block the page does not have
// reports "ResearchSubject has invalid ResearchWindow block: %s" and is
// skipped. The tab shows the race's field icon and title.
//
// Definition (the page's key of "ResearchScreen"): "blockWindowSharedDef".

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Window/Screens/ResearchArrowType.h"
#include "Game/Window/Screens/ResearchSubjectBlockWindow.h"
#include "Game/Window/TabContentWindow.h"

#include <array>

namespace Kvar
{
    class Entity;
    class IPlayer;
    class IPlayerDef;
    class ResearchTreeSharedDef;

    class ResearchTreeContentWindow final : public TabContentWindow, public Archivable
    {
    public:
        static constexpr int MAX_BLOCKS = 3;

        ResearchTreeContentWindow(int field, int blockCount);
        ~ResearchTreeContentWindow() override;

        void SetUp(const ResearchTreeSharedDef* treeDef, const ResearchSubjectButton::SharedDef* buttonDef,
                   const InGameScreen* screen);
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The player's race data (its research screen layout); NULL for none.
        static const IPlayerDef* GetRaceOf(const IPlayer* player);

        int GetField() const { return m_Field; }
        int GetBlockCount() const { return m_BlockCount; }
        ResearchSubjectBlockWindow& GetBlock(int index) { return m_Blocks[index]; }
        // NULL: every block emptied.
        void Populate(const IPlayer* player);
        // The button that holds the subject, or NULL.
        ResearchSubjectButton* FindButton(const Entity& subject);

        Brush* GetTabButtonIcon() override;
        const char16_t* GetTabButtonText() override;
        void OnAreaChanged() override;
        void PaintContents(const Point& cursorPosition) override;

    private:
        // An arrow found at the rebuild: from the prerequisite's button, of a drawn type.
        struct Arrow
        {
            const ResearchSubjectButton* from = nullptr;
            ResearchArrowType::Enum type = ResearchArrowType::None;
        };

        // Each placed subject's prerequisites are looked up once, here, not at every paint.
        void FindArrows(const IPlayer& player);
        void PaintArrows();

        int m_Field;
        int m_BlockCount;
        const ResearchTreeSharedDef* m_pTreeDef = nullptr;
        ResearchSubjectBlockWindow::SharedDef m_BlockDef;
        std::array<ResearchSubjectBlockWindow, MAX_BLOCKS> m_Blocks;
        // The placed subjects that have prerequisites, and their arrows.
        DynamicVector<Entity*, 1> m_ArrowSources;
        DynamicVector<Arrow, 1> m_Arrows;
    };
}
