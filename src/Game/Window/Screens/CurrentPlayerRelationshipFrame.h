#pragma once
// The middle of a relationships page: the page player's portrait, theme
// icon, name and, in games with diplomatic victory, its diplomatic points
// against what a victory needs; it also paints the tubes that join the page
// player to each other player, coloured by their treaty: a mutual peace
// treaty "positive", a mutual cease fire (111, 133, 0) / 255, anything else
// "negative", always opaque.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class PlayerScreenInfoCard;
    class RelationshipTabContentWindowDef;

    class CurrentPlayerRelationshipFrame final : public Window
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
            Rectangle diplomaticPointsArea;
            Rectangle diplomaticPointsLabelArea;
            BrushRef portraitUnderlay;
            BrushRef portraitOverlay;
            BrushRef portraitOverlayWhenDead;
            BrushRef portraitBackdrop;
            Rectangle portraitBackdropArea;
            Rectangle iconArea;
            Rectangle nameArea;
            int nameFont = -1;
            int diplomacyPointsFont = -1;
            int diplomacyPointsLabelFont = -1;
        };

        CurrentPlayerRelationshipFrame(const RelationshipTabContentWindowDef& pageDef, int playerIndex,
                                       PlayerScreenInfoCard& card);

        // The colour of the tube between the two players.
        static Color GetTubeColor(int playerIndex, int otherIndex);

        void OnParentAreaChanged() override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

    private:
        void PaintTubes();

        const RelationshipTabContentWindowDef& m_PageDef;
        int m_PlayerIndex;
        PlayerScreenInfoCard& m_Card;
    };
}
