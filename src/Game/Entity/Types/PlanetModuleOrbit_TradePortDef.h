#pragma once
// The definition of a trade port module: the common module keys, then its
// cargo ships and its trade income.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/ITradePortDefinition.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_TradePortDef final : public PlanetModuleOrbitDef
    {
    public:
        void Read(Archive& archive) override
        {
            PlanetModuleOrbitDef::Read(archive);
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            PlanetModuleOrbitDef::Write(archive);
            ArchiveWriter io{archive};
            Transfer(io);
        }

        ITradePortDefinition tradePortDef;
        // Every trade port file gives it; 0 only until read.
        float baseTradeIncomeRate = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, tradePortDef);
            io.Float(u"baseTradeIncomeRate", baseTradeIncomeRate);
        }
    };
}
