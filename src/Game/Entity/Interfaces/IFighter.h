#pragma once
// The mark of a fighter: it steers by its own tight arcs and ignores the
// game speed's engine scalars. The fighters complete this interface.

namespace Kvar
{
    class IFighter
    {
    public:
        virtual ~IFighter() = default;
    };
}
