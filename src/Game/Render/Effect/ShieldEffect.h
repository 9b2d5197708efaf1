#pragma once
// The flash of a shot on a shield: for 3 s after its start the owner's
// shield mesh is drawn with "GS_ShieldImpact.fx" around the impact point,
// in the owner player's colour (white without one), and the impact sound
// plays at its start. Created only where a camera's latest pass saw the
// owner; drawn only while camera 0's latest pass sees it and the owner's
// shield mesh is ready; released with the owner.
//
// The environment cube map comes from the galaxy view through a hook; none
// is set without one.

#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"
#include "Game/Render/Effect/ShieldEffectSpawnInfo.h"

namespace Kvar
{
    class EffectParent;
    class Texture;

    class ShieldEffect final : public EffectWithStartDelay, public EffectChild, public EffectWithReference
    {
    public:
        using SpawnInfo = ShieldEffectSpawnInfo;
        using EnvironmentCubeHook = Texture* (*)();

        static constexpr float LIFE_TIME = 3.0f;

        ShieldEffect() = default;

        // The visible mark on the owner.
        static bool IsAcceptedByCulling(const SpawnInfo& spawnInfo);
        void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
        void OnStart() override;
        void Update(float) {}
        bool IsFinished() const { return -m_StartDelay > LIFE_TIME; }
        void Render() { Draw(); }
        bool RefersTo(const Entity& entity) const { return m_SpawnInfo.owner == &entity; }

        void Draw();

        // The outer and inner hit radii: half the radius and 750 for a
        // planet, 0.65 of it and 50 for anything else.
        static float GetExternalHitRadius(const Entity& owner);
        static float GetInternalHitRadius(const Entity& owner);

        // Returns the hook it replaces.
        static EnvironmentCubeHook SetEnvironmentCubeHook(EnvironmentCubeHook hook);

        const SpawnInfo& GetSpawnInfo() const { return m_SpawnInfo; }

    private:
        SpawnInfo m_SpawnInfo;
    };
}
