#pragma once
// How a capital ship or frigate bombs planets: whether it can, the damage and
// population loss of one bomb per level, how often and from how far it
// bombs, and the salvo of effects that shows a bombing.
//
// A definition that cannot bomb stores "canBomb" alone; the rest keeps its
// defaults. Without "hasBombingLevels" the two level tables are one plain
// number each in the file, spread over the three levels when read.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"

namespace Kvar
{
    class IBombPlanetDefinition : public Archivable
    {
    public:
        IBombPlanetDefinition() = default;
        virtual ~IBombPlanetDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool canBomb = false;
        bool hasBombingLevels = false;
        BuffLevelFloatTable baseDamage;
        BuffLevelFloatTable basePopulationKilled;
        // Seconds between two bombs.
        float bombingFreqTime = 0.0f;
        float baseRange = 0.0f;
        // Seconds a bomb effect travels to the planet.
        float bombTransitTime = 0.0f;
        unsigned int bombEffectCount = 0;
        // Degrees, as in the file: only the effects' impact points use it.
        float bombEffectAngleVariance = 0.0f;
        WeaponEffectsDef bombEffectsDef;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
