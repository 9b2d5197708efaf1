#pragma once
// The effect pools of the game, one per kind, and the operations over all
// of them. The pools are global objects built by static initialisation
// (g_IsEffectCullingEnabled first) and destroyed at exit, in this fixed
// order, which every pass over them follows too:
//
//    1 LinearPaths                 (joins with the linear path effects)
//    2 Beams                       (joins with the beam effects)
//    3 Attached_WeaponsFire        2000
//    4 Attached_WeaponsHit         2000
//    5 Attached_WeaponsCritical     200
//    6 Attached_PersistentDamage    200
//    7 Attached_Buff               1000
//    8 Attached_Exhaust            1000
//    9 Attached_Explosion           200
//   10 Shields                     (joins with the shield effects)
//   11 Missiles                    (joins with the missile effects)
//   12 Trails                      (joins with the exhaust trails)
//
// Each frame the game's render step calls UpdateAll with the frame time
// before the particle simulations are stepped, and the galaxy view's render
// pass calls RenderAll. The galaxy calls OnEntityRemoved for every entity it
// removes; only a release (kind 1) ends the effects at that entity. A game's
// release and a particle file's reload call ReleaseAll. Each pool is empty
// at exit and says so otherwise.

#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectSystem.h"

namespace Kvar
{
    class Entity;

    // The node pool tags of the kinds' lists.
    namespace EffectSystemTag
    {
        struct MaxNumAttachedWeaponFireEffects;
        struct MaxNumAttachedWeaponHitEffects;
        struct MaxNumAttachedWeaponCriticalEffects;
        struct MaxNumAttachedPersistentDamageEffects;
        struct MaxNumAttachedBuffEffects;
        struct MaxNumAttachedExhaustEffects;
        struct MaxNumAttachedExplosionEffects;
    }

    using AttachedWeaponsFireEffectSystem =
        EffectSystem<AttachedEffect, 2000, EffectSystemTag::MaxNumAttachedWeaponFireEffects>;
    using AttachedWeaponsHitEffectSystem =
        EffectSystem<AttachedEffect, 2000, EffectSystemTag::MaxNumAttachedWeaponHitEffects>;
    using AttachedWeaponsCriticalEffectSystem =
        EffectSystem<AttachedEffect, 200, EffectSystemTag::MaxNumAttachedWeaponCriticalEffects>;
    using AttachedPersistentDamageEffectSystem =
        EffectSystem<AttachedEffect, 200, EffectSystemTag::MaxNumAttachedPersistentDamageEffects>;
    using AttachedBuffEffectSystem = EffectSystem<AttachedEffect, 1000, EffectSystemTag::MaxNumAttachedBuffEffects>;
    using AttachedExhaustEffectSystem =
        EffectSystem<AttachedEffect, 1000, EffectSystemTag::MaxNumAttachedExhaustEffects>;
    using AttachedExplosionEffectSystem =
        EffectSystem<AttachedEffect, 200, EffectSystemTag::MaxNumAttachedExplosionEffects>;

    extern AttachedWeaponsFireEffectSystem g_AttachedWeaponsFireEffectSystem;
    extern AttachedWeaponsHitEffectSystem g_AttachedWeaponsHitEffectSystem;
    extern AttachedWeaponsCriticalEffectSystem g_AttachedWeaponsCriticalEffectSystem;
    extern AttachedPersistentDamageEffectSystem g_AttachedPersistentDamageEffectSystem;
    extern AttachedBuffEffectSystem g_AttachedBuffEffectSystem;
    extern AttachedExhaustEffectSystem g_AttachedExhaustEffectSystem;
    extern AttachedExplosionEffectSystem g_AttachedExplosionEffectSystem;

    class EffectSystems
    {
    public:
        // The removal kind that is an entity's release.
        static constexpr int REMOVAL_KIND_RELEASE = 1;

        static void UpdateAll(float dt);
        static void RenderAll();
        static void ReleaseAll();
        static void OnEntityRemoved(const Entity& entity, int removalKind);
        // One line per pool, in order, as one debug text block.
        static void DrawStatistics();
        // The same lines, for the block and for tests.
        static void GetStatistics(DebugTextRender::StringList& lines);
    };
}
