#pragma once
// One page of the relationships screen: its player in the middle
// (CurrentPlayerRelationshipFrame) and every other player taking part in a
// frame of its own around it, in slot order, each placed by the next entry
// of the definition's "otherPlayerFrame" list. A player without an entry
// gets no frame (the screen reports it once per rebuild). The page owns the
// card its frames fill; its news mark shows the attention animation on its
// tab until the tab is selected or left.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Window/Screens/CurrentPlayerRelationshipFrame.h"
#include "Game/Window/Screens/OtherPlayerRelationshipFrame.h"
#include "Game/Window/TabContentWindow.h"

namespace Kvar
{
    class BrushAnimationSystem;
    class PlayerSystem;

    class RelationshipTabContentWindowDef final : public Archivable
    {
    public:
        static constexpr int MAX_OTHER_PLAYERS = 9;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        CurrentPlayerRelationshipFrame::Def currentPlayerFrame;
        FixedVector<OtherPlayerRelationshipFrame::Def, MAX_OTHER_PLAYERS> otherPlayerFrames;
        BrushRef leftUpTube, rightUpTube, sideTube, leftDownTube, rightDownTube, downTube;
        BrushRef leftUpTubeCaps, rightUpTubeCaps, sideTubeCaps, leftDownTubeCaps, rightDownTubeCaps, downTubeCaps;
        Rectangle tubeAreas[MAX_OTHER_PLAYERS];
        Rectangle legendArea;
        int legendFont = -1;
    };

    class RelationshipTabContentWindow final : public TabContentWindow
    {
    public:
        // The players taking part come from the player system's setup.
        RelationshipTabContentWindow(const RelationshipTabContentWindowDef& def, const PlayerSystem& players,
                                     int playerIndex, BrushAnimationSystem* animations);
        ~RelationshipTabContentWindow() override;

        int GetPlayerIndex() const { return m_PlayerIndex; }
        int GetOtherFrameCount() const { return m_OtherFrames.Size(); }
        OtherPlayerRelationshipFrame& GetOtherFrame(int index) const { return *m_OtherFrames[index]; }
        CurrentPlayerRelationshipFrame& GetCurrentFrame() { return m_CurrentFrame; }
        PlayerScreenInfoCard& GetInfoCard() { return m_InfoCard; }
        // Other players taking part for whom the definition holds no frame.
        int GetMissingFrameCount() const { return m_MissingFrames; }

        Brush* GetTabButtonIcon() override;
        const char16_t* GetTabButtonText() override;
        void OnTabActivated() override { hasNews = false; }
        void OnTabDeactivated() override { hasNews = false; }
        void PaintTabButtonIndicator(const Rectangle& buttonArea) override;
        void Paint(const Point& cursorPosition) override;

        bool hasNews = false;

    private:
        const RelationshipTabContentWindowDef& m_Def;
        int m_PlayerIndex;
        BrushAnimationSystem* m_pAnimations;
        PlayerScreenInfoCard m_InfoCard;
        CurrentPlayerRelationshipFrame m_CurrentFrame;
        FixedVector<OtherPlayerRelationshipFrame*, RelationshipTabContentWindowDef::MAX_OTHER_PLAYERS> m_OtherFrames;
        int m_MissingFrames = 0;
        FixedString<64> m_TabText;
    };
}
