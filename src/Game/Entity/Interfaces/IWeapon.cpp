/*
 * Runs one weapon of an entity, from its cooldown and damage rate to the shots themselves. Fire
 * decides for each bank whether it may shoot, shares the bank's points among its targets and hands
 * each run of points to FireAtTarget, which resolves the hits, spawns effects and tells the
 * owner's buffs. Both work on the owner, the definition and each bank's last fire time. Init has
 * to supply owner and definition first, since a weapon lacking either does not fire. The
 * definition is not archived; the rest of that state is.
 */
#include "Game/Entity/Interfaces/IWeapon.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IWeaponDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/BuffEntityModifier.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/FiringArc.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/WeaponEffects.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Kvar
{
    namespace
    {
        using Research = ResearchFloatModifierType;
        using Mod = BuffEntityModifierType;

        constexpr float MUZZLE_SOUND_WINDOW = 0.17f;

        // Turns a signed bonus into a multiplier that stays above zero, so it can also be a
        // divisor: 0.25 gives 1.25, and -0.25 gives 1 / 1.25 = 0.8.
        float Factor(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        // The research value of the weapon's class plus the general value.
        float WeaponResearch(const IPlayer& player, Research::Enum type, const IWeaponDefinition& def)
        {
            return player.GetWeaponClassResearchModifier(type, def.m_DamageEnums.m_WeaponClassType);
        }

        float StarBaseWeaponLevel(const Entity& owner)
        {
            const IWeaponOwner* weapons = owner.GetIWeaponOwnerPtr();
            return weapons != nullptr ? weapons->GetStarBaseWeaponLevel() : 0.0f;
        }

        Vector3 DirectionTo(const Entity& owner, const Entity& target)
        {
            return GetEntityOffset(target, owner);
        }

        // An entity without a spatial part counts as unrotated. The identity is static because a
        // reference to it is returned.
        const Matrix33& OrientationOf(const Entity& entity)
        {
            static const Matrix33 identity;
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetOrientation() : identity;
        }

        // Overlapping entities would give a negative distance, so it is held at 0 and they count
        // as touching.
        float SurfaceDistance(const Entity& owner, const Entity& target)
        {
            return std::max(0.0f, GetEntityDistance(owner, target, true));
        }

        // SurfaceDistance of a salvo's target (0 for the owner itself). With
        // both in place, the offset from the owner and its length go out for
        // the arc test: the distance's offset, from the target, is its exact
        // negation, so the length is the same to the bit. Else the length
        // goes out below 0.
        float SalvoTargetDistance(const Entity& owner, const Entity& target, Vector3& outDirection,
                                  float& outLength)
        {
            outLength = -1.0f;
            if (&target == &owner)
            {
                // The length is still below 0 here, which sends the arc test for the owner itself
                // through DirectionTo.
                return 0.0f;
            }
            const ISpatial* ownerSpatial = owner.GetISpatialPtr();
            const ISpatial* targetSpatial = target.GetISpatialPtr();
            if (ownerSpatial == nullptr || targetSpatial == nullptr)
            {
                return SurfaceDistance(owner, target);
            }
            outDirection = ownerSpatial->GetPosition().GetVectorTo(targetSpatial->GetPosition());
            outLength = outDirection.GetLength();
            // The radii come off one after the other; subtracting their sum instead could round
            // differently in floating point.
            float distance = outLength - ownerSpatial->GetRadius();
            distance -= targetSpatial->GetRadius();
            return std::max(0.0f, distance);
        }

        // IsInFiringArc(orientation, bank, DirectionTo(owner, target)), with
        // the offset SalvoTargetDistance gave when it gave one.
        bool IsInBankArc(const Matrix33& orientation, int bank, const Entity& owner, const Entity& target,
                         const Vector3& direction, float length)
        {
            if (length < 0.0f)
            {
                return IsInFiringArc(orientation, bank, DirectionTo(owner, target));
            }
            return GetFiringArcCosine(orientation, bank, direction, length) >= FIRING_ARC_HALF_ANGLE_COSINE;
        }
    }

    void IWeapon::BankInfo::Read(Archive& archive) { archive.ReadFloat(u"lastFireTime", lastFireTime); }

    void IWeapon::BankInfo::Write(Archive& archive) { archive.WriteFloat(u"lastFireTime", lastFireTime); }

    // Expects a weapon that has neither owner nor definition yet, and reports when it finds one.
    // Both are set before the cooldown is asked for, because GetCooldown gives 0 without a
    // definition and skips buffs and research without an owner.
    void IWeapon::Init(int index, IWeaponDefinition* definition, Entity* owner)
    {
        SetDefinition(definition, index);
        m_RandomTimeOffset = 0.0f;
        VerifyText(m_pOwner == nullptr, u"m_pOwner == NULL");
        m_pOwner = owner;
        // Dating the last shot one cooldown back makes IsCoolingDown treat the banks as ready from
        // the start. Fire may still hold a bank back for a moment: with a cooldown of 10 and a
        // drawn spread of 1.1 it wants 11 seconds, and only 10 seem to have passed.
        const float readyTime = Now() - GetCooldown();
        for (BankInfo& bank : m_BankInfos)
        {
            bank.lastFireTime = readyTime;
        }
    }

    // For the first binding only: an existing definition is reported, though it is replaced all
    // the same. Rebind does the same work without the check.
    void IWeapon::SetDefinition(IWeaponDefinition* definition, int index)
    {
        VerifyText(m_def == nullptr, u"m_def == NULL");
        Rebind(definition, index);
    }

    void IWeapon::Rebind(IWeaponDefinition* definition, int index)
    {
        m_def = definition;
        if (m_def != nullptr)
        {
            // The index lives on the definition, not on the weapon, so weapons that share a
            // definition share the index as well. GetBankPoints and the muzzle lookup in
            // FireAtTarget use it to find this weapon's mesh points.
            m_def->m_weaponIndex = index;
        }
    }

    float IWeapon::GetCooldown() const
    {
        // The player is looked up only when the overload below would use it, that is, with a
        // definition and an owner in a galaxy.
        return GetCooldown(m_def != nullptr && m_pOwner != nullptr && m_pOwner->GetGalaxy() != nullptr
                               ? OwnerPlayerOf(m_pOwner)
                               : nullptr);
    }

    // Applies research, then the buffs for the damage type and for weapons in general, then the
    // owner's own multiplier. A base of 10 with a research bonus of 0.25 becomes 8, and a buff
    // multiplier of 0.5 makes that 4. An owner outside a galaxy gets the plain base value.
    float IWeapon::GetCooldown(const IPlayer* player) const
    {
        if (m_def == nullptr)
        {
            return 0.0f;
        }
        float cooldown = m_def->m_PreBuffCooldownTime;
        if (m_pOwner == nullptr || m_pOwner->GetGalaxy() == nullptr)
        {
            return cooldown;
        }
        if (player != nullptr)
        {
            // The research value raises the rate of fire, so the time between shots is divided by
            // its factor, not multiplied.
            cooldown /= Factor(WeaponResearch(*player, Research::WeaponRateOfFireAdjustment, *m_def));
        }
        if (const IBuffContainer* buffs = m_pOwner->GetIBuffContainerPtr())
        {
            cooldown *= buffs->GetFloatModifierAsMultiplier(GetWeaponCooldownModifierType(m_def->m_DamageEnums.m_DamageType));
            cooldown *= buffs->GetFloatModifierAsMultiplier(Mod::WeaponCooldown);
        }
        if (const IWeaponOwner* owner = m_pOwner->GetIWeaponOwnerPtr())
        {
            cooldown *= owner->GetCooldownMultiplier();
        }
        return cooldown;
    }

    float IWeapon::GetDamagePerSecond() const
    {
        return GetDamagePerSecond(m_def != nullptr && m_pOwner != nullptr ? OwnerPlayerOf(m_pOwner) : nullptr);
    }

    float IWeapon::GetDamagePerSecond(const IPlayer* ownerPlayer) const
    {
        if (m_def == nullptr || m_pOwner == nullptr)
        {
            return 0.0f;
        }
        // Total damage of 100 with a research bonus of 0.5 becomes 150; over a cooldown of 5 that
        // is 30 per second.
        float damage = m_def->GetTotalDamage(*m_pOwner, ownerPlayer);
        if (ownerPlayer != nullptr)
        {
            damage *= Factor(WeaponResearch(*ownerPlayer, Research::WeaponDamageAdjustment, *m_def));
        }
        // GetCooldown() would look the player up only for an owner in a
        // galaxy, and GetCooldown(player) reads it only for one.
        const float cooldown = GetCooldown(ownerPlayer);
        // A weapon without a cooldown deals its damage once; no infinite rate.
        return cooldown > 0.0f ? damage / cooldown : 0.0f;
    }

    float IWeapon::GetTravelTime(float distance) const
    {
        // Beams arrive at once, and a speed of 0 or less is treated the same way, which keeps the
        // division below from a zero divisor. Otherwise a distance of 300 at speed 150 takes 2
        // seconds.
        if (m_def == nullptr || m_def->m_WeaponType == WeaponType::Beam || m_def->m_TravelSpeed <= 0.0f)
        {
            return 0.0f;
        }
        return distance / m_def->m_TravelSpeed;
    }

    float IWeapon::GetBeamDuration() const
    {
        return m_def != nullptr && m_def->m_WeaponType == WeaponType::Beam ? m_def->m_Duration : 0.0f;
    }

    bool IWeapon::IsFireConstrained() const
    {
        // Only the research constraint reads the player, so the lookup is skipped for the other
        // kinds.
        const bool needsPlayer = m_def != nullptr && m_pOwner != nullptr &&
                                 m_def->m_FireConstraintType == WeaponAvailabilityType::Research;
        return IsFireConstrained(needsPlayer ? OwnerPlayerOf(m_pOwner) : nullptr);
    }

    // True means the weapon may not fire. A weapon without definition or owner is constrained,
    // while an unknown constraint type is reported and lets it fire.
    bool IWeapon::IsFireConstrained(const IPlayer* player) const
    {
        if (m_def == nullptr || m_pOwner == nullptr)
        {
            return true;
        }
        switch (m_def->m_FireConstraintType)
        {
        case WeaponAvailabilityType::CanAlwaysFire:
            return false;
        case WeaponAvailabilityType::Research:
        {
            // An owner without a player has no research to meet: silent.
            return player == nullptr || !player->ArePrerequisitesMet(m_def->m_ResearchPrerequisites, false, false);
        }
        case WeaponAvailabilityType::StarBaseUpgradeLevel:
            if (!VerifyText(m_pOwner->GetIStarBasePtr() != nullptr, u"GetOwner()->GetIStarBasePtr() != NULL"))
            {
                return true;
            }
            // Only whole levels count: a level of 2.9 is taken as 2, which meets a requirement of
            // 2 but not one of 3.
            return std::floor(StarBaseWeaponLevel(*m_pOwner)) < float(m_def->m_RequiredStarBaseWeaponLevel);
        default:
            VerifyText(false, u"false");
            return false;
        }
    }

    // Gives null when the owner has no mesh points or the weapon's index lies outside them.
    // Callers take that as a bank without points, so the weapon stays silent instead of reading
    // past the list.
    const IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank* IWeapon::GetBankPoints() const
    {
        const IWeaponOwner* owner = m_pOwner != nullptr ? m_pOwner->GetIWeaponOwnerPtr() : nullptr;
        const IWeaponOwnerMeshDefData* points = owner != nullptr ? owner->GetMeshDefData() : nullptr;
        if (points == nullptr || m_def == nullptr || m_def->m_weaponIndex < 0 ||
            m_def->m_weaponIndex >= points->weapons.Size())
        {
            return nullptr;
        }
        return &points->weapons[m_def->m_weaponIndex];
    }

    int IWeapon::GetPointCount(int bank) const
    {
        const IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank* points = GetBankPoints();
        return points != nullptr ? (*points)[bank].GetPointCount() : 0;
    }

    // Tests the target only: fighter permission, range and the arc of at least one bank that has
    // points. Cooldown and fire constraint are not considered, so true does not mean that Fire
    // would shoot now. A target exactly at the range still passes.
    bool IWeapon::CanFireAt(const Entity* target) const
    {
        if (target == nullptr || m_def == nullptr || m_pOwner == nullptr)
        {
            return false;
        }
        if (target->GetIFighterPtr() != nullptr && !m_def->m_CanFireAtFighter)
        {
            return false;
        }
        if (SurfaceDistance(*m_pOwner, *target) > m_def->GetRange(*m_pOwner))
        {
            return false;
        }
        const Vector3 direction = DirectionTo(*m_pOwner, *target);
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            if (GetPointCount(bank) > 0 && IsInFiringArc(OrientationOf(*m_pOwner), bank, direction))
            {
                return true;
            }
        }
        return false;
    }

    // One waiting bank is enough for true. The plain cooldown is used here, without the random
    // spread that Fire applies.
    bool IWeapon::IsCoolingDown() const
    {
        const float cooldown = GetCooldown();
        const float now = Now();
        for (const BankInfo& bank : m_BankInfos)
        {
            if (cooldown > now - bank.lastFireTime)
            {
                return true;
            }
        }
        return false;
    }

    // The return value tells only whether the main target was fired at while the attacker held a
    // user target; shots at other targets still give false. The two output values are carried on,
    // not reset: damage is added to damageDealt, and firstHitTime is set only while it is 0 or
    // less, so the caller must initialise both.
    bool IWeapon::Fire(const BankTargets& bankTargets, float& damageDealt, float& firstHitTime)
    {
        if (m_def == nullptr || m_pOwner == nullptr)
        {
            return false;
        }
        Entity& owner = *m_pOwner;
        const IAttacker* attacker = owner.GetIAttackerPtr();
        const bool holdsUserTarget = attacker != nullptr && attacker->GetUserTarget() != nullptr;
        const Entity* mainTarget = attacker != nullptr ? attacker->GetMainTarget() : nullptr;
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        const float now = Now();
        // Nothing the salvo does changes the owner's figures: they are worked out once.
        const IPlayer* player = OwnerPlayerOf(&owner);
        const float cooldown = GetCooldown(player);
        const float range = m_def->GetRange(owner, player);
        const Matrix33& orientation = OrientationOf(owner);
        DamageDealerFigures dealerFigures = IDamage::GetDealerFigures(&owner, m_def->m_DamageEnums, player);
        const IWeaponOwnerMeshDefData::WeaponPointsInfoPerBank* bankPoints = GetBankPoints();
        const IBuffContainer* ownerBuffs = owner.GetIBuffContainerPtr();
        bool firedAtMainTarget = false;
        DamageInfo damageInfo;
        damageInfo.m_enums = m_def->m_DamageEnums;
        // The offset to the target a range test found serves its arc test.
        Vector3 direction;
        float directionLength = -1.0f;
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            const BankTargetList& targets = bankTargets[bank];
            const int pointCount = bankPoints != nullptr ? (*bankPoints)[bank].GetPointCount() : 0;
            if (targets.IsEmpty() || pointCount == 0)
            {
                continue;
            }
            // Spreads the wait between 0.8 and 1.2 times the cooldown, drawn anew on each call:
            // with a cooldown of 10, a bank that last fired 9 seconds ago shoots if the draw is at
            // most about 0.25. The draw comes before the cooldown test, so a waiting bank uses up
            // a number too; moving it would shift the later draws from this stream.
            const float spread = 0.8f + 0.4f * random.RandomFloat(0.0f, 1.0f);
            if (cooldown * spread > now - m_BankInfos[bank].lastFireTime || IsFireConstrained(player))
            {
                continue;
            }
            // Six points for two targets give three each, 0 to 2 and 3 to 5. Six for four give one
            // each, and the last two stay unused if all four are fired at. With more targets than
            // points the share is held at one.
            const int pointsPerTarget = std::max(1, pointCount / targets.Size());
            int shotPointCount = pointCount;
            const float bankDamage = m_def->GetDamagePerBank(bank, owner, player);
            int first = 0;
            int last = pointsPerTarget - 1;
            for (Entity* target : targets)
            {
                if (target != nullptr && !(target->GetIFighterPtr() != nullptr && !m_def->m_CanFireAtFighter))
                {
                    const float distance = SalvoTargetDistance(owner, *target, direction, directionLength);
                    if (range >= distance && IsInBankArc(orientation, bank, owner, *target, direction, directionLength))
                    {
                        // The bank's damage is split over the points of this run, so each target
                        // is shot at with the full amount: 60 over three points is 20 a shot, and
                        // over six points it is 10.
                        damageInfo.m_damageAmount = bankDamage / float(last - first + 1);
                        FireAtTarget(bank, shotPointCount, owner, *target, distance, damageInfo, dealerFigures,
                                     m_RandomTimeOffset, damageDealt, firstHitTime, first, last);
                        // Buffs acting on a shot may change the owner's player,
                        // figures and mesh.
                        if (ownerBuffs != nullptr && !ownerBuffs->GetWeaponPassiveBuffs().IsEmpty())
                        {
                            // The player read again here also serves the fire constraint and
                            // damage of the banks that follow. Cooldown, range and this bank's
                            // damage keep the values worked out earlier.
                            player = OwnerPlayerOf(&owner);
                            dealerFigures = IDamage::GetDealerFigures(&owner, m_def->m_DamageEnums, player);
                            bankPoints = GetBankPoints();
                            shotPointCount = GetPointCount(bank);
                        }
                        // Set only once a target passed range and arc, so a bank that finds
                        // nothing to shoot at stays ready. The cooldown was tested before this
                        // loop, so the stamp does not stop the bank's remaining targets.
                        m_BankInfos[bank].lastFireTime = now;
                        if (holdsUserTarget && target == mainTarget)
                        {
                            firedAtMainTarget = true;
                        }
                        first += pointsPerTarget;
                    }
                }
                // The end moves on for every target, the start only after one was fired at. A
                // skipped target thus leaves its points to the next: with six points and two
                // targets, skipping the first gives the second points 0 to 5.
                last += pointsPerTarget;
                VerifyText(first <= last, u"startingPointIndex <= endingPointIndex");
            }
        }
        return firedAtMainTarget;
    }

    // Looks up the point count and the dealer's figures for a single run. Fire calls the longer
    // overload instead, so that it need not repeat these lookups for each target.
    void IWeapon::FireAtTarget(int bank, Entity& owner, Entity& target, float distance, const DamageInfo& damageInfo,
                               float timeOffset, float& damageDealt, float& firstHitTime, int startingPointIndex,
                               int endingPointIndex)
    {
        FireAtTarget(bank, GetPointCount(bank), owner, target, distance, damageInfo,
                     IDamage::GetDealerFigures(&owner, damageInfo.m_enums), timeOffset, damageDealt, firstHitTime,
                     startingPointIndex, endingPointIndex);
    }

    // Fires the points from startingPointIndex to endingPointIndex, both included, at one target.
    // The damage in damageInfo is for each shot, not for the whole run.
    void IWeapon::FireAtTarget(int bank, int bankPointCount, Entity& owner, Entity& target, float distance,
                               const DamageInfo& damageInfo, const DamageDealerFigures& dealerFigures,
                               float timeOffset, float& damageDealt, float& firstHitTime, int startingPointIndex,
                               int endingPointIndex)
    {
        if (!VerifyText(startingPointIndex <= endingPointIndex, u"startingPointIndex <= endingPointIndex"))
        {
            return;
        }
        // One past the last point to fire, cut to what the bank has: a run of 3 to 5 in a bank of
        // five points fires 3 and 4.
        const int limit = std::min(endingPointIndex + 1, bankPointCount);
        int start = startingPointIndex;
        if (start == endingPointIndex)
        {
            // Keeps the remainder below from dividing by zero when the bank has no points. A
            // single point past the end is wrapped into the bank: index 3 with two points becomes
            // 3 % 2 = 1.
            if (!VerifyText(limit != 0, u"bankPointCount != 0"))
            {
                return;
            }
            start %= limit;
        }
        IDamage* damage = target.GetIDamagePtr();
        const IWeaponOwner* weaponOwner = owner.GetIWeaponOwnerPtr();
        // The hit record serves only shots that show: it is made for the
        // first of them (at once when there is no shot, for its report).
        std::optional<WeaponEffects::HitInfo> hitInfo;
        auto shownHitInfo = [&]() -> WeaponEffects::HitInfo&
        {
            if (!hitInfo)
            {
                hitInfo.emplace();
                WeaponEffects::InitHitInfo(*hitInfo, &target, limit - start, &owner, m_def->m_SynchronizedTargeting);
            }
            return *hitInfo;
        };
        if (limit - start <= 0)
        {
            shownHitInfo();
        }
        bool anyHit = false;
        float firstImpactDelay = 0.0f;
        const float stagger = m_def->m_PointStaggerDelay;
        const float travelTime = GetTravelTime(distance);
        const float beamDuration = GetBeamDuration();
        // The shots differ only in their delays and rolls: what they need of
        // the target is looked up once.
        IDamage::HitRun hits(&owner, dealerFigures, damageInfo, false, true, true);
        if (damage != nullptr && start < limit)
        {
            damage->PrepareHitRun(hits);
        }
        // Whether a view drew the owner or the target: asked at the first shot that lands.
        std::optional<bool> showsEffects;
        for (int i = start; i < limit; ++i)
        {
            // The delay follows the point's index in the bank, not its place in this run, so runs
            // at different targets stay staggered against each other. With a stagger of 0.1 and no
            // offset, a run starting at point 3 begins after 0.3 seconds; a travel time of 2 makes
            // the impact delay 2.3.
            const float delay = stagger * float(i) + timeOffset;
            const float impactDelay = travelTime + delay;
            bool hullHit = false;
            bool shieldsHit = false;
            if (damage != nullptr)
            {
                damage->ReceiveHit(&hullHit, &shieldsHit, hits, impactDelay, beamDuration);
            }
            // A shot that touched neither hull nor shields adds no damage, effect or buff event. A
            // target without a damage part leaves both flags false and ends up here each time.
            if (!hullHit && !shieldsHit)
            {
                continue;
            }
            // Zero or less means no hit so far, so the first landed shot across all runs sets it.
            // The time stored is when the shot is fired, without its impact delay.
            if (firstHitTime <= 0.0f)
            {
                firstHitTime = Now();
            }
            // Adds the nominal amount of the shot, whatever the target made of it.
            damageDealt += damageInfo.m_damageAmount;
            // Points staggered closer than the window share one muzzle sound.
            const bool playsMuzzleSound =
                i == 0 || (stagger > 0.0f && (stagger > MUZZLE_SOUND_WINDOW ||
                                              std::floor(float(i) * stagger / MUZZLE_SOUND_WINDOW) - 1.0f !=
                                                  std::floor(float(i - 1) * stagger / MUZZLE_SOUND_WINDOW)));
            if (!showsEffects)
            {
                showsEffects = ShowsEffects(owner, target);
            }
            // Only the visuals depend on this; damage and the buff event are the same whether or
            // not the fight is on screen.
            if (*showsEffects && weaponOwner != nullptr)
            {
                WeaponEffects::HitInfo& shown = shownHitInfo();
                WeaponEffects::ChooseImpactPoint(shown, shieldsHit);
                PointInfo muzzle;
                weaponOwner->GetWeaponPoint(m_def->m_weaponIndex, bank, i, muzzle);
                VerifyText(Math::IsNear(muzzle.rot.GetCross().GetLength(), 1.0f, 0.2f),
                           u"Vector3::IsNormalized(m_orientation.GetCross())");
                WeaponEffects::FireRecord record;
                WeaponEffects::InitFireRecord(record, m_def->m_weaponEffectsDef, &owner, &target, hullHit, shieldsHit,
                                              &shown, muzzle.pos, muzzle.rot, delay, m_def->m_TravelSpeed,
                                              beamDuration, nullptr, playsMuzzleSound, false);
                WeaponEffects::SpawnWeaponEffects(record);
            }
            if (!anyHit)
            {
                // Keeps the delay of the first shot that landed, which may not be the first point
                // fired.
                firstImpactDelay = impactDelay;
                anyHit = true;
            }
        }
        if (anyHit)
        {
            if (IBuffContainer* buffs = owner.GetIBuffContainerPtr())
            {
                VerifyText(m_def->m_DamageEnums.m_WeaponClassType != WeaponClassType::Invalid,
                           u"weaponClass != WeaponClassType::Invalid");
                // Called once for the run, after its last shot, so what the buffs change cannot
                // alter shots of this run. Fire reads the owner's figures again afterwards for
                // that reason.
                buffs->OnWeaponFired(&target, m_def->m_DamageEnums.m_WeaponClassType, firstImpactDelay);
            }
        }
    }

    bool IWeapon::ShowsEffects(const Entity& owner, const Entity& target) const
    {
        // Missiles always show; beams and projectiles only where a view drew
        // the owner or the target in its latest frame.
        return m_def->m_WeaponType == WeaponType::Missile || WeaponEffects::IsDrawnThisFrame(&owner, &target);
    }

    // One body for saving and loading keeps the order of the entries the same in both. Reading
    // needs the address of the member to fill in the owner, while writing only needs a read-only
    // view of a local copy.
    template <class IO>
    void IWeapon::Transfer(IO& io)
    {
        Entity* owner = m_pOwner;
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr pointer(u"entityID", &m_pOwner);
            io.Object(u"owner", pointer);
        }
        else
        {
            ArchivableEntityPtr pointer(u"entityID", &std::as_const(owner));
            io.Object(u"owner", pointer);
        }
        io.Counted(u"bankCount", u"bank", m_BankInfos);
        io.Float(u"RandomTimeOffset", m_RandomTimeOffset);
    }

    void IWeapon::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Transfer cannot be const because it also loads; the cast relies on its writing branch
        // leaving the weapon's members alone.
        const_cast<IWeapon*>(this)->Transfer(io);
    }

    void IWeapon::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Covers the owner, the bank times and the offset, the state that Transfer archives, so a
    // field added there would belong here too. A missing owner counts as 0, and the unsigned sum
    // wraps on overflow.
    uint32_t IWeapon::GetCheckSum() const
    {
        uint32_t sum = m_pOwner != nullptr ? uint32_t(m_pOwner->GetEntityID()) : 0u;
        for (const BankInfo& bank : m_BankInfos)
        {
            sum += CalculateCheckSum(bank.lastFireTime);
        }
        return sum + CalculateCheckSum(m_RandomTimeOffset);
    }
}
