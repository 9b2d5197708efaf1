/*
 * Paints how another player feels about the local player, as a number and as a position on a bar,
 * and opens the same relationship in the page's card on hover. Paint reads the relationship once
 * and uses it for both the text and the indicator, so the two agree within a frame.
 * GetIndicatorArea turns it into a rectangle with the help of GetIndicatorOffset, which does the
 * scaling and clamping without touching any window state. The definition is held by reference and
 * must outlive the window.
 */
#include "Game/Window/Screens/PlayerHappinessWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

#include <cmath>
#include <cstdio>

namespace Kvar
{
    namespace
    {
        // Gives null both for an index without an entity and for an entity without a player part,
        // so callers need one check.
        IPlayer* FindPlayer(const PlayerSystem& players, int playerIndex)
        {
            Entity* entity = players.GetNormalPlayer(playerIndex);
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }
        constexpr int HAPPINESS_WHITE = 135;
        constexpr int HAPPINESS_ALIGN_RIGHT = 2;

        Rectangle HappinessMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }

        // The cast is there because GetBrush is called on a non-const reference, while the window
        // holds its definition as const. A null brush paints nothing.
        void HappinessPaintIn(const BrushRef& brush, const Rectangle& area, const Color& colour)
        {
            if (Brush* b = const_cast<BrushRef&>(brush).GetBrush())
            {
                g_WindowPainter.AddBrush(b, area, colour);
            }
        }
    }

    void PlayerHappinessWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"textArea", textArea);
        io.IntRect(u"barArea", barArea);
        io.IntVector2(u"barIndicatorSize", barIndicatorSize);
        io.Enum(u"textFontId", textFontId, FontID{});
        io.SingleLine(u"backdropForAIPlayer", backdropForAIPlayer);
        io.SingleLine(u"backdropForHumanPlayer", backdropForHumanPlayer);
        io.SingleLine(u"overlay", overlay);
        io.SingleLine(u"barIndicator", barIndicator);
    }

    void PlayerHappinessWindow::Def::Write(Archive&) { Verify(false); }

    PlayerHappinessWindow::PlayerHappinessWindow(const Def& def, int pagePlayerIndex, PlayerScreenInfoCard* card)
        : Window(u"PlayerHappinessWindow"), m_Def(def), m_PagePlayerIndex(pagePlayerIndex), m_pCard(card)
    {
    }

    bool PlayerHappinessWindow::OnCursorOver(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        const int local = players != nullptr ? players->GetActivePlayerIndex() : -1;
        // The local player has no relationship with itself, so its own page shows no card. The
        // test for -1 also keeps a null player system from being used below.
        if (m_pCard != nullptr && local != -1 && m_PagePlayerIndex != local)
        {
            // Viewpoint -1: toward the local player.
            m_pCard->ShowRelationship(players->GetNormalPlayer(m_PagePlayerIndex), -1);
        }
        return true;
    }

    // Scales so that maxRelationship lies in the middle of the travel. With a maximum of 100 and a
    // travel of 180, a relationship of 50 gives 50 / 200 * 180 = 45, 100 gives 90, and 250 gives
    // 225, which is cut to 180.
    int PlayerHappinessWindow::GetIndicatorOffset(float relationship, float maxRelationship, int travel)
    {
        // A definition without a range, or a value that is not a number, has no
        // meaningful place on the bar: the left end, and never an infinity cast to int.
        if (!(maxRelationship > 0.0f) || travel <= 0 || !std::isfinite(relationship))
        {
            return 0;
        }
        const float offset = relationship / (2.0f * maxRelationship) * static_cast<float>(travel);
        if (!(offset > 0.0f))
        {
            return 0;
        }
        // The range is tested before the cast, because converting a float too large for int is
        // undefined. Fractions are cut, so 45.9 becomes 45.
        return offset >= static_cast<float>(travel) ? travel : static_cast<int>(offset);
    }

    Rectangle PlayerHappinessWindow::GetIndicatorArea(float relationship, float maxRelationship) const
    {
        const Rectangle bar = HappinessMoved(m_Def.barArea, area.GetTopLeft());
        // The travel is the bar's width less the indicator's, so that at full offset the right
        // edges meet: a bar of 200 and an indicator of 20 leave 180. An indicator wider than the
        // bar gives a negative travel and therefore offset 0.
        const int travel = bar.right - m_Def.barIndicatorSize.x - bar.left;
        const int offset = GetIndicatorOffset(relationship, maxRelationship, travel);
        return Rectangle(bar.left + offset, bar.top, bar.left + offset + m_Def.barIndicatorSize.x,
                         bar.top + m_Def.barIndicatorSize.y);
    }

    void PlayerHappinessWindow::OnParentAreaChanged()
    {
        SetArea(HappinessMoved(m_Def.area, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    void PlayerHappinessWindow::Paint(const Point&)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        const int local = players != nullptr ? players->GetActivePlayerIndex() : -1;
        Color white = Color::GetNamedColor(HAPPINESS_WHITE);
        white.a *= alpha;
        // The backdrop is painted before the early returns, so it shows even without a player
        // system or a player to ask. The local player's own page takes backdropForHumanPlayer,
        // other pages backdropForAIPlayer.
        HappinessPaintIn(m_PagePlayerIndex == local ? m_Def.backdropForHumanPlayer : m_Def.backdropForAIPlayer, area, white);
        // Past this point players is not null, since a missing system gave local the value -1. The
        // dereference below relies on that.
        if (m_PagePlayerIndex == local || local < 0)
        {
            return;
        }
        const IPlayer* player = FindPlayer(*players, m_PagePlayerIndex);
        if (player == nullptr)
        {
            return;
        }
        const PlayerDiplomacyAI& diplomacy = player->GetDiplomacyAI();
        // Asked of the page's player about the local one; the opposite direction may hold a
        // different value.
        const float relationship = diplomacy.GetRelationship(local, true);
        char16_t text[32];
        char narrow[32];
        std::snprintf(narrow, sizeof(narrow), "%.2f", static_cast<double>(relationship));
        int i = 0;
        // Widens the characters one by one, as the painter takes char16_t text: 12.5 is printed as
        // "12.50" and copied. Stopping at 31 leaves the last element free for the terminator.
        for (; narrow[i] != 0 && i < 31; ++i)
        {
            text[i] = static_cast<char16_t>(narrow[i]);
        }
        text[i] = 0;
        Color textColour = g_HUDColor.normalInverted;
        textColour.a *= alpha;
        g_WindowPainter.AddFormattedText(text, HappinessMoved(m_Def.textArea, area.GetTopLeft()), m_Def.textFontId, HAPPINESS_ALIGN_RIGHT, 1,
                                         textColour);
        // The indicator goes before the overlay, which is meant to lie on top of it.
        HappinessPaintIn(m_Def.barIndicator, GetIndicatorArea(relationship, diplomacy.GetDef().maxRelationship), white);
        HappinessPaintIn(m_Def.overlay, area, white);
    }
}
