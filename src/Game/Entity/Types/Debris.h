#pragma once
// The debris entity: a wreck piece the debris system spawns when a unit
// dies; it drifts, tumbles and expires (IDebris holds its basis, motion and
// mesh). It is drawn only while the "ShowDebris" setting is on, and it
// never orbits.
//
// Saved: the child link, the piece and "OrbitVelocity". Its sync-log line
// is "Debris:<sum>".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Render/MeshVisibilityHelper.h"

namespace Kvar
{
    class DebrisDef;

    class Debris final : public Entity,
                         public IArchive,
                         public ICheckSum,
                         public IChild,
                         public IDebris,
                         public IMesh,
                         public IOrbiter,
                         public IPlayerOwned,
                         public IRender,
                         public ISpatial,
                         public ISpatialModification
    {
    public:
        explicit Debris(DebrisDef& def);
        ~Debris() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(IDebris)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IOrbiter)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IMesh: the piece's own mesh.
        int GetMeshCategory() const override;
        Mesh* GetMesh() const override { return GetDebrisMesh(); }
        Mesh* UpdateMeshState(CameraID::Enum) override { return GetDebrisMesh(); }
        bool IsMeshVisible(CameraID::Enum cameraID) const override;

        // IOrbiter
        bool IsAffectedByGravity() const override { return false; }

        // IPlayerOwned
        void OnPlayerIndexChanged(int, int) override {}
        void OnPlayerIndexChangeFinished() override {}

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;

        // ISpatial, ISpatialModification: both the piece's basis.
        const GalaxyBasis& GetBasis() const override { return GetDebrisBasis(); }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return GetDebrisBasis(); }

    private:
        float GetMeshBoundingRadius() const;

        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
    };
}
