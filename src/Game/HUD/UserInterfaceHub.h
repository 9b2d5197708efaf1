#pragma once
// What the game object asks of the user-interface hub: its timer at
// start-up, its frame update, the hover update and the cursor picture after
// it, the cursor's buttons and movement from the input dispatch, and that
// it let go of an entity the galaxy releases (hot-key groups, the entity
// under the cursor, pending targets), and the band box its overlay pass
// draws. The game holds the neutral one until its start-up installs
// g_UserInterface (the tool never starts a game).

namespace Kvar
{
    class Entity;
    class Rectangle;

    class UserInterfaceHub
    {
    public:
        virtual ~UserInterfaceHub() = default;

        virtual void StartTimer() {}
        virtual void UpdateFrame() {}
        virtual void UpdateHover() {}
        virtual void UpdateCursorState() {}
        // Buttons 0 left, 1 right, 2 middle. OnCursorUp: whether the hub took the release.
        virtual void OnCursorDown(int /*button*/) {}
        virtual bool OnCursorUp(int /*button*/) { return false; }
        virtual void FinishCursorUp(int /*button*/) {}
        virtual void OnCursorMoveX(float /*delta*/) {}
        virtual void OnCursorMoveY(float /*delta*/) {}
        virtual void OnEntityReleased(Entity& /*entity*/) {}
        // The band box while it is active (more than 2 pixels wide and high),
        // else false and box untouched.
        virtual bool GetActiveBandBox(Rectangle& /*box*/) const { return false; }
    };
}
