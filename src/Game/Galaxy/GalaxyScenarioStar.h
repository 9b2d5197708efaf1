#pragma once
// A star of a scenario map with its planets and the connections between
// them (planet indices into its own planet list; -1 is the star).

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Game/Galaxy/GalaxyScenarioConnection.h"
#include "Game/Galaxy/GalaxyScenarioNameInfo.h"
#include "Game/Galaxy/GalaxyScenarioPlanet.h"

namespace Kvar
{
    class GalaxyScenarioStar final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GalaxyScenarioNameInfo nameInfo;
        FixedString<256> type;
        Point pos;
        float radius = 0.0f;
        float spawnProbability = 1.0f;
        DynamicVector<GalaxyScenarioPlanet, 1> planets;
        DynamicVector<GalaxyScenarioConnection, 1> connections;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Three strings, a point, two floats and two counts at least.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<GalaxyScenarioStar> = 36;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<GalaxyScenarioStar> = 9;
}
