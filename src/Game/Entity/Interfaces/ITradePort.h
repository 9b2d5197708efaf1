#pragma once
// The trade port of a trade port module or a star base, as far as cargo
// ships and the players' income need it: whether it trades now, the
// controller that keeps its cargo ships alive, and the credits it earns its
// owner per second, the owner's trade network bonus included (none until
// the trade ports are built).

#include "Game/Entity/Support/CargoShipController.h"

namespace Kvar
{
    class Archive;
    class CargoShipControllerDef;
    class Entity;

    class ITradePort
    {
    public:
        ITradePort(Entity* owner, const CargoShipControllerDef* cargoShipControllerDef)
            : m_CargoShipController(cargoShipControllerDef, owner)
        {
        }
        virtual ~ITradePort() = default;
        ITradePort(const ITradePort&) = delete;
        ITradePort& operator=(const ITradePort&) = delete;

        // A module trades while it is functional, a star base while it is
        // functional with a trade upgrade; the classes that have a port answer.
        virtual bool CanTrade() const { return false; }
        virtual float GetTradeIncome() const { return 0.0f; }

        CargoShipController& GetCargoShipController() { return m_CargoShipController; }
        const CargoShipController& GetCargoShipController() const { return m_CargoShipController; }

        // The saved state is the controller's.
        void Load(Archive& archive) { m_CargoShipController.Read(archive); }
        void Save(Archive& archive) const { const_cast<CargoShipController&>(m_CargoShipController).Write(archive); }

    private:
        CargoShipController m_CargoShipController;
    };
}
