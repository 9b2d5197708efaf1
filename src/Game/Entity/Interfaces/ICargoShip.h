#pragma once
// A cargo ship: a frigate whose definition carries a cargo type (Invalid
// for a frigate that carries nothing). Its home (dropoff) module is the
// trade port, refinery or star base whose controller made it; the run
// between pickup and home comes with the trade routes.

#include "Game/Entity/Support/CargoType.h"

namespace Kvar
{
    class Entity;

    class ICargoShip
    {
    public:
        virtual ~ICargoShip() = default;
        virtual CargoType::Enum GetCargoType() const { return CargoType::Invalid; }
        // The definition's "maxCargoCapacity".
        virtual float GetMaxCargoCapacity() const { return 0.0f; }

        Entity* GetDropoffModule() const { return m_pDropoffModule; }
        void SetDropoffModule(Entity* module) { m_pDropoffModule = module; }

    private:
        Entity* m_pDropoffModule = nullptr;
    };
}
