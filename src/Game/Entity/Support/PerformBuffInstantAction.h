#pragma once
// The one way an instant action of a buff or an ability is carried out: the
// action's kind picks its row of one table. A kind whose row is not filled
// yet (its interfaces come with later subsystems) does nothing.
//
// Every per-level value is read at the params' level (0 below 0).

namespace Kvar
{
    struct BuffInstantAction;
    struct BuffInstantActionParams;
    class Entity;

    void PerformBuffInstantAction(const BuffInstantActionParams& params, const BuffInstantAction& action);

    // The shared steps of the buff-applying kinds.
    void ApplyBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ApplyOrRemoveBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ApplyBuffToTargetWithoutFilter(const BuffInstantActionParams& params, Entity* lastSpawner, Entity* target,
                                        float delay, const BuffInstantAction& action);
}
