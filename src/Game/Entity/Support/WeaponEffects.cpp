#include "Game/Entity/Support/WeaponEffects.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Support/WeaponEffectsDef.h"

#include <algorithm>

namespace Kvar
{
    float WeaponEffects::GetCriticalHitChance(const Entity& target)
    {
        const IDamage* damage = target.GetIDamagePtr();
        if (damage == nullptr)
        {
            return 0.05f;
        }
        const float maximum = damage->GetMaxHullPoints(target.GetGalaxy());
        const float hullShare = maximum > 0.0f ? damage->GetCurrentHullPoints() / maximum : 1.0f;
        return std::max(0.05f, 0.25f * (1.0f - hullShare));
    }

    std::vector<WeaponEffects::Shot> WeaponEffects::PlanBurst(const WeaponEffectsDef& def, const Entity* target,
                                                              bool hullHit, bool shieldsHit, float startDelay,
                                                              float hitEffectLifetime, bool allowMuzzleSound)
    {
        RandomStream& visual = g_Core.GetRandomStream();
        const int burstCount = int(def.burstCount);
        int criticalShot = -1;
        if (hullHit && target != nullptr && target->GetIDamagePtr() != nullptr)
        {
            if (visual.RandomFloat(0.0f, 1.0f) < GetCriticalHitChance(*target) && burstCount > 0)
            {
                criticalShot = std::min(visual.RandomIndex(burstCount), burstCount - 1);
            }
        }
        std::vector<Shot> shots(size_t(std::max(0, burstCount)));
        float hitAccumulator = hitEffectLifetime;
        float shieldAccumulator = SHIELD_IMPACT_SPACING;
        float muzzleSoundTimer = 0.0f;
        const float respawn = def.muzzleSoundMinRespawnTime > 0.1f ? def.muzzleSoundMinRespawnTime : 0.1f;
        for (int b = 0; b < burstCount; ++b)
        {
            Shot& shot = shots[size_t(b)];
            shot.delay = float(b) * def.burstDelay + startDelay;
            shot.showsCriticalHit = b == criticalShot;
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
