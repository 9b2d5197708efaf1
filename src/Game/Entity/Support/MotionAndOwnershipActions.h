#pragma once
// The instant actions that push, pull, spin, move, turn or redirect
// entities, hand an entity to another player, and interrupt buffs. Each is
// one row of the dispatcher (PerformBuffInstantAction); per-level values are
// read at the params' level (0 below 0). A handler whose owner lacks the
// interface it needs, or whose last spawner, first spawner or first
// spawner's player is missing where it needs one, does nothing: a change of
// owner never falls to no player.
//
// The two that impose motion write the performing buff's physics values
// (none for an ability); every draw they make comes from Core's
// deterministic stream, in a fixed order.

namespace Kvar
{
    class BuffReferenceToEffect;
    struct BuffInstantAction;
    struct BuffInstantActionParams;

    namespace MotionAndOwnershipActions
    {
        using Params = BuffInstantActionParams;
        using Action = BuffInstantAction;
        using Reference = BuffReferenceToEffect;

        void ApplyImpulseFromSpawner(const Params& params, const Action& action, Reference&);
        void ApplyForceFromSpawner(const Params& params, const Action& action, Reference&);
        void AttractDebris(const Params& params, const Action& action, Reference&);
        void ChangePlayerIndexToFirstSpawner(const Params& params, const Action& action, Reference&);
        void DoInterrupt(const Params& params, const Action& action, Reference&);
        void DoInterruptUltimate(const Params& params, const Action& action, Reference&);
        void ForceAttackFirstSpawner(const Params& params, const Action& action, Reference&);
        void ForceAttackersToRepickAttackTarget(const Params& params, const Action& action, Reference&);
        void InitializeRandomMotion(const Params& params, const Action& action, Reference&);
        void InitializeMovementTowardLastSpawner(const Params& params, const Action& action, Reference&);
        void MatchTargetVelocity(const Params& params, const Action& action, Reference&);
        void ResetPhysicsState(const Params& params, const Action& action, Reference&);
        void SetTauntTargetToLastSpawner(const Params& params, const Action& action, Reference&);
        void Explore(const Params& params, const Action& action, Reference&);
        void TeleportTowardsMoveTarget(const Params& params, const Action& action, Reference&);
        void TeleportTowardsTarget(const Params& params, const Action& action, Reference&);
        void TiltUpVectorInTargetDirection(const Params& params, const Action& action, Reference&);
    }
}
