#pragma once
// What instant actions show: the effect and sound of an action at its owner
// (kept alive in the effect reference when persistent), the start point of
// an action's weapon effect, its spawning, and effects scattered around the
// owner. Everything here is visual and changes no game state; the one draw
// that matters to the game, the start point of a travelling buff (its arrival
// time depends on it), is made from Core's deterministic stream by asking
// for it, every other draw from the visual stream.
//
// Every per-level value is read at the params' level (0 below 0).

#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class BuffReferenceToEffect;
    class Entity;
    class MeshPoint;
    struct BuffEffectAttachInfo;
    struct BuffEffectInfo;
    struct BuffInstantAction;
    struct BuffInstantActionParams;

    // The entity's first mesh point of the attach info, in the entity's
    // frame; NULL when its mesh (or its attach point table) has none.
    const MeshPoint* GetFirstAttachPoint(const Entity& entity, const BuffEffectAttachInfo& attachInfo);

    // At the entity's first attach point of the effect info (its centre
    // without one); the large effect on capital ships and planet modules.
    // Nothing on a fighter owner or an entity being released.
    void PlayInstantActionEffect(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                 const BuffEffectInfo& effectInfo, Entity* entity, bool persistent);

    // Where an action's weapon effect starts: on one of the targetter's
    // attach points (frame of the targetter), or in a shell around the target
    // (relative to the target). A zero offset in galaxy axes and the identity
    // by default (no targetter or target, no weapon effects).
    void GetWeaponEffectSpawnPoint(GalaxyPositionOffset& offset, GalaxyOrientation& orientation,
                                   const Entity* targetter, const Entity* target, const BuffInstantAction& action,
                                   bool deterministic);
    // The galaxy position of a spawn point: relative to the target for a
    // target-centred origin, else to the targetter.
    GalaxyPosition GetWeaponEffectSpawnPosition(const GalaxyPositionOffset& offset, const Entity& targetter,
                                                const Entity& target, const BuffInstantAction& action);

    void SpawnInstantActionWeaponEffect(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                        Entity* targetter, Entity* target, bool persistent, float delay,
                                        const GalaxyPositionOffset& spawnOffset,
                                        const GalaxyOrientation& spawnOrientation, const BuffInstantAction& action);

    // numEffects effects on the owner's orbit body, each within the range
    // of the owner, started one effectDelay apart.
    void PlayDetachedEffectsInRadius(const BuffInstantActionParams& params, const BuffInstantAction& action);
}
