#pragma once
// The one order of entities for the selection, the user interface's lists
// and the empire window: fleets first, then by selection category (empire
// window nodes first, else the larger category), then planets among
// themselves and player-owned entities among themselves by their own rules,
// and the entity ID last. Entities of one definition stay together; the
// definitions keep their manifest order, so the order is the same on every
// run and machine. Without a local player the orders that need one fall
// back to entity IDs.
//
//     list.Sort(EntitySortOrder());

namespace Kvar
{
    class Entity;

    class EntitySortOrder
    {
    public:
        explicit EntitySortOrder(bool ownerOrderForPlanets = false) : ownerOrderForPlanets(ownerOrderForPlanets) {}

        // A comes before B.
        bool operator()(const Entity* a, const Entity* b) const;

        bool ownerOrderForPlanets;

    private:
        bool ComparePlanets(const Entity& a, const Entity& b, int localPlayer) const;
        bool ComparePlayerOwned(const Entity& a, const Entity& b, int localPlayer) const;
        bool CompareFrigates(const Entity& a, const Entity& b) const;
    };
}
