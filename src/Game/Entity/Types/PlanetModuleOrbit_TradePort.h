#pragma once
// The trade port module: a planet module whose cargo ships earn its owner
// trade income while it is functional.
//
// Saved after the module's own state: the cargo ships.

#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_TradePortDef;

    class PlanetModuleOrbit_TradePort final : public PlanetModuleOrbit, public ITradePort
    {
    public:
        explicit PlanetModuleOrbit_TradePort(PlanetModuleOrbit_TradePortDef& def);
        ~PlanetModuleOrbit_TradePort() override;

        KVAR_ENTITY_ACCESSORS(ITradePort)

        // IArchive; the port and the empire window save the same way.
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetKindCheckSum() const override;
        // The whole module's checksum, not the part's of the same name.
        using PlanetModuleOrbit::GetCheckSum;

        // ITradePort
        float GetBaseTradeIncomeRate() const override;
        bool CanTrade() const override;

    private:
        PlanetModuleOrbit_TradePortDef* m_pKindDef;
    };
}
