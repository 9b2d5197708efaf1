#pragma once
// Where a weapon effect starts around its target: at random in a shell
// between two radii, or around the target's up direction within an angle
// (degrees in the file, radians here).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/RandomSpawnType.h"

namespace Kvar
{
    struct TargetCentricEffectPointSpawnInfo : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        RandomSpawnType::Enum spawnType = RandomSpawnType::Invalid;
        float minRadius = 0.0f;
        float maxRadius = 0.0f;
        float angleVariance = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
