#pragma once
// The pirate raids' tuning values ("pirateRaidDef" of the gameplay
// constants): the raid fleet's supply and how the state of the game makes it
// stronger, the countdowns to a warning and from a warning to its raid, the
// pirate quests' cooldown and credit range, the research the pirates buy per
// raid, and per fleet strength level its threshold, its ships, its value for
// the screens and the credits a quest of it costs. A file's inverted ranges
// are reported as they are read.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Galaxy/PirateFleetStrength.h"
#include "Game/Galaxy/SpawnShips.h"

namespace Kvar
{
    class PirateRaidDef : public Archivable
    {
    public:
        static constexpr int LEVEL_COUNT = PirateFleetStrength::EnumSize;

        PirateRaidDef();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float arrivalDelayTime = 0.0f;
        float minSupply = 0.0f;
        float maxSupply = 0.0f;
        float strengthPerOwnedPlanet = 0.0f;
        float strengthPerCargoShip = 0.0f;
        float strengthPerBounty = 0.0f;
        float firstWarningTime = 0.0f;
        float normalWarningTime = 0.0f;
        float minSendRaidTime = 0.0f;
        float maxSendRaidTime = 0.0f;
        float pirateQuestCooldownTime = 0.0f;
        float minQuestCredits = 0.0f;
        float maxQuestCredits = 0.0f;
        int maxNumUpgradesPerRaid = 0;
        int juicyPlanetModuleThreshold = 0;
        FixedArray<float, LEVEL_COUNT> raidStrengthThreshold;
        FixedArray<SpawnShips, LEVEL_COUNT> pirateRaidComposition;
        FixedArray<float, LEVEL_COUNT> fleetStrengthLevel;
        FixedArray<int, LEVEL_COUNT> raidCost;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
