/*
 * Builds, paints and tears down one player's page of relationship frames. The constructor walks
 * the player slots and pairs each other player in the game with the next unused frame entry of the
 * definition; the middle frame and these frames become child windows that share the page's one
 * info card. The page keeps only a player index and looks the player up again for its tab's icon
 * and text, so both cope with a player that is gone. The definition is held by reference and must
 * outlive the page.
 */
#include "Game/Window/Screens/RelationshipTabContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The race data's theme type of a page's tab.
        constexpr int PAGE_TAB_THEME_TYPE = 0;
        constexpr int PAGE_LEGEND_ALIGNMENT = 2;

        // Indexed like tubeAreas, so the order counts: tubeAreas[0] is read from
        // "otherPlayerOneTubeArea" and tubeAreas[8] from "otherPlayerNineTubeArea".
        constexpr const char16_t* TUBE_AREA_KEYS[RelationshipTabContentWindowDef::MAX_OTHER_PLAYERS] = {
            u"otherPlayerOneTubeArea",   u"otherPlayerTwoTubeArea",   u"otherPlayerThreeTubeArea",
            u"otherPlayerFourTubeArea",  u"otherPlayerFiveTubeArea",  u"otherPlayerSixTubeArea",
            u"otherPlayerSevenTubeArea", u"otherPlayerEightTubeArea", u"otherPlayerNineTubeArea"};
    }

    void RelationshipTabContentWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"currentPlayerFrame", currentPlayerFrame);
        io.Counted(u"otherPlayersCount", u"otherPlayerFrame", otherPlayerFrames);
        io.SingleLine(u"leftUpTube", leftUpTube);
        io.SingleLine(u"rightUpTube", rightUpTube);
        io.SingleLine(u"sideTube", sideTube);
        io.SingleLine(u"leftDownTube", leftDownTube);
        io.SingleLine(u"rightDownTube", rightDownTube);
        io.SingleLine(u"downTube", downTube);
        io.SingleLine(u"leftUpTubeCaps", leftUpTubeCaps);
        io.SingleLine(u"rightUpTubeCaps", rightUpTubeCaps);
        io.SingleLine(u"sideTubeCaps", sideTubeCaps);
        io.SingleLine(u"leftDownTubeCaps", leftDownTubeCaps);
        io.SingleLine(u"rightDownTubeCaps", rightDownTubeCaps);
        io.SingleLine(u"downTubeCaps", downTubeCaps);
        for (int i = 0; i < MAX_OTHER_PLAYERS; ++i)
        {
            io.IntRect(TUBE_AREA_KEYS[i], tubeAreas[i]);
        }
        io.IntRect(u"legendArea", legendArea);
        io.Enum(u"legendFont", legendFont, FontID{});
    }

    // The definition is only ever read; a write reports a failed check and stores nothing.
    void RelationshipTabContentWindowDef::Write(Archive&) { Verify(false); }

    // m_InfoCard is declared before m_CurrentFrame in the class and so is built first; keep that
    // order, since the frame is handed the card in its constructor.
    RelationshipTabContentWindow::RelationshipTabContentWindow(const RelationshipTabContentWindowDef& def,
                                                               const PlayerSystem& players, int playerIndex,
                                                               BrushAnimationSystem* animations)
        : TabContentWindow(u"PlayerTabContentWindow"), m_Def(def), m_PlayerIndex(playerIndex), m_pAnimations(animations),
          m_CurrentFrame(def, playerIndex, m_InfoCard)
    {
        AddChild(&m_CurrentFrame);
        const PlayerSetup& setup = players.GetPlayerSetup();
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            if (i == playerIndex || !setup.GetSlot(i).IsInGame())
            {
                continue;
            }
            // Never a frame from an entry the definition does not hold.
            const int entry = m_OtherFrames.Size();
            // The entry is the number of frames made so far, not the slot, so skipped slots use up
            // no entry. For the page of player 2 with slots 0 to 3 in the game, slots 0, 1 and 3
            // take entries 0, 1 and 2. As both lists hold at most MAX_OTHER_PLAYERS, this check
            // also keeps the Add below within its capacity.
            if (entry >= def.otherPlayerFrames.Size())
            {
                // The loop goes on, so the count ends up covering every player left without a
                // frame.
                ++m_MissingFrames;
                continue;
            }
            OtherPlayerRelationshipFrame* frame =
                new OtherPlayerRelationshipFrame(def.otherPlayerFrames[entry], i, playerIndex, m_InfoCard);
            // The list owns the frame; the destructor deletes it.
            m_OtherFrames.Add(frame);
            AddChild(frame);
        }
    }

    RelationshipTabContentWindow::~RelationshipTabContentWindow()
    {
        for (OtherPlayerRelationshipFrame* frame : m_OtherFrames)
        {
            // Each frame leaves the child list before it is deleted, so that the list never holds
            // a freed window.
            RemoveChild(frame);
            delete frame;
        }
        m_OtherFrames.Clear();
        // The middle frame is a member and is destroyed before the base class, which must not
        // still list it as a child by then.
        RemoveChild(&m_CurrentFrame);
    }

    Brush* RelationshipTabContentWindow::GetTabButtonIcon()
    {
        IPlayer* player = HUDWindowPaint::Player(m_PlayerIndex);
        return player != nullptr ? player->GetThemeRef().GetTheme(PAGE_TAB_THEME_TYPE) : nullptr;
    }

    const char16_t* RelationshipTabContentWindow::GetTabButtonText()
    {
        const IPlayer* player = HUDWindowPaint::Player(m_PlayerIndex);
        // Cleared first, so that a missing player gives an empty text and not the name from an
        // earlier call. The text lives in a member because the caller gets a pointer into it; the
        // next call overwrites it.
        m_TabText.Clear();
        if (player != nullptr)
        {
            m_TabText.SetTruncated(player->GetName().Get());
        }
        return m_TabText.Get();
    }

    void RelationshipTabContentWindow::PaintTabButtonIndicator(const Rectangle& buttonArea)
    {
        if (!hasNews || m_pAnimations == nullptr)
        {
            return;
        }
        // There may be no current frame brush, and then nothing is drawn.
        if (const Brush* frame = m_pAnimations->GetCurrentFrameBrush(BrushAnimationType::PlayerTabButtonAttentionIndicator))
        {
            // The painter never changes a brush; it only takes them without const.
            g_WindowPainter.AddBrush(const_cast<Brush*>(frame), buttonArea, GetColor());
        }
    }

    void RelationshipTabContentWindow::Paint(const Point&)
    {
        // A copy is moved, because the definition is shared and an offset applied to it would add
        // up with every paint. A legend starting at x 10 on a page whose left edge is 200 is drawn
        // from x 210.
        Rectangle legend = m_Def.legendArea;
        legend.Offset(area.GetTopLeft());
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(u"IDS_RELATIONSHIPSCREEN_SUBTITLE"), legend, m_Def.legendFont,
                                         PAGE_LEGEND_ALIGNMENT, 1, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
    }
}
