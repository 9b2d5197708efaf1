#pragma once
// The trade port of a trade port module or a star base: the cargo ships it
// keeps in service and the credits it earns its owner per second. The
// classes that have a port answer whether it trades now and its base rate;
// the income scales that rate by the live ships' share of the maximum, the
// planet's trade buffs and bonuses, the owner's trade network and the
// income speed.
//
// Saved: the controller's keys ("cargoShips", "cargoShipRespawnTime").

#include "Game/Entity/Support/CargoShipController.h"

namespace Kvar
{
    class Archive;
    class CargoShipControllerDef;
    class Entity;
    class ITradePortDefinition;

    class ITradePort
    {
    public:
        ITradePort(Entity* owner, const CargoShipControllerDef* cargoShipControllerDef)
            : m_pOwner(owner), m_CargoShipController(cargoShipControllerDef, owner)
        {
        }
        ITradePort(Entity* owner, const ITradePortDefinition* definition);
        virtual ~ITradePort() = default;
        ITradePort(const ITradePort&) = delete;
        ITradePort& operator=(const ITradePort&) = delete;

        // The definition's base trade income per second; a module trades
        // while it is functional, a star base while it is functional with a
        // trade upgrade. The classes that have a port answer.
        virtual float GetBaseTradeIncomeRate() const { return 0.0f; }
        virtual bool CanTrade() const { return false; }

        float GetTradeIncome() const;
        // The factor of the planet's AdditiveTradeIncomePerc bonuses; 1 without a planet.
        float GetPlanetTradeBonusFactor() const;
        // The planet's TradeIncome buffs as a factor; 1 without a planet.
        float GetPlanetTradeIncomeModifier() const;

        CargoShipController& GetCargoShipController() { return m_CargoShipController; }
        const CargoShipController& GetCargoShipController() const { return m_CargoShipController; }

        virtual void Load(Archive& archive) { m_CargoShipController.Read(archive); }
        virtual void Save(Archive& archive) const { const_cast<CargoShipController&>(m_CargoShipController).Write(archive); }

    private:
        const Entity* GetPortPlanet() const;

        Entity* m_pOwner;
        CargoShipController m_CargoShipController;
    };
}
