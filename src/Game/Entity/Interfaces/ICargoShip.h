#pragma once
// What the tree asks of a cargo ship: the cargo type of its definition
// (Invalid for a ship that carries nothing). The rest comes with cargo ships.

#include "Game/Entity/Support/CargoType.h"

namespace Kvar
{
    class ICargoShip
    {
    public:
        virtual ~ICargoShip() = default;
        virtual CargoType::Enum GetCargoType() const { return CargoType::Invalid; }
    };
}
