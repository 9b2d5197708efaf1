#pragma once
// The mark of an entity that holds antimatter. The buff modifier getters ask
// only whether an entity has one; the abilities complete this interface.
// What the star base upgrades ask of the pool (its maximum, its amount, and
// the amount set outright when a stage changes the maximum) answers
// neutrally here: an empty pool of size 0 that keeps nothing.

namespace Kvar
{
    class IAntiMatterPool
    {
    public:
        virtual ~IAntiMatterPool() = default;

        virtual float GetMaxAntiMatter() const { return 0.0f; }
        virtual float GetCurrentAntiMatter() const { return 0.0f; }
        // The amount becomes the value, held within 0 and the maximum.
        virtual void SetCurrentAntiMatter(float) {}
    };
}
