#pragma once
// The squad types a carrier can hold: four slots, each a squad definition
// (empty: no squad type in that slot) and the antimatter a squad of it costs.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class ISquadOwnerDef : public Archivable
    {
    public:
        ISquadOwnerDef() = default;
        virtual ~ISquadOwnerDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int SLOT_COUNT = 4;

        struct SquadType
        {
            EntityDefName squadTypeEntityDef;
            float squadAntiMatterCost = 0.0f;
        };

        FixedArray<SquadType, SLOT_COUNT> squadTypes;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
