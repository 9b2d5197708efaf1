#pragma once
// Whether an entity is a frigate whose definition lists a role (a frigate
// role value).

namespace Kvar
{
    class Entity;

    class IsFrigateWithRole
    {
    public:
        explicit IsFrigateWithRole(int role) : role(role) {}

        bool operator()(const Entity* entity) const;

        int role;
    };
}
