#pragma once
// A planet bonus type: its names, the artifact levels between which the
// level needed is drawn, and what it adds to the planet. The keys sit at the
// level of the bonus record.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/PlanetBonusType.h"

namespace Kvar
{
    class IPlanetBonusDefinition : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Files always hold both levels; zero until read.
        int minUpgradeLevelNeeded = 0;
        int maxUpgradeLevelNeeded = 0;
        FixedString<256> nameStringID;
        FixedString<256> descStringID;
        FixedArray<float, PlanetBonusType::EnumSize> floatBonuses{};
        FixedArray<int, PlanetBonusIntType::EnumSize> intBonuses{};

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
