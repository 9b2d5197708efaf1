/*
 * Draws the newest game event as one line of fading text over the HUD. The definition supplies the
 * font, the two times and two placements. Each paint first recomputes the window's area from the
 * HUD's area, then asks the local event system for its newest event and derives an alpha from that
 * event's age. Because nothing is cached, a changed definition, HUD size or event shows at the
 * next paint.
 */
#include "Game/HUD/GameEventWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/BottomGameEventCategoryButton.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    void GameEventWindowDef::AreaDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.UnsignedInt(u"offsetFromLeft", offsetFromLeft);
        io.UnsignedInt(u"offsetFromBottom", offsetFromBottom);
        archive.ReadIntVector2(u"size", size);
    }

    Rectangle GameEventWindowDef::AreaDef::ComputeArea(const Rectangle& reference) const
    {
        // The area is centred across on the reference's centre plus the offset. With a centre at
        // 960, an offset of 0 and a width of 400, left is 760. The vertical offset measures from
        // the bottom up to the area's top edge, so an offset smaller than the height lets the area
        // reach below the reference.
        const int left = reference.GetCenter().x + int(offsetFromLeft) - size.x / 2;
        const int top = reference.bottom - int(offsetFromBottom);
        return Rectangle(left, top, left + size.x, top + size.y);
    }

    void GameEventWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Enum(u"fontId", fontId, FontID{});
        io.Float(u"messageVisibleTime", messageVisibleTime);
        io.Float(u"messageFadeTime", messageFadeTime);
        archive.ReadObject(u"floatingAreaDef", floatingAreaDef);
        archive.ReadObject(u"embeddedAreaDef", embeddedAreaDef);
    }

    GameEventWindow::GameEventWindow() : Window(u"GameEventWindow") { consumesCursorButtons = false; }

    float GameEventWindow::ComputeAlpha(float postedTime, float now) const
    {
        const float age = now - postedTime;
        if (age <= m_Def.messageVisibleTime)
        {
            return 1.0f;
        }
        // A fade of 0 (or less) ends the message at once rather than dividing by it.
        if (m_Def.messageFadeTime <= 0.0f)
        {
            return 0.0f;
        }
        // With 5 seconds visible and 2 of fade, an age of 6 gives 0.5; an age of 8 gives -0.5,
        // which the next line raises to 0.
        const float faded = 1.0f - (age - m_Def.messageVisibleTime) / m_Def.messageFadeTime;
        return faded < 0.0f ? 0.0f : faded;
    }

    const GameEvent* GameEventWindow::GetCurrentEvent(float& eventAlpha) const
    {
        const LocalGameEventSystem* events = BottomGameEventCategoryButton::GetGameEventSystem();
        const GameEvent* event = events != nullptr ? events->GetNewestEvent() : nullptr;
        // The alpha is written even without an event. An event long faded is still returned, with
        // alpha 0, so a caller must not take a non-null result as visible text.
        eventAlpha = event != nullptr ? ComputeAlpha(event->gameTime, float(g_TimeSystem.GetGameSeconds())) : 0.0f;
        return event;
    }

    Rectangle GameEventWindow::ComputeArea(const Rectangle& hud, bool isFullScreenWindowOpen) const
    {
        const Rectangle floating = m_Def.floatingAreaDef.ComputeArea(hud);
        if (!isFullScreenWindowOpen)
        {
            return floating;
        }
        const int left = hud.GetCenter().x - CONTENT_WIDTH / 2;
        const Rectangle content(left, hud.top, left + CONTENT_WIDTH, hud.top + CONTENT_HEIGHT);
        // The content area ends 768 below the HUD's top. A floating line starting at 700 would lie
        // over it and takes the embedded placement, while one starting at 880 stays where it is.
        return content.bottom > floating.top ? m_Def.embeddedAreaDef.ComputeArea(content) : floating;
    }

    void GameEventWindow::UpdateArea() { SetArea(ComputeArea(g_HUD.area, g_HUD.IsFullScreenWindowOpen())); }

    void GameEventWindow::Paint(const Point& /*cursorPosition*/)
    {
        // The area comes first, because the text and the outline below are placed by it.
        UpdateArea();
        float eventAlpha = 0.0f;
        if (const GameEvent* event = GetCurrentEvent(eventAlpha))
        {
            const Font::TextFormat format{0, 2, 0, 0, 0};
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(event->contextString.Get(), area, m_Def.fontId, format,
                                                              HUDWindowPaint::Named(HUDWindowPaint::WHITE, eventAlpha)));
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
