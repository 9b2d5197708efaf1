#include "Game/Window/Screens/PlayerTabContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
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
        IPlayer* PageFindPlayer(const PlayerSystem& players, int playerIndex)
        {
            Entity* entity = players.GetNormalPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }
        constexpr int PAGE_WHITE = 135;

        Rectangle PageMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }

        void PagePaintIn(Brush* brush, const Rectangle& area, const Color& colour)
        {
            if (brush != nullptr)
            {
                g_WindowPainter.AddBrush(brush, area, colour);
            }
        }
    }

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
        io.Object(u"happinessWindowDef", happinessWindowDef);
        io.Object(u"questWindowDef", questWindowDef);
    }

    PlayerTabContentWindow::PlayerTabContentWindow(const PlayerTabContentWindowDef& def, int playerIndex,
                                                   const InGameScreen* screen)
        : TabContentWindow(u"PlayerTabContentWindow"), m_Def(def), m_PlayerIndex(playerIndex), m_pScreen(screen),
          m_Ranking(def.rankingWindowDef, playerIndex),
          m_TradeResources(const_cast<PlayerTabContentWindowDef&>(def).tradeResourcesWindowDef, *this),
          m_Happiness(def.happinessWindowDef, playerIndex, &m_InfoCard),
          m_Quest(const_cast<PlayerTabContentWindowDef&>(def).questWindowDef, *this, m_InfoCard)
    {
        AddChild(&m_Ranking);
        AddChild(&m_TradeResources);
        AddChild(&m_Happiness);
        AddChild(&m_Quest);
    }

    PlayerTabContentWindow::~PlayerTabContentWindow()
    {
        RemoveChild(&m_Quest);
        RemoveChild(&m_Happiness);
        RemoveChild(&m_TradeResources);
        RemoveChild(&m_Ranking);
    }

    HUDServices* PlayerTabContentWindow::GetPageServices() const
    {
        return m_pScreen != nullptr ? m_pScreen->GetServices() : nullptr;
    }

    Brush* PlayerTabContentWindow::GetTabButtonIcon()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        IPlayer* player = players != nullptr ? PageFindPlayer(*players, m_PlayerIndex) : nullptr;
        return player != nullptr ? player->GetThemeRef().GetTheme(PlayerThemeType::Icon) : nullptr;
    }

    Color PlayerTabContentWindow::GetTabButtonIconColor() { return g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha); }

    const char16_t* PlayerTabContentWindow::GetTabButtonText()
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        m_TabText.Clear();
        if (players != nullptr && m_PlayerIndex >= 0 && m_PlayerIndex < PlayerSystem::NORMAL_PLAYER_COUNT)
        {
            m_TabText.SetTruncated(players->GetPlayerSetup().GetSlot(m_PlayerIndex).name.Get());
        }
        return m_TabText.Get();
    }

    void PlayerTabContentWindow::OnTabActivated()
    {
        hasNews = false;
        isPactPanelOpen = false;
        wasPactPanelOpen = false;
        isComposerOpen = false;
    }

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

    void PlayerTabContentWindow::SetChildVisible(Window& child, bool visible)
    {
        child.isVisible = visible;
    }

    bool PlayerTabContentWindow::UpdateVisibility(int localPlayerIndex)
    {
        const bool isNormalContentShown = !isComposerOpen && !isPactPanelOpen;
        SetChildVisible(m_Happiness, isNormalContentShown);
        m_OtherPlayerPanelsVisible = isNormalContentShown && m_PlayerIndex != localPlayerIndex;
        SetChildVisible(m_TradeResources, m_OtherPlayerPanelsVisible);
        SetChildVisible(m_Ranking, isNormalContentShown && m_PlayerIndex == localPlayerIndex);
        SetChildVisible(m_Quest, m_OtherPlayerPanelsVisible);
        wasPactPanelOpen = isPactPanelOpen;
        return isNormalContentShown;
    }

    BrushRef& PlayerTabContentWindow::GetPortraitOverlay(int victoryStatus)
    {
        PlayerTabContentWindowDef& def = const_cast<PlayerTabContentWindowDef&>(m_Def);
        return victoryStatus == IPlayer::VICTORY_LOST ? def.portraitOverlayWhenDead : def.portraitOverlay;
    }

    void PlayerTabContentWindow::Paint(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        const int local = players != nullptr ? players->GetActivePlayerIndex() : -1;
        if (UpdateVisibility(local))
        {
            PaintPortraitAndName(local);
        }
    }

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
