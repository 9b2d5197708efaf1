/*
 * Shows the page of one player, chosen by index, and supplies the icon, colour, text and news mark
 * for its tab button. The definition is read from an archive, and the constructor hands its parts
 * to the child windows that make up the page. Each paint first works out from the open flags and
 * the local player which children are visible, then paints the portrait, name and alliances
 * backdrop to match. The open pact panel and the open composer each replace the normal content,
 * and activating the tab closes both. The player is looked up again whenever needed, so the page
 * copes with there being no game or no such player.
 */
#include "Game/Window/Screens/PlayerTabContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerPictureType.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    namespace
    {
        // Goes through the player's entity, since the player interface hangs on it. The result is
        // null when the index has no entity, so callers test it before use.
        IPlayer* PageFindPlayer(const PlayerSystem& players, int playerIndex)
        {
            Entity* entity = players.GetNormalPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }
        constexpr int PAGE_WHITE = 135;

        // Buttons take their definitions without const (the window kit's records are read in place).
        PlayerTabContentWindowDef& MutableDef(const PlayerTabContentWindowDef& def)
        {
            // Writing through the result is defined only if the definition object was not itself
            // created const.
            return const_cast<PlayerTabContentWindowDef&>(def);
        }

        // Takes the rectangle by value, so the definition's own area stays as read. With the page
        // at (100, 50), an area starting at (10, 20) ends up starting at (110, 70).
        Rectangle PageMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }

        // A definition may leave a brush without an image; a null brush then paints nothing
        // instead of reaching the painter.
        void PagePaintIn(Brush* brush, const Rectangle& area, const Color& colour)
        {
            if (brush != nullptr)
            {
                g_WindowPainter.AddBrush(brush, area, colour);
            }
        }
    }

    // The strings are the names the data uses, so changing one here needs the same change in the
    // data. The portrait, name and backdrop areas are relative to the page: painting adds the
    // page's top left corner to them.
    void PlayerTabContentWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"portraitFrameArea", portraitFrameArea);
        io.IntRect(u"portraitPictureArea", portraitPictureArea);
        io.SingleLine(u"portraitUnderlay", portraitUnderlay);
        io.SingleLine(u"portraitOverlay", portraitOverlay);
        io.SingleLine(u"portraitOverlayWhenDead", portraitOverlayWhenDead);
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"nameArea", nameArea);
        io.Enum(u"nameFont", nameFont, FontID{});
        io.Object(u"rankingWindowDef", rankingWindowDef);
        io.Object(u"tradeResourcesWindowDef", tradeResourcesWindowDef);
        io.IntRect(u"alliancesBackdropArea", alliancesBackdropArea);
        io.SingleLine(u"alliancesBackdrop", alliancesBackdrop);
        io.Object(u"allianceWindowSharedDef", allianceWindowSharedDef);
        io.Object(u"ceaseFireAllianceWindowDef", ceaseFireAllianceWindowDef);
        io.Object(u"peaceTreatyAllianceWindowDef", peaceTreatyAllianceWindowDef);
        io.Object(u"tradeAllianceWindowDef", tradeAllianceWindowDef);
        io.Object(u"externalVisionAllianceWindowDef", externalVisionAllianceWindowDef);
        io.Object(u"internalVisionAllianceWindowDef", internalVisionAllianceWindowDef);
        io.Object(u"managePactsWindowDef", managePactsWindowDef);
        io.Object(u"goToWarWindowDef", goToWarWindowDef);
        io.Object(u"offerMissionWindowDef", offerMissionWindowDef);
        io.Object(u"happinessWindowDef", happinessWindowDef);
        io.Object(u"questWindowDef", questWindowDef);
        io.Object(u"createMissionWindowDef", createMissionWindowDef);
        io.Object(u"playerScreenManagePactsDef", playerScreenManagePactsDef);
    }

    // The five alliance windows share one common definition and differ in their own definition and
    // alliance type; their order here is the index GetAllianceWindow takes, from 0 for cease-fire
    // to 4 for internal vision. The mission offer, happiness and quest windows are all given the
    // same m_InfoCard, which is how the destructor can recognise a card of this page by one
    // address.
    PlayerTabContentWindow::PlayerTabContentWindow(const PlayerTabContentWindowDef& def, int playerIndex,
                                                   const InGameScreen* screen)
        : TabContentWindow(u"PlayerTabContentWindow"), isComposerOpen(m_MissionOffer.isComposerOpen), m_Def(def),
          m_PlayerIndex(playerIndex), m_pScreen(screen), m_Ranking(def.rankingWindowDef, playerIndex),
          m_TradeResources(const_cast<PlayerTabContentWindowDef&>(def).tradeResourcesWindowDef, *this),
          m_AllianceWindows{
              {u"ceaseFireAllianceWindow", *this, MutableDef(def).allianceWindowSharedDef, def.ceaseFireAllianceWindowDef,
               AllianceType::CeaseFire},
              {u"peaceTreatyAllianceWindow", *this, MutableDef(def).allianceWindowSharedDef,
               def.peaceTreatyAllianceWindowDef, AllianceType::PeaceTreaty},
              {u"tradeAllianceWindow", *this, MutableDef(def).allianceWindowSharedDef, def.tradeAllianceWindowDef,
               AllianceType::Trade},
              {u"externalVisionAllianceWindow", *this, MutableDef(def).allianceWindowSharedDef,
               def.externalVisionAllianceWindowDef, AllianceType::ExternalVision},
              {u"internalVisionAllianceWindow", *this, MutableDef(def).allianceWindowSharedDef,
               def.internalVisionAllianceWindowDef, AllianceType::InternalVision}},
          m_GoToWar(*this, MutableDef(def).goToWarWindowDef),
          m_MissionOffer(playerIndex, false, &m_InfoCard, MutableDef(def).createMissionWindowDef,
                         MutableDef(def).offerMissionWindowDef, screen),
          m_Happiness(def.happinessWindowDef, playerIndex, &m_InfoCard),
          m_Quest(MutableDef(def).questWindowDef, *this, m_InfoCard),
          m_ManagePacts(u"managePactsWindow", *this, MutableDef(def).managePactsWindowDef, isPactPanelOpen, true, false),
          m_PactPanel(MutableDef(def).playerScreenManagePactsDef, MutableDef(def).allianceWindowSharedDef, *this,
                      isPactPanelOpen)
    {
        // The children are members, added by address, so each one added here needs its RemoveChild
        // in the destructor. Children added later cover earlier ones, which is why the pact panel
        // and the composer come last.
        AddChild(&m_Ranking);
        AddChild(&m_TradeResources);
        for (PlayerAllianceWindow& alliance : m_AllianceWindows)
        {
            AddChild(&alliance);
        }
        AddChild(&m_GoToWar);
        AddChild(&m_MissionOffer.GetOfferWindow());
        AddChild(&m_Happiness);
        AddChild(&m_Quest);
        AddChild(&m_ManagePacts);
        AddChild(&m_PactPanel);
        AddChild(&m_MissionOffer.GetComposer());
    }

    // Takes the children out in the reverse of the order they were added. This has to happen in
    // the body: the members are destroyed right after it and the base class after them, so a child
    // left in would be a pointer to a destroyed window.
    PlayerTabContentWindow::~PlayerTabContentWindow()
    {
        // The card window fills its card every frame: it must not keep this page's.
        if (g_DetailedInfoCardWindow.GetContext().m_pCallback == static_cast<DetailedInfoCardContextCallback*>(&m_InfoCard))
        {
            // Hides the card only if its callback is this page's; a card that belongs to something
            // else stays up.
            g_DetailedInfoCardWindow.Hide();
        }
        RemoveChild(&m_MissionOffer.GetComposer());
        RemoveChild(&m_PactPanel);
        RemoveChild(&m_ManagePacts);
        RemoveChild(&m_Quest);
        RemoveChild(&m_Happiness);
        RemoveChild(&m_MissionOffer.GetOfferWindow());
        RemoveChild(&m_GoToWar);
        // The index must be signed: the loop ends when i reaches -1, and an unsigned i would
        // always pass the test.
        for (int i = ALLIANCE_WINDOW_COUNT - 1; i >= 0; --i)
        {
            RemoveChild(&m_AllianceWindows[i]);
        }
        RemoveChild(&m_TradeResources);
        RemoveChild(&m_Ranking);
    }

    PlayerAllianceWindow& PlayerTabContentWindow::GetAllianceWindow(int index)
    {
        // Returns a reference, so a bad index cannot give null: an index of -1, for example, fails
        // the check and yields the first window, the cease-fire one.
        return Verify(index >= 0 && index < ALLIANCE_WINDOW_COUNT) ? m_AllianceWindows[index] : m_AllianceWindows[0];
    }

    // Looked up on each call, so no entity pointer is kept between frames. Null when there is no
    // player system.
    Entity* PlayerTabContentWindow::GetPagePlayerEntity() const
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        return players != nullptr ? players->GetNormalPlayer(m_PlayerIndex) : nullptr;
    }

    HUDServices* PlayerTabContentWindow::GetPageServices() const
    {
        return m_pScreen != nullptr ? m_pScreen->GetServices() : nullptr;
    }

    // Null without a game or a player, so the caller must cope with a tab that has no icon.
    Brush* PlayerTabContentWindow::GetTabButtonIcon()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        IPlayer* player = players != nullptr ? PageFindPlayer(*players, m_PlayerIndex) : nullptr;
        return player != nullptr ? player->GetThemeRef().GetTheme(PlayerThemeType::Icon) : nullptr;
    }

    Color PlayerTabContentWindow::GetTabButtonIconColor() { return g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha); }

    // The text lives in m_TabText, so the returned pointer is good until the next call, which
    // clears and refills it. The page's own name line uses this method too. Without a game, or
    // with an index outside the normal players, the result is an empty text, not null.
    const char16_t* PlayerTabContentWindow::GetTabButtonText()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        m_TabText.Clear();
        if (players != nullptr && m_PlayerIndex >= 0 && m_PlayerIndex < PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            // The name comes from the setup's slot rather than the entity, so it does not depend
            // on the entity existing. The range test above guards GetSlot, and a name too long for
            // the buffer is cut.
            m_TabText.SetTruncated(players->GetPlayerSetup().GetSlot(m_PlayerIndex).name.Get());
        }
        return m_TabText.Get();
    }

    // Makes the page start with its normal content and drops the news mark. wasPactPanelOpen is
    // cleared along with the open flag so that a panel opened again before the next paint still
    // counts as newly opened and has its rows refilled.
    void PlayerTabContentWindow::OnTabActivated()
    {
        hasNews = false;
        isPactPanelOpen = false;
        wasPactPanelOpen = false;
        isComposerOpen = false;
    }

    // Covers the whole button with the animation's current frame while there is news. Nothing is
    // drawn without a screen, its animations or a current frame.
    void PlayerTabContentWindow::PaintTabButtonIndicator(const Rectangle& buttonArea)
    {
        BrushAnimationSystem* animations = m_pScreen != nullptr ? m_pScreen->GetScreenServices().GetBrushAnimations() : nullptr;
        if (!hasNews || animations == nullptr)
        {
            return;
        }
        if (const Brush* frame = animations->GetCurrentFrameBrush(BrushAnimationType::PlayerTabButtonAttentionIndicator))
        {
            // The painter never changes a brush; it only takes them without const.
            g_WindowPainter.AddBrush(const_cast<Brush*>(frame), buttonArea, GetColor());
        }
    }

    // Runs for many children on every paint, so OnOpenChanged is called just when the state really
    // changes. The flag is set first, so the child sees its new state in the call.
    void PlayerTabContentWindow::SetChildVisible(Window& child, bool visible)
    {
        if (child.isVisible != visible)
        {
            child.isVisible = visible;
            child.OnOpenChanged();
        }
    }

    // Sets the children's visibility from the two open flags and returns whether the normal
    // content shows. If the local player is 1, the page of player 3 shows happiness, trade, quest,
    // alliances, war and pacts but no ranking, while the page of player 1 shows happiness and
    // ranking. With the pact panel open, all of these are hidden.
    bool PlayerTabContentWindow::UpdateVisibility(int localPlayerIndex)
    {
        const bool isNormalContentShown = !isComposerOpen && !isPactPanelOpen;
        SetChildVisible(m_Happiness, isNormalContentShown);
        // Kept in a member because Paint needs it afterwards to decide on the alliances backdrop.
        m_OtherPlayerPanelsVisible = isNormalContentShown && m_PlayerIndex != localPlayerIndex;
        SetChildVisible(m_TradeResources, m_OtherPlayerPanelsVisible);
        SetChildVisible(m_Ranking, isNormalContentShown && m_PlayerIndex == localPlayerIndex);
        SetChildVisible(m_Quest, m_OtherPlayerPanelsVisible);
        for (PlayerAllianceWindow& alliance : m_AllianceWindows)
        {
            SetChildVisible(alliance, m_OtherPlayerPanelsVisible);
        }
        SetChildVisible(m_GoToWar, m_OtherPlayerPanelsVisible);
        SetChildVisible(m_ManagePacts, m_OtherPlayerPanelsVisible);
        SetChildVisible(m_PactPanel, isPactPanelOpen);
        // The rows are filled once, when the panel opens.
        if (isPactPanelOpen && !wasPactPanelOpen)
        {
            m_PactPanel.RefreshPactButtons();
        }
        // The offer window and the composer are not switched here; m_MissionOffer is told on every
        // paint whether the page is another player's, even while the normal content is hidden.
        m_MissionOffer.Update(m_PlayerIndex != localPlayerIndex);
        // Must follow the test above. On the paint after opening, the flags are true and false and
        // the rows are filled; on the next one both are true and the rows are left alone.
        wasPactPanelOpen = isPactPanelOpen;
        return isNormalContentShown;
    }

    // Only a lost game selects the overlay for the dead; every other status, victory included,
    // keeps the normal one.
    BrushRef& PlayerTabContentWindow::GetPortraitOverlay(int victoryStatus)
    {
        PlayerTabContentWindowDef& def = const_cast<PlayerTabContentWindowDef&>(m_Def);
        return victoryStatus == IPlayer::VICTORY_LOST ? def.portraitOverlayWhenDead : def.portraitOverlay;
    }

    void PlayerTabContentWindow::Paint(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        // Without a game the local index is -1, which matches no valid player index, so such a
        // page is laid out as another player's.
        const int local = players != nullptr ? players->GetActivePlayerIndex() : -1;
        // Visibility comes first because both the portrait and the backdrop below depend on what
        // it works out for this frame.
        if (UpdateVisibility(local))
        {
            PaintPortraitAndName(local);
        }
        if (m_OtherPlayerPanelsVisible)
        {
            Rectangle backdrop = m_Def.alliancesBackdropArea;
            backdrop.Offset(area.GetTopLeft());
            Color white = Color::GetNamedColor(PAGE_WHITE);
            // Scales the opacity by the window's own, so the backdrop fades with the page: an
            // alpha of 0.5 halves it.
            white.a *= alpha;
            PagePaintIn(MutableDef(m_Def).alliancesBackdrop.GetBrush(), backdrop, white);
        }
    }

    // Paints from back to front: underlay, picture, overlay, then the name. The underlay and
    // overlay share the frame's area, while the picture has its own. Without a player nothing is
    // painted, not even the name, although its text could still be had from the setup.
    void PlayerTabContentWindow::PaintPortraitAndName(int)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        IPlayer* player = players != nullptr ? PageFindPlayer(*players, m_PlayerIndex) : nullptr;
        if (player == nullptr)
        {
            return;
        }
        PlayerTabContentWindowDef& def = const_cast<PlayerTabContentWindowDef&>(m_Def);
        const Point topLeft = area.GetTopLeft();
        Color white = Color::GetNamedColor(PAGE_WHITE);
        white.a *= alpha;
        const Rectangle frame = PageMoved(def.portraitFrameArea, topLeft);
        PagePaintIn(def.portraitUnderlay.GetBrush(), frame, white);
        PagePaintIn(player->GetPictureRef().GetPicture(PlayerPictureType::LargeScreenPicture),
                PageMoved(def.portraitPictureArea, topLeft), white);
        PagePaintIn(GetPortraitOverlay(player->GetVictoryStatus()).GetBrush(), frame, white);
        const Color colour = g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha);
        g_WindowPainter.AddFormattedText(GetTabButtonText(), PageMoved(def.nameArea, topLeft), def.nameFont, 0, 1, colour);
    }
}
