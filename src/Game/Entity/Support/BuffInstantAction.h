#pragma once
// One thing a buff or an ability does at one moment (81 kinds). The record
// holds the union of every kind's fields; which keys a kind stores, and in
// which order, is one table (BuffInstantAction.cpp) that reading and writing
// both follow: the type and trigger, the trigger's keys, then the kind's
// keys. A kind or trigger outside its list stores nothing more.
//
// After a read the record is checked (filter shapes, triggers, weapon effect
// combinations); the checks only report, the record stays as read.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Entity/Support/BuffEffectInfo.h"
#include "Game/Entity/Support/BuffInstantActionType.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/DamageAffectType.h"
#include "Game/Entity/Support/DamageType.h"
#include "Game/Entity/Support/HyperspaceSpawnType.h"
#include "Game/Entity/Support/InstantActionTriggerType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Entity/Support/SpawnShipsWithInternalFleetPoints.h"
#include "Game/Entity/Support/TargetCentricEffectPointSpawnInfo.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Entity/Support/WeaponEffectImpactOffsetType.h"
#include "Game/Entity/Support/WeaponEffectOriginType.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"

namespace Kvar
{
    class RandomStream;

    // How an action is aimed; follows from its kind, never stored.
    struct BuffInstantActionTargetting
    {
        enum Enum
        {
            SelfTarget = 0,
            SingleTarget = 1,
            TargetsInRadius = 2,
            LocationTarget = 3,
        };
    };

    // The numbers an action reports to the info cards.
    struct BuffInstantActionValueType
    {
        enum Enum
        {
            Damage,
            HullDamagePerc,
            DamageRetaliationPerc,
            PopulationKilled,
            AntiMatterRemovedPerc,
            AntiMatterRestored,
            AntiMatterRemoved,
            AntiMatterStolen,
            AntiMatterFromDamagePerc,
            HullRestored,
            ShieldsRestored,
            BountyAmount,
            NumExtractors,
            CreditsGiven,
            RelationshipIncrease,
            EnumSize
        };
    };

    struct BuffInstantAction : public Archivable
    {
        BuffInstantAction() = default;
        virtual ~BuffInstantAction() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Invalid and unknown kinds are reported and aim at self without range.
        static BuffInstantActionTargetting::Enum GetTargetting(BuffInstantActionType::Enum type);
        static bool HasRange(BuffInstantActionType::Enum type);
        // Whether the type names an action (a file may name none: "Invalid").
        bool HasKind() const;
        BuffInstantActionTargetting::Enum GetTargetting() const { return GetTargetting(buffInstantActionType); }
        bool HasRange() const { return HasRange(buffInstantActionType); }

        float GetRange(int level) const;
        float GetValue(BuffInstantActionValueType::Enum valueType, int level) const;
        // Whether an action whose trigger fired is performed. Chance triggers
        // draw once from the stream (the game's deterministic one).
        bool PassesTriggerTest(int level, float elapsedTime, WeaponClassType::Enum weaponClass,
                               RandomStream& random) const;

        BuffInstantActionType::Enum buffInstantActionType = BuffInstantActionType::Invalid;
        InstantActionTriggerType::Enum instantActionTriggerType = InstantActionTriggerType::Invalid;
        float delayTime = 0.0f;
        DynamicVector<WeaponClassType::Enum, 1> weaponClassesForWeaponPassive;
        BuffLevelFloatTable triggerChance;
        TargetFilter targetFilter;
        EntityDefName buffType;
        EntityDefName entityTypeToCreate;
        bool matchOwnerDamageState = false;
        BuffLevelFloatTable spawnCount;
        BuffLevelFloatTable damage;
        BuffLevelFloatTable damageRetaliationPerc;
        BuffLevelFloatTable antiMatterFromDamagePerc;
        BuffLevelFloatTable population;
        BuffLevelFloatTable credits;
        BuffLevelFloatTable relationshipIncrease;
        DamageAffectType::Enum damageAffectType = DamageAffectType::Invalid;
        DamageType::Enum damageType = DamageType::Invalid;
        bool isDamageShared = false;
        BuffLevelFloatTable antiMatter;
        BuffLevelFloatTable hull;
        BuffLevelFloatTable shields;
        BuffLevelFloatTable range;
        BuffEffectInfo effectInfo;
        float travelTime = 0.0f;
        float travelSpeed = 0.0f;
        float impulse = 0.0f;
        float force = 0.0f;
        float teleportDistance = 0.0f;
        float minRandomAngularSpeed = 0.0f;
        float maxRandomAngularSpeed = 0.0f;
        float minLinearSpeed = 0.0f;
        float maxLinearSpeed = 0.0f;
        // "angleVariance" as stored; "angleOffset" in radians.
        float angle = 0.0f;
        BuffLevelFloatTable coneAngle;
        BuffLevelFloatTable expiryTime;
        BuffLevelFloatTable numFighters;
        SoundID spawnSoundID;
        SoundIDVector debrisCleanupSounds;
        BuffLevelFloatTable maxTargetCount;
        BuffLevelFloatTable resourceAmount;
        Resource::Enum resourceToSteal = Resource::Invalid;
        bool hasWeaponEffects = false;
        BuffEffectAttachInfo weaponEffectAttachInfo;
        TargetCentricEffectPointSpawnInfo targetCentricEffectPointSpawnInfo;
        WeaponEffectImpactOffsetType::Enum weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::Invalid;
        bool canWeaponEffectHitHull = false;
        bool canWeaponEffectHitShields = false;
        WeaponEffectsDef weaponEffectsDef;
        DynamicVector<SpawnShipsWithInternalFleetPoints, 1> spawnShips;
        float spawnShipsArrivalDelayTime = 0.0f;
        HyperspaceSpawnType::Enum spawnShipsHyperspaceSpawnType = HyperspaceSpawnType::Invalid;
        float effectDelay = 0.0f;
        unsigned int numEffects = 0;
        FixedString<256> toggleStateOnNameStringID;
        FixedString<256> toggleStateOnDescStringID;
        WeaponEffectOriginType::Enum weaponEffectOriginType = WeaponEffectOriginType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
        template <class IO>
        void TransferWeaponEffects(IO& io);
        // What a file may say that the game cannot use as written, each said
        // with its key where the action ends (the values are kept).
        void ReportOddValues(Archive& archive) const;
    };
}
