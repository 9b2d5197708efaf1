#pragma once
// Whether a developer menu (the game's or the engine's) is open or the
// profiler's display is visible: the user actions then let only a short
// list of actions through. The debug inputs of the input dispatch open and
// close the menus and flip the game menu's switches through it. The game's
// debug menu (GameDebugMenu) answers it while a game is started up; this
// base is the answer without one: no menu open, no profiler shown.

namespace Kvar
{
    class DebugMenuState
    {
    public:
        virtual ~DebugMenuState() = default;

        virtual bool IsGameDebugMenuOpen() const { return false; }
        virtual bool IsEngineDebugMenuOpen() const { return false; }
        virtual bool IsProfilerVisible() const { return false; }

        virtual void ToggleEngineDebugMenu() {}
        virtual void ToggleGameDebugMenu() {}
        // The switch's new state.
        virtual bool ToggleDisableMinimumDistanceToTarget() { return false; }
        virtual bool TogglePlayerAI() { return false; }
        // "All Entities Visible": true while the fog of war is lifted.
        virtual bool ToggleAllEntitiesVisible() { return false; }
        virtual void ToggleShowEntityIDs() {}
        virtual void ExecuteProfilerItem(int /*value*/) {}
        virtual void ExecuteEntityStateItem(int /*value*/) {}
        // The engine menu's item keys while it is open; they repeat while held.
        enum class MenuKey
        {
            Increment,
            Decrement,
            Next,
            Previous,
        };
        virtual void OnEngineMenuKey(MenuKey /*key*/, bool /*isDown*/) {}
        // The debug variables the HUD toggle reads and sets.
        virtual bool IsScreenshotToggleWhenHUDDisabled() const { return false; }
        virtual void SetShowMoveToRenderer(bool /*isShown*/) {}
    };
}
