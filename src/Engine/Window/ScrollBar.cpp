/*
 * Turns presses, wheel movement, keys and navigation events into moves of one integer position,
 * and has the result painted. Steps, drags and wheel movement all end in SetPosition, which clamps
 * first and then tells the callback. The geometry is not stored: GetGeometry derives it from the
 * position and area on each call, and both HitTest and Paint use it, so the parts hit are the
 * parts drawn. A press only records its part and time and makes the first step; dragging and
 * repeating go on in Paint until OnCursorButtonUp, so they advance only while the bar is painted.
 */
#include "Engine/Window/ScrollBar.h"

#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/ScrollBarCallback.h"
#include "Engine/Window/WindowImpl.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr int HORIZONTAL = 0;
        constexpr int VERTICAL = 1;
        constexpr float REPEAT_DELAY = 0.4f;
        constexpr float REPEAT_INTERVAL = 0.02f;
        constexpr int MAX_REPEATS_PER_FRAME = 11;

        // Start and end of a rectangle along the bar's axis.
        int AxisStart(const Rectangle& r, int orientation) { return orientation == HORIZONTAL ? r.left : r.top; }
        int AxisEnd(const Rectangle& r, int orientation) { return orientation == HORIZONTAL ? r.right : r.bottom; }
    }

    ScrollBar::ScrollBar(const char16_t* windowName, int barOrientation)
        : Window(windowName), orientation(barOrientation)
    {
    }

    int ScrollBar::Clamp(int value) const
    {
        // A page larger than the range would put the upper bound below the
        // lower one; the bar then rests at its minimum.
        const int upper = std::max(minimum, maximum - pageSize);
        // For 0 to 100 with a page of 30 the position stays within 0 to 70. The max above also
        // keeps the bounds in the order std::clamp requires.
        return std::clamp(value, minimum, upper);
    }

    int ScrollBar::GetSmallStep() const
    {
        // Truncated: a range of 250 steps by 12, and a range of 10 would step by 0 without the
        // lower limit of 1.
        return std::max(1, int(float(maximum - minimum) * 0.05f));
    }

    void ScrollBar::SetPosition(int newPosition)
    {
        // Stored before the callback runs, so the callback reads the new, clamped position.
        position = Clamp(newPosition);
        if (callback != nullptr)
        {
            callback->OnScrollPositionChanged(this);
        }
    }

    void ScrollBar::StepBack(bool byPage)
    {
        const int step = byPage && pageSize != 0 ? pageSize : GetSmallStep();
        SetPosition(std::max(minimum, position - step));
    }

    void ScrollBar::StepForward(bool byPage)
    {
        const int step = byPage && pageSize != 0 ? pageSize : GetSmallStep();
        SetPosition(position + step);
    }

    void ScrollBar::Scroll(float delta)
    {
        // The cast drops the fraction of each event and nothing is carried over: a delta of 0.9
        // moves by 0, yet still notifies the callback.
        SetPosition(position - int(delta) * wheelStep);
    }

    // Lays out the arrows from the backdrop's margins, then sizes the thumb by the visible share
    // of the range and places it by the position's share of the travel.
    ScrollBar::Geometry ScrollBar::GetGeometry() const
    {
        Geometry g;
        WindowImpl* impl = GetWindowImpl();
        const Brush* backdrop = impl != nullptr ? impl->GetScrollBarBackdropBrush(orientation) : nullptr;
        Brush::Margins margins;
        if (backdrop != nullptr)
        {
            margins = backdrop->contentMargins;
        }
        g.track = margins.Deflate(area);
        if (orientation == HORIZONTAL)
        {
            g.beginArrow = Rectangle(area.left, area.top, area.left + margins.left, area.bottom);
            g.endArrow = Rectangle(area.right - margins.right, area.top, area.right, area.bottom);
        }
        else if (orientation == VERTICAL)
        {
            g.beginArrow = Rectangle(area.left, area.top, area.right, area.top + margins.top);
            g.endArrow = Rectangle(area.left, area.bottom - margins.bottom, area.right, area.bottom);
        }
        else
        {
            return g;
        }

        const int range = maximum - minimum;
        // Everything is visible, so the thumb fills the track. Returning here also keeps range -
        // pageSize above 0 for the division below.
        if (pageSize >= range)
        {
            g.thumb = g.track;
            return g;
        }
        const int trackStart = AxisStart(g.track, orientation);
        const int trackEnd = AxisEnd(g.track, orientation);
        const int trackLength = trackEnd - trackStart;
        // With a track of 200 pixels, a range of 100 and a page of 30, the thumb is 60 pixels
        // long.
        int length = int(std::ceil(float(trackLength) * float(pageSize) / float(range)));
        const Brush* overlay = impl != nullptr ? impl->GetScrollBarThumbOverlayBrush(orientation, false) : nullptr;
        if (overlay != nullptr)
        {
            const Rectangle& box = overlay->states[BrushState::Normal].pixelBox;
            // A long range would shrink the thumb to almost nothing, so it is never shorter than
            // its overlay's picture.
            length = std::max(length, AxisEnd(box, orientation) - AxisStart(box, orientation));
        }
        const float share = float(position - minimum) / float(range - pageSize);
        // The start travels only the track left free by the thumb, so the last position puts the
        // thumb's end on the track's end. In the example above, position 35 is half of 70, and
        // half of the 140 free pixels starts the thumb at 70.
        const int start = trackStart + int(float(trackEnd - length - trackStart) * share);
        g.thumb = g.track;
        if (orientation == HORIZONTAL)
        {
            g.thumb.left = start;
            g.thumb.right = start + length;
        }
        else
        {
            g.thumb.top = start;
            g.thumb.bottom = start + length;
        }
        return g;
    }

    // Looks only at the coordinate along the bar, so a cursor beside the bar still hits a part.
    // Both edges of the thumb belong to the thumb, and an arrow's inner edge to the arrow.
    int ScrollBar::HitTest(const Point& point) const
    {
        const Geometry g = GetGeometry();
        const int c = orientation == HORIZONTAL ? point.x : point.y;
        if (c < AxisStart(g.thumb, orientation))
        {
            return c > AxisEnd(g.beginArrow, orientation) ? ScrollBarPart::TrackBeforeThumb : ScrollBarPart::BeginArrow;
        }
        if (c > AxisEnd(g.thumb, orientation))
        {
            return c < AxisStart(g.endArrow, orientation) ? ScrollBarPart::TrackAfterThumb : ScrollBarPart::EndArrow;
        }
        return ScrollBarPart::Thumb;
    }

    void ScrollBar::StepForPart(int part)
    {
        switch (part)
        {
        case ScrollBarPart::BeginArrow: StepBack(false); break;
        case ScrollBarPart::EndArrow: StepForward(false); break;
        case ScrollBarPart::TrackBeforeThumb: StepBack(true); break;
        case ScrollBarPart::TrackAfterThumb: StepForward(true); break;
        default: break;
        }
    }

    bool ScrollBar::OnCursorButtonDown(const Point& cursor, int)
    {
        pressedPart = HitTest(cursor);
        pressTime = g_TimeSystem.GetRealTime();
        // Starts the repeat clock with the press; the step below is the immediate one, and
        // RepeatPressedStep adds the later ones.
        lastRepeatTime = pressTime;
        if (pressedPart == ScrollBarPart::Thumb)
        {
            isDragging = true;
            dragStart = cursor;
            dragRemainder = 0.0f;
        }
        else
        {
            StepForPart(pressedPart);
        }
        return true;
    }

    void ScrollBar::OnCursorButtonUp(const Point&, int)
    {
        pressedPart = ScrollBarPart::None;
        isDragging = false;
    }

    bool ScrollBar::OnScrollWheel(const Point&, float delta)
    {
        Scroll(delta);
        return true;
    }

    bool ScrollBar::OnKey(const KeyEvent& event)
    {
        if (!IsFocused())
        {
            return false;
        }
        if (event.kind == KeyKind::UP)
        {
            StepBack(true);
            return true;
        }
        if (event.kind == KeyKind::DOWN)
        {
            StepForward(true);
            return true;
        }
        return false;
    }

    bool ScrollBar::OnNavigate(const NavigationEvent& event)
    {
        if (!acceptsNavigation || event.kind != 0)
        {
            return false;
        }
        // Vertical input moves by pages and wins over horizontal input, which moves by small
        // steps. The signs differ: a negative Y goes forward, a negative X goes back. An event
        // with both at 0 is consumed without a move.
        if (event.directionY < 0)
        {
            StepForward(true);
        }
        else if (event.directionY > 0)
        {
            StepBack(true);
        }
        else if (event.directionX < 0)
        {
            StepBack(false);
        }
        else if (event.directionX > 0)
        {
            StepForward(false);
        }
        return true;
    }

    // Moves by the pixels since the last paint and carries over what does not make a whole unit;
    // without the carry, slow drags over a short range would be lost to rounding.
    void ScrollBar::DragBy(int pixels, const Geometry& geometry)
    {
        const int movable = (AxisEnd(geometry.track, orientation) - AxisStart(geometry.track, orientation)) -
                            (AxisEnd(geometry.thumb, orientation) - AxisStart(geometry.thumb, orientation));
        const int range = maximum - pageSize - minimum;
        // A thumb that fills the track has nowhere to go.
        if (movable <= 0 || range <= 0)
        {
            return;
        }
        const float total = dragRemainder + float(pixels) / float(movable);
        // With 140 movable pixels and a range of 70, a drag of 3 pixels is 1.5 units: the bar
        // moves 1 and carries 1/140, one pixel's worth. Floor makes a drag of -1 pixel move -1
        // unit and carry 1/140 forward, so the two still add up.
        const int units = int(std::floor(float(range) * total));
        SetPosition(position + units);
        dragRemainder = units == 0 ? total : total - float(units) / float(range);
    }

    void ScrollBar::RepeatPressedStep(float now)
    {
        if (now - pressTime <= REPEAT_DELAY)
        {
            // Follows the clock during the delay, so repeating starts from the delay's end and
            // does not catch up on the 0.4 s already held.
            lastRepeatTime = now;
            return;
        }
        int steps = 0;
        while (lastRepeatTime < now)
        {
            StepForPart(pressedPart);
            lastRepeatTime += REPEAT_INTERVAL;
            if (++steps == MAX_REPEATS_PER_FRAME)
            {
                // Drops the rest of the backlog: after a frame of 0.5 s about 25 steps are due,
                // but 11 are made and the others are forgotten, so a slow frame does not make the
                // bar leap.
                lastRepeatTime = now;
                break;
            }
        }
    }

    void ScrollBar::Paint(const Point& cursorPosition)
    {
        const Geometry geometry = GetGeometry();
        if (isDragging)
        {
            if (area.bottom - area.top >= 1 && maximum - minimum >= 1)
            {
                const int d = orientation == HORIZONTAL ? cursorPosition.x - dragStart.x : cursorPosition.y - dragStart.y;
                DragBy(d, geometry);
                // The next paint measures from here, so DragBy gets only the new movement; the
                // fraction lives on in dragRemainder.
                dragStart = cursorPosition;
            }
        }
        else if (pressedPart != ScrollBarPart::None && pressedPart != ScrollBarPart::Thumb &&
                 HitTest(cursorPosition) == pressedPart)
        {
            // Reached only while the cursor is still over the pressed part, so paging along the
            // track stops once the thumb arrives under the cursor.
            RepeatPressedStep(g_TimeSystem.GetRealTime());
        }
        if (WindowImpl* impl = GetWindowImpl())
        {
            // After the moves, so the thumb is drawn where the bar now is.
            const Geometry painted = GetGeometry();
            impl->PaintScrollBar(this, isDragging, painted.thumb, painted.beginArrow, painted.endArrow);
        }
    }

    void ScrollBar::RegisterFocus()
    {
        RegisterInFocusGroup(this);
    }
}
