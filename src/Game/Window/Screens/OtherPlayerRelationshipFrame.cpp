/*
 * Draws one other player's portrait, icon and relationship value, and opens the same relationship
 * in the page's card when the cursor is over the frame. The shared definition gives the hover area
 * relative to the parent and the other areas relative to that hover area. Player data is looked up
 * by index at each paint or hover, so no player pointer is held between calls.
 */
#include "Game/Window/Screens/OtherPlayerRelationshipFrame.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The race data's picture and theme types of an other-player frame.
        constexpr int OTHER_FRAME_PICTURE_TYPE = 4;
        constexpr int OTHER_FRAME_THEME_TYPE = 3;
        constexpr int OTHER_FRAME_TEXT_ALIGNMENT = 2;

        // Takes the rectangle by value, so the definition's own area is not moved.
        Rectangle FrameMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void OtherPlayerRelationshipFrame::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"hoverArea", hoverArea);
        io.IntRect(u"portraitFrameArea", portraitFrameArea);
        io.IntRect(u"portraitPictureArea", portraitPictureArea);
        io.IntRect(u"portraitDeadOverlayArea", portraitDeadOverlayArea);
        io.SingleLine(u"portraitUnderlay", portraitUnderlay);
        io.SingleLine(u"portraitOverlay", portraitOverlay);
        io.SingleLine(u"portraitOverlayWhenDead", portraitOverlayWhenDead);
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"relationshipArea", relationshipArea);
        io.Enum(u"relationshipFont", relationshipFont, FontID{});
    }

    // Definitions are only read; a call to write one fails the check.
    void OtherPlayerRelationshipFrame::Def::Write(Archive&) { Verify(false); }

    // The definition and the card are kept as references, so both must outlive the frame.
    OtherPlayerRelationshipFrame::OtherPlayerRelationshipFrame(const Def& def, int playerIndex, int pagePlayerIndex,
                                                               PlayerScreenInfoCard& card)
        : Window(u"OtherPlayerRelationshipFrame"), m_Def(def), m_PlayerIndex(playerIndex),
          m_PagePlayerIndex(pagePlayerIndex), m_Card(card)
    {
    }

    void OtherPlayerRelationshipFrame::OnParentAreaChanged()
    {
        // The window covers just the hover area, which is what limits where the cursor counts as
        // over it. Without a parent the area is placed from the origin.
        SetArea(FrameMoved(m_Def.hoverArea, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    bool OtherPlayerRelationshipFrame::OnCursorOver(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        if (players != nullptr)
        {
            m_Card.ShowRelationship(players->GetNormalPlayer(m_PlayerIndex), m_PagePlayerIndex);
        }
        // The cursor counts as handled even when there is no player system and the card was left
        // alone.
        return true;
    }

    void OtherPlayerRelationshipFrame::Paint(const Point&)
    {
        IPlayer* player = HUDWindowPaint::Player(m_PlayerIndex);
        // Without a player for the index the whole frame stays undrawn.
        if (player == nullptr)
        {
            return;
        }
        // The cast gives non-const access to the definition's brushes; the areas are still copied
        // by FrameMoved and not changed.
        Def& def = const_cast<Def&>(m_Def);
        // This is the hover area's corner on screen, not the page's. With that corner at (200,
        // 100), an iconArea starting at (10, 5) is drawn from (210, 105).
        const Point corner = area.GetTopLeft();
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(player->GetPictureRef().GetPicture(OTHER_FRAME_PICTURE_TYPE),
                                 FrameMoved(def.portraitPictureArea, corner), white);
        HUDWindowPaint::AddBrush(def.portraitOverlay.GetBrush(), FrameMoved(def.portraitFrameArea, corner), white);
        if (player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            HUDWindowPaint::AddBrush(def.portraitOverlayWhenDead.GetBrush(), FrameMoved(def.portraitDeadOverlayArea, corner),
                                     white);
        }
        // The icon takes the player's display color, while the portrait parts are drawn in white.
        HUDWindowPaint::AddBrush(player->GetThemeRef().GetTheme(OTHER_FRAME_THEME_TYPE), FrameMoved(def.iconArea, corner),
                                 g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha));
        FixedString<32> text;
        // The direction matters: this is the framed player's relationship toward the page's
        // player, not the reverse. A value of 0.456 shows as 0.46.
        String::Format(text, u"%.2f", double(player->GetDiplomacyAI().GetRelationship(m_PagePlayerIndex, true)));
        g_WindowPainter.AddFormattedText(text.Get(), FrameMoved(def.relationshipArea, corner), def.relationshipFont,
                                         OTHER_FRAME_TEXT_ALIGNMENT, 1, white);
    }
}
