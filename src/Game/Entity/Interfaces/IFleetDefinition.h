#pragma once
// The Fleet record's part: how closely a new fleet keeps together.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/CohesionRange.h"

namespace Kvar
{
    class IFleetDefinition : public Archivable
    {
    public:
        IFleetDefinition() = default;
        virtual ~IFleetDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        CohesionRange::Enum defaultCohesionRange = CohesionRange::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
