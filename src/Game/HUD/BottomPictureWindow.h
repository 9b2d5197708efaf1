#pragma once
// The bottom bar's picture: the sub-selected entity's picture, or with
// nothing sub-selected the local player's theme picture. While the game
// event window shows an event, the event player's picture fades in over it
// (at the event's full strength only the event's picture shows).

#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class GameEventWindow;

    class BottomPictureWindow final : public ScreenWindow
    {
    public:
        BottomPictureWindow() : ScreenWindow(u"BottomPictureWindow") {}

        void Write(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
    };
}
