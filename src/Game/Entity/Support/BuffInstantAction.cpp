/*
 * Reads, writes and answers questions about one instant action of a buff, driven by a constant
 * table with one row per action kind. The row says how the kind is aimed, whether it has a range
 * to test, and which keys follow its trigger, so reading and writing walk the same list through
 * one Transfer template. Many keys share a field, so a field's meaning depends on the kind, and
 * GetValue checks the kind before it hands out a number. Reading ends with a pass that reports odd
 * combinations but leaves the values as they are. At run time, PassesTriggerTest decides whether
 * the trigger lets the action happen.
 */
#include "Game/Entity/Support/BuffInstantAction.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Support/DefinitionAngle.h"

#include <array>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // Every key (or key group) a kind can store after the trigger keys.
        // End (0) closes a kind's list.
        enum class ActionKey : uint8_t
        {
            // Must stay 0: a row that names fewer keys than the array holds has its remaining
            // slots zero-filled, and those zeros are what stops the loop in Transfer.
            End = 0,
            // The numbers of the keys below are used only inside this file and are not archived,
            // so they can be reordered freely. A new key needs a case in TransferKey and a place
            // in at least one row to have an effect.
            BuffType,
            Filter,
            Range,
            MaxTargetCount,
            EffectInfo,
            WeaponEffects,
            // These two name keys are listed only by ApplyOrRemoveBuffToSelf, the one kind that
            // also carries text for its switched-on state.
            ToggleStateOnName,
            ToggleStateOnDesc,
            EntryVehicleType,
            NumEntryVehicles,
            TravelTime,
            EntryVehicleLaunchInfo,
            TravelSpeed,
            ColumnRadius,
            ConeHeight,
            ConeAngle,
            EffectStaggerDelay,
            ChainDelay,
            Impulse,
            Force,
            PopulationAdded,
            DelayUntilColonization,
            AfterColonizeBuffType,
            // The suffix Key on this name and on DamageAffectTypeKey keeps them apart from the
            // enum types DamageType and DamageAffectType; the archive keys have no such suffix.
            DamageTypeKey,
            AntiMatterFromDamagePerc,
            HullPerDebris,
            DebrisCleanupSounds,
            SpaceMineType,
            ExpiryTime,
            NumFrigates,
            SpawnFrigateSoundID,
            FrigateType,
            MatchOwnerDamageState,
            PostSpawnBuff,
            NumMines,
            AngleVariance,
            SpawnMineSoundID,
            SquadType,
            NumSquads,
            SpawnSquadSoundID,
            StarBaseType,
            PlacementRadius,
            NumFighters,
            CannonShellType,
            Damage,
            DamageAffectTypeKey,
            IsDamageShared,
            HullDamagePerc,
            PopulationKilled,
            MinRandomAngularSpeed,
            MaxRandomAngularSpeed,
            MinRandomLinearSpeed,
            MaxRandomLinearSpeed,
            MinLinearSpeed,
            MaxLinearSpeed,
            BuffTypeToRemove,
            AntiMatter,
            AntiMatterPerc,
            Hull,
            Shields,
            BountyAmount,
            DamageRetaliationPerc,
            ResourceToSteal,
            ResourceAmount,
            NumEffects,
            DelayBetweenEffects,
            SpawnShips,
            SpawnShipsArrivalDelayTime,
            SpawnShipsHyperspaceSpawnType,
            NumExtractors,
            TeleportDistance,
            TeleportStopOffset,
            AngleOffset,
            RelationshipIncrease,
            Credits,
        };

        // The longest rows now hold eight keys, for example ColonizePlanet and
        // ApplyBuffToTargetsInRadiusWithTravel, so each row still ends in at least one End. A row
        // with more than nine keys does not compile; raise this number then.
        constexpr int MAX_KIND_KEYS = 9;

        // What the code needs to know about a kind without a switch of its own: FindKind hands out
        // a row, Transfer uses the keys, and GetTargetting and HasRange use the other two members.
        struct KindRow
        {
            BuffInstantActionTargetting::Enum targetting;
            // Means a range that GetRange may hand out, not merely that a Range key is stored. It
            // is set only on SingleTarget rows that list Range. AttractDebris and
            // ApplyBuffToTargetsInRadius store a range too, yet have false here.
            bool hasRange;
            // Archive order, left to right. CreateFrigateAtTarget, for instance, has its filter
            // and range last, while most targeted kinds have them right after the buff type, so
            // sorting a row would change the order in which its keys are transferred.
            std::array<ActionKey, MAX_KIND_KEYS> keys;
        };

        using K = ActionKey;
        // Short names that keep the table rows narrow. The digit in T1 to T3 only tells the
        // aliases apart; it is not a number of targets.
        constexpr BuffInstantActionTargetting::Enum S = BuffInstantActionTargetting::SelfTarget;
        constexpr BuffInstantActionTargetting::Enum T1 = BuffInstantActionTargetting::SingleTarget;
        constexpr BuffInstantActionTargetting::Enum T2 = BuffInstantActionTargetting::TargetsInRadius;
        constexpr BuffInstantActionTargetting::Enum T3 = BuffInstantActionTargetting::LocationTarget;

        // One row per kind, in value order: how it is aimed, whether it has a
        // range, and the keys it stores after the trigger keys.
        constexpr KindRow KINDS[] = {
            {S, false, {K::BuffType, K::EffectInfo}},                                       // ApplyBuffToSelf
            {S, false, {K::BuffType, K::Filter}},                                           // ApplyBuffToSelfWithFilter
            {S, false, {K::BuffType, K::EffectInfo, K::ToggleStateOnName, K::ToggleStateOnDesc}}, // ApplyOrRemoveBuffToSelf
            {T1, true, {K::BuffType, K::Filter, K::Range, K::EffectInfo}},                  // ApplyTargettedBuffToSelf
            {T1, false, {K::BuffType, K::Filter, K::EffectInfo}},       // ApplyTargettedBuffToSelfNoRange
            {T1, false, {K::BuffType, K::EffectInfo}},                  // ApplyTargettedBuffToSelfNoFilterNoRange
            {T1, true, {K::BuffType, K::Filter, K::Range, K::EffectInfo}}, // ApplyBuffToTarget
            {T1, true,
             {K::BuffType, K::Filter, K::Range, K::EntryVehicleType, K::NumEntryVehicles, K::TravelTime,
              K::EntryVehicleLaunchInfo}},                                               // ApplyBuffToTargetWithEntryVehicles
            {T1, true, {K::BuffType, K::Filter, K::Range, K::TravelSpeed, K::WeaponEffects}}, // ApplyBuffToTargetWithTravel
            {T1, false, {K::BuffType, K::TravelSpeed, K::WeaponEffects}}, // ApplyBuffToTargetWithTravelNoFilterNoRange
            {T1, false, {K::BuffType, K::Filter, K::EffectInfo}},        // ApplyBuffToTargetNoRange
            {T1, false, {K::BuffType}},                                  // ApplyBuffToTargetNoFilterNoRange
            {S, false, {K::BuffType, K::Filter}},                        // ApplyBuffToTargetOnWeaponFired
            {S, false, {K::BuffType, K::Filter, K::MaxTargetCount, K::EffectInfo}}, // ApplyBuffToTargetsAtOrbitBody
            {T1, false, {K::BuffType, K::Filter, K::ColumnRadius, K::MaxTargetCount, K::EffectInfo}}, // ...InColumn
            {S, false,
             {K::BuffType, K::Filter, K::ConeHeight, K::ConeAngle, K::MaxTargetCount,
              K::EffectInfo}},                                           // ApplyBuffToTargetsInDirectionalCone
            {T2, false, {K::BuffType, K::Filter, K::Range, K::MaxTargetCount, K::EffectInfo}}, // ...InRadius
            {T2, false,
             {K::BuffType, K::Filter, K::Range, K::MaxTargetCount, K::EffectInfo, K::TravelSpeed, K::EffectStaggerDelay,
              K::WeaponEffects}},                                        // ApplyBuffToTargetsInRadiusWithTravel
            {T2, false,
             {K::BuffType, K::Filter, K::Range, K::MaxTargetCount, K::ChainDelay,
              K::WeaponEffects}},                                        // ApplyBuffToTargetsInRadiusWithChainTravel
            {T1, true,
             {K::BuffType, K::Filter, K::Range, K::MaxTargetCount, K::TravelSpeed, K::EffectStaggerDelay,
              K::WeaponEffects}},                                        // ApplyBuffToTargetsInRadiusOfTargetWithTravel
            {S, false, {K::BuffType, K::Filter, K::EffectInfo}},         // ApplyBuffToTargetsLinked
            {S, false, {K::BuffType}},                                   // ApplyBuffToLastSpawnerNoFilterNoRange
            {S, false, {K::BuffType, K::TravelSpeed, K::WeaponEffects}}, // ApplyBuffToLastSpawnerWithTravelNoFilterNoRange
            {S, false, {K::BuffType, K::Filter, K::EffectInfo}},         // ApplyBuffToLocalOrbitBody
            {S, false, {K::BuffType, K::Filter, K::TravelSpeed, K::WeaponEffects}}, // ApplyBuffToLocalOrbitBodyWithTravel
            {S, false, {K::BuffType, K::Filter, K::EffectInfo}},         // ApplyBuffToIncomingHyperspacers
            {S, false, {K::Impulse}},                                    // ApplyImpulseFromSpawner
            {S, false, {K::Force}},                                      // ApplyForceFromSpawner
            {S, false, {K::PopulationAdded}},                            // AddPopulationToPlanet
            {S, false, {K::Range, K::TravelSpeed}},                      // AttractDebris
            {S, false, {}},                                              // ChangePlayerIndexToFirstSpawner
            {T1, true,
             {K::Filter, K::Range, K::DelayUntilColonization, K::EntryVehicleType, K::NumEntryVehicles, K::TravelTime,
              K::EntryVehicleLaunchInfo, K::AfterColonizeBuffType}},     // ColonizePlanet
            {S, false, {K::DamageTypeKey, K::AntiMatterFromDamagePerc}}, // ConvertDamageToAntiMatter
            {S, false, {K::Range, K::HullPerDebris, K::DebrisCleanupSounds}}, // ConvertNearbyDebrisToHull
            {T3, false, {K::SpaceMineType, K::ExpiryTime}},              // ConvertSquadMembersToMines
            {S, false, {K::NumFrigates, K::Impulse, K::ExpiryTime, K::SpawnFrigateSoundID}}, // CreateClonedFrigate
            {S, false,
             {K::FrigateType, K::NumFrigates, K::MatchOwnerDamageState, K::Impulse, K::ExpiryTime,
              K::SpawnFrigateSoundID, K::PostSpawnBuff}},                // CreateFrigate
            {T1, true,
             {K::FrigateType, K::NumFrigates, K::Impulse, K::ExpiryTime, K::SpawnFrigateSoundID, K::Filter,
              K::Range}},                                                // CreateFrigateAtTarget
            {T3, false,
             {K::SpaceMineType, K::NumMines, K::Impulse, K::AngleVariance, K::ExpiryTime,
              K::SpawnMineSoundID}},                                     // CreateSpaceMine
            {S, false, {K::SquadType, K::NumSquads, K::ExpiryTime, K::SpawnSquadSoundID}}, // CreateSquad
            {T3, false, {K::StarBaseType, K::PlacementRadius}},          // CreateStarBase
            {S, false, {K::NumFighters, K::ExpiryTime, K::EffectInfo}},  // CreateIllusionFighters
            {S, false, {K::CannonShellType, K::EffectInfo}},             // CreateCannonShell
            {S, false, {K::Damage, K::DamageAffectTypeKey, K::DamageTypeKey, K::IsDamageShared}}, // DoDamage
            {S, false,
             {K::HullDamagePerc, K::DamageAffectTypeKey, K::DamageTypeKey, K::IsDamageShared}}, // DoDamagePercOfCurrentHull
            {S, false, {K::Damage, K::PopulationKilled}},                // DoDamageToPlanet
            {S, false, {}},                                              // DoInterrupt
            {S, false, {}},                                              // DoInterruptUltimate
            {S, false, {}},                                              // ForceAttackFirstSpawner
            {S, false, {}},                                              // ForceAttackersToRepickAttackTarget
            {S, false,
             {K::MinRandomAngularSpeed, K::MaxRandomAngularSpeed, K::MinRandomLinearSpeed,
              K::MaxRandomLinearSpeed}},                                 // InitializeRandomMotion
            {S, false, {K::MinLinearSpeed, K::MaxLinearSpeed}},          // InitializeMovementTowardLastSpawner
            {S, false, {}},                                              // MakeDead
            {S, false, {K::Filter, K::Range, K::MaxTargetCount}},        // PropagateWeaponDamageReceivedToTargetsInRadius
            {S, false, {}},                                              // RecordDamage
            {S, false, {K::BuffTypeToRemove}},                           // RemoveBuffOfType
            {S, false, {K::AntiMatter}},                                 // RemoveAntiMatter
            {S, false, {K::AntiMatterPerc}},                             // RemoveAntiMatterPerc
            {S, false, {}},                                              // MatchTargetVelocity
            {S, false, {}},                                              // ResetPhysicsState
            {S, false, {K::AntiMatter, K::EffectInfo}},                  // RestoreAntiMatter
            {S, false, {K::Hull}},                                       // RestoreHullPoints
            {S, false, {K::Shields}},                                    // RestoreShieldPoints
            {S, false, {K::BountyAmount}},                               // RetaliateBounty
            {S, false, {K::DamageRetaliationPerc}},                      // RetaliateDamage
            {S, false, {}},                                              // ResurrectCapitalShip
            {S, false, {}},                                              // SetTauntTargetToLastSpawner
            {S, false, {K::AntiMatter}},                                 // StealAntiMatterForFirstSpawner
            {S, false, {K::ResourceToSteal, K::ResourceAmount}},         // StealResources
            {S, false, {}},                                              // Explore
            {S, false, {K::EffectInfo}},                                 // PlayAttachedEffect
            {S, false, {K::EffectInfo}},                                 // PlayPersistantAttachedEffect
            {T1, false, {K::WeaponEffects}},                             // PlayPersistantBeamEffect
            {S, false, {K::EffectInfo, K::Range, K::NumEffects, K::DelayBetweenEffects}}, // PlayDetachedEffectsInRadius
            {S, false,
             {K::SpawnShips, K::SpawnShipsArrivalDelayTime, K::SpawnShipsHyperspaceSpawnType}}, // SpawnShipsAtPlanet
            {S, false, {K::NumExtractors}},                              // SpawnResourceExtractors
            {S, false, {K::TeleportDistance}},                           // TeleportTowardsMoveTarget
            {T1, false, {K::TeleportStopOffset}},                        // TeleportTowardsTarget
            {S, false, {K::AngleOffset}},                                // TiltUpVectorInTargetDirection
            {S, false, {K::RelationshipIncrease}}, // ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell
            {S, false, {K::Credits, K::EffectInfo}},                     // GiveCreditsToPlayer
        };
        // The array takes its length from its rows, so a kind added to the enum without a row
        // stops the build here. Only the count is checked: two swapped rows still compile and
        // would give both kinds the wrong keys, which is why the kind's name stands beside each
        // row.
        static_assert(sizeof(KINDS) / sizeof(KINDS[0]) == BuffInstantActionType::EnumSize,
                      "one row per instant action kind");

        // Bounds check and lookup in one place. The type can come straight from an archive, so it
        // may lie outside the enum; the answer is then null, and each caller decides what that
        // means. Otherwise the pointer leads into the constant table, stays valid for the whole
        // run and must not be freed.
        const KindRow* FindKind(BuffInstantActionType::Enum type)
        {
            // Both ends are tested because the value is used as an index: a negative type would
            // read before the table, and EnumSize itself is already one past the last row.
            if (type < 0 || type >= BuffInstantActionType::EnumSize)
            {
                return nullptr;
            }
            return &KINDS[type];
        }

        // Moves the group of keys that the single table entry WeaponEffects stands for. It works
        // in both directions because each decision is made on a member that has just been
        // transferred: when reading, the member already holds the archive's value, and when
        // writing, it holds the value that was just written.
        template <class IO>
        void TransferWeaponEffects(IO& io, BuffInstantAction& a)
        {
            // The flag goes first since it decides whether the rest of the group exists. When it
            // is false nothing more is transferred, and the other weapon effect members keep
            // whatever they held before.
            io.Bool(u"hasWeaponEffects", a.hasWeaponEffects);
            if (!a.hasWeaponEffects)
            {
                return;
            }
            // Has to come before the switch, which uses it to pick one of two differently named
            // blocks. Only the chosen block is transferred; the other member is left alone.
            io.Enum(u"weaponEffectOriginType", a.weaponEffectOriginType);
            switch (a.weaponEffectOriginType)
            {
            case WeaponEffectOriginType::Targetter:
                io.Object(u"weaponEffectAttachInfo", a.weaponEffectAttachInfo);
                break;
            case WeaponEffectOriginType::Target:
                io.Object(u"targetCentricEffectPointSpawnInfo", a.targetCentricEffectPointSpawnInfo);
                break;
            default:
                // No origin: said once the action is read.
                break;
            }
            // These four are transferred whatever the origin was, even when it matched neither
            // block, so an unknown origin skips just the attach data and the rest of the group is
            // still read.
            io.Enum(u"weaponEffectImpactOffsetType", a.weaponEffectImpactOffsetType);
            io.Bool(u"canWeaponEffectHitHull", a.canWeaponEffectHitHull);
            io.Bool(u"canWeaponEffectHitShields", a.canWeaponEffectHitShields);
            io.Object(u"weaponEffectsDef", a.weaponEffectsDef);
        }

        // Links a table key to its archive name and its member. Several keys share a member:
        // entryVehicleType, spaceMineType, frigateType, squadType, starBaseType and
        // cannonShellType all land in entityTypeToCreate. No row may therefore list two keys with
        // the same member, or the second read would overwrite the first and a write would store
        // one value under both names.
        template <class IO>
        void TransferKey(IO& io, BuffInstantAction& a, ActionKey key)
        {
            // There is no default on purpose of coverage: every ActionKey has its case, so a
            // compiler that warns about unhandled enum values can point out a key added without
            // one.
            switch (key)
            {
            case K::End: break;
            case K::BuffType: io.SingleLine(u"buffType", a.buffType); break;
            case K::Filter: io.Object(u"targetFilter", a.targetFilter); break;
            case K::Range: io.Object(u"range", a.range); break;
            case K::MaxTargetCount: io.Object(u"maxTargetCount", a.maxTargetCount); break;
            case K::EffectInfo: io.Object(u"effectInfo", a.effectInfo); break;
            case K::WeaponEffects: TransferWeaponEffects(io, a); break;
            case K::ToggleStateOnName: io.String(u"toggleStateOnNameStringID", a.toggleStateOnNameStringID); break;
            case K::ToggleStateOnDesc: io.String(u"toggleStateOnDescStringID", a.toggleStateOnDescStringID); break;
            case K::EntryVehicleType: io.SingleLine(u"entryVehicleType", a.entityTypeToCreate); break;
            // spawnCount also serves numFrigates, numMines, numSquads and numExtractors. The
            // number of illusion fighters is the exception and has its own member, numFighters.
            case K::NumEntryVehicles: io.Object(u"numEntryVehicles", a.spawnCount); break;
            case K::TravelTime: io.Float(u"travelTime", a.travelTime); break;
            // Shares effectInfo with the plain effectInfo key, so a kind with entry vehicles
            // cannot also have an effect of its own.
            case K::EntryVehicleLaunchInfo: io.Object(u"entryVehicleLaunchInfo", a.effectInfo); break;
            case K::TravelSpeed: io.Float(u"travelSpeed", a.travelSpeed); break;
            // The range member holds a column radius here, a cone height in the next case and a
            // placement radius for star bases. The rows of those kinds have hasRange false, which
            // keeps GetRange from passing such a length off as a targeting range.
            case K::ColumnRadius: io.Object(u"columnRadius", a.range); break;
            case K::ConeHeight: io.Object(u"coneHeight", a.range); break;
            case K::ConeAngle: io.Object(u"coneAngle", a.coneAngle); break;
            // effectDelay has three archive names: a stagger between effects, a delay between
            // chain links and a delay between detached effects. Each kind that uses it lists
            // exactly one of them.
            case K::EffectStaggerDelay: io.Float(u"effectStaggerDelay", a.effectDelay); break;
            case K::ChainDelay: io.Float(u"chainDelay", a.effectDelay); break;
            case K::Impulse: io.Float(u"impulse", a.impulse); break;
            case K::Force: io.Float(u"force", a.force); break;
            case K::PopulationAdded: io.Object(u"populationAdded", a.population); break;
            case K::DelayUntilColonization: io.Float(u"delayUntilColonization", a.delayTime); break;
            // For ColonizePlanet, buffType is the buff named for after the colonizing; for
            // CreateFrigate it is the postSpawnBuff and for RemoveBuffOfType the buff to take
            // away. Code that uses buffType has to know the kind first.
            case K::AfterColonizeBuffType: io.SingleLine(u"afterColonizeBuffType", a.buffType); break;
            case K::DamageTypeKey: io.Enum(u"damageType", a.damageType); break;
            case K::AntiMatterFromDamagePerc: io.Object(u"antiMatterFromDamagePerc", a.antiMatterFromDamagePerc); break;
            case K::HullPerDebris: io.Object(u"hullPerDebris", a.hull); break;
            case K::DebrisCleanupSounds: io.Object(u"debrisCleanupSounds", a.debrisCleanupSounds); break;
            case K::SpaceMineType: io.SingleLine(u"spaceMineType", a.entityTypeToCreate); break;
            case K::ExpiryTime: io.Object(u"expiryTime", a.expiryTime); break;
            case K::NumFrigates: io.Object(u"numFrigates", a.spawnCount); break;
            case K::SpawnFrigateSoundID: io.SingleLine(u"spawnFrigateSoundID", a.spawnSoundID); break;
            case K::FrigateType: io.SingleLine(u"frigateType", a.entityTypeToCreate); break;
            case K::MatchOwnerDamageState: io.Bool(u"matchOwnerDamageState", a.matchOwnerDamageState); break;
            case K::PostSpawnBuff: io.SingleLine(u"postSpawnBuff", a.buffType); break;
            case K::NumMines: io.Object(u"numMines", a.spawnCount); break;
            case K::AngleVariance: io.Float(u"angleVariance", a.angle); break; // stored as written, unconverted
            case K::SpawnMineSoundID: io.SingleLine(u"spawnMineSoundID", a.spawnSoundID); break;
            case K::SquadType: io.SingleLine(u"squadType", a.entityTypeToCreate); break;
            case K::NumSquads: io.Object(u"numSquads", a.spawnCount); break;
            case K::SpawnSquadSoundID: io.SingleLine(u"spawnSquadSoundID", a.spawnSoundID); break;
            case K::StarBaseType: io.SingleLine(u"starBaseType", a.entityTypeToCreate); break;
            case K::PlacementRadius: io.Object(u"placementRadius", a.range); break;
            case K::NumFighters: io.Object(u"numFighters", a.numFighters); break;
            case K::CannonShellType: io.SingleLine(u"cannonShellType", a.entityTypeToCreate); break;
            case K::Damage: io.Object(u"damage", a.damage); break;
            case K::DamageAffectTypeKey: io.Enum(u"damageAffectType", a.damageAffectType); break;
            case K::IsDamageShared: io.Bool(u"isDamageShared", a.isDamageShared); break;
            // A share of the hull in the same table that the damage key fills with an amount.
            // GetValue keeps the two apart by kind, so DoDamagePercOfCurrentHull answers to
            // HullDamagePerc and gives 0 for Damage.
            case K::HullDamagePerc: io.Object(u"hullDamagePerc", a.damage); break;
            case K::PopulationKilled: io.Object(u"populationKilled", a.population); break;
            case K::MinRandomAngularSpeed: io.Float(u"minRandomAngularSpeed", a.minRandomAngularSpeed); break;
            case K::MaxRandomAngularSpeed: io.Float(u"maxRandomAngularSpeed", a.maxRandomAngularSpeed); break;
            // The random speeds and the plain minLinearSpeed and maxLinearSpeed share two members;
            // only the random angular speeds have members to themselves.
            case K::MinRandomLinearSpeed: io.Float(u"minRandomLinearSpeed", a.minLinearSpeed); break;
            case K::MaxRandomLinearSpeed: io.Float(u"maxRandomLinearSpeed", a.maxLinearSpeed); break;
            case K::MinLinearSpeed: io.Float(u"minLinearSpeed", a.minLinearSpeed); break;
            case K::MaxLinearSpeed: io.Float(u"maxLinearSpeed", a.maxLinearSpeed); break;
            case K::BuffTypeToRemove: io.SingleLine(u"buffTypeToRemove", a.buffType); break;
            case K::AntiMatter: io.Object(u"antiMatter", a.antiMatter); break;
            // Shares antiMatter with the amount key above, so the same number is a share for
            // RemoveAntiMatterPerc and an amount for RemoveAntiMatter, RestoreAntiMatter and
            // StealAntiMatterForFirstSpawner.
            case K::AntiMatterPerc: io.Object(u"antiMatterPerc", a.antiMatter); break;
            case K::Hull: io.Object(u"hull", a.hull); break;
            case K::Shields: io.Object(u"shields", a.shields); break;
            case K::BountyAmount: io.Object(u"bountyAmount", a.resourceAmount); break;
            case K::DamageRetaliationPerc: io.Object(u"damageRetaliationPerc", a.damageRetaliationPerc); break;
            case K::ResourceToSteal: io.Enum(u"resourceToSteal", a.resourceToSteal); break;
            case K::ResourceAmount: io.Object(u"resourceAmount", a.resourceAmount); break;
            case K::NumEffects: io.UnsignedInt(u"numEffects", a.numEffects); break;
            case K::DelayBetweenEffects: io.Float(u"delayBetweenEffects", a.effectDelay); break;
            // A counted list: the first name is the key for the number of entries, the second the
            // key for the entries.
            case K::SpawnShips: io.Counted(u"spawnShipsLevelCount", u"spawnShips", a.spawnShips); break;
            case K::SpawnShipsArrivalDelayTime:
                io.Float(u"spawnShipsArrivalDelayTime", a.spawnShipsArrivalDelayTime);
                break;
            case K::SpawnShipsHyperspaceSpawnType:
                io.Enum(u"spawnShipsHyperspaceSpawnType", a.spawnShipsHyperspaceSpawnType);
                break;
            case K::NumExtractors: io.Object(u"numExtractors", a.spawnCount); break;
            case K::TeleportDistance: io.Float(u"teleportDistance", a.teleportDistance); break;
            case K::TeleportStopOffset: io.Float(u"teleportStopOffset", a.teleportDistance); break;
            // Goes through the DefinitionAngle helper, while angleVariance, which shares the angle
            // member, is transferred as a plain float. Do not treat the two as the same unit; look
            // at the kind before using angle.
            case K::AngleOffset: DefinitionAngle::Transfer(io, u"angleOffset", a.angle); break;
            case K::RelationshipIncrease: io.Object(u"relationshipIncrease", a.relationshipIncrease); break;
            case K::Credits: io.Object(u"credits", a.credits); break;
            }
        }

        // Plain search through the filter's constraints; an empty list gives false. It only says
        // that the constraint is present, not that it is the only one.
        bool Contains(const TargetFilter& filter, TargetConstraint::Enum constraint)
        {
            for (TargetConstraint::Enum c : filter.constraints)
            {
                if (c == constraint)
                {
                    return true;
                }
            }
            return false;
        }
    }

    // The one description of the archive layout, used by Read and Write so that the two cannot
    // drift apart. The order is kind, trigger, the trigger's own keys, then the kind's keys from
    // its row. Members that neither the trigger nor the row names are not touched and keep their
    // earlier value.
    template <class IO>
    void BuffInstantAction::Transfer(IO& io)
    {
        io.Enum(u"buffInstantActionType", buffInstantActionType);
        io.Enum(u"instantActionTriggerType", instantActionTriggerType);
        switch (instantActionTriggerType)
        {
        // The chance is stored as buffApplyChance here and as passiveWeaponEffectChance for
        // OnWeaponFired, but both fill triggerChance, which PassesTriggerTest reads for either
        // trigger.
        case InstantActionTriggerType::OnChance:
            io.Object(u"buffApplyChance", triggerChance);
            break;
        case InstantActionTriggerType::OnDelay:
            io.Float(u"delayTime", delayTime);
            break;
        case InstantActionTriggerType::OnWeaponFired:
            io.Counted(u"numWeaponClasses", u"weaponClassForWeaponPassive", weaponClassesForWeaponPassive);
            io.Object(u"passiveWeaponEffectChance", triggerChance);
            break;
        default:
            // Triggers up to AlwaysPerform that have no case above simply store no extra keys. A
            // value beyond it raises the check, and the transfer then goes on as for a trigger
            // without keys.
            if (instantActionTriggerType > InstantActionTriggerType::AlwaysPerform)
            {
                VerifyText(false, u"false");
            }
            break;
        }
        // Looked up only after the trigger keys, so an action of unknown kind still has its
        // trigger read and written.
        const KindRow* kind = FindKind(buffInstantActionType);
        if (kind == nullptr)
        {
            // An action of no kind has no keys after its trigger, in either direction.
            if constexpr (IO::IS_READING)
            {
                ArchiveValueReport::Report(io.GetArchive(), u"buffInstantActionType",
                                           u"Buff instant action type names no action: the action has no keys "
                                           u"after its trigger (kept as read).");
            }
            return;
        }
        // For ApplyBuffToTargetNoRange this transfers buffType, targetFilter and effectInfo, then
        // meets End in the fourth slot and stops. A kind with an empty row, such as MakeDead,
        // stops at the first slot.
        for (ActionKey key : kind->keys)
        {
            if (key == ActionKey::End)
            {
                break;
            }
            TransferKey(io, *this, key);
        }
    }

    // The report comes last because its checks compare members filled by different keys, such as
    // the kind with the trigger or with the weapon type.
    void BuffInstantAction::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        ReportOddValues(archive);
    }

    void BuffInstantAction::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Compares members that are each valid alone but do not fit together. It is const and only
    // reports, so an odd action still goes into use exactly as read. Read calls it and Write does
    // not, so saving an action adds no second report.
    void BuffInstantAction::ReportOddValues(Archive& archive) const
    {
        using Type = BuffInstantActionType;
        const Type::Enum type = buffInstantActionType;
        const auto report = [&archive](const char16_t* key, const char16_t* text) {
            ArchiveValueReport::Report(archive, key, text);
        };
        // The size is tested before the first ownership is looked at, so an empty list is never
        // indexed. Exactly one ownership is accepted: a filter with Player and a second ownership
        // is reported even if it has the LinkedSquad constraint.
        if (type == Type::ApplyBuffToTargetsLinked &&
            !(targetFilter.ownerships.Size() == 1 && targetFilter.ownerships[0] == TargetOwnership::Player &&
              (Contains(targetFilter, TargetConstraint::LinkedSquad) ||
               Contains(targetFilter, TargetConstraint::LinkedCargoShip))))
        {
            report(u"targetFilter", u"A buff for linked targets needs a filter of the player's own linked squads or "
                                    u"cargo ships (kept as read).");
        }
        // Only these two kinds are held to the trigger. RecordDamage and RetaliateBounty, for
        // example, may have another one without a report.
        if ((type == Type::RetaliateDamage || type == Type::ConvertDamageToAntiMatter) &&
            instantActionTriggerType != InstantActionTriggerType::OnDamageTaken)
        {
            report(u"instantActionTriggerType",
                   u"An action on damage taken has another trigger than \"OnDamageTaken\" (kept as read).");
        }
        if (weaponEffectImpactOffsetType != WeaponEffectImpactOffsetType::RandomMesh &&
            weaponEffectImpactOffsetType != WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius &&
            (canWeaponEffectHitHull || canWeaponEffectHitShields))
        {
            // One report covers both flags; if both are set, it is filed under the hull key.
            report(canWeaponEffectHitHull ? u"canWeaponEffectHitHull" : u"canWeaponEffectHitShields",
                   u"Hitting the hull or the shields counts only for an impact on the mesh (\"RandomMesh\" or "
                   u"\"CenterOffsetBySpatialRadius\"); ignored here (kept as read).");
        }
        // The kinds that get a report when their weapon effects are absent. This is narrower than
        // the rows listing WeaponEffects: ApplyBuffToLastSpawnerWithTravelNoFilterNoRange, for
        // one, may leave them out without a report.
        const bool needsWeaponEffects = type == Type::ApplyBuffToTargetWithTravel ||
                                        type == Type::ApplyBuffToTargetWithTravelNoFilterNoRange ||
                                        type == Type::PlayPersistantBeamEffect ||
                                        type == Type::ApplyBuffToTargetsInRadiusWithChainTravel ||
                                        type == Type::ApplyBuffToTargetsInRadiusOfTargetWithTravel;
        // The three branches exclude each other, so an action gets at most one of these reports.
        // The weapon type is compared only when weapon effects are present, since otherwise
        // weaponEffectsDef was not read.
        if (needsWeaponEffects && !hasWeaponEffects)
        {
            report(u"hasWeaponEffects", u"An action that travels or plays a beam has no weapon effects (kept as read).");
        }
        else if (hasWeaponEffects && (type == Type::ApplyBuffToTargetWithTravel ||
                                      type == Type::ApplyBuffToTargetWithTravelNoFilterNoRange) &&
                 weaponEffectsDef.weaponType == WeaponType::Beam)
        {
            report(u"weaponType", u"An action that travels has a beam for its weapon effects (kept as read).");
        }
        else if (hasWeaponEffects && type == Type::PlayPersistantBeamEffect &&
                 weaponEffectsDef.weaponType != WeaponType::Beam)
        {
            report(u"weaponType", u"An action that plays a beam has weapon effects of another kind (kept as read).");
        }
        // Follows up the default case in TransferWeaponEffects: such an origin matched neither
        // attach block, so the action has weapon effects but no attach data from this read.
        if (hasWeaponEffects && (weaponEffectOriginType < 0 || weaponEffectOriginType >= WeaponEffectOriginType::EnumSize))
        {
            report(u"weaponEffectOriginType", u"Weapon effect origin names no origin (kept as read).");
        }
    }

    // A type without a row raises the check and is then treated as SelfTarget, so callers get a
    // usable value back. Where an unknown kind is to be expected, ask HasKind first, which answers
    // without raising anything.
    BuffInstantActionTargetting::Enum BuffInstantAction::GetTargetting(BuffInstantActionType::Enum type)
    {
        const KindRow* kind = FindKind(type);
        if (!VerifyText(kind != nullptr, u"false"))
        {
            return BuffInstantActionTargetting::SelfTarget;
        }
        return kind->targetting;
    }

    bool BuffInstantAction::HasKind() const
    {
        return FindKind(buffInstantActionType) != nullptr;
    }

    // Unlike GetTargetting, an unknown type is an ordinary false here and raises no check.
    bool BuffInstantAction::HasRange(BuffInstantActionType::Enum type)
    {
        const KindRow* kind = FindKind(type);
        return kind != nullptr && kind->hasRange;
    }

    float BuffInstantAction::GetRange(int level) const
    {
        // The two checks catch different mistakes. DoDamage fails this one already. CreateStarBase
        // is aimed at a location and gets past it, but fails the next, because its range member is
        // a placement radius. ApplyBuffToTarget passes both.
        Verify(GetTargetting() != BuffInstantActionTargetting::SelfTarget);
        Verify(HasRange());
        return range.GetValue(level);
    }

    // Gives a number only if the action's kind really has that value; any other pairing gives 0.
    // The members are shared between kinds, so this test is what stops a wrong reading:
    // HullRestored on ConvertNearbyDebrisToHull gives 0, although its hull table is filled with
    // hull per debris. A result of 0 can therefore mean either a stored zero or a value the kind
    // does not have.
    float BuffInstantAction::GetValue(BuffInstantActionValueType::Enum valueType, int level) const
    {
        using V = BuffInstantActionValueType;
        using Type = BuffInstantActionType;
        const Type::Enum type = buffInstantActionType;
        const BuffLevelFloatTable* table = nullptr;
        switch (valueType)
        {
        // Damage to a ship and to a planet answer to the same value type; the planet kind also
        // answers to PopulationKilled below.
        case V::Damage: table = type == Type::DoDamage || type == Type::DoDamageToPlanet ? &damage : nullptr; break;
        case V::HullDamagePerc: table = type == Type::DoDamagePercOfCurrentHull ? &damage : nullptr; break;
        case V::DamageRetaliationPerc: table = type == Type::RetaliateDamage ? &damageRetaliationPerc : nullptr; break;
        case V::PopulationKilled: table = type == Type::DoDamageToPlanet ? &population : nullptr; break;
        case V::AntiMatterRemovedPerc: table = type == Type::RemoveAntiMatterPerc ? &antiMatter : nullptr; break;
        case V::AntiMatterRestored: table = type == Type::RestoreAntiMatter ? &antiMatter : nullptr; break;
        case V::AntiMatterRemoved: table = type == Type::RemoveAntiMatter ? &antiMatter : nullptr; break;
        // Stolen antimatter has its own value type: asking a stealing action for AntiMatterRemoved
        // gives 0, so a caller that wants the total loss has to ask for both.
        case V::AntiMatterStolen: table = type == Type::StealAntiMatterForFirstSpawner ? &antiMatter : nullptr; break;
        case V::AntiMatterFromDamagePerc:
            table = type == Type::ConvertDamageToAntiMatter ? &antiMatterFromDamagePerc : nullptr;
            break;
        case V::HullRestored: table = type == Type::RestoreHullPoints ? &hull : nullptr; break;
        case V::ShieldsRestored: table = type == Type::RestoreShieldPoints ? &shields : nullptr; break;
        case V::BountyAmount: table = type == Type::RetaliateBounty ? &resourceAmount : nullptr; break;
        case V::NumExtractors: table = type == Type::SpawnResourceExtractors ? &spawnCount : nullptr; break;
        case V::CreditsGiven: table = type == Type::GiveCreditsToPlayer ? &credits : nullptr; break;
        case V::RelationshipIncrease:
            table = type == Type::ApplyRelationshipModifierToOwnerOfPlanetInCurrentGravityWell ? &relationshipIncrease
                                                                                               : nullptr;
            break;
        default: break;
        }
        return table != nullptr ? table->GetValue(level) : 0.0f;
    }

    // Answers only the part of the trigger that can be judged from the arguments. The elapsed time
    // matters just for OnDelay, the weapon class just for OnWeaponFired, and the level picks the
    // chance for the two triggers that draw one.
    bool BuffInstantAction::PassesTriggerTest(int level, float elapsedTime, WeaponClassType::Enum weaponClass,
                                              RandomStream& random) const
    {
        switch (instantActionTriggerType)
        {
        case InstantActionTriggerType::OnChance:
            // With a chance of 0.25, a draw of 0.2 passes and 0.3 does not. Each call draws again,
            // so asking twice about the same event gives two separate chances.
            return random.RandomFloat(0.0f, 1.0f) <= triggerChance.GetValue(level);
        case InstantActionTriggerType::OnDelay:
            // With a delay of 2, an elapsed time of 1.5 fails and 2 passes. It stays true from
            // then on and nothing is remembered here, so the caller has to keep track of whether
            // the action was already performed.
            return delayTime <= elapsedTime;
        case InstantActionTriggerType::OnWeaponFired:
        {
            // With an empty list no weapon class matches and the trigger never passes.
            bool isListed = false;
            for (WeaponClassType::Enum listed : weaponClassesForWeaponPassive)
            {
                isListed = isListed || listed == weaponClass;
            }
            // The list is tested first, so a shot from an unlisted weapon class takes no number
            // from the stream. Swapping the two sides would give the same answer for that shot but
            // shift every later draw from the same stream.
            return isListed && random.RandomFloat(0.0f, 1.0f) <= triggerChance.GetValue(level);
        }
        default:
            // Covers the triggers that have nothing to test here, OnDamageTaken among them: the
            // answer is true without looking at whether damage was taken, so the caller must ask
            // only when the event happens.
            return true;
        }
    }
}
