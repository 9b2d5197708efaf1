/*
 * Gives the HUD windows their shared player lookups and paint calls. Player lookups start at the
 * running galaxy and end in Player, which checks the index; drawing goes to the global window
 * painter.
 */
#include "Game/HUD/HUDWindowPaint.h"

#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Player/AllPlayerSensorInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    int HUDWindowPaint::LocalPlayerIndex()
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // Looks the index up as well, so a local index whose slot holds no normal player also
        // becomes -1.
        return Player(local) != nullptr ? local : -1;
    }

    // LocalPlayerIndex may return -1, which Player turns into NULL.
    IPlayer* HUDWindowPaint::LocalPlayer() { return Player(LocalPlayerIndex()); }

    IPlayer* HUDWindowPaint::Player(int playerIndex)
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        if (galaxy == nullptr || playerIndex < 0 || playerIndex >= AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT)
        {
            return nullptr;
        }
        return PlayerOf(galaxy->GetPlayer(playerIndex));
    }

    Color HUDWindowPaint::Named(int index, float alpha)
    {
        Color colour = Color::GetNamedColor(index);
        // Scales the colour's own alpha instead of replacing it: 0.5 on a colour with alpha 0.5
        // gives 0.25.
        colour.a *= alpha;
        return colour;
    }

    bool HUDWindowPaint::ShowsWindowAreas()
    {
        const HUDServices* services = g_HUD.GetServices();
        // Without installed services the switch counts as off.
        return services != nullptr && services->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas);
    }

    void HUDWindowPaint::Outline(const Rectangle& area, int namedColour)
    {
        if (ShowsWindowAreas())
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(namedColour), 1);
        }
    }

    void HUDWindowPaint::AddBrush(Brush* brush, const Rectangle& area, const Color& colour)
    {
        if (brush != nullptr)
        {
            g_WindowPainter.AddBrush(brush, area, colour);
        }
    }

    const char16_t* HUDWindowPaint::Text(const char16_t* stringID)
    {
        const char16_t* text = WidgetPaint::GetString(stringID);
        // Replaces a NULL text with an empty one, so callers can use the result unchecked.
        return text != nullptr ? text : u"";
    }
}
