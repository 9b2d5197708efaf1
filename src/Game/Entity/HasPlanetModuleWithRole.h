#pragma once
// Whether a planet has a live module of a role (a planet module role value),
// only finished ones when asked.

namespace Kvar
{
    class Entity;

    class HasPlanetModuleWithRole
    {
    public:
        HasPlanetModuleWithRole(int role, bool onlyFinished) : role(role), onlyFinished(onlyFinished) {}

        bool operator()(const Entity* planet) const;

        int role;
        bool onlyFinished;
    };
}
