#pragma once
// A beam: a textured ribbon from a point on the firing entity to a point on
// its target, drawn facing camera 0 for its duration, with a glow that
// fades in over the first third and out over the last. Created whenever a
// camera is active; ends once its time since the start passes the duration,
// or with its source or target. A parent of the hit effects that wait for it.
//
// Its texture repeats along the beam at the texture's own aspect; a texture
// without a size or a width of 0 or less repeats it once. A duration of 0 or
// less gives no glow.

#include "Engine/Sound/Sound.h"
#include "Game/Render/Effect/BeamEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"

namespace Kvar
{
    class FileTexture;

    class BeamEffect final : public EffectWithStartDelay,
                             public EffectChild,
                             public EffectParent,
                             public EffectWithReference
    {
    public:
        using SpawnInfo = BeamEffectSpawnInfo;

        BeamEffect() = default;
        ~BeamEffect() override;

        static bool IsAcceptedByCulling(const SpawnInfo&) { return true; }
        void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
        void OnStart() override;
        void Update(float dt);
        bool IsFinished() const { return -m_StartDelay > m_SpawnInfo.duration; }
        // Draws a started beam.
        void Render();
        bool RefersTo(const Entity& entity) const
        {
            return m_SpawnInfo.source == &entity || m_SpawnInfo.target == &entity;
        }

        void Draw();

        // The glow over the duration at the age: up over the first third,
        // 1 in the middle, down over the last; 0 for a duration of 0 or less.
        static float GetGlowFactor(float age, float duration);
        // How often the texture repeats along a beam of that length.
        static float GetTextureRepeat(float length, float width, int textureWidth, int textureHeight);

        const SpawnInfo& GetSpawnInfo() const { return m_SpawnInfo; }
        float GetAge() const { return m_Age; }
        FileTexture* GetTextureA() const { return m_pTextureA; }
        FileTexture* GetTextureB() const { return m_pTextureB; }

    private:
        SpawnInfo m_SpawnInfo;
        FileTexture* m_pTextureA = nullptr;
        FileTexture* m_pTextureB = nullptr;
        Sound3D m_Sound;
        float m_Age = 0.0f;
    };
}
