#pragma once
// The one way an instant action of a buff or an ability is carried out: the
// action's kind picks its row of one table, a step and the effect shown at
// the owner afterwards. Every kind has its row.
//
// The buff-applying kinds apply to the owner, to one target, or to the
// targets a collector of the action's filter finds (for the first spawner's
// player, the first spawner aiming), each in list order. A travelling buff
// starts when its weapon effect, launched from the spawn point, reaches the
// target's surface; a chain jumps from the owner through the targets in
// range, each jump one effect delay after the one before.
//
// Every per-level value is read at the params' level (0 below 0); a count
// read from a level table is truncated.

#include "Game/Entity/Support/BuffInstantActionType.h"

namespace Kvar
{
    class BuffReferenceToEffect;
    class Entity;
    struct BuffInstantAction;
    struct BuffInstantActionParams;

    // The effect reference holds the persistent effects the action starts
    // (the performing buff's, or the ability's).
    void PerformBuffInstantAction(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                  BuffReferenceToEffect& effectReference);
    // Whether the kind has a row (false for a value outside the kinds).
    bool HasBuffInstantActionStep(BuffInstantActionType::Enum type);

    // The shared steps of the buff-applying kinds.
    void ApplyBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ApplyBuffToSelfWithFilter(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ApplyOrRemoveBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ApplyBuffToTargetWithFilter(const BuffInstantActionParams& params, const BuffInstantAction& action,
                                     Entity* target, float delay);
    void ApplyBuffToTargetWithoutFilter(const BuffInstantActionParams& params, Entity* lastSpawner, Entity* target,
                                        float delay, const BuffInstantAction& action);
    // The start point is drawn from the deterministic stream; stagger delays
    // only the effect (visual stream), never the buff.
    void ApplyBuffWithTravel(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                             Entity* target, const BuffInstantAction& action, bool stagger);
    void ApplyBuffWithChainTravel(BuffReferenceToEffect& effectReference, const BuffInstantActionParams& params,
                                  const BuffInstantAction& action);
}
