#pragma once
// What a shot shows: the choices behind a weapon's muzzle flash, travelling
// effect, hull and shield impacts and critical hits. Presentation only:
// every draw comes from Core's visual stream, never the deterministic game
// stream, so showing effects cannot change the game.
//
// A burst plan says, per shot of the burst, when it starts and which of the
// spaced-out effects it shows: the hull hit effect once per life time of
// its particle, the shield impact once per 2 seconds, the muzzle sound once
// per respawn time, and at most one critical hit per salvo.

#include <vector>

namespace Kvar
{
    class Entity;
    class WeaponEffectsDef;

    class WeaponEffects
    {
    public:
        static constexpr float SHIELD_IMPACT_SPACING = 2.0f;

        struct Shot
        {
            float delay = 0.0f;
            bool showsHit = false;
            bool showsShieldImpact = false;
            bool showsCriticalHit = false;
            bool playsMuzzleSound = false;
        };

        // 0.25 x the share of hull lost, at least 0.05; a target without a
        // maximum hull counts as undamaged.
        static float GetCriticalHitChance(const Entity& target);

        // One salvo at the target. hitEffectLifetime is the life time of the
        // hit effect's particle (0 when it does not resolve).
        static std::vector<Shot> PlanBurst(const WeaponEffectsDef& def, const Entity* target, bool hullHit,
                                           bool shieldsHit, float startDelay, float hitEffectLifetime,
                                           bool allowMuzzleSound);
    };
}
