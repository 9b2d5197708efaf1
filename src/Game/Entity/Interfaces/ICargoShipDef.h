#pragma once
// The cargo a frigate carries between modules, and how much of it.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/CargoType.h"

namespace Kvar
{
    class ICargoShipDef : public Archivable
    {
    public:
        ICargoShipDef() = default;
        virtual ~ICargoShipDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        CargoType::Enum cargoType = CargoType::Invalid;
        float maxCargoCapacity = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
