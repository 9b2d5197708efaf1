/*
 * Reads the panel's definition and paints it as a stack of backdrop, level picture, level text and
 * overlay. GetShownLevel picks the level anew on each paint, so the panel follows the raids
 * without being told of changes. Areas in the definition are relative: the window's to its
 * parent's corner, the text's to the window's own corner.
 */
#include "Game/Window/Screens/PirateStrengthWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

namespace Kvar
{
    void PirateStrengthWindow::LevelDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"brush", brush);
        io.String(u"text", text);
    }

    void PirateStrengthWindow::LevelDef::Write(Archive&) { Verify(false); }

    void PirateStrengthWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"textArea", textArea);
        io.Enum(u"textFont", textFont, FontID{});
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            FixedString<16> key;
            // Builds the key from the array index, so i = 3 reads "level-3" into levels[3]; with
            // single-digit indices the key fits easily in 16 characters.
            String::Format(key, u"level-%d", i);
            io.Object(key.Get(), levels[i]);
        }
        io.Object(u"levelDefWhenDead", levelDefWhenDead);
    }

    void PirateStrengthWindow::Def::Write(Archive&) { Verify(false); }

    // The definition is held by reference and must outlive the window.
    PirateStrengthWindow::PirateStrengthWindow(Def& def) : Window(u"PirateStrengthWindow"), m_Def(def) {}

    PirateStrengthWindow::LevelDef& PirateStrengthWindow::GetShownLevel(Def& def, const PirateRaidSystem* raids)
    {
        if (raids == nullptr || raids->GetState() == 0)
        {
            return def.levelDefWhenDead;
        }
        const int level = raids->GetCurrentFleetStrengthLevel();
        // The range test keeps the array access in bounds: levels 0 to 4 pick their own entry,
        // while -1 or 5 would show the definition for dead pirates.
        return level >= 0 && level < LEVEL_COUNT ? def.levels[level] : def.levelDefWhenDead;
    }

    void PirateStrengthWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Starts from the definition's area rather than the current one, so repeated parent
            // moves do not add up.
            SetArea(PirateScreenPaint::Moved(m_Def.area, parent->area.GetTopLeft()));
        }
    }

    void PirateStrengthWindow::Paint(const Point&)
    {
        using namespace PirateScreenPaint;
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        QueueBrush(m_Def.backdrop, area, white);
        LevelDef& level = GetShownLevel(m_Def, GetRaids());
        QueueBrush(level.brush, area, white);
        // The text is a string ID, so an empty one is skipped before any lookup.
        if (!level.text.IsEmpty())
        {
            g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(level.text.Get()),
                                             Moved(m_Def.textArea, area.GetTopLeft()), m_Def.textFont, 0, 1,
                                             g_HUDColor.GetNormal(alpha));
        }
        QueueBrush(m_Def.overlay, area, white);
    }
}
