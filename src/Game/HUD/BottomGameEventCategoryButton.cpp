/*
 * Draws one event category's button and turns hovers and clicks on it into calls on the HUD, the
 * info card window and the local game event system. The button stores just its category and a
 * reference to a Def, so that Def must outlive it; events are looked up afresh through g_HUD's
 * services on each call. Paint chooses an event and a fade first, then layers the underlay, the
 * player's picture and the event's icon in that order.
 */
#include "Game/HUD/BottomGameEventCategoryButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int CATEGORY_PLAYER_PICTURE_TYPE = 1;
        constexpr int CATEGORY_DEBUG_COLOUR = 3;
    }

    void BottomGameEventCategoryButton::Def::Read(Archive& archive)
    {
        // Paint indexes underlayBrushes by the same enum value that names the label here, so each
        // brush stays tied to its category.
        for (int category = 0; category < GameEventCategory::EnumSize; ++category)
        {
            FixedString<64> label;
            String::Format(label, u"categoryUnderlayBrush-%s", GameEventCategoryToString(category));
            archive.ReadSingleLine(label.Get(), underlayBrushes[category]);
        }
        archive.ReadIntRect(u"achievementIconArea", achievementIconArea);
    }

    void BottomGameEventCategoryButton::Def::Write(Archive&) { Verify(false); }

    BottomGameEventCategoryButton::BottomGameEventCategoryButton(Def& def, GameEventCategory::Enum category)
        : ScreenWindow(u"BottomGameEventCategoryButton"), m_Def(def), m_Category(category)
    {
    }

    LocalGameEventSystem* BottomGameEventCategoryButton::GetGameEventSystem()
    {
        HUDServices* services = g_HUD.GetServices();
        return services != nullptr ? services->GetGameEventSystem() : nullptr;
    }

    const GameEvent* BottomGameEventCategoryButton::GetCurrentEvent() const
    {
        const LocalGameEventSystem* events = GetGameEventSystem();
        return events != nullptr ? events->GetSelectedOrNewestEvent(m_Category) : nullptr;
    }

    void BottomGameEventCategoryButton::Write(Archive&) { Verify(false); }

    void BottomGameEventCategoryButton::Paint(const Point& cursorPosition)
    {
        const GameEvent* event = nullptr;
        // Stays 1 for a hovered button, so the current event is drawn at full strength;
        // GetDisplayEvent is handed it for the fading case.
        float fade = 1.0f;
        if (WidgetPaint::IsStrictlyInside(area, cursorPosition))
        {
            event = GetCurrentEvent();
        }
        else if (const LocalGameEventSystem* events = GetGameEventSystem())
        {
            event = events->GetDisplayEvent(m_Category, fade);
        }
        // The underlay is left out when an event is at full strength. At a fade of 0.25 it is
        // drawn first in the button's own colour, and the event's brushes go over it with a
        // quarter of that alpha.
        if (event == nullptr || fade < 1.0f)
        {
            HUDWindowPaint::AddBrush(m_Def.underlayBrushes[m_Category].GetBrush(), area, GetColor());
        }
        if (event != nullptr)
        {
            Color colour = GetColor();
            colour.a *= fade;
            if (IPlayer* player = HUDWindowPaint::Player(event->focusAction.playerIndex))
            {
                HUDWindowPaint::AddBrush(player->GetPictureRef().GetPicture(CATEGORY_PLAYER_PICTURE_TYPE), area,
                                         colour);
            }
            // An event with a negative type gets no icon, which keeps that index away from GetDef.
            if (const LocalGameEventSystem* events = GetGameEventSystem(); events != nullptr && event->type >= 0)
            {
                // Resolving only fills the reference's cache; the definition stays as read.
                BrushRef& icon = const_cast<BrushRef&>(events->GetDef(event->type).hudButtonBrush);
                HUDWindowPaint::AddBrush(icon.GetBrush(), area, colour);
            }
        }
        HUDWindowPaint::Outline(area, CATEGORY_DEBUG_COLOUR);
    }

    bool BottomGameEventCategoryButton::OnCursorOver(const Point& /*position*/)
    {
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext::ForGameEventCategory(m_Category));
        // The card comes up even for an empty category; the entity mark needs an event with a
        // focus entity.
        if (const GameEvent* event = GetCurrentEvent(); event != nullptr && event->focusEntity != nullptr)
        {
            g_UserInterface.SetEntityUnderCursorForHUD(event->focusEntity);
        }
        return true;
    }

    bool BottomGameEventCategoryButton::OnCursorButtonClicked(const Point& /*position*/, int button)
    {
        g_HUD.CloseFullScreenWindows(false);
        // Without an event system the click still closes the full screen windows and returns true.
        if (LocalGameEventSystem* events = GetGameEventSystem())
        {
            // The primary button steps back through older events, the other toward newer ones.
            events->SelectNextEventInCategory(m_Category, button != 0);
        }
        return true;
    }
}
