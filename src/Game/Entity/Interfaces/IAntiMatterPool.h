#pragma once
// The mark of an entity that holds antimatter. The buff modifier getters ask
// only whether an entity has one; the abilities complete this interface.

namespace Kvar
{
    class IAntiMatterPool
    {
    public:
        virtual ~IAntiMatterPool() = default;
    };
}
