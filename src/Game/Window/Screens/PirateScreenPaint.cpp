/*
 * Looks up the running galaxy's raids and players and passes brushes and texts on to the global
 * window painter. The lookups start from Galaxy::GetRunningGalaxy on every call and test each
 * step, so a missing galaxy ends as null, 0 or 0.0f rather than a dereference. The two brush
 * overloads meet in the pointer one, which like QueueText drops what cannot be drawn before the
 * painter sees it.
 */
#include "Game/Window/Screens/PirateScreenPaint.h"

#include "Engine/Window/BrushRef.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    const PirateRaidSystem* PirateScreenPaint::GetRaids()
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        return galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
    }

    int PirateScreenPaint::GetRaidState()
    {
        const PirateRaidSystem* raids = GetRaids();
        return raids != nullptr ? raids->GetState() : 0;
    }

    const PlayerSystem* PirateScreenPaint::GetPlayers()
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        return galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
    }

    IPlayer* PirateScreenPaint::GetAnyPlayer(int playerIndex)
    {
        const PlayerSystem* players = GetPlayers();
        // A negative index, such as -1 for no player, is turned away before the player system is
        // asked.
        Entity* entity = players != nullptr && playerIndex >= 0 ? players->GetAnyPlayer(playerIndex) : nullptr;
        return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
    }

    float PirateScreenPaint::GetBountyOn(int playerIndex)
    {
        const PlayerSystem* players = GetPlayers();
        return players != nullptr ? players->GetBountyOnPlayer(playerIndex, UISimulationContext::UserInterface) : 0.0f;
    }

    Rectangle PirateScreenPaint::Moved(Rectangle area, const Point& by)
    {
        // The rectangle came in by value, so a definition's area passed here keeps its own
        // coordinates and can be moved again next time.
        area.Offset(by);
        return area;
    }

    void PirateScreenPaint::QueueBrush(Brush* brush, const Rectangle& area, const Color& colour)
    {
        if (brush != nullptr)
        {
            g_WindowPainter.AddBrush(brush, area, colour);
        }
    }

    void PirateScreenPaint::QueueBrush(BrushRef& brush, const Rectangle& area, const Color& colour)
    {
        QueueBrush(brush.GetBrush(), area, colour);
    }

    void PirateScreenPaint::QueueText(const char16_t* text, const Rectangle& area, int fontID,
                                      const Font::TextFormat& format, const Color& colour)
    {
        // The null test has to come first, because the second test reads through the pointer.
        if (text != nullptr && text[0] != 0)
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(text, area, fontID, format, colour));
        }
    }

    Font::TextFormat PirateScreenPaint::MakeFormat(int horizontal, int vertical, int third, int wordWrap,
                                                   int noDropShadow)
    {
        Font::TextFormat format;
        format.m_HorizontalAlignment = horizontal;
        format.m_VerticalAlignment = vertical;
        format.m_ThirdFlag = third;
        format.m_WordWrap = wordWrap;
        format.m_NoDropShadow = noDropShadow;
        return format;
    }

    Color PirateScreenPaint::WithAlpha(Color colour, float alpha)
    {
        // Multiplying keeps an existing fade: a colour at 0.5 given an alpha of 0.5 ends at 0.25.
        colour.a *= alpha;
        return colour;
    }
}
