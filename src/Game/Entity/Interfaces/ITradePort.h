#pragma once
// What the players' income asks of a trade port before the trade ports are
// built: the credits it earns its owner per second (the owner's trade network
// bonus included). Neutral here: none.

namespace Kvar
{
    class ITradePort
    {
    public:
        virtual ~ITradePort() = default;

        virtual float GetTradeIncome() const { return 0.0f; }
    };
}
