#pragma once
// What the game object asks of the selection when the galaxy releases an
// entity: that it leave every selection list.

namespace Kvar
{
    class Entity;

    // The selection (g_Selection) answers it in the game; here nothing is selected.
    class SelectionReleases
    {
    public:
        virtual ~SelectionReleases() = default;

        virtual void OnEntityReleased(Entity& /*entity*/) {}
    };
}
