#pragma once
// One block of a research field page: a fixed grid of 20 columns (the
// tiers) by 10 rows of subject buttons, made once with the block; only the
// buttons holding a subject are its children. It paints the race's
// backdrop, the tier indicator, the title and the picture of its block (the
// active player's race data); a block the race gives no information paints
// none of it. On the fleet page a block paints instead the race's picture of
// the player's slot level and value rows: block 0 the capital-ship slots,
// block 1 the ship slots (times the game's fleet supply) and their upkeep,
// each now and, below the last level, at the next one.
//
// Placing a subject outside the grid reports "ResearchWindow GridPoint Not
// Valid: %s"; on a taken cell "ResearchWindow GridPoint Duplication:" with
// both names, and the first subject stays.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Window.h"
#include "Game/Window/Screens/ResearchSubjectButton.h"

#include <array>

namespace Kvar
{
    class Entity;
    class IPlayer;
    class IPlayerDef;
    class InGameScreen;
    class ResearchTreeSharedDef;

    class ResearchSubjectBlockWindow final : public Window
    {
    public:
        static constexpr int GRID_WIDTH = 20;
        static constexpr int GRID_HEIGHT = 10;
        // The fleet page's blocks.
        static constexpr int CAPITAL_SHIP_SLOT_BLOCK = 0;
        static constexpr int SHIP_SLOT_BLOCK = 1;

        // The page's "blockWindowSharedDef".
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle titleArea{};
            int titleFontId = -1;
            Point buttonTopLeftOffset{};
            Point buttonSize{};
            Point buttonSpacing{};
            ResearchSubjectButton::SpecificDef buttonSpecificDef;
            bool isBackdropStretched = false;
        };

        ResearchSubjectBlockWindow() : Window(u"ResearchSubjectBlockWindow") {}
        ~ResearchSubjectBlockWindow() override { Clear(); }

        void SetUp(const ResearchTreeSharedDef* treeDef, int field, const ResearchSubjectButton::SharedDef* buttonDef,
                   const SharedDef* blockDef, int blockIndex, const InGameScreen* screen);
        // Every button loses its subject and stops being a child.
        void Clear();
        // False (reported) when the point is off the grid or taken.
        bool PlaceSubject(const Point& point, Entity& subject);
        ResearchSubjectButton& GetButton(const Point& point) { return m_Buttons[point.y * GRID_WIDTH + point.x]; }

        void OnAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

    private:
        void PaintFleet(const IPlayerDef& race, const IPlayer& player, const Color& colour);
        // One value row of the fleet tree definition's kind.
        void PaintFleetValue(int value, const char16_t* text, const Color& valueColour, const Color& colour);

        const ResearchTreeSharedDef* m_pTreeDef = nullptr;
        const SharedDef* m_pBlockDef = nullptr;
        int m_Field = -1;
        int m_BlockIndex = -1;
        std::array<ResearchSubjectButton, GRID_WIDTH * GRID_HEIGHT> m_Buttons;
    };
}
