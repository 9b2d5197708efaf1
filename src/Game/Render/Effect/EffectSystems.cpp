#include "Game/Render/Effect/EffectSystems.h"

#include "Engine/Math/Point.h"

namespace Kvar
{
    namespace
    {
        // Every pass visits the pools in the fixed order.
        template <class Visit>
        void ForEachSystem(Visit&& visit)
        {
            visit(g_AttachedWeaponsFireEffectSystem);
            visit(g_AttachedWeaponsHitEffectSystem);
            visit(g_AttachedWeaponsCriticalEffectSystem);
            visit(g_AttachedPersistentDamageEffectSystem);
            visit(g_AttachedBuffEffectSystem);
            visit(g_AttachedExhaustEffectSystem);
            visit(g_AttachedExplosionEffectSystem);
        }

        constexpr Point STATISTICS_POSITION(300, 10);
    }

    void EffectSystems::UpdateAll(float dt)
    {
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
        ForEachSystem([&entity](auto& system) { system.ReleaseEffectsOfEntity(entity); });
    }

    void EffectSystems::GetStatistics(DebugTextRender::StringList& lines)
    {
        ForEachSystem([&lines](auto& system) { system.AddStatisticsLine(lines); });
    }

    void EffectSystems::DrawStatistics()
    {
        DebugTextRender::StringList lines;
        GetStatistics(lines);
        DebugTextRender::RenderStrings(lines, STATISTICS_POSITION, true, true, u':');
    }
}
