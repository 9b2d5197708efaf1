#pragma once
// What the game object asks of the HUD: its start-up and shut-down, the
// window it hangs under the main window's root, that it let go of an
// entity the galaxy releases, and that it hide or show itself (the input
// dispatch's "ToggleHUD").

namespace Kvar
{
    class Entity;
    class Window;

    // Neutral until V5: no window, nothing held.
    class GameHUD
    {
    public:
        virtual ~GameHUD() = default;

        virtual void StartUp() {}
        virtual void ShutDown() {}
        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        virtual void OnEntityReleased(Entity& /*entity*/) {}
        // The game is over for this machine: the HUD goes out of sight.
        virtual void Hide() {}
        // Flips the HUD window's shown flag and tells the HUD; the new state.
        virtual bool ToggleShown() { return true; }
    };
}
