/*
 * Applies each frame pass, release and statistics request to the whole set of global effect pools.
 * Every pool is its own template instantiation with no common base, so a single helper hands them
 * one by one to a generic lambda instead of looping over an array. The functions keep no state
 * here: the effects, their counts and their lists live in the pools. The debug drawings only read
 * from them.
 */
#include "Game/Render/Effect/EffectSystems.h"

#include "Engine/Math/Point.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    namespace
    {
        // Every pass visits the pools in the fixed order.
        template <class Visit>
        void ForEachSystem(Visit&& visit)
        {
            // A pool left out of this list is not updated, rendered, released or counted by any
            // pass below.
            visit(g_LinearPathEffectSystem);
            visit(g_BeamEffectSystem);
            visit(g_AttachedWeaponsFireEffectSystem);
            visit(g_AttachedWeaponsHitEffectSystem);
            visit(g_AttachedWeaponsCriticalEffectSystem);
            visit(g_AttachedPersistentDamageEffectSystem);
            visit(g_AttachedBuffEffectSystem);
            visit(g_AttachedExhaustEffectSystem);
            visit(g_AttachedExplosionEffectSystem);
            visit(g_ShieldEffectSystem);
            visit(g_MissileEffectSystem);
            visit(g_TrailEffectSystem);
        }

        constexpr Point STATISTICS_POSITION(300, 10);
    }

    void EffectSystems::UpdateAll(float dt)
    {
        // Delays count down here, but RenderEffects does the starting, so a top-level effect gets
        // its first Update in the pass after the RenderAll that started it.
        ForEachSystem([dt](auto& system) { system.UpdateEffects(dt); });
    }

    void EffectSystems::RenderAll()
    {
        ForEachSystem([](auto& system) { system.RenderEffects(); });
    }

    void EffectSystems::ReleaseAll()
    {
        ForEachSystem([](auto& system) { system.ReleaseAllEffects(); });
    }

    void EffectSystems::OnEntityRemoved(const Entity& entity, int removalKind)
    {
        if (removalKind != REMOVAL_KIND_RELEASE)
        {
            return;
        }
        // Matching effects are destroyed within this call, without waiting for IsFinished in a
        // later RenderAll.
        ForEachSystem([&entity](auto& system) { system.ReleaseEffectsOfEntity(entity); });
    }

    void EffectSystems::GetStatistics(DebugTextRender::StringList& lines)
    {
        // A pool that never held an effect still adds its line, with size 0. Its memory figure
        // covers the full capacity, and the mb value rounds down: 3,000,000 bytes shows as 2.
        ForEachSystem([&lines](auto& system) { system.AddStatisticsLine(lines); });
    }

    void EffectSystems::DrawStatistics()
    {
        DebugTextRender::StringList lines;
        GetStatistics(lines);
        DebugTextRender::RenderStrings(lines, STATISTICS_POSITION, DebugTextRender::Placement::TopRight, true, u':');
    }

    void EffectSystems::DrawLinearPathDebug()
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        const LinearPathEffectSystem::EffectList* effects = g_LinearPathEffectSystem.GetEffects();
        // The list is NULL until the first linear path is created. Returning before Start leaves
        // no line batch open.
        if (camera == nullptr || effects == nullptr)
        {
            return;
        }
        const Color blue = Color::GetNamedColor(9);
        const Color green = Color::GetNamedColor(50);
        const Color red = Color::GetNamedColor(112);
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        for (const LinearPathEffect* effect : *effects)
        {
            const GalaxyBasis& basis = effect->GetController().m_Basis;
            const Vector3 at = camera->GetPosition().GetVectorToPrecise(basis.m_Position);
            g_Prim3D.DrawAxes(at, basis.m_Orientation, blue, green, red, 10.0f);
            const LinearPathEffect::SpawnInfo& info = effect->GetSpawnInfo();
            const IRender* render = info.entityA != nullptr ? info.entityA->GetIRenderPtr() : nullptr;
            // The axes are already drawn, so a path without a renderable entity A loses only its
            // anchor line.
            if (render == nullptr)
            {
                continue;
            }
            const GalaxyBasis& anchorBasis = render->GetRenderBasis();
            // The offset is applied to the entity's current render basis, so the anchor follows
            // the entity, while the target stays as the spawn record holds it.
            const GalaxyPosition anchor = info.offset.GetPosition(anchorBasis.m_Position, anchorBasis.m_Orientation);
            g_Prim3D.AddLine(camera->GetPosition().GetVectorToPrecise(anchor),
                             camera->GetPosition().GetVectorToPrecise(info.targetPosition), green, red);
        }
        g_Prim3D.Stop();
    }
}
