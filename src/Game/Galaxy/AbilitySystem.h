#pragma once
// Steps every ability entity of the galaxy (its Ability list, in order) and
// takes a removed entity out of every ability's target. It keeps no list of
// its own: the galaxy's type list is the only one.

namespace Kvar
{
    class Entity;
    class Galaxy;

    class AbilitySystem
    {
    public:
        explicit AbilitySystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        AbilitySystem(const AbilitySystem&) = delete;
        AbilitySystem& operator=(const AbilitySystem&) = delete;

        void Update(float timeStep);
        // An entity with a place in space leaves: no ability keeps it as its target.
        void OnEntityRemoved(Entity& entity);

    private:
        Galaxy& m_Galaxy;
    };
}
