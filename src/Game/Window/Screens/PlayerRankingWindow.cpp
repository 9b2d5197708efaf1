/*
 * Draws one player's standing as four group blocks, each with an icon, a title, a rank and a list
 * of sub-rankings. One shared layout places the parts inside a block, and a specific definition
 * gives each block its area, icon, title colour and ranking type. Positions are resolved in steps:
 * parent to panel in OnParentAreaChanged, then panel to block and block to part in PaintGroup. The
 * player is looked up by index on each paint, and GetRankText supplies the text for group ranks
 * and sub-ranks alike.
 */
#include "Game/Window/Screens/PlayerRankingWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerRankingType.h"

namespace Kvar
{
    namespace
    {
        // Takes the rectangle by value, so the definition's area stays unchanged and can be moved
        // again on the next paint.
        Rectangle RankingMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void PlayerRankingWindow::RankingGroupSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"nameArea", nameArea);
        io.IntRect(u"numberArea", numberArea);
        io.Enum(u"nameFont", nameFont, FontID{});
        io.Enum(u"numberFont", numberFont, FontID{});
        io.Enum(u"subRankingTypesFont", subRankingTypesFont, FontID{});
        // Measured from the block's top left corner, like the three areas above; the height below
        // is the step from one sub-ranking line to the next.
        io.IntPoint(u"subRankingTypesStartTopLeft", subRankingTypesStartTopLeft);
        io.UnsignedInt(u"subRankingTypesHeight", subRankingTypesHeight);
        io.UnsignedInt(u"subRankingTypesNumberLeftOffset", subRankingTypesNumberLeftOffset);
    }

    // The definitions are only read, so reaching a Write method fails the verification.
    void PlayerRankingWindow::RankingGroupSharedDef::Write(Archive&) { Verify(false); }

    void PlayerRankingWindow::RankingGroupSpecificDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"icon", icon);
        io.Color(u"titleColor", titleColor);
    }

    void PlayerRankingWindow::RankingGroupSpecificDef::Write(Archive&) { Verify(false); }

    void PlayerRankingWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"rankingGroupSharedDef", rankingGroupSharedDef);
        // The first key's spelling is the content files'.
        io.Object(u"militiaryGroupDef", groups[0]);
        // The index in groups is also the ranking type, fixed when the array is built. Pairing a
        // key with another index would show that block's icon and colour over a different ranking.
        io.Object(u"civilianGroupDef", groups[1]);
        io.Object(u"economyGroupDef", groups[2]);
        io.Object(u"diplomacyGroupDef", groups[3]);
    }

    void PlayerRankingWindow::Def::Write(Archive&) { Verify(false); }

    // The definition is kept by reference and must outlive the window; the player is kept as an
    // index and looked up at paint time.
    PlayerRankingWindow::PlayerRankingWindow(const Def& def, int pagePlayerIndex)
        : Window(u"PlayerRankingWindow"), m_Def(def), m_PagePlayerIndex(pagePlayerIndex)
    {
    }

    void PlayerRankingWindow::GetRankText(const PlayerRanking::PlayerRankingInfo& info, FixedString<64>& text)
    {
        text.Clear();
        // With a single possible rank a number would say nothing, so the replacement text is used.
        // Rank 3 with a lowest number of 5 reads "3"; a lowest number of 1 gives the text whatever
        // the rank is.
        if (info.lowestNumber == 1)
        {
            // Text longer than the 64-character buffer is cut.
            text.SetTruncated(HUDWindowPaint::Text(u"IDSPlayerRankingNumberInvalid"));
            return;
        }
        String::Format(text, u"%d", static_cast<int>(info.number));
    }

    void PlayerRankingWindow::OnParentAreaChanged()
    {
        SetArea(RankingMoved(m_Def.area, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    void PlayerRankingWindow::Paint(const Point&)
    {
        // The cast is there only to call GetBrush on a definition held as const.
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(m_Def.backdrop).GetBrush(), area,
                                 HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
        const IPlayer* player = HUDWindowPaint::Player(m_PagePlayerIndex);
        // Without a player the backdrop stands alone.
        if (player == nullptr)
        {
            return;
        }
        for (const RankingGroupSpecificDef& group : m_Def.groups)
        {
            PaintGroup(group, *player);
        }
    }

    void PlayerRankingWindow::PaintGroup(const RankingGroupSpecificDef& group, const PlayerRanking& ranking)
    {
        const RankingGroupSharedDef& shared = m_Def.rankingGroupSharedDef;
        // With the panel at (100, 50) and the group's area starting at (10, 200), the block begins
        // at (110, 250); an icon area starting at (5, 5) then lands at (115, 255).
        const Rectangle groupArea = RankingMoved(group.area, area.GetTopLeft());
        const Point corner = groupArea.GetTopLeft();
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(group.icon).GetBrush(), RankingMoved(shared.iconArea, corner),
                                 HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
        // A copy, so that fading with the window's alpha does not alter the definition's colour
        // and build up from paint to paint.
        Color title = group.titleColor;
        title.a *= alpha;
        const Rectangle nameArea = RankingMoved(shared.nameArea, corner);
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(PlayerRankingType::GetNameStringID(group.group)), nameArea,
                                         shared.nameFont, 0, 0, title);
        FixedString<64> rank;
        GetRankText(ranking.GetRankingInfo(group.group), rank);
        g_WindowPainter.AddFormattedText(rank.Get(), RankingMoved(shared.numberArea, corner), shared.numberFont, 0, 0,
                                         ranking.GetRankColor(group.group, alpha));

        // The pen marks the top left of the next sub-ranking line. From a corner of (110, 250)
        // with a start of (12, 60) and a height of 18, the lines begin at y 310, 328 and 346, all
        // at x 122.
        Point pen = corner;
        pen.x += shared.subRankingTypesStartTopLeft.x;
        pen.y += shared.subRankingTypesStartTopLeft.y;
        const int height = static_cast<int>(shared.subRankingTypesHeight);
        const int numberOffset = static_cast<int>(shared.subRankingTypesNumberLeftOffset);
        const Color label = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        for (const PlayerRankingType::Enum sub : PlayerRankingType::GetSubTypes(group.group))
        {
            const Rectangle line(pen.x, pen.y, groupArea.right, pen.y + height);
            g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(PlayerRankingType::GetNameStringID(sub)), line,
                                             shared.subRankingTypesFont, 0, 0, label);
            // The same buffer serves each line; GetRankText clears it first, so nothing of the
            // previous rank remains.
            GetRankText(ranking.GetRankingInfo(sub), rank);
            // Numbers start at a fixed offset from the pen, not after the label, so they line up
            // in a column however long the labels are.
            const Rectangle number(pen.x + numberOffset, pen.y, groupArea.right, pen.y + height);
            g_WindowPainter.AddFormattedText(rank.Get(), number, shared.subRankingTypesFont, 0, 0,
                                             ranking.GetRankColor(sub, alpha));
            pen.y += height;
        }
        // Layout outlines, drawn last so that they lie over the block's content.
        if (HUDWindowPaint::ShowsWindowAreas())
        {
            HUDWindowPaint::Outline(groupArea, HUDWindowPaint::RED);
            HUDWindowPaint::Outline(RankingMoved(shared.iconArea, corner), HUDWindowPaint::YELLOW);
            HUDWindowPaint::Outline(nameArea, 138);
        }
    }
}
