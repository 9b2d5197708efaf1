#pragma once
// The dead-state step of a unit that dies with one death explosion (the
// ships, the fighter, the mine), called with the time step while it is dead:
//
// 1. When the death is shown and its explosion has an alternative to play,
//    the explosion advances; on the step it passes its hide moment the unit
//    is handed to the debris system and its effects stop.
// 2. A death not shown, or one whose explosion group has no definition, has
//    nothing to wait for: the effects stop and the unit is released at once.
// 3. The unit is released (its moving sounds stopped first) once the
//    explosion has run for its whole play time.
//
// The damage and buff effects stop here; the unit stops its own (exhaust,
// flair) in the callback.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"

namespace Kvar
{
    template <class StopOwnEffects>
    void StepUnitDeath(Entity& unit, ExplosionEffect& explosion, float elapsed, StopOwnEffects stopOwnEffects)
    {
        const auto stopEffects = [&unit, &stopOwnEffects]() {
            stopOwnEffects();
            if (IDamage* damage = unit.GetIDamagePtr())
            {
                damage->ClearPersistentDamageEffects();
            }
            if (IBuffContainer* buffs = unit.GetIBuffContainerPtr())
            {
                buffs->StopBuffEffects();
            }
        };
        Galaxy* galaxy = unit.GetGalaxy();
        const IDamage* damage = unit.GetIDamagePtr();
        const ExplosionEffectDef* def =
            damage != nullptr && damage->ShouldPlayDeathEffects() ? explosion.GetDef() : nullptr;
        bool isOver = def == nullptr;
        if (def != nullptr)
        {
            bool hidesMesh = false;
            explosion.Update(elapsed, hidesMesh);
            if (hidesMesh)
            {
                if (galaxy != nullptr)
                {
                    galaxy->SpawnDebris(unit);
                }
                stopEffects();
            }
            isOver = explosion.GetTotalTimeElapsed() >= def->totalPlayTime;
        }
        else
        {
            stopEffects();
        }
        if (isOver && galaxy != nullptr && !galaxy->IsEntityBeingReleased(unit))
        {
            if (IMovingSound* sounds = unit.GetIMovingSoundPtr())
            {
                sounds->StopMovingSounds();
            }
            galaxy->ReleaseEntity(unit);
        }
    }
}
