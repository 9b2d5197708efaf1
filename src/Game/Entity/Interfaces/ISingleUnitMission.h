#pragma once
// What the missions that work with one unit (colonize, capture resources,
// star base, mines, foster relationships) answer about the unit's way to
// their target: whether some orbit body on its route counts as dangerous
// (avoid: the route that avoids enemy planets and the computer player's
// retreat planets), and whether it has a safe route at all (one of the two
// routes is not dangerous). No target, no unit or no route is not dangerous.

namespace Kvar
{
    class Entity;

    class ISingleUnitMission
    {
    public:
        ISingleUnitMission() = default;
        virtual ~ISingleUnitMission() = default;
        ISingleUnitMission(const ISingleUnitMission&) = delete;
        ISingleUnitMission& operator=(const ISingleUnitMission&) = delete;

        virtual bool IsRouteDangerous(const Entity& unit, bool avoid) const = 0;
        virtual bool HasSafeRoute(const Entity& unit) const
        {
            return !(IsRouteDangerous(unit, false) && IsRouteDangerous(unit, true));
        }
    };
}
