#pragma once
// A player of a scenario: a normal player takes a setup slot; raiding,
// insurgent and militia players (none of the three flags) are added by the
// scenario or the definitions.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Galaxy/GalaxyScenarioNameInfo.h"

namespace Kvar
{
    class GalaxyScenarioPlayer final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool IsMilitia() const { return !isNormalPlayer && !isRaidingPlayer && !isInsurgentPlayer; }

        GalaxyScenarioNameInfo nameInfo;
        FixedString<256> overrideRaceName;
        int teamIndex = -1;
        int startingCredits = 0;
        int startingMetal = 0;
        int startingCrystal = 0;
        bool isNormalPlayer = false;
        bool isRaidingPlayer = false;
        bool isInsurgentPlayer = false;
        FixedString<256> themeGroup;
        int themeIndex = 0;
        FixedString<256> pictureGroup;
        int pictureIndex = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Five strings, six numbers and three flags at least.
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_BYTES<GalaxyScenarioPlayer> = 47;
    template <>
    inline constexpr int ArchiveCountedField::SMALLEST_ITEM_LINES<GalaxyScenarioPlayer> = 14;

    class GalaxyScenarioPlayerVector : public DynamicVector<GalaxyScenarioPlayer, 1>
    {
    };
}
