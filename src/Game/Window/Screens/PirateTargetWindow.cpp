/*
 * Paints the player the pirates are after, with everything about that player read afresh on each
 * paint. The raids give the target entity, its IPlayer part gives index, picture, emblem and name,
 * and the index in turn gives the bounty and the display colour. Every link may be null, and a
 * break at any point leaves out the whole target block while the backdrop and overlay are still
 * queued. Positions inside the panel are stored relative to its corner and moved by topLeft.
 */
#include "Game/Window/Screens/PirateTargetWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr int TARGET_PICTURE_TYPE = 1;
        constexpr int TARGET_THEME_TYPE = 3;
    }

    void PirateTargetWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"wantedTextArea", wantedTextArea);
        io.Object(u"bountyAmountAreas", bountyAmountAreas);
        io.Object(u"playerNameAndIconAreas", playerNameAndIconAreas);
        io.IntRect(u"playerPortraitArea", playerPortraitArea);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        io.String(u"wantedTextString", wantedTextString);
        io.Enum(u"bountyAmountFont", bountyAmountFont, FontID{});
        io.Enum(u"wantedTextFont", wantedTextFont, FontID{});
        io.Enum(u"playerNameFont", playerNameFont, FontID{});
    }

    void PirateTargetWindow::Def::Write(Archive&) { Verify(false); }

    // Only a reference to the definition is kept, so it must outlive the window.
    PirateTargetWindow::PirateTargetWindow(Def& def) : Window(u"PirateTargetWindow"), m_Def(def) {}

    void PirateTargetWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Placed from the definition's untouched area each time, so the offset is applied once
            // however often the parent moves.
            SetArea(PirateScreenPaint::Moved(m_Def.area, parent->area.GetTopLeft()));
        }
    }

    void PirateTargetWindow::Paint(const Point&)
    {
        using namespace PirateScreenPaint;
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        const Point topLeft = area.GetTopLeft();
        QueueBrush(m_Def.backdrop, area, white);
        const PirateRaidSystem* raids = GetRaids();
        const Entity* targetEntity = raids != nullptr ? raids->GetCurrentTargetPlayer() : nullptr;
        // The raids hand out a const entity, and the cast is there to get a non-const IPlayer from
        // it; Paint only asks that player for its index, picture, theme and name.
        IPlayer* target = targetEntity != nullptr ? const_cast<Entity*>(targetEntity)->GetIPlayerPtr() : nullptr;
        if (target != nullptr)
        {
            const int index = target->GetPlayerIndex();
            QueueBrush(target->GetPictureRef().GetPicture(TARGET_PICTURE_TYPE), Moved(m_Def.playerPortraitArea, topLeft),
                       white);
            FixedString<32> amount;
            // Rounds to the nearest whole number, where a plain cast would cut: 1499.5 shows as
            // 1500, not 1499. The 32 characters hold any int, sign included.
            String::Format(amount, u"%d", int(std::lround(GetBountyOn(index))));
            // One format serves the amount, the name and the wanted text, so changing it here
            // moves all three.
            const Font::TextFormat format = MakeFormat(0, 2, 1, 0, 0);
            QueueText(amount.Get(), m_Def.bountyAmountAreas.GetTextArea(topLeft), m_Def.bountyAmountFont, format,
                      g_HUDColor.GetNormal(alpha));
            QueueBrush(GetHUDSkinBrush(HUDSkinBrushID::ResourceHUDIconCredits), m_Def.bountyAmountAreas.GetIconArea(topLeft),
                       white);
            // Tints both the emblem and the name, which ties them together as one player's.
            const Color display = g_HUDColor.GetPlayerDisplayColor(index, alpha);
            QueueBrush(target->GetThemeRef().GetTheme(TARGET_THEME_TYPE),
                       m_Def.playerNameAndIconAreas.GetIconArea(topLeft), display);
            QueueText(target->GetName().Get(), m_Def.playerNameAndIconAreas.GetTextArea(topLeft), m_Def.playerNameFont,
                      format, display);
            // Tested before the lookup because this is a string ID; QueueText could only drop the
            // text after it had been looked up.
            if (!m_Def.wantedTextString.IsEmpty())
            {
                QueueText(HUDWindowPaint::Text(m_Def.wantedTextString.Get()), Moved(m_Def.wantedTextArea, topLeft),
                          m_Def.wantedTextFont, format, g_HUDColor.GetNegative(alpha));
            }
        }
        QueueBrush(m_Def.overlay, area, white);
    }
}
