#pragma once
// What the damage model asks of an entity that attacks: whether it is in
// combat (its hull then restores more slowly). Attack targeting completes
// this interface.

namespace Kvar
{
    class IAttacker
    {
    public:
        virtual ~IAttacker() = default;
        virtual bool IsInCombat() const { return false; }
    };
}
