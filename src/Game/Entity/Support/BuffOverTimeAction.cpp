/*
 * Stores one action that a buff applies a little at a time, and performs it once per update. The
 * kind is stored first and picks a row of keys, and that row alone decides which tables and flags
 * follow it in the archive. Perform finds the function for the same kind and hands it the record
 * and the caller's params. Most of these functions multiply a per-level rate by the time step and
 * then act on the owner, the target or a player. The record itself does not change while
 * performing; lasting results, such as damage, resources or the count of killed fighters, are held
 * by the entities involved.
 */
#include "Game/Entity/Support/BuffOverTimeAction.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/BuffOverTimeActionParams.h"
#include "Game/Entity/Support/TaxIncomeFactors.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // Names one stored key, so that a kind's layout can be written as a plain list of values.
        // The numbers are internal and never reach the archive, so entries after End may be
        // reordered freely.
        enum class OverTimeKey : uint8_t
        {
            // Must stay 0. A row that lists fewer than five keys has its remaining elements
            // zero-initialized, and those zeros are what ends the row.
            End = 0,
            TargetFilterKey,
            Range,
            MaxNumTargets,
            EarnRate,
            ResourceGainPerc,
            DamageRate,
            PopulationKillRate,
            DrainAntiMatterRate,
            AntiMatterRestoreRate,
            ShieldRestoreRate,
            HullRestoreRate,
            AllegianceRestoreRate,
            PlanetHealthRestoreRate,
            DamagePerImpact,
            BuildRate,
            ModuleCostFraction,
            StolenPlanetProductionPerc,
            DamageAffectTypeKey,
            DamageTypeKey,
            IsDamageShared,
            PullForceMagnitude,
        };

        using K = OverTimeKey;
        using Keys = std::array<OverTimeKey, 5>;

        // The keys of each kind after the type key, in value order.
        constexpr Keys KINDS[] = {
            {K::DamageRate, K::DamageAffectTypeKey, K::DamageTypeKey, K::IsDamageShared}, // DoDamage
            {K::DamageRate, K::PopulationKillRate},                                      // DoDamageToPlanet
            {K::DamageRate, K::PopulationKillRate},                                      // DoPercOfMaxDamageToPlanet
            {K::DamageRate, K::DamageAffectTypeKey, K::DamageTypeKey, K::IsDamageShared}, // DoDamageToTarget
            {K::BuildRate, K::ModuleCostFraction},                                       // DoModuleConstruction
            {K::DrainAntiMatterRate},                                                    // DrainAntiMatter
            {K::DrainAntiMatterRate, K::DamageRate, K::IsDamageShared},                  // DrainAntiMatterAndDoDamage
            {K::EarnRate},                                                               // EarnCredits
            {K::EarnRate},                                                               // EarnResources
            {K::AntiMatterRestoreRate},                                                  // RestoreAntiMatter
            {K::ShieldRestoreRate},                                                      // RestoreShields
            {K::HullRestoreRate},                                                        // RestoreHull
            {K::TargetFilterKey, K::Range, K::MaxNumTargets, K::DamagePerImpact, K::PullForceMagnitude}, // Magnetize
            {K::StolenPlanetProductionPerc},                                             // StealPlanetProduction
            {K::AllegianceRestoreRate},                                                  // RestoreAllegiance
            {K::PlanetHealthRestoreRate},                                                // RestorePlanetHealth
            {K::ResourceGainPerc, K::DamageRate},                                        // DoDamageAndGiveResourceCostPerc
        };
        // Transfer indexes KINDS with the enum value, so rows must stand in enum order. This check
        // only compares the counts: two swapped rows would still compile and would read the wrong
        // keys. A kind with more than five keys also needs a larger Keys array.
        static_assert(sizeof(KINDS) / sizeof(KINDS[0]) == BuffOverTimeActionType::EnumSize,
                      "one row per over-time action kind");

        // Maps one key to its label and field for both directions, as IO is either the reader or
        // the writer. The switch has no default, so a compiler that warns about unhandled
        // enumerators will point out a key added without a case here.
        template <class IO>
        void TransferKey(IO& io, BuffOverTimeAction& a, OverTimeKey key)
        {
            switch (key)
            {
            case K::End: break;
            case K::TargetFilterKey: io.Object(u"targetFilter", a.targetFilter); break;
            case K::Range: io.Object(u"range", a.range); break;
            case K::MaxNumTargets: io.Object(u"maxNumTargets", a.maxNumTargets); break;
            case K::EarnRate: io.Object(u"earnRate", a.earnRate); break;
            // Shares the earnRate field with the earnRate key under another label. No row lists
            // both keys, so the two never overwrite each other. DoDamageAndGiveResourceCostPerc
            // therefore finds its percentage in earnRate.
            case K::ResourceGainPerc: io.Object(u"resourceGainPerc", a.earnRate); break;
            case K::DamageRate: io.Object(u"damageRate", a.damageRate); break;
            case K::PopulationKillRate: io.Object(u"populationKillRate", a.populationKillRate); break;
            case K::DrainAntiMatterRate: io.Object(u"drainAntiMatterRate", a.drainAntiMatterRate); break;
            case K::AntiMatterRestoreRate: io.Object(u"antiMatterRestoreRate", a.antiMatterRestoreRate); break;
            case K::ShieldRestoreRate: io.Object(u"shieldRestoreRate", a.shieldRestoreRate); break;
            case K::HullRestoreRate: io.Object(u"hullRestoreRate", a.hullRestoreRate); break;
            case K::AllegianceRestoreRate: io.Object(u"allegianceRestoreRate", a.allegianceRestoreRate); break;
            case K::PlanetHealthRestoreRate: io.Object(u"planetHealthRestoreRate", a.planetHealthRestoreRate); break;
            case K::DamagePerImpact: io.Object(u"damagePerImpact", a.damagePerImpact); break;
            case K::BuildRate: io.Object(u"buildRate", a.buildRate); break;
            case K::ModuleCostFraction: io.Object(u"moduleCostFraction", a.moduleCostFraction); break;
            case K::StolenPlanetProductionPerc:
                io.Object(u"stolenPlanetProductionPerc", a.stolenPlanetProductionPerc);
                break;
            case K::DamageAffectTypeKey: io.Enum(u"damageAffectType", a.damageAffectType); break;
            case K::DamageTypeKey: io.Enum(u"damageType", a.damageType); break;
            case K::IsDamageShared: io.Bool(u"isDamageShared", a.isDamageShared); break;
            case K::PullForceMagnitude: io.Float(u"pullForceMagnitude", a.pullForceMagnitude); break;
            }
        }
    }

    // The type has to go first, because on reading it is the value just read that selects the row
    // for everything after it. Fields outside the row are not touched, so reading into a record
    // that was used before leaves their earlier values in place.
    template <class IO>
    void BuffOverTimeAction::Transfer(IO& io)
    {
        io.Enum(u"buffOverTimeActionType", buffOverTimeActionType);
        // Guards the index into KINDS below. The value is kept even when it is out of range, and
        // Perform tests it again before acting.
        if (buffOverTimeActionType < 0 || buffOverTimeActionType >= BuffOverTimeActionType::EnumSize)
        {
            // An action of no type has no keys after its type, in either direction.
            if constexpr (IO::IS_READING)
            {
                ArchiveValueReport::Report(io.GetArchive(), u"buffOverTimeActionType",
                                           u"Buff over-time action type names no action (kept as read).");
            }
            // On writing, an out-of-range type is written back alone, which matches what reading
            // consumed for it.
            return;
        }
        for (OverTimeKey key : KINDS[buffOverTimeActionType])
        {
            // Ends a short row at its first unused slot. Magnetize fills all five slots and has no
            // End, so there the loop stops at the end of the array instead.
            if (key == OverTimeKey::End)
            {
                break;
            }
            TransferKey(io, *this, key);
        }
    }

    void BuffOverTimeAction::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffOverTimeAction::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Returns the table's rate for the level without any time step, and only when the value asked
    // for belongs to this action's kind. Asking a RestoreHull action for its shield rate gives 0
    // with no report, so a caller can add up one value type over a mixed list of actions.
    float BuffOverTimeAction::GetValue(BuffOverTimeActionValueType::Enum valueType, int level) const
    {
        using V = BuffOverTimeActionValueType;
        using Type = BuffOverTimeActionType;
        const Type::Enum type = buffOverTimeActionType;
        const BuffLevelFloatTable* table = nullptr;
        switch (valueType)
        {
        case V::CreditRate: table = type == Type::EarnCredits ? &earnRate : nullptr; break;
        case V::DamageRate:
            // Two kinds answer here, and for the draining kind this is the full rate, before
            // Perform scales it down for an empty pool. DoDamageToTarget uses the same table but
            // answers under its own value type.
            table = type == Type::DoDamage || type == Type::DrainAntiMatterAndDoDamage ? &damageRate : nullptr;
            break;
        case V::DamageRateToPlanet: table = type == Type::DoDamageToPlanet ? &damageRate : nullptr; break;
        case V::DamageRatePercToPlanet: table = type == Type::DoPercOfMaxDamageToPlanet ? &damageRate : nullptr; break;
        case V::PopulationKilledRatePerc:
            table = type == Type::DoPercOfMaxDamageToPlanet ? &populationKillRate : nullptr;
            break;
        case V::DamageRateToTarget: table = type == Type::DoDamageToTarget ? &damageRate : nullptr; break;
        // Answers for the pure drain only. DrainAntiMatterAndDoDamage also fills this table but
        // gives 0 here, and shows up through its damage rate.
        case V::DrainAntiMatterRate: table = type == Type::DrainAntiMatter ? &drainAntiMatterRate : nullptr; break;
        case V::ResourceRate: table = type == Type::EarnResources ? &earnRate : nullptr; break;
        case V::RestoreAntiMatterRate: table = type == Type::RestoreAntiMatter ? &antiMatterRestoreRate : nullptr; break;
        case V::RestoreShieldsRate: table = type == Type::RestoreShields ? &shieldRestoreRate : nullptr; break;
        case V::RestoreHullRate: table = type == Type::RestoreHull ? &hullRestoreRate : nullptr; break;
        case V::RestoreAllegianceRate:
            table = type == Type::RestoreAllegiance ? &allegianceRestoreRate : nullptr;
            break;
        case V::RestorePlanetHealthRate:
            table = type == Type::RestorePlanetHealth ? &planetHealthRestoreRate : nullptr;
            break;
        default:
            // A value type without a case is a caller's mistake and is reported, unlike a known
            // value type that merely does not fit the kind.
            VerifyText(false, u"false");
            return 0.0f;
        }
        return table != nullptr ? table->GetValue(level) : 0.0f;
    }

    namespace
    {
        using PerformFunction = void (*)(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params);

        // The owner's player, gaining what the buff earns; none for an owner without one.
        IPlayer* EarningPlayer(const BuffOverTimeActionParams& params)
        {
            // An owner that cannot belong to a player at all is reported. An owner that can, but
            // has no player at the moment, gives null quietly, and the callers then earn nothing.
            if (!VerifyText(params.owner->GetIPlayerOwnedPtr() != nullptr,
                            u"params.owner->GetIPlayerOwnedPtr() != NULL"))
            {
                return nullptr;
            }
            Entity* player = IPlayerOwned::GetEntityPlayerOwner(params.owner);
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        // The economy books the change in the player's statistics.
        void Earn(IPlayer& player, Resource::Enum resource, float amount)
        {
            player.AddResourceAmount(resource, amount, ResourceChangeContext::GainedFromBuff);
        }

        void EarnCredits(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlayer* player = EarningPlayer(params))
            {
                // The rate is per unit of time: a rate of 4 with a time step of 0.5 earns 2
                // credits in this update. A negative level gives 0 through GetValue.
                Earn(*player, Resource::Credits, action.earnRate.GetValue(params.level) * params.timeStep);
            }
        }

        void EarnResources(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlayer* player = EarningPlayer(params))
            {
                // The full amount goes to metal and again to crystal, it is not split between
                // them: a rate of 4 with a step of 0.5 gives 2 of each.
                const float amount = action.earnRate.GetValue(params.level) * params.timeStep;
                Earn(*player, Resource::Metal, amount);
                Earn(*player, Resource::Crystal, amount);
            }
        }

        // The amount of one update: the table at the level (0 below level
        // 0) times the time step.
        float Amount(const BuffLevelFloatTable& table, const BuffOverTimeActionParams& params)
        {
            // Keeps the sign of the table value, so callers that must not go below zero clamp the
            // result themselves. A rate of 30 with a time step of 0.1 gives 3.
            return params.level < 0 ? 0.0f : table.GetValue(params.level) * params.timeStep;
        }

        // Buff damage: a guaranteed hit of the first spawner, backloaded, at once, not propagated.
        void DealBuffDamage(Entity* receiver, const BuffOverTimeActionParams& params, float amount,
                            DamageAffectType::Enum affectType, DamageType::Enum damageType, bool canShare)
        {
            // A missing receiver and one that cannot be damaged are both skipped without a report.
            // DoDamageToTarget relies on this, as it passes the target on unchecked.
            IDamage* damage = receiver != nullptr ? receiver->GetIDamagePtr() : nullptr;
            if (damage == nullptr)
            {
                return;
            }
            const DamageInfo info(AttackType::CAPITALABILITY, affectType, DamageApplyType::BACKLOADED, damageType,
                                  WeaponClassType::CAPITALABILITY, amount);
            // The hit is credited to the first spawner and not to the buff's owner, who is often
            // the one being hit. The amount is passed on as given, so scaling by the time step is
            // up to the caller.
            damage->ReceiveDamage(nullptr, nullptr, params.firstSpawner, info, 0.0f, 0.0f, true, canShare, false);
        }

        void DoDamage(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            DealBuffDamage(params.owner, params, Amount(action.damageRate, params), action.damageAffectType,
                           action.damageType, action.isDamageShared);
        }

        // Differs from DoDamage only in who is hit: the target the caller put into the params
        // instead of the buff's owner.
        void DoDamageToTarget(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            DealBuffDamage(params.target, params, Amount(action.damageRate, params), action.damageAffectType,
                           action.damageType, action.isDamageShared);
        }

        // Reports an owner without damage handling but still returns the null, so each caller has
        // to test the result before using it.
        IDamage* RestoredDamage(const BuffOverTimeActionParams& params)
        {
            IDamage* damage = params.owner->GetIDamagePtr();
            VerifyText(damage != nullptr, u"params.owner->GetIDamagePtr() != NULL");
            return damage;
        }

        void RestoreShields(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IDamage* damage = RestoredDamage(params))
            {
                // The clamp keeps a negative table value from turning a restore into a loss of
                // shields. RestoreHull and RestoreAntiMatter do the same.
                damage->AddShieldPoints(std::max(0.0f, Amount(action.shieldRestoreRate, params)));
            }
        }

        void RestoreHull(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IDamage* damage = RestoredDamage(params))
            {
                damage->AddHullPoints(std::max(0.0f, Amount(action.hullRestoreRate, params)));
            }
        }

        // Works like RestoredDamage: a missing pool is reported, null is returned, and the caller
        // tests for it.
        IAntiMatterPool* OwnerPool(const BuffOverTimeActionParams& params)
        {
            IAntiMatterPool* pool = params.owner->GetIAntiMatterPoolPtr();
            VerifyText(pool != nullptr, u"params.owner->GetIAntiMatterPoolPtr() != NULL");
            return pool;
        }

        // What the pool gave of what was wanted (never more than it held).
        float Drain(IAntiMatterPool& pool, float wanted)
        {
            // The inner max comes first so that a negative wish becomes 0 rather than a refill,
            // and the min then stops at what the pool holds. Wanting 8 from a pool holding 5
            // drains 5 and returns 5.
            const float drained = std::min(std::max(wanted, 0.0f), pool.GetAntiMatter());
            pool.RemoveAntiMatter(drained);
            return drained;
        }

        void DrainAntiMatter(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IAntiMatterPool* pool = OwnerPool(params))
            {
                Drain(*pool, Amount(action.drainAntiMatterRate, params));
            }
        }

        // The damage shrinks with what the pool could not give.
        void DrainAntiMatterAndDoDamage(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            // Without a pool there is nothing to measure the drain by, so the owner takes no
            // damage either.
            IAntiMatterPool* pool = OwnerPool(params);
            if (pool == nullptr)
            {
                return;
            }
            const float wanted = Amount(action.drainAntiMatterRate, params);
            const float drained = Drain(*pool, wanted);
            // With 8 wanted and 2 left in the pool the share is 0.25, so a damage amount of 20 for
            // this update becomes 5. The test also avoids dividing by zero: a drain rate of 0
            // means no damage at all, not full damage.
            const float share = wanted > 0.0f ? drained / wanted : 0.0f;
            // The affect type and damage type are fixed here because this kind's row stores
            // neither; only the sharing flag comes from the record.
            DealBuffDamage(params.owner, params, Amount(action.damageRate, params) * share,
                           DamageAffectType::AFFECTS_ONLY_HULL, DamageType::ENERGY, action.isDamageShared);
        }

        void RestoreAntiMatter(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IAntiMatterPool* pool = OwnerPool(params))
            {
                pool->AddAntiMatter(std::max(0.0f, Amount(action.antiMatterRestoreRate, params)));
            }
        }

        // Pulls the targets in range towards the owner; a touching target
        // takes the impact damage in every update, and a touching fighter
        // dies first (counted by the buff, which limits the targets left).
        void Magnetize(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            IBuff* buff = params.buff != nullptr ? params.buff->GetIBuffPtr() : nullptr;
            // Taken once before the loop, so fighters killed during this update lower the limit
            // only from the next update on. Without a buff entity nothing is counted and the limit
            // stays at the table's value.
            const int killed = buff != nullptr ? int(buff->GetFightersKilled()) : 0;
            // The table value is cut to a whole number before the subtraction. A limit of 10 with
            // 4 fighters already killed leaves 6 targets, and the max keeps the result from going
            // negative once the kills exceed the limit.
            const int remaining = std::max(0, int(action.maxNumTargets.GetValue(params.level)) - killed);
            const ISpatial* ownerSpatial = params.owner->GetISpatialPtr();
            if (remaining == 0 || ownerSpatial == nullptr)
            {
                return;
            }
            EntityList targets;
            action.targetFilter.GetValidTargetsInRange(targets, params.firstSpawnerPlayerOwner, params.firstSpawner,
                                                       params.owner, action.range.GetValue(params.level), remaining);
            for (Entity* target : targets)
            {
                const ISpatial* spatial = target->GetISpatialPtr();
                if (spatial == nullptr)
                {
                    continue;
                }
                const Vector3 d = ownerSpatial->GetPosition().GetVectorTo(spatial->GetPosition());
                const float length = d.GetLength();
                IRigidBody* body = target->GetIRigidBodyPtr();
                // The length is a divisor below, so a target almost exactly at the owner's
                // position gets no pull. A target without a rigid body is not pulled but can still
                // be hit by the contact part.
                if (length > 0.01f && body != nullptr)
                {
                    // Dividing by the length makes the pull equally strong at every distance, and
                    // the minus sign turns it towards the owner. For d = (30, 0, 40) the length is
                    // 50; a magnitude of 100 gives a factor of -2 and a force of (-60, 0, -80),
                    // which is 100 long. It is added to the body's force, so other forces stay in
                    // effect.
                    body->GetForce() += d * -(action.pullForceMagnitude / length);
                }
                // Contact means the centers are closer than the two radii together: with radii 10
                // and 5, a target at distance 14 touches and one at exactly 15 does not. The owner
                // is left out in case the filter returns it, so it never hits itself.
                if (target == params.owner || !(length - (ownerSpatial->GetRadius() + spatial->GetRadius()) < 0.0f))
                {
                    continue;
                }
                IDamage* damage = target->GetIDamagePtr();
                // Only fighters are killed outright. Other touching targets go straight to the
                // damage call below and are not counted by the buff.
                if (target->GetIFighterPtr() != nullptr)
                {
                    if (damage != nullptr)
                    {
                        damage->Kill(params.firstSpawner, true);
                    }
                    if (body != nullptr)
                    {
                        body->SetLinearVelocity(Vector3());
                        body->SetAngularVelocity(Vector3());
                    }
                    if (buff != nullptr)
                    {
                        // This count is what the next update subtracts from maxNumTargets. Without
                        // it the buff would go on taking new fighters past its limit.
                        buff->AddFightersKilled(1);
                    }
                }
                // Uses the table value directly, without the time step, because it is an amount
                // per contact and not a rate.
                DealBuffDamage(target, params, action.damagePerImpact.GetValue(params.level),
                               DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageType::PHYSICAL, false);
            }
        }

        // The share of a module's price one construction step costs its
        // planet's owner: the step's part of the build time, times the
        // module's construction rate buffs and the action's cost fraction.
        // False when the owner cannot pay it (the step is then skipped).
        bool PayForConstructionStep(Entity& module, float costFraction, float timeStep)
        {
            // The planet is reached through the module, since it is the planet's owner who pays
            // and not the owner of the buff. A module without a planet, or on a planet nobody
            // owns, is reported and its step skipped.
            const IPlanetModule* part = module.GetIPlanetModulePtr();
            Entity* planet = part != nullptr ? part->GetPlanet() : nullptr;
            if (!VerifyText(planet != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(planet) != -1,
                            u"(parentPlanet != NULL) && (IPlayerOwned::GetEntityPlayerOwnerIndex(parentPlanet) != -1)"))
            {
                return false;
            }
            IPlanet* planetPart = planet->GetIPlanetPtr();
            const PlanetModules* modules = planetPart != nullptr ? planetPart->GetModules() : nullptr;
            IPlayer* payer = OwnerPlayerOf(planet);
            if (modules == nullptr || payer == nullptr || module.GetDef() == nullptr)
            {
                return false;
            }
            // The planet's module data is asked by definition name, so price and build time are
            // the ones that apply on this planet, not the base values of the definition.
            const EntityDefName type(module.GetDef()->name.GetText());
            const Price cost = modules->GetModuleBuildCost(type);
            const float buildTime = modules->GetModuleBuildTime(type);
            const IBuffContainer* buffs = module.GetIBuffContainerPtr();
            const float rate =
                buffs != nullptr ? buffs->GetFloatModifierValue(BuffEntityModifierType::UnderConstructionRate) : 0.0f;
            // A build time of 0 finishes in one step: that step costs the whole price.
            const float share = (buildTime > 0.0f ? timeStep / buildTime : 1.0f) * rate * costFraction;
            // All three resources are scaled by the same share. With a build time of 50, a time
            // step of 0.5, a rate of 1 and a cost fraction of 0.5 the share is 0.005, so a price
            // of 400 credits costs 2 in this step.
            const Price step(cost.m_Credits * share, cost.m_Metal * share, cost.m_Crystal * share);
            // The whole step must be affordable before anything is taken, so a player short of one
            // resource does not lose the other two.
            if (!payer->CanMakePurchase(step, false, UISimulationContext::Simulation))
            {
                return false;
            }
            payer->MakePurchase(step, ResourceChangeContext::LostToModulePurchase);
            return true;
        }

        void DoModuleConstruction(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            // A missing target or one that is no module is reported. A module that is already
            // finished is an ordinary case, as the buff may outlast the construction, and ends
            // quietly below.
            if (!VerifyText(params.target != nullptr, u"params.target != NULL") ||
                !VerifyText(params.target->GetIPlanetModulePtr() != nullptr,
                            u"params.target->GetIPlanetModulePtr() != NULL"))
            {
                return;
            }
            IBuildOverTime* build = params.target->GetIBuildOverTimePtr();
            if (build == nullptr || !build->IsBeingConstructed())
            {
                return;
            }
            const float costFraction = params.level >= 0 ? action.moduleCostFraction.GetValue(params.level) : 0.0f;
            // Payment comes before progress, so an unpaid step adds nothing and construction waits
            // until the owner can pay again. A cost fraction of 0, which a negative level also
            // gives, builds for free and skips the payment and its checks.
            if (costFraction > 0.0f && !PayForConstructionStep(*params.target, costFraction, params.timeStep))
            {
                return;
            }
            build->Progress(Amount(action.buildRate, params));
        }

        // The planet an action works on (reported when it is missing).
        IPlanet* TargetPlanet(const BuffOverTimeActionParams& params)
        {
            // The null test must stay first, as the second test already calls through the target.
            if (!VerifyText(params.target != nullptr, u"params.target != NULL") ||
                !VerifyText(params.target->GetIPlanetPtr() != nullptr, u"params.target->GetIPlanetPtr() != NULL"))
            {
                return nullptr;
            }
            return params.target->GetIPlanetPtr();
        }

        void DoDamageToPlanet(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlanet* planet = TargetPlanet(params))
            {
                // Here both tables hold absolute amounts per unit of time. The buff's owner is
                // passed along as the one who bombs, not the first spawner as in DealBuffDamage.
                planet->ApplyBombing(params.owner, Amount(action.damageRate, params),
                                     Amount(action.populationKillRate, params));
            }
        }

        // Shares of the planet's full health and maximum population.
        void DoPercOfMaxDamageToPlanet(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlanet* planet = TargetPlanet(params))
            {
                // The tables hold fractions, not percentages: a damage rate of 0.01 with a time
                // step of 0.5 on a planet with a maximum health of 2000 takes 10. The share refers
                // to the maximum, so the loss per update does not shrink as the planet weakens.
                planet->ApplyBombing(params.owner, planet->GetMaxHealth() * Amount(action.damageRate, params),
                                     planet->GetMaxPopulation() * Amount(action.populationKillRate, params));
            }
        }

        // The first spawner's player takes a share of the owner planet's
        // base tax income; the planet's owner loses nothing by it.
        void StealPlanetProduction(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (params.owner->GetIPlanetPtr() == nullptr)
            {
                return;
            }
            // The table value is used as a fraction: 0.2 with a time step of 0.5 and a base income
            // of 10 gives 1 credit.
            const float amount =
                Amount(action.stolenPlanetProductionPerc, params) * TaxIncomeFactors::OfPlanet(*params.owner).base;
            IPlayer* thief = params.firstSpawnerPlayerOwner != nullptr ? params.firstSpawnerPlayerOwner->GetIPlayerPtr()
                                                                       : nullptr;
            // A zero or negative amount books nothing, so a negative table value cannot take
            // credits from the first spawner's player.
            if (amount > 0.0f && thief != nullptr)
            {
                thief->AddResourceAmount(Resource::Credits, amount, ResourceChangeContext::GainedFromStealing);
            }
        }

        void RestoreAllegiance(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlanet* planet = params.owner->GetIPlanetPtr())
            {
                // Not clamped, unlike the shield and hull restores, so a negative table value is
                // passed on with its sign. An owner that is no planet is skipped without a report.
                // RestorePlanetHealth follows the same pattern.
                planet->AdjustAllegiance(Amount(action.allegianceRestoreRate, params));
            }
        }

        void RestorePlanetHealth(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            if (IPlanet* planet = params.owner->GetIPlanetPtr())
            {
                planet->AdjustHealth(Amount(action.planetHealthRestoreRate, params));
            }
        }

        // The module's hull goes, and the first spawner's player gains the
        // same share of its build price, scaled by the percentage table. A
        // definition without hull gives nothing (no share to take).
        void DoDamageAndGiveResourceCostPerc(const BuffOverTimeAction& action, const BuffOverTimeActionParams& params)
        {
            const IPlanetModule* module = params.owner->GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            IPlayer* gainer = params.firstSpawnerPlayerOwner != nullptr ? params.firstSpawnerPlayerOwner->GetIPlayerPtr()
                                                                        : nullptr;
            // Everything is tested before the hit, so a module is not damaged when there is no
            // player to receive the gain.
            if (def == nullptr || gainer == nullptr || params.owner->GetIDamagePtr() == nullptr)
            {
                return;
            }
            const float damage = Amount(action.damageRate, params);
            DealBuffDamage(params.owner, params, damage, DamageAffectType::AFFECTS_ONLY_HULL, DamageType::PHYSICAL,
                           false);
            const float share = def->maxHullPoints > 0.0f ? damage / def->maxHullPoints : 0.0f;
            // The damage already contains the time step, so the percentage is not scaled by it
            // again. With a damage rate of 100, a step of 0.5 and a maximum hull of 1000 the share
            // is 0.05; a table value of 40 then gives 40 * 0.05 * 0.01 = 0.02, and a base price of
            // 500 credits pays out 10.
            const float gain = (params.level < 0 ? 0.0f : action.earnRate.GetValue(params.level)) * share * 0.01f;
            Earn(*gainer, Resource::Crystal, def->basePrice.m_Crystal * gain);
            Earn(*gainer, Resource::Metal, def->basePrice.m_Metal * gain);
            Earn(*gainer, Resource::Credits, def->basePrice.m_Credits * gain);
        }

        // One row per kind.
        struct PerformRow
        {
            BuffOverTimeActionType::Enum type;
            PerformFunction perform;
        };
        // Searched by type, so unlike KINDS the order of these rows does not matter.
        constexpr PerformRow PERFORM_ROWS[] = {
            {BuffOverTimeActionType::DoDamageToPlanet, &DoDamageToPlanet},
            {BuffOverTimeActionType::DoPercOfMaxDamageToPlanet, &DoPercOfMaxDamageToPlanet},
            {BuffOverTimeActionType::StealPlanetProduction, &StealPlanetProduction},
            {BuffOverTimeActionType::RestoreAllegiance, &RestoreAllegiance},
            {BuffOverTimeActionType::RestorePlanetHealth, &RestorePlanetHealth},
            {BuffOverTimeActionType::DoDamageAndGiveResourceCostPerc, &DoDamageAndGiveResourceCostPerc},
            {BuffOverTimeActionType::EarnCredits, &EarnCredits},
            {BuffOverTimeActionType::EarnResources, &EarnResources},
            {BuffOverTimeActionType::DoDamage, &DoDamage},
            {BuffOverTimeActionType::DoDamageToTarget, &DoDamageToTarget},
            {BuffOverTimeActionType::RestoreShields, &RestoreShields},
            {BuffOverTimeActionType::RestoreHull, &RestoreHull},
            {BuffOverTimeActionType::DoModuleConstruction, &DoModuleConstruction},
            {BuffOverTimeActionType::DrainAntiMatter, &DrainAntiMatter},
            {BuffOverTimeActionType::DrainAntiMatterAndDoDamage, &DrainAntiMatterAndDoDamage},
            {BuffOverTimeActionType::RestoreAntiMatter, &RestoreAntiMatter},
            {BuffOverTimeActionType::Magnetize, &Magnetize},
        };
        // Compares counts only. A kind listed twice in place of another would compile; the missing
        // kind would then do nothing, and without a report.
        static_assert(sizeof(PERFORM_ROWS) / sizeof(PERFORM_ROWS[0]) == BuffOverTimeActionType::EnumSize,
                      "one row per over-time action kind");
    }

    void BuffOverTimeAction::Perform(const BuffOverTimeActionParams& params) const
    {
        // Checked once here for all kinds, because most of the functions above use params.owner
        // without testing it. The target, the buff and the spawner's player may be missing and are
        // tested where they are needed.
        if (!VerifyText(params.owner != nullptr, u"params.owner != NULL"))
        {
            return;
        }
        // Transfer keeps an unknown type as it was read, so such a record can get this far. It is
        // reported on each call and does nothing.
        if (!VerifyText(buffOverTimeActionType >= 0 && buffOverTimeActionType < BuffOverTimeActionType::EnumSize,
                        u"false"))
        {
            return;
        }
        for (const PerformRow& row : PERFORM_ROWS)
        {
            if (row.type == buffOverTimeActionType)
            {
                row.perform(*this, params);
                return;
            }
        }
    }
}
