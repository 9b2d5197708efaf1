/*
 * Plays a sound when a shield is hit and draws the impact on the owner's shield mesh in the main
 * camera. Start stores the request, OnStart plays the sound, and Draw sets the pipeline effect's
 * parameters and renders the mesh once per pass. Colour, hit radii and shield share are read from
 * the owner anew at each draw, while the impact point stays as the request gave it. The
 * environment texture comes from a hook shared by all shield effects.
 */
#include "Game/Render/Effect/ShieldEffect.h"

#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Noise3DTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/SoundAtEntity.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    namespace
    {
        // While this is null, Draw sets a null environment texture and still draws.
        constinit ShieldEffect::EnvironmentCubeHook s_EnvironmentCubeHook = nullptr;
        // Named colour 135.
        constexpr int NO_OWNER_GLOW_COLOR = 135;

        Color GetGlowColor(const Entity& owner)
        {
            const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(&owner);
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            if (player != nullptr)
            {
                return player->GetPlayerColor();
            }
            // Used when the owner has no player. Alpha is forced to 1 here, while a player's
            // colour is returned with its own alpha.
            Color white = Color::GetNamedColor(NO_OWNER_GLOW_COLOR);
            white.a = 1.0f;
            return white;
        }

        float GetRadius(const Entity& owner)
        {
            const ISpatial* spatial = owner.GetISpatialPtr();
            // Without a spatial interface the radius is 0, which makes the external hit radius 0
            // as well.
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }
    }

    bool ShieldEffect::IsAcceptedByCulling(const SpawnInfo& spawnInfo)
    {
        return EffectCulling::IsMarked(EffectCulling::Mark::Visible, spawnInfo.owner, nullptr);
    }

    void ShieldEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        m_SpawnInfo = spawnInfo;
    }

    void ShieldEffect::OnStart()
    {
        // The impact point is in the owner's local space, so the sound starts at the hit spot
        // wherever the owner is by then. It plays here and not in Start, so that it waits out the
        // start delay.
        PlaySoundAtEntity(m_SpawnInfo.soundName, m_SpawnInfo.owner,
                          GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, m_SpawnInfo.impactPoint));
    }

    float ShieldEffect::GetExternalHitRadius(const Entity& owner)
    {
        // Scales with the owner: a radius of 1000 gives 500 for a planet and 650 for anything
        // else.
        return GetRadius(owner) * (owner.GetIPlanetPtr() != nullptr ? 0.5f : 0.65f);
    }

    float ShieldEffect::GetInternalHitRadius(const Entity& owner)
    {
        // A fixed length for each of the two kinds, whatever the owner's radius.
        return owner.GetIPlanetPtr() != nullptr ? 750.0f : 50.0f;
    }

    ShieldEffect::EnvironmentCubeHook ShieldEffect::SetEnvironmentCubeHook(EnvironmentCubeHook hook)
    {
        // The old hook is returned so that a caller can put it back later.
        const EnvironmentCubeHook previous = s_EnvironmentCubeHook;
        s_EnvironmentCubeHook = hook;
        return previous;
    }

    void ShieldEffect::Draw()
    {
        Entity* owner = m_SpawnInfo.owner;
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        // The mark is tested again for the main camera at each draw, because the owner may have
        // left its view since the effect was created.
        if (!m_IsStarted || owner == nullptr || camera == nullptr ||
            !EffectCulling::HasMark(CameraID::Main, EffectCulling::Mark::Visible, owner))
        {
            return;
        }
        const IShield* shield = owner->GetIShieldPtr();
        Mesh* mesh = shield != nullptr ? shield->GetShieldMesh() : nullptr;
        const IRender* render = owner->GetIRenderPtr();
        PipelineEffect* effect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIELD_IMPACT);
        // The order matters: a mesh that is not null proves that shield is not null either, so the
        // mesh test must stay ahead of the call through shield.
        if (mesh == nullptr || !shield->IsShieldMeshReady() || render == nullptr || effect == nullptr)
        {
            return;
        }
        // The transform is relative to the main camera, so it has to be paired with that same
        // camera's view projection below.
        const Matrix44 world =
            camera->ComputeCameraRelativeTransform(render->GetBasisForRender(render->GetVisibility(CameraID::Main)));
        effect->Begin();
        effect->SetMatrix(PipelineEffectParam::g_World, world);
        effect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * camera->GetViewProjection());
        effect->SetTexture(PipelineEffectParam::g_TextureEnvironmentCube,
                           s_EnvironmentCubeHook != nullptr ? s_EnvironmentCubeHook() : nullptr);
        effect->SetTexture(PipelineEffectParam::g_TextureNoise3D, g_TextureSystem.GetTurbulenceTexture());
        // The time since the start (the delay counts on below 0).
        effect->SetFloat(PipelineEffectParam::g_Time, 0.0f - m_StartDelay);
        const DeviceVector4 impact{m_SpawnInfo.impactPoint.x, m_SpawnInfo.impactPoint.y, m_SpawnInfo.impactPoint.z,
                                   1.0f};
        effect->SetVectorArray(PipelineEffectParam::g_ImpactPosition, &impact, 1);
        effect->SetFloat(PipelineEffectParam::g_ExternalHitRadius, GetExternalHitRadius(*owner));
        effect->SetFloat(PipelineEffectParam::g_InternalHitRadius, GetInternalHitRadius(*owner));
        effect->SetColor(PipelineEffectParam::g_GlowColor, GetGlowColor(*owner));
        if (const IDamage* damage = owner->GetIDamagePtr())
        {
            const float share = damage->GetShieldPointsPerc();
            // The share is held between 0 and 1: 1.2 becomes 1 and -0.1 becomes 0.
            effect->SetFloat(PipelineEffectParam::g_ShieldPercent, share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share));
        }
        effect->CommitChanges();
        // All parameters are set before the first pass, so each pass draws with the same values.
        // The early returns lie ahead of Begin, which keeps every Begin matched by the End below.
        const unsigned int passCount = effect->GetNumPasses();
        for (unsigned int pass = 0; pass < passCount; ++pass)
        {
            effect->BeginPass(pass);
            mesh->Render(effect);
            effect->EndPass();
        }
        effect->End();
    }
}
