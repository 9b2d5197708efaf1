#pragma once
// The one pip cloud definition of each pip cloud type, found once per load.
// A type outside the four is reported and skipped; a second definition of a
// type is reported and replaces the first; a type without a definition is
// reported once the table is built, unless the data set has no pip cloud
// definitions at all (a data set without pip clouds shows none).

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/PipCloudType.h"

namespace Kvar
{
    class EntitySystem;

    class PipCloudEntitySystemHelper
    {
    public:
        void Build(EntitySystem& system);
        void Clear();

        // Empty (index -1) for a type outside the four or without a definition.
        EntityDefName GetPipCloudDefName(int pipCloudType) const;

    protected:
        ~PipCloudEntitySystemHelper() = default;

    private:
        FixedArray<EntityDefName, PipCloudType::EnumSize> pipCloudEntityDefNames;
    };
}
