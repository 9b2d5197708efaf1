#pragma once
// The base of every full screen: the front end's twelve screens and the
// in-game screens the HUD opens. The screen is its own focus group and
// window. Whoever shows screens (the front end, the HUD) tells the current
// one through the hooks: a change away from it was requested, it was
// opened, it was closed. Its area is a 1024 x 768 content area placed in the
// parent's area by the anchor mode (ComputeContentArea); the windows it
// registers in its info cards show their detail card under the cursor; the
// edition's version label is painted over every screen, after everything
// the screen paints itself.

#include "Engine/String/FixedString.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/Window.h"
#include "Game/Window/WindowInfoCards.h"

namespace Kvar
{
    class BrushAnimationSystem;
    class FrontEndScreen : public FocusWindow, public FocusWindowCallback, public Window, public WindowInfoCards
    {
    public:
        static constexpr int CONTENT_WIDTH = 1024;
        static constexpr int CONTENT_HEIGHT = 768;

        // How the content area sits in the parent's area.
        enum AnchorMode : int
        {
            Centered = 0,
            CenteredAtTop = 1,
            WholeParent = 2,
        };

        explicit FrontEndScreen(const char16_t* windowName);
        ~FrontEndScreen() override;

        // Plays "WINDOWOPEN" while interface sounds are on.
        virtual void OnOpen();
        virtual void OnChangeScreenRequested() {}
        virtual void OnScreenOpened() {}
        virtual void OnScreenClosed() {}

        // Closes an open screen: its window, then OnScreenClosed.
        void Close();
        // Mode 0: centred, each offset 0 when it is not positive; mode 1:
        // centred at the parent's top, unclamped; mode 2: the parent's area;
        // any other: the empty rectangle.
        static Rectangle ComputeContentArea(int mode, const Rectangle& parentArea);

        void OnParentAreaChanged() override;
        // Shows the card of every registered window under the cursor; the
        // cursor goes on to other windows.
        bool OnCursorOver(const Point& position) override;
        bool IsModal() override { return false; }
        // Over the children: the screen's outline while "Show Window Areas"
        // is on, then the version label, always last.
        void PaintContents(const Point& cursorPosition) override;

        // Sets the alpha of the screen and all of its descendants.
        void SetAlphaRecursive(float value);
        // Every tab window of the screen's tree draws its active indicator
        // from these animations, and every player setup table its ready
        // buttons (NULL: none is drawn).
        void SetBrushAnimations(BrushAnimationSystem* animations);

        FixedString<256> text;
        int m_AnchorMode = Centered;

    private:
        void PaintVersionLabel();
    };
}
