#pragma once
// A continuous effect of a running buff (17 kinds): rates per second and per
// level. Which keys a kind stores follows the type key, from one table that
// reading and writing share; a kind outside the table stores nothing more.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/BuffOverTimeActionType.h"
#include "Game/Entity/Support/DamageAffectType.h"
#include "Game/Entity/Support/DamageType.h"
#include "Game/Entity/Support/TargetFilter.h"

namespace Kvar
{
    struct BuffOverTimeActionParams;

    // The rates an over-time action reports to the info cards (7 is unused).
    struct BuffOverTimeActionValueType
    {
        enum Enum
        {
            CreditRate = 0,
            DamageRate = 1,
            DamageRateToPlanet = 2,
            DamageRatePercToPlanet = 3,
            PopulationKilledRatePerc = 4,
            DamageRateToTarget = 5,
            DrainAntiMatterRate = 6,
            ResourceRate = 8,
            RestoreAntiMatterRate = 9,
            RestoreShieldsRate = 10,
            RestoreHullRate = 11,
            RestoreAllegianceRate = 12,
            RestorePlanetHealthRate = 13,
        };
    };

    struct BuffOverTimeAction : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // One update of the kind at the params' level.
        // Kinds whose owner or target lacks the interface
        // they act on do nothing.
        void Perform(const BuffOverTimeActionParams& params) const;

        // 0 for another kind; an unknown value type is reported and gives 0.
        float GetValue(BuffOverTimeActionValueType::Enum valueType, int level) const;

        BuffOverTimeActionType::Enum buffOverTimeActionType = BuffOverTimeActionType::Invalid;
        TargetFilter targetFilter;
        BuffLevelFloatTable range;
        BuffLevelFloatTable maxNumTargets;
        BuffLevelFloatTable earnRate;
        BuffLevelFloatTable damageRate;
        BuffLevelFloatTable populationKillRate;
        BuffLevelFloatTable drainAntiMatterRate;
        BuffLevelFloatTable antiMatterRestoreRate;
        BuffLevelFloatTable shieldRestoreRate;
        BuffLevelFloatTable hullRestoreRate;
        BuffLevelFloatTable allegianceRestoreRate;
        BuffLevelFloatTable planetHealthRestoreRate;
        BuffLevelFloatTable damagePerImpact;
        BuffLevelFloatTable buildRate;
        BuffLevelFloatTable moduleCostFraction;
        BuffLevelFloatTable stolenPlanetProductionPerc;
        DamageAffectType::Enum damageAffectType = DamageAffectType::Invalid;
        DamageType::Enum damageType = DamageType::Invalid;
        bool isDamageShared = false;
        float pullForceMagnitude = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
