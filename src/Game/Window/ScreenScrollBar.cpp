/*
 * Places a label and a child scroll bar side by side and passes the bar's position changes on to
 * the owner. The child reports to this window, which calls the owner's callback with itself as the
 * argument, so the owner sees the labelled bar rather than the inner one. OnAreaChanged and Paint
 * both split the area at GetLabelWidth, which keeps bar and label from overlapping.
 */
#include "Game/Window/ScreenScrollBar.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/ScreenScrollBarCallback.h"
#include "Game/Window/ScreenScrollBarDef.h"
#include "Game/Window/WidgetPaint.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int HORIZONTAL = 0;
    }

    // The owner's callback is still null here, so position changes go unreported until it is set.
    ScreenScrollBar::ScreenScrollBar(const char16_t* windowName, ScreenScrollBarDef* scrollBarDef)
        : ScreenWindow(windowName), def(scrollBarDef), scrollBar(u"scrollBar", HORIZONTAL)
    {
        scrollBar.callback = this;
        AddChild(&scrollBar);
    }

    ScreenScrollBar::~ScreenScrollBar()
    {
        // The member bar is destroyed before the Window base, so it must leave the child list
        // first, or the base would be left with a pointer to a dead object.
        RemoveChild(&scrollBar);
    }

    template <class IO>
    void ScreenScrollBar::Transfer(IO& io)
    {
        io.IntRect(u"area", definitionArea);
        io.String(u"text", text);
    }

    void ScreenScrollBar::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ScreenScrollBar::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    int ScreenScrollBar::GetLabelWidth() const
    {
        // Without a definition the label takes no width and the bar fills the window.
        return def != nullptr ? def->labelWidth : 0;
    }

    // Range and position are stored before the report, so the callback can read the new values
    // from the child bar. The report is made even if the position is the same as before.
    void ScreenScrollBar::SetRange(int minimum, int maximum, int position)
    {
        scrollBar.minimum = minimum;
        scrollBar.maximum = maximum;
        // Not std::clamp: a range given upside down must not be undefined.
        scrollBar.position = std::max(minimum, std::min(position, maximum));
        OnScrollPositionChanged(&scrollBar);
        scrollBar.pageSize = 0;
    }

    void ScreenScrollBar::OnAreaChanged()
    {
        // The width is taken over here only, while Paint reads it anew each time; after a change
        // to labelWidth the bar needs a new layout to match the label.
        scrollBar.SetArea(Rectangle(area.left + GetLabelWidth(), area.top, area.right, area.bottom));
    }

    void ScreenScrollBar::Paint(const Point&)
    {
        const Rectangle labelArea(area.left, area.top, area.left + GetLabelWidth(), area.bottom);
        // The font is in the definition, so without one no label is drawn.
        if (def != nullptr && !text.IsEmpty())
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(WidgetPaint::GetString(text.Get()), labelArea,
                                                              def->labelFontId, Font::TextFormat{0, 2, 0, 0, 0},
                                                              GetColor()));
        }
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(area, WidgetPaint::OpaqueNamed(135), 1);
            g_WindowPainter.AddRectangleBorder(labelArea, WidgetPaint::OpaqueNamed(50), 1);
        }
    }

    void ScreenScrollBar::OnScrollPositionChanged(ScrollBar* bar)
    {
        // The owner's callback gets this window and not the bar, so a report from some other bar
        // would be passed on as this one's.
        VerifyText(bar == &scrollBar, u"_scrollBar == &scrollBar");
        if (callback != nullptr)
        {
            callback->OnScrollBarPositionChanged(this);
        }
    }
}
