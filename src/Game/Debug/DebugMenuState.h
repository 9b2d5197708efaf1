#pragma once
// Whether a developer menu (the game's or the engine's) is open or the
// profiler's display is visible: the user actions then let only a short
// list of actions through.

namespace Kvar
{
    // Neutral until the debug tools (V): no menu open, no profiler shown.
    class DebugMenuState
    {
    public:
        virtual ~DebugMenuState() = default;

        virtual bool IsGameDebugMenuOpen() const { return false; }
        virtual bool IsEngineDebugMenuOpen() const { return false; }
        virtual bool IsProfilerVisible() const { return false; }
    };
}
