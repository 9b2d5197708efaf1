#pragma once
// One other player around a relationships page's middle: portrait, theme
// icon and that player's relationship toward the page's player. The frame
// answers the cursor inside its "hoverArea" and then opens that
// relationship in the page's card.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class PlayerScreenInfoCard;

    class OtherPlayerRelationshipFrame final : public Window
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle hoverArea;
            Rectangle portraitFrameArea;
            Rectangle portraitPictureArea;
            Rectangle portraitDeadOverlayArea;
            // Read, not drawn.
            BrushRef portraitUnderlay;
            BrushRef portraitOverlay;
            BrushRef portraitOverlayWhenDead;
            Rectangle iconArea;
            Rectangle relationshipArea;
            int relationshipFont = -1;
        };

        OtherPlayerRelationshipFrame(const Def& def, int playerIndex, int pagePlayerIndex, PlayerScreenInfoCard& card);

        int GetPlayerIndex() const { return m_PlayerIndex; }

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

    private:
        const Def& m_Def;
        int m_PlayerIndex;
        int m_PagePlayerIndex;
        PlayerScreenInfoCard& m_Card;
    };
}
