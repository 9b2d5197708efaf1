#pragma once
// "All Entities Detected": a switch the sensors read; each use also marks
// every orbit body detected for every player of the galaxy.

#include "Engine/Debug/BoolDebugMenuItem.h"

namespace Kvar
{
    class ForceAllEntitiesDetectedDebugMenuItem final : public BoolDebugMenuItem
    {
    public:
        constexpr ForceAllEntitiesDetectedDebugMenuItem()
            : BoolDebugMenuItem(u"All Entities Detected")
        {
        }

        void Execute(bool forward) override;
    };
}
