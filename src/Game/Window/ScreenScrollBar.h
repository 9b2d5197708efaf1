#pragma once
// A horizontal scroll bar with a label at its left: the label (a string ID
// from the definition, after "area") takes the shared "labelWidth", the
// child bar the rest. Position changes reach the ScreenScrollBarCallback,
// which the owner sets after construction.

#include "Engine/String/FixedString.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/ScrollBarCallback.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class ScreenScrollBarCallback;
    class ScreenScrollBarDef;

    class ScreenScrollBar : public ScreenWindow, public ScrollBarCallback
    {
    public:
        ScreenScrollBar(const char16_t* windowName, ScreenScrollBarDef* scrollBarDef);
        ~ScreenScrollBar() override;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The position is clamped into [minimum, maximum] and reported; the
        // page is then 0, so the whole range can be reached.
        void SetRange(int minimum, int maximum, int position);

        void OnAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        void OnScrollPositionChanged(ScrollBar* bar) override;

        // Not owned.
        ScreenScrollBarDef* def;
        FixedString<256> text;
        ScrollBar scrollBar;
        ScreenScrollBarCallback* callback = nullptr;

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetLabelWidth() const;
    };
}
