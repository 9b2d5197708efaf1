#pragma once
// The mark of a frigate; its state and operations come with the ship roles.

namespace Kvar
{
    class IFrigate
    {
    public:
        virtual ~IFrigate() = default;
    };
}
