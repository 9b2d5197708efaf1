#pragma once
// "rotateEntity": each selected entity turns by the engine variable
// "RotateObjectsAngle" (degrees) about its own up axis.

#include "Game/Debug/AllSelectedEntitiesDebugMenuItem.h"

namespace Kvar
{
    class RotateEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem
    {
    public:
        RotateEntityDebugMenuItem()
            : AllSelectedEntitiesDebugMenuItem(u"rotateEntity")
        {
        }

        void ExecuteOnEntity(bool forward, Entity& entity) override;
    };
}
