/*
 * Turns hits on an entity into lost shield and hull points and carries out what follows from its
 * death. A hit is rolled, scaled by both sides' research and buffs and stored as a pending
 * applier; FastUpdate later runs the appliers, which call back into ApplyDamage, and that splits
 * the amount between shields and hull and kills the owner at zero hull. The total of pending
 * damage rises when a hit is taken in and falls as it is delivered, so others can judge whether
 * the target is already doomed. SlowUpdate restores points between hits. Hit and shield rolls come
 * from the deterministic stream, so the number and order of draws are part of the behaviour.
 */
#include "Game/Entity/Interfaces/IDamage.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/TauntType.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IExperience.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/DamageSystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Player/Price.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Mod = BuffEntityModifierType;
        using Research = ResearchFloatModifierType;

        // The indexes of the players' misc statistics that damage feeds.
        constexpr int MISC_STAT_HULL_DAMAGE_DONE = PlayerStats::MISC_HULL_DAMAGE_DONE;
        constexpr int MISC_STAT_HULL_DAMAGE_TAKEN = PlayerStats::MISC_HULL_DAMAGE_TAKEN;
        constexpr int MISC_STAT_SHIELD_DAMAGE_DONE = PlayerStats::MISC_SHIELD_DAMAGE_DONE;
        constexpr int MISC_STAT_SHIELD_DAMAGE_TAKEN = PlayerStats::MISC_SHIELD_DAMAGE_TAKEN;
        constexpr int DIPLOMATIC_ACTION_KILL = 2;
        // Capital ships at this level index or above are left out when AwardExperience counts
        // receivers, so they do not dilute the others' shares.
        constexpr int TOP_EXPERIENCE_LEVEL_INDEX = 9;
        // Player indexes 0 to 9 hear of a kill as a diplomatic action and may receive salvage;
        // higher indexes are passed over there, while the quest notice in NotifyKill still goes to
        // them.
        constexpr int NORMAL_PLAYER_COUNT = 10;

        // Turns a summed adjustment into a multiplier: 0.5 gives 1.5, and -0.5 gives 1 / 1.5,
        // about 0.67. The two halves meet at 1 for zero, and a finite penalty keeps the result
        // above zero, so stacked penalties cannot turn damage or points negative.
        float Factor(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

        // An index of -1 stands for no owner and is filtered out before the galaxy is asked; the
        // result is null then, as it is without a galaxy.
        IPlayer* PlayerByIndex(const Galaxy* galaxy, int playerIndex)
        {
            Entity* player = galaxy != nullptr && playerIndex != -1 ? galaxy->GetPlayer(playerIndex) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        float ResearchOf(const IPlayer* player, Research::Enum type)
        {
            return player != nullptr ? player->GetResearchFloatModifier(type) : 0.0f;
        }

        const IBuffContainer* BuffsOf(const Entity* entity)
        {
            return entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr;
        }

        // The fallback is static because a reference is returned: it has to outlive the call, and
        // callers keep it for a whole method.
        const GameplayConstants& ConstantsOf(const Galaxy* galaxy)
        {
            static const GameplayConstants neutral;
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? *constants : neutral;
        }

        // A planet module that takes one upgrade slot exactly.
        bool IsTacticalStructure(const Entity* entity)
        {
            const IPlanetModule* module = entity->GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            return def != nullptr && def->planetUpgradeSlotCount == 1.0f;
        }

        // A mine comes in two forms, an entity with the mine interface or a planet module whose
        // definition has the mine type, so both must be asked before a mine is told from an
        // ordinary module.
        bool IsMine(const Entity* entity)
        {
            if (entity->GetISpaceMinePtr() != nullptr)
            {
                return true;
            }
            const EntityDef* def = entity->GetDef();
            return entity->GetIPlanetModulePtr() != nullptr && def != nullptr &&
                   def->type == EntityType::PlanetModuleSpaceMine;
        }

        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        // The one caller, NotifyUnderAttack, has already ruled out a local player index of -1.
        bool LocalHoldsPeaceTreatyWith(const Galaxy& galaxy, int ownerIndex)
        {
            const IPlayer* localPlayer = PlayerOf(galaxy.GetPlayer(galaxy.GetGame().GetLocalPlayerIndex()));
            return localPlayer != nullptr && localPlayer->HasAllianceFlag(ownerIndex, AllianceType::PeaceTreaty);
        }

        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            return name != nullptr ? name->GetName().Get() : u"";
        }

        void PostEvent(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* text, Entity* about)
        {
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                events->AddGameEvent(GameEvent(type, text, about));
            }
        }
    }

    // The applier.

    template <class IO>
    void IDamage::DamageApplier::Transfer(IO& io)
    {
        // Reading needs the address of the writable pointer so that the loaded entity can be put
        // there; writing hands over a const one. The keys that follow are shared by both
        // directions, so a key added, removed or moved here changes Read and Write together.
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr dealer(u"entityID", &m_DamageDealer);
            io.Object(u"DamageDealer", dealer);
        }
        else
        {
            ArchivableEntityPtr dealer(u"entityID", &std::as_const(m_DamageDealer));
            io.Object(u"DamageDealer", dealer);
        }
        io.Float(u"damageDealt", m_damageDealt);
        io.Bool(u"ignoresShields", m_ignoresShields);
        io.Object(u"DamageInfo", m_DamageInfo);
        io.Float(u"timeOfDamageStart", m_timeOfDamageStart);
        io.Float(u"DamageDuration", m_DamageDuration);
        io.Bool(u"canDamagePropagate", m_canDamagePropagate);
    }

    void IDamage::DamageApplier::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IDamage::DamageApplier::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Delivers what falls due in the last elapsed seconds and returns true once nothing is left to
    // deliver; FastUpdate then removes the applier. Nothing is delivered up to and including the
    // start time itself.
    bool IDamage::DamageApplier::Apply(IDamage& target, float elapsed)
    {
        const float now = target.Now();
        if (now <= m_timeOfDamageStart)
        {
            return false;
        }
        const DamageApplyType::Enum applyType = m_DamageInfo.m_enums.m_DamageApplyType;
        // A backloaded hit lands whole on the first update after its start time, which is how the
        // flight time of a shot reaches the target.
        if (applyType == DamageApplyType::BACKLOADED)
        {
            target.ApplyDamage(m_DamageDealer, m_damageDealt, m_ignoresShields, m_canDamagePropagate, m_DamageInfo);
            return true;
        }
        if (applyType != DamageApplyType::OVERTIME)
        {
            Verify(false);
            return false;
        }
        // A duration of 0 or less has no rate: it delivers at once, as a
        // backloaded applier does (the rate would be infinite times zero).
        float damage = m_damageDealt;
        bool finished = true;
        // A step longer than the whole duration skips the rate and hands over the full amount at
        // once.
        if (m_DamageDuration > 0.0f && elapsed <= m_DamageDuration)
        {
            const float rate = m_damageDealt / m_DamageDuration;
            const float end = m_timeOfDamageStart + m_DamageDuration;
            if (now < end)
            {
                // The smaller of the two times keeps the part of the step before the start from
                // counting. With 100 damage over 4 seconds from time 10 and updates each second
                // from 10.5, the rate is 25: the first step delivers 0.5 * 25 = 12.5, the next
                // three 25 each, and the one at 14.5 the last 12.5.
                damage = std::min(elapsed, now - m_timeOfDamageStart) * rate;
                finished = false;
            }
            else
            {
                // Pays for the time between the previous update and the end. That update cannot
                // lie before the start here: a step spanning both start and end is longer than the
                // duration and took the full amount above.
                damage = std::max(0.0f, elapsed - (now - end)) * rate;
            }
        }
        Verify(damage >= 0.f);
        target.ApplyDamage(m_DamageDealer, damage, m_ignoresShields, m_canDamagePropagate, m_DamageInfo);
        return finished;
    }

    // Adds up the state that must agree between machines. The dealer goes in by its entity ID,
    // since a pointer's value differs from one process to the next. The terms are unsigned, so an
    // overflow wraps round in the same way everywhere.
    uint32_t IDamage::DamageApplier::GetCheckSum() const
    {
        const DamageInfoEnums& enums = m_DamageInfo.m_enums;
        uint32_t sum = m_DamageDealer != nullptr ? uint32_t(m_DamageDealer->GetEntityID()) : 0u;
        sum += CalculateCheckSum(m_damageDealt) + CalculateCheckSum(m_DamageInfo.m_damageAmount) +
               CalculateCheckSum(m_timeOfDamageStart) + CalculateCheckSum(m_DamageDuration);
        sum += (m_canDamagePropagate ? 1u : 0u) + (m_ignoresShields ? 1u : 0u);
        sum += uint32_t(enums.m_AttackType) + uint32_t(enums.m_DamageAffectType) + uint32_t(enums.m_DamageApplyType) +
               uint32_t(enums.m_DamageType) + uint32_t(enums.m_WeaponClassType);
        return sum;
    }

    // Construction and the values worked out when asked.

    IDamage::IDamage(Entity* owner, const IDamageDef* def)
        : m_owner(owner)
        , m_def(def)
        , m_lastFastUpdateTime(float(g_TimeSystem.GetGameSeconds()))
        , m_lastSlowUpdateTime(float(g_TimeSystem.GetGameSeconds()))
    {
        // The timer runs from construction but has no effect until the expiry time is positive;
        // SetExpiryTime starts it afresh.
        m_ExpiryTimer.Start();
    }

    IDamage::~IDamage() { ClearPersistentDamageEffects(); }

    float IDamage::Now() const { return float(g_TimeSystem.GetGameSeconds()); }

    const Galaxy* IDamage::OwnGalaxy() const { return m_owner != nullptr ? m_owner->GetGalaxy() : nullptr; }

    bool IDamage::CanRegenerate() const
    {
        const IBuffContainer* buffs = BuffsOf(m_owner);
        return buffs == nullptr || !buffs->IsRegenerationDisabled();
    }

    // The result is base * factor + armour bonus + buffs. With a base of 1000, a research sum of
    // 0.1, 5 armour points at 20 hull each capped at 80, and a buff of 50, that is 1100 + 80 + 50
    // = 1230. Without a galaxy, or with a base of zero or less, the base comes back alone and
    // buffs are not asked.
    float IDamage::GetMaxHullPoints(const Galaxy* galaxy) const
    {
        const float base = GetBaseMaxHullPoints();
        if (base <= 0.0f || galaxy == nullptr || m_owner == nullptr)
        {
            return base;
        }
        const IPlayer* player = OwnerPlayerOf(m_owner);
        float factor = 1.0f;
        float add = 0.0f;
        if (player != nullptr)
        {
            float g = ResearchOf(player, Research::HullPointsMaxAdjustment);
            // Fighters and squads get no hull from armour. Asking for armour points here cannot
            // loop back, because the armour figure does not depend on the maximum hull.
            if (m_owner->GetIFighterPtr() == nullptr && m_owner->GetISquadPtr() == nullptr)
            {
                add = std::min(ResearchOf(player, Research::HullPointsMaxBonusPerArmorPoint) * GetArmorPoints(galaxy),
                               ResearchOf(player, Research::HullPointsMaxBonusPerArmorPointMax));
            }
            if (m_owner->GetIStarBasePtr() != nullptr)
            {
                g += ResearchOf(player, Research::StarBaseHullPointsMaxAdjustment);
            }
            if (IsTacticalStructure(m_owner))
            {
                g += ResearchOf(player, Research::TacticalStructureHullPointsMaxAdjustment);
            }
            if (m_owner->GetICargoShipPtr() != nullptr)
            {
                g += ResearchOf(player, Research::CargoShipHullPointsMaxAdjustment);
            }
            factor = Factor(g);
        }
        float result = base * factor + add;
        if (const IBuffContainer* buffs = BuffsOf(m_owner))
        {
            result += buffs->GetFloatModifierValue(Mod::MaxHullPoints);
        }
        return result;
    }

    // Unlike the hull, buffs count here even without a galaxy or with a base of zero, so a buff
    // can give shields to an entity that has none of its own. Research scales the base alone,
    // before the buffs are added.
    float IDamage::GetMaxShieldPoints(const Galaxy* galaxy) const
    {
        float base = GetBaseMaxShieldPoints();
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (base > 0.0f && galaxy != nullptr && player != nullptr)
        {
            float g = ResearchOf(player, Research::ShieldPointsMaxAdjustment);
            if (m_owner->GetIStarBasePtr() != nullptr)
            {
                g += ResearchOf(player, Research::StarBaseShieldPointsMaxAdjustment);
            }
            base *= Factor(g);
        }
        if (const IBuffContainer* buffs = BuffsOf(m_owner))
        {
            base += buffs->GetFloatModifierValue(Mod::MaxShieldPoints);
        }
        return base;
    }

    float IDamage::GetHullPointRestoreRate() const
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const IBuffContainer* buffs = BuffsOf(m_owner);
        const IAttacker* attacker = m_owner != nullptr ? m_owner->GetIAttackerPtr() : nullptr;
        // The penalty is a multiplier and not a deduction: 0.25 in the constants leaves a quarter
        // of the rate in combat. An owner that cannot attack keeps the full rate.
        const float penalty = attacker != nullptr && attacker->IsInCombat()
                                  ? ConstantsOf(GalaxyOf(m_owner)).GetInCombatHullRegenerationPenalty()
                                  : 1.0f;
        return Factor(ResearchOf(player, Research::HullPointsRegenAdjustment)) *
               (buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(Mod::HullPointRestoreRate) : 1.0f) * penalty *
               GetBaseHullPointRestoreRate();
    }

    float IDamage::GetShieldPointRestoreRate() const
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const IBuffContainer* buffs = BuffsOf(m_owner);
        float g = ResearchOf(player, Research::ShieldPointsRegenAdjustment);
        if (player != nullptr && m_owner->GetIStarBasePtr() != nullptr)
        {
            g += ResearchOf(player, Research::StarBaseShieldPointsRegenAdjustment);
        }
        // In contrast to the hull's rate, this one does not depend on whether the owner is in
        // combat.
        return Factor(g) * (buffs != nullptr ? buffs->GetFloatModifierAsMultiplier(Mod::ShieldPointRestoreRate) : 1.0f) *
               GetBaseShieldPointRestoreRate();
    }

    // Reads a modifier from the player at the first request and answers from the stored value
    // afterwards. Research that changes during the object's life is therefore not noticed, so it
    // should live no longer than one calculation or a pass in which research stands still. A null
    // player gives 0 for each type.
    float IDamage::OwnerResearch::Get(ResearchFloatModifierType::Enum type) const
    {
        if (!m_known[type])
        {
            m_sums[type] = ResearchOf(m_player, type);
            m_known[type] = true;
        }
        return m_sums[type];
    }

    namespace
    {
        using OwnerResearch = IDamage::OwnerResearch;

        // The figures below with the owner's research kept by the caller, so
        // that one look-up serves a caller that needs several of them.
        float ArmorPointsOf(const IDamage& damage, const Entity* owner, const OwnerResearch& research,
                            const Galaxy* galaxy)
        {
            float armor = damage.GetBaseArmorPoints();
            // An owner that stands in no galaxy (a type's reference entity,
            // which the computer players value as the ship they would build)
            // has no research of a game to apply: its record's armour, as
            // its maximum hull is its record's without a galaxy. An owner in
            // a galaxy must be given one.
            const bool isInPlay = galaxy != nullptr || (owner != nullptr && owner->GetGalaxy() != nullptr);
            if (research.GetPlayer() != nullptr && isInPlay && Verify(galaxy != NULL))
            {
                armor += research.Get(Research::ArmorBaseAdjustment);
                if (owner->GetIStarBasePtr() != nullptr)
                {
                    armor += research.Get(Research::StarBaseArmorAdjustment);
                }
                if (IsTacticalStructure(owner))
                {
                    armor += research.Get(Research::TacticalStructureArmorAdjustment);
                }
                if (owner->GetICargoShipPtr() != nullptr)
                {
                    armor += research.Get(Research::CargoShipArmorBaseAdjustment);
                }
            }
            if (const IBuffContainer* buffs = BuffsOf(owner))
            {
                armor += buffs->GetFloatModifierValue(Mod::ArmorAsDamageTarget);
            }
            return armor;
        }

        float ArmorDamageReductionOf(const IDamage& damage, const Entity* owner, const OwnerResearch& research,
                                     const Galaxy* galaxy)
        {
            const float a = ArmorPointsOf(damage, owner, research, galaxy);
            const float k =
                ConstantsOf(galaxy != nullptr ? galaxy : GalaxyOf(owner)).GetHullPointPercentageIncreasePerArmorPoint();
            // With 10 points and 0.05 per point this is 0.5 / 1.5, one third of the damage.
            // Written the other way round, hull / (1 - reduction) equals hull * (1 + a * k), so
            // each point adds the same amount of effective hull and, for k of zero or more, the
            // reduction stays below 1.
            if (a >= 0.0f)
            {
                return a * k / (1.0f + a * k);
            }
            // Negative armour gives a negative reduction, meaning extra damage: -2 points at 0.05
            // yield 0.95^2 - 1 = -0.0975, so the hull takes 1.0975 times the hit.
            return std::pow(1.0f - k, -a) - 1.0f;
        }

        // The owner's culture at its gravity well, when the owner has the
        // research that turns culture into mitigation.
        float CultureMitigationOf(const Entity* owner, const OwnerResearch& research)
        {
            const float perCulture = research.Get(Research::CultureShieldMitigationAdjustment);
            // The climb to the gravity well is skipped unless the research is positive, which
            // spares most of the cost on a path taken for hits. A culture of 0.5 with 0.1 per unit
            // adds 0.05 to the mitigation.
            const Entity* well = perCulture > 0.0f ? GravityWellOf(owner) : nullptr;
            const IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
            const float culture =
                body != nullptr ? body->GetCultureInfo().GetPlayerCulture(IPlayerOwned::GetEntityPlayerOwnerIndex(owner))
                                : 0.0f;
            return culture > 0.0f ? culture * perCulture : 0.0f;
        }

        // With the owner's buffs (BuffsOf the owner) looked up by the caller.
        float ShieldMitigationOf(float shieldBonus, const Entity* owner, const IBuffContainer* buffs,
                                 const OwnerResearch& research)
        {
            // The sum of the bonus grown from recent hits, the buffs, the research and the culture
            // is not capped here and may reach 1 or more. Those who divide or multiply by one
            // minus this value, EffectiveHitPoints and SplitDamageToShields, test for that
            // themselves.
            float mitigation = shieldBonus;
            if (buffs != nullptr)
            {
                mitigation += buffs->GetFloatModifierValue(Mod::ShieldMitigation);
            }
            if (research.GetPlayer() != nullptr)
            {
                mitigation += research.Get(Research::ShieldMaxMitigationAdjustment);
                mitigation += CultureMitigationOf(owner, research);
            }
            return mitigation;
        }

        float ShieldMitigationOf(float shieldBonus, const Entity* owner, const OwnerResearch& research)
        {
            return ShieldMitigationOf(shieldBonus, owner, BuffsOf(owner), research);
        }

        // The target's side of a hit, with its galaxy (GalaxyOf the owner)
        // and buffs (BuffsOf the owner) looked up by the caller: a run of
        // hits asks all of them of one target.
        float ChanceToHitOf(const Entity* owner, const Galaxy* galaxy, const IBuffContainer* buffs,
                            const DamageInfo& damageInfo, const DamageDealerFigures& dealerFigures)
        {
            int hitClass = GetDamageTargetCategory(owner);
            // An entity that fits no category returns -1, which would be a bad table index, so it
            // is treated as category 0, the class of ships and structures.
            if (hitClass < 0)
            {
                hitClass = 0;
            }
            float p = ConstantsOf(galaxy).GetChanceToHitTargetType(damageInfo.m_enums.GetAttackType(), hitClass);
            if (dealerFigures.hasBuffs)
            {
                p *= dealerFigures.chanceToHitFactor;
            }
            if (buffs != nullptr)
            {
                p *= buffs->GetFloatModifierAsMultiplier(Mod::ChanceToHitAsDamageTarget);
            }
            // The factors are multiplied first and the product is capped once, so a penalty can
            // eat into a surplus: 0.8 * 1.5 * 0.5 is 0.6, where capping after the second factor
            // would give 0.5.
            return std::clamp(p, 0.0f, 1.0f);
        }

        float ModifiedDamageOf(ArmorType::Enum armor, const Entity* owner, const Galaxy* galaxy,
                               const IBuffContainer* buffs, const Entity* dealer,
                               const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo)
        {
            // Scales the raw amount by a chain of multipliers: attack type against armour, the
            // dealer's research and buffs, then the target's buffs. A hit of 100 with 0.75 against
            // the armour and a research factor of 1.2 becomes 90. No random number is drawn here,
            // which lets PrepareHitRun work this out once for many hits.
            float d = damageInfo.m_damageAmount *
                      ConstantsOf(galaxy).GetDamagePercentBonus(damageInfo.m_enums.GetAttackType(), armor);
            const bool isEnergy = damageInfo.m_enums.m_DamageType == DamageType::ENERGY;
            if (dealerFigures.hasPlayer)
            {
                d *= dealerFigures.damageResearchFactor;
            }
            if (dealerFigures.hasBuffs)
            {
                d *= dealerFigures.typeDamageFactor;
                d *= dealerFigures.damageFactor;
            }
            if (buffs != nullptr)
            {
                d *= buffs->GetFloatModifierAsMultiplier(isEnergy ? Mod::EnergyDamageAsDamageTarget
                                                                  : Mod::PhysicalDamageAsDamageTarget);
                d *= buffs->GetFloatModifierAsMultiplier(Mod::DamageAsDamageTarget);
                // Where the two stand is asked only when facing matters.
                const float v = buffs->GetFloatModifierValue(Mod::DamageAsDamageTargetFromForward);
                const ISpatial* dealerSpatial = v != 0.0f && dealer != nullptr ? dealer->GetISpatialPtr() : nullptr;
                const ISpatial* spatial = dealerSpatial != nullptr ? owner->GetISpatialPtr() : nullptr;
                if (spatial != nullptr)
                {
                    Vector3 u = spatial->GetBasis().m_Position.GetVectorTo(dealerSpatial->GetBasis().m_Position);
                    u.Normalize();
                    // Row 2 is the forward direction, so this is 1 for a dealer straight ahead,
                    // 0.5 at 60 degrees and zero or less from the side or behind, where the buff
                    // does nothing. With a facing of 0.5 and a buff of -0.5 the damage is
                    // multiplied by 1 / 1.25 = 0.8.
                    const float facing = Vector3::Dot(u, spatial->GetBasis().m_Orientation.GetRow(2));
                    if (facing > 0.0f)
                    {
                        d *= Factor(facing * v);
                    }
                }
            }
            return d;
        }

        float ChanceToIgnoreShieldsOf(const IBuffContainer* buffs, const DamageDealerFigures& dealerFigures,
                                      const IPlayer* ownerPlayer)
        {
            // Chances add up here. Buffs arrive as multipliers round 1, so 1 is taken off to get
            // their share: research of 0.05, a target buff of 1.1 and a dealer buff of 1.2 give
            // 0.05 + 0.1 + 0.2 = 0.35. The sum is not clamped, as it is compared with a draw
            // between 0 and 1, which a negative sum cannot exceed.
            float c = 0.0f;
            if (dealerFigures.hasPlayer)
            {
                c = dealerFigures.ignoreShieldsResearch;
            }
            if (buffs != nullptr)
            {
                c += buffs->GetFloatModifierAsMultiplier(Mod::ChanceToIgnoreShieldsAsDamageTarget) - 1.0f +
                     ResearchOf(ownerPlayer, Research::ChanceToIgnoreShieldsAsDamageTarget);
            }
            if (dealerFigures.hasBuffs)
            {
                c += dealerFigures.ignoreShieldsFactor - 1.0f;
            }
            return c;
        }
    }

    float IDamage::GetArmorPoints(const Galaxy* galaxy) const
    {
        return ArmorPointsOf(*this, m_owner, OwnerResearch(OwnerPlayerOf(m_owner)), galaxy);
    }

    float IDamage::GetArmorDamageReduction(const Galaxy* galaxy) const
    {
        return ArmorDamageReductionOf(*this, m_owner, OwnerResearch(OwnerPlayerOf(m_owner)), galaxy);
    }

    float IDamage::GetShieldMitigation() const
    {
        return ShieldMitigationOf(m_shieldBonus, m_owner, OwnerResearch(OwnerPlayerOf(m_owner)));
    }

    // A fraction from 0 to 1, not a number out of a hundred. The clamp matters because the maximum
    // can drop below the current points, for instance when a buff ends, and a maximum of zero
    // gives 0 in place of a division by zero.
    float IDamage::GetHullPointsPerc() const
    {
        const float maximum = GetMaxHullPoints(OwnGalaxy());
        return maximum > 0.0f ? std::clamp(m_CurrentHullPoints / maximum, 0.0f, 1.0f) : 0.0f;
    }

    float IDamage::GetShieldPointsPerc() const
    {
        const float maximum = GetMaxShieldPoints(OwnGalaxy());
        return maximum > 0.0f ? std::clamp(m_CurrentShieldPoints / maximum, 0.0f, 1.0f) : 0.0f;
    }

    namespace
    {
        // Full mitigation swallows every hit: no finite amount of damage
        // gets through.
        float EffectiveHitPoints(float shields, float hull, float armorReduction, float mitigation)
        {
            if (mitigation >= 1.0f)
            {
                return std::numeric_limits<float>::infinity();
            }
            // The raw damage needed to destroy the target. Mitigation reduces the whole hit but
            // armour only the part on the hull, so hull is stretched by armour first and the sum
            // by mitigation: 300 shields, 1000 hull, a reduction of one third and 0.25 mitigation
            // give (300 + 1500) / 0.75 = 2400.
            return (shields + hull / (1.0f - armorReduction)) / (1.0f - mitigation);
        }
    }

    float IDamage::GetEffectiveHitPoints() const
    {
        return GetEffectiveHitPoints(OwnerResearch(OwnerPlayerOf(m_owner)));
    }

    float IDamage::GetEffectiveHitPoints(const OwnerResearch& ownerResearch) const
    {
        return EffectiveHitPoints(m_CurrentShieldPoints, m_CurrentHullPoints,
                                  ArmorDamageReductionOf(*this, m_owner, ownerResearch, OwnGalaxy()),
                                  ShieldMitigationOf(m_shieldBonus, m_owner, ownerResearch));
    }

    float IDamage::GetMaxEffectiveHitPoints(const Galaxy* galaxy) const
    {
        return EffectiveHitPoints(GetMaxShieldPoints(galaxy), GetMaxHullPoints(galaxy), GetArmorDamageReduction(galaxy),
                                  GetShieldMitigation());
    }

    bool IDamage::WillDieFromPendingDamage() const
    {
        return WillDieFromPendingDamage(OwnerResearch(OwnerPlayerOf(m_owner)));
    }

    bool IDamage::WillDieFromPendingDamage(const OwnerResearch& ownerResearch) const
    {
        // The pending damage has to exceed the effective points by more than a third before the
        // target counts as doomed: 1000 pending counts as 750, enough against 700 points but not
        // against 800. Full mitigation makes the points infinite, so the answer is then false.
        return GetEffectiveHitPoints(ownerResearch) < 0.75f * m_totalPendingDamage;
    }

    // A last damage time of zero or less reads as not damaged yet; without that test an entity
    // would seem freshly hit in the first seconds of a game.
    bool IDamage::WasRecentlyDamaged() const
    {
        return m_lastTimeDamaged > 0.0f &&
               Now() - m_lastTimeDamaged < ConstantsOf(GalaxyOf(m_owner)).GetConsiderBeingDamagedTime();
    }

    // Asked by ApplyDamage when a hit is delivered, not when it is taken in, so a target that
    // became immune or entered a locked hyperspace state in the meantime loses nothing to hits
    // already on their way.
    bool IDamage::CanBeDamaged() const
    {
        if (m_IsDead)
        {
            return false;
        }
        const IBuffContainer* buffs = BuffsOf(m_owner);
        if (buffs != nullptr && buffs->IsCannotBeDamagedOn())
        {
            return false;
        }
        return !IHyperspace::IsInLockedHyperspaceState(m_owner);
    }

    int IDamage::GetDesiredPersistentEffectCount(float hull, float maxHull, float minHullDamagePercentage,
                                                 unsigned int maxNumEffects)
    {
        if (minHullDamagePercentage <= 0.0f || maxHull <= 0.0f)
        {
            return 0;
        }
        // The count rises from 0 at the threshold to the maximum at zero hull, rounded up. With a
        // threshold of 0.5, a maximum of 4 and 300 of 1000 hull, this is (1 - 0.3 / 0.5) * 4 =
        // 1.6, so 2 effects. Above the threshold the value is negative and the count is 0.
        const float desired =
            std::ceil((1.0f - (hull / maxHull) / minHullDamagePercentage) * float(maxNumEffects));
        return desired > 0.0f ? int(std::min(desired, float(maxNumEffects))) : 0;
    }

    // A null entity, or one without damage state, counts as not dead, so callers that need an
    // existing entity must test for null themselves.
    bool IDamage::IsEntityDead(const Entity* entity)
    {
        const IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
        return damage != nullptr && damage->IsDead();
    }

    bool IDamage::WillEntityDieFromPendingDamage(const Entity* entity)
    {
        const IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
        return damage != nullptr && damage->WillDieFromPendingDamage();
    }

    // The mark of a dealer is its buff container. QueueDamage and ReceiveHit verify the same
    // through the hasBuffs figure.
    bool IDamage::CanEntityBeDamageDealer(const Entity* entity)
    {
        return entity != nullptr && entity->GetIBuffContainerPtr() != nullptr;
    }

    ArmorType::Enum IDamage::GetEntityArmorType(const Entity* entity)
    {
        const IDamage* damage = entity != nullptr ? entity->GetIDamagePtr() : nullptr;
        return damage != nullptr && damage->m_def != nullptr ? damage->m_def->armorType : ArmorType::Invalid;
    }

    // Persistent damage effects.

    namespace
    {
        // The definitions this hull can show, at most the holder's number.
        int PersistentDefinitionCount(const GameplayConstants& constants)
        {
            return std::clamp(constants.GetNumPersistentDamageEffectDefinitions(), 0,
                              PersistentDamageReferenceToEffect::MAX_NUM_DEFINITIONS);
        }
    }

    // Adds at most one effect per call. It gathers the definitions that hold fewer effects than
    // the present hull calls for and picks one of them at random; TrimPersistentDamageEffects
    // takes effects away again as the hull recovers.
    void IDamage::SpawnPersistentDamageEffect(float startDelay, EffectParent* parent,
                                              const GalaxyPositionOffset& hitOffset,
                                              const GalaxyOrientation& hitOrientation)
    {
        if (!HasPersistentDamageEffects() || !m_arePersistentEffectsShown || m_owner == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = OwnGalaxy();
        const GameplayConstants& constants = ConstantsOf(galaxy);
        const float maxHull = GetMaxHullPoints(galaxy);
        int candidates[PersistentDamageReferenceToEffect::MAX_NUM_DEFINITIONS];
        int count = 0;
        const int definitions = PersistentDefinitionCount(constants);
        for (int i = 0; i < definitions; ++i)
        {
            const PersistentDamageEffectDefinition* def = constants.GetPersistentDamageEffectDefinition(i);
            if (def == nullptr)
            {
                continue;
            }
            const int held = m_persistentEffects.GetNumEffects(i);
            const int desired = GetDesiredPersistentEffectCount(m_CurrentHullPoints, maxHull,
                                                                def->minHullDamagePercentage, def->maxNumEffects);
            // Two limits apply: the number the hull's state asks for and the room the holder has
            // for one definition.
            if (held < desired && held < PersistentDamageReferenceToEffect::MAX_SPAWNED_PER_DEFINITION)
            {
                candidates[count++] = i;
            }
        }
        if (count == 0)
        {
            return;
        }
        // Presentation only: the game's deterministic stream stays untouched.
        const float u = g_Core.GetRandomStream().RandomFloat(0.0f, 1.0f);
        // Each candidate gets an equal slice of the range: with three of them, a draw of 0.5 gives
        // floor(1.5) = 1, the second. A draw of exactly 1 would land one past the last, which the
        // minimum prevents.
        const int chosen = candidates[std::min(int(std::floor(u * float(count))), count - 1)];
        // An entity that the galaxy is already releasing gets no new effect, since the effect
        // would be attached to it.
        if (galaxy != nullptr && galaxy->IsEntityBeingReleased(*m_owner))
        {
            return;
        }
        AttachedEffectSpawnInfo info;
        info.Init(hitOffset, 1, &constants.GetPersistentDamageEffectDefinition(chosen)->effectName, m_owner,
                  hitOrientation, u"");
        m_persistentEffects.Hold(chosen, g_AttachedPersistentDamageEffectSystem.CreateEffect(startDelay, info, parent));
    }

    // Stops at most one effect per definition and call, so after a large repair the surplus goes
    // away over several fast updates and not all at once.
    void IDamage::TrimPersistentDamageEffects()
    {
        if (!m_arePersistentEffectsShown || m_persistentEffects.IsEmpty())
        {
            return;
        }
        const Galaxy* galaxy = OwnGalaxy();
        const GameplayConstants& constants = ConstantsOf(galaxy);
        const float maxHull = GetMaxHullPoints(galaxy);
        const int definitions = PersistentDefinitionCount(constants);
        for (int i = 0; i < definitions; ++i)
        {
            const PersistentDamageEffectDefinition* def = constants.GetPersistentDamageEffectDefinition(i);
            const int held = m_persistentEffects.GetNumEffects(i);
            if (def == nullptr || held == 0)
            {
                continue;
            }
            if (GetDesiredPersistentEffectCount(m_CurrentHullPoints, maxHull, def->minHullDamagePercentage,
                                                def->maxNumEffects) < held)
            {
                m_persistentEffects.StopOldest(i);
            }
        }
    }

    // Points and updates.

    void IDamage::AddHullPoints(float addHullPoints)
    {
        // A negative amount is refused here, because losing hull must go through ApplyDamage,
        // which handles statistics and death.
        if (!Verify(addHullPoints >= 0.0f))
        {
            return;
        }
        // The cap also works downwards: if the maximum has fallen below the current points, even
        // adding zero lowers them to it. SlowUpdate avoids this by asking first whether points are
        // missing.
        m_CurrentHullPoints = std::min(m_CurrentHullPoints + addHullPoints, GetMaxHullPoints(OwnGalaxy()));
    }

    void IDamage::AddShieldPoints(float addShieldPoints)
    {
        if (!Verify(addShieldPoints >= 0.0f))
        {
            return;
        }
        SetCurrentShieldPoints(std::min(m_CurrentShieldPoints + addShieldPoints, GetMaxShieldPoints(OwnGalaxy())));
    }

    void IDamage::SetCurrentHullPoints(float value) { m_CurrentHullPoints = value; }

    void IDamage::SetCurrentShieldPoints(float value)
    {
        // An infinite or undefined value is dropped and the old points stay; once stored, it would
        // spread into the percentage, the splits of later hits and the checksum.
        if (Verify(std::isfinite(value)))
        {
            m_CurrentShieldPoints = value;
        }
    }

    // Counts from this call and not from construction. FastUpdate acts on a positive time alone,
    // and Kill takes a negative one to mean that the owner has no limited life.
    void IDamage::SetExpiryTime(float seconds)
    {
        m_ExpiryTimer.Start();
        m_ExpiryTime = seconds;
    }

    // Raises the mitigation with the damage taken, measured before it is split: at 0.001 per point
    // a hit of 100 lifts a bonus of 0.3 to 0.4, as long as the cap allows it. Owners without a
    // player or without maximum shields gain nothing.
    void IDamage::GrowShieldBonus(float damage)
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr || GetMaxShieldPoints(OwnGalaxy()) <= 0.0f)
        {
            return;
        }
        const PlayerShieldData* data = player->GetShieldData();
        const float growth = data != nullptr ? data->shieldAbsorbGrowthPerDamage : 0.0f;
        const float max = GetBaseMaxShieldMitigation();
        // The cap must stay below 1, since the share of a hit that gets through is one minus the
        // mitigation.
        Verify(max < 1.f);
        const float grown = std::min(m_shieldBonus + growth * damage, max);
        if (Verify(std::isfinite(grown)))
        {
            m_shieldBonus = grown;
        }
    }

    void IDamage::DecayShieldBonus(float elapsed)
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr)
        {
            return;
        }
        const PlayerShieldData* data = player->GetShieldData();
        if (data != nullptr)
        {
            // The player's minimum is a floor in both senses: a bonus of 0.4 falling by 0.05 a
            // second is 0.3 after two seconds, and a bonus that lies below the minimum is lifted
            // to it at the first update.
            m_shieldBonus = std::max(m_shieldBonus - data->shieldAbsorbDecayRate * elapsed, data->shieldAbsorbBaseMin);
        }
    }

    // Runs in a fixed order: expiry, pending hits, decay of the shield bonus, then the effects on
    // the hull. The decay comes after the hits, so these meet the bonus as the previous update
    // left it.
    void IDamage::FastUpdate()
    {
        const float now = Now();
        const float timeElapsed = now - m_lastFastUpdateTime;
        Verify(timeElapsed >= 0.f);
        // Stored before the appliers run, so that each of them works with the same step and the
        // next update starts where this one ended.
        m_lastFastUpdateTime = now;
        // Checked ahead of the appliers: once the owner is dead, the block of hits below is
        // skipped and its expiry is not credited to a dealer whose hit would have landed in the
        // same update.
        if (m_ExpiryTime > 0.0f && m_ExpiryTime <= m_ExpiryTimer.GetElapsedTime())
        {
            SetIsDead();
        }
        if (!m_IsDead && !m_isApplyingDamage)
        {
            // While this is set, AddPendingHit stores no applier. Applying a hit can set off buffs
            // that deal damage in turn, and an element added then could move the array under the
            // loop. The flag also stops a nested update from running the same appliers twice.
            m_isApplyingDamage = true;
            // Appliers may kill the owner; the rest then stay unrun.
            int kept = 0;
            for (int i = 0; i < m_damageAppliers.Size(); ++i)
            {
                // The death test comes first, so after a fatal hit the remaining appliers count as
                // unfinished and are kept.
                const bool finished = !m_IsDead && m_damageAppliers[i].Apply(*this, timeElapsed);
                if (!finished)
                {
                    // Unfinished appliers move down over the finished ones and keep their order,
                    // which decides the order in which later hits land. Of A, B and C with B
                    // finished, A stays, C is copied to slot 1 and the last slot is erased.
                    if (kept != i)
                    {
                        m_damageAppliers[kept] = m_damageAppliers[i];
                    }
                    ++kept;
                }
            }
            while (m_damageAppliers.Size() > kept)
            {
                m_damageAppliers.Erase(m_damageAppliers.End() - 1);
            }
            if (m_damageAppliers.IsEmpty())
            {
                // With nothing queued the total must be zero, but it may hold a remainder:
                // rounding from damage spread over time, hits that were counted without being
                // queued, and hits the target could not take. Without the reset these would add up
                // until WillDieFromPendingDamage held for a healthy target.
                m_totalPendingDamage = 0.0f;
            }
            m_isApplyingDamage = false;
        }
        if (!m_IsDead)
        {
            DecayShieldBonus(timeElapsed);
        }
        TrimPersistentDamageEffects();
    }

    void IDamage::SlowUpdate()
    {
        const float now = Now();
        const float timeElapsed = now - m_lastSlowUpdateTime;
        Verify(timeElapsed >= 0.f);
        // The time moves on even if regeneration is disabled, so the points missed in that span
        // are lost and not paid out in one go afterwards.
        m_lastSlowUpdateTime = now;
        if (!CanRegenerate())
        {
            return;
        }
        const Galaxy* galaxy = OwnGalaxy();
        if (m_CurrentHullPoints < GetMaxHullPoints(galaxy))
        {
            // A negative rate counts as zero, since AddHullPoints refuses a negative amount. A
            // rate of 2 over 1.5 seconds restores 3 points, up to the maximum.
            AddHullPoints(std::max(0.0f, GetHullPointRestoreRate() * timeElapsed));
        }
        if (m_CurrentShieldPoints < GetMaxShieldPoints(galaxy))
        {
            AddShieldPoints(std::max(0.0f, GetShieldPointRestoreRate() * timeElapsed));
        }
    }

    // Receiving damage.

    DamageDealerFigures IDamage::GetDealerFigures(const Entity* dealer, const DamageInfoEnums& enums)
    {
        return GetDealerFigures(dealer, enums, OwnerPlayerOf(dealer));
    }

    DamageDealerFigures IDamage::GetDealerFigures(const Entity* dealer, const DamageInfoEnums& enums,
                                                  const IPlayer* dealerPlayer)
    {
        // These figures depend on the dealer and the weapon but not on the target, so a caller may
        // compute them once for several hits of the same kind. Without a player or buffs the
        // matching flag stays unset, and the readers skip that group.
        DamageDealerFigures figures;
        if (dealerPlayer != nullptr)
        {
            figures.hasPlayer = true;
            figures.damageResearchFactor =
                Factor(dealerPlayer->GetWeaponClassResearchModifier(Research::WeaponDamageAdjustment,
                                                                    enums.m_WeaponClassType));
            figures.ignoreShieldsResearch =
                dealerPlayer->GetWeaponClassResearchModifier(Research::WeaponIgnoresShieldsAdjustment,
                                                             enums.m_WeaponClassType);
        }
        if (const IBuffContainer* dealerBuffs = BuffsOf(dealer))
        {
            const bool isEnergy = enums.m_DamageType == DamageType::ENERGY;
            figures.hasBuffs = true;
            figures.chanceToHitFactor = dealerBuffs->GetFloatModifierAsMultiplier(Mod::ChanceToHitAsDamageDealer);
            figures.typeDamageFactor = dealerBuffs->GetFloatModifierAsMultiplier(
                isEnergy ? Mod::EnergyDamageAsDamageDealer : Mod::PhysicalDamageAsDamageDealer);
            figures.damageFactor = dealerBuffs->GetFloatModifierAsMultiplier(Mod::DamageAsDamageDealer);
            figures.ignoreShieldsFactor =
                dealerBuffs->GetFloatModifierAsMultiplier(Mod::ChanceToIgnoreShieldsAsDamageDealer);
            // Capital ship abilities are exempt from the buff. A hit affected by it still makes
            // its rolls and reports its flags, but AddPendingHit does not queue it.
            figures.dealsNoDamage = dealerBuffs->IsBoolModifierOn(BuffEntityBoolModifierType::WeaponsDealNoDamage) &&
                                    enums.m_WeaponClassType != WeaponClassType::CAPITALABILITY;
        }
        return figures;
    }

    void IDamage::ReceiveDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer, const DamageInfo& damageInfo,
                                float timeToDamage, float damageDuration, bool guaranteedHit, bool canShare,
                                bool canDamagePropagate)
    {
        ReceiveDamage(outHullHit, outShieldHit, dealer, GetDealerFigures(dealer, damageInfo.m_enums), damageInfo,
                      timeToDamage, damageDuration, guaranteedHit, canShare, canDamagePropagate);
    }

    void IDamage::ReceiveDamage(bool* outHullHit, bool* outShieldHit, Entity* dealer,
                                const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo, float timeToDamage,
                                float damageDuration, bool guaranteedHit, bool canShare, bool canDamagePropagate)
    {
        Verify(timeToDamage >= 0.f);
        Verify(damageDuration >= 0.f);
        // Both flags are cleared first, so a miss, which returns early, reports no hit on either.
        SetHitFlags(outHullHit, false, nullptr, false);
        if (outShieldHit != nullptr)
        {
            *outShieldHit = false;
        }
        // A guaranteed hit draws nothing. The draw must stay conditional in just this way, because
        // one draw more or less shifts each later result of the deterministic stream. A chance of
        // 1 cannot miss, as the draw does not exceed 1.
        if (!guaranteedHit)
        {
            const float p = GetChanceToHit(damageInfo, dealerFigures);
            const float r = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f);
            if (p < r)
            {
                return;
            }
        }
        const IBuffContainer* buffs = BuffsOf(m_owner);
        const float s = buffs != nullptr ? buffs->GetFloatModifierValue(Mod::DamageSharing) : 0.0f;
        if (!canShare || s <= 0.0f)
        {
            QueueDamage(outHullHit, outShieldHit, dealer, dealerFigures, damageInfo, timeToDamage, damageDuration,
                        canDamagePropagate);
            return;
        }
        // With a sharing value of 0.3 a hit of 100 queues 70 here and passes 30 on. The own part
        // is queued first; both parts draw a random number for ignoring shields, so swapping them
        // would swap the draws.
        DamageInfo kept(damageInfo);
        kept.m_damageAmount *= 1.0f - s;
        QueueDamage(outHullHit, outShieldHit, dealer, dealerFigures, kept, timeToDamage, damageDuration,
                    canDamagePropagate);
        // The share goes to the entity that linked the first sharing buff to
        // this one: the buff's first spawner.
        const Entity* sharingBuff = buffs->GetFirstBuffWithFloatModifier(Mod::DamageSharing);
        const IBuff* buff = sharingBuff != nullptr ? sharingBuff->GetIBuffPtr() : nullptr;
        Entity* linked = buff != nullptr ? buff->GetFirstSpawner() : nullptr;
        IDamage* linkedDamage = linked != nullptr ? linked->GetIDamagePtr() : nullptr;
        if (linkedDamage != nullptr)
        {
            DamageInfo shared(damageInfo);
            shared.m_damageAmount *= s;
            // The last two arguments forbid further sharing and guarantee the hit. Without the
            // first, two entities sharing with one another could pass a hit back and forth; the
            // second avoids another hit roll for a shot that has already landed. The linked
            // entity's own armour and buffs still act on its part.
            linkedDamage->ReceiveSharedDamage(dealer, shared, timeToDamage, damageDuration, canDamagePropagate, false,
                                              true);
        }
    }

    // Works out once what a series of equal hits on this target has in common, for ReceiveHit to
    // use. The dealer, its figures, the damage and the flags of the run must be set beforehand,
    // and the target's shields, buffs and research must not change until its last hit is received.
    void IDamage::PrepareHitRun(HitRun& run) const
    {
        const IBuffContainer* buffs = BuffsOf(m_owner);
        const float s = buffs != nullptr ? buffs->GetFloatModifierValue(Mod::DamageSharing) : 0.0f;
        // A shared hit also rolls and queues on a second entity, which the stored figures do not
        // cover, so such a run sends each hit through ReceiveDamage.
        run.m_takesGeneralPath = run.m_canShare && s > 0.0f;
        if (run.m_takesGeneralPath)
        {
            return;
        }
        const DamageInfo& damageInfo = run.m_damageInfo;
        // One look-up of the galaxy and the buffs serves every figure below.
        const Galaxy* galaxy = GalaxyOf(m_owner);
        // The chance is needed for the hit roll alone, and a guaranteed hit makes none.
        if (!run.m_guaranteedHit)
        {
            run.m_chanceToHit = ChanceToHitOf(m_owner, galaxy, buffs, damageInfo, run.m_dealerFigures);
        }
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const ArmorType::Enum armor = m_def != nullptr ? m_def->armorType : ArmorType::Invalid;
        run.m_modifiedDamage =
            ModifiedDamageOf(armor, m_owner, galaxy, buffs, run.m_dealer, run.m_dealerFigures, damageInfo);
        run.m_chanceToIgnoreShields = ChanceToIgnoreShieldsOf(buffs, run.m_dealerFigures, player);
        // Queueing changes neither the shields nor the mitigation, so every
        // hit of the run splits alike.
        float shieldPart = 0.0f;
        const float mitigation = damageInfo.m_enums.m_DamageAffectType == DamageAffectType::AFFECTS_ONLY_HULL
                                     ? 0.0f
                                     : ShieldMitigationOf(m_shieldBonus, m_owner, buffs, OwnerResearch(player));
        const float h = SplitDamageToShields(shieldPart, run.m_modifiedDamage, damageInfo, mitigation);
        run.m_hullHitThroughShields = h > 0.0f;
        // Uses the same limit of 0.05 as SetHitFlags, so both ways of receiving a hit report the
        // shields alike.
        run.m_shieldHit = shieldPart > 0.0f && GetShieldPointsPerc() > 0.05f;
        // Hits that are not queued still go through the rolls and the flags in ReceiveHit, so
        // turning damage off leaves the sequence of random draws for the hits as it was.
        run.m_isQueued =
            !(galaxy != nullptr && galaxy->GetDebugSwitches().IsDamageDisabled()) && !run.m_dealerFigures.dealsNoDamage;
        run.m_now = Now();
    }

    // Gives the same result as ReceiveDamage for a run readied by PrepareHitRun, with the hit roll
    // and the shield roll as the only work left for each shot. A change to the rules of one path
    // has to be made in the other too.
    void IDamage::ReceiveHit(bool* outHullHit, bool* outShieldHit, const HitRun& run, float timeToDamage,
                             float damageDuration)
    {
        if (run.m_takesGeneralPath)
        {
            ReceiveDamage(outHullHit, outShieldHit, run.m_dealer, run.m_dealerFigures, run.m_damageInfo, timeToDamage,
                          damageDuration, run.m_guaranteedHit, run.m_canShare, run.m_canDamagePropagate);
            return;
        }
        Verify(timeToDamage >= 0.f);
        Verify(damageDuration >= 0.f);
        SetHitFlags(outHullHit, false, outShieldHit, false);
        // The draws come in the order of the general path, first the hit and then the shields, and
        // a miss ends before the second draw. Any other order would give different results from
        // the same stream.
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        if (!run.m_guaranteedHit && run.m_chanceToHit < random.RandomFloat(0.0f, 1.0f))
        {
            return;
        }
        VerifyText(run.m_dealer == NULL || run.m_dealerFigures.hasBuffs,
                   u"pDamageDealer == NULL || CanEntityBeDamageDealer(pDamageDealer)");
        const bool ignoresShields = random.RandomFloat(0.0f, 1.0f) < run.m_chanceToIgnoreShields;
        // The run's shield test already holds the shields' share test of SetHitFlags.
        if (outHullHit != nullptr)
        {
            *outHullHit = ignoresShields || run.m_hullHitThroughShields;
        }
        if (outShieldHit != nullptr)
        {
            *outShieldHit = !ignoresShields && run.m_shieldHit;
        }
        AddPendingHit(run.m_dealer, run.m_modifiedDamage, ignoresShields, run.m_damageInfo, run.m_now + timeToDamage,
                      damageDuration, run.m_canDamagePropagate, run.m_isQueued);
    }

    void IDamage::ReceiveSharedDamage(Entity* dealer, const DamageInfo& damageInfo, float timeToDamage,
                                      float damageDuration, bool canDamagePropagate, bool canShare, bool guaranteedHit)
    {
        // The sharing and guarantee flags arrive in the opposite order to the one ReceiveDamage
        // takes. Both are bool, so a mix-up would compile without a word.
        ReceiveDamage(nullptr, nullptr, dealer, damageInfo, timeToDamage, damageDuration, guaranteedHit, canShare,
                      canDamagePropagate);
    }

    float IDamage::GetChanceToHit(const DamageInfo& damageInfo, const Entity* dealer) const
    {
        return GetChanceToHit(damageInfo, GetDealerFigures(dealer, damageInfo.m_enums));
    }

    float IDamage::GetChanceToHit(const DamageInfo& damageInfo, const DamageDealerFigures& dealerFigures) const
    {
        return ChanceToHitOf(m_owner, GalaxyOf(m_owner), BuffsOf(m_owner), damageInfo, dealerFigures);
    }

    float IDamage::GetChanceToIgnoreShields(const DamageInfo& damageInfo, const Entity* dealer) const
    {
        return GetChanceToIgnoreShields(GetDealerFigures(dealer, damageInfo.m_enums));
    }

    float IDamage::GetChanceToIgnoreShields(const DamageDealerFigures& dealerFigures) const
    {
        return GetChanceToIgnoreShields(dealerFigures, OwnerPlayerOf(m_owner));
    }

    float IDamage::GetChanceToIgnoreShields(const DamageDealerFigures& dealerFigures, const IPlayer* ownerPlayer) const
    {
        return ChanceToIgnoreShieldsOf(BuffsOf(m_owner), dealerFigures, ownerPlayer);
    }

    void IDamage::ComputeModifiedDamage(float& outDamage, bool& outIgnoresShields, const Entity* dealer,
                                        const DamageInfo& damageInfo) const
    {
        ComputeModifiedDamage(outDamage, outIgnoresShields, dealer, GetDealerFigures(dealer, damageInfo.m_enums),
                              damageInfo);
    }

    void IDamage::ComputeModifiedDamage(float& outDamage, bool& outIgnoresShields, const Entity* dealer,
                                        const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo) const
    {
        outDamage = GetModifiedDamage(dealer, dealerFigures, damageInfo);
        // One number is drawn on each call, even when the chance is zero. Skipping the draw for
        // that case would shift the stream for what follows.
        outIgnoresShields =
            g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f) < GetChanceToIgnoreShields(dealerFigures);
    }

    float IDamage::GetModifiedDamage(const Entity* dealer, const DamageDealerFigures& dealerFigures,
                                     const DamageInfo& damageInfo) const
    {
        const ArmorType::Enum armor = m_def != nullptr ? m_def->armorType : ArmorType::Invalid;
        return ModifiedDamageOf(armor, m_owner, GalaxyOf(m_owner), BuffsOf(m_owner), dealer, dealerFigures, damageInfo);
    }

    void IDamage::QueueDamage(bool* outHullHit, bool* outShieldHit, Entity* pDamageDealer,
                              const DamageInfo& damageInfo, float timeToDamage, float damageDuration,
                              bool canDamagePropagate)
    {
        QueueDamage(outHullHit, outShieldHit, pDamageDealer, GetDealerFigures(pDamageDealer, damageInfo.m_enums),
                    damageInfo, timeToDamage, damageDuration, canDamagePropagate);
    }

    void IDamage::QueueDamage(bool* outHullHit, bool* outShieldHit, Entity* pDamageDealer,
                              const DamageDealerFigures& dealerFigures, const DamageInfo& damageInfo, float timeToDamage,
                              float damageDuration, bool canDamagePropagate)
    {
        // A damage dealer is an entity with buffs.
        VerifyText(pDamageDealer == NULL || dealerFigures.hasBuffs,
                   u"pDamageDealer == NULL || CanEntityBeDamageDealer(pDamageDealer)");
        float damage = 0.0f;
        bool ignoresShields = false;
        ComputeModifiedDamage(damage, ignoresShields, pDamageDealer, dealerFigures, damageInfo);
        float shieldPart = 0.0f;
        // This split serves the two flags alone. The applier stores the whole amount, and
        // ApplyDamage splits it again with the shields and mitigation the target has when the hit
        // lands.
        const float h = SplitDamageToShields(shieldPart, damage, damageInfo);
        // A hit that ignores shields counts as a hull hit whatever the split says, since
        // ApplyDamage will send it to the hull undivided.
        SetHitFlags(outHullHit, ignoresShields || h > 0.0f, outShieldHit, !ignoresShields && shieldPart > 0.0f);
        const Galaxy* galaxy = GalaxyOf(m_owner);
        AddPendingHit(
            pDamageDealer, damage, ignoresShields, damageInfo, Now() + timeToDamage, damageDuration, canDamagePropagate,
            !(galaxy != nullptr && galaxy->GetDebugSwitches().IsDamageDisabled()) && !dealerFigures.dealsNoDamage);
    }

    void IDamage::AddPendingHit(Entity* dealer, float damage, bool ignoresShields, const DamageInfo& damageInfo,
                                float timeOfDamageStart, float damageDuration, bool canDamagePropagate, bool queued)
    {
        // The total grows before the test for queueing, so a hit that is not stored is counted as
        // well; FastUpdate clears the total when no applier is left.
        m_totalPendingDamage += damage;
        if (!queued || m_isApplyingDamage)
        {
            return;
        }
        DamageApplier applier;
        applier.m_DamageDealer = dealer;
        applier.m_damageDealt = damage;
        applier.m_ignoresShields = ignoresShields;
        applier.m_DamageInfo = damageInfo;
        applier.m_timeOfDamageStart = timeOfDamageStart;
        applier.m_DamageDuration = damageDuration;
        applier.m_canDamagePropagate = canDamagePropagate;
        m_damageAppliers.Add(applier);
        if (m_owner != nullptr)
        {
            // The applier holds a plain pointer to the dealer and may outlast it. The damage
            // system is told of the pair here, and ForgetDamageDealer is the call that clears such
            // pointers.
            DamageSystem::NoteDamageDealer(*m_owner, dealer);
        }
    }

    float IDamage::SplitDamageToShields(float& outShieldDamage, float damage, const DamageInfo& damageInfo) const
    {
        // A hit on the hull alone needs no mitigation.
        const bool hullOnly = damageInfo.m_enums.m_DamageAffectType == DamageAffectType::AFFECTS_ONLY_HULL;
        return SplitDamageToShields(outShieldDamage, damage, damageInfo, hullOnly ? 0.0f : GetShieldMitigation());
    }

    float IDamage::SplitDamageToShields(float& outShieldDamage, float damage, const DamageInfo& damageInfo,
                                        float m) const
    {
        // Mitigation cuts the whole hit first, then shields take what they can and the rest goes
        // on towards the hull. With 200 damage, 0.25 mitigation and 100 shield points, 150 gets
        // through: 100 to the shields and 50 returned. With 400 shield points it would be 150 and
        // 0. Armour is not applied here.
        outShieldDamage = 0.0f;
        if (damageInfo.m_enums.m_DamageAffectType == DamageAffectType::AFFECTS_ONLY_HULL)
        {
            return damage;
        }
        // Without this test a mitigation above 1 would make the damage negative, and the minimum
        // below would then hand the shields a negative loss, which is a gain.
        if (m >= 1.0f)
        {
            return 0.0f;
        }
        const float d = (1.0f - m) * damage;
        outShieldDamage = std::min(d, m_CurrentShieldPoints);
        const float modifiedDamageAmount = d - outShieldDamage;
        Verify(modifiedDamageAmount >= 0.f);
        return std::max(0.0f, modifiedDamageAmount);
    }

    float IDamage::ComputeHullDamage(float damage, const DamageInfo& damageInfo) const
    {
        // What the shields could not absorb of such a hit is dropped here and does not pass to the
        // hull.
        if (damageInfo.m_enums.m_DamageAffectType == DamageAffectType::AFFECTS_ONLY_SHIELDS)
        {
            return 0.0f;
        }
        // With a reduction of one third, 90 points become 60. Negative armour makes the reduction
        // negative and the result larger than the input.
        return (1.0f - GetArmorDamageReduction(OwnGalaxy())) * damage;
    }

    void IDamage::SetHitFlags(bool* outHullHit, bool hullHit, bool* outShieldHit, bool shieldHit) const
    {
        if (outHullHit != nullptr)
        {
            *outHullHit = hullHit;
        }
        // With shields at a twentieth of their maximum or less, no shield hit is reported,
        // although the points that remain still absorb damage. The percentage is looked up only
        // when the caller wants the flag and the shields took part.
        if (outShieldHit != nullptr)
        {
            *outShieldHit = shieldHit && GetShieldPointsPerc() > 0.05f;
        }
    }

    // Delivers one hit, or one step of a hit spread over time. The order matters: split with the
    // old mitigation, take the points, record them, let the buffs react, and then test for death.
    void IDamage::ApplyDamage(Entity* dealer, float damage, bool ignoresShields, bool canDamagePropagate,
                              const DamageInfo& damageInfo)
    {
        if (!CanBeDamaged())
        {
            return;
        }
        m_lastTimeDamaged = Now();
        // Takes off the same modified amount that AddPendingHit added; a hit spread over time does
        // so step by step. A target that cannot be damaged has returned above and keeps the amount
        // in its total until FastUpdate clears it.
        m_totalPendingDamage -= damage;
        float rest = damage;
        float damageToShields = 0.0f;
        // A hit that ignores shields also escapes mitigation, because that is applied within the
        // split. Armour still reduces it below.
        if (!ignoresShields)
        {
            rest = SplitDamageToShields(damageToShields, damage, damageInfo);
            Verify(damageToShields >= 0.f && damageToShields <= GetCurrentShieldPoints());
        }
        const float damageToHull = ComputeHullDamage(rest, damageInfo);
        Verify(damageToHull >= 0.f);
        SetCurrentShieldPoints(m_CurrentShieldPoints - damageToShields);
        RecordShieldDamage(dealer, damageToShields);
        // Grown after the split, so a hit does not soften itself; the higher bonus meets the next
        // one. The full amount counts, including what mitigation swallowed.
        GrowShieldBonus(damage);
        const float mitigation = GetShieldMitigation();
        // Keeps the highest mitigation reached and the shields left at that moment. GetDebugText
        // is where they are shown.
        if (mitigation > m_maxShieldMitigationSeen)
        {
            m_maxShieldMitigationSeen = mitigation;
            m_shieldPointsAtMaxMitigation = m_CurrentShieldPoints;
        }
        // Limited to the hull that is left, so the points stop at zero and the statistics count
        // real losses: 50 damage on 30 points takes and records 30.
        const float applied = std::min(std::max(0.0f, damageToHull), m_CurrentHullPoints);
        m_CurrentHullPoints -= applied;
        RecordHullDamage(dealer, applied);
        if (m_owner != nullptr)
        {
            if (IBuffContainer* buffs = m_owner->GetIBuffContainerPtr())
            {
                // The buffs react before the test for death, so hull points they restore here can
                // still save the owner. They may also kill it themselves, which is why the test
                // below asks for m_IsDead as well.
                buffs->OnDamageTaken(dealer, applied, damageToShields, damage, canDamagePropagate, damageInfo);
            }
        }
        if (m_CurrentHullPoints <= 0.0f && !m_IsDead)
        {
            // The state is settled first and the players are told afterwards. Kill ignores a
            // second call, but NotifyKill does not, so the surrounding test is what keeps a kill
            // from being announced twice.
            Kill(dealer, true);
            NotifyKill(dealer);
        }
        NotifyUnderAttack(dealer);
    }

    // Pending hits stay in the queue without a dealer: they do their damage, but if one of them is
    // fatal there is no killer to receive bounty or experience.
    void IDamage::ForgetDamageDealer(const Entity* entity)
    {
        for (DamageApplier& applier : m_damageAppliers)
        {
            if (applier.m_DamageDealer == entity)
            {
                applier.m_DamageDealer = nullptr;
            }
        }
    }

    // The loss is booked for the target's player, the dealer's player and the two units. A side
    // without a player is left out of the player statistics, but the unit statistics are still
    // passed on.
    void IDamage::RecordShieldDamage(Entity* dealer, float amount)
    {
        if (IPlayer* targetPlayer = OwnerPlayerOf(m_owner))
        {
            targetPlayer->AddMiscStat(MISC_STAT_SHIELD_DAMAGE_TAKEN, amount);
        }
        if (IPlayer* dealerPlayer = OwnerPlayerOf(dealer))
        {
            dealerPlayer->AddMiscStat(MISC_STAT_SHIELD_DAMAGE_DONE, amount);
        }
        IStats::AddDamageStats(dealer, m_owner, amount, UnitStatType::ShieldDamageTaken, UnitStatType::ShieldDamageDone);
    }

    void IDamage::RecordHullDamage(Entity* dealer, float amount)
    {
        if (IPlayer* targetPlayer = OwnerPlayerOf(m_owner))
        {
            targetPlayer->AddMiscStat(MISC_STAT_HULL_DAMAGE_TAKEN, amount);
        }
        if (IPlayer* dealerPlayer = OwnerPlayerOf(dealer))
        {
            dealerPlayer->AddMiscStat(MISC_STAT_HULL_DAMAGE_DONE, amount);
        }
        IStats::AddDamageStats(dealer, m_owner, amount, UnitStatType::HullDamageTaken, UnitStatType::HullDamageDone);
    }

    // Death.

    void IDamage::Kill(Entity* killer, bool playDeathEffects)
    {
        // Makes a repeated call harmless to the accounts: losses, bounty and experience are booked
        // at the first one.
        if (m_IsDead)
        {
            return;
        }
        m_shouldPlayDeathEffects = playDeathEffects;
        // Set before the galaxy and OnDeath are called, so whatever they set off already sees a
        // dead entity, and a nested Kill returns at once.
        m_IsDead = true;
        Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        if (galaxy != nullptr)
        {
            galaxy->AddDeadEntity(*m_owner);
        }
        OnDeath(killer);
        if (m_owner != nullptr && playDeathEffects)
        {
            const bool isMine = IsMine(m_owner);
            // An owner with a limited life is not counted as a loss or a kill, which a negative
            // expiry time rules out. For mines the expiry is not asked: they count when somebody
            // killed them and not when they merely went off or ran out.
            if ((m_ExpiryTime < 0.0f && !isMine) || (isMine && killer != nullptr))
            {
                if (IPlayer* loser = OwnerPlayerOf(m_owner))
                {
                    loser->RecordLoss(*m_owner);
                }
                if (IPlayer* winner = OwnerPlayerOf(killer))
                {
                    winner->RecordKill(*m_owner);
                }
            }
        }
        const int killerPlayerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(killer);
        // Unlike the loss and kill records above, bounty and experience do not depend on whether
        // death effects are played, but they do need a killer with an owner.
        if (killer != nullptr && killerPlayerIndex != -1 && m_owner != nullptr)
        {
            if (IPlayer* winner = PlayerByIndex(GalaxyOf(m_owner), killerPlayerIndex))
            {
                winner->CollectBounty(*m_owner);
            }
            AwardExperience(killerPlayerIndex);
        }
        m_GalaxyDetachFromDeadEntity = true;
    }

    // Splits the experience for this kill among the living capital ships in the same gravity well
    // that belong to the killer's player or its friends. The ship that fired the last shot gets no
    // larger part, and if it is not a capital ship in that well it gets none.
    void IDamage::AwardExperience(int killerPlayerIndex)
    {
        const float experience = GetExperienceForDestroying();
        Verify(experience >= 0.f);
        if (experience <= 0.0f || m_owner == nullptr)
        {
            return;
        }
        const IPlayer* deadPlayer = OwnerPlayerOf(m_owner);
        // Destroying a unit whose owner regards the killer as friendly earns nothing.
        if (deadPlayer != nullptr && deadPlayer->IsFriendlyPlayer(killerPlayerIndex))
        {
            return;
        }
        const Entity* well = GravityWellOf(m_owner);
        const IParent* parent = well != nullptr ? well->GetIParentPtr() : nullptr;
        if (parent == nullptr)
        {
            return;
        }
        // The receivers are gathered first because the size of a share depends on how many there
        // are.
        std::vector<Entity*> receivers;
        const int deadOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        for (Entity* child : parent->GetChildren())
        {
            IExperience* receiver = child->GetIExperiencePtr();
            if (receiver == nullptr || child->GetICapitalShipPtr() == nullptr || IsEntityDead(child) ||
                receiver->GetExperienceLevelIndex() >= TOP_EXPERIENCE_LEVEL_INDEX)
            {
                continue;
            }
            const IPlayer* receiverPlayer = OwnerPlayerOf(child);
            if (receiverPlayer == nullptr || !receiverPlayer->IsFriendlyPlayer(killerPlayerIndex))
            {
                continue;
            }
            // A friend of the killer is never the dead entity's owner, whom the
            // check above ruled out; a unit without an owner has no friends.
            if (!Verify(IPlayerOwned::GetEntityPlayerOwnerIndex(child) != deadOwnerIndex))
            {
                continue;
            }
            receivers.push_back(child);
        }
        if (receivers.empty())
        {
            return;
        }
        // The research of a receiver's player scales its own share without touching the others:
        // 300 points among three ships are 100 each, and a ship with an adjustment of 0.2 gets
        // 120. The sum handed out can therefore differ from the original amount.
        const float share = experience / float(receivers.size());
        for (Entity* receiver : receivers)
        {
            const float adjustment = ResearchOf(OwnerPlayerOf(receiver), Research::ExperienceAwardedAdjustment);
            receiver->GetIExperiencePtr()->AddExperience(share * Factor(adjustment));
        }
    }

    void IDamage::NotifyKill(Entity* killer)
    {
        if (killer == nullptr || killer->GetIPlayerOwnedPtr() == nullptr || m_owner == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        if (galaxy == nullptr)
        {
            return;
        }
        // Mines are excluded up front because some of them are planet modules and would otherwise
        // pass the list below.
        const bool hasDiplomacyCategory =
            !IsMine(m_owner) &&
            (m_owner->GetICapitalShipPtr() != nullptr || m_owner->GetIFrigatePtr() != nullptr ||
             m_owner->GetIFighterPtr() != nullptr || m_owner->GetISquadPtr() != nullptr ||
             m_owner->GetIPlanetPtr() != nullptr || m_owner->GetIPlanetModulePtr() != nullptr ||
             m_owner->GetIStarBasePtr() != nullptr);
        const IPlayer* deadPlayer = OwnerPlayerOf(m_owner);
        const IPlayer* killerPlayer = OwnerPlayerOf(killer);
        const int killerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(killer);
        // Both sides must have players still in the game for the kill to have diplomatic weight;
        // the quest notice further down does not ask for that.
        if (hasDiplomacyCategory && deadPlayer != nullptr && killerPlayer != nullptr && deadPlayer->IsInGame() &&
            killerPlayer->IsInGame())
        {
            const int normalPlayers = std::min(galaxy->GetPlayerCount(), NORMAL_PLAYER_COUNT);
            for (int i = 0; i < normalPlayers; ++i)
            {
                if (IPlayer* player = PlayerByIndex(galaxy, i))
                {
                    player->OnDiplomaticAction(DIPLOMATIC_ACTION_KILL, killerIndex, *m_owner);
                }
            }
        }
        for (int i = 0; i < galaxy->GetPlayerCount(); ++i)
        {
            if (IPlayer* player = PlayerByIndex(galaxy, i))
            {
                player->OnQuestEntityKilled(*m_owner, *killer);
            }
        }
    }

    // Pays salvage to the first ten players other than the dead entity's owner who have a living
    // capital ship or frigate in the well. The entity must sit directly under the orbit body, as
    // its immediate parent is taken and not a more distant ancestor.
    void IDamage::GiveSalvage(float scale, const Price& price)
    {
        const IChild* child = m_owner != nullptr ? m_owner->GetIChildPtr() : nullptr;
        Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        if (parent == nullptr || !Verify(parent->GetIOrbitBodyPtr() != NULL))
        {
            return;
        }
        const IParent* well = parent->GetIParentPtr();
        const Galaxy* galaxy = GalaxyOf(m_owner);
        if (well == nullptr || galaxy == nullptr)
        {
            return;
        }
        const int deadOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        const int normalPlayers = std::min(galaxy->GetPlayerCount(), NORMAL_PLAYER_COUNT);
        for (int i = 0; i < normalPlayers; ++i)
        {
            IPlayer* player = PlayerByIndex(galaxy, i);
            if (i == deadOwnerIndex || player == nullptr)
            {
                continue;
            }
            const bool hasShipThere = std::any_of(well->GetChildren().begin(), well->GetChildren().end(), [&](Entity* e) {
                return IPlayerOwned::GetEntityPlayerOwnerIndex(e) == i &&
                       (e->GetICapitalShipPtr() != nullptr || e->GetIFrigatePtr() != nullptr) && !IsEntityDead(e);
            });
            if (!hasShipThere)
            {
                continue;
            }
            // Each qualifying player is paid in full, without sharing: with research of 0.1, a
            // scale of 0.5 and a price of 1000 credits, each gets 50. A player without the
            // research gets zero.
            const float p = player->GetResearchFloatModifier(Research::SalvageWreckagePercent) * scale;
            const float amounts[3] = {p * price.m_Credits, p * price.m_Metal, p * price.m_Crystal};
            const Resource::Enum resources[3] = {Resource::Credits, Resource::Metal, Resource::Crystal};
            for (int r = 0; r < 3; ++r)
            {
                player->AddResourceAmount(resources[r], amounts[r], ResourceChangeContext::GainedFromSalvage);
            }
        }
    }

    void IDamage::NotifyUnderAttack(Entity* dealer)
    {
        (void)dealer;
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        // The messages are meant for the player at this machine, so the steps below run
        // differently on different machines of a network game. Nothing here may draw from the
        // deterministic stream, or the machines would part.
        const int localIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        if (galaxy == nullptr || ownerIndex == -1 || localIndex == -1)
        {
            return;
        }
        const bool isOwn = ownerIndex == localIndex;
        // An ally's losses are only news when the local player's sensors
        // can see the entity; the event system knows what they see.
        const GameEventSystem* events = galaxy->GetGameEventSystem();
        const bool isAlly = !isOwn && events != nullptr && events->IsVisibleAllyEntity(*m_owner);
        Entity* well = GravityWellOf(m_owner);
        FixedString<256> text;
        if (m_owner->GetICapitalShipPtr() != nullptr || m_owner->GetIFrigatePtr() != nullptr ||
            m_owner->GetISquadPtr() != nullptr)
        {
            // A fleet type of 0 stands for no fleet, also when the unit is in no well. The local
            // player's own units need any fleet type other than 0, while an ally's need at least 3
            // and a peace treaty on top.
            const int fleetType = well != nullptr ? galaxy->GetGame().GetFleetTypeAt(ownerIndex, *well) : 0;
            if (isOwn && fleetType != 0 && m_owner->GetICargoShipPtr() == nullptr)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERFLEETUNDERATTACK"),
                               galaxy->GetGame().GetFleetTypeText(fleetType), NameOf(well));
                PostEvent(galaxy, GameEventType::PlayerUnitUnderAttack, text.Get(), m_owner);
            }
            else if (isAlly && fleetType >= 3 && LocalHoldsPeaceTreatyWith(*galaxy, ownerIndex))
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ALLYUNITUNDERATTACK"), NameOf(well));
                PostEvent(galaxy, GameEventType::AllyUnitUnderAttack, text.Get(), m_owner);
            }
        }
        else if (m_owner->GetIPlanetModulePtr() != nullptr && well != nullptr && well->GetIPlanetPtr() != nullptr)
        {
            if (isOwn)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK"),
                               NameOf(well));
                PostEvent(galaxy, GameEventType::PlayerPlanetUnderAttack, text.Get(), m_owner);
            }
            else if (isAlly)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK"), NameOf(well));
                PostEvent(galaxy, GameEventType::AllyPlanetUnderAttack, text.Get(), m_owner);
                if (IPlayer* owner = OwnerPlayerOf(m_owner))
                {
                    owner->SendTaunt(TauntType::AllyPlanetUnderAttack, *well);
                }
            }
        }
        // Tested separately from the branches above, so one hit on an own capital ship can post up
        // to three events: fleet under attack, shields down and hull badly damaged.
        if (isOwn && m_owner->GetICapitalShipPtr() != nullptr)
        {
            if (GetShieldPointsPerc() <= 0.0f)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPSHIELDSDOWN"),
                               NameOf(m_owner));
                PostEvent(galaxy, GameEventType::PlayerCapitalShipShieldsDown, text.Get(), m_owner);
            }
            // A hit that has just destroyed the ship gets here too, since ApplyDamage calls this
            // after Kill, and a hull of zero passes the test.
            if (GetHullPointsPerc() <= 0.5f)
            {
                String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPHULLSEVERELYDAMAGED"),
                               NameOf(m_owner));
                PostEvent(galaxy, GameEventType::PlayerCapitalShipHullSeverelyDamaged, text.Get(), m_owner);
            }
        }
    }

    // State.

    template <class IO>
    void IDamage::Transfer(IO& io)
    {
        // Save and Load share this list, so both keep the same keys in the same order. The effects
        // on the hull, the flag for applying damage and the two maxima for the debug text are not
        // part of it.
        io.Float(u"CurrentHullPoints", m_CurrentHullPoints);
        io.Float(u"CurrentShieldPoints", m_CurrentShieldPoints);
        io.Counted(u"NumDamageAppliers", u"DamageApplier", m_damageAppliers);
        io.Bool(u"IsDead", m_IsDead);
        io.Bool(u"GalaxyDetachFromDeadEntity", m_GalaxyDetachFromDeadEntity);
        io.Float(u"shieldBonus", m_shieldBonus);
        io.Object(u"ExpiryTimer", m_ExpiryTimer);
        io.Float(u"ExpiryTime", m_ExpiryTime);
        io.Float(u"lastTimeDamaged", m_lastTimeDamaged);
        io.Float(u"totalPendingDamage", m_totalPendingDamage);
        io.Float(u"lastFastUpdateTime", m_lastFastUpdateTime);
        io.Float(u"lastSlowUpdateTime", m_lastSlowUpdateTime);
        io.Bool(u"shouldPlayDeathEffects", m_shouldPlayDeathEffects);
    }

    void IDamage::Save(Archive& archive) const
    {
        // Writing changes nothing; the one key list serves both directions.
        ArchiveWriter io{archive};
        const_cast<IDamage*>(this)->Transfer(io);
    }

    void IDamage::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    uint32_t IDamage::GetCheckSum() const
    {
        // Covers the same fields that Transfer saves, so a new saved field belongs here as well.
        // The sum does not depend on the order of the appliers: two machines with the same hits
        // queued in a different order get the same value.
        uint32_t sum = CalculateCheckSum(m_CurrentHullPoints) + CalculateCheckSum(m_CurrentShieldPoints);
        for (const DamageApplier& applier : m_damageAppliers)
        {
            sum += applier.GetCheckSum();
        }
        // A timer that is not valid counts as zero elapsed time and is not asked for it.
        const float expiryElapsed = m_ExpiryTimer.IsValid() ? m_ExpiryTimer.GetElapsedTime() : 0.0f;
        sum += CalculateCheckSum(m_shieldBonus) + CalculateCheckSum(expiryElapsed) + CalculateCheckSum(m_ExpiryTime) +
               CalculateCheckSum(m_lastTimeDamaged) + CalculateCheckSum(m_totalPendingDamage) +
               CalculateCheckSum(m_lastFastUpdateTime) + CalculateCheckSum(m_lastSlowUpdateTime);
        sum += (m_IsDead ? 1u : 0u) + (m_GalaxyDetachFromDeadEntity ? 1u : 0u) + (m_shouldPlayDeathEffects ? 1u : 0u);
        return sum;
    }

    void IDamage::WriteCheckSumText() const
    {
        const Galaxy* galaxy = OwnGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        // Writes the hull points and the appliers as separate lines, which shows which of them
        // differs when two logs are compared. The other fields of GetCheckSum are not written.
        FixedString<256> line;
        String::Format(line, u"CurrentHullPoints:%d\n", int(CalculateCheckSum(m_CurrentHullPoints)));
        log->WriteSyncLog(line.Get());
        for (const DamageApplier& applier : m_damageAppliers)
        {
            String::Format(line, u"DamageApply:%d\n", int(applier.GetCheckSum()));
            log->WriteSyncLog(line.Get());
        }
    }

    std::u16string IDamage::GetDebugText() const
    {
        FixedString<256> line;
        // The figure labelled ShBonus is the whole mitigation with buffs, research and culture,
        // not the grown bonus alone.
        String::Format(line, u"HP:%.2f ShP:%.2f ShBonus:%.4f PendingDmg:%.1f", m_CurrentHullPoints,
                       m_CurrentShieldPoints, GetShieldMitigation(), m_totalPendingDamage);
        std::u16string text = line.Get();
        const float maxShields = GetMaxShieldPoints(OwnGalaxy());
        FixedString<32> percent;
        // Without maximum shields the share is shown as 0, which avoids a division by zero.
        String::Format(percent, u"%.0f%%",
                       maxShields > 0.0f ? 100.0f * m_shieldPointsAtMaxMitigation / maxShields : 0.0f);
        String::Format(line, u"MaxShBonus:%.2f ShP@Max:%.2f(%s%%)", m_maxShieldMitigationSeen,
                       m_shieldPointsAtMaxMitigation, percent.Get());
        text += u"\n";
        text += line.Get();
        return text;
    }

    // Returns the column used to look up the chance to hit: 0 for modules, mines, capital ships,
    // frigates and star bases, 1 for fighters and squads, and 2 for those whose primary attack is
    // ANTIVERYHEAVY. Anything else fails a check and returns -1, which ChanceToHitOf turns into 0.
    int GetDamageTargetCategory(const Entity* entity)
    {
        if (entity == nullptr)
        {
            Verify(false);
            return -1;
        }
        if (entity->GetIPlanetModulePtr() != nullptr || entity->GetISpaceMinePtr() != nullptr ||
            entity->GetICapitalShipPtr() != nullptr || entity->GetIFrigatePtr() != nullptr ||
            entity->GetIStarBasePtr() != nullptr)
        {
            return 0;
        }
        // A squad's attack type is that of the fighters it is made of, as
        // its owner's reference fighter has it; a fighter's is its own.
        const IAttacker* attacker = nullptr;
        if (const ISquad* squad = entity->GetISquadPtr())
        {
            const ISquadDef* def = squad->GetSquadDef();
            const Entity* fighter =
                def != nullptr && g_EntitySystem != nullptr
                    ? g_EntitySystem->GetEntityRefForPlayer(def->fighterEntityDef,
                                                            IPlayerOwned::GetEntityPlayerOwnerIndex(entity))
                    : nullptr;
            attacker = fighter != nullptr ? fighter->GetIAttackerPtr() : nullptr;
        }
        else if (entity->GetIFighterPtr() != nullptr)
        {
            attacker = entity->GetIAttackerPtr();
        }
        else
        {
            Verify(false);
            return -1;
        }
        // Without a known attacker, as when a squad has no definition or its reference fighter is
        // not found, the answer is 1.
        return attacker != nullptr && attacker->GetPrimaryAttackType() == AttackType::ANTIVERYHEAVY ? 2 : 1;
    }
}
