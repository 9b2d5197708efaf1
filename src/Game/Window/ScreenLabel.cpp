/*
 * Shows one text supplied by a callback, asking for text and colour anew at each paint, so the
 * label keeps no copy that could go stale. Placement and font come through GetInternals, which
 * prefers a shared record over the label's own.
 */
#include "Game/Window/ScreenLabel.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    // Default for callbacks that don't choose a colour: the label's own colour, or opaque white
    // when there is no label.
    Color ScreenLabelCallback::GetLabelTextColor(ScreenLabel* label)
    {
        return label != nullptr ? label->GetColor() : Color(1.0f, 1.0f, 1.0f, 1.0f);
    }

    ScreenLabel::ScreenLabel(const char16_t* windowName, ScreenLabelCallback* labelCallback)
        : Window(windowName), callback(labelCallback)
    {
    }

    void ScreenLabel::Read(Archive& archive)
    {
        // Fills the label's own record even while sharedInternals is set; the values read then
        // have no effect until that pointer is null again.
        internals.Read(archive);
    }

    void ScreenLabel::Write(Archive&)
    {
        Verify(false);
    }

    void ScreenLabel::OnParentAreaChanged()
    {
        // An owner that places the label itself clears usesDefinitionArea, or the next change of
        // the parent's area would overwrite its placement.
        if (usesDefinitionArea && parent != nullptr)
        {
            Rectangle placed = GetInternals().area;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void ScreenLabel::Paint(const Point&)
    {
        // A missing callback counts as no text, so the colour call below is reached only with a
        // valid callback.
        const char16_t* text = callback != nullptr ? callback->GetLabelText(this) : nullptr;
        if (text != nullptr)
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(text, area, GetInternals().fontId,
                                                              Font::TextFormat{2, 2, 1, 0, 0},
                                                              callback->GetLabelTextColor(this)));
        }
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(108), 1);
        }
    }
}
