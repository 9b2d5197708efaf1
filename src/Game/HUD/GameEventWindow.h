#pragma once
// The newest game event as one line of floating text low in the middle of
// the screen: fully visible for "messageVisibleTime" seconds after it was
// posted, then fading out over "messageFadeTime". While a full-screen
// screen is open and its content area reaches down over the usual place,
// the line moves into that content area. The window keeps nothing between
// frames: which event, how faded and where are worked out at every paint.
// It never takes a click or a hover. Definition "GameEventWindow".

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class GameEvent;

    class GameEventWindowDef final : public WindowDef
    {
    public:
        class AreaDef final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;
            // The area relative to the reference rectangle (integer halving).
            Rectangle ComputeArea(const Rectangle& reference) const;

            unsigned int offsetFromLeft = 0;
            unsigned int offsetFromBottom = 0;
            Point size;
        };

        void Read(Archive& archive) override;

        int fontId = 0;
        float messageVisibleTime = 0.0f;
        float messageFadeTime = 0.0f;
        AreaDef floatingAreaDef;
        AreaDef embeddedAreaDef;
    };

    class GameEventWindow final : public Window
    {
    public:
        // The content area full-screen screens place with anchor mode 1.
        static constexpr int CONTENT_WIDTH = 1024;
        static constexpr int CONTENT_HEIGHT = 768;

        GameEventWindow();

        GameEventWindowDef& GetDef() { return m_Def; }
        // The event shown (NULL for none) and its alpha in [0, 1].
        const GameEvent* GetCurrentEvent(float& eventAlpha) const;
        // The alpha of an event posted at the time, at the time now.
        float ComputeAlpha(float postedTime, float now) const;
        // The area for the HUD's area, whether a full-screen screen is open.
        Rectangle ComputeArea(const Rectangle& hud, bool isFullScreenWindowOpen) const;
        void UpdateArea();

        bool OnCursorButtonDown(const Point&, int) override { return false; }
        bool OnCursorButtonClicked(const Point&, int) override { return false; }
        void Paint(const Point& cursorPosition) override;

    private:
        GameEventWindowDef m_Def;
    };
}
