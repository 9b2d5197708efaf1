#pragma once
// What one visit of an EntityStaggerUpdater does to an entity; each owner
// supplies its own (a slow damage update, the order AI's slow step, ...).

namespace Kvar
{
    class Entity;

    class EntityStaggerUpdateCallback
    {
    public:
        virtual void Update(Entity* entity) = 0;

    protected:
        ~EntityStaggerUpdateCallback() = default;
    };
}
