#pragma once
// How much each envoy visit lowers a planet's allegiance. Every frigate
// record carries it, as its last key, envoy or not.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IEnvoyDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Files always hold it; zero until read.
        float allegianceDecreasePerRoundtrip = 0.0f;
    };
}
