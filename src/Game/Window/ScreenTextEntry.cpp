/*
 * Places a label beside a child text entry and hands the typing to that child. Unlike the fonts,
 * which come from the shared definition, the label width is read for each window, so entries with
 * one look can have labels of different widths. OnAreaChanged gives the child what the label
 * leaves, and Paint draws the label and passes the child its font.
 */
#include "Game/Window/ScreenTextEntry.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/UnsignedIntField.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    // The length limit comes from the code that builds the window; Read doesn't touch it.
    ScreenTextEntry::ScreenTextEntry(const char16_t* windowName, ScreenTextEntryDef* textEntryDef, int maxTextLength)
        : ScreenWindow(windowName), def(textEntryDef), textEntry(u"textEntry")
    {
        textEntry.maxLength = maxTextLength;
        AddChild(&textEntry);
    }

    ScreenTextEntry::~ScreenTextEntry()
    {
        // Members are destroyed before the Window base, so the child has to be detached while it
        // still exists.
        RemoveChild(&textEntry);
    }

    void ScreenTextEntry::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        // The child's area is not recomputed here; a new width reaches it at the next
        // OnAreaChanged.
        UnsignedIntField(io, u"labelWidth", labelWidth);
        io.String(u"labelText", labelText);
    }

    void ScreenTextEntry::Write(Archive&)
    {
        Verify(false);
    }

    void ScreenTextEntry::FocusTextEntry()
    {
        // Does nothing while the child has no focus window.
        if (textEntry.focusWindow != nullptr)
        {
            textEntry.focusWindow->SetFocused(&textEntry);
        }
    }

    void ScreenTextEntry::OnAreaChanged()
    {
        // With area 100 to 400 and labelWidth 120, the label spans 100 to 220 and the entry 220 to
        // 400.
        textEntry.SetArea(Rectangle(area.left + labelWidth, area.top, area.right, area.bottom));
    }

    void ScreenTextEntry::Paint(const Point&)
    {
        if (def != nullptr)
        {
            // Copied at each paint, so a definition loaded or changed after construction reaches
            // the child. Without a definition the child keeps the font it has.
            textEntry.fontIndex = def->textEntryFontId;
        }
        const Rectangle labelArea(area.left, area.top, area.left + labelWidth, area.bottom);
        if (def != nullptr && !labelText.IsEmpty())
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(WidgetPaint::GetString(labelText.Get()), labelArea,
                                                              def->labelFontId, Font::TextFormat{0, 2, 0, 0, 0},
                                                              GetColor()));
        }
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(135), 1);
            g_WindowPainter.AddRectangleBorder(labelArea, WidgetPaint::OpaqueNamed(50), 1);
        }
    }
}
