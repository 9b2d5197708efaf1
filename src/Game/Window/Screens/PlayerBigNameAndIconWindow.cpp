/*
 * Paints the local player's profile from two settings, the theme index and the colour index. Read
 * fills the areas, the font and the backdrop table from the archive and has to run before the
 * first paint, since the font starts at -1 and the table empty. The areas are relative to the
 * window's top left corner and are moved there only for drawing, so the window can move without
 * touching them.
 */
#include "Game/Window/Screens/PlayerBigNameAndIconWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Player/PlayerThemeSystem.h"
#include "Game/Window/Screens/PlayerThemePickerWindow.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    namespace
    {
        constexpr int WHITE = 135;
        constexpr int ALIGN_CENTRE = 1;

        // Takes the rectangle by value, so the stored area stays relative to the window;
        // offsetting the member itself would shift it further at every paint.
        Rectangle Moved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void PlayerBigNameAndIconWindow::IconBackdropDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdropBrush", backdropBrush);
        io.UnsignedInt(u"themeIndexStart", themeIndexStart);
        io.UnsignedInt(u"themeIndexStop", themeIndexStop);
    }

    void PlayerBigNameAndIconWindow::IconBackdropDef::Write(Archive&) { Verify(false); }

    PlayerBigNameAndIconWindow::PlayerBigNameAndIconWindow(const SetupPanelServices& services)
        : ScreenWindow(u"BigNameAndIconWindow"), m_Services(services)
    {
    }

    void PlayerBigNameAndIconWindow::Read(Archive& archive)
    {
        ScreenWindow::Read(archive);
        ArchiveReader io{archive};
        io.IntRect(u"iconBackdropArea", iconBackdropArea);
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"nameArea", nameArea);
        io.Enum(u"nameFont", nameFont, FontID{});
        io.Counted(u"iconBackdropDefCount", u"iconBackdropDef", iconBackdropDefs);
    }

    const PlayerBigNameAndIconWindow::IconBackdropDef* PlayerBigNameAndIconWindow::FindBackdrop(int themeIndex) const
    {
        if (iconBackdropDefs.IsEmpty())
        {
            return nullptr;
        }
        const IconBackdropDef* found = &iconBackdropDefs[0];
        // The loop runs to the end instead of stopping at a match, so where ranges overlap the
        // last entry wins: with 0 to 5 and 4 to 9, index 4 gives the second. Both ends are
        // inclusive. An index of -1 lies below both ranges and keeps the first entry.
        for (const IconBackdropDef& backdrop : iconBackdropDefs)
        {
            // The bounds are stored unsigned and compared as signed.
            if (static_cast<int>(backdrop.themeIndexStart) <= themeIndex &&
                themeIndex <= static_cast<int>(backdrop.themeIndexStop))
            {
                found = &backdrop;
            }
        }
        return found;
    }

    void PlayerBigNameAndIconWindow::Paint(const Point&)
    {
        const Point topLeft = area.GetTopLeft();
        const int themeIndex = g_Settings.GetInt(Settings::Index::PlayerThemeIndex);
        const int colorIndex = g_Settings.GetInt(Settings::Index::PlayerColorIndex);
        Color white = Color::GetNamedColor(WHITE);
        // The window's alpha scales the white's own, so the backdrop and a white name fade along
        // with the window.
        white.a *= alpha;
        if (const IconBackdropDef* backdrop = FindBackdrop(themeIndex))
        {
            if (Brush* brush = const_cast<IconBackdropDef*>(backdrop)->backdropBrush.GetBrush())
            {
                g_WindowPainter.AddBrush(brush, Moved(iconBackdropArea, topLeft), white);
            }
        }
        const Color colour = PlayerThemePickerWindow::GetPlayerColor(colorIndex, alpha);
        // Guards the emblem as well as the name's colour: an index of COLOR_COUNT or more counts
        // as unknown, just like -1.
        const bool isColourKnown = colorIndex >= 0 && colorIndex < PlayerThemePickerWindow::COLOR_COUNT;
        if (const PlayerThemeSystem* themes = PlayerThemeSystem::GetGameSystem())
        {
            const PlayerThemeGroup* group = themes->GetGroup(themes->GetDefaultGroupIndex());
            // Group, colour and theme index are all checked before GetTheme is asked; if one
            // fails, only the emblem is left out and the name is still drawn.
            if (group != nullptr && isColourKnown && themeIndex >= 0 && themeIndex < group->GetCount())
            {
                if (Brush* emblem = group->GetTheme(BIG_THEME_PICTURE_KIND, themeIndex))
                {
                    g_WindowPainter.AddBrush(emblem, Moved(iconArea, topLeft), colour);
                }
            }
        }
        // Without a player colour yet (the settings start at -1) the name is white.
        g_WindowPainter.AddFormattedText(m_Services.GetLocalPlayerName(), Moved(nameArea, topLeft), nameFont,
                                         ALIGN_CENTRE, 0, isColourKnown ? colour : white);
    }
}
