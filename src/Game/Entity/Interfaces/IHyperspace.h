#pragma once
// The mark of an entity that can jump through hyperspace. The buff modifier
// getters ask only whether an entity has one; hyperspace completes this
// interface.

namespace Kvar
{
    class IHyperspace
    {
    public:
        virtual ~IHyperspace() = default;
        // In a hyperspace state that nothing can reach (no damage lands).
        virtual bool IsInLockedState() const { return false; }
    };
}
