/*
 * Places a screen button in its parent, passes its presses on and queues its drawing. A press
 * travels from the engine Button to OnButtonPressed here and on to the ScreenButtonCallback.
 * Placement and painting both go through GetInternals, so a shared record replaces the button's
 * own in both. Paint first queues the brushes and texts with the window painter, then ties their
 * indices together in one layered item.
 */
#include "Game/Window/ScreenButton.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenButtonDef.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    ScreenButton::ScreenButton(const char16_t* windowName, ScreenButtonCallback* screenButtonCallback)
        : Button(windowName, nullptr), callback(screenButtonCallback)
    {
        // The qualified name is needed: plain "callback" is this class's own member, which
        // receives the presses passed on.
        Button::callback = this;
    }

    void ScreenButton::Read(Archive& archive)
    {
        internals.Read(archive);
    }

    void ScreenButton::Write(Archive&)
    {
        Verify(false);
    }

    void ScreenButton::OnButtonPressed(Button*, int source)
    {
        if (callback != nullptr)
        {
            callback->OnButtonPressed(this, source);
        }
    }

    void ScreenButton::OnParentAreaChanged()
    {
        // With usesDefinitionArea off the button stays where its owner put it. Otherwise a
        // definition left of 20 in a parent at 100 gives 120.
        if (usesDefinitionArea && parent != nullptr)
        {
            Rectangle placed = GetInternals().area;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    bool ScreenButton::OnCursorOver(const Point&)
    {
        g_SoundSystem.SetHoverWindow(this);
        return true;
    }

    Color ScreenButton::GetTextColor()
    {
        return GetColor();
    }

    Color ScreenButton::GetIconColor()
    {
        return GetColor();
    }

    void ScreenButton::Paint(const Point& cursorPosition)
    {
        ScreenButtonInternals& look = GetInternals();
        WindowImpl* impl = GetWindowImpl();
        // Without a window or a shared definition there is no pressed shift, and disabled text
        // falls back to GetTextColor.
        const ScreenButtonDef* shared = impl != nullptr ? impl->GetScreenButtonDef() : nullptr;
        const bool isEnabled = IsEnabledRecursive();
        const bool isShown = WindowDebugOptions::Get().IsWindowOutlineShown();

        LayeredItem item;
        item.Reset(LAYER_KEY);
        item.Add(LayeredItem::SubBrush, WidgetPaint::AddStateBrush(*this, look.underlay.GetBrush(), area));

        Point shift;
        // The shift needs the cursor strictly inside, so dragging off a held button puts its icon
        // and text back.
        if (shared != nullptr && isEnabled && InputState::Get().IsCursorButtonDown(0) &&
            WidgetPaint::IsStrictlyInside(area, cursorPosition))
        {
            shift = shared->offsetWhenPressed;
        }

        int iconIndex = -1;
        Brush* icon = GetIconBrush();
        if (icon != nullptr)
        {
            // The icon ends where the text starts, or at the button's right edge when the text
            // offset is 0. With left 100, icon offset 4 and text offset 30 it spans 104 to 130.
            const int rightEdge = look.textOffsetFromLeft != 0 ? area.left + look.textOffsetFromLeft : area.right;
            const Rectangle iconArea(area.left + look.iconOffsetFromLeft + shift.x, area.top + shift.y,
                                     rightEdge + shift.x, area.bottom + shift.y);
            BrushInfo info = WidgetPaint::StateBrush(*this, icon, iconArea);
            info.colour = GetIconColor();
            iconIndex = g_WindowPainter.AddBrushInfo(info);
            if (isShown)
            {
                g_WindowPainter.AddRectangleBorder(iconArea, WidgetPaint::OpaqueNamed(50), 1);
            }
        }
        // Without an icon the index is still -1 but is added all the same, which keeps the text as
        // the third layer.
        item.Add(LayeredItem::SubBrush, iconIndex);

        int textIndex = -1;
        if (const char16_t* text = GetText())
        {
            FontTextInfo info;
            info.text.SetTruncated(text);
            info.area = Rectangle(area.left + look.textOffsetFromLeft + shift.x, area.top + shift.y,
                                  area.right + shift.x, area.bottom + shift.y);
            info.fontIndex = look.fontId;
            // Beside an icon the text starts at its offset; alone it is centred.
            info.format = icon != nullptr ? Font::TextFormat{0, 2, 1, 0, 1} : Font::TextFormat{2, 2, 1, 0, 1};
            if (isEnabled || shared == nullptr)
            {
                info.colour = GetTextColor();
            }
            else
            {
                // This colour does not come from GetTextColor, so the button's alpha is applied
                // here: a stored 0.5 on a button at 0.5 gives 0.25.
                info.colour = shared->textColorWhenDisabled;
                info.colour.a *= alpha;
            }
            textIndex = g_WindowPainter.AddFontTextInfo(info);
            if (isShown)
            {
                g_WindowPainter.AddRectangleBorder(info.area, WidgetPaint::OpaqueNamed(112), 1);
            }
        }
        item.Add(LayeredItem::SubFontText, textIndex);

        item.Add(LayeredItem::SubBrush, WidgetPaint::AddStateBrush(*this, look.overlay.GetBrush(), area));
        // Queued last, because the item refers to its layers by the indices the earlier calls
        // returned.
        g_WindowPainter.AddLayeredItem(item);
    }
}
