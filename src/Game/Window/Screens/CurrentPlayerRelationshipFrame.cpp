/*
 * Paints one player's portrait, icon, name and, with diplomatic victory on, diplomatic points,
 * then the tubes that link this player to the others in the game. A tube's colour shows the
 * relation that both sides hold. Layout and brushes come from the page's definition, while player
 * data is fetched anew at each paint, so nothing has to be updated when a relation changes. Moving
 * the cursor over the frame fills the shared info card.
 */
#include "Game/Window/Screens/CurrentPlayerRelationshipFrame.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/RelationshipTabContentWindow.h"

namespace Kvar
{
    namespace
    {
        // The race data's picture and theme types of the middle frame.
        constexpr int CURRENT_FRAME_PICTURE_TYPE = 0;
        constexpr int CURRENT_FRAME_THEME_TYPE = 2;
        constexpr int CURRENT_FRAME_TEXT_ALIGNMENT = 2;

        // Takes the area by value, so the definition's relative rectangle stays unchanged and can
        // be moved again at the next paint.
        Rectangle CurrentMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }

        // With no running galaxy the victory counts as off, which hides both the points and their
        // info card.
        bool IsDiplomaticVictoryOn()
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            return galaxy != nullptr && galaxy->GetGalaxySetup().gameOptions.diplomaticVictoryEnabled;
        }
    }

    // hoverArea is relative to the parent's corner and becomes the frame's own area. The other
    // areas read here are relative to the frame's corner and are moved by it in Paint.
    void CurrentPlayerRelationshipFrame::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"hoverArea", hoverArea);
        io.IntRect(u"portraitFrameArea", portraitFrameArea);
        io.IntRect(u"portraitPictureArea", portraitPictureArea);
        io.IntRect(u"portraitDeadOverlayArea", portraitDeadOverlayArea);
        io.IntRect(u"diplomaticPointsArea", diplomaticPointsArea);
        io.IntRect(u"diplomaticPointsLabelArea", diplomaticPointsLabelArea);
        io.SingleLine(u"portraitUnderlay", portraitUnderlay);
        io.SingleLine(u"portraitOverlay", portraitOverlay);
        io.SingleLine(u"portraitOverlayWhenDead", portraitOverlayWhenDead);
        io.SingleLine(u"portraitBackdrop", portraitBackdrop);
        io.IntRect(u"portraitBackdropArea", portraitBackdropArea);
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"nameArea", nameArea);
        io.Enum(u"nameFont", nameFont, FontID{});
        io.Enum(u"diplomacyPointsFont", diplomacyPointsFont, FontID{});
        io.Enum(u"diplomacyPointsLabelFont", diplomacyPointsLabelFont, FontID{});
    }

    void CurrentPlayerRelationshipFrame::Def::Write(Archive&) { Verify(false); }

    CurrentPlayerRelationshipFrame::CurrentPlayerRelationshipFrame(const RelationshipTabContentWindowDef& pageDef,
                                                                   int playerIndex, PlayerScreenInfoCard& card)
        : Window(u"CurrentPlayerRelationshipFrame"), m_PageDef(pageDef), m_PlayerIndex(playerIndex), m_Card(card)
    {
    }

    // Tests the strongest relation first: peace treaty, then cease-fire, then neither.
    Color CurrentPlayerRelationshipFrame::GetTubeColor(int playerIndex, int otherIndex)
    {
        const IPlayer* one = HUDWindowPaint::Player(playerIndex);
        const IPlayer* other = HUDWindowPaint::Player(otherIndex);
        // A relation counts only when each side holds it towards the other. If player 0 has a
        // peace treaty with 1 but 1 has none with 0, the test goes on to the cease-fire, and
        // failing that the colour is negative. A missing player makes both tests fail, which gives
        // the negative colour too.
        const auto mutual = [&](AllianceType::Enum type) {
            return one != nullptr && other != nullptr &&
                   one->IsAllied(otherIndex, type, UISimulationContext::UserInterface) &&
                   other->IsAllied(playerIndex, type, UISimulationContext::UserInterface);
        };
        // The painter's colours lie between 0 and 1; the tubes are opaque.
        Color colour = mutual(AllianceType::PeaceTreaty) ? g_HUDColor.positive
                       : mutual(AllianceType::CeaseFire)  ? Color(111.0f / 255.0f, 133.0f / 255.0f, 0.0f, 1.0f)
                                                          : g_HUDColor.negative;
        colour.a = 1.0f;
        return colour;
    }

    void CurrentPlayerRelationshipFrame::OnParentAreaChanged()
    {
        // Without a parent the offset is zero, so the definition's area is used as it stands.
        SetArea(CurrentMoved(m_PageDef.currentPlayerFrame.hoverArea,
                             parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    bool CurrentPlayerRelationshipFrame::OnCursorOver(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        if (players != nullptr && IsDiplomaticVictoryOn())
        {
            m_Card.ShowDiplomaticPoints(players->GetNormalPlayer(m_PlayerIndex), m_PlayerIndex);
        }
        // The result is true even when no card is shown, so it does not depend on the victory
        // option.
        return true;
    }

    void CurrentPlayerRelationshipFrame::Paint(const Point&)
    {
        IPlayer* player = HUDWindowPaint::Player(m_PlayerIndex);
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        // PaintTubes uses the player system without a check of its own and relies on this return.
        if (player == nullptr || players == nullptr)
        {
            return;
        }
        Def& def = const_cast<Def&>(m_PageDef.currentPlayerFrame);
        const Point corner = area.GetTopLeft();
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(def.portraitUnderlay.GetBrush(), CurrentMoved(def.portraitFrameArea, corner), white);
        HUDWindowPaint::AddBrush(player->GetPictureRef().GetPicture(CURRENT_FRAME_PICTURE_TYPE),
                                 CurrentMoved(def.portraitPictureArea, corner), white);
        // A defeated player gets another overlay in an area of its own; the usual overlay shares
        // the frame area with the underlay.
        if (player->GetVictoryStatus() == IPlayer::VICTORY_LOST)
        {
            HUDWindowPaint::AddBrush(def.portraitOverlayWhenDead.GetBrush(), CurrentMoved(def.portraitDeadOverlayArea, corner),
                                     white);
        }
        else
        {
            HUDWindowPaint::AddBrush(def.portraitOverlay.GetBrush(), CurrentMoved(def.portraitFrameArea, corner), white);
        }
        HUDWindowPaint::AddBrush(def.portraitBackdrop.GetBrush(), CurrentMoved(def.portraitBackdropArea, corner), white);
        // The same colour tints the theme icon and the name, so both identify the player; the
        // portrait brushes are drawn in white.
        const Color playerColour = g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha);
        HUDWindowPaint::AddBrush(player->GetThemeRef().GetTheme(CURRENT_FRAME_THEME_TYPE), CurrentMoved(def.iconArea, corner),
                                 playerColour);
        g_WindowPainter.AddFormattedText(player->GetName().Get(), CurrentMoved(def.nameArea, corner), def.nameFont,
                                         CURRENT_FRAME_TEXT_ALIGNMENT, 0, playerColour);
        if (IsDiplomaticVictoryOn())
        {
            // The goal grows with the number of players: 4 players and a multiplier of 10 would
            // need 40 points.
            const float needed = float(players->GetPlayerCount()) * player->GetDiplomaticVictoryMultiplier();
            FixedString<128> points;
            // The string-table text is itself the format. It has to take two floating-point
            // values, first the points held and then the points needed.
            String::Format(points, HUDWindowPaint::Text(u"IDS_RELATIONSHIPSCREEN_DIPLOMATICVICTORYPOINTS"),
                           double(player->GetDiplomaticPoints()), double(needed));
            const Color normal = g_HUDColor.GetNormal(alpha);
            g_WindowPainter.AddFormattedText(points.Get(), CurrentMoved(def.diplomaticPointsArea, corner),
                                             def.diplomacyPointsFont, CURRENT_FRAME_TEXT_ALIGNMENT, 1, normal);
            g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(u"IDS_DIPLOMACYPOINTS_LABEL"),
                                             CurrentMoved(def.diplomaticPointsLabelArea, corner),
                                             def.diplomacyPointsLabelFont, CURRENT_FRAME_TEXT_ALIGNMENT, 1, normal);
        }
        PaintTubes();
    }

    // Draws a tube for each other player in the game, in slot order, up to MAX_OTHER_PLAYERS. Must
    // run only while a player system exists.
    void CurrentPlayerRelationshipFrame::PaintTubes()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        RelationshipTabContentWindowDef& def = const_cast<RelationshipTabContentWindowDef&>(m_PageDef);
        struct Tube
        {
            BrushRef* tube;
            BrushRef* caps;
        };
        // Entries run parallel to the definition's tubeAreas: the same position picks the brushes
        // here and the rectangle there. Positions 1, 2, 6 and 7 share the side tube and differ
        // only in their area, so both orders have to change together.
        const Tube tubes[RelationshipTabContentWindowDef::MAX_OTHER_PLAYERS] = {
            {&def.leftUpTube, &def.leftUpTubeCaps},       {&def.sideTube, &def.sideTubeCaps},
            {&def.sideTube, &def.sideTubeCaps},           {&def.leftDownTube, &def.leftDownTubeCaps},
            {&def.downTube, &def.downTubeCaps},           {&def.rightDownTube, &def.rightDownTubeCaps},
            {&def.sideTube, &def.sideTubeCaps},           {&def.sideTube, &def.sideTubeCaps},
            {&def.rightUpTube, &def.rightUpTubeCaps}};
        // Tube areas are relative to the page's corner, not to this frame's, because the tubes
        // reach beyond the frame.
        const Point pageCorner = parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0);
        const PlayerSetup& setup = players->GetPlayerSetup();
        int position = 0;
        // The second bound keeps position inside the tube table and tubeAreas.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT && position < RelationshipTabContentWindowDef::MAX_OTHER_PLAYERS; ++i)
        {
            // Skipped slots do not use up a position. For player 0 with slots 1 and 3 in the game
            // and 2 not, player 1 gets position 0 and player 3 gets position 1.
            if (i == m_PlayerIndex || !setup.GetSlot(i).IsInGame())
            {
                continue;
            }
            const Rectangle tubeArea = CurrentMoved(def.tubeAreas[position], pageCorner);
            HUDWindowPaint::AddBrush(tubes[position].tube->GetBrush(), tubeArea, GetTubeColor(m_PlayerIndex, i));
            // The caps go over the same area in plain opaque white, so they keep their own colours
            // whatever the relation. Neither tube nor caps follow the window's alpha.
            HUDWindowPaint::AddBrush(tubes[position].caps->GetBrush(), tubeArea, Color(1.0f, 1.0f, 1.0f, 1.0f));
            ++position;
        }
    }
}
