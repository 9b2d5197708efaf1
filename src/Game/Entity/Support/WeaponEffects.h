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

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <vector>

namespace Kvar
{
    class BeamEffect;
    class Entity;
    class GalaxyBasis;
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

        // Where the shots of one salvo at one target strike: a walk through
        // the target's preferred hit vertices in one window per shot,
        // mirrored for a target that faces away from the shooter; with
        // synchronized targeting the first point serves every shot.
        struct HitInfo
        {
            Entity* targetter = nullptr;
            Entity* target = nullptr;
            int hitCount = 0;
            bool synchronizedTargeting = false;
            GalaxyPositionOffset impactOffset;
            GalaxyOrientation impactOrientation;
            int lastHullPointIndex = 0;
            int lastShieldPointIndex = 0;
            bool firstCalculation = true;
            bool reverse = false;
        };

        // One shot's effects. The muzzle is relative to the firing entity,
        // or to the target for effects that start at the target.
        struct FireRecord
        {
            const WeaponEffectsDef* def = nullptr;
            Entity* targetter = nullptr;
            Entity* target = nullptr;
            bool hullHit = false;
            bool shieldsHit = false;
            HitInfo* hitInfo = nullptr;
            Vector3 muzzleOffset;
            Matrix33 muzzleOrientation;
            float startDelay = 0.0f;
            float travelSpeed = 0.0f;
            float beamDuration = 0.0f;
            // Receives the beam created, when given.
            BeamEffect** createdBeam = nullptr;
            bool allowMuzzleSound = false;
            bool startsAtTarget = false;
        };

        static void InitHitInfo(HitInfo& info, Entity* target, int hitCount, Entity* targetter,
                                bool synchronizedTargeting);
        // Draws the impact point (visual stream) unless synchronized
        // targeting already has one.
        static void ChooseImpactPoint(HitInfo& info, bool shieldsHit);
        // For effects without a firing entity: the impact from a basis.
        static void SetImpactFromBasis(const GalaxyBasis& basis, HitInfo& info, const GalaxyPositionOffset& offset);
        static void InitFireRecord(FireRecord& record, const WeaponEffectsDef& def, Entity* targetter, Entity* target,
                                   bool hullHit, bool shieldsHit, HitInfo* hitInfo, const Vector3& muzzleOffset,
                                   const Matrix33& muzzleOrientation, float startDelay, float travelSpeed,
                                   float beamDuration, BeamEffect** createdBeam, bool allowMuzzleSound,
                                   bool startsAtTarget);
        static void SpawnWeaponEffects(const FireRecord& record);
        // Missiles always; beams and projectiles where the firing entity or
        // the target was drawn in the view's latest frame.
        static bool IsVisible(const FireRecord& record);
        // Whether a view drew a or b in its latest frame; no view: no.
        static bool IsDrawnThisFrame(const Entity* a, const Entity* b);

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
