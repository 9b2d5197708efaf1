#pragma once
// An entry that acts on each selected entity, in selection order.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class Entity;

    class AllSelectedEntitiesDebugMenuItem : public DebugMenuItem2
    {
    public:
        using DebugMenuItem2::DebugMenuItem2;

        void Execute(bool forward) override;
        virtual void ExecuteOnEntity(bool forward, Entity& entity) = 0;
    };
}
