/*
 * Draws a textured ribbon between two entities with a glow over it, and keeps a sound at the
 * source. Start copies the request, joins the parent and takes the textures and sound data;
 * OnStart begins the sound, Update ages the beam and renews a 3-D sound, and Render draws once the
 * beam has started. The age feeds the glow alone. Both end points are worked out anew for each
 * draw, so the ribbon follows moving entities.
 */
#include "Game/Render/Effect/BeamEffect.h"

#include "Engine/Render/Billboard.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    namespace
    {
        // Preloaded, no quality setting, quality 3.
        constexpr FileTexture::LoadParams TEXTURE_PARAMS{true, -1, 3};

        // Where the entity's point is this frame for camera 0.
        bool GetPoint(const Entity* entity, const GalaxyPositionOffset& offset, GalaxyPosition& point)
        {
            // An entity that is null or has no IRender gives no point, and Draw then leaves out
            // the whole beam for that frame.
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                return false;
            }
            const GalaxyBasis& basis = render->GetBasisForRender(render->GetVisibility(CameraID::Main));
            point = offset.GetPosition(basis.m_Position, basis.m_Orientation);
            return true;
        }
    }

    BeamEffect::~BeamEffect()
    {
        // Balances the GetFileTexture in Start; a texture that was never requested is still null
        // here.
        if (m_pTextureA != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pTextureA);
        }
        if (m_pTextureB != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pTextureB);
        }
        // The looping sound is handed over because m_Sound goes with the beam. Other sounds were
        // played by name and need nothing here.
        if (m_Sound.GetSoundData() != nullptr && m_Sound.GetSoundData()->Is3D())
        {
            g_SoundSystem.CreateManagedSound(m_Sound);
        }
    }

    void BeamEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        m_SpawnInfo = spawnInfo;
        if (spawnInfo.textureNameA != nullptr)
        {
            m_pTextureA = g_TextureSystem.GetFileTexture(spawnInfo.textureNameA, TEXTURE_PARAMS);
        }
        if (spawnInfo.textureNameB != nullptr)
        {
            m_pTextureB = g_TextureSystem.GetFileTexture(spawnInfo.textureNameB, TEXTURE_PARAMS);
        }
        if (spawnInfo.soundName != nullptr && spawnInfo.soundName[0] != u'\0')
        {
            m_Sound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(spawnInfo.soundName, true));
        }
        m_Age = 0.0f;
    }

    void BeamEffect::OnStart()
    {
        // Sound data that is 3-D is looped through m_Sound, which Update must then renew; anything
        // else is played once by its name.
        if (m_Sound.GetSoundData() != nullptr && m_Sound.GetSoundData()->Is3D())
        {
            UpdateLoopingSoundAtEntity(m_Sound, m_SpawnInfo.source, m_SpawnInfo.sourceOffset);
        }
        else if (m_SpawnInfo.soundName != nullptr)
        {
            PlaySoundAtEntity(m_SpawnInfo.soundName, m_SpawnInfo.source, m_SpawnInfo.sourceOffset);
        }
    }

    void BeamEffect::Update(float dt)
    {
        m_Age += dt;
        if (m_Sound.GetSoundData() != nullptr && m_Sound.GetSoundData()->Is3D())
        {
            UpdateLoopingSoundAtEntity(m_Sound, m_SpawnInfo.source, m_SpawnInfo.sourceOffset);
        }
    }

    void BeamEffect::Render()
    {
        if (m_IsStarted)
        {
            Draw();
        }
    }

    float BeamEffect::GetGlowFactor(float age, float duration)
    {
        // Written as a negation so that a NaN duration is caught too, as well as the zero that
        // would divide below.
        if (!(duration > 0.0f))
        {
            return 0.0f;
        }
        const float third = duration / 3.0f;
        if (age < third)
        {
            return age / third;
        }
        // With a duration of 3, age 0.5 gives 0.5, age 1.5 gives 1 and age 2.5 gives 3 - 7.5 / 3 =
        // 0.5. Past the duration the result turns negative, which Draw treats as no glow.
        if (age > 2.0f * third)
        {
            return 3.0f - 3.0f * age / duration;
        }
        return 1.0f;
    }

    float BeamEffect::GetTextureRepeat(float length, float width, int textureWidth, int textureHeight)
    {
        if (!(width > 0.0f) || textureWidth <= 0 || textureHeight <= 0)
        {
            return 1.0f;
        }
        // The divisor is the length one repeat covers at the texture's aspect. A beam 100 long and
        // 5 wide with a 64 by 128 texture has repeats of 5 * 128 / 64 = 10, so 10 of them.
        return length / (width * float(textureHeight) / float(textureWidth));
    }

    void BeamEffect::Draw()
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        GalaxyPosition start;
        GalaxyPosition end;
        if (camera == nullptr || !GetPoint(m_SpawnInfo.source, m_SpawnInfo.sourceOffset, start) ||
            !GetPoint(m_SpawnInfo.target, m_SpawnInfo.targetOffset, end))
        {
            return;
        }
        // Both ends are taken relative to the camera before they are subtracted, so the drawing
        // works with small vectors instead of galaxy positions.
        const Vector3 s = camera->GetPosition().GetVectorToPrecise(start);
        const Vector3 e = camera->GetPosition().GetVectorToPrecise(end);
        const Vector3 d = e - s;
        const float length = d.GetLength();
        // Coinciding ends have no direction, and d / length below would divide by zero.
        if (!(length > 0.0f))
        {
            return;
        }
        const BillboardOrientation orientation = Billboard::MakeOrientation(d / length, camera->GetViewDirection(), 0.0f);
        const BillboardCornerOffsets offsets = Billboard::ComputeCornerOffsets(
            orientation, Billboard::GetAnchorRect(BillboardAnchor::Center), m_SpawnInfo.width, length);
        // The corner offsets are built around a centre anchor, so the quad has to be placed at the
        // middle of the beam to reach both ends.
        const Vector3 middle = (s + e) * 0.5f;

        // Without texture A the sizes passed are 0, which yields a single repeat.
        const float repeat =
            GetTextureRepeat(length, m_SpawnInfo.width, m_pTextureA != nullptr ? m_pTextureA->GetWidth() : 0,
                             m_pTextureA != nullptr ? m_pTextureA->GetHeight() : 0);
        g_Prim3D.StartQuads(m_pTextureA);
        Billboard::DrawWithTexRect(middle, offsets, m_SpawnInfo.colorA, 0.0f, 1.0f, 0.0f, repeat);
        g_Prim3D.Stop();

        const float glow = GetGlowFactor(m_Age, m_SpawnInfo.duration);
        if (glow <= 0.0f)
        {
            return;
        }
        Color glowColor = m_SpawnInfo.colorB;
        // Only alpha carries the fade; the glow reuses the ribbon's corners and is drawn after it.
        glowColor.a *= glow;
        g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::BEAM_ADDITIVE, m_pTextureB);
        Billboard::Draw(middle, offsets, glowColor);
        g_Prim3D.Stop();
    }
}
