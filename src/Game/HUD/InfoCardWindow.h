#pragma once
// What the game object asks of the detailed info card window: the window it
// hangs under the main window's root and registers under "InfoCard" with its
// definition, the face it installs for the screens' cards, whether the card
// shows an entity, and closing it. The program's card window
// (g_DetailedInfoCardWindow) answers; the defaults here hold nothing, so
// that a test's stand-in overrides only what it records.

namespace Kvar
{
    class DetailedInfoCardDisplay;
    class Entity;
    class Window;
    class WindowDef;

    class InfoCardWindow
    {
    public:
        virtual ~InfoCardWindow() = default;

        // NULL: nothing to hang under the root.
        virtual Window* GetWindow() { return nullptr; }
        // NULL: nothing to register.
        virtual WindowDef* GetDef() { return nullptr; }
        // NULL: the screens' cards show nowhere.
        virtual DetailedInfoCardDisplay* GetDisplay() { return nullptr; }
        virtual bool IsShowing(const Entity& /*entity*/) const { return false; }
        virtual void Close() {}
        // The card of what the cursor hovers replaces the card's context and
        // the window opens: context kind 1 for the entity alone, 5 for the
        // whole list of a pip cloud or the members of a fleet.
        virtual void ShowHoverCard(Entity& /*entity*/, int /*contextKind*/) {}
    };
}
