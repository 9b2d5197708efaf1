#pragma once
// What the game object asks of the user-interface hub: its timer at
// start-up, its frame update, and that it let go of an entity the galaxy
// releases (hot-key groups, the entity under the cursor, pending targets).

namespace Kvar
{
    class Entity;

    // Neutral until the UI hub (G11): nothing held, nothing updated.
    class UserInterfaceHub
    {
    public:
        virtual ~UserInterfaceHub() = default;

        virtual void StartTimer() {}
        virtual void UpdateFrame() {}
        virtual void OnEntityReleased(Entity& /*entity*/) {}
    };
}
