/*
 * Runs a vehicle sent to a target entity: its mesh, exhaust, travel sounds, saved state and
 * checksum. The constructor takes the mesh, effects and sounds from the definition, and the
 * destructor stops the sounds before it releases the mesh. In between, the entry state held by
 * IEntryVehicle steers the rest, choosing the moving sound and whether the exhaust is updated.
 * IsMeshVisible refreshes a cache kept for each camera, from which GetVisibilityAlpha reads the
 * fade.
 */
#include "Game/Entity/Types/EntryVehicle.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/EntryVehicleDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Vehicle meshes load their textures at the ships' three quality settings.
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;

        // An empty name leaves the sound silent.
        bool SetUpSound(Sound3D& sound, const SoundID& id)
        {
            if (id.IsEmpty())
            {
                return false;
            }
            sound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(id.GetName(), false));
            // True says that the record names a sound, not that the pool found data for it.
            return true;
        }

        void CheckSoundReleased(const Sound3D& sound)
        {
            // Fails for a sound that the sound system manages and that still holds a channel; an
            // unmanaged sound passes either way.
            VerifyText(!sound.IsManagedBySoundSystem() || !sound.HasChannel(),
                       u"(m_IsManagedBySoundSystem && m_Channel == -1) || !m_IsManagedBySoundSystem");
        }
    }

    EntryVehicle::EntryVehicle(EntryVehicleDef& def)
        : Entity(&def)
        , IChild(this)
        , IEntryVehicle(this, &def.entryVehicleDef)
        , IMove(this)
        , IMovingSound(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IRigidBody(this, &def.rigidBodyDef)
        , IShipPhysics(this, &def.shipPhysicsDef)
        , m_ExhaustEffect(this)
        , m_ExhaustTrail(this)
    {
        // The look-up reports a mesh no file has; an empty name is reported
        // here. The vehicle flies on without a mesh.
        m_pMesh = EntityMeshRenderer::LoadUnitMesh(def.meshName.Get(), def.name.GetText(), u"MeshName");
        // A failed load is reported but does not stop construction, so the rest of the class has
        // to cope with a null mesh.
        VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL");
        m_ExhaustEffect.Setup(&def.meshExhaustData, &def.exhaustParticleSystemName);
        // A record without a trail texture draws no trail.
        if (!def.exhaustTrailTextureName.IsEmpty())
        {
            m_ExhaustTrail.Setup(def.exhaustTrailTextureName.Get(), def.exhaustTrailWidth);
        }
        // The two flags remember which sounds were named, so that GetMovingSound can return null
        // for a silent one.
        m_HasAtmosphereEntrySound = SetUpSound(m_AtmosphereEntrySound, def.atmosphereEntrySoundID);
        m_HasSpaceTravelSound = SetUpSound(m_SpaceTravelSound, def.spaceTravelSoundID);
    }

    EntryVehicle::~EntryVehicle()
    {
        // Nothing releases a landed vehicle's sounds before it goes, and
        // they are its own members: they stop here, before the members go.
        StopMovingSounds();
        // These checks must follow StopMovingSounds, because a sound still playing would hold its
        // channel and be reported.
        CheckSoundReleased(m_AtmosphereEntrySound);
        CheckSoundReleased(m_SpaceTravelSound);
        m_ExhaustEffect.Teardown();
        // Tests the mesh again because construction can finish without one, and then there is
        // nothing to release.
        if (VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL"))
        {
            g_MeshSystem.ReleaseMesh(m_pMesh);
            m_pMesh = nullptr;
        }
    }

    void EntryVehicle::Load(Archive& archive)
    {
        // Save writes the basis and the parts in this same order, so a part added to one must go
        // at the same place in the other.
        archive.ReadObject(u"Basis", m_Basis);
        IChild::Load(archive);
        IEntryVehicle::Load(archive);
        IMove::Load(archive);
        IRigidBody::Load(archive);
        IShipPhysics::Load(archive);
    }

    void EntryVehicle::Save(Archive& archive)
    {
        archive.WriteObject(u"Basis", m_Basis);
        IChild::Save(archive);
        IEntryVehicle::Save(archive);
        IMove::Save(archive);
        IRigidBody::Save(archive);
        IShipPhysics::Save(archive);
    }

    uint32_t EntryVehicle::GetCheckSum() const
    {
        const Entity* parent = GetParent();
        // The terms are added as unsigned numbers that wrap, and a missing parent counts as 0.
        // State that is left out of this sum cannot show up as a difference between two checksums.
        return CalculateTransformCheckSum(m_Basis) + uint32_t(parent != nullptr ? parent->GetEntityID() : 0) +
               IEntryVehicle::GetCheckSum() + IMove::GetCheckSum() + IRigidBody::GetCheckSum() +
               IShipPhysics::GetCheckSum() + GetSpatialCheckSum(*this);
    }

    void EntryVehicle::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        // Without a galaxy or a checksum system there is no log to write to, so the call does
        // nothing.
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // The sum is printed as a signed number, so one above 2147483647 appears negative in the
        // log.
        String::Format(line, u"EntryVehicle:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
    }

    void EntryVehicle::OnLaunch(Entity* launcher)
    {
        // The colour comes from the launcher's owner at this moment and is stored in both effects,
        // so the exhaust and the trail match.
        const Color colour = g_HUDColor.GetPlayerColor(IPlayerOwned::GetEntityPlayerOwnerIndex(launcher), 1.0f);
        m_ExhaustEffect.SetColor(colour);
        m_ExhaustTrail.m_Color = colour;
    }

    Mesh* EntryVehicle::UpdateMeshState(CameraID::Enum cameraID)
    {
        const int state = GetEntryState();
        // The exhaust and trail advance only in these two states, while the mesh is returned in
        // every state and may be null.
        if (state == APPROACHING || state == IN_ATMOSPHERE)
        {
            m_ExhaustEffect.Update(cameraID);
            m_ExhaustTrail.Update(cameraID);
        }
        return m_pMesh;
    }

    bool EntryVehicle::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // A distance of its own, not a multiple of the radius as for the ships.
        const float distance = constants != nullptr ? constants->GetEntryVehicleRadiusMultiplier() : 0.0f;
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            // Without a valid distance the previous answer for this camera is kept, and the cached
            // fade is left as it was.
            return m_MeshVisibility[cameraID].isVisible;
        }
        // The constant is the limit itself: a value of 3000 gives 3000 for a mesh of radius 20 and
        // for one of radius 200.
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      distance);
    }

    Sound3D* EntryVehicle::GetMovingSound()
    {
        // Every state other than APPROACHING falls through to the atmosphere sound, so a new state
        // would get that sound too unless it is handled here.
        if (GetEntryState() == APPROACHING)
        {
            return m_HasSpaceTravelSound ? &m_SpaceTravelSound : nullptr;
        }
        return m_HasAtmosphereEntrySound ? &m_AtmosphereEntrySound : nullptr;
    }

    Entity* EntryVehicle::GetOwningStar() const
    {
        // The star is found through the target rather than the parent. The result is null when
        // there is no target or when the target has no render part.
        const Entity* planet = GetTargetEntity();
        const IRender* render = planet != nullptr ? planet->GetIRenderPtr() : nullptr;
        return render != nullptr ? render->GetOwningStar() : nullptr;
    }

    float EntryVehicle::GetVisibilityAlpha(CameraID::Enum cameraID) const
    {
        // A ratio of 0 gives full opacity and a ratio of 1 hides the vehicle. The value is as
        // fresh as the last IsMeshVisible call that had a valid distance for this camera.
        return 1.0f - m_MeshVisibility[cameraID].ratio;
    }

    float EntryVehicle::GetMeshBoundingRadius() const
    {
        // A vehicle whose mesh failed to load has radius 0.
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(EntryVehicle, EntryVehicle, EntryVehicleDef)
