/*
 * Joins a planet module with a trade port part that runs its cargo ships. Loading and saving take
 * the module's state first and the port's after it, and the two orders must stay the same. The
 * part gets its income rate and its leave to trade from the overrides here, which look at the
 * definition and at the module's status.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_TradePort.h"

#include "Engine/Archive/CheckSum.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"

namespace Kvar
{
    PlanetModuleOrbit_TradePort::PlanetModuleOrbit_TradePort(PlanetModuleOrbit_TradePortDef& def)
        : PlanetModuleOrbit(def)
        , ITradePort(this, &def.tradePortDef)
        , m_pKindDef(&def)
    {
    }

    PlanetModuleOrbit_TradePort::~PlanetModuleOrbit_TradePort()
    {
        // A module that never entered a galaxy (the entity system's
        // reference module) still holds its mesh here: the base expects it
        // released, as the other kinds do in theirs.
        ClearMeshInfo();
        ReleaseMesh();
    }

    void PlanetModuleOrbit_TradePort::Load(Archive& archive)
    {
        PlanetModuleOrbit::Load(archive);
        ITradePort::Load(archive);
    }

    void PlanetModuleOrbit_TradePort::Save(Archive& archive)
    {
        PlanetModuleOrbit::Save(archive);
        ITradePort::Save(archive);
    }

    void PlanetModuleOrbit_TradePort::Save(Archive& archive) const
    {
        // The cast selects the other overload; without it this function would call itself without
        // end.
        const_cast<PlanetModuleOrbit_TradePort*>(this)->Save(archive);
    }

    uint32_t PlanetModuleOrbit_TradePort::GetKindCheckSum() const
    {
        const CargoShipController& ships = GetCargoShipController();
        // The next spawn time is included, so two games with equal ships but different launch
        // times still differ.
        return CalculateEntityListCheckSum(ships.GetCargoShips()) + CalculateCheckSum(ships.GetNextSpawnTime());
    }

    float PlanetModuleOrbit_TradePort::GetBaseTradeIncomeRate() const { return m_pKindDef->baseTradeIncomeRate; }

    // Every status other than FUNCTIONAL stops trade, whatever the cause.
    bool PlanetModuleOrbit_TradePort::CanTrade() const { return GetFunctionalStatus() == IBuildOverTime::FUNCTIONAL; }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleTradePort, PlanetModuleOrbit_TradePort, PlanetModuleOrbit_TradePortDef)
