#pragma once
// What the game object asks of the selection when the galaxy releases an
// entity: that it leave every selection list.

namespace Kvar
{
    class Entity;

    // Neutral until the selection (G9, G10): nothing is selected.
    class SelectionReleases
    {
    public:
        virtual ~SelectionReleases() = default;

        virtual void OnEntityReleased(Entity& /*entity*/) {}
    };
}
