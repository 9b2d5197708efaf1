#pragma once
// The effect pools of the game, one per kind, and the operations over all
// of them. The pools are global objects built by static initialisation
// (g_IsEffectCullingEnabled first) and destroyed at exit, in this fixed
// order, which every pass over them follows too:
//
//    1 LinearPaths                 1000
//    2 Beams                       1000
//    3 Attached_WeaponsFire        2000
//    4 Attached_WeaponsHit         2000
//    5 Attached_WeaponsCritical     200
//    6 Attached_PersistentDamage    200
//    7 Attached_Buff               1000
//    8 Attached_Exhaust            1000
//    9 Attached_Explosion           200
//   10 Shields                     1000
//   11 Missiles                    1000
//   12 Trails                       250
//
// Each frame the game's render step calls UpdateAll with the frame time
// before the particle simulations are stepped, and the galaxy view's render
// pass calls RenderAll. The galaxy calls OnEntityRemoved for every entity it
// removes; only a release (kind 1) ends the effects at that entity. A game's
// release and a particle file's reload call ReleaseAll. Each pool is empty
// at exit and says so otherwise.
//
// Every visual effect is assembled from small bases (src/Game/Render/Effect/):
// a start delay, membership under a parent effect (at most four children; a
// child waits while its parent lives), and a back reference to the one outside
// holder (ReferenceToEffect) that is told, once, before the effect goes. Each
// kind lives in a global EffectSystem<T, CAPACITY, TAG>: a fixed Pool of T and
// a list of live effects whose nodes come from a pool per TAG. The tool builds
// every effect pool on every run, so neither pool takes a block nor a list
// node before the first effect (the list itself is made then). A full pool
// recycles its oldest effect; a pool never grows. Creation passes the culling
// test first: an active camera (GalaxyViewCamera::GetActiveCameraIDs) whose
// latest pass marked the entity in its RenderVisibility (the examined or the
// visible mark, equal to the camera's pass stamp), unless
// g_IsEffectCullingEnabled is off. EffectSystems runs every pass over the
// twelve pools in their fixed order (the table in EffectSystems.h, the globals
// in Globals.cpp).
//
// An EffectParticleSimulation binds one running particle simulation to a place
// on an entity and is its controller. It gets simulations only through
// EffectSimulationFactory, a narrow seam that the particle simulation system
// installs (tests/Support/TestEffectSimulations stands in for it); without one
// nothing is created. Attached effects (one-shot or kept alive by their owner)
// carry one each; sounds at entities play only for entities whose camera-0
// distance the latest pass took, below the sound's threshold. The game joins
// the two at start-up (GameEffectServices::Install): the program's factory
// (ParticleSystemEffectSimulations) takes simulations from
// g_ParticleSimulationSystem, and a particle file reload releases every effect
// first.
//
// Beams, linear paths and missiles are parents of the hit effects the weapons
// hang under them; paths and missiles get their simulations through the same
// factory and are placed by their own controllers. Shield flashes draw the
// owner's shield mesh (IShield) with "GS_ShieldImpact.fx". Exhaust trails are
// rings of segments in pooled ExhaustTrailEffect::TrailEffects, held by the
// ship's ExhaustTrailEffect and drawn through the camera's
// ExhaustTrailRenderList (the camera's narrow interface also gives camera 0's
// shake and view direction). Explosions: the game owns an
// ExplosionEffectSystem ("Explosions.ExplosionData") and installs it; group
// references resolve against its reload generation, and each dying entity's
// ExplosionEffect picks its alternative from the deterministic stream and
// keeps the index across reloads (modulo the group's size). Both run-time data
// files read through the archive readers' fuzz target.

#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/BeamEffect.h"
#include "Game/Render/Effect/EffectSystem.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/LinearPathEffect.h"
#include "Game/Render/Effect/MissileEffect.h"
#include "Game/Render/Effect/ShieldEffect.h"

namespace Kvar
{
    class Entity;

    // The node pool tags of the kinds' lists.
    namespace EffectSystemTag
    {
        struct MaxNumLinearPathEffects;
        struct MaxNumBeamEffects;
        struct MaxNumAttachedWeaponFireEffects;
        struct MaxNumAttachedWeaponHitEffects;
        struct MaxNumAttachedWeaponCriticalEffects;
        struct MaxNumAttachedPersistentDamageEffects;
        struct MaxNumAttachedBuffEffects;
        struct MaxNumAttachedExhaustEffects;
        struct MaxNumAttachedExplosionEffects;
        struct MaxNumShieldEffects;
        struct MaxNumMissileEffects;
        struct MaxNumTrailEffects;
    }

    using LinearPathEffectSystem = EffectSystem<LinearPathEffect, 1000, EffectSystemTag::MaxNumLinearPathEffects>;
    using BeamEffectSystem = EffectSystem<BeamEffect, 1000, EffectSystemTag::MaxNumBeamEffects>;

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

    using ShieldEffectSystem = EffectSystem<ShieldEffect, 1000, EffectSystemTag::MaxNumShieldEffects>;
    using MissileEffectSystem = EffectSystem<MissileEffect, 1000, EffectSystemTag::MaxNumMissileEffects>;
    using TrailEffectSystem = EffectSystem<ExhaustTrailEffect::TrailEffect, 250, EffectSystemTag::MaxNumTrailEffects>;

    extern LinearPathEffectSystem g_LinearPathEffectSystem;
    extern BeamEffectSystem g_BeamEffectSystem;
    extern AttachedWeaponsFireEffectSystem g_AttachedWeaponsFireEffectSystem;
    extern AttachedWeaponsHitEffectSystem g_AttachedWeaponsHitEffectSystem;
    extern AttachedWeaponsCriticalEffectSystem g_AttachedWeaponsCriticalEffectSystem;
    extern AttachedPersistentDamageEffectSystem g_AttachedPersistentDamageEffectSystem;
    extern AttachedBuffEffectSystem g_AttachedBuffEffectSystem;
    extern AttachedExhaustEffectSystem g_AttachedExhaustEffectSystem;
    extern AttachedExplosionEffectSystem g_AttachedExplosionEffectSystem;
    extern ShieldEffectSystem g_ShieldEffectSystem;
    extern MissileEffectSystem g_MissileEffectSystem;
    extern TrailEffectSystem g_TrailEffectSystem;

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
        // Relative to camera 0, in a line batch: each linear path's axes at
        // its place, and a line from entity A's anchor to the target.
        static void DrawLinearPathDebug();
    };
}
