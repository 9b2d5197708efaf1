/*
 * Turns one fire record into flashes, travelling effects, impacts and sounds. A caller resets a
 * HitInfo with InitHitInfo and settles its impact with ChooseImpactPoint or, without a firing
 * entity, SetImpactFromBasis. It then fills a FireRecord that points at the HitInfo and the
 * weapon's def, and passes it to SpawnWeaponEffects. That asks PlanBurst for a schedule and hands
 * each planned shot to the effect systems with its delay. The HitInfo is shared by pointer, and
 * its firstCalculation flag tells whether an impact has been settled yet.
 */
#include "Game/Entity/Support/WeaponEffects.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/BeamEffect.h"
#include "Game/Render/Effect/BeamEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/LinearPathEffectSpawnInfo.h"
#include "Game/Render/Effect/MissileEffectSpawnInfo.h"
#include "Game/Render/Effect/ShieldEffectSpawnInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // A null entity counts as being released, so callers need one test before spawning. An
        // entity without a galaxy counts as alive.
        bool IsBeingReleased(const Entity* entity)
        {
            const Galaxy* galaxy = entity != nullptr ? entity->GetGalaxy() : nullptr;
            return entity == nullptr || (galaxy != nullptr && galaxy->IsEntityBeingReleased(*entity));
        }

        // Takes the render interface's basis if there is one, then the spatial basis, then a
        // default-constructed one, so the caller needs no null check.
        const GalaxyBasis& RenderBasisOf(const Entity& entity)
        {
            // Static because the function returns a reference; an ordinary local would dangle.
            static const GalaxyBasis none;
            if (const IRender* render = entity.GetIRenderPtr())
            {
                return render->GetRenderBasis();
            }
            const ISpatial* spatial = entity.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetBasis() : none;
        }

        // A shield hit looks at the shield mesh alone: a target without IShield fails the check
        // and gives null, with no fallback to the hull mesh. ChooseImpactPoint copes with a null
        // result.
        const Mesh* MeshOf(const Entity& target, bool shieldsHit)
        {
            if (shieldsHit)
            {
                const IShield* shield = target.GetIShieldPtr();
                return VerifyText(shield != nullptr, u"target->GetIShieldPtr() != NULL") ? shield->GetShieldMesh()
                                                                                         : nullptr;
            }
            const IMesh* mesh = target.GetIMeshPtr();
            return mesh != nullptr ? mesh->GetMesh() : nullptr;
        }

        // An empty list gives an empty name and is not asked for its next ID.
        const char16_t* NextSound(const SoundIDVector& sounds)
        {
            // The turn through the list is presentation: the record's cursor
            // moves, nothing it says changes.
            SoundIDVector& turning = const_cast<SoundIDVector&>(sounds);
            return turning.Size() > 0 ? turning.GetNextSoundID().GetName() : u"";
        }

        // Returns the reference itself, not the definition behind it, because the spawn infos take
        // a reference. Null means the name does not resolve: the missile case passes that null on,
        // the other uses skip the effect.
        const ParticleSimulationDefinitionRef* Resolved(const ParticleSimulationDefinitionRef& name)
        {
            return name.Resolve() != nullptr ? &name : nullptr;
        }

        // The game's constants list a few looks and sounds for a critical
        // hit; which one shows is presentation, drawn from the visual stream.
        void SpawnCriticalHitEffect(Entity& target, const WeaponEffects::HitInfo& hit, float delay)
        {
            const Galaxy* galaxy = target.GetGalaxy();
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            const int effectCount = constants != nullptr ? constants->GetNumCriticalHitEffects() : 0;
            // Missing constants give a count of 0, so this return also guards the constants
            // pointer used below.
            if (effectCount <= 0 || IsBeingReleased(&target))
            {
                return;
            }
            RandomStream& visual = g_Core.GetRandomStream();
            // The index is clamped to the last entry, so that a draw equal to the count would stay
            // in range: with 3 effects, 3 becomes 2.
            const ParticleSimulationDefinitionRef* effect =
                constants->GetCriticalHitEffect(std::min(visual.RandomIndex(effectCount), effectCount - 1));
            const int soundCount = constants->GetNumCriticalHitEffectSounds();
            const char16_t* sound =
                soundCount > 0
                    ? constants->GetCriticalHitEffectSound(std::min(visual.RandomIndex(soundCount), soundCount - 1))
                    : u"";
            // The sound travels inside the effect's spawn info, so without an effect there is
            // nothing to carry it.
            if (effect == nullptr)
            {
                return;
            }
            AttachedEffectSpawnInfo info;
            info.Init(hit.impactOffset, 0, effect, &target, hit.impactOrientation, sound);
            g_AttachedWeaponsCriticalEffectSystem.CreateEffect(delay, info);
        }
    }

    // A hit count of 0 or less is accepted only with synchronized targeting, where one point
    // serves every shot.
    void WeaponEffects::InitHitInfo(HitInfo& info, Entity* target, int hitCount, Entity* targetter,
                                    bool synchronizedTargeting)
    {
        VerifyText(hitCount > 0 || synchronizedTargeting, u"hitCount > 0");
        // Starting over from defaults drops the impact of an earlier salvo and sets
        // firstCalculation again, so a reused record gets a new point even with synchronized
        // targeting.
        info = HitInfo();
        info.targetter = targetter;
        info.target = target;
        info.hitCount = hitCount;
        info.synchronizedTargeting = synchronizedTargeting;
        const ISpatial* targetSpatial = target != nullptr ? target->GetISpatialPtr() : nullptr;
        const ISpatial* shooterSpatial = targetter != nullptr ? targetter->GetISpatialPtr() : nullptr;
        // A negative dot product means that the two first rows are more than 90 degrees apart.
        // Perpendicular rows give 0 and leave reverse false, as does a missing entity or spatial
        // interface.
        if (targetSpatial != nullptr && shooterSpatial != nullptr)
        {
            info.reverse = Vector3::Dot(targetSpatial->GetOrientation().GetRow(0),
                                        shooterSpatial->GetOrientation().GetRow(0)) < 0.0f;
        }
    }

    // Picks a random vertex of the struck mesh and stores its position and normal as the impact.
    // Without a targetter or a target it returns before writing anything, so firstCalculation
    // keeps its value.
    void WeaponEffects::ChooseImpactPoint(HitInfo& info, bool shieldsHit)
    {
        if (!VerifyText(info.targetter != nullptr, u"targetter != NULL") || info.target == nullptr)
        {
            return;
        }
        // Later shots of a synchronized salvo keep the first point and draw nothing from the
        // random stream.
        if (info.synchronizedTargeting && !info.firstCalculation)
        {
            return;
        }
        // Used when the target has no mesh or the mesh has no vertices: a point 100 units along
        // local x, facing the same way. It passes the length check below, so the impact is still
        // usable.
        Vector3 position(100.0f, 0.0f, 0.0f);
        Vector3 normal(1.0f, 0.0f, 0.0f);
        const Mesh* mesh = MeshOf(*info.target, shieldsHit);
        const int vertexCount = mesh != nullptr ? mesh->GetData().GetVertices().Size() : 0;
        if (vertexCount > 0)
        {
            const int index = g_Core.GetRandomStream().RandomIndex(vertexCount);
            position = mesh->GetData().GetVertices()[index].m_Position;
            normal = mesh->GetData().GetVertices()[index].m_Normal;
        }
        else if (mesh != nullptr)
        {
            // Only a mock mesh or a mock mesh system is expected to have no vertices; the default
            // point above then stands.
            VerifyText(g_MeshSystem.IsMock() || mesh->IsMock(), u"g_MeshSystem.IsMock()");
        }
        VerifyText(position.GetLength() > 0.01f, u"vertexPosition.GetLength() > 0.01f");
        // Kept in local space: SpawnWeaponEffects applies the target's basis to it, so the impact
        // follows the target's pose when the effects are spawned, not when the point was chosen.
        info.impactOffset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, position);
        // A zero-length normal cannot be normalized, so the x axis replaces it.
        const Vector3 forward = normal.GetLengthSquared() > 0.0f ? normal.GetNormalized() : Vector3(1.0f, 0.0f, 0.0f);
        // Up must not be nearly parallel to forward, or the two would not define an orientation.
        // Forward (0, 1, 0) exceeds 0.99 in y and takes the x axis as up; forward (0.6, 0.8, 0)
        // keeps the y axis.
        const Vector3 up = std::abs(forward.y) > 0.99f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
        info.impactOrientation =
            GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Matrix33::CreateOrientation(forward, up));
        info.firstCalculation = false;
    }

    // Expects a HitInfo without a targetter. Of the basis only the orientation is used; the offset
    // is stored as given. Clearing firstCalculation marks the impact as settled for
    // SpawnWeaponEffects.
    void WeaponEffects::SetImpactFromBasis(const GalaxyBasis& basis, HitInfo& info, const GalaxyPositionOffset& offset)
    {
        VerifyText(info.targetter == nullptr, u"targetter == NULL");
        info.impactOffset = offset;
        info.impactOrientation = GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, basis.m_Orientation);
        info.firstCalculation = false;
    }

    // Keeps the addresses of def, hitInfo and createdBeam, so all three must live until
    // SpawnWeaponEffects has run on the record.
    void WeaponEffects::InitFireRecord(FireRecord& record, const WeaponEffectsDef& def, Entity* targetter,
                                       Entity* target, bool hullHit, bool shieldsHit, HitInfo* hitInfo,
                                       const Vector3& muzzleOffset, const Matrix33& muzzleOrientation,
                                       float startDelay, float travelSpeed, float beamDuration,
                                       BeamEffect** createdBeam, bool allowMuzzleSound, bool startsAtTarget)
    {
        record.def = &def;
        record.targetter = targetter;
        record.target = target;
        record.hullHit = hullHit;
        record.shieldsHit = shieldsHit;
        record.hitInfo = hitInfo;
        record.muzzleOffset = muzzleOffset;
        record.muzzleOrientation = muzzleOrientation;
        record.startDelay = startDelay;
        record.travelSpeed = travelSpeed;
        record.beamDuration = beamDuration;
        record.createdBeam = createdBeam;
        // Cleared here because SpawnWeaponEffects writes the pointer only when a beam was created;
        // for a missile, or a target being released, the caller then reads null.
        if (createdBeam != nullptr)
        {
            *createdBeam = nullptr;
        }
        record.allowMuzzleSound = allowMuzzleSound;
        record.startsAtTarget = startsAtTarget;
    }

    bool WeaponEffects::IsDrawnThisFrame(const Entity* a, const Entity* b)
    {
        return EffectCulling::IsMarked(EffectCulling::Mark::Visible, a, b);
    }

    // SpawnWeaponEffects does not ask this itself, so a caller that wants to skip undrawn shots
    // must test the record first.
    bool WeaponEffects::IsVisible(const FireRecord& record)
    {
        if (record.def == nullptr)
        {
            return false;
        }
        return record.def->weaponType == WeaponType::Missile || IsDrawnThisFrame(record.targetter, record.target);
    }

    // Works out the muzzle and impact once, then runs through the planned shots. The whole burst
    // therefore shares the poses read here; only the delay and the flags differ from shot to shot.
    void WeaponEffects::SpawnWeaponEffects(const FireRecord& record)
    {
        if (record.def == nullptr || record.target == nullptr || record.hitInfo == nullptr)
        {
            return;
        }
        const WeaponEffectsDef& def = *record.def;
        Entity* target = record.target;
        // For effects that start at the target, the muzzle offset, the basis and the attachment
        // all refer to the target, so the targetter may be null.
        Entity* source = record.startsAtTarget ? record.target : record.targetter;
        if (!VerifyText(source != nullptr, u"source != NULL"))
        {
            return;
        }
        const ParticleSimulationDefinition* hit = def.hitEffectName.Resolve();
        // An unresolved hit effect gives a life time of 0, so PlanBurst does not space the hits;
        // the effect itself is then skipped below by Resolved.
        const float hitLifetime = hit != nullptr ? hit->m_TotalLifeTime : 0.0f;
        const std::vector<Shot> shots =
            PlanBurst(def, target, record.hullHit, record.shieldsHit, record.startDelay, hitLifetime,
                      record.allowMuzzleSound);
        // ChooseImpactPoint or SetImpactFromBasis must have run on this HitInfo; otherwise
        // impactOffset still holds its default.
        VerifyText(!record.hitInfo->firstCalculation, u"!firstCalculation");
        // The muzzle, in the galaxy: the source's render basis places it; all
        // but missiles aim at the impact point.
        const GalaxyBasis& sourceBasis = RenderBasisOf(*source);
        const GalaxyBasis& targetBasis = RenderBasisOf(*target);
        const GalaxyPosition muzzle = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, record.muzzleOffset)
                                          .GetPosition(sourceBasis.m_Position, sourceBasis.m_Orientation);
        const GalaxyPosition impact =
            record.hitInfo->impactOffset.GetPosition(targetBasis.m_Position, targetBasis.m_Orientation);
        Matrix33 muzzleOrientation = record.muzzleOrientation * sourceBasis.m_Orientation;
        if (def.weaponType != WeaponType::Missile)
        {
            const Vector3 aim = muzzle.GetVectorTo(impact);
            // When muzzle and impact coincide there is no direction to normalize, so the muzzle's
            // own orientation stays.
            if (aim.GetLengthSquared() > 0.0f)
            {
                muzzleOrientation = Matrix33::CreateOrientation(aim.GetNormalized(), sourceBasis.m_Orientation.GetUp());
            }
        }
        const GalaxyPositionOffset muzzleOffset(GalaxyPositionOffset::LOCAL_SPACE, record.muzzleOffset);
        // The source basis is already worked in, hence galaxy space here, while the muzzle offset
        // stays local to the source.
        const GalaxyOrientation muzzleInWorld(GalaxyOrientation::GALAXY_SPACE, muzzleOrientation);
        for (const Shot& shot : shots)
        {
            // The muzzle sound is carried by this effect, so when the name does not resolve, the
            // sound is left out as well.
            if (const ParticleSimulationDefinitionRef* muzzleEffect = Resolved(def.muzzleEffectName))
            {
                if (!IsBeingReleased(source))
                {
                    AttachedEffectSpawnInfo info;
                    // A silent shot passes an empty name and leaves the sound list's cursor where
                    // it is.
                    info.Init(muzzleOffset, 0, muzzleEffect, source, muzzleInWorld,
                              shot.playsMuzzleSound ? NextSound(def.muzzleSounds) : u"");
                    g_AttachedWeaponsFireEffectSystem.CreateEffect(shot.delay, info);
                }
            }
            // Becomes true only if an effect was really created, not merely because the weapon
            // type has one; the impact delay below depends on it.
            bool travelling = false;
            switch (def.weaponType)
            {
            case WeaponType::Beam:
            {
                BeamEffectSpawnInfo info;
                info.Init(def.beamGlowTextureName.Get(), def.beamCoreTextureName.Get(), def.beamGlowColor,
                          def.beamCoreColor, def.beamWidth, source, muzzleOffset, target, record.hitInfo->impactOffset,
                          record.beamDuration, NextSound(def.beamEffectSounds), def.beamTilingRate);
                // The beam joins both entities, so either one being released is enough to suppress
                // it.
                BeamEffect* beam = IsBeingReleased(source) || IsBeingReleased(target)
                                       ? nullptr
                                       : g_BeamEffectSystem.CreateEffect(shot.delay, info);
                // Each beam of a burst overwrites the one before, so the caller ends up with the
                // last beam created.
                if (record.createdBeam != nullptr && beam != nullptr)
                {
                    *record.createdBeam = beam;
                }
                travelling = beam != nullptr;
                break;
            }
            case WeaponType::Missile:
            {
                MissileEffectSpawnInfo info;
                info.Init(Resolved(def.missileTravelEffectName), source, target, muzzleOffset, muzzleInWorld,
                          record.hitInfo->impactOffset, def.missileStartTurningDistance, def.missileSlowTurnRate,
                          def.missileMaxSlowTurnTime, record.travelSpeed);
                // The release tests stand first so that short-circuiting keeps CreateEffect from
                // being called for an entity on its way out.
                travelling = !IsBeingReleased(source) && !IsBeingReleased(target) &&
                             g_MissileEffectSystem.CreateEffect(shot.delay, info) != nullptr;
                break;
            }
            case WeaponType::Projectile:
                if (const ParticleSimulationDefinitionRef* travel = Resolved(def.projectileTravelEffectName))
                {
                    GalaxyPosition end = impact;
                    const ILinearVelocity* velocity = target->GetILinearVelocityPtr();
                    const float distance = muzzle.GetVectorTo(impact).GetLength();
                    // Leads a moving target by flight time plus the shot's delay: at distance
                    // 1000, speed 500 and delay 0.5, the end point moves by 2.5 seconds of target
                    // velocity. The flight time uses the distance to the unmoved impact and is not
                    // solved again. A speed of 0 would divide by zero, so it gets no lead.
                    if (velocity != nullptr && record.travelSpeed > 0.0f)
                    {
                        end += velocity->GetLinearVelocity() * (distance / record.travelSpeed + shot.delay);
                    }
                    LinearPathEffectSpawnInfo info;
                    info.Init(travel, source, target, muzzleOffset, end, muzzleInWorld, record.travelSpeed, true);
                    travelling = !IsBeingReleased(source) && !IsBeingReleased(target) &&
                                 g_LinearPathEffectSystem.CreateEffect(shot.delay, info) != nullptr;
                }
                break;
            default:
                break;
            }
            // A travelling effect shows the impact itself on arrival.
            const float impactDelay = travelling ? 0.0f : shot.delay;
            if (shot.showsHit && !IsBeingReleased(target))
            {
                if (const ParticleSimulationDefinitionRef* hitEffect = Resolved(def.hitEffectName))
                {
                    AttachedEffectSpawnInfo info;
                    info.Init(record.hitInfo->impactOffset, 0, hitEffect, target, record.hitInfo->impactOrientation,
                              NextSound(def.hitHullEffectSounds));
                    g_AttachedWeaponsHitEffectSystem.CreateEffect(impactDelay, info);
                }
            }
            if (shot.showsShieldImpact && !IsBeingReleased(target))
            {
                ShieldEffectSpawnInfo info;
                info.Init(target, record.hitInfo->impactOffset.GetOffsetVector(targetBasis.m_Orientation), 0.0f,
                          NextSound(def.hitShieldsEffectSounds));
                g_ShieldEffectSystem.CreateEffect(impactDelay, info);
            }
            // Besides the one-off effect, a critical shot asks the target's IDamage for a
            // persistent damage effect at the same impact.
            if (shot.showsCriticalHit)
            {
                SpawnCriticalHitEffect(*target, *record.hitInfo, impactDelay);
                if (IDamage* damage = target->GetIDamagePtr())
                {
                    damage->SpawnPersistentDamageEffect(impactDelay, nullptr, record.hitInfo->impactOffset,
                                                        record.hitInfo->impactOrientation);
                }
            }
        }
    }

    float WeaponEffects::GetCriticalHitChance(const Entity& target)
    {
        const IDamage* damage = target.GetIDamagePtr();
        if (damage == nullptr)
        {
            return 0.05f;
        }
        const float maximum = damage->GetMaxHullPoints(target.GetGalaxy());
        const float hullShare = maximum > 0.0f ? damage->GetCurrentHullPoints() / maximum : 1.0f;
        // At 40 of 100 hull points the share is 0.4 and the chance 0.25 x 0.6 = 0.15. The floor of
        // 0.05 applies until more than a fifth of the hull is lost.
        return std::max(0.05f, 0.25f * (1.0f - hullShare));
    }

    // Only plans and creates no effects. The random stream is used just for the critical hit, so a
    // burst that misses the hull, or whose target has no IDamage, is planned without a draw.
    std::vector<WeaponEffects::Shot> WeaponEffects::PlanBurst(const WeaponEffectsDef& def, const Entity* target,
                                                              bool hullHit, bool shieldsHit, float startDelay,
                                                              float hitEffectLifetime, bool allowMuzzleSound)
    {
        RandomStream& visual = g_Core.GetRandomStream();
        const int burstCount = int(def.burstCount);
        // Matches no shot index, so without a successful draw no shot is critical.
        int criticalShot = -1;
        if (hullHit && target != nullptr && target->GetIDamagePtr() != nullptr)
        {
            // The chance is drawn before burstCount is tested, so even an empty burst uses up one
            // value of the stream.
            if (visual.RandomFloat(0.0f, 1.0f) < GetCriticalHitChance(*target) && burstCount > 0)
            {
                criticalShot = std::min(visual.RandomIndex(burstCount), burstCount - 1);
            }
        }
        // An empty burst gives an empty plan. The max matters because an unsigned count too large
        // for int can turn negative in the cast, which size_t would make enormous.
        std::vector<Shot> shots(size_t(std::max(0, burstCount)));
        // Both accumulators start at their full spacing, so that the first shot already qualifies.
        float hitAccumulator = hitEffectLifetime;
        float shieldAccumulator = SHIELD_IMPACT_SPACING;
        float muzzleSoundTimer = 0.0f;
        // The floor of 0.1 matters for a burstDelay of 0: the timer then never runs down after the
        // first shot, and the burst sounds once instead of once per shot.
        const float respawn = def.muzzleSoundMinRespawnTime > 0.1f ? def.muzzleSoundMinRespawnTime : 0.1f;
        for (int b = 0; b < burstCount; ++b)
        {
            Shot& shot = shots[size_t(b)];
            // With a burstDelay of 0.25 and a startDelay of 1, the first three shots start at 1,
            // 1.25 and 1.5.
            shot.delay = float(b) * def.burstDelay + startDelay;
            shot.showsCriticalHit = b == criticalShot;
            // With a life time of 1 and a burstDelay of 0.4 the accumulator reads 1, 0.4, 0.8,
            // 1.2, so shots 0 and 3 show the hit. It restarts from 0, dropping the excess. Neither
            // hullHit nor shieldsHit plays a part.
            if (hitAccumulator >= hitEffectLifetime)
            {
                shot.showsHit = true;
                hitAccumulator = 0.0f;
            }
            if (shieldsHit && shieldAccumulator >= SHIELD_IMPACT_SPACING)
            {
                shot.showsShieldImpact = true;
                shieldAccumulator = 0.0f;
            }
            hitAccumulator += def.burstDelay;
            shieldAccumulator += def.burstDelay;
            if (allowMuzzleSound)
            {
                // Counting down before the test lets the first shot sound. With a burstDelay of
                // 0.25 and a respawn of 0.5 the timer reads -0.25, 0.25, 0, so shots 0 and 2 play.
                muzzleSoundTimer -= def.burstDelay;
                if (muzzleSoundTimer <= 0.0f)
                {
                    shot.playsMuzzleSound = true;
                    muzzleSoundTimer = respawn;
                }
            }
        }
        return shots;
    }
}
