#pragma once
// What the game object asks of the front end, the window that holds the
// front-end and lobby screens: make and destroy its screens, enter the first
// one and leave, whether a screen shows or is about to, the preview galaxy's
// tick and the frame update of its window tree. The front end is a window of
// the main window's root; the game hangs it there (GetWindow).

namespace Kvar
{
    class Galaxy;
    class Window;

    // Neutral until the front-end screens (S): no window, no screen, no preview galaxy.
    class GameFrontEnd
    {
    public:
        virtual ~GameFrontEnd() = default;

        virtual void CreateScreens() {}
        virtual void DestroyScreens() {}
        virtual void EnterFirstScreen() {}
        virtual void LeaveFrontEnd() {}
        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        // A screen is current or pending.
        virtual bool IsScreenShownOrPending() const { return false; }
        // NULL while no screen previews a galaxy.
        virtual Galaxy* GetPreviewGalaxy() { return nullptr; }
        // One galaxy update of the preview galaxy, the particles' step of
        // 0.05 s, then the time system's tick as at the end of a simulation tick.
        virtual void RunPreviewTick() {}
        virtual void UpdateFrame() {}
    };
}
