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
        // A walk over scattered entities loads ahead so that it does not
        // wait on each in turn. Two visits ahead of Update, with the
        // entity's first line loaded: start the loads of the parts Update
        // reads first. One visit ahead, with those parts loaded: start the
        // loads of what they point to. Neither may change anything.
        virtual void PrefetchParts(const Entity&) const {}
        virtual void PrefetchLinked(const Entity&) const {}

    protected:
        ~EntityStaggerUpdateCallback() = default;
    };
}
