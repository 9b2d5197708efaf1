#pragma once
// What the game object asks of the detailed info card window: the window it
// hangs under the main window's root and registers under "InfoCard", whether
// the card shows an entity, and closing it.

namespace Kvar
{
    class Entity;
    class Window;

    // Neutral until V5: no detail card window, no card shown.
    class InfoCardWindow
    {
    public:
        virtual ~InfoCardWindow() = default;

        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        virtual bool IsShowing(const Entity& /*entity*/) const { return false; }
        virtual void Close() {}
        // The card of what the cursor hovers replaces the card's context and
        // the window opens: context kind 1 for the entity alone, 5 for the
        // whole list of a pip cloud or the members of a fleet.
        virtual void ShowHoverCard(Entity& /*entity*/, int /*contextKind*/) {}
    };
}
