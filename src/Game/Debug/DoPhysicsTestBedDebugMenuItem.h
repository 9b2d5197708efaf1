#pragma once
// "Physics Drifting testbed": each selected entity that steers and takes
// orders is put on the drifting test bed: its first two physics test
// switches on, the third off, no drift, no orders and no formation.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class DoPhysicsTestBedDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        DoPhysicsTestBedDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"Physics Drifting testbed")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
