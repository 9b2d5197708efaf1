#pragma once
// The backdrop every player page shows and, on another player's page, that
// player's relationship toward the local player as a number and as an
// indicator sliding along a bar from 0 (left end) to twice the player's
// "maxRelationship" (right end). The indicator never leaves the bar: a
// relationship at or below 0, or a "maxRelationship" of 0 or less, puts it
// at the left end, anything past the range at the right end.
// Resting the cursor on another player's panel opens that player's
// relationship toward the local player in the page's card.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class PlayerScreenInfoCard;

    class PlayerHappinessWindow final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            Rectangle textArea;
            Rectangle barArea;
            Point barIndicatorSize{};
            int textFontId = -1;
            BrushRef backdropForAIPlayer;
            BrushRef backdropForHumanPlayer;
            BrushRef overlay;
            BrushRef barIndicator;
        };

        // The card is the page's (none: the hover shows nothing).
        PlayerHappinessWindow(const Def& def, int pagePlayerIndex, PlayerScreenInfoCard* card = nullptr);

        // Whole pixels from the bar's left edge to the indicator's.
        static int GetIndicatorOffset(float relationship, float maxRelationship, int travel);
        // Empty on the local player's own page or without a running game.
        Rectangle GetIndicatorArea(float relationship, float maxRelationship) const;

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

    private:
        const Def& m_Def;
        int m_PagePlayerIndex;
        PlayerScreenInfoCard* m_pCard;
    };
}
