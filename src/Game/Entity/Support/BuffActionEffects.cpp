/*
 * Plays the particles, sounds and weapon effects of buff instant actions. An action's own effect
 * is attached to one entity or scattered around its owner, while a weapon effect runs between a
 * targetter and a target. For the latter, GetWeaponEffectSpawnPoint picks an offset and
 * orientation, each tagged with its space, and SpawnInstantActionWeaponEffect takes such a pair,
 * works out the impact and fires a record. The choice of origin entity, target or targetter, has
 * to be the same in all these steps. Persistent effects and beams are handed to the caller's
 * BuffReferenceToEffect.
 */
#include "Game/Entity/Support/BuffActionEffects.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshRecords.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/WeaponEffects.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/BuffFinishCondition.h"
#include "Game/Render/Effect/BeamEffect.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/SoundAtEntity.h"

namespace Kvar
{
    namespace
    {
        // 55 degrees around the way to the origin.
        constexpr float PLANET_IMPACT_VARIANCE = 0.9599310f;

        // A negative level counts as level 0, so -1 gives 0 while 2 stays 2, and GetValue is not
        // asked for a negative level.
        int LevelOf(const BuffInstantActionParams& params) { return params.level < 0 ? 0 : params.level; }

        bool IsBeingReleased(const Entity& entity)
        {
            // An entity without a galaxy answers false, so callers go on and create their effect.
            const Galaxy* galaxy = entity.GetGalaxy();
            return galaxy != nullptr && galaxy->IsEntityBeingReleased(entity);
        }

        // The definition keeps the lookup's cache in the reference it owns;
        // the lookup changes nothing the action says.
        const ParticleSimulationDefinitionRef* EffectFor(const Entity& entity, const BuffEffectInfo& effectInfo)
        {
            // Capital ships and planet modules take the large effect, everything else the small
            // one. Neither stands in for the other when its name does not resolve.
            const bool large = entity.GetICapitalShipPtr() != nullptr || entity.GetIPlanetModulePtr() != nullptr;
            auto& name = const_cast<ParticleSimulationDefinitionRef&>(large ? effectInfo.largeEffectName
                                                                            : effectInfo.smallEffectName);
            // The pointer leads into effectInfo itself, so it is good only as long as the action's
            // definition. NULL means there are no particles to show.
            return name.Resolve() != nullptr ? &name : nullptr;
        }

        const MeshPoint* AttachPoint(const Entity& entity, const BuffEffectAttachInfo& attachInfo, int n)
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            const IMesh* mesh = entity.GetIMeshPtr();
            const Mesh* loaded = mesh != nullptr ? mesh->GetMesh() : nullptr;
            // The buff container picks the point but needs the loaded mesh to find it, so NULL
            // comes back when either is absent.
            return buffs != nullptr && loaded != nullptr ? buffs->GetAttachPoint(*loaded, attachInfo, n) : nullptr;
        }


        // The count comes from the buff container alone, without a look at the mesh. A positive
        // count can therefore still be followed by a NULL from AttachPoint, and callers must test
        // both.
        int AttachPointCount(const Entity& entity, const BuffEffectAttachInfo& attachInfo)
        {
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            return buffs != nullptr ? buffs->GetNumAttachPoints(attachInfo) : 0;
        }

        Vector3 UpOfOrbitBody(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            const Entity* body = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true)
                                                  : nullptr;
            const ISpatial* spatial = body != nullptr ? body->GetISpatialPtr() : nullptr;
            // Without a spatial orbit body above the entity, plain +Y stands in, so the caller
            // always has a usable axis to deviate from.
            return spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
        }
    }

    const MeshPoint* GetFirstAttachPoint(const Entity& entity, const BuffEffectAttachInfo& attachInfo)
    {
        return AttachPointCount(entity, attachInfo) > 0 ? AttachPoint(entity, attachInfo, 0) : nullptr;
    }

    void PlayInstantActionEffect(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                 const BuffEffectInfo& effectInfo, Entity* entity, bool persistent)
    {
        // The owner only decides whether anything plays: actions owned by fighters show and sound
        // nothing. The effect itself goes on the entity passed in, which may be another one.
        if (params.owner == nullptr || params.owner->GetIFighterPtr() != nullptr || entity == nullptr)
        {
            return;
        }
        // The zero local offset puts the effect at the entity's own position, and it stays in
        // force when no attach point is found.
        GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
        GalaxyOrientation orientation(GalaxyOrientation::LOCAL_SPACE, Matrix33());
        if (const MeshPoint* point = GetFirstAttachPoint(*entity, effectInfo.effectAttachInfo))
        {
            offset.m_Offset = point->m_Position;
            orientation.m_Orientation = point->m_Orientation;
        }
        AttachedEffect* created = nullptr;
        if (const ParticleSimulationDefinitionRef* definition = EffectFor(*entity, effectInfo))
        {
            AttachedEffectSpawnInfo spawnInfo;
            spawnInfo.Init(offset, persistent ? 1 : 0, definition, entity, orientation,
                           effectInfo.soundID.GetName());
            // The spawn info refers to this entity, so no effect is created once the entity is
            // being released.
            if (!IsBeingReleased(*entity))
            {
                created = g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
            }
        }
        // created is still NULL when the definition did not resolve or the entity is being
        // released; the reference then keeps whatever it held before.
        if (persistent && created != nullptr)
        {
            effectReference.HoldAttachedEffect(created);
        }
        // A one-shot sound does not depend on the particles, so an action with a sound and no
        // resolvable effect is still heard. The sound of a persistent action is passed on only
        // through the spawn info.
        if (!persistent && !effectInfo.soundID.IsEmpty())
        {
            PlaySoundAtEntity(effectInfo.soundID.GetName(), entity, offset);
        }
    }

    void GetWeaponEffectSpawnPoint(GalaxyPositionOffset& offset, GalaxyOrientation& orientation,
                                   const Entity* targetter, const Entity* target, const BuffInstantAction& action,
                                   bool deterministic)
    {
        // Each draw below advances the chosen stream. With the deterministic one, a change in the
        // number or order of draws changes what every later user of that stream gets.
        RandomStream& random = deterministic ? g_Core.GetDeterministicRandomStream() : g_Core.GetRandomStream();
        // These zero galaxy space values are what the caller receives from each early return
        // below, so the outputs are defined even when no point is found.
        offset = GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, Vector3());
        orientation = GalaxyOrientation(GalaxyOrientation::GALAXY_SPACE, Matrix33());
        if (targetter == nullptr || target == nullptr || !action.hasWeaponEffects)
        {
            return;
        }
        switch (action.weaponEffectOriginType)
        {
        case WeaponEffectOriginType::Targetter:
        {
            const int count = AttachPointCount(*targetter, action.weaponEffectAttachInfo);
            if (count <= 0)
            {
                return;
            }
            // The index is drawn before AttachPoint looks for the mesh, so the stream advances
            // equally whether or not a mesh is loaded. If the point is NULL, the defaults above
            // remain.
            if (const MeshPoint* point = AttachPoint(*targetter, action.weaponEffectAttachInfo, random.RandomIndex(count)))
            {
                offset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point->m_Position);
                orientation = GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, point->m_Orientation);
            }
            return;
        }
        case WeaponEffectOriginType::Target:
        {
            const TargetCentricEffectPointSpawnInfo& spawn = action.targetCentricEffectPointSpawnInfo;
            float radius = random.RandomFloat(spawn.minRadius, spawn.maxRadius);
            switch (action.weaponEffectImpactOffsetType)
            {
            case WeaponEffectImpactOffsetType::Center:
                break;
            case WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius:
            case WeaponEffectImpactOffsetType::RandomMesh:
            case WeaponEffectImpactOffsetType::RandomSpatialRadius:
            {
                // For these three types the drawn radius counts from the target's edge instead of
                // its centre: a draw of 80 on a target of radius 300 gives 380, where Center would
                // keep 80.
                const ISpatial* spatial = target->GetISpatialPtr();
                radius += spatial != nullptr ? spatial->GetRadius() : 0.0f;
                break;
            }
            default:
                // An unknown impact type is reported, but the effect still starts at the drawn
                // radius. An unknown spawn type further down leaves the zero offset instead.
                VerifyText(false, u"false");
                break;
            }
            Vector3 direction;
            int space = GalaxyPositionOffset::LOCAL_SPACE;
            switch (spawn.spawnType)
            {
            case RandomSpawnType::CompletelyRandom:
                direction.RandomDirection(random);
                break;
            case RandomSpawnType::RandomFromUp:
                // The up axis is already in galaxy coordinates, so the result must be tagged as
                // galaxy space. Left as local, it would be turned a second time by the target's
                // orientation.
                direction = random.GetRandomDeviation(UpOfOrbitBody(*target), spawn.angleVariance);
                space = GalaxyPositionOffset::GALAXY_SPACE;
                break;
            default:
                VerifyText(false, u"false");
                return;
            }
            // The effect faces the target.
            offset = GalaxyPositionOffset(space, direction * radius);
            // The direction runs from the target outward, hence the minus sign. With direction (0,
            // 0, 1) and radius 380 the effect stands at (0, 0, 380) and looks along (0, 0, -1).
            orientation = GalaxyOrientation(space, Matrix33::CreateOrientation(-direction, Vector3(0.0f, 1.0f, 0.0f)));
            return;
        }
        default:
            VerifyText(false, u"false");
            return;
        }
    }

    GalaxyPosition GetWeaponEffectSpawnPosition(const GalaxyPositionOffset& offset, const Entity& targetter,
                                                const Entity& target, const BuffInstantAction& action)
    {
        // This must pick the same entity that GetWeaponEffectSpawnPoint measured from, since the
        // offset means nothing against another one. For an action without weapon effects that
        // method leaves a zero offset, and the result is the targetter's own position.
        const bool aroundTarget =
            action.hasWeaponEffects && action.weaponEffectOriginType == WeaponEffectOriginType::Target;
        const ISpatial* basis = (aroundTarget ? target : targetter).GetISpatialPtr();
        if (!Verify(basis != NULL))
        {
            return GalaxyPosition();
        }
        return offset.GetPosition(basis->GetPosition(), basis->GetOrientation());
    }

    // Decides where on the target the effect lands and whether it shows as a hull or a shield hit.
    // The flags can become true only for targets with a damage interface or planets hit by the
    // mesh or spatial offset types; Center and RandomSpatialRadius leave both false.
    void GetWeaponEffectImpact(WeaponEffects::HitInfo& hitInfo, bool& hullHit, bool& shieldsHit,
                               WeaponEffectImpactOffsetType::Enum impactOffsetType, bool canHitHull,
                               bool canHitShields, Entity* targetter, Entity* target,
                               WeaponEffectOriginType::Enum originType)
    {
        hullHit = false;
        shieldsHit = false;
        hitInfo = WeaponEffects::HitInfo();
        hitInfo.targetter = targetter;
        hitInfo.target = target;
        hitInfo.firstCalculation = false;
        const Entity* positionOffsetEntity = originType == WeaponEffectOriginType::Target ? target : targetter;
        // A missing origin entity is reported, a missing target ends the call quietly. Either way
        // the flags are false and hitInfo holds no chosen impact.
        if (!VerifyText(positionOffsetEntity != NULL, u"positionOffsetEntity != NULL") || target == nullptr)
        {
            return;
        }
        switch (impactOffsetType)
        {
        case WeaponEffectImpactOffsetType::Center:
            hitInfo.impactOffset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
            return;
        case WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius:
        case WeaponEffectImpactOffsetType::RandomMesh:
            // Damage is asked for before the planet interface, so a target that has both is
            // handled here.
            if (const IDamage* damage = target->GetIDamagePtr())
            {
                // The flags have to be settled first, because ChooseImpactPoint takes shieldsHit
                // to select the point.
                damage->SetHitFlags(&hullHit, canHitHull, &shieldsHit, canHitShields);
                WeaponEffects::InitHitInfo(hitInfo, target, 1, targetter, false);
                if (targetter != nullptr)
                {
                    WeaponEffects::ChooseImpactPoint(hitInfo, shieldsHit);
                }
                else
                {
                    hitInfo.firstCalculation = false;
                }
                return;
            }
            if (const IPlanet* planet = target->GetIPlanetPtr())
            {
                // The side facing the origin; a shield shows while the
                // planet soaks up bombing.
                const IBuffContainer* buffs = target->GetIBuffContainerPtr();
                // canHitHull and canHitShields play no part for planets: hullHit stays false and
                // the absorption modifier alone decides shieldsHit.
                shieldsHit = buffs != nullptr &&
                             buffs->GetFloatModifierValue(BuffEntityModifierType::PlanetBombingDamageAbsorption) > 0.0f;
                // Only RandomMesh spreads the impact; CenterOffsetBySpatialRadius passes 0 and so
                // asks for no deviation.
                const float variance =
                    impactOffsetType == WeaponEffectImpactOffsetType::RandomMesh ? PLANET_IMPACT_VARIANCE : 0.0f;
                hitInfo.impactOffset = planet->GetRandomSurfaceOffset(GetEntityOffset(*positionOffsetEntity, *target),
                                                                      variance, false);
                return;
            }
            // A target with neither interface has no surface to hit, so it is reported and the
            // impact falls back to its centre.
            VerifyText(false, u"false");
            hitInfo.impactOffset = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3());
            return;
        case WeaponEffectImpactOffsetType::RandomSpatialRadius:
        {
            // The impact is drawn from the ordinary stream even if the spawn point used the
            // deterministic one, so this branch leaves the latter's sequence alone.
            RandomStream& visual = g_Core.GetRandomStream();
            Vector3 direction;
            direction.RandomDirection(visual);
            const ISpatial* spatial = target->GetISpatialPtr();
            // The distance is even along the radius, not through the volume, so impacts gather
            // near the centre: about half fall within half the radius, which is an eighth of the
            // sphere. A target without a spatial interface has radius 0 and is hit at its centre.
            const float radius = visual.RandomFloat(0.0f, spatial != nullptr ? spatial->GetRadius() : 0.0f);
            hitInfo.impactOffset = GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, direction * radius);
            return;
        }
        default:
            VerifyText(false, u"false");
            return;
        }
    }

    // Fires one weapon effect from a start point the caller has already chosen. The impact comes
    // first because the fire record needs its flags and hit info, and the start point is brought
    // into the origin entity's frame before it goes into the record.
    void SpawnInstantActionWeaponEffect(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                        Entity* targetter, Entity* target, bool persistent, float delay,
                                        const GalaxyPositionOffset& spawnOffset,
                                        const GalaxyOrientation& spawnOrientation, const BuffInstantAction& action)
    {
        if (targetter == nullptr || target == nullptr || !action.hasWeaponEffects)
        {
            return;
        }
        // A beam is shown for as long as its buff runs, so its duration is read from the buff's
        // elapsed time condition at the action's level. If the buff or that condition is missing,
        // this is reported and the duration stays 0; other weapon types keep 0 without a report.
        float beamDuration = 0.0f;
        if (action.weaponEffectsDef.weaponType == WeaponType::Beam &&
            VerifyText(params.buff != NULL, u"params.buff != NULL"))
        {
            const IBuff* buff = params.buff->GetIBuffPtr();
            const BuffFinishCondition* elapsed =
                buff != nullptr ? buff->GetBuffDef().GetTimeElapsedFinishCondition() : nullptr;
            if (VerifyText(elapsed != NULL, u"timeElapsedFinishCondition != NULL"))
            {
                beamDuration = elapsed->time.GetValue(LevelOf(params));
            }
        }
        WeaponEffects::HitInfo hitInfo;
        bool hullHit = false;
        bool shieldsHit = false;
        GetWeaponEffectImpact(hitInfo, hullHit, shieldsHit, action.weaponEffectImpactOffsetType,
                              action.canWeaponEffectHitHull, action.canWeaponEffectHitShields, targetter, target,
                              action.weaponEffectOriginType);
        // The origin follows the same rule as the spawn point: the target for a Target origin,
        // otherwise the targetter. A mismatch would turn the offset by the wrong entity's
        // orientation.
        const bool startsAtTarget = action.weaponEffectOriginType == WeaponEffectOriginType::Target;
        const ISpatial* origin = (startsAtTarget ? target : targetter)->GetISpatialPtr();
        const Matrix33 originOrientation = origin != nullptr ? origin->GetOrientation() : Matrix33();
        WeaponEffects::FireRecord record;
        BeamEffect* beam = nullptr;
        // GetMatrix is given the origin's orientation, and the transpose, which is the inverse of
        // a rotation, takes that orientation out again. The record thus gets the offset and the
        // rotation both relative to the origin entity.
        WeaponEffects::InitFireRecord(record, action.weaponEffectsDef, targetter, target, hullHit, shieldsHit,
                                      &hitInfo, spawnOffset.GetLocalOffset(originOrientation),
                                      spawnOrientation.GetMatrix(originOrientation) *
                                          Matrix33::Transpose(originOrientation),
                                      delay, action.travelSpeed, beamDuration, &beam, true, startsAtTarget);
        if (WeaponEffects::IsVisible(record))
        {
            WeaponEffects::SpawnWeaponEffects(record);
        }
        // beam can be filled only through the address passed to InitFireRecord, so it is tested
        // last, after the spawn. It stays NULL when no beam was made, and then the reference is
        // not touched.
        if (beam != nullptr && persistent)
        {
            effectReference.HoldBeamEffect(beam);
        }
    }

    // Scatters numEffects one-shot effects around the owner but attaches them to its orbit body,
    // so they do not follow the owner when it moves on. Without a spatial owner and a spatial
    // orbit body nothing is played.
    void PlayDetachedEffectsInRadius(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        Entity* owner = params.owner;
        const IChild* child = owner != nullptr ? owner->GetIChildPtr() : nullptr;
        Entity* body = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const ISpatial* bodySpatial = body != nullptr ? body->GetISpatialPtr() : nullptr;
        const ISpatial* ownerSpatial = owner != nullptr ? owner->GetISpatialPtr() : nullptr;
        if (bodySpatial == nullptr || ownerSpatial == nullptr)
        {
            return;
        }
        const ParticleSimulationDefinitionRef* definition = EffectFor(*owner, action.effectInfo);
        // An unresolved definition ends the whole call, sounds included, unlike
        // PlayInstantActionEffect, where a one-shot sound plays on its own.
        if (definition == nullptr)
        {
            return;
        }
        RandomStream& random = g_Core.GetRandomStream();
        const float range = action.range.GetValue(LevelOf(params));
        // All effects of the burst share this orientation, taken from the line between owner and
        // body with the body's up axis, so it is computed once before the loop.
        const Matrix33 orientation = Matrix33::CreateOrientation(GetEntityOffset(*owner, *body).GetNormalized(),
                                                                 bodySpatial->GetOrientation().GetUp());
        for (unsigned int i = 0; i < action.numEffects; ++i)
        {
            Vector3 direction;
            direction.RandomDirection(random);
            const float distance = random.RandomFloat(0.0f, range);
            const GalaxyPosition position = ownerSpatial->GetPosition() + direction * distance;
            // The point is picked around the owner but must be restated relative to the body,
            // which carries both effect and sound. With the owner 1000 from the body and a draw of
            // 50 straight outward, the offset is 1050 long.
            const GalaxyPositionOffset offset(GalaxyPositionOffset::GALAXY_SPACE,
                                              GetPositionOffsetFromEntity(*body, position));
            if (!IsBeingReleased(*body))
            {
                AttachedEffectSpawnInfo spawnInfo;
                spawnInfo.Init(offset, 0, definition, body,
                               GalaxyOrientation(GalaxyOrientation::GALAXY_SPACE, orientation), u"");
                // The delay grows with the index, so the effects appear one after another: with an
                // effectDelay of 0.5 the first has 0 and the third 1.0.
                g_AttachedBuffEffectSystem.CreateEffect(float(i) * action.effectDelay, spawnInfo);
            }
            if (!action.effectInfo.soundID.IsEmpty())
            {
                // The sound is requested once per effect and at the same offset, but without the
                // growing delay.
                PlaySoundAtEntity(action.effectInfo.soundID.GetName(), body, offset);
            }
        }
    }
}
