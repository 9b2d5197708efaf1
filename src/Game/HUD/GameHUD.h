#pragma once
// What the game object asks of the HUD: its start-up and shut-down, the
// window it hangs under the main window's root, that it let go of an
// entity the galaxy releases, and that it hide or show itself (the input
// dispatch's "ToggleHUD"). The program's HUD (g_HUD) answers; GetHUD gives
// it to the start-up, which installs its faces in the program's seams. The
// defaults here hold nothing, so that a test's stand-in overrides only what
// it records (and, having no HUD, leaves every seam neutral).

namespace Kvar
{
    class Entity;
    class HUD;
    class HUDServices;
    class Window;
    class WindowDefs;

    class GameHUD
    {
    public:
        virtual ~GameHUD() = default;

        virtual void StartUp(WindowDefs& /*windowDefs*/, HUDServices& /*services*/) {}
        virtual void ShutDown() {}
        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        // The HUD whose faces the game installs; NULL for none.
        virtual HUD* GetHUD() { return nullptr; }
        virtual void OnEntityReleased(Entity& /*entity*/) {}
        // The game is over for this machine: the HUD goes out of sight.
        virtual void Hide() {}
        // Flips the HUD window's shown flag and tells the HUD; the new state.
        virtual bool ToggleShown() { return true; }
        // The screen fade: the view starts black and fades in over two
        // seconds (the main menu's first opening).
        virtual void StartScreenFade() {}
        // The fog of war at full strength, clearing over two seconds unless
        // the view is at an unseen planet: the main menu after a game, so the
        // next game starts fogged.
        virtual void SetFullyFogged() {}
    };
}
