/*
 * Saves, checksums and decides the visibility of a drifting wreck piece whose motion and mesh live
 * in its IDebris part. Load and Save must stay mirror images, since both walk the child link, the
 * piece and the orbit velocity in the same order. Drawing goes through a cache kept for each
 * camera: IsMeshVisible refreshes it from the camera distance, and GetVisibilityAlpha then reads
 * the fade from the same entry.
 */
#include "Game/Entity/Types/Debris.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    namespace
    {
        // Debris is resampled less often than the ships.
        constexpr int TICKS_PER_BASIS_SAMPLE = 50;
    }

    Debris::Debris(DebrisDef& def)
        : Entity(&def)
        , IChild(this)
        , IDebris(&def.debrisDef)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
    {
    }

    Debris::~Debris() = default;

    void Debris::Load(Archive& archive)
    {
        IChild::Load(archive);
        IDebris::Load(archive);
        // The current velocity is the starting value handed to the reader, and the setter is
        // needed because the read fills a local copy.
        Vector3 orbitVelocity = GetOrbitVelocity();
        archive.ReadVector3(u"OrbitVelocity", orbitVelocity);
        SetOrbitVelocity(orbitVelocity);
    }

    void Debris::Save(Archive& archive)
    {
        IChild::Save(archive);
        IDebris::Save(archive);
        Vector3 orbitVelocity = GetOrbitVelocity();
        archive.WriteVector3(u"OrbitVelocity", orbitVelocity);
    }

    uint32_t Debris::GetCheckSum() const
    {
        const Entity* parent = GetParent();
        // A piece without a parent counts as parent 0, and the unsigned sum wraps on overflow, so
        // the order of the terms does not matter.
        return uint32_t(parent != nullptr ? parent->GetEntityID() : 0) + IDebris::GetCheckSum() +
               CalculateVector3CheckSum(GetOrbitVelocity()) + GetSpatialCheckSum(*this);
    }

    void Debris::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // The cast matches %d, so a sum of 4294967295 is logged as -1.
        String::Format(line, u"Debris:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
    }

    int Debris::GetMeshCategory() const { return g_Settings.GetBool(Settings::Index::ShowDebris) ? 2 : 0; }

    bool Debris::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // Without a galaxy or its constants the multiplier is 0, which makes the distance limit 0
        // as well.
        const float multiplier = constants != nullptr ? constants->GetDebrisRadiusMultiplier() : 0.0f;
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            // With no valid distance for this camera the last cached answer stands, instead of one
            // worked out from a meaningless number.
            return m_MeshVisibility[cameraID].isVisible;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      multiplier * GetRenderRadius());
    }

    float Debris::GetVisibilityAlpha(CameraID::Enum cameraID) const
    {
        // A cached ratio of 0.25 gives an alpha of 0.75.
        return 1.0f - m_MeshVisibility[cameraID].ratio;
    }

    float Debris::GetMeshBoundingRadius() const
    {
        // A missing mesh counts as radius 0, for the render radius and the spatial radius alike.
        const Mesh* mesh = GetDebrisMesh();
        return mesh != nullptr ? mesh->GetData().GetBoundingRadius() : 0.0f;
    }
}

KVAR_ENTITY_CLASS_FACTORY(Debris, Debris, DebrisDef)
