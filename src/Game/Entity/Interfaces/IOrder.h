#pragma once
// What is asked of an entity's order queue before the orders exist: its
// current order (Order::NONE with an empty queue). The queue itself comes
// with the orders, which complete this interface.

#include "Game/Entity/Support/Order.h"

namespace Kvar
{
    class IOrder
    {
    public:
        virtual ~IOrder() = default;
        virtual Order::Enum GetCurrentOrder() const { return Order::NONE; }
    };
}
