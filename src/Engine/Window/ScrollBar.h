#pragma once
// The toolkit's horizontal or vertical scroll bar: a position in the integer
// range [minimum, maximum], of which pageSize units are visible. The arrows
// step by 5% of the range (at least 1), the track beside the thumb by a page,
// the thumb drags, a held press repeats its step 50 times a second after
// 0.4 s (at most 11 steps a frame), the wheel moves by wheelStep per unit,
// and the focused bar answers keys 6 and 7 with page steps. Every move keeps
// the position within [minimum, max(minimum, maximum - pageSize)] and calls
// the callback, also when nothing moved.
//
// Geometry comes from the installed WindowImpl's backdrop brush: its content
// margins are the arrows, what lies between them the track. Without a brush
// the bar has no arrows; without a WindowImpl it is not painted.

#include "Engine/Window/Window.h"

namespace Kvar
{
    class ScrollBarCallback;

    // What ScrollBar::HitTest answers.
    struct ScrollBarPart
    {
        enum Enum : int
        {
            None = -1,
            BeginArrow = 0,
            EndArrow = 1,
            Thumb = 2,
            TrackBeforeThumb = 3,
            TrackAfterThumb = 4,
        };
    };

    class ScrollBar : public Window
    {
    public:
        struct Geometry
        {
            Rectangle track;
            Rectangle beginArrow;
            Rectangle endArrow;
            Rectangle thumb;
        };

        // orientation: 0 horizontal, 1 vertical; any other gives empty arrows and thumb.
        ScrollBar(const char16_t* windowName, int barOrientation);
        ~ScrollBar() override = default;

        // A page when byPage and the page is not 0, else 5% of the range, at least 1.
        void StepBack(bool byPage);
        void StepForward(bool byPage);
        // Wheel movement: delta (truncated) times wheelStep, backwards.
        void Scroll(float delta);
        int HitTest(const Point& point) const;
        Geometry GetGeometry() const;

        bool OnCursorButtonDown(const Point& position, int button) override;
        void OnCursorButtonUp(const Point& position, int button) override;
        bool OnScrollWheel(const Point& position, float delta) override;
        bool OnKey(const KeyEvent& event) override;
        bool OnNavigate(const NavigationEvent& event) override;
        void Paint(const Point& cursorPosition) override;
        void RegisterFocus() override;

        ScrollBarCallback* callback = nullptr;
        int orientation;
        int thickness = 0;
        int wheelStep = 0;
        int scrollStep = 1;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int pageSize = 0;
        bool isDragging = false;
        Point dragStart;
        // The drag not yet turned into whole units, as a share of the movable range.
        float dragRemainder = 0.0f;
        int pressedPart = ScrollBarPart::None;
        float pressTime = 0.0f;
        float lastRepeatTime = 0.0f;

    private:
        int Clamp(int value) const;
        int GetSmallStep() const;
        void SetPosition(int newPosition);
        void DragBy(int pixels, const Geometry& geometry);
        void RepeatPressedStep(float now);
        void StepForPart(int part);
    };
}
